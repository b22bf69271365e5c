// The General Options dialog's design, fixed lists, page switching with its keyboard order, and layout.
#include <vector>

#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"
#include "settings/AddinCatalogue.h"
#include "settings/OptionNames.h"
#include "settings/frmGeneralOptions.h"
#include "settings/frmGeneralOptionsTables.h"
#include "shared/modGeneral.h"

namespace general_options {

namespace {
namespace option = settings::option;
namespace code = settings::code;
// Builds the six-page options dialog, decides which page owns the keyboard, and fits the controls
// to the window. DesignControls sets the starting layout, and Form_Resize recomputes it with
// offsets that give the same positions at the minimum size. A tab click goes through SetTabs,
// which blanks the captions and tab stops of the other pages and then restores those of the chosen
// one from PageEntries. Captions with access keys therefore stand both in DesignControls and in
// PageEntries and must be changed together. The tables here supply the fixed rows of the check
// lists.
constexpr FlagRow kHeaderFields[] = {
    {"Name", "Name", option::kFieldName},
    {"Description", "Description", option::kFieldDescription},
    {"Parameters", "Parameters", option::kFieldParameters},
    {"Returns", "Returns", option::kFieldReturns},
    {"CalledFrom", "Called From", option::kFieldCalledFrom},
    {"Author", "Author", option::kFieldAuthor},
    {"Date", "Date", option::kFieldDate},
    {"Note", "Note", option::kFieldNote},
    {"History", "History", option::kFieldHistory},
};
// Each row is a key, the text shown and the option name. The key, not the text, identifies the
// list item: "lcase" is shown as "Selection Lower Case".
constexpr FlagRow kVizaRizirur[] = {
    {"Header", "Procedure Header", option::kCodeMenuProcedureHeader},
    {"Standard Errors", "Standard Errors", option::kCodeMenuStandardErrors},
    {"Custom Errors", "Custom Errors", option::kCodeMenuCustomErrors},
    {"5 Line", "5 Line Comment", option::kCodeMenu5LineComment},
    {"3 Line", "3 Line Comment", option::kCodeMenu3LineComment},
    {"Comm Block", "Comment Block", option::kCodeMenuCommentBlock},
    {"Uncomm Block", "Uncomment Block", option::kCodeMenuUncommentBlock},
    {"lcase", "Selection Lower Case", option::kCodeMenuLowerCase},
    {"ucase", "Selection Upper Case", option::kCodeMenuUpperCase},
    {"proper", "Selection Proper Case", option::kCodeMenuProperCase},
    {"AutoWith", "Auto With", option::kCodeMenuAutoWith},
    {"SortLines", "Sort Lines", option::kCodeMenuSortLines},
    {"AddLineNumbers", "Add Line Numbers", option::kCodeMenuAddLineNumbers},
    {"RemoveLineNumbers", "Remove Line Numbers", option::kCodeMenuRemoveLineNumbers},
    {"LineSplitter", "Split Line", option::kCodeMenuSplitLine},
    {"JoinLines", "Join Lines", option::kCodeMenuJoinLines},
};
}  // namespace

// The span points at a static table, so callers may keep it.
std::span<const FlagRow> HeaderFieldRows() { return kHeaderFields; }
std::span<const FlagRow> VizaRizirurRows() { return kVizaRizirur; }
// The catalogue's context-menu entries, in its order; Selected Controls alone reads a missing flag as "False".
std::span<const OtherRow> OtherRows() {
    // Filled once, on the first call, and kept for the life of the program so that the returned
    // span stays valid. Later changes to the catalogue would not appear here.
    static const std::vector<OtherRow> kOthers = [] {
        std::vector<OtherRow> rows;
        // The third field marks entries whose suffix is the control menu's; the fourth is true for
        // Selected Controls alone.
        for (const auto& e : AddinCatalogue::ContextEntries())
            rows.push_back({e.code, e.pageName, e.suffix == AddinCatalogue::kControlMenuSuffix,
                            e.code == code::kSelectedControls});
        return rows;
    }();
    return kOthers;
}

}  // namespace general_options

using namespace general_options;

namespace {
constexpr std::string_view kForm = "frmGeneralOptions";
// Serves both as the design size and as the floor Form_Resize enforces, so the two sets of offsets
// meet at this size.
constexpr long kMinWidth = 7560;
constexpr long kMinHeight = 6630;

// Common setup for the lists with check boxes. It turns the column headers on, so a list that
// hides them must do so after this call.
void CheckList(forms::ListView& list) {
    list.SetView(forms::lvwReport);
    list.SetCheckboxes(true);
    list.SetLabelEdit(forms::lvwManual);
    list.SetHideColumnHeaders(false);
}
}  // namespace

// ---- design ----------------------------------------------------------------------------------------

