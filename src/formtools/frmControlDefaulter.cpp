// The Control Defaulter dialog: its lists, the moves between them, Apply, OK and Cancel, and the store's
// commands (Set up from another project, Clear).
#include "formtools/frmControlDefaulter.h"

#include <algorithm>

#include "formtools/ControlDefaulterStore.h"
#include "host/ToolEntryPoints.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/forms/User.h"
#include "platform/os/Keys.h"
#include "platform/os/Timers.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "settings/SettingsTree.h"
#include "settings/frmGeneralOptions.h"
#include "shared/WindowSlot.h"
#include "shared/modGeneral.h"

namespace {

// Passed to the Form base as its name and to vb::Reported as the source of each handler's errors.
constexpr std::string_view kForm = "frmControlDefaulter";

// Turns each "name<TAB>(text)" line of a list back into a name and value pair, in list order.
// SaveDefaults uses it for what goes into the store and cmdApply_Click for checking the names, so
// both see exactly what the list shows.
std::vector<controldefaulter::PropertyEntry> Entries(const forms::ListBox& list) {
    std::vector<controldefaulter::PropertyEntry> entries;
    for (long i = 0; i < list.ListCount(); ++i) entries.push_back(controldefaulter::ParseEntry(list.List(i)));
    return entries;
}

// The index of the entry exactly equal to the text (the list's own lookup ignores case), -1 for none.
long ExactIndex(const forms::ListControl& list, std::string_view text) {
    // Stops at the first match. LoadForm relies on the case-sensitive comparison twice: to select
    // the wanted project and control type, and to keep duplicate types out of the combo.
    for (long i = 0; i < list.ListCount(); ++i) {
        if (list.List(i) == text) return i;
    }
    return -1;
}

}  // namespace

// The handlers are wired after the design, so a property set in DesignControls cannot reach a
// handler while the form is still half built.
frmControlDefaulter::frmControlDefaulter() : Form(std::string(kForm)) {
    DesignControls();
    WireEvents();
}

void frmControlDefaulter::DesignControls() {
    Design([&] {
        SetCaption("Control Defaulter");
        // The form must see keys before the focused control does, or Form_KeyDown would miss F1
        // while a list or combo has the focus.
        SetKeyPreview(true);
        SetBorderStyle(forms::vbSizable);
        SetStartUpPosition(forms::vbStartUpManual);
        Move(0, 0, kMinWidth, kMinHeight);

        fraProperties.SetCaption("Properti&es");
        fraOptions.SetCaption("Optio&ns");
        lblProject.SetCaption("&Project:");
        cboProject.SetStyle(forms::vbComboDropdownList);
        cmdClear.SetCaption("C&lear");
        lblSetProjectAs.SetCaption("&Set Proj. As:");
        cboOtherProjects.SetStyle(forms::vbComboDropdownList);
        // Stays disabled, with the Set up button, until GetOtherProjects has found a project to
        // copy from.
        cboOtherProjects.SetEnabled(false);
        cmdProjectSetup.SetCaption("Set&up");
        cmdProjectSetup.SetEnabled(false);
        lblControls.SetCaption("C&ontrols:");
        cboControls.SetStyle(forms::vbComboDropdownList);
        cboControls.SetSorted(true);
        chkConfirm.SetCaption("Confir&m Defaults");
        lblAllProperties.SetCaption("Control Propert&ies:");
        lstAllProperties.SetSorted(true);
        cmdSelectOne.SetCaption(">");
        cmdUnSelectOne.SetCaption("<");
        cmdUnSelectAll.SetCaption("<<");
        lblSelectedProperties.SetCaption("&Default Properties:");
        lstSelectedProperties.SetSorted(true);
        cmdOK.SetCaption("OK");
        cmdOK.SetDefault(true);
        cmdCancel.SetCaption("Cancel");
        cmdCancel.SetCancel(true);
        cmdApply.SetCaption("&Apply");
        // The enabled state of Apply doubles as the mark for unsaved changes: the moves and the
        // Confirm box set it, LoadForm and SaveDefaults clear it, and cmdCancel_Click reads it
        // before asking.
        cmdApply.SetEnabled(false);

        mnuFile.SetCaption("&File");
        mnuFileOptions.SetCaption("&Options");
        mnuFileGeneral.SetCaption("&General");
        mnuFileSep.SetCaption("-");
        mnuExit.SetCaption("E&xit");
        mnuHelp.SetCaption("&Help");
        mnuHelpContents.SetCaption("&Contents...");
        mnuHelpContents.SetShortcut("{F1}");
        mnuHelpSep.SetCaption("-");
        mnuHelpAbout.SetCaption("&About");

        // The tab order follows this array. Each label stands directly before the control it
        // names, because a label cannot take the focus and its access key passes it to the next
        // control in tab order. A new control has to be inserted at its place here to get an
        // index.
        forms::Control* const order[] = {&fraProperties, &fraOptions, &lblProject, &cboProject, &cmdClear,
                                         &lblSetProjectAs, &cboOtherProjects, &cmdProjectSetup, &lblControls,
                                         &cboControls, &chkConfirm, &lblAllProperties, &lstAllProperties,
                                         &cmdSelectOne, &cmdUnSelectOne, &cmdUnSelectAll, &lblSelectedProperties,
                                         &lstSelectedProperties, &cmdOK, &cmdCancel, &cmdApply};
        for (long i = 0; i < static_cast<long>(std::size(order)); ++i) order[i]->SetTabIndex(i);
    });
}

