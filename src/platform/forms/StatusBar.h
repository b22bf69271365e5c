// The status bar and its panels.
#pragma once

#include <functional>
#include <string>

#include "platform/forms/Control.h"
#include "platform/forms/KeyedItems.h"

namespace forms {

// sbrNormal and sbrSimple are styles of the whole bar, while sbrText is the style of a single
// panel; the shared 0 does not make them interchangeable.
inline constexpr int sbrNormal = 0;
inline constexpr int sbrSimple = 1;
inline constexpr int sbrText = 0;

// Panels::Add fills in Text and Style itself; fields such as Width and Bevel start from the
// defaults given here.
struct Panel {
    long Index = 0;
    std::string Key;
    std::string Text;
    long Width = 1440;
    long MinWidth = 1440;
    int AutoSize = 0;
    int Style = sbrText;
    int Alignment = 0;
    int Bevel = 1;
    bool Visible = true;
    std::string ToolTipText;
    std::string Tag;
};

class Panels : public KeyedItems<Panel> {
public:
    Panel& Add(long index = -1, std::string key = {}, std::string text = {}, int style = sbrText);
    void Remove(const ItemRef& ref);
    void Clear();
};

class StatusBar : public Control {
public:
    StatusBar(Form& form, std::string name, long index = -1);
    std::string TypeName() const override { return "StatusBar"; }
    bool Focusable() const override { return false; }
    Panels& AllPanels() { Touch(); return panels_; }  // the Panels property
    // Unlike the overload above, reading through a const bar does not call Touch.
    const Panels& AllPanels() const { return panels_; }
    int Style() const;
    void SetStyle(int v);
    std::string SimpleText() const;
    void SetSimpleText(std::string v);
    std::function<void(Panel& panel)> PanelClick;
    std::string RenderValue() const override;

private:
    Panels panels_;
    int style_ = sbrNormal;
    // Stored apart from the panels, so switching style_ back and forth loses neither text.
    std::string simpleText_;
};

}  // namespace forms