void frmGeneralOptions::DesignControls() {
    Design([&] {
        SetCaption("General Options");
        SetKeyPreview(true);
        SetStartUpPosition(forms::vbStartUpManual);
        Move(0, 0, kMinWidth, kMinHeight);

        // Gives a strip of 7365 by 5790. Form_Resize subtracts the same 195 and 840, so change
        // them in both places.
        tabOptions.Move(90, 90, kMinWidth - 195, kMinHeight - 840);
        tabOptions.SetTabs(6);
        tabOptions.SetTabsPerRow(6);
        // The access letters G, H, D, I, P and M work from any page, so captions on the pages must
        // not use them.
        const char* tabs[] = {"&General", "&Headers", "Add-ins &Display ", "Variable Pref&ixes", "&Proc. Recoder",
                              "&Module Headers"};
        for (long i = 0; i < 6; ++i) tabOptions.SetTabCaption(i, tabs[i]);

        // Page 0
        fraGeneral.Move(120, 360, 7140, 3840);
        fraGeneral.SetCaption("G&eneral");
        // Holds a reference, so the loop below sets up the form's own check boxes. Height is not
        // listed because they all get 255.
        struct Box {
            forms::CheckBox& box;
            const char* caption;
            long left, top, width;
        };
        // The same coordinates can occur twice: chkMaxForms and chkDisplayHeader both sit at 120,
        // 240, but on different pages.
        const Box general[] = {
            {chkMaxForms, "Ensure Modules Ma&ximized", 120, 240, 3000},
            {chkRemoveCFiles, "Remove C&++ Files", 120, 510, 3000},
            {chkBeginGroup, "&Add Menu Separator", 120, 780, 3000},
            {chkAddToolbarSeparator, "Add Toolbar Separator", 120, 1050, 3000},
            {chkControlMenuSeparator, "Add &Control Menu Separator", 120, 1320, 3000},
            {chkUseOwnToolbar, "Use Own &Toolbar", 120, 1590, 3000},
            {chkUseOwnMenu, "Use O&wn Menu", 120, 1860, 3000},
            {chkAddVBError, "Add frmVBError to New Pro&jects", 120, 2130, 3000},
            {chkUserName, "&User Name", 120, 2400, 3000},
            {chkIndentCode, "Indent Code", 120, 3030, 1300},
            {chkClearVBW, "Clear .&VBW", 3640, 240, 3300},
            {chkDeleteCodeDeleteControl, "De&lete Code On Delete Control", 3640, 510, 3300},
            {chkConfirmDeleteCode, "Confi&rm Delete Code", 3915, 780, 3025},
            {chkConfirmCancel, "I&f Changes Made On Form, Confirm Cancel", 3640, 1050, 3400},
            {chkPreserveClipboard, "Preserve Clipboard on VB Startup", 3640, 1320, 3300},
            {chkRenameControlInCode, "Rename Control In Code", 3640, 1590, 3300},
            {chkSaveWindowLocation, "&Save Window Location", 3640, 1860, 3300},
            {chkRenameComponents, "Rename &New Components", 3640, 2130, 3300},
            {chkClearClipboardOnPaste, "Clear Clipboard on Paste", 120, 300, 3000},
            {chkAddBlankLineOnCopy, "Add Blan&k Line on Copy", 3640, 300, 3300},
            {chkDisplayHeader, "Di&splay Header", 120, 240, 2500},
            {chkLineAfterHeader, "&Line After Header", 120, 510, 2500},
            {chkBlankLinesInHeader, "&Blank Lines In Header", 120, 780, 2500},
            {chkIndentHeader, "I&ndent Header", 5415, 240, 1600},
            {chkModuleHeader, "Module Heade&rs", 120, 240, 2500},
        };
        for (const Box& b : general) {
            b.box.SetCaption(b.caption);
            b.box.Move(b.left, b.top, b.width, 255);
        }
        txtUsername.Move(360, 2670, 2400, 285);
        txtUsername.SetMaxLength(30);
        lblCodeTabs.SetCaption("Ta&bs:");
        lblCodeTabs.Move(1500, 3060, 500, 195);
        txtCodeTabs.Move(2040, 3015, 300, 285);
        // One character limits the indent to a single digit.
        txtCodeTabs.SetMaxLength(1);
        lblDateFormat.SetCaption("Date F&ormat:");
        lblDateFormat.Move(120, 3420, 1100, 195);
        cboDateFormat.Move(1260, 3360, 1900, 315);
        // The first format is also the one the leaving rule puts into a blank box.
        for (const char* f : {"dd mmm yyyy", "dd mmmm yyyy", "dd mmm yy", "dddd dd mmmm yyyy"}) cboDateFormat.AddItem(f);
        lblCompPrefix.SetCaption("Prefix:");
        lblCompPrefix.Move(3915, 2430, 700, 195);
        txtCompPrefix.Move(3915, 2640, 700, 285);
        txtCompPrefix.SetMaxLength(5);
        lblCompType.SetCaption("T&ype:");
        lblCompType.Move(4665, 2430, 1300, 195);
        cboCompType.Move(4665, 2640, 1300, 315);
        cboCompType.SetStyle(forms::vbComboDropdownList);
        // KindOf looks these texts up in kCompKinds, so both lists must agree.
        // RenameComponentsRule selects entry 0, which makes Form the kind shown first.
        for (const char* t : {"Form", "MDIForm", "Class", "Module", "Prop. Page", "User Control"}) cboCompType.AddItem(t);
        cmdCompUpdate.SetCaption("Update");
        cmdCompUpdate.Move(6015, 2640, 900, 315);
        cmdCompUpdate.SetEnabled(false);
        lblMaxWidthCodeLine.SetCaption("Max Width Code Line:");
        lblMaxWidthCodeLine.Move(3640, 3090, 1600, 195);
        txtMaxWidthCodeLine.Move(5290, 3045, 500, 285);
        // Three characters allow up to 999; the leaving rule raises anything below 70.
        txtMaxWidthCodeLine.SetMaxLength(3);
        fraEnhancedClipboard.Move(120, 4260, 7140, 700);
        fraEnhancedClipboard.SetCaption("Enhanced Clipboard");

        // Page 1
        fraHeaderFields.Move(120, 360, 7140, 3420);
        fraHeaderFields.SetCaption("Header &Fields");
        lvwHeaderFields.Move(100, 240, 6940, 3105);
        CheckList(lvwHeaderFields);
        lvwHeaderFields.Columns().Add(-1, "Field_Name", "Name", 6850);
        fraHeader.Move(120, 3810, 7140, 1650);
        fraHeader.SetCaption("Heade&r");
        lblCommentChar.SetCaption("&Comment Character");
        lblCommentChar.Move(120, 1110, 1500, 195);
        txtCommentCharacter.Move(1700, 1065, 300, 285);
        txtCommentCharacter.SetMaxLength(1);
        lblHeaderTabs.SetCaption("&Tabs:");
        lblHeaderTabs.Move(5685, 540, 500, 195);
        txtHeaderTabs.Move(5685, 750, 300, 285);
        txtHeaderTabs.SetMaxLength(1);
        lblNochars.SetCaption("# &of Characters");
        lblNochars.Move(5415, 1080, 1300, 195);
        txtNumOfCommentCharacters.Move(5415, 1290, 400, 285);
        // Two characters cap the count at 99, and the leaving rule sets the lower end at 35.
        txtNumOfCommentCharacters.SetMaxLength(2);

        // Page 2
        fraDisplayAddins.Move(120, 360, 7140, 5340);
        fraDisplayAddins.SetCaption("&Add-ins Display");
        lblType.SetCaption("T&ype:");
        lblType.Move(120, 300, 500, 195);
        cboType.Move(660, 240, 1500, 315);
        cmdDisplayAddinsUpdate.SetCaption("Update");
        cmdDisplayAddinsUpdate.Move(2280, 240, 900, 315);
        cmdDisplayAddinsUpdate.SetEnabled(false);
        cmdAddinsDisplayRestoreDefaults.SetCaption("&Restore to defaults:");
        cmdAddinsDisplayRestoreDefaults.Move(3300, 240, 1700, 315);
        cmdUp.Move(6560, 240, 450, 450);
        cmdUp.SetStyle(1);
        cmdUp.SetToolTipText("Move Control Up");
        cmdDown.Move(6050, 240, 450, 450);
        cmdDown.SetStyle(1);
        cmdDown.SetToolTipText("Move Control Down");
        lvwAddins.Move(100, 780, 6940, 3233);
        CheckList(lvwAddins);
        // Has to follow CheckList, which has just switched the headers on.
        lvwAddins.SetHideColumnHeaders(true);
        lvwAddins.Columns().Add(-1, "Addin", "Add-in", 6640);
        lvwOthers.Move(100, 4058, 6940, 1302);
        CheckList(lvwOthers);
        lvwOthers.SetHideColumnHeaders(true);
        lvwOthers.Columns().Add(-1, "Other", "Menu Entry", 6640);

        // Page 3
        fraVariablePrefixes.Move(120, 360, 7140, 5340);
        fraVariablePrefixes.SetCaption("&Variable Prefixes");
        lvwVariablePrefixes.Move(100, 240, 6940, 4325);
        // Set up without CheckList because rows here are selected, not ticked.
        lvwVariablePrefixes.SetView(forms::lvwReport);
        lvwVariablePrefixes.SetLabelEdit(forms::lvwManual);
        lvwVariablePrefixes.SetFullRowSelect(true);
        lvwVariablePrefixes.Columns().Add(-1, "Prefix", "Prefix", 900);
        lvwVariablePrefixes.Columns().Add(-1, "Type", "Type", 5950);
        lblVariablePrefix.SetCaption("Prefi&x:");
        lblVariablePrefix.Move(120, 4640, 1100, 195);
        lblVariableType.SetCaption("&Type:");
        lblVariableType.Move(1400, 4640, 2500, 195);
        txtVariablePrefix.Move(120, 4880, 1100, 285);
        txtVariablePrefix.SetMaxLength(6);
        txtVariableType.Move(1400, 4880, 2500, 285);
        txtVariableType.SetMaxLength(50);
        cmdUpdate.SetCaption("&Update");
        cmdUpdate.Move(4020, 4880, 1000, 315);
        cmdUpdate.SetEnabled(false);
        cmdRestore.SetCaption("Restore to de&faults");
        cmdRestore.Move(5140, 4880, 1700, 315);

        // Page 4
        fraVizaRizirur.Move(120, 360, 7140, 3660);
        fraVizaRizirur.SetCaption("Pr&oc Recoder");
        lvwVizaRizirur.Move(100, 240, 6940, 3330);
        CheckList(lvwVizaRizirur);
        lvwVizaRizirur.Columns().Add(-1, "Field_Name", "Name", 6650);
        fraRandom.Move(120, 4110, 6000, 1140);
        fraRandom.SetCaption("&Random Functions");
        lblRandom.SetCaption("&Functions:");
        lblRandom.Move(120, 300, 900, 195);
        cboRandom.Move(1100, 240, 1500, 315);
        cboRandom.SetStyle(forms::vbComboDropdownList);
        cboRandom.AddItem("GUID");
        cboRandom.AddItem("DLL Base");
        cmdRandom.SetCaption("R&andom");
        cmdRandom.Move(2700, 240, 1000, 315);
        lblValue.SetCaption("Value");
        lblValue.Move(120, 720, 900, 195);
        txtValue.Move(1100, 660, 4700, 285);
        // Locked against typing, though the generated value can still be selected and copied.
        txtValue.SetLocked(true);
        txtValue.SetBackColor(forms::vbButtonFace);

        // Page 5
        fraModuleHeader.Move(120, 360, 7140, 5340);
        fraModuleHeader.SetCaption("M&odule Headers");
        txtModuleHeader.Move(90, 540, 6960, 4305);
        txtModuleHeader.SetMultiLine(true);
        lblModuleType.SetCaption("&Type:");
        lblModuleType.Move(120, 4965, 500, 195);
        cboModuleType.Move(660, 4920, 1700, 315);
        cboModuleType.SetStyle(forms::vbComboDropdownList);
        // Tied by position to kTemplates in the Module Headers code: entry 1, "Module", uses the
        // standard module template. Reordering one list alone would load and save text under the
        // wrong kind.
        for (const char* t : {"Form", "Module", "Class", "Prop. Page", "User Control"}) cboModuleType.AddItem(t);
        cmdUpdateModuleHeaders.SetCaption("&Update");
        cmdUpdateModuleHeaders.Move(2460, 4920, 900, 315);
        cmdUpdateModuleHeaders.SetEnabled(false);
        cboStandardElements.Move(4845, 4920, 1215, 315);
        cmdAdd.SetCaption("Add");
        cmdAdd.Move(6180, 4920, 840, 315);

        cmdOK.SetCaption("OK");
        // Enter presses OK and Esc presses Cancel. The module header editor takes the default away
        // from OK while it has focus.
        cmdOK.SetDefault(true);
        cmdOK.Move(kMinWidth - 2625, kMinHeight - 765, 1215, 375);
        cmdCancel.SetCaption("Cancel");
        cmdCancel.SetCancel(true);
        cmdCancel.Move(kMinWidth - 1365, kMinHeight - 765, 1215, 375);
    });
}

