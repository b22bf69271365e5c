// The form designer's control context menu (command bar 21): the permanent items (Control Coder,
// Control Defaulter, Set Tab Order), the items that follow the selection (Swap Controls, the copy and
// paste items of the control-code clipboard) and the selected-controls sink that keeps the selection.

#include "host/Connect.h"
#include "host/frmTimerForm.h"
#include "host/modConnectFaces.h"
#include "host/ConnectSettings.h"
#include "codereaders/ControlCode.h"
#include "codereaders/ProjectNames.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/vb/CodePage.h"
#include "platform/forms/User.h"
#include "platform/os/System.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Error.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/project/VBProject.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/code/Text.h"
#include "settings/OptionNames.h"
#include "shared/modGeneral.h"

namespace {

// Manages the add-in's items on the form designer's control menu and carries out their commands.
// The selection events keep SelectedControls in the order of selection, and that list drives the
// rest: two controls bring the swap item, a single one brings a copy or a paste item. The click
// handlers test the list again before they act. Copied event code goes into the slot held by
// frmTimerForm, is looked up there by the control's class, and is pasted under the new control's
// name. Selecting a component resets the list and the changing items.
constexpr long kControlsMenu = 21;
// The standard invalid-pointer result: ends the selection handler silently.
constexpr long kE_POINTER = -2147467261;

// Used to build the captions and also to recognise them in the click handlers, so both prefixes
// must stay different from each other, ampersands included.
const char* const kCopyPrefix = "Cop&y ";
const char* const kPastePrefix = "P&aste ";

// Gives null instead of raising when the bar cannot be reached; callers test for it and add
// nothing.
std::shared_ptr<vbide::CommandBar> ControlsMenu(vbide::VBE& vbe) {
    std::shared_ptr<vbide::CommandBar> bar;
    vb::Quietly([&] { bar = vbe.CommandBars()->Item(kControlsMenu); });
    return bar;
}

std::string NameOf(const vbide::VBControl& control) { return control.Name(); }

long IndexOf(const vbide::VBControl& control) { return control.Index(); }

// The search is allowed to match at position 0 only, so it does not scan the rest of the text.
bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// The code module of the IDE's selected component.
std::shared_ptr<vbide::CodeModule> SelectedCode(vbide::VBE& vbe) {
    // Raises 91, Visual Basic's error for an object that is not set, when no component is selected
    // or it has no code module. Callers can therefore use the result without a null test.
    auto component = vbe.SelectedVBComponent();
    if (!component) vb::Raise(91);
    auto code = component->CodeModule();
    if (!code) vb::Raise(91);
    return code;
}

// PasteControlCode_Click turns this error into a plain message to the user; other numbers go to
// the error report.
constexpr long kReadOnlyModule = 40198;

// Where pasted code goes: after the module's last line that is not blank (line 1 of a module without
// lines; after line 1 when every line is blank), so blank lines at its end stay below the code.
long LineAfterLastCode(const vbide::CodeModule& code) {
    const long count = code.CountOfLines();
    if (count == 0) return 1;
    for (long line = count; line >= 1; --line)
        if (!vb::Trim(code.Lines(line, 1)).empty()) return line + 1;
    return 2;
}

}  // namespace

// ---- Building the items ---------------------------------------------------------------------------------

void Connect::AddToControlWindowMenu(const std::string& caption, bool& blnBeginGroup) {
    vb::Reported("Connect", "AddToControlWindowMenu", [&] {
        auto bar = ControlsMenu(*vbInstance);
        if (!bar) return;
        auto button = bar->Controls().Add({vbide::MsoControlType::Button, 1, {}, std::nullopt, false});
        // Recorded before the button is dressed and bound, so it is in the list even if a later
        // step fails.
        mcolBuiltControls.push_back(button);
        if (blnBeginGroup) button->SetBeginGroup(true);
        button->SetCaption(caption);
        button->SetEnabled(true);
        // Callers pass captions with an access key, such as "Control De&faulter"; without the
        // ampersand the comparison does not depend on which letter is marked.
        const std::string plain = modGeneral::RemoveSingleAmps(caption);
        // The caption chooses the face and the click sink. A caption that matches neither name
        // gives a button that does nothing when clicked, so a new item needs its own branch here.
        if (plain == "Control Defaulter") {
            modConnect::PasteFaceOf(*button, "Control Defaulter");
            BindClick(&Connect::cmdbarPop, &Connect::cmdbarPop_Click, button);
        } else if (plain == "Control Coder") {
            modConnect::PasteFaceOf(*button, "Control Coder");
            BindClick(&Connect::cmdbarControlCoder, &Connect::cmdbarControlCoder_Click, button);
        }
    });
}

