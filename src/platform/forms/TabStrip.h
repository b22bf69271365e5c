// The tab strip: a row of tabs whose client area the form fills itself.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/forms/Control.h"
#include "platform/forms/KeyedItems.h"

namespace forms {

struct Tab {
    long Index = 0;
    std::string Key;
    std::string Caption;
    std::string ToolTipText;
    std::string Tag;
    std::variant<long, std::string> Image = 0L;
};

class Tabs : public KeyedItems<Tab> {
public:
    Tab& Add(long index = -1, std::string key = {}, std::string caption = {});
    void Remove(const ItemRef& ref);
    void Clear();
};

class TabStrip : public Control {
public:
    TabStrip(Form& form, std::string name, long index = -1);
    TabStrip(Control& container, std::string name, long index = -1);
    std::string TypeName() const override { return "TabStrip"; }
    Tabs& AllTabs() { Touch(); return tabs_; }  // the Tabs property
    // The selected tab (nullptr when there are none); setting it raises BeforeClick (may cancel),
    // then Click.
    Tab* SelectedItem() const;
    void SetSelectedItem(Tab* tab);
    // The client area in twips, relative to the form.
    long ClientLeft() const;
    long ClientTop() const;
    long ClientWidth() const;
    long ClientHeight() const;

    std::function<void(int& cancel)> BeforeClick;

    void UserChoose(std::string_view tab) override;  // by key or caption (without "&")
    std::string RenderValue() const override;
    RenderedList RenderList() const override;  // the captions of its tabs
    bool DefaultKeyDown(int keyCode, int shift) override;

private:
    Tabs tabs_;
    Tab* selected_ = nullptr;
};

}  // namespace forms
