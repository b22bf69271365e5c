/*
 * Runs the window in which default code is kept for the events of a control type, per project.
 * Choosing a project or control type rebuilds the event list, and choosing an event loads its code
 * and options from controlcoder::store under project, control type and event line. Loading is set
 * while code fills the controls, so that the change handlers don't take this for an edit. The
 * enabled state of cmdSave doubles as the mark of unsaved changes, which is why it is switched off
 * after a load and looked at on closing.
 */
#include "generators/frmControlCoder.h"

#include <algorithm>

#include "generators/ControlCoderStore.h"
#include "generators/frmControlCoderOptions.h"
#include "generators/modConnectControlCoder.h"
#include "generators/modVBIDEFunctionsControlEvents.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/forms/User.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "settings/SettingsTree.h"
#include "settings/modGeneralCustomErrors.h"
#include "settings/frmGeneralOptions.h"
#include "shared/modGeneral.h"

namespace {

constexpr std::string_view kForm = "frmControlCoder";
constexpr std::string_view kCaption = "Control Coder";
// Marks the entries of the event list that have stored code. EventLine takes it off again, since
// the store is asked with the bare line.
constexpr std::string_view kMark = "* ";

// Geometry of the design size; Form_Resize keeps these gaps at any larger size.
constexpr long kGap = 120;
constexpr long kButtonWidth = 1095;
constexpr long kSmallButtonWidth = 735;
constexpr long kButtonHeight = 345;
constexpr long kLabelWidth = 1095;
constexpr long kListHeight = 315;
constexpr long kListLeft = kGap + kLabelWidth + 15;
// Room for a gap of 60, a button of 1095 and 15 more, so the clear buttons end 15 short of the
// events list's right edge.
constexpr long kNarrower = 1170;  // the control and error handler lists beside the events list
constexpr long kOptionsTop = 660;
constexpr long kOptionsHeight = 1560;
// 660 + 1560 + 120 = 2340; the code box moves down if the options frame is made higher.
constexpr long kCodeTop = kOptionsTop + kOptionsHeight + kGap;
constexpr long kElementsWidth = 1695;
constexpr long kElementsLabelWidth = 1515;
constexpr long kClientWidth = frmControlCoder::kMinWidth - 120;
constexpr long kClientHeight = frmControlCoder::kMinHeight - 405;

// A stored "1"/"0" as a check box value; anything else counts as unchecked.
int CheckOf(std::string_view name) {
    int value = forms::vbUnchecked;
    // A number other than 0 checks the box, so "-1" does too. Text that CLng can't convert leaves
    // the unchecked default.
    vb::Quietly([&] { value = vb::CLng(settings::OptionText(name, "0")) != 0 ? forms::vbChecked : forms::vbUnchecked; });
    return value;
}

// Code made up of line breaks, tabs and spaces counts as no code: the first two are dropped, and
// Trim takes the spaces.
bool Blank(std::string_view code) {
    std::string rest;
    for (char c : code)
        if (c != '\r' && c != '\n' && c != '\t') rest += c;
    return vb::Trim(rest).empty();
}

// Chooses the entry equal to the text; when the list has none, the empty first entry (no handler).
void ChooseHandler(forms::ComboBox& list, std::string_view handler) {
    for (long i = 0; i < list.ListCount(); ++i) {
        // The match is exact, including case, and the first equal entry wins.
        if (list.List(i) != handler) continue;
        list.SetListIndex(i);
        return;
    }
    if (list.ListCount() > 0) list.SetListIndex(0);
}

bool Yes(const std::string& question, int icon) {
    return forms::MsgBox(question, icon | forms::vbYesNo) == forms::vbYes;
}

// Shows the hourglass while the object lives. The destructor sets the default pointer on each way
// out of the scope, including early returns and exceptions.
class Hourglass {
public:
    Hourglass() { vb::Quietly([] { forms::Screen().SetMousePointer(forms::vbHourglass); }); }
    ~Hourglass() { vb::Quietly([] { forms::Screen().SetMousePointer(0); }); }
};

}  // namespace