// Returns null when the control menu cannot be reached.
Connect::ControlRef Connect::AddTabOrderToControlsWindowMenu(bool& blnBeginGroup) {
    ControlRef button;
    vb::Reported("Connect", "AddTabOrderToControlsWindowMenu", [&] {
        auto bar = ControlsMenu(*vbInstance);
        if (!bar) return;
        button = bar->Controls().Add({vbide::MsoControlType::Button, 1, {}, std::nullopt, false});
        mcolBuiltControls.push_back(button);
        if (blnBeginGroup) button->SetBeginGroup(true);
        button->SetCaption("S&et Tab Order");
        button->SetEnabled(true);
        modConnect::PasteFaceOf(*button, "Set Tab Order");
        BindClick(&Connect::cmdbarTabOrder, &Connect::cmdbarTabOrder_Click, button);
    });
    return button;
}

// Adds a button on each call without looking for an earlier one, so the caller has to see that
// none is there. It is not put in mcolBuiltControls, since it comes and goes with the selection.
Connect::ControlRef Connect::AddSwapControlsToControlsWindowMenu() {
    ControlRef button;
    vb::Reported("Connect", "AddSwapControlsToControlsWindowMenu", [&] {
        AttachSelectedControlsHook();
        auto bar = ControlsMenu(*vbInstance);
        if (!bar) return;
        button = bar->Controls().Add({vbide::MsoControlType::Button, 1, {}, std::nullopt, false});
        button->SetCaption("S&wap Controls");
        button->SetEnabled(true);
        modConnect::PasteFaceOf(*button, "Swap Controls");
        BindClick(&Connect::cmdbarSwapControls, &Connect::cmdbarSwapControls_Click, button);
    });
    return button;
}

// Shared by the copy and the paste item. The procedure argument is the name under which a failure
// is reported, so that the report shows which of the two was being added.
Connect::ControlRef Connect::AddControlCodeItem(const std::string& caption, const std::string& faceKey,
                                                ClickSink Connect::*sink, ClickHandler handler,
                                                std::string_view procedure) {
    ControlRef button;
    vb::Reported("Connect", procedure, [&] {
        AttachSelectedControlsHook();
        auto bar = ControlsMenu(*vbInstance);
        if (!bar) return;
        button = bar->Controls().Add({vbide::MsoControlType::Button, 1, {}, std::nullopt, false});
        button->SetCaption(caption);
        button->SetEnabled(true);
        // Bound first: an item whose face cannot be pasted still works.
        BindClick(sink, handler, button);
        modConnect::PasteFaceOf(*button, faceKey);
    });
    return button;
}

// Overwrites the member, so an earlier item has to be removed first or it stays in the menu with
// no reference to it. For a control Text1 the caption becomes "Cop&y Text1 Code".
Connect::ControlRef Connect::AddCopyControlCodeToControlsWindowMenu(const std::string& controlName) {
    mobjCopyControlCode =
        AddControlCodeItem(kCopyPrefix + controlName + " Code", "Copy Control Code", &Connect::CopyControlCode,
                           &Connect::CopyControlCode_Click, "AddCopyControlCodeToControlsWindowMenu");
    return mobjCopyControlCode;
}

// Expects the name of the control that was copied from, not of the one now selected, so the user
// sees whose code would be pasted.
Connect::ControlRef Connect::AddPasteControlCodeToControlsWindowMenu(const std::string& controlName) {
    mobjPasteControlCode =
        AddControlCodeItem(kPastePrefix + controlName + " Code", "Paste Control Code", &Connect::PasteControlCode,
                           &Connect::PasteControlCode_Click, "AddPasteControlCodeToControlsWindowMenu");
    return mobjPasteControlCode;
}

// ---- Taking items out -----------------------------------------------------------------------------------

void Connect::RemoveControlsWindowItem(const ControlRef& item) {
    vb::Quietly([&] {
        if (item) item->Delete();
    });
}

// Deletes at most one control per call. Callers give the caption without its ampersand, "Set Tab
// Order" for an item made as "S&et Tab Order".
void Connect::RemoveControlsWindowItemByCaption(std::string_view caption) {
    vb::Quietly([&] {
        if (!vbInstance) return;
        auto bar = ControlsMenu(*vbInstance);
        if (!bar) return;
        if (auto control = bar->Controls().FindByCaption(caption)) control->Delete();
    });
}

void Connect::RemoveControlCoderFromControlsWindowMenu() { RemoveControlsWindowItemByCaption("Control Coder"); }
void Connect::RemoveControlDefaulterFromControlsWindowMenu() {
    RemoveControlsWindowItemByCaption("Control Defaulter");
}
void Connect::RemoveTabOrderFromControlsWindowMenu() { RemoveControlsWindowItemByCaption("Set Tab Order"); }

// ---- The selection ----------------------------------------------------------------------------------------