// Several events share one handler: a double click in a list does the same as the button that
// moves an entry out of it, and Exit in the File menu goes through cmdCancel_Click, so it asks
// about unsaved changes too.
void frmControlDefaulter::WireEvents() {
    cboProject.Click = [this] { cboProject_Click(); };
    cboControls.Click = [this] { cboControls_Click(); };
    // Any click counts as a change, even one that puts the box back to its stored state.
    chkConfirm.Click = [this] { vb::Quietly([&] { cmdApply.SetEnabled(true); }); };
    cmdSelectOne.Click = [this] { cmdSelectOne_Click(); };
    lstAllProperties.DblClick = [this] { cmdSelectOne_Click(); };
    cmdUnSelectOne.Click = [this] { cmdUnSelectOne_Click(); };
    lstSelectedProperties.DblClick = [this] { cmdUnSelectOne_Click(); };
    cmdUnSelectAll.Click = [this] { cmdUnSelectAll_Click(); };
    cmdApply.Click = [this] { cmdApply_Click(); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    cmdClear.Click = [this] { cmdClear_Click(); };
    cmdProjectSetup.Click = [this] { cmdProjectSetup_Click(); };
    mnuFileGeneral.Click = [] { vb::Quietly([] { modGeneral::ShowGeneralOptions(); }); };
    mnuExit.Click = [this] { cmdCancel_Click(); };
    mnuHelpContents.Click = [this] { ShowHelp(); };
    mnuHelpAbout.Click = [] { vb::Quietly([] { modGeneral::ShowAbout(); }); };
}

void frmControlDefaulter::Form_Load() {
    vb::Quietly([&] { modGeneral::LoadFormPosition(*this, kPositionId); });
    vb::Quietly([&] { mnuHelpAbout.SetCaption(modGeneral::GetAboutCaption()); });
}

void frmControlDefaulter::Form_Activate() {
    vb::Quietly([&] { cboControls.SetFocus(); });
}

void frmControlDefaulter::ShowHelp() {
    vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "PlimControlDefaulter.Html"); });
}

void frmControlDefaulter::Form_KeyDown(int& keyCode, int) {
    if (keyCode != os::vbKeyF1) return;
    ShowHelp();
    keyCode = 0;  // the Help menu's own F1 shortcut does not open it a second time
}

// ---- filling ----------------------------------------------------------------------------------------------