// ---- fixed lists -----------------------------------------------------------------------------------

namespace {
// Skips keys already in the list, so loading twice adds no duplicates. Each row runs in its own
// Quietly call, apart from the others.
void AddRows(forms::ListView& list, std::span<const FlagRow> rows) {
    for (const FlagRow& r : rows)
        vb::Quietly([&] {
            if (!list.Items().Exists(r.key)) list.Items().Add(-1, std::string(r.key), std::string(r.text));
        });
}
}  // namespace

void frmGeneralOptions::LoadHeaderFields() { AddRows(lvwHeaderFields, HeaderFieldRows()); }
void frmGeneralOptions::LoadVizaRizirurItems() { AddRows(lvwVizaRizirur, VizaRizirurRows()); }

void frmGeneralOptions::LoadModuleHeaderElements() {
    for (const char* e : {"<Date>", "<Author>", "<Project>"})
        vb::Quietly([&] {
            // The placeholder serves as both key and text, and cmdAdd_Click inserts that text as
            // it stands.
            if (!cboStandardElements.Items().Exists(e)) cboStandardElements.Items().Add(-1, e, e);
        });
    // Item numbers start at 1. Selecting the first one after the loop gives cmdAdd_Click something
    // to insert from the start.
    vb::Quietly([&] { cboStandardElements.SetSelectedItem(&cboStandardElements.Items()(1L)); });
}