void Connect::evtSelectedControlsHook_ItemAdded(const vbide::ControlRef& control) {
    try {
        if (!control) vb::Raise(kE_POINTER);
        // Elements of a control array share a name, so the index is compared as well. A control
        // reported twice is dropped here, before any menu item is touched.
        for (const auto& entry : SelectedControls)
            if (NameOf(*entry) == NameOf(*control) && IndexOf(*entry) == IndexOf(*control)) return;
        SelectedControls.push_back(control);
        // Taken after the control was added, so it is at least 1.
        const auto count = SelectedControls.size();

        if (ConnectSettings::BoolTest(settings::option::ControlMenuFlag<settings::code::kSwapControls>)) {
            // The list grows by one control at a time, so a third control leads to the other
            // branch and takes the swap item out again.
            if (count == 2) {
                mobjSwapControlsCommandBar = AddSwapControlsToControlsWindowMenu();
            } else {
                RemoveControlsWindowItem(mobjSwapControlsCommandBar);
                mobjSwapControlsCommandBar.reset();
            }
        }

        if (ConnectSettings::BoolTest(settings::option::ControlMenuFlag<settings::code::kAutoDeclare>, "False")) {
            // Removed before anything is looked up: its caption names the earlier control, and it
            // should go even if reading the code module fails.
            RemoveControlsWindowItem(mobjCopyControlCode);
            mobjCopyControlCode.reset();
            auto code = SelectedCode(*vbInstance);
            // Decides between the two items. A control with event procedures may offer Copy, one
            // without may offer Paste, and so they are never both added for one control.
            const bool hasEvents = modVBIDEFunctions::ControlHasEventProcedures(*code, control->Name());
            if (count == 1 && hasEvents) AddCopyControlCodeToControlsWindowMenu(control->Name());

            RemoveControlsWindowItem(mobjPasteControlCode);
            mobjPasteControlCode.reset();
            auto& timer = frmTimerForm::Default();
            // Paste also needs stored code from a control of the same class.
            if (count == 1 && timer.CodeForClassAvailable(control->ClassName()) && !hasEvents)
                AddPasteControlCodeToControlsWindowMenu(timer.GetCopyControlNameOfClass(control->ClassName()));
        }
    } catch (...) {
        vb::Error e = vb::ToError(std::current_exception());
        // The null control raised at the top ends here without a message.
        if (e.Number == kE_POINTER) return;
        vb::AppendSource(e, "Connect", "evtSelectedControlsHook_ItemAdded");
        vb::ReportError(e);
    }
}

// The whole list is emptied, not just the control that went, so selection tracking starts afresh
// with the next added control. The two steps are guarded separately, so a failure in one does not
// stop the other.
void Connect::evtSelectedControlsHook_ItemRemoved(const vbide::ControlRef&) {
    vb::Quietly([&] { SelectedControls.clear(); });
    vb::Quietly([&] {
        RemoveControlsWindowItem(mobjSwapControlsCommandBar);
        mobjSwapControlsCommandBar.reset();
    });
}

void Connect::ResetControlSelection() {
    vb::Quietly([&] { SelectedControls.clear(); });
    // Goes through the addresses of the members, so that reset clears the members themselves and
    // not copies of them.
    for (ControlRef* item : {&mobjCopyControlCode, &mobjPasteControlCode, &mobjSwapControlsCommandBar}) {
        RemoveControlsWindowItem(*item);
        item->reset();
    }
}

// ---- The commands -----------------------------------------------------------------------------------------

void Connect::cmdbarSwapControls_Click(const ControlRef&, bool&, bool&) {
    vb::Reported("Connect", "cmdbarSwapControls_Click", [&] {
        // The item may still be clicked after the selection has changed, so the count is tested
        // again.
        if (SelectedControls.size() != 2) return;
        auto component = vbInstance->SelectedVBComponent();
        if (!component) vb::Raise(91);
        // The source file (.frm) is what the move changes; its binary companion is not tested.
        if (component->FileCount() >= 1 && modGeneral::IsFileReadOnly(component->FileNames(1))) {
            forms::Refuse("Either the file " + component->Name() +
                              " is readonly or it's checked in within Source Code control.",
                          forms::vbOKOnly + forms::vbExclamation);
            return;
        }
        auto& first = *SelectedControls[0];
        auto& second = *SelectedControls[1];
        // The first control's position is saved before it is overwritten. With Left at 120 and
        // 480, the first takes 480 and the second then gets the saved 120.
        const double left = static_cast<float>(first.Value("Left").AsDouble());
        const double top = static_cast<float>(first.Value("Top").AsDouble());
        first.SetValue("Left", second.Value("Left"));
        first.SetValue("Top", second.Value("Top"));
        second.SetValue("Left", left);
        second.SetValue("Top", top);
    });
}