frmControlCoder::frmControlCoder() : Form(std::string(kForm)) {
    Design([&] {
        SetCaption(std::string(kCaption));
        SetBorderStyle(forms::vbSizable);
        SetKeyPreview(true);
        SetClientSize(kClientWidth, kClientHeight);
        fraControlCoder.SetCaption("Control Coder");
        lblProject.SetCaption("Pro&ject:");
        cboProject.SetStyle(forms::vbComboDropdownList);
        cmdClearProject.SetCaption("Clear");
        lblSetProjectAs.SetCaption("Set &Proj. As:");
        cboOtherProjects.SetStyle(forms::vbComboDropdownList);
        cboOtherProjects.SetEnabled(false);
        cmdProjectSetup.SetCaption("Set&up");
        cmdProjectSetup.SetEnabled(false);
        fraOptions.SetCaption("Options");
        lblControl.SetCaption("Co&ntrol:");
        cboControls.SetStyle(forms::vbComboDropdownList);
        cboControls.SetSorted(true);
        cmdClearControls.SetCaption("Cl&ear");
        lblEvents.SetCaption("E&vents:");
        // An editable combo, so that cmdSave_Click can set its text to the marked entry. The
        // KeyPress handler below keeps the user from typing into it.
        cboEvents.SetStyle(forms::vbComboDropdown);
        lblErrorHandler.SetCaption("Err&or Handler:");
        cboErrorHandler.SetStyle(forms::vbComboDropdownList);
        cmdClearEvent.SetCaption("Clea&r Event");
        chkCreateHeader.SetCaption("Create Hea&der");
        chkConfirm.SetCaption("Conf&irm Code");
        txtCode.SetMultiLine(true);
        lblStandardElements.SetCaption("S&tandard Elements:");
        cmdAdd.SetCaption("Add");
        cmdSave.SetCaption("&Save");
        cmdClear.SetCaption("C&lear");
        cmdClear.SetEnabled(false);
        cmdColorCode.SetCaption("Color");
        cmdColorCode.SetVisible(false);
        cmdClose.SetCaption("&Close");
        cmdClose.SetCancel(true);
        mnuFile.SetCaption("&File");
        mnuCustomErrorHandlers.SetCaption("Custo&m Error Handlers");
        mnuFileSep1.SetCaption("-");
        mnuOptions.SetCaption("&Options");
        mnuControlCoderOptions.SetCaption("Control Co&der");
        mnuGeneral.SetCaption("&General");
        mnuFileSep2.SetCaption("-");
        mnuExit.SetCaption("E&xit");
        mnuHelp.SetCaption("&Help");
        mnuContents.SetCaption("&Contents...");
        mnuContents.SetShortcut("{F1}");
        mnuHelpSep.SetCaption("-");
        mnuAbout.SetCaption("&About");
        long tab = 0;
        // The order of this list is the tab order. A label stands right before the list it names,
        // because its access key moves the focus to the next control in that order.
        for (forms::Control* c : std::initializer_list<forms::Control*>{
                 &fraControlCoder, &lblProject, &cboProject, &cmdClearProject, &lblSetProjectAs, &cboOtherProjects,
                 &cmdProjectSetup, &fraOptions, &lblControl, &cboControls, &cmdClearControls, &lblEvents, &cboEvents,
                 &lblErrorHandler, &cboErrorHandler, &cmdClearEvent, &chkCreateHeader, &chkConfirm, &txtCode,
                 &cmdSave, &cmdClear, &cmdColorCode, &lblStandardElements, &imgcboStandardElements, &cmdAdd,
                 &cmdClose})
            c->SetTabIndex(tab++);
        // Gives the controls their places, as no positions have been set so far.
        Form_Resize();
    });
    // The handlers are attached after Design, so the values set there reach none of them.
    cboProject.Click = [this] { cboProject_Click(); };
    cboControls.Click = [this] { cboControls_Click(); };
    cboEvents.Click = [this] { cboEvents_Click(); };
    // A key code of zero cancels the key, so typing can't alter the event line that serves as a
    // key to the store.
    cboEvents.KeyPress = [](int& keyAscii) { keyAscii = 0; };
    cboEvents.GotFocus = [this] { vb::Quietly([&] { modGeneral::SelectTextOnFocus(*this, cboEvents); }); };
    cmdClearEvent.LostFocus = [this] { vb::Quietly([&] { cboEvents.SetSelLength(0); }); };
    imgcboStandardElements.KeyPress = [](int& keyAscii) { keyAscii = 0; };
    cboErrorHandler.Click = [this] { OptionChanged(); };
    chkCreateHeader.Click = [this] { OptionChanged(); };
    chkConfirm.Click = [this] { OptionChanged(); };
    txtCode.Change = [this] { txtCode_Change(); };
    txtCode.KeyDown = [this](int& keyCode, int shift) { txtCode_KeyDown(keyCode, shift); };
    txtCode.GotFocus = [this] { vb::Quietly([&] { cboEvents.SetSelLength(0); }); };
    cmdSave.Click = [this] { cmdSave_Click(); };
    cmdClear.Click = [this] { cmdClear_Click(); };
    cmdAdd.Click = [this] { cmdAdd_Click(); };
    cmdClearEvent.Click = [this] { cmdClearEvent_Click(); };
    cmdClearControls.Click = [this] { cmdClearControls_Click(); };
    cmdClearProject.Click = [this] { cmdClearProject_Click(); };
    cmdProjectSetup.Click = [this] { cmdProjectSetup_Click(); };
    cmdClose.Click = [this] { cmdClose_Click(); };
    mnuExit.Click = [this] { cmdClose_Click(); };
    mnuCustomErrorHandlers.Click = [] { vb::Quietly([] { modGeneral::ShowCustomErrorHandlers(); }); };
    mnuControlCoderOptions.Click = [this] { mnuControlCoderOptions_Click(); };
    mnuGeneral.Click = [] { vb::Quietly([] { modGeneral::ShowGeneralOptions(); }); };
    mnuContents.Click = [this] { vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "PlimControlCoder.html"); }); };
    mnuAbout.Click = [] { vb::Quietly([] { modGeneral::ShowAbout(); }); };
}