void frmControlDefaulter::LoadForm(const std::shared_ptr<vbide::VBForm>& objForm, std::string_view strProjectName,
                                   std::string_view, std::string_view strProgID,
                                   const std::shared_ptr<vbide::VBControl>& objFormsVBControl) {
    // Fills both combos, then the lists, from one control. cmdClear_Click calls it again to
    // refresh an open dialog, so everything is cleared before it is filled. The class name
    // parameter is not used.
    vb::Reported(kForm, "LoadForm", [&] {
        // While this is set, cboControls_Click returns at once, and so does cboProject_Click,
        // which forwards to it. Otherwise selecting an entry below could start a reload from
        // half-filled combos.
        loading_ = true;
        // Both are kept as weak pointers, so the dialog does not keep a closed designer or a
        // deleted control alive. cmdClear_Click has to lock them and allow for null.
        keptForm_ = objForm;
        keptControl_ = objFormsVBControl;
        try {
            cboProject.Clear();
            // Added before the sorted project names, so it stays at the top of the list, whatever
            // the projects are called.
            cboProject.AddItem(std::string(settings::kAnyProject));
            modGeneral::StringArray names;
            for (const auto& project : *vbInstance->VBProjects()) {
                const long type = project->Type();
                if (type >= vbide::vbext_pt_StandardExe && type <= vbide::vbext_pt_ActiveXControl)
                    names.push_back(project->Name());
            }
            // The bounds are inclusive: three names are sorted with 0 and 2. With no names the
            // upper bound would be -1, hence the test.
            if (!names.empty()) modGeneral::QuickSort(names, 0, static_cast<long>(names.size()) - 1);
            for (const auto& name : names) cboProject.AddItem(name);
            // With no exact match the combo is left without a selection. This must come before
            // GetOtherProjects, which reads the chosen project from the combo.
            if (const long at = ExactIndex(cboProject, strProjectName); at >= 0) cboProject.SetListIndex(at);
            GetOtherProjects();
            cboControls.Clear();
            for (const auto& progId : modVBIDEFunctions::GetFormControlTypes(*vbInstance)) {
                // Blank types are skipped and each type is listed once, however often it is
                // reported.
                if (!progId.empty() && ExactIndex(cboControls, progId) < 0) cboControls.AddItem(progId);
            }
            // Looked up only after the fill, because the combo is sorted and later additions can
            // shift an index. If the type is not listed, the first one is chosen.
            const long at = ExactIndex(cboControls, strProgID);
            if (at >= 0) cboControls.SetListIndex(at);
            else if (cboControls.ListCount() > 0) cboControls.SetListIndex(0);
        } catch (...) {
            // The flag has to be reset on failure as well. Left set, it would make every later
            // choice of a project or control type do nothing.
            loading_ = false;
            throw;
        }
        loading_ = false;
        // Needs the project already selected, since MoveSelectedProperties looks up the stored
        // defaults under the combo's text.
        if (objFormsVBControl) MoveControlProperties(*objFormsVBControl);
        ReadConfirm();
        // Comes last because ReadConfirm sets the check box, and that box's Click handler enables
        // Apply. A freshly loaded dialog has no changes to save.
        cmdApply.SetEnabled(false);
    });
}

void frmControlDefaulter::AddControlProperty(std::string_view name, std::string_view text) {
    vb::Quietly([&] { lstAllProperties.AddItem(controldefaulter::FormatEntry(name, text)); });
}

// Rebuilds both lists from the control's current values: every readable property goes into the
// left list first, then those with a stored default move to the right. Redrawing is locked for the
// duration, so the lists do not flicker through the intermediate states.
void frmControlDefaulter::MoveControlProperties(vbide::VBControl& control) {
    vb::Quietly([&] {
        modGeneral::LockRedraw(lstAllProperties, true);
        modGeneral::LockRedraw(lstSelectedProperties, true);
    });
    vb::Quietly([&] {
        lstAllProperties.Clear();
        lstSelectedProperties.Clear();
    });
    for (const auto& property : control.Properties()) {
        // Each property has its own Quietly call inside the loop, so an error is dealt with for
        // that property alone.
        vb::Quietly([&] {
            std::string text;
            try {
                text = property->Value().AsText();
            } catch (const vb::Error& e) {
                // The return leaves only the lambda, so the loop goes on with the next property.
                // Other errors are thrown on to Quietly.
                if (e.Number == 450) return;  // an object without a text value (the font goes below)
                throw;
            }
            AddControlProperty(property->Name(), text);
        });
    }
    vb::Quietly([&] {
        // The font is an object, so it is fetched separately and listed as one text made from its
        // name and size. A control whose Font holds no object gets no such entry.
        auto font = control.Properties()("Font")->Object();
        if (!font) return;
        AddControlProperty("Font", controldefaulter::FontText(font->Name, font->Size));
    });
    // Must follow the fill, including the font, because it can only move entries that are already
    // in the left list.
    vb::Quietly([&] { MoveSelectedProperties(control.ProgId()); });
    vb::Quietly([&] {
        progId_ = control.ProgId();
        SetCaption("Control Defaulter - " + progId_);
    });
    vb::Quietly([&] {
        if (lstAllProperties.ListCount() > 0) lstAllProperties.SetListIndex(0);
        else if (lstSelectedProperties.ListCount() > 0) lstSelectedProperties.SetListIndex(0);
    });
    vb::Quietly([&] {
        // Pending events are handled before redrawing is turned back on, so other handlers can run
        // at this point.
        os::DoEvents();
        modGeneral::LockRedraw(lstAllProperties, false);
        modGeneral::LockRedraw(lstSelectedProperties, false);
    });
}