// ---- pages -----------------------------------------------------------------------------------------

std::vector<frmGeneralOptions::PageEntry> frmGeneralOptions::PageEntries(int page) {
    using S = std::string;
    // The order of entries is the page's tab order. A label stands directly before its field
    // because a label's access key moves focus to the next control in that order. An entry without
    // a caption keeps whatever caption it has when the page is hidden.
    switch (page) {
    // fraEnhancedClipboard is listed for its place in the tab order alone; its caption has no
    // access key and is left in place.
    case 0:
        return {{&fraGeneral, S("G&eneral")},
                {&chkMaxForms, S("Ensure Modules Ma&ximized")},
                {&chkRemoveCFiles, S("Remove C&++ Files")},
                {&chkBeginGroup, S("&Add Menu Separator")},
                {&chkAddToolbarSeparator, S("Add Toolbar Separator")},
                {&chkControlMenuSeparator, S("Add &Control Menu Separator")},
                {&chkUseOwnToolbar, S("Use Own &Toolbar")},
                {&chkUseOwnMenu, S("Use O&wn Menu")},
                {&chkAddVBError, S("Add frmVBError to New Pro&jects")},
                {&chkUserName, S("&User Name")},
                {&txtUsername, std::nullopt},
                {&chkIndentCode, S("Indent Code")},
                {&lblCodeTabs, S("Ta&bs:")},
                {&txtCodeTabs, std::nullopt},
                {&lblDateFormat, S("Date F&ormat:")},
                {&cboDateFormat, std::nullopt},
                {&chkClearVBW, S("Clear .&VBW")},
                {&chkDeleteCodeDeleteControl, S("De&lete Code On Delete Control")},
                {&chkConfirmDeleteCode, S("Confi&rm Delete Code")},
                {&chkConfirmCancel, S("I&f Changes Made On Form, Confirm Cancel")},
                {&chkPreserveClipboard, S("Preserve Clipboard on VB Startup")},
                {&chkRenameControlInCode, S("Rename Control In Code")},
                {&chkSaveWindowLocation, S("&Save Window Location")},
                {&chkRenameComponents, S("Rename &New Components")},
                {&lblCompPrefix, S("Prefix:")},
                {&txtCompPrefix, std::nullopt},
                {&lblCompType, S("T&ype:")},
                {&cboCompType, std::nullopt},
                {&cmdCompUpdate, S("Update")},
                {&lblMaxWidthCodeLine, S("Max Width Code Line:")},
                {&txtMaxWidthCodeLine, std::nullopt},
                {&fraEnhancedClipboard, std::nullopt},
                {&chkClearClipboardOnPaste, S("Clear Clipboard on Paste")},
                {&chkAddBlankLineOnCopy, S("Add Blan&k Line on Copy")}};
    // The comment character precedes the indent controls, so the left column of the Header frame
    // is finished before the right one starts.
    case 1:
        return {{&fraHeaderFields, S("Header &Fields")},
                {&lvwHeaderFields, std::nullopt},
                {&fraHeader, S("Heade&r")},
                {&chkDisplayHeader, S("Di&splay Header")},
                {&chkLineAfterHeader, S("&Line After Header")},
                {&chkBlankLinesInHeader, S("&Blank Lines In Header")},
                {&lblCommentChar, S("&Comment Character")},
                {&txtCommentCharacter, std::nullopt},
                {&chkIndentHeader, S("I&ndent Header")},
                {&lblHeaderTabs, S("&Tabs:")},
                {&txtHeaderTabs, std::nullopt},
                {&lblNochars, S("# &of Characters")},
                {&txtNumOfCommentCharacters, std::nullopt}};
    // Down comes before Up because it lies to the left, at 6050 against 6560. Neither has a
    // caption to blank or restore.
    case 2:
        return {{&fraDisplayAddins, S("&Add-ins Display")},
                {&lblType, S("T&ype:")},
                {&cboType, std::nullopt},
                {&cmdDisplayAddinsUpdate, S("Update")},
                {&cmdAddinsDisplayRestoreDefaults, S("&Restore to defaults:")},
                {&cmdDown, std::nullopt},
                {&cmdUp, std::nullopt},
                {&lvwAddins, std::nullopt},
                {&lvwOthers, std::nullopt}};
    // Follows the screen: the list first, then the row of prefix, type and buttons from left to
    // right.
    case 3:
        return {{&fraVariablePrefixes, S("&Variable Prefixes")},
                {&lvwVariablePrefixes, std::nullopt},
                {&lblVariablePrefix, S("Prefi&x:")},
                {&txtVariablePrefix, std::nullopt},
                {&lblVariableType, S("&Type:")},
                {&txtVariableType, std::nullopt},
                {&cmdUpdate, S("&Update")},
                {&cmdRestore, S("Restore to de&faults")}};
    // txtValue is locked but still takes part in the tab order, so the result can be reached by
    // keyboard.
    case 4:
        return {{&fraVizaRizirur, S("Pr&oc Recoder")},
                {&lvwVizaRizirur, std::nullopt},
                {&fraRandom, S("&Random Functions")},
                {&lblRandom, S("&Functions:")},
                {&cboRandom, std::nullopt},
                {&cmdRandom, S("R&andom")},
                {&lblValue, S("Value")},
                {&txtValue, std::nullopt}};
    // Stands for page 5 and would also answer any other number; the callers here pass 0 to 5.
    default:
        return {{&fraModuleHeader, S("M&odule Headers")},
                {&chkModuleHeader, S("Module Heade&rs")},
                {&txtModuleHeader, std::nullopt},
                {&lblModuleType, S("&Type:")},
                {&cboModuleType, std::nullopt},
                {&cmdUpdateModuleHeaders, S("&Update")},
                {&cboStandardElements, std::nullopt},
                {&cmdAdd, S("Add")}};
    }
}

