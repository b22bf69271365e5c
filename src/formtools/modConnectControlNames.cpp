/*
 * Answers questions about control names: whether one is taken on the selected designer, how high
 * its numbering goes there, and whether a name still has its class's default form. The two
 * designer queries look up the selection anew at each call and keep nothing between calls. Each
 * public function runs inside vb::Reported, whose last argument is the result given after an
 * error.
 */
#include "formtools/modConnectControlNames.h"

#include <algorithm>
#include <array>
#include <memory>

#include "host/modConnectNames.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "shared/Globals.h"

namespace modConnect {

namespace {

// Both views point at string literals, so a row owns no text.
struct StandardName {
    std::string_view progId;
    std::string_view stem;
};

// The standard classes and the stems of the names the IDE gives their new controls.
constexpr std::array<StandardName, 13> kStandardNames{{
    {"VB.TextBox", "Text"},
    {"VB.Label", "Label"},
    {"VB.PictureBox", "Picture"},
    {"VB.CommandButton", "Command"},
    {"VB.CheckBox", "Check"},
    {"VB.OptionButton", "Option"},
    {"VB.ComboBox", "Combo"},
    {"VB.ListBox", "List"},
    {"VB.HScrollBar", "HScroll"},
    {"VB.VScrollBar", "VScroll"},
    {"VB.DriveListBox", "Drive"},
    {"VB.DirListBox", "Dir"},
    {"VB.FileListBox", "File"},
}};

// The standard classes as one list, each ProgID followed by a comma. A class counts as standard when
// its ProgID and a comma occur anywhere in it, so the tail of a listed ProgID counts too.
constexpr std::string_view kStandardClassList =
    "VB.TextBox,VB.PictureBox,VB.CommandButton,VB.CheckBox,"
    "VB.OptionButton,VB.ComboBox,VB.ListBox,VB.HScrollBar,"
    "VB.VScrollBar,VB.DriveListBox,VB.DirListBox,VB.FileListBox,VB.Label,";

// Compares with the ASCII range directly, so the locale has no influence and a negative char is
// simply not a digit.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The controls of the designer of the IDE's selected component; raises 91 when there is none.
std::shared_ptr<vbide::VBForm> SelectedDesigner() {
    const auto& vbe = globals::VBEInstance;
    // Each link can be null: no IDE, no selected component, or a component without a designer. All
    // three raise 91, which the caller's vb::Reported turns into its fallback result.
    if (!vbe) vb::Raise(91);
    auto component = vbe->SelectedVBComponent();
    if (!component) vb::Raise(91);
    auto designer = component->Designer();
    if (!designer) vb::Raise(91);
    return designer;
}

}  // namespace

bool DoesControlNameAlreadyExist(std::string_view name) {
    return vb::Reported("modConnect", "DoesControlNameAlreadyExist", [&] {
        auto designer = SelectedDesigner();
        auto controls = designer->VBControls();
        // The collection counts from 1, so the last control is at Count() itself.
        for (long i = 1; i <= controls.Count(); ++i) {
            if (controls.Item(i)->Value("Name").AsText() == name) return true;
        }
        return false;
    }, false);
}

bool IsNameOfControlTheStandardType(std::string_view controlName, std::string_view progId,
                                    std::string_view defaultName) {
    return vb::Reported("Connect", "IsNameOfControlTheStandardType", [&] {
        // The comma closes the match at the end of a ProgID: "VB.Text" is not found, because the
        // list has no "VB.Text,".
        const std::string listed = std::string(progId) + ",";
        if (kStandardClassList.find(listed) == std::string_view::npos) return controlName.starts_with(defaultName);
        const auto row = std::ranges::find(kStandardNames, progId, &StandardName::progId);
        // A ProgID that matched only as a tail, such as "TextBox", has no row here and gives false
        // whatever the name; defaultName is not consulted for it.
        return row != kStandardNames.end() && controlName.starts_with(row->stem);
    }, false);
}

std::int32_t GetControlCount(std::string_view name) {
    return vb::Reported("modConnect", "GetControlCount", [&] {
        const std::string stem = StripNumericsAtEndOfString(name);
        auto designer = SelectedDesigner();
        auto controls = designer->VBControls();
        std::int32_t highest = 0;
        for (long i = 1; i <= controls.Count(); ++i) {
            const std::string controlName = controls.Item(i)->Name();
            // The test is on the prefix alone: with the stem "Command", the controls Command2,
            // Command12 and CommandBar30 all take part and the result is 30.
            if (!std::string_view(controlName).starts_with(stem)) continue;
            // A name without trailing digits converts to -9999, which cannot exceed the starting
            // 0, so it leaves the result alone.
            const long number = vb::CLng(GetNumericsAtEndOfString(controlName));
            if (number > highest) highest = static_cast<std::int32_t>(number);
        }
        return highest;
    }, std::int32_t{0});
}

std::string GetNumericsAtEndOfString(std::string_view text) {
    return vb::Reported("modConnect", "GetNumericsAtEndOfString", [&] {
        // Walks back from the end: for "A1B23" start goes from 5 to 3 and stops at the "B",
        // leaving "23".
        std::size_t start = text.size();
        while (start > 0 && IsDigit(text[start - 1])) --start;
        // Empty text ends up here too. The marker is itself a number in text form, so
        // GetControlCount can convert it like any other result.
        if (start == text.size()) return std::string("-9999");
        return std::string(text.substr(start));
    }, std::string{});
}

bool IsIndexInProperties(const std::vector<std::string>& names) {
    return vb::Reported("modConnect", "IsIndexInProperties",
                        [&] { return std::ranges::find(names, "Index") != names.end(); }, false);
}

}  // namespace modConnect