void frmControlDefaulter::MoveSelectedProperties(std::string_view strProgID) {
    vb::Reported(kForm, "MoveSelectedProperties", [&] {
        // The defaults are looked up by the key name of the chosen project and the control type.
        // With nothing stored, the left list keeps all entries.
        const auto stored = controldefaulter::store::StoredDefaults(
            controldefaulter::store::ProjectKeyName(cboProject.Text()), strProgID);
        if (stored) {
            // Only the stored name is used; the entry moved is the one showing the control's
            // current value. If Height is stored as 300 and the control now has 495, the right
            // list shows 495, and that is what Apply would save. A stored name the control does
            // not list is passed over.
            for (const auto& [name, value] : *stored) {
                for (long i = 0; i < lstAllProperties.ListCount(); ++i) {
                    const std::string entry = lstAllProperties.List(i);
                    if (controldefaulter::ParseEntry(entry).name != name) continue;
                    lstSelectedProperties.AddItem(entry);
                    lstAllProperties.RemoveItem(i);
                    // Leaving the loop here matters: RemoveItem has shifted the following entries
                    // down, so going on with i + 1 would skip one.
                    break;
                }
            }
        }
        forms::Screen().SetMousePointer(forms::vbDefault);
    });
}

// Shows the Confirm flag stored for the chosen project and type. Both combos must hold their final
// selection before it is called.
void frmControlDefaulter::ReadConfirm() {
    const bool set = controldefaulter::store::ConfirmSet(controldefaulter::store::ProjectKeyName(cboProject.Text()),
                                                         cboControls.Text());
    chkConfirm.SetValue(set ? forms::vbChecked : forms::vbUnchecked);
}

// Reloads the lists for the chosen type. Choosing another project and copying a project's defaults
// come through here as well, since both change which stored defaults apply.
void frmControlDefaulter::cboControls_Click() {
    if (loading_) return;
    vb::Reported(kForm, "cboControls_Click", [&] {
        const std::string progId = cboControls.Text();
        std::shared_ptr<vbide::VBControl> found;
        // Searches the component selected in the IDE now, not the form kept by LoadForm. With no
        // IDE, component or designer, nothing is found and the lists are emptied.
        auto component = vbInstance ? vbInstance->SelectedVBComponent() : nullptr;
        auto designer = component ? component->Designer() : nullptr;
        if (designer) {
            for (const auto& control : designer->VBControls()) {
                // The first control of the type supplies the values, even when the form holds
                // several.
                if (control->ProgId() == progId) {
                    found = control;
                    break;
                }
            }
        }
        if (found) {
            MoveControlProperties(*found);
        } else {
            // Nothing of this type to list: the lists of another type must not be stored under it.
            lstAllProperties.Clear();
            lstSelectedProperties.Clear();
        }
        ReadConfirm();
        GetOtherProjects();
    });
}

// ---- moves -------------------------------------------------------------------------------------------------

void frmControlDefaulter::HighlightNear(forms::ListBox& list, long index) {
    if (list.ListCount() == 0) return;
    // Called after an entry was removed, so the same index now means the one that followed it.
    // Removing index 4 of five entries leaves four, and min(4, 3) selects index 3, the new last
    // one.
    list.SetListIndex(std::min(index, list.ListCount() - 1));
}