forms::Control* frmGeneralOptions::FirstFocus(int page) {
    // Indexed by page without a range check, so the page must be 0 to 5. The choice need not be
    // the first field in tab order: page 2 starts on lvwAddins although cboType comes earlier.
    forms::Control* first[] = {&chkMaxForms, &lvwHeaderFields, &lvwAddins, &lvwVariablePrefixes, &lvwVizaRizirur,
                               &chkModuleHeader};
    return first[page];
}

namespace {
// These two kinds cannot take focus, so SetTabs gives them a tab index but no tab stop.
bool IsFrameOrLabel(const forms::Control& c) { return c.TypeName() == "Frame" || c.TypeName() == "Label"; }

void SetCaptionOf(forms::Control& c, const std::string& caption) {
    // Tries the four captioned kinds in turn and ignores any other. A page entry that pairs a
    // caption with a new kind of control needs a branch here.
    if (auto* f = dynamic_cast<forms::Frame*>(&c)) f->SetCaption(caption);
    else if (auto* l = dynamic_cast<forms::Label*>(&c)) l->SetCaption(caption);
    else if (auto* k = dynamic_cast<forms::CheckBox*>(&c)) k->SetCaption(caption);
    else if (auto* b = dynamic_cast<forms::CommandButton*>(&c)) b->SetCaption(caption);
}
}  // namespace