void frmControlCoder::Form_Load() {
    vb::Quietly([&] { mnuAbout.SetCaption(modGeneral::GetAboutCaption()); });
    vb::Quietly([&] { modGeneral::Load_StandardElements(imgcboStandardElements, false, true, false, false); });
    vb::Quietly([&] {
        // Read once at load and used by txtCode_KeyDown; a later change of the tab width isn't
        // seen until the form loads again.
        tabSpaces_ = modGeneral::VBTabSpaces();
    });
}

void frmControlCoder::Form_KeyDown(int& keyCode, int) {
    if (keyCode == 112) vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "PlimControlCoder.html"); });
}

// Fills the window for a project and a control type. The order matters: the handler list is filled
// before its default is chosen, and the project is chosen before the control type, because the
// event marks depend on both.
void frmControlCoder::LoadForm(std::string_view strProjectName, std::string_view strClassName) {
    vb::Reported(kForm, "LoadForm", [&] {
        modGeneral::AddErrorHandlers(cboErrorHandler);
        ChooseHandler(cboErrorHandler, settings::OptionText(settings::option::kControlCoderErrorHandler));
        chkCreateHeader.SetValue(CheckOf(settings::option::kControlCoderHeader));
        chkConfirm.SetValue(CheckOf(settings::option::kControlCoderConfirm));
        cmdSave.SetEnabled(false);

        cboProject.Clear();
        cboProject.AddItem(std::string(settings::kAnyProject));
        modGeneral::StringArray names;
        // The project types are tested as a range, from standard EXE to ActiveX control, so a
        // project of a type outside it isn't offered.
        if (vbInstance && vbInstance->VBProjects())
            for (const auto& project : *vbInstance->VBProjects())
                if (project->Type() >= vbide::vbext_pt_StandardExe && project->Type() <= vbide::vbext_pt_ActiveXControl)
                    names.push_back(project->Name());
        // The bounds are inclusive, so an empty list would give an upper bound of -1; the test
        // keeps that away.
        if (!names.empty()) modGeneral::QuickSort(names, 0, static_cast<long>(names.size()) - 1);
        for (auto& name : names) cboProject.AddItem(std::move(name));
        // The first real project is the default, or the any-project entry when no other is listed.
        // The loop below overrides this if the given name is in the list.
        cboProject.SetListIndex(cboProject.ListCount() > 1 ? 1 : 0);
        for (long i = 0; i < cboProject.ListCount(); ++i)
            if (cboProject.List(i) == strProjectName) cboProject.SetListIndex(i);
        GetOtherProjects();

        cboControls.Clear();
        if (vbInstance)
            for (auto& progId : modVBIDEFunctions::GetFormControlTypes(*vbInstance)) {
                bool listed = false;
                // Searches what is already listed, so a control type that comes up more than once
                // gets a single entry.
                for (long i = 0; i < cboControls.ListCount() && !listed; ++i) listed = cboControls.List(i) == progId;
                if (!listed) cboControls.AddItem(std::move(progId));
            }
        if (cboControls.ListCount() > 0) {
            cboControls.SetListIndex(0);
            for (long i = 0; i < cboControls.ListCount(); ++i) {
                if (cboControls.List(i) != strClassName) continue;
                cboControls.SetListIndex(i);
                SetCaption(std::string(kCaption) + " - " + cboControls.List(i));
            }
        }
        vb::Quietly([&] { modGeneral::LoadFormPosition(*this, kPositionId); });
        // The selections made above may have enabled Save through the handlers, though nothing has
        // been edited yet.
        cmdSave.SetEnabled(false);
        Loading = false;
    });
}

