// The code window's entries: the List My Callers button, the re-coder popup and the enhanced clipboard
// popup.
#include "host/Connect.h"
#include "host/ConnectSettings.h"
#include "host/HostCatalogue.h"
#include "platform/vb/Error.h"
#include "platform/vbide/VBE.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "settings/SettingsTree.h"
#include "settings/modGeneralCustomErrors.h"
#include "settings/modRegistry.h"

using namespace ConnectSettings;
namespace option = settings::option;

namespace {

// Builds the add-in's entries on the code window's command bar and lists them as pairs of path and
// setting. Constant tables tie a caption to its setting, click sink and handler, and both the
// building methods and EachCodeWindowItem read them. Each Put_ method checks its option and then
// calls the matching Add method. The re-coder popup is built as a whole or taken out again, while
// the clipboard popup keeps whichever items succeed. The built controls are held in members of
// Connect.
constexpr long kCodeWindowBar = 15;
// Must not exceed the length of kCustomErrorSinks and kCustomErrorHandlers, because both are
// indexed by the position of the name.
constexpr std::size_t kMaxCustomErrors = 12;

// The names of the stored custom error handlers, in the registry's order.
std::vector<std::string> CustomErrorNames() {
    auto names = modGeneral::GetCustomErrors();
    names.erase(names.begin());  // element 0 is not a name
    return names;
}

enum class Test { Text, Boolean };

// The text members are views, not copies. The table entries point at literals; an item made at run
// time must not outlive the string its caption points into.
struct RecoderItem {
    std::string_view caption;
    std::string_view faceKey;
    std::string_view flag;
    // Pointers to members, so the tables can be built without a Connect object; the sink is the
    // data member that gets connected and the handler is the method it calls.
    Connect::ClickSink Connect::*sink;
    Connect::ClickHandler handler;
};

// Derives the handler from the sink by adding _Click to its name, so evtCode_JoinLines is tied to
// evtCode_JoinLines_Click. A sink without a handler of that exact name does not compile.
#define QP_ITEM(caption, face, flag, member) RecoderItem{caption, face, flag, &Connect::member, &Connect::member##_Click}

const RecoderItem kProcedureHeader =
    QP_ITEM("Procedure &Header", "PROCEDUREHEADER", option::kCodeMenuProcedureHeader, evtCode_ProcedureHeader);
// These four share one setting, so they are shown or hidden together, unlike the tables below
// where each item has its own.
const std::array<RecoderItem, 4> kStandardErrors{{
    QP_ITEM("&Show", "SHOWERROR", option::kCodeMenuStandardErrors, evtCode_ShowErrorCode),
    QP_ITEM("&Raise", "RAISEERROR", option::kCodeMenuStandardErrors, evtCode_RaiseErrorCode),
    QP_ITEM("&Next", "NEXTERROR", option::kCodeMenuStandardErrors, evtCode_NextErrorCode),
    QP_ITEM("&Blank", "BLANKERROR", option::kCodeMenuStandardErrors, evtCode_BlankErrorCode),
}};
const std::array<RecoderItem, 4> kComments{{
    QP_ITEM("&5 Line Comment", "COMMENT5LINEBLOCK", option::kCodeMenu5LineComment, evtCode_5LineComment),
    QP_ITEM("&3 Line Comment", "COMMENT3LINEBLOCK", option::kCodeMenu3LineComment, evtCode_3LineComment),
    QP_ITEM("&Comment Block", "COMMENTBLOCK ", option::kCodeMenuCommentBlock, evtCode_CommentBlock),
    QP_ITEM("U&ncomment Block", "UNCOMMENTBLOCK", option::kCodeMenuUncommentBlock, evtCode_UncommentBlock),
}};
const std::array<RecoderItem, 3> kSelectionCase{{
    QP_ITEM("&Lower", "LOWERCASE", option::kCodeMenuLowerCase, evtCode_MakeSelectionLCase),
    QP_ITEM("&Upper", "UPPERCASE", option::kCodeMenuUpperCase, evtCode_MakeSelectionUCase),
    QP_ITEM("&Proper", "PROPERCASE", option::kCodeMenuProperCase, evtCode_MakeSelectionProperCase),
}};
const std::array<RecoderItem, 6> kMisc{{
    QP_ITEM("Au&to With", "AUTOWITH", option::kCodeMenuAutoWith, evtCode_Auto_With),
    QP_ITEM("Sort &Lines", "SORTLINES", option::kCodeMenuSortLines, evtCode_Sort_Lines),
    QP_ITEM("Add Line &Numbers", "ADDLINENUMBERS", option::kCodeMenuAddLineNumbers, evtCode_Add_Line_Numbers),
    QP_ITEM("&Remove Line Numbers", "REMOVELINENUMBERS", option::kCodeMenuRemoveLineNumbers, evtCode_Remove_Line_Numbers),
    QP_ITEM("&Split Line", "SPLITLINE ", option::kCodeMenuSplitLine, evtCode_LineSplitter),
    QP_ITEM("&Join Lines", "JOINLINE", option::kCodeMenuJoinLines, evtCode_JoinLines),
}};
// The flags stay empty because these items have no setting of their own; the popup's option
// decides for all four.
const std::array<RecoderItem, 4> kEnhancedClipboard{{
    QP_ITEM("&Copy", "Enhanced Clipboard Copy", "", evtEnhancedClipboard_Copy),
    QP_ITEM("Cop&y Procedure", "Enhanced Clipboard Copy Procedure", "", evtEnhancedClipboard_CopyProcedure),
    QP_ITEM("C&lear", "Enhanced Clipboard Clear", "", evtEnhancedClipboard_Clear),
    QP_ITEM("&Paste", "Enhanced Clipboard Paste", "", evtEnhancedClipboard_Paste),
}};
#undef QP_ITEM

// Runs parallel to kCustomErrorHandlers: index 0 is CustomError1 in both tables. An entry moved in
// one has to move in the other, or a click runs another item's handler.
const std::array<Connect::ClickSink Connect::*, 12> kCustomErrorSinks{
    &Connect::evtCode_CustomError1, &Connect::evtCode_CustomError2,  &Connect::evtCode_CustomError3,
    &Connect::evtCode_CustomError4, &Connect::evtCode_CustomError5,  &Connect::evtCode_CustomError6,
    &Connect::evtCode_CustomError7, &Connect::evtCode_CustomError8,  &Connect::evtCode_CustomError9,
    &Connect::evtCode_CustomError10, &Connect::evtCode_CustomError11, &Connect::evtCode_CustomError12};
const std::array<Connect::ClickHandler, 12> kCustomErrorHandlers{
    &Connect::evtCode_CustomError1_Click,  &Connect::evtCode_CustomError2_Click,  &Connect::evtCode_CustomError3_Click,
    &Connect::evtCode_CustomError4_Click,  &Connect::evtCode_CustomError5_Click,  &Connect::evtCode_CustomError6_Click,
    &Connect::evtCode_CustomError7_Click,  &Connect::evtCode_CustomError8_Click,  &Connect::evtCode_CustomError9_Click,
    &Connect::evtCode_CustomError10_Click, &Connect::evtCode_CustomError11_Click, &Connect::evtCode_CustomError12_Click};

// Only the exact text "False" is off. Any other text leaves the item on.
bool TextOff(std::string_view flag) { return settings::OptionText(flag) == "False"; }

// The new popup has no caption yet; the caller sets it. A failure passes to the caller, which has
// to catch it.
Connect::ControlRef AddPopup(vbide::CommandBarControls& controls) {
    vbide::CommandBarControls::AddOptions options;
    options.Type = vbide::MsoControlType::Popup;
    return controls.Add(options);
}

}  // namespace