void frmControlDefaulter::cmdSelectOne_Click() {
    vb::Quietly([&] {
        if (lstAllProperties.ListCount() == 0) return;
        // With nothing highlighted ListIndex is -1, and the first entry is moved.
        // cmdUnSelectOne_Click differs: it does nothing in that case.
        const long at = std::max(0L, lstAllProperties.ListIndex());
        const std::string entry = lstAllProperties.List(at);
        lstSelectedProperties.AddItem(entry);
        // The list is sorted, so the new entry may land anywhere; NewIndex tells where.
        lstSelectedProperties.SetListIndex(lstSelectedProperties.NewIndex());
        lstAllProperties.RemoveItem(at);
        HighlightNear(lstAllProperties, at);
        cmdApply.SetEnabled(true);
    });
}

void frmControlDefaulter::cmdUnSelectOne_Click() {
    vb::Quietly([&] {
        if (lstSelectedProperties.ListCount() == 0) return;
        const long at = lstSelectedProperties.ListIndex();
        if (at < 0 || modGeneral::IsBlank(lstSelectedProperties.List(at))) return;
        // Copied before the removal, after which the same index would name another entry.
        const std::string entry = lstSelectedProperties.List(at);
        lstAllProperties.AddItem(entry);
        lstAllProperties.SetListIndex(lstAllProperties.NewIndex());
        lstSelectedProperties.RemoveItem(at);
        HighlightNear(lstSelectedProperties, at);
        cmdApply.SetEnabled(true);
    });
}

void frmControlDefaulter::cmdUnSelectAll_Click() {
    vb::Quietly([&] {
        // Entries are only copied in the loop and cleared afterwards, so the index stays valid
        // throughout.
        for (long i = 0; i < lstSelectedProperties.ListCount(); ++i) {
            lstAllProperties.AddItem(lstSelectedProperties.List(i));
            lstAllProperties.SetListIndex(lstAllProperties.NewIndex());
        }
        lstSelectedProperties.Clear();
    });
    vb::Quietly([&] { cmdApply.SetEnabled(true); });
}

// ---- Apply, OK, Cancel -------------------------------------------------------------------------------------

void frmControlDefaulter::SaveDefaults() {
    vb::Reported(kForm, "SaveDefaults", [&] {
        // The store receives the project's text as shown in the combo, whereas the lookups in
        // ReadConfirm and MoveSelectedProperties convert it with ProjectKeyName first.
        controldefaulter::store::SaveDefaults(cboProject.Text(), cboControls.Text(), Entries(lstSelectedProperties),
                                              chkConfirm.Value() == forms::vbChecked);
        // Reached only when the save did not throw, so after a failed one Apply stays enabled and
        // the changes still count as unsaved.
        cmdApply.SetEnabled(false);
    });
}

void frmControlDefaulter::cmdApply_Click() {
    // Reset on every run, so an earlier refusal does not stop a later OK from closing the dialog.
    applyRefused_ = false;
    std::string names;
    vb::Quietly([&] {
        // Builds a lower-case list with a comma on both sides of each name, such as
        // ",index,name,". The search for ",index," then matches whole names only: TabIndex gives
        // ",tabindex,", which does not contain it.
        for (const auto& entry : Entries(lstSelectedProperties)) names += "," + vb::Trim(entry.name);
        names = vb::LCase(names) + ",";
    });
    if (names.find(",name,") != std::string::npos && names.find(",index,") != std::string::npos) {
        vb::Quietly([] {
            forms::Refuse("It is invalid to have both the Name and Index properties as defaults!", forms::vbExclamation);
        });
        // Tells cmdOK_Click to leave the dialog open, so the user can correct the list. Nothing
        // has been saved at this point.
        applyRefused_ = true;
        return;
    }
    vb::Quietly([&] {
        // The position is stored only from the normal state, so a minimized or maximized window
        // does not replace it.
        if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
    });
    SaveDefaults();
}

void frmControlDefaulter::cmdOK_Click() {
    cmdApply_Click();
    // Closing goes through the Cancel handler. A successful save has disabled Apply, so no
    // question about changes appears.
    if (!applyRefused_) cmdCancel_Click();
}