void frmControlCoder::FocusCode() {
    vb::Quietly([&] { cboEvents.SetSelLength(0); });
    vb::Quietly([&] {
        // The box is locked while the control type has no events to hold code, and then gets no
        // focus.
        if (!txtCode.Locked()) txtCode.SetFocus();
    });
}

void frmControlCoder::GetOtherProjects() {
    vb::Reported(kForm, "GetOtherProjects", [&] {
        cboOtherProjects.Clear();
        for (auto& name : controlcoder::store::OtherProjects(cboProject.Text())) cboOtherProjects.AddItem(std::move(name));
        // Without another project there is nothing to copy from, so the list and the Setup button
        // go off together.
        const bool any = cboOtherProjects.ListCount() > 0;
        cboOtherProjects.SetEnabled(any);
        cmdProjectSetup.SetEnabled(any);
        if (any) cboOtherProjects.SetListIndex(0);
    });
}

void frmControlCoder::DeleteProject() {
    vb::Reported(kForm, "DeleteProject", [&] { controlcoder::store::ClearProject(cboProject.Text()); });
}

std::string frmControlCoder::EventLine() const {
    // "* Click()" becomes "Click()", and a line without the mark comes back unchanged. Reading,
    // saving and clearing an event go through this, so they use the same key.
    std::string text = cboEvents.Text();
    if (text.starts_with(kMark)) text.erase(0, kMark.size());
    return text;
}

bool frmControlCoder::HasEvents() const {
    // An empty list and one with the kNoEvents placeholder both count as no events. The
    // placeholder is looked for in the first entry, where cboControls_Click puts it.
    return cboEvents.ListCount() > 0 && cboEvents.List(0) != kNoEvents;
}

void frmControlCoder::SetEventControls(bool enabled) {
    // cmdSave is left out, as its state depends on edits and not only on whether there are events.
    for (forms::Control* c : std::initializer_list<forms::Control*>{&cmdClear, &cmdAdd, &cboErrorHandler, &cboEvents,
                                                                    &cmdClearEvent, &chkConfirm, &chkCreateHeader,
                                                                    &cmdClearControls})
        vb::Quietly([&] { c->SetEnabled(enabled); });
    vb::Quietly([&] { txtCode.SetLocked(!enabled); });
}

void frmControlCoder::cboProject_Click() {
    vb::Quietly([&] {
        // The marks in the event list belong to one project, so the list is rebuilt for the new
        // choice.
        if (cboControls.ListIndex() >= 0) cboControls_Click();
    });
    vb::Quietly([&] { GetOtherProjects(); });
}