namespace HostCatalogue {

// Calls visit once per entry of the tables, with a path that keeps the ampersands, such as "Pr&oc.
// Ru-Rivaz/&Comments/&Comment Block". The custom error items are not visited, since their captions
// come from stored names and not from a table.
void EachCodeWindowItem(const std::function<void(std::string_view path, const std::string& setting)>& visit) {
    visit("&List My Callers", std::string(settings::option::CodeMenuFlag<settings::code::kListMyCallers>));
    // This caption and the sub-popup captions below are spelled out a second time in
    // AddVizaRizirurToCodeMenu. Change both places together, or the paths no longer match the
    // menu.
    const std::string recoder = "Pr&oc. Ru-Rivaz/";
    visit(recoder + std::string(kProcedureHeader.caption), std::string(kProcedureHeader.flag));
    auto each = [&](std::string_view popup, const auto& items) {
        for (const auto& item : items) visit(recoder + std::string(popup) + "/" + std::string(item.caption), std::string(item.flag));
    };
    each("&Standard Errors", kStandardErrors);
    each("&Comments", kComments);
    each("S&election Case", kSelectionCase);
    each("M&isc.", kMisc);
    // Reports the popup's option for each item, as the table's own flags are empty.
    for (const auto& item : kEnhancedClipboard)
        visit("&Enhanced Clipboard/" + std::string(item.caption),
              std::string(settings::option::CodeMenuFlag<settings::code::kEnhancedClipboard>));
}

}  // namespace HostCatalogue

