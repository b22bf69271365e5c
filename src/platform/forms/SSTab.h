// The tabbed dialog (SSTab). Controls are placed on a page by declaring them with the tab
// control and the page number. Pages that are not shown move their controls 75000 twips to the
// left, out of sight, as the platform's control does: they stay visible and enabled, so a dialog that
// wants them out of the keyboard's reach takes their tab stops itself. Designed places are the places
// on the page; the move happens when the form loads. A control given a Left in view while its page is
// hidden shows in view until the next page change, as on the platform.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/Control.h"

namespace forms {

class SSTab : public Control {
public:
    SSTab(Form& form, std::string name, long index = -1);
    SSTab(Control& container, std::string name, long index = -1);
    std::string TypeName() const override { return "SSTab"; }
    char AccessKey() const override { return 0; }

    // The current page, from 0; setting another page raises Click(previousTab). Out of range raises 380.
    long CurrentTab() const;  // the Tab property
    void SetTab(long v);
    long TabCount() const;    // the Tabs property
    void SetTabs(long v);
    long TabsPerRow() const;
    void SetTabsPerRow(long v);
    std::string TabCaption(long tab) const;
    void SetTabCaption(long tab, std::string v);
    bool TabEnabled(long tab) const;
    void SetTabEnabled(long tab, bool v);
    bool TabVisible(long tab) const;
    void SetTabVisible(long tab, bool v);
    int Style() const;
    void SetStyle(int v);
    // The controls placed on a page, in declaration order.
    std::vector<Control*> ControlsOnTab(long tab) const;
    // The page whose caption has this access key (-1 when none).
    long TabOfAccessKey(char key) const;

    std::function<void(int previousTab)> TabClick;  // the control's Click event

    void UserChoose(std::string_view tab) override;  // by page number or caption (without "&")
    std::string RenderValue() const override;
    RenderedList RenderList() const override;  // the captions of its pages
    bool DefaultKeyDown(int keyCode, int shift) override;

    static constexpr long kHiddenOffset = 75000;

protected:
    void StateChanged() override;

private:
    friend class Control;
    void Place(Control& c, long tab);
    void ShowPage(long tab);
    struct Page {
        std::string caption;
        bool enabled = true, visible = true;
    };
    std::vector<Page> pages_{3};
    long tab_ = 0, tabsPerRow_ = 3;
    int style_ = 0;
    std::vector<Control*> placed_;
};

}  // namespace forms
