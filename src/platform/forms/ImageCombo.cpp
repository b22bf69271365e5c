/*
 * Keeps the entry text and the selected item as two separate values over a keyed item list.
 * Choosing an item, from code or as the user, copies its text into the entry; setting or typing
 * text leaves the selection alone.
 */
#include "platform/forms/ImageCombo.h"

#include "platform/forms/ControlConstructors.h"
#include "platform/forms/Text.h"

namespace forms {

using detail::SameText;

ComboItem& ComboItems::Add(long index, std::string key, std::string text, std::variant<long, std::string> image,
                           std::variant<long, std::string> selImage, long indentation) {
    auto item = std::make_unique<ComboItem>();
    item->Text = std::move(text);
    item->Image = std::move(image);
    item->SelImage = std::move(selImage);
    item->Indentation = indentation;
    return InsertItem(index, std::move(key), std::move(item));
}
void ComboItems::Remove(const ItemRef& ref) { RemoveAt(Position(ref)); }
void ComboItems::Clear() { ClearItems(); }

QP_FORMS_CONSTRUCTORS_3(ImageCombo, Control, "ImageComboWndClass")

ComboItem* ImageCombo::SelectedItem() const {
    Touch();
    // An item removed from the list is no longer selected.
    for (const auto& i : items_)
        if (i.get() == selected_) return selected_;
    // Removing items does not reset selected_, so it is only compared by address here, not
    // dereferenced.
    return nullptr;
}
void ImageCombo::SetSelectedItem(ComboItem* item) {
    Touch();
    selected_ = item;
    text_ = item ? item->Text : std::string();
}
std::string ImageCombo::Text() const { Touch(); return text_; }
void ImageCombo::SetText(std::string v) {
    Touch();
    // Setting the same text again raises no Change.
    if (v == text_) return;
    text_ = std::move(v);
    Raise(Change);
}
bool ImageCombo::Locked() const { Touch(); return locked_; }
void ImageCombo::SetLocked(bool v) { Touch(); locked_ = v; }
ImageList* ImageCombo::ImageListRef() const { Touch(); return imageList_; }
void ImageCombo::SetImageList(ImageList* v) { Touch(); imageList_ = v; }

void ImageCombo::UserChoose(std::string_view item) {
    ComboItem* c = items_.Find(ItemRef{std::string(item)});
    // A key match wins over a text match; among equal texts the first item is taken.
    if (!c)
        for (auto& i : items_)
            if (SameText(i->Text, item)) {
                c = i.get();
                break;
            }
    // The lookup comes before BeginUserAction, so an unknown item raises the error with selection
    // and text unchanged.
    if (!c) RaiseNotThere("item", item, RenderList().items);
    if (!BeginUserAction()) return;
    selected_ = c;
    text_ = c->Text;
    Raise(Click);
}

void ImageCombo::UserSetValue(std::string_view value) { UserChoose(value); }

Control::RenderedList ImageCombo::RenderList() const {
    RenderedList list{"entries", {}};
    for (const auto& i : items_) list.items.push_back(i->Text);
    return list;
}

void ImageCombo::DefaultKeyPress(char keyAscii) {
    if (locked_) return;
    if (keyAscii == 8) {
        // Backspace on an empty entry removes nothing but still raises Change below.
        if (!text_.empty()) text_.pop_back();
    } else if (static_cast<unsigned char>(keyAscii) >= 32) {
        // The unsigned cast lets characters above 127 through where char is signed: 0xE9 would
        // compare as -23, not 233.
        text_ += keyAscii;
    } else {
        // Other control characters leave the text alone and raise no Change.
        return;
    }
    Raise(Change);
}

}  // namespace forms