// ---- List My Callers ------------------------------------------------------------------------------------

void Connect::Put_List_My_Callers_Into_IDE(bool& blnBeginGroup) {
    vb::Reported("Connect", "Put_List_My_Callers_Into_IDE", [&] {
        // With the option off, nothing is added and mobjListMyCallers is left as it was.
        if (BoolTest(settings::option::CodeMenuFlag<settings::code::kListMyCallers>)) mobjListMyCallers = AddListMyCallersToCodeMenu(blnBeginGroup);
    });
}

Connect::ControlRef Connect::AddListMyCallersToCodeMenu(bool& blnBeginGroup) {
    ControlRef result;
    // A failure to find the bar or add the item is not reported; the caller then gets a null
    // reference.
    vb::Quietly([&] {
        auto bar = vbInstance->CommandBars()->Item(kCodeWindowBar);
        result = AddItem(bar->Controls(), "&List My Callers", "List My Callers", &Connect::evtListMyCallers,
                         &Connect::evtListMyCallers_Click, blnBeginGroup);
    });
    return result;
}

// ---- The re-coder popup ---------------------------------------------------------------------------------

void Connect::Put_Current_Procedure_Recoder_Into_IDE(bool& blnBeginGroup) {
    // A value that is missing or not a Boolean builds the popup as if it were true.
    if (BoolOr(settings::option::CodeMenuFlag<settings::code::kProcRecoder>, {}, true)) AddVizaRizirurToCodeMenu(blnBeginGroup);
}

Connect::ControlRef Connect::AddVizaRizirurToCodeMenu(bool& blnBeginGroup) {
    // Remembers which sinks were connected, so that the catch block can release just those.
    std::vector<ClickSink Connect::*> bound;
    try {
        // Nothing is added when every item is off.
        bool anyOn = !TextOff(option::kCodeMenuProcedureHeader) || !TextOff(option::kCodeMenuCustomErrors) || !TextOff(option::kCodeMenuStandardErrors);
        // BoolTest stands before the || so that it runs for each item; the other way round, the
        // reading would stop at the first item that is on.
        for (const auto& item : kComments) anyOn = BoolTest(item.flag) || anyOn;
        for (const auto& item : kSelectionCase) anyOn = BoolTest(item.flag) || anyOn;
        for (const auto& item : kMisc) anyOn = BoolTest(item.flag) || anyOn;
        if (!anyOn) return nullptr;

        // A missing code window bar ends the method before any member has been changed, so there
        // is nothing to undo.
        std::shared_ptr<vbide::CommandBar> bar;
        if (!vb::Quietly([&] { bar = vbInstance->CommandBars()->Item(kCodeWindowBar); })) return nullptr;

        // Stored in the member at once, because the catch block finds the half-built popup through
        // it.
        mobjVizaRizirurPopup = Keep(AddPopup(bar->Controls()));
        mobjVizaRizirurPopup->SetCaption("Pr&oc. Ru-Rivaz");
        if (blnBeginGroup) mobjVizaRizirurPopup->SetBeginGroup(true);
        auto& popup = mobjVizaRizirurPopup->Controls();

        // Counts the items through all sub-popups, so the position of a later item depends on how
        // many custom errors exist. With three of them, the header is 0, the standard errors 1 to
        // 4, the custom errors 5 to 7, and the first comment item is 8. The most is 1 + 4 + 12 + 4
        // + 3 + 6 = 30, which mobjVizaRizirurItems has to hold.
        std::size_t slot = 0;
        // An item that is off is still created and bound, only hidden. The sink is noted after
        // AddItem has succeeded and before SetVisible, so a failure there is still undone.
        auto add = [&](vbide::CommandBarControls& parent, const RecoderItem& item, bool visible) {
            auto control = AddItem(parent, std::string(item.caption), std::string(item.faceKey), item.sink, item.handler);
            bound.push_back(item.sink);
            control->SetVisible(visible);
            mobjVizaRizirurItems[slot++] = control;
        };
        auto subPopup = [&](const char* caption) {
            auto sub = AddPopup(popup);
            sub->SetCaption(caption);
            return sub;
        };

        add(popup, kProcedureHeader, !TextOff(option::kCodeMenuProcedureHeader));

        auto standard = subPopup("&Standard Errors");
        const bool standardOn = !TextOff(option::kCodeMenuStandardErrors);
        for (const auto& item : kStandardErrors) add(standard->Controls(), item, standardOn);
        // Hides the sub-popup too, as it would otherwise open with nothing visible in it.
        if (!standardOn) standard->SetVisible(false);

        auto names = CustomErrorNames();
        if (names.size() > kMaxCustomErrors) names.resize(kMaxCustomErrors);  // twelve click members
        // Without stored names there is no Custom Errors sub-popup at all, not even a hidden one.
        if (!names.empty()) {
            auto custom = subPopup("Custo&m Errors");
            const bool customOn = !TextOff(option::kCodeMenuCustomErrors);
            if (!customOn) custom->SetVisible(false);
            for (std::size_t i = 0; i < names.size(); ++i) {
                // Name i gets sink and handler i, so the third name clicks through
                // evtCode_CustomError3. The caption is a view into names, which lives until the
                // method ends.
                RecoderItem item{names[i], "CUSTOMERROR", option::kCodeMenuCustomErrors, kCustomErrorSinks[i], kCustomErrorHandlers[i]};
                add(custom->Controls(), item, customOn);
            }
        }

        auto comments = subPopup("&Comments");
        // Stays true only if each comment item is off; a single visible item keeps the sub-popup.
        bool allCommentsOff = true;
        for (const auto& item : kComments) {
            const bool on = !TextOff(item.flag);
            allCommentsOff = allCommentsOff && !on;
            add(comments->Controls(), item, on);
        }
        if (allCommentsOff) comments->SetVisible(false);

        auto selection = subPopup("S&election Case");
        bool anyCase = false;
        // Settled in a loop of its own, because the sub-popup's visibility is set before its items
        // are added.
        for (const auto& item : kSelectionCase) anyCase = BoolTest(item.flag) || anyCase;
        selection->SetVisible(anyCase);
        for (const auto& item : kSelectionCase) add(selection->Controls(), item, BoolTest(item.flag));

        auto misc = subPopup("M&isc.");
        bool anyMisc = false;
        for (const auto& item : kMisc) {
            const bool on = BoolTest(item.flag);
            anyMisc = anyMisc || on;
            add(misc->Controls(), item, on);
        }
        if (!anyMisc) misc->SetVisible(false);
        return mobjVizaRizirurPopup;
    } catch (...) {
        // A popup that could not be finished goes again, with everything in it: no item without its click.
        if (mobjVizaRizirurPopup) vb::Quietly([&] { mobjVizaRizirurPopup->Delete(); });
        mobjVizaRizirurPopup = nullptr;
        mobjVizaRizirurItems.fill(nullptr);
        // Releases the connections made so far; deleting the popup removes the controls but does
        // not clear these members.
        for (auto sink : bound) this->*sink = nullptr;
        vb::RethrowFault();
        return nullptr;
    }
}

