// The image combo: a combo box whose items carry an image and an indentation.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/forms/Control.h"
#include "platform/forms/KeyedItems.h"

namespace forms {

class ImageList;

struct ComboItem {
    long Index = 0;
    std::string Key;
    std::string Text;
    std::variant<long, std::string> Image = 0L;
    std::variant<long, std::string> SelImage = 0L;
    long Indentation = 0;
    std::string Tag;
};

class ComboItems : public KeyedItems<ComboItem> {
public:
    ComboItem& Add(long index = -1, std::string key = {}, std::string text = {},
                   std::variant<long, std::string> image = 0L, std::variant<long, std::string> selImage = 0L,
                   long indentation = 0);
    void Remove(const ItemRef& ref);
    void Clear();
};

class ImageCombo : public Control {
public:
    ImageCombo(Form& form, std::string name, long index = -1);
    ImageCombo(Control& container, std::string name, long index = -1);
    ImageCombo(SSTab& tabs, long tab, std::string name, long index = -1);
    std::string TypeName() const override { return "ImageCombo"; }
    ComboItems& Items() { Touch(); return items_; }  // the ComboItems property
    const ComboItems& Items() const { return items_; }
    // The chosen item (nullptr when none); choosing from code sets the text and raises no Click.
    ComboItem* SelectedItem() const;
    void SetSelectedItem(ComboItem* item);
    std::string Text() const;
    void SetText(std::string v);   // raises Change
    bool Locked() const;
    void SetLocked(bool v);
    ImageList* ImageListRef() const;
    void SetImageList(ImageList* v);

    std::function<void()> Change;

    // The person chooses an item by key or text: it becomes selected, then Click.
    void UserChoose(std::string_view item) override;
    void UserSetValue(std::string_view value) override;
    std::string RenderValue() const override { return text_; }
    RenderedList RenderList() const override;  // its entries
    void DefaultKeyPress(char keyAscii) override;

private:
    ComboItems items_;
    ComboItem* selected_ = nullptr;
    std::string text_;
    bool locked_ = false;
    ImageList* imageList_ = nullptr;
};

}  // namespace forms