void frmControlDefaulter::cmdCancel_Click() {
    bool ask = false;
    vb::Quietly([&] {
        // The option is read only when there are unsaved changes. If its text cannot be converted
        // to a number, the assignment never happens and no question is asked.
        ask = cmdApply.Enabled() && vb::CDbl(settings::OptionText(settings::option::kConfirmCancel)) == 1;
    });
    if (ask) {
        // Starts as Yes, so the dialog can still be closed if the message box itself fails.
        long answer = forms::vbYes;
        vb::Quietly([&] {
            answer = forms::MsgBox("You have made changes, are you sure?", forms::vbYesNo + forms::vbExclamation);
        });
        if (answer != forms::vbYes) return;
    }
    vb::Quietly([&] { Unload(); });
}

// ---- the store's commands ----------------------------------------------------------------------------------

void frmControlDefaulter::GetOtherProjects() {
    vb::Reported(kForm, "GetOtherProjects", [&] {
        cboOtherProjects.Clear();
        for (const auto& name : controldefaulter::store::OtherProjects(cboProject.Text())) cboOtherProjects.AddItem(name);
        const bool any = cboOtherProjects.ListCount() > 0;
        // The first project is preselected, so whenever the Set up button is enabled there is a
        // source to copy from.
        if (any) cboOtherProjects.SetListIndex(0);
        cboOtherProjects.SetEnabled(any);
        cmdProjectSetup.SetEnabled(any);
    });
}

void frmControlDefaulter::cmdProjectSetup_Click() {
    vb::Reported(kForm, "cmdProjectSetup_Click", [&] {
        // Both names are read once before the question, so the projects named in the message are
        // the ones copied.
        const std::string target = cboProject.Text();
        const std::string source = cboOtherProjects.Text();
        if (forms::MsgBox("Are you sure you want to setup " + target + " to match " + source + "?",
                          forms::vbYesNo + forms::vbQuestion) != forms::vbYes)
            return;
        forms::Screen().SetMousePointer(forms::vbHourglass);
        try {
            controldefaulter::store::CopyProject(source, target);
        } catch (...) {
            // The pointer is restored here because the rethrown error skips the reset at the end.
            forms::Screen().SetMousePointer(forms::vbDefault);
            throw;
        }
        // Reloads the lists and the Confirm box, which still show the target's defaults from
        // before the copy.
        cboControls_Click();
        forms::Screen().SetMousePointer(forms::vbDefault);
    });
}

void frmControlDefaulter::cmdClear_Click() {
    vb::Reported(kForm, "cmdClear_Click", [&] {
        if (forms::MsgBox("This will clear all default properties for the selected project, are you sure?",
                          forms::vbYesNo + forms::vbExclamation) == forms::vbYes) {
            controldefaulter::store::ClearProject(cboProject.Text());
        }
    });
    // The reload lists the control of the type now chosen (the kept control when it is of that type).
    vb::Quietly([&] {
        auto control = keptControl_.lock();
        const std::string progId = cboControls.Text();
        if (control && control->ProgId() != progId) {
            // Looks on the form the dialog was opened for, unlike cboControls_Click, which uses
            // the component now selected in the IDE.
            if (auto designer = keptForm_.lock()) {
                for (const auto& candidate : designer->VBControls()) {
                    if (candidate->ProgId() == progId) {
                        control = candidate;
                        break;
                    }
                }
            }
        }
        // The current project and type are passed back in, so that LoadForm, which empties both
        // combos, can select them again.
        LoadForm(keptForm_.lock(), cboProject.Text(), progId, progId, control);
    });
    vb::Quietly([&] { GetOtherProjects(); });
}

// ---- layout ------------------------------------------------------------------------------------------------