// ---- The enhanced clipboard popup ---------------------------------------------------------------------

void Connect::Put_Enhanced_Clipboard_Into_IDE(bool& blnBeginGroup) {
    if (BoolOr(settings::option::CodeMenuFlag<settings::code::kEnhancedClipboard>, {}, true)) AddEnhancedClipboardToCodeMenu(blnBeginGroup);
}

void Connect::AddEnhancedClipboardToCodeMenu(bool blnBeginGroup) {
    // Without the bar or the popup there is nowhere to put the items, so these two failures end
    // the method.
    std::shared_ptr<vbide::CommandBar> bar;
    if (!vb::Quietly([&] { bar = vbInstance->CommandBars()->Item(kCodeWindowBar); })) return;
    if (!vb::Quietly([&] { mobjEnhancedClipboardPopup = Keep(AddPopup(bar->Controls())); })) return;
    // Caption and group line are each tried on their own; a failure here costs only that detail
    // and the items still follow.
    vb::Quietly([&] { mobjEnhancedClipboardPopup->SetCaption("&Enhanced Clipboard"); });
    if (blnBeginGroup) vb::Quietly([&] { mobjEnhancedClipboardPopup->SetBeginGroup(true); });
    // The index ties the table to mobjEnhancedClipboardItems: 0 is Copy, 1 Copy Procedure, 2 Clear
    // and 3 Paste. A failed item does not shift the ones after it.
    for (std::size_t i = 0; i < kEnhancedClipboard.size(); ++i) {
        const auto& item = kEnhancedClipboard[i];
        // An item that cannot be finished is taken out again by AddItem; the others still come.
        vb::Quietly([&] {
            mobjEnhancedClipboardItems[i] = AddItem(mobjEnhancedClipboardPopup->Controls(), std::string(item.caption),
                                                    std::string(item.faceKey), item.sink, item.handler);
        });
    }
}