// Rebuilds the event list for the chosen control type, marks the lines with stored code and loads
// the first event. Other methods call it directly to refresh the marks after the store has
// changed.
void frmControlCoder::cboControls_Click() {
    const std::string progId = cboControls.Text();
    vb::Quietly([&] { SetCaption(std::string(kCaption) + " - " + progId); });
    vb::Quietly([&] { cboEvents.Clear(); });
    if (vb::Trim(progId).empty()) return;
    vb::Quietly([&] {
        bool found = false;
        const auto events = modVBIDEFunctions::GetControlEvents(progId, found);
        // An unknown control type leaves the list empty and so leads to the placeholder branch
        // below.
        if (!found) return;
        const std::string project = cboProject.Text();
        for (const auto& line : events)
            cboEvents.AddItem(controlcoder::store::IsStored(project, progId, line) ? std::string(kMark) + line : line);
    });
    const bool any = cboEvents.ListCount() > 0;
    if (any) {
        vb::Quietly([&] {
            Loading = true;  // the first event is loaded below
            cboEvents.SetListIndex(0);
            Loading = false;
        });
        SetEventControls(true);
    } else {
        // Selecting the placeholder loads nothing, since cboEvents_Click returns at once when
        // HasEvents is false.
        vb::Quietly([&] {
            cboEvents.AddItem(std::string(kNoEvents));
            cboEvents.SetListIndex(0);
        });
        SetEventControls(false);
        vb::Quietly([&] { cmdSave.SetEnabled(false); });
    }
    vb::Quietly([&] { Refresh(); });
    if (any) cboEvents_Click();
    else vb::Quietly([&] { cmdSave.SetEnabled(false); });
}

// Loads the code and options of the chosen event. The steps are guarded one by one, so a failure
// in one doesn't keep the later ones from running, above all the release of the redraw lock and
// the reset of Loading.
void frmControlCoder::cboEvents_Click() {
    if (!HasEvents()) return;
    vb::Quietly([&] { modGeneral::LockRedraw(cmdSave, true); });
    Loading = true;
    // Emptied first, so that an event without stored code doesn't show the code of the previous
    // one.
    vb::Quietly([&] { txtCode.SetText(""); });
    std::optional<controlcoder::store::StoredEvent> stored;
    std::optional<controlcoder::store::StoredOptions> options;
    const std::string project = cboProject.Text(), progId = cboControls.Text(), line = EventLine();
    vb::Quietly([&] { stored = controlcoder::store::Read(project, progId, line); });
    // Without a stored entry, the handler list and the two boxes keep their present values.
    if (stored) {
        vb::Quietly([&] { options = controlcoder::store::ReadOptions(project, progId, line); });
        vb::Quietly([&] { txtCode.SetText(stored->code); });
        vb::Quietly([&] {
            const std::string fallback = settings::OptionText(settings::option::kControlCoderErrorHandler);
            // A stored handler goes first, even an empty one; the general default is used only
            // when none was stored. A stored name that is not in the list changes nothing.
            if (options && options->errorHandler) {
                for (long i = 0; i < cboErrorHandler.ListCount(); ++i)
                    if (cboErrorHandler.List(i) == *options->errorHandler) cboErrorHandler.SetListIndex(i);
            } else if (!vb::Trim(fallback).empty()) {
                ChooseHandler(cboErrorHandler, fallback);
            }
        });
        vb::Quietly([&] {
            // The default goes in first and a stored value then replaces it. A value that was
            // never stored differs from a stored false, hence the optional.
            chkCreateHeader.SetValue(CheckOf(settings::option::kControlCoderHeader));
            if (options && options->createHeader)
                chkCreateHeader.SetValue(*options->createHeader ? forms::vbChecked : forms::vbUnchecked);
        });
        vb::Quietly([&] {
            chkConfirm.SetValue(CheckOf(settings::option::kControlCoderConfirm));
            if (options && options->confirmCode)
                chkConfirm.SetValue(*options->confirmCode ? forms::vbChecked : forms::vbUnchecked);
        });
    }
    vb::Quietly([&] { modGeneral::LockRedraw(cmdSave, false); });
    Loading = false;
    vb::Quietly([&] { cmdSave.SetEnabled(false); });
}