void frmGeneralOptions::ApplyPageRules(int page) {
    // Passing true restores enabled states without touching values. Pages 2 to 4 have no such
    // rules, and SetTabs calls the one for page 5 itself.
    if (page == 0) {
        IndentCodeRule(true);
        DeleteCodeRule(true);
        UserNameRule(true);
        // Has no reapply form, so coming back to the page selects the first kind again and reloads
        // its stored prefix.
        RenameComponentsRule();
    } else if (page == 1) {
        DisplayHeaderRule(true);
        IndentHeaderRule(true);
    }
}

void frmGeneralOptions::SetTabs(int page, bool show) {
    // The reported name counts from 1 while pages count from 0, so page 0 reports as "SetTabs1",
    // like the wrapper below.
    const std::string procedure = "SetTabs" + std::to_string(page + 1);
    const std::vector<PageEntry> entries = PageEntries(page);
    // Stays false unless the whole setup below is completed, and so decides whether focus may
    // move.
    bool ok = false;
    vb::Reported(kForm, procedure, [&] {
        // Blanking a caption also removes its access key. Letters are reused between pages, as
        // with "&Type:" on pages 3 and 5, so a hidden page must give its own up.
        if (!show) {
            for (const PageEntry& e : entries) {
                if (!IsFrameOrLabel(*e.control)) e.control->SetTabStop(false);
                if (e.caption) SetCaptionOf(*e.control, "");
            }
            return;
        }
        // The Add-ins Display page opens with no change waiting to be stored.
        if (page == 2) cmdDisplayAddinsUpdate.SetEnabled(false);
        for (const PageEntry& e : entries)
            if (!IsFrameOrLabel(*e.control)) e.control->SetTabStop(true);
        // Must come after the loop above, which switches on tab stops that a rule may have to take
        // back, such as that of chkConfirmDeleteCode.
        ApplyPageRules(page);
        // Numbers run from the tab strip through the page to the buttons. On page 4 the strip is
        // 0, the eight entries are 1 to 8, OK is 9 and Cancel is 10.
        long index = 0;
        tabOptions.SetTabIndex(index++);
        for (const PageEntry& e : entries) e.control->SetTabIndex(index++);
        cmdOK.SetTabIndex(index++);
        cmdCancel.SetTabIndex(index++);
        // ModuleHeaderRule also writes the switch to the settings, so merely showing this page
        // stores the state of chkModuleHeader. The box must hold its loaded value before then.
        if (page == 5) {
            ModuleHeaderRule();
            cmdUpdateModuleHeaders.SetEnabled(false);
        }
        // Brings the access keys back from PageEntries, not from the design, once the tab order
        // they depend on is set.
        for (const PageEntry& e : entries)
            if (e.caption) SetCaptionOf(*e.control, *e.caption);
        ok = true;
    });
    // Moves focus last, when stops, rules and captions are in place, and only for a page that was
    // shown in full.
    if (show && ok) vb::Quietly([&] { FirstFocus(page)->SetFocus(); });
}

// The wrappers count from 1 and pass a page number one lower.
void frmGeneralOptions::SetTabs1(bool show) { SetTabs(0, show); }
void frmGeneralOptions::SetTabs2(bool show) { SetTabs(1, show); }
void frmGeneralOptions::SetTabs3(bool show) { SetTabs(2, show); }
void frmGeneralOptions::SetTabs4(bool show) { SetTabs(3, show); }
void frmGeneralOptions::SetTabs5(bool show) { SetTabs(4, show); }
void frmGeneralOptions::SetTabs6(bool show) { SetTabs(5, show); }

