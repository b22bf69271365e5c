// The image list: pictures the list view, tree view and image combo show, by index or key.
#pragma once

#include <string>

#include "platform/forms/Control.h"
#include "platform/forms/KeyedItems.h"
#include "platform/os/Clipboard.h"

namespace forms {

struct ListImage {
    long Index = 0;
    std::string Key;
    os::Picture Picture;
    std::string Tag;
};

class ListImages : public KeyedItems<ListImage> {
public:
    ListImage& Add(long index = -1, std::string key = {}, os::Picture picture = {});
    void Remove(const ItemRef& ref);
    void Clear();
};

class ImageList : public Control {
public:
    ImageList(Form& form, std::string name, long index = -1);
    std::string TypeName() const override { return "ImageList"; }
    bool Focusable() const override { return false; }
    ListImages& Images() { Touch(); return images_; }  // the ListImages property
    long ImageWidth() const;
    void SetImageWidth(long v);
    long ImageHeight() const;
    void SetImageHeight(long v);
    long MaskColor() const;
    void SetMaskColor(long v);

private:
    ListImages images_;
    long imageWidth_ = 16, imageHeight_ = 16, maskColor_ = 0xC0C0C0;
};

}  // namespace forms