void frmControlCoder::txtCode_Change() {
    vb::Reported(kForm, "txtCode_Change", [&] {
        if (Loading) return;
        cmdSave.SetEnabled(true);
        if (HasEvents()) {
            cmdAdd.SetEnabled(true);
            cmdClear.SetEnabled(true);
        }
    });
}

// Shared by the handler list and the two check boxes, so that changing one of them counts as an
// edit just like a change of the code.
void frmControlCoder::OptionChanged() {
    vb::Quietly([&] {
        if (Loading) return;
        cmdSave.SetEnabled(true);
        cmdClear.SetEnabled(true);
    });
}

void frmControlCoder::txtCode_KeyDown(int& keyCode, int shift) {
    modGeneral::TypeTabAsSpaces(txtCode, keyCode, shift, tabSpaces_);
}

// The placeholder goes in at the code box's caret, over its selection; the clipboard is left alone.
void frmControlCoder::cmdAdd_Click() {
    vb::Quietly([&] {
        const forms::ComboItem* item = imgcboStandardElements.SelectedItem();
        // Without a chosen element there is nothing to insert, and a locked box must not be
        // changed.
        if (!item || txtCode.Locked()) return;
        const std::string placeholder = item->Text;
        vb::Quietly([&] { txtCode.SetFocus(); });
        txtCode.SetSelText(placeholder);
    });
}

void frmControlCoder::cmdClear_Click() {
    vb::Quietly([&] {
        // The question comes only if there is text to lose. The store isn't touched here: saved
        // code stays until Save or one of the other clear commands.
        if (!vb::Trim(txtCode.Text()).empty() && !Yes("Are you sure?", forms::vbExclamation)) return;
        txtCode.SetText("");
        vb::Quietly([&] { txtCode.SetFocus(); });
    });
}

void frmControlCoder::cmdSave_Click() {
    Hourglass pointer;
    vb::Quietly([&] { cmdSave.SetEnabled(false); });
    if (!HasEvents()) {
        // The normal pointer is set before the message box, or the hourglass would stay while the
        // user reads it.
        forms::Screen().SetMousePointer(0);
        forms::Refuse("No events file was found!\r\n\r\nYou can create an events file for the control type using the "
                      "procedure described in the help file.",
                      forms::vbOKOnly | forms::vbExclamation);
        return;
    }
    // Empty code can be stored, but only after a Yes.
    if (Blank(txtCode.Text())) {
        forms::Screen().SetMousePointer(0);
        if (!Yes("There is no code, are you sure?", forms::vbExclamation)) return;
        forms::Screen().SetMousePointer(forms::vbHourglass);
    }
    vb::Quietly([&] {
        // Code, header, handler and confirmation are passed by position, so their order must match
        // the structure the store takes.
        controlcoder::store::Save(cboProject.Text(), cboControls.Text(), EventLine(),
                                  {txtCode.Text(), chkCreateHeader.Value() == forms::vbChecked, cboErrorHandler.Text(),
                                   chkConfirm.Value() == forms::vbChecked});
    });
    vb::Quietly([&] {
        const long index = cboEvents.ListIndex();
        const std::string entry = cboEvents.List(index);
        // An event that is already marked gets no second mark when it is saved again.
        if (index >= 0 && !entry.starts_with("*")) {
            const bool was = Loading;
            // Rewriting the entry can raise events; Loading keeps them from counting as edits, and
            // its former value is put back afterwards.
            Loading = true;
            cboEvents.SetList(index, std::string(kMark) + entry);
            // The shown text is set as well, because EventLine reads the text and not the list
            // entry.
            cboEvents.SetText(std::string(kMark) + entry);
            Loading = was;
        }
    });
    vb::Quietly([&] {
        // The window position is stored on saving; cmdClose_Click doesn't store it.
        if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
    });
    vb::Quietly([&] { cmdSave.SetEnabled(false); });
}