void Connect::cmdbarTabOrder_Click(const ControlRef&, bool&, bool&) {
    const auto count = SelectedControls.size();
    if (count < 2) {
        forms::NothingToDo(count == 0 ? "Set Tab Order: no control is selected on a designer"
                                      : "Set Tab Order numbers the selected controls in the order they were selected, "
                                        "from the first one's TabIndex on: select two or more");
        return;
    }
    // Remains 0 if the first control's TabIndex cannot be read; the second control then gets 1.
    long base = 0;
    vb::Quietly([&] { base = SelectedControls[0]->Value("TabIndex").AsLong(); });
    // Here p counts from 1 while the list counts from 0. With a base of 4 and three controls, the
    // first keeps 4, the second gets 4 + 2 - 1 = 5 and the third 6. A control that refuses the
    // value is skipped and its number stays unused.
    for (std::size_t p = 2; p <= count; ++p)
        vb::Quietly([&] { SelectedControls[p - 1]->SetValue("TabIndex", base + static_cast<long>(p) - 1); });
}

// ---- The control-code clipboard ---------------------------------------------------------------------------

void Connect::CopyControlCode_Click(const ControlRef& ctrl, bool&, bool&) {
    vb::Reported("Connect", "CopyControlCode_Click", [&] {
        if (SelectedControls.size() != 1) return;
        // Ignores a click that came from the paste item; PasteControlCode_Click has the matching
        // test.
        if (ctrl && StartsWith(ctrl->Caption(), kPastePrefix)) return;
        auto control = SelectedControls[0];
        auto code = SelectedCode(*vbInstance);
        std::string text;
        for (const auto& procedure : modVBIDEFunctions::GetEventProcedureNamesForControl(*code, control->Name())) {
            if (procedure.empty()) continue;
            const long start = code->ProcStartLine(procedure, 0);
            const long lines = code->ProcCountLines(procedure, 0);
            // The line break keeps the next procedure from starting on the last line of this one.
            text += code->Lines(start, lines) + "\r\n";
        }
        // Returns before the slot is updated, so a copy that finds nothing does not replace an
        // earlier one.
        if (text.empty()) {
            forms::Refuse("No coded events found!", forms::vbOKOnly + forms::vbExclamation);
            return;
        }
        auto& timer = frmTimerForm::Default();
        // The item is offered only while the option is on; a copy made then reaches the slot even when
        // the option was switched on after the connection.
        if (ConnectSettings::BoolTest(settings::option::ControlMenuFlag<settings::code::kAutoDeclare>, "False")) timer.SetUsingCopyControlCode(true);
        // The class is stored with the code because pasting looks the code up by class; the name
        // is needed to replace it later.
        timer.UpdateCopyControlCode(control->Name(), text, control->ClassName());
        os::NoteTextKept();
    });
}

void Connect::PasteControlCode_Click(const ControlRef& ctrl, bool&, bool&) {
    // Declared outside the try block so that the catch block can still ask it for the component's
    // name.
    std::shared_ptr<vbide::CodeModule> code;
    try {
        if (SelectedControls.size() != 1) return;
        if (ctrl && StartsWith(ctrl->Caption(), kCopyPrefix)) return;
        auto control = SelectedControls[0];
        auto& timer = frmTimerForm::Default();
        if (!timer.CodeForClassAvailable(control->ClassName())) return;
        const std::string copied = timer.GetCopyControlNameOfClass(control->ClassName());
        // Without the old name the copied procedures could not be renamed for the new control, so
        // nothing is inserted.
        if (vb::Trim(copied).empty()) {
            forms::Refuse("Problem detected - couldn't update control name!", forms::vbOKOnly + forms::vbExclamation);
            return;
        }
        code = SelectedCode(*vbInstance);
        // A control that has event procedures already (the item still in the menu after a paste) would
        // get every procedure a second time.
        if (modVBIDEFunctions::ControlHasEventProcedures(*code, control->Name())) return;
        const auto component = code->Parent();
        const auto project = component ? component->Project() : nullptr;
        // Without a project the code page falls back to Windows-1252. The last argument is true
        // for a control with an Index of 0 or more, an element of a control array.
        const std::string text = controlcode::PastedCode(
            project ? projectnames::CodePageOf(*project) : vb::CodePage::Windows1252(),
            timer.GetControlCodeForClass(control->ClassName()), copied, control->Name(), control->Index() >= 0);
        code->InsertLines(LineAfterLastCode(*code), text);
    } catch (...) {
        vb::Error e = vb::ToError(std::current_exception());
        if (e.Number == kReadOnlyModule) {
            std::string name;
            vb::Quietly([&] { name = code->Parent()->Name(); });
            forms::Refuse("Either the file " + name + " is readonly or it's checked in within Source Code control.",
                          forms::vbOKOnly + forms::vbExclamation);
            return;
        }
        vb::AppendSource(e, "Connect", "PasteControlCode_Click");
        vb::ReportError(e);
    }
}
