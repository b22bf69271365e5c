/*
 * Stores pictures in a 1-based collection reached by index or key, along with the list's image
 * size and mask colour. Add moves the picture into a new item and passes it to InsertItem, which
 * checks key and index before storing anything.
 */
#include "platform/forms/ImageList.h"

#include "platform/forms/Form.h"

namespace forms {

ListImage& ListImages::Add(long index, std::string key, os::Picture picture) {
    auto item = std::make_unique<ListImage>();
    item->Picture = std::move(picture);
    return InsertItem(index, std::move(key), std::move(item));
}
void ListImages::Remove(const ItemRef& ref) { RemoveAt(Position(ref)); }
void ListImages::Clear() { ClearItems(); }

ImageList::ImageList(Form& form, std::string name, long index) : Control(form, std::move(name), index) {}
long ImageList::ImageWidth() const { Touch(); return imageWidth_; }
void ImageList::SetImageWidth(long v) { Touch(); imageWidth_ = v; }
long ImageList::ImageHeight() const { Touch(); return imageHeight_; }
void ImageList::SetImageHeight(long v) { Touch(); imageHeight_ = v; }
long ImageList::MaskColor() const { Touch(); return maskColor_; }
void ImageList::SetMaskColor(long v) { Touch(); maskColor_ = v; }

}  // namespace forms