void frmControlCoder::cmdClearEvent_Click() {
    vb::Reported(kForm, "cmdClearEvent_Click", [&] {
        if (!Yes("This will clear the code for the controls selected event, are you sure?", forms::vbExclamation)) return;
        controlcoder::store::ClearEvent(cboProject.Text(), cboControls.Text(), EventLine());
        // Resetting the controls must not count as an edit, which would switch Save on again.
        Loading = true;
        chkCreateHeader.SetValue(CheckOf(settings::option::kControlCoderHeader));
        chkConfirm.SetValue(CheckOf(settings::option::kControlCoderConfirm));
        txtCode.SetText("");
        Loading = false;
        cmdSave.SetEnabled(false);
        // Rebuilds the list so that the cleared event loses its mark; this also moves the
        // selection back to the first event.
        cboControls_Click();
        Loading = false;
    });
}

void frmControlCoder::cmdClearControls_Click() {
    vb::Reported(kForm, "cmdClearControls_Click", [&] {
        if (!Yes("This will clear all default code for the selected control, are you sure?", forms::vbExclamation))
            return;
        controlcoder::store::ClearControlType(cboProject.Text(), cboControls.Text());
        Loading = true;
        txtCode.SetText("");
        Loading = false;
        GetOtherProjects();
        cboControls_Click();
        cmdSave.SetEnabled(false);
    });
}

void frmControlCoder::cmdClearProject_Click() {
    vb::Reported(kForm, "cmdClearProject_Click", [&] {
        if (!Yes("This will clear all default code for the selected project, are you sure?", forms::vbExclamation))
            return;
        DeleteProject();
        Loading = true;
        txtCode.SetText("");
        Loading = false;
        GetOtherProjects();
        cmdSave.SetEnabled(false);
    });
}

void frmControlCoder::cmdProjectSetup_Click() {
    // Declared outside the lambda but filled only after the Yes: the question shows with the
    // normal pointer, and the hourglass then lasts until the method returns.
    std::optional<Hourglass> pointer;
    vb::Reported(kForm, "cmdProjectSetup_Click", [&] {
        const std::string project = cboProject.Text(), other = cboOtherProjects.Text();
        if (cboProject.ListIndex() < 0 || cboOtherProjects.ListIndex() < 0 || vb::Trim(other).empty()) return;
        if (!Yes("Are you sure you want to setup " + project + " to match " + other + "?", forms::vbQuestion)) return;
        pointer.emplace();
        // Source first, target second: the chosen project takes over the setup of the other one.
        controlcoder::store::CopySetup(other, project);
        cboProject_Click();
        cmdSave.SetEnabled(false);
    });
}

void frmControlCoder::cmdClose_Click() {
    vb::Quietly([&] {
        // Asks only if Save is enabled, which stands for unsaved edits, and the confirm option is
        // on. On No the window stays open and the focus returns to the code.
        if (cmdSave.Enabled() && CheckOf(settings::option::kConfirmCancel) == forms::vbChecked &&
            !Yes("You have made changes, are you sure?", forms::vbExclamation)) {
            vb::Quietly([&] { txtCode.SetFocus(); });
            return;
        }
        Hide();
    });
}

void frmControlCoder::mnuControlCoderOptions_Click() {
    vb::Quietly([&] {
        frmControlCoderOptions options;
        options.Owner = this;
        // Show returns once the modal form is closed. Release has a guard of its own, so it also
        // runs when Show fails.
        vb::Quietly([&] { options.Show(forms::vbModal, this); });
        vb::Quietly([&] { options.Release(); });
    });
}

