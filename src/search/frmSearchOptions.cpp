/*
 * Shows and saves the defaults that the search window starts with, along with settings for its
 * result list. Form_Load reads the stored options into the boxes, the Click handlers keep boxes
 * that exclude or need each other consistent, and OK writes all of them back through
 * Update_Registry. Cancel unloads the window without writing. OK only hides it, so whoever showed
 * it has to unload it.
 */
#include "search/frmSearchOptions.h"

#include <string>

#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "settings/Options.h"
#include "shared/modGeneral.h"
#include "search/modSearch.h"
#include "shared/WindowPositions.h"

namespace {
// Used both for loading and for saving the position, so the two always meet at the same entry.
constexpr std::string_view kPositionId = modGeneral::PositionOf("SO67").id;
// The one outer size the window may have; Form_Resize goes back to it.
constexpr long kOuterWidth = 3210;
constexpr long kOuterHeight = 4890;

// Turns the state of a box into the digit that is stored: 0 for clear, 1 for ticked. Set_Options
// reads it back as a number.
std::string BoxValue(const forms::CheckBox& box) { return std::to_string(box.Value()); }
}  // namespace

frmSearchOptions::frmSearchOptions() : Form("frmSearchOptions") {
    Design([&] {
        SetCaption("Search Options");
        SetBorderStyle(forms::vbFixedSingle);
        SetMinButton(false);
        SetMaxButton(false);
        SetKeyPreview(true);
        Move(0, 0, kOuterWidth, kOuterHeight);
        fraOptions.SetCaption("&Options");
        fraOptions.Move(60, 0, 3015, 3930);
        fraDefaults.SetCaption("Defa&ults");
        fraDefaults.Move(105, 225, 2805, 2355);
        lblDefaultScope.SetCaption("&Default Scope:");
        lblDefaultScope.Move(120, 270, 1215, 255);
        cboDefaultScope.SetStyle(forms::vbComboDropdownList);
        cboDefaultScope.Move(1260, 225, 1440, 315);
        // The index in this list is the stored number, so the order must match the scope list of
        // the search window.
        for (const char* scope : {"Current Module", "Project", "Project Group"}) cboDefaultScope.AddItem(scope);
        chkPatternSearch.SetCaption("&Pattern Search");
        chkPatternSearch.Move(120, 630, 2580, 255);
        chkWholeWord.SetCaption("Find Whole &Word Only");
        chkWholeWord.Move(120, 915, 2580, 255);
        chkMatchCase.SetCaption("&Match Case");
        chkMatchCase.Move(120, 1200, 2580, 255);
        chkMatchCase.SetEnabled(false);
        chkIgnoreComments.SetCaption("I&gnore Matches in Comments");
        chkIgnoreComments.Move(120, 1485, 2580, 255);
        chkLeftTrim.SetCaption("Le&ft Trim Results");
        chkLeftTrim.Move(120, 1770, 2580, 255);
        chkRegExp.SetCaption("&Regular Exp.");
        chkRegExp.Move(120, 2055, 2580, 255);
        lblIncludeOtherLines.SetCaption("&Include Other Lines:");
        lblIncludeOtherLines.Move(120, 2700, 1575, 255);
        lblAbove.SetCaption("&Above:");
        lblAbove.Move(120, 3000, 540, 255);
        // Two digits allow at most 99 extra lines above, and the same goes for below.
        txtAbove.SetMaxLength(2);
        txtAbove.Move(690, 2955, 435, 315);
        lblBelow.SetCaption("&Below:");
        lblBelow.Move(1320, 3000, 540, 255);
        txtBelow.SetMaxLength(2);
        txtBelow.Move(1890, 2955, 435, 315);
        chkLimitSearch.SetCaption("&Limit Search Results");
        chkLimitSearch.Move(120, 3360, 1800, 255);
        // Five digits, so the limit cannot be typed higher than 99999.
        txtMaxSearchResults.SetMaxLength(5);
        txtMaxSearchResults.Move(1980, 3315, 750, 315);
        txtMaxSearchResults.SetEnabled(false);
        cmdOK.SetCaption("OK");
        // Enter presses OK and Esc presses Cancel.
        cmdOK.SetDefault(true);
        cmdOK.Move(660, 4005, 1095, 345);
        cmdCancel.SetCaption("Cancel");
        cmdCancel.SetCancel(true);
        cmdCancel.SetCausesValidation(false);
        cmdCancel.Move(1860, 4005, 1095, 345);
    });
    chkPatternSearch.Click = [this] { chkPatternSearch_Click(); };
    chkMatchCase.Click = [this] { chkMatchCase_Click(); };
    chkLimitSearch.Click = [this] { chkLimitSearch_Click(); };
    // The pointer is captured by value because the handlers run long after the loop variable is
    // gone.
    for (forms::TextBox* box : {&txtAbove, &txtBelow, &txtMaxSearchResults}) {
        box->GotFocus = [this, box] { vb::Quietly([&] { modGeneral::SelectTextOnFocus(*this, *box); }); };
        // The handler replaces the key with what Numbers_Only returns, so the filter decides what
        // reaches the box.
        box->KeyPress = [](int& keyAscii) { keyAscii = modGeneral::Numbers_Only(keyAscii, true, true); };
    }
    // A number box left blank gets its default as soon as the focus moves on: 0 lines, or 100
    // results.
    txtAbove.LostFocus = [this] { vb::Quietly([&] { FillBlank(txtAbove, "0"); }); };
    txtBelow.LostFocus = [this] { vb::Quietly([&] { FillBlank(txtBelow, "0"); }); };
    txtMaxSearchResults.LostFocus = [this] { vb::Quietly([&] { FillBlank(txtMaxSearchResults, "100"); }); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    // Neither the options nor the window position are saved on this way out.
    cmdCancel.Click = [this] { vb::Quietly([&] { Unload(); }); };
}

// Spaces alone count as blank; any other text is left as it is.
void frmSearchOptions::FillBlank(forms::TextBox& box, const char* value) {
    if (vb::Trim(box.Text()).empty()) box.SetText(value);
}

void frmSearchOptions::Form_Load() {
    vb::Quietly([&] { modGeneral::LoadFormPosition(*this, kPositionId); });
    Set_Options();
}

// All boxes are filled in one block, so a stored value that is no number ends it there, and the
// boxes after it keep what they had.
void frmSearchOptions::Set_Options() {
    vb::Reported(Name(), "Set_Options", [&] {
        auto box = [](std::string_view name, std::string_view fallback) {
            return static_cast<int>(vb::CLng(settings::OptionText(name, fallback)));
        };
        const std::string scope = settings::OptionText(modSearch::kDefaultScope);
        // Compared as text, so an odd stored value cannot raise an error here; anything but "0",
        // "1" or "2" leaves the list without a selection.
        cboDefaultScope.SetListIndex(scope == "0" ? 0 : scope == "1" ? 1 : scope == "2" ? 2 : -1);
        chkPatternSearch.SetValue(box(modSearch::kPatternSearch, "1"));
        chkWholeWord.SetValue(box(modSearch::kWholeWord, "0"));
        chkMatchCase.SetValue(box(modSearch::kMatchCase, "0"));
        chkIgnoreComments.SetValue(box(modSearch::kIgnoreComments, "0"));
        txtAbove.SetText(settings::OptionText(modSearch::kLinesAbove, "0"));
        txtBelow.SetText(settings::OptionText(modSearch::kLinesBelow, "0"));
        chkLeftTrim.SetValue(box(modSearch::kLeftTrim, "0"));
        chkLimitSearch.SetValue(box(modSearch::kLimitResults, "0"));
        // Must come after the Limit box is set, because a Click from that box writes its own text
        // here. With a stored limit of 1 and a maximum of 250, the Click puts in 100 and this line
        // then restores 250.
        txtMaxSearchResults.SetText(settings::OptionText(modSearch::kMaxResults));
        chkRegExp.SetValue(box(modSearch::kRegExp, "0"));
        // Pattern Search and Match Case exclude each other, whatever was stored.
        chkMatchCase_Click();
    });
}

void frmSearchOptions::Update_Registry() {
    vb::Reported(Name(), "Update_Registry", [&] {
        using namespace modSearch;
        // With nothing selected this stores -1, which both this window and the search window read
        // back as no selection.
        SaveOption(kDefaultScope, std::to_string(cboDefaultScope.ListIndex()));
        SaveOption(kPatternSearch, BoxValue(chkPatternSearch));
        SaveOption(kWholeWord, BoxValue(chkWholeWord));
        SaveOption(kMatchCase, BoxValue(chkMatchCase));
        SaveOption(kIgnoreComments, BoxValue(chkIgnoreComments));
        // Blanks are checked again although LostFocus fills them: Enter presses OK without moving
        // the focus out of the box.
        SaveOption(kLinesAbove, vb::Trim(txtAbove.Text()).empty() ? std::string("0") : txtAbove.Text());
        SaveOption(kLinesBelow, vb::Trim(txtBelow.Text()).empty() ? std::string("0") : txtBelow.Text());
        SaveOption(kLeftTrim, BoxValue(chkLeftTrim));
        const bool limit = chkLimitSearch.Value() == forms::vbChecked;
        SaveOption(kLimitResults, BoxValue(chkLimitSearch));
        const std::string& max = txtMaxSearchResults.Text();
        // A number in the box is stored even when the limit is off. A blank box is stored as 100
        // with the limit on and as 0 with it off.
        SaveOption(kMaxResults, !vb::Trim(max).empty() ? max : limit ? "100" : "0");
        SaveOption(kRegExp, BoxValue(chkRegExp));
    });
}

// The same rule as in the search window: a pattern search takes neither Match Case nor a regular
// expression, so both are cleared before they are disabled.
void frmSearchOptions::chkPatternSearch_Click() {
    vb::Quietly([&] {
        const bool pattern = chkPatternSearch.Value() == forms::vbChecked;
        if (pattern) {
            chkMatchCase.SetValue(forms::vbUnchecked);
            chkRegExp.SetValue(forms::vbUnchecked);
        }
        chkMatchCase.SetEnabled(!pattern);
        chkRegExp.SetEnabled(!pattern);
    });
}

// Holds Match Case down while Pattern Search is ticked. Set_Options also calls it at its end, to
// settle stored values that contradict each other.
void frmSearchOptions::chkMatchCase_Click() {
    vb::Quietly([&] {
        if (chkPatternSearch.Value() == forms::vbChecked) {
            chkMatchCase.SetEnabled(false);
            // Cleared only if it is set, so a Click raised by this change finds nothing more to
            // do.
            if (chkMatchCase.Value() != forms::vbUnchecked) chkMatchCase.SetValue(forms::vbUnchecked);
        } else {
            chkMatchCase.SetEnabled(true);
        }
    });
}

void frmSearchOptions::chkLimitSearch_Click() {
    vb::Quietly([&] {
        const bool limit = chkLimitSearch.Value() == forms::vbChecked;
        txtMaxSearchResults.SetEnabled(limit);
        // Either way the number that was there is lost: ticking starts again at 100, and unticking
        // empties the box.
        txtMaxSearchResults.SetText(limit ? "100" : "");
    });
}

void frmSearchOptions::cmdOK_Click() {
    vb::Reported(Name(), "cmdOK_Click", [&] {
        // The position is saved only from the normal state; a minimized window's place would be
        // useless at the next start.
        if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
        Update_Registry();
        // Hiding ends the modal Show, and control goes back to the caller, which still holds the
        // window.
        Hide();
    });
}

void frmSearchOptions::Form_KeyDown(int& keyCode, int shift) {
    // 112 is the key code of F1.
    if (keyCode == 112) vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "SearchOptions.html"); });
}

// Puts back any other size: a width of 4000 becomes 3210. Changing the size can raise Resize
// again, and the comparisons end that second round, because the sizes then match.
void frmSearchOptions::Form_Resize() {
    vb::ResumeNext step;
    step([&] {
        if (Width() != kOuterWidth) SetWidth(kOuterWidth);
    });
    step([&] {
        if (Height() != kOuterHeight) SetHeight(kOuterHeight);
    });
}