void frmGeneralOptions::tabOptions_Click() {
    // The -1 remains if the current tab cannot be read, and the range test below then leaves the
    // pages as they are.
    long page = -1;
    vb::Quietly([&] { page = tabOptions.CurrentTab(); });
    if (page < 0 || page > 5) return;
    // The other pages give up their captions before the chosen one takes its own back, so shared
    // access letters do not clash. Each page has its own Quietly call.
    for (int p = 0; p < 6; ++p)
        if (p != page) vb::Quietly([&] { SetTabs(p, false); });
    vb::Quietly([&] { SetTabs(static_cast<int>(page), true); });
}

// ---- layout ----------------------------------------------------------------------------------------

void frmGeneralOptions::Form_Resize() {
    // Holds back repainting while the controls move one by one. The last line releases it, so do
    // not return early in between.
    vb::Quietly([&] { modGeneral::LockRedraw(hWnd(), true); });
    // Done before Width and Height are read, so the layout below works with the corrected size.
    vb::Quietly([&] { KeepMinimumSize(kMinWidth, kMinHeight); });
    vb::Quietly([&] { tabOptions.SetWidth(Width() - 195); });
    vb::Quietly([&] { tabOptions.SetHeight(Height() - 840); });
    long W = 0, H = 0;
    // Taken from the strip as it now stands. At the minimum size W is 7365 - 225 = 7140 and H,
    // below, is 5790 - 450 = 5340, the frame sizes used in the design.
    vb::Quietly([&] { W = tabOptions.Width() - 225; });
    vb::Quietly([&] { H = tabOptions.Height() - 450; });
    // Wraps each move separately, so one that fails is kept apart from the moves after it.
    auto step = [](auto&& f) { vb::Quietly(f); };

    // Page 0
    step([&] { fraGeneral.SetWidth(W); });
    step([&] { fraEnhancedClipboard.SetWidth(W); });
    // Left edge of the right-hand column: 7140 - 3500 = 3640 at the minimum size. A wider window
    // shifts the whole column by the extra width.
    const long x = W - 3500;
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &chkClearVBW, &chkDeleteCodeDeleteControl, &chkConfirmCancel, &chkPreserveClipboard,
             &chkRenameControlInCode, &chkSaveWindowLocation, &chkRenameComponents, &lblMaxWidthCodeLine,
             &chkAddBlankLineOnCopy})
        step([&] { c->SetLeft(x); });
    // Indented 275 under chkDeleteCodeDeleteControl to show that it depends on it.
    step([&] { chkConfirmDeleteCode.SetLeft(x + 275); });
    step([&] { chkConfirmCancel.SetWidth(3400); });
    step([&] { lblCompPrefix.SetLeft(chkRenameComponents.Left() + 275); });
    step([&] { txtCompPrefix.SetLeft(chkRenameComponents.Left() + 275); });
    // The prefix row is chained from left to right, so each control must be placed before the one
    // that reads it: 3915 + 700 + 50 = 4665 here, then 4665 + 1300 + 50 = 6015 for the button.
    step([&] { cboCompType.SetLeft(txtCompPrefix.Left() + txtCompPrefix.Width() + 50); });
    step([&] { lblCompType.SetLeft(txtCompPrefix.Left() + txtCompPrefix.Width() + 50); });
    step([&] { cmdCompUpdate.SetLeft(cboCompType.Left() + cboCompType.Width() + 50); });
    step([&] { txtMaxWidthCodeLine.SetLeft(lblMaxWidthCodeLine.Left() + 1650); });

    // Page 1
    step([&] { fraHeaderFields.SetWidth(W); });
    // Takes all the height the Header frame below does not need: 5790 - 2370 = 3420. That frame
    // keeps its own height.
    step([&] { fraHeaderFields.SetHeight(tabOptions.Height() - 2370); });
    step([&] { lvwHeaderFields.SetWidth(W - 200); });
    step([&] { lvwHeaderFields.SetHeight(fraHeaderFields.Height() - 315); });
    step([&] { lvwHeaderFields.Columns()(1L).Width = lvwHeaderFields.Width() - 90; });
    step([&] { fraHeader.SetWidth(W); });
    // Reads the height just set, so it has to follow it: 360 + 3420 + 30 = 3810.
    step([&] { fraHeader.SetTop(fraHeaderFields.Top() + fraHeaderFields.Height() + 30); });
    // Left edge of the Header frame's right column, 7140 - 1725 = 5415 at the minimum size; the
    // tabs label and box sit 270 further in.
    const long x2 = W - 1725;
    step([&] { chkIndentHeader.SetLeft(x2); });
    step([&] { lblNochars.SetLeft(x2); });
    step([&] { txtNumOfCommentCharacters.SetLeft(x2); });
    step([&] { lblHeaderTabs.SetLeft(x2 + 270); });
    step([&] { txtHeaderTabs.SetLeft(x2 + 270); });

    // Page 2
    step([&] { fraDisplayAddins.SetWidth(W); });
    step([&] { fraDisplayAddins.SetHeight(H); });
    step([&] { lvwAddins.SetWidth(W - 200); });
    // Shares the height between the two lists, with the larger part for the add-ins: (5340 - 850)
    // * 0.72 = 3232.8, rounded to 3233.
    step([&] { lvwAddins.SetHeight(static_cast<long>(vb::RoundHalfEven((fraDisplayAddins.Height() - 850) * 0.72))); });
    // Uses the new height of the upper list: 780 + 3233 + 45 = 4058.
    step([&] { lvwOthers.SetTop(lvwAddins.Top() + lvwAddins.Height() + 45); });
    step([&] { lvwOthers.SetHeight(static_cast<long>(vb::RoundHalfEven((fraDisplayAddins.Height() - 850) * 0.29))); });
    step([&] { lvwOthers.SetWidth(W - 200); });
    // Leaves 300 of the list's width outside the column, giving 6940 - 300 = 6640.
    step([&] { lvwAddins.Columns()(1L).Width = lvwAddins.Width() - 300; });
    step([&] { lvwOthers.Columns()(1L).Width = lvwOthers.Width() - 300; });
    // Up is placed from the right edge of the frame, 7140 - 580 = 6560, and Down is then placed
    // from Up.
    step([&] { cmdUp.SetLeft(fraDisplayAddins.Width() - 580); });
    step([&] { cmdDown.SetLeft(cmdUp.Left() - 510); });

    // Page 3
    step([&] { fraVariablePrefixes.SetWidth(W); });
    step([&] { fraVariablePrefixes.SetHeight(H); });
    step([&] { lvwVariablePrefixes.SetWidth(W - 200); });
    // Leaves 1015 below the list for the labels, edit boxes and buttons: 5340 - 1015 = 4325.
    step([&] { lvwVariablePrefixes.SetHeight(H - 1015); });
    step([&] { lvwVariablePrefixes.Columns()(1L).Width = 900; });
    // The prefix column stays at 900 and the type column takes the rest: 6940 - 990 = 5950.
    step([&] { lvwVariablePrefixes.Columns()(2L).Width = lvwVariablePrefixes.Width() - 990; });
    step([&] { lblVariablePrefix.SetTop(lvwVariablePrefixes.Height() + 315); });
    step([&] { lblVariableType.SetTop(lvwVariablePrefixes.Height() + 315); });
    // Placed under the label, whose top must be set first: 4640 + 195 + 45 = 4880.
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&txtVariablePrefix, &txtVariableType, &cmdUpdate, &cmdRestore})
        step([&] { c->SetTop(lblVariablePrefix.Top() + lblVariablePrefix.Height() + 45); });

    // Page 4
    step([&] { fraVizaRizirur.SetWidth(W); });
    // Reserves room for the Random Functions frame, which keeps its height: 5790 - 2130 = 3660.
    // Its top, set below, becomes 3660 + 450 = 4110.
    step([&] { fraVizaRizirur.SetHeight(tabOptions.Height() - 2130); });
    step([&] { lvwVizaRizirur.SetWidth(W - 200); });
    step([&] { lvwVizaRizirur.SetHeight(fraVizaRizirur.Height() - 330); });
    step([&] { lvwVizaRizirur.Columns()(1L).Width = lvwVizaRizirur.Width() - 290; });
    step([&] { fraRandom.SetTop(fraVizaRizirur.Height() + 450); });

    // Page 5
    step([&] { fraModuleHeader.SetWidth(W); });
    step([&] { fraModuleHeader.SetHeight(H); });
    step([&] { txtModuleHeader.SetWidth(W - 180); });
    // The editor takes the spare height and the row beneath follows it: 5340 - 1035 = 4305, which
    // puts that row at 4305 + 615 = 4920.
    step([&] { txtModuleHeader.SetHeight(H - 1035); });
    for (forms::Control* c : std::initializer_list<forms::Control*>{&cmdAdd, &cboStandardElements, &cboModuleType,
                                                                     &cmdUpdateModuleHeaders})
        step([&] { c->SetTop(txtModuleHeader.Height() + 615); });
    // The extra 45 lowers the label a little against the taller combo beside it.
    step([&] { lblModuleType.SetTop(txtModuleHeader.Height() + 615 + 45); });
    step([&] { cmdAdd.SetLeft(W - 960); });
    // Measured from cmdAdd, so that button must be moved first: 6180 - 1335 = 4845.
    step([&] { cboStandardElements.SetLeft(cmdAdd.Left() - 1335); });

    // Buttons
    step([&] { cmdCancel.SetLeft(Width() - 1365); });
    step([&] { cmdOK.SetLeft(Width() - 2625); });
    step([&] { cmdCancel.SetTop(Height() - 765); });
    step([&] { cmdOK.SetTop(Height() - 765); });
    // Pairs with the lock at the top; without it the window would stay unpainted after a resize.
    vb::Quietly([&] { modGeneral::LockRedraw(hWnd(), false); });
}