// Lays out the whole window from its size. The order is fixed: the close button sets the bottom of
// the outer frame, and the frame's width and height then place what is inside it.
void frmControlCoder::Form_Resize() {
    if (WindowState() != forms::vbNormal) return;
    vb::Quietly([&] { KeepMinimumSize(kMinWidth, kMinHeight); });
    vb::Quietly([&] {
        // The design size is the lower limit, so the widths and heights worked out below don't
        // shrink under it.
        const long w = std::max(ScaleWidth(), kClientWidth), h = std::max(ScaleHeight(), kClientHeight);
        cmdClose.Move(w - kGap - kButtonWidth, h - kGap - kButtonHeight, kButtonWidth, kButtonHeight);
        fraControlCoder.Move(60, 0, w - 120, cmdClose.Top() - kGap);
        const long frameWidth = fraControlCoder.Width();

        // the project row: two lists sharing the width equally, each with its label and button
        const long share = (frameWidth - 2 * (kGap + kLabelWidth + 15 + 60 + kSmallButtonWidth) - kGap) / 2;
        lblProject.Move(kGap, 285, kLabelWidth, 195);
        cboProject.Move(kListLeft, 240, share, kListHeight);
        cmdClearProject.Move(cboProject.Left() + share + 60, 225, kSmallButtonWidth, kButtonHeight);
        lblSetProjectAs.Move(cmdClearProject.Left() + kSmallButtonWidth + kGap, 285, kLabelWidth, 195);
        cboOtherProjects.Move(lblSetProjectAs.Left() + kLabelWidth + 15, 240, share, kListHeight);
        // In a frame 9000 wide each list gets (9000 - 4050 - 120) / 2 = 2415. This button then
        // runs from 8145 to 8880 and ends one gap before the frame's edge.
        cmdProjectSetup.Move(cboOtherProjects.Left() + share + 60, 225, kSmallButtonWidth, kButtonHeight);

        // the options frame: events list half its width, the other two lists 1170 narrower
        fraOptions.Move(kGap, kOptionsTop, frameWidth - 2 * kGap, kOptionsHeight);
        // With the outer frame 9000 wide the options frame is 8760, the events list 4380 and the
        // other two lists 3210.
        const long eventsWidth = fraOptions.Width() / 2;
        const long listWidth = eventsWidth - kNarrower;
        lblControl.Move(kGap, 345, kLabelWidth, 195);
        cboControls.Move(kListLeft, 300, listWidth, kListHeight);
        cmdClearControls.Move(kListLeft + listWidth + 60, 285, kButtonWidth, kButtonHeight);
        lblEvents.Move(kGap, 765, kLabelWidth, 195);
        cboEvents.Move(kListLeft, 720, eventsWidth, kListHeight);
        lblErrorHandler.Move(kGap, 1185, kLabelWidth, 195);
        cboErrorHandler.Move(kListLeft, 1140, listWidth, kListHeight);
        cmdClearEvent.Move(kListLeft + listWidth + 60, 1125, kButtonWidth, kButtonHeight);
        const long checks = kListLeft + eventsWidth + 2 * kGap;
        chkCreateHeader.Move(checks, 330, 1800, 255);
        chkConfirm.Move(checks, 750, 1800, 255);

        // the code box takes what is left; the bottom row follows the frame's bottom and right edges
        const long row = fraControlCoder.Height() - kGap - kButtonHeight;
        // Runs from kCodeTop to one gap above the bottom row, so extra window height goes to the
        // code box alone.
        txtCode.Move(kGap, kCodeTop, frameWidth - 2 * kGap, row - kGap - kCodeTop);
        cmdSave.Move(kGap, row, kButtonWidth, kButtonHeight);
        cmdClear.Move(2 * kGap + kButtonWidth, row, kButtonWidth, kButtonHeight);
        cmdColorCode.Move(3 * kGap + 2 * kButtonWidth, row, kButtonWidth, kButtonHeight);
        cmdAdd.Move(frameWidth - kGap - kButtonWidth, row, kButtonWidth, kButtonHeight);
        // This group is placed from the right: Add first, then the list to its left, then the
        // label to the left of the list.
        imgcboStandardElements.Move(cmdAdd.Left() - kGap - kElementsWidth, row + 15, kElementsWidth, 330);
        lblStandardElements.Move(imgcboStandardElements.Left() - kElementsLabelWidth, row + 75, kElementsLabelWidth, 195);
    });
    vb::Quietly([&] {
        // An editable combo can show its text selected after a resize; the selection is removed
        // unless the user is in that list.
        if (ActiveControl() != &cboEvents) cboEvents.SetSelLength(0);
    });
}