void frmControlDefaulter::Form_Resize() {
    vb::Quietly([&] {
        // A minimized window has no useful client area to lay out.
        if (WindowState() == forms::vbMinimized) return;
        KeepMinimumSize(kMinWidth, kMinHeight);
        constexpr long gap = 120, button = 1095, buttonHeight = 375, box = 315, label = 255;
        const long width = ScaleWidth(), height = ScaleHeight();
        // The layout works from the bottom up: the button row is fixed to the lower edge and the
        // outer frame takes the height left above it. Later positions are read back from controls
        // already moved, so the order of the Move calls matters.
        const long buttonTop = height - buttonHeight - gap;
        cmdApply.Move(width - gap - button, buttonTop, button, buttonHeight);
        cmdCancel.Move(cmdApply.Left() - gap - button, buttonTop, button, buttonHeight);
        cmdOK.Move(cmdCancel.Left() - gap - button, buttonTop, button, buttonHeight);
        fraProperties.Move(gap, gap, width - 2 * gap, buttonTop - 2 * gap);
        const long inner = fraProperties.Width() - 2 * gap;
        // Room for two rows of label and box with three gaps: 2 * (255 + 315) + 360 = 1500.
        fraOptions.Move(gap, 240, inner, 2 * (label + box) + 3 * gap);
        // The project row: two boxes sharing the width, each with its button.
        const long rowBox = (inner - 4 * gap - 2 * button) / 2;
        lblProject.Move(gap, 240, rowBox, label);
        cboProject.Move(gap, 240 + label, rowBox, box);
        cmdClear.Move(cboProject.Left() + rowBox + gap, cboProject.Top(), button, box);
        lblSetProjectAs.Move(cmdClear.Left() + button + gap, 240, rowBox, label);
        cboOtherProjects.Move(lblSetProjectAs.Left(), cboProject.Top(), rowBox, box);
        cmdProjectSetup.Move(cboOtherProjects.Left() + rowBox + gap, cboProject.Top(), button, box);
        const long secondRow = cboProject.Top() + box + gap;
        lblControls.Move(gap, secondRow, inner / 2, label);
        cboControls.Move(gap, secondRow + label, inner / 2 - gap, box);
        chkConfirm.Move(cboOtherProjects.Left(), secondRow + label, inner - cboOtherProjects.Left(), box);
        // The two lists share the width, the move buttons in the gap between them.
        const long listsTop = fraOptions.Top() + fraOptions.Height() + gap;
        // For the same inner width of 7980 each list gets (7980 - 1095 - 240) / 2 = 3322, rounded
        // down.
        const long listWidth = (inner - button - 2 * gap) / 2;
        // The lists take all the height left in the frame, but at least that of one box, so a low
        // window cannot give a negative height.
        const long listHeight = std::max(box, fraProperties.Height() - listsTop - label - gap);
        lblAllProperties.Move(gap, listsTop, listWidth, label);
        lstAllProperties.Move(gap, listsTop + label, listWidth, listHeight);
        const long middle = gap + listWidth + gap;
        cmdSelectOne.Move(middle, listsTop + label, button, buttonHeight);
        cmdUnSelectOne.Move(middle, cmdSelectOne.Top() + buttonHeight + gap, button, buttonHeight);
        cmdUnSelectAll.Move(middle, cmdUnSelectOne.Top() + buttonHeight + gap, button, buttonHeight);
        lblSelectedProperties.Move(middle + button + gap, listsTop, listWidth, label);
        lstSelectedProperties.Move(middle + button + gap, listsTop + label, listWidth, listHeight);
    });
}

// ---- the host's entries -------------------------------------------------------------------------------------

namespace formtools {

void CloseControlDefaulter() { modGeneral::WindowSlot<frmControlDefaulter>::Release(); }

frmControlDefaulter* ControlDefaulter() { return modGeneral::WindowSlot<frmControlDefaulter>::Get(); }

void LaunchControlDefaulter(host::tools::Launch& launch) {
    auto control = launch.control;
    // Without a control or an IDE nothing is opened, and a dialog that is already open stays as it
    // is.
    if (!control || !launch.vbe) return;
    frmControlDefaulter& dialog = modGeneral::WindowSlot<frmControlDefaulter>::Current();
    // Must be set before LoadForm, which uses it without a check to list the projects and control
    // types.
    dialog.vbInstance = launch.vbe;
    std::string project;
    vb::Quietly([&] { project = launch.vbe->ActiveVBProject()->Name(); });
    vb::Quietly([&] { dialog.LoadForm(control->Designer(), project, control->ClassName(), control->ProgId(), control); });
    // Brings back a dialog that was left minimized, as the same window may be reused for a new
    // launch.
    vb::Quietly([&] { dialog.SetWindowState(forms::vbNormal); });
    vb::Quietly([&] { dialog.Show(forms::vbModeless); });
}

}  // namespace formtools
