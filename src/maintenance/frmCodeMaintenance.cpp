/*
 * Lets the user choose a target and its tasks, then carries them out in one pass. The items of the
 * task list are keyed by target and task words, and choosing another target reloads the list, so
 * checks are read for the target now shown. OK goes through cmdOK_Click, which sets the processing
 * flag and handles errors, to Run, which checks the choice, shows progress, starts the pass and
 * unloads the form. Messages are pumped during a run, so OK, Cancel and the unload query all look
 * at that flag, and each way out of a run has to clear it.
 */
#include "maintenance/frmCodeMaintenance.h"

#include <optional>

#include "editing/modSortProcedures.h"
#include "maintenance/frmCodeMaintenanceOptions.h"
#include "maintenance/modCodeMaintainance.h"
#include "maintenance/modGeneralTasks.h"
#include "platform/forms/User.h"
#include "platform/os/Timers.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/Options.h"
#include "settings/frmGeneralOptions.h"
#include "shared/frmProgress.h"
#include "shared/modGeneral.h"

namespace {

using namespace CodeMaintenanceTasks;

constexpr long kOuterWidth = 3645;
constexpr long kOuterHeight = 4260;

// Empty when the component has no file, which Run takes to mean that it was not saved yet. File
// names count from 1.
std::string FirstFileName(const vbide::VBComponent& component) {
    return component.FileCount() > 0 ? component.FileNames(1) : std::string{};
}

// Counts files, not components, so a component with two recognised files counts twice. For
// "Form1.frm" the last dot is at 6 and the four characters from there, ".frm", decide; a name
// without a dot gives 0 and is passed over.
long CodeFileCount(const vbide::VBProject& project) {
    long count = 0;
    for (const auto& component : *project.VBComponents())
        for (long f = 1; f <= component->FileCount(); ++f) {
            const std::string name = component->FileNames(f);
            const long dot = vb::InStrRev(name, ".");
            if (dot > 0 && modGeneral::IsVBComponentFile(vb::Mid(name, dot, 4))) ++count;
        }
    return count;
}

}  // namespace

frmCodeMaintenance::frmCodeMaintenance() : Form("frmCodeMaintenance") {
    Design([&] {
        SetCaption("Code Maintenance");
        SetBorderStyle(forms::vbFixedSingle);
        SetMaxButton(false);
        SetKeyPreview(true);
        Move(0, 0, kOuterWidth, kOuterHeight);
        cboType.SetStyle(forms::vbComboDropdownList);
        cboType.Move(120, 120, 3285, 315);
        cboType.AddItem(std::string(kProject));
        cboType.AddItem(std::string(kModule));
        DesignTaskList(lvwOptions, 120, 540, 3285, 2400);
        cmdOK.SetCaption("OK");
        cmdOK.SetDefault(true);
        cmdOK.Move(1125, 3060, 1095, 345);
        cmdCancel.SetCaption("Cancel");
        cmdCancel.SetCancel(true);
        cmdCancel.Move(2310, 3060, 1095, 345);
        mnuFile.SetCaption("&File");
        mnuOptions.SetCaption("&Options");
        mnuCodeMaintenanceOptions.SetCaption("Code &Maintenance");
        mnuGeneralOptions.SetCaption("&General");
        mnuSep1.SetCaption("-");
        mnuExit.SetCaption("E&xit");
        mnuHelp.SetCaption("&Help");
        mnuContents.SetCaption("&Contents...");
        mnuContents.SetShortcut("{F1}");
        mnuSep2.SetCaption("-");
        mnuAbout.SetCaption("&About");
    });
    cboType.Click = [this] {
        vb::Quietly([&] { modGeneral::LoadOptionsIntoListview(lvwOptions, cboType.Text()); });
    };
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { CloseDialog(); };
    mnuExit.Click = [this] { CloseDialog(); };
    mnuContents.Click = [this] {
        vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "PlimCodeMaintenance.Html"); });
    };
    mnuCodeMaintenanceOptions.Click = [] {
        vb::Quietly([] {
            frmCodeMaintenanceOptions options;
            options.Show(forms::vbModal);
            options.Unload();
        });
    };
    mnuGeneralOptions.Click = [] { vb::Quietly([] { modGeneral::ShowGeneralOptions(); }); };
    mnuAbout.Click = [] { vb::Quietly([] { modGeneral::ShowAbout(); }); };
}

frmCodeMaintenance::~frmCodeMaintenance() = default;

void frmCodeMaintenance::Form_Load() {
    mblnProcessing = false;
    // Each step runs even when the one before it failed, so a missing caption does not leave the
    // task list empty.
    vb::ResumeNext step;
    step([&] { mnuAbout.SetCaption(modGeneral::GetAboutCaption()); });
    step([&] { modGeneral::LoadOptionsIntoListview(lvwOptions, kProject); });
    step([&] { Get_Options(true); });
}

void frmCodeMaintenance::Get_Options(bool blnLoadingForm) {
    vb::Reported(Name(), "Get_Options", [&] {
        if (!blnLoadingForm) return;
        // The index follows the order in which the constructor adds the targets: 0 is the project,
        // 1 the module.
        cboType.SetListIndex(settings::OptionText(kDefaultTarget, "") == "1" ? 1 : 0);
    });
}

void frmCodeMaintenance::Form_Resize() {
    vb::ResumeNext step;
    step([&] {
        // Only a normal window is set back to its fixed size; a minimised one is left alone. The
        // comparison keeps SetWidth from setting off one resize after another once the width is
        // right.
        if (WindowState() == forms::vbNormal && Width() != kOuterWidth) SetWidth(kOuterWidth);
    });
    step([&] {
        if (WindowState() == forms::vbNormal && Height() != kOuterHeight) SetHeight(kOuterHeight);
    });
}

void frmCodeMaintenance::Form_QueryUnload(int& cancel, int) {
    // A cancel other than 0 keeps the form open. This holds for the form's own Unload as well, so
    // Run has to clear the flag before it closes the form.
    if (mblnProcessing) cancel = 1;
}

void frmCodeMaintenance::CloseDialog() {
    vb::Quietly([&] {
        if (!mblnProcessing) {
            Unload();
            return;
        }
        // During a run Cancel neither closes the form nor stops the pass: it shows the hourglass
        // and lets waiting messages through.
        forms::Screen().SetMousePointer(forms::vbHourglass);
        os::DoEvents();
    });
}

bool frmCodeMaintenance::Checked(std::string_view words) const {
    // The key is the target's text, a blank and the task's words, so the words must be spelt
    // exactly as in the keys the list was loaded with.
    const std::string key = cboType.Text() + " " + std::string(words);
    return const_cast<forms::ListView&>(lvwOptions).Items().Item(forms::ItemRef{key}).Checked();
}

long frmCodeMaintenance::CountChecked(std::string_view target) const {
    long count = 0;
    // The list must hold the items of the target asked about, because the keys begin with its
    // name. A task whose words are not listed here is not counted, and Run would refuse it when it
    // is the only one checked.
    for (std::string_view words : {"Comments", "Sort Procedures", "Invert LineNumbers", "Indent Code",
                                   "Variable Prefixes", "Unused Variables", "Update Called From", "Unused Procedures"}) {
        const std::string key = std::string(target) + " " + std::string(words);
        if (const_cast<forms::ListView&>(lvwOptions).Items().Item(forms::ItemRef{key}).Checked()) ++count;
    }
    return count;
}

long frmCodeMaintenance::Count_Module_Options() const { return CountChecked(kModule); }
long frmCodeMaintenance::Count_Project_Options() const { return CountChecked(kProject); }

void frmCodeMaintenance::cmdOK_Click() {
    // A second click can arrive while the run pumps messages, and would start a run inside the
    // first.
    if (mblnProcessing) return;
    mblnProcessing = true;
    try {
        Run();
    } catch (...) {
        // Run clears the flag itself on its ordinary ways out, so only an exception is dealt with
        // here. If the flag stayed set, the form could be neither used nor closed. After an error
        // the form stays open, since Unload is the last step of Run.
        vb::Error e = vb::ToError(std::current_exception());
        // the pointer and the progress form come back on this way out too
        forms::Screen().SetMousePointer(forms::vbDefault);
        if (progress_) {
            // Guarded on its own, so that a failing release does not skip the reset of the flag
            // and the report below.
            vb::Quietly([&] { progress_->Release(); });
            progress_.reset();
        }
        mblnProcessing = false;
        vb::AppendSource(e, Name(), "cmdOK_Click");
        vb::ReportError(e);
    }
}

void frmCodeMaintenance::Run() {
    const bool showProgress = vb::CBool(settings::OptionText(kShowProgress, "0"));
    const std::string target = cboType.Text();
    const bool project = target == kProject;
    if (CountChecked(target) == 0) {
        forms::Refuse("You must select an operation!", forms::vbOKOnly + forms::vbExclamation);
        // Returning early raises no exception, so cmdOK_Click does not clear the flag; each of
        // these returns has to do it.
        mblnProcessing = false;
        return;
    }
    // The question comes up only when both tasks are checked, and only No ends the run.
    if (Checked("Invert LineNumbers") && Checked("Indent Code") &&
        forms::MsgBox("You are advised not to run Code Indenting on code with Line Numbers, Do you want to continue?",
                      forms::vbYesNo + forms::vbExclamation, "Warning") == forms::vbNo) {
        mblnProcessing = false;
        return;
    }
    // Error 91 is Visual Basic's "Object variable or With block variable not set".
    if (!vbInstance) vb::Raise(91);
    if (project) {
        auto active = vbInstance->ActiveVBProject();
        if (!active) vb::Raise(91);
        // All components are checked before the pass starts, so one unsaved module stops the run
        // while the project is still unchanged.
        for (const auto& component : *active->VBComponents())
            if (vb::Trim(FirstFileName(*component)).empty()) {
                forms::Refuse("You need to save all modules before you can use Code Maintenance!",
                              forms::vbOKOnly + forms::vbExclamation);
                mblnProcessing = false;
                return;
            }
    } else {
        auto selected = vbInstance->SelectedVBComponent();
        if (!selected) vb::Raise(91);
        if (vb::Trim(FirstFileName(*selected)).empty()) {
            forms::Refuse("You need to save the module before you can use Code Maintenance!",
                          forms::vbOKOnly + forms::vbExclamation);
            mblnProcessing = false;
            return;
        }
    }
    forms::Screen().SetMousePointer(forms::vbHourglass);
    os::DoEvents();
    if (showProgress) {
        progress_ = std::make_unique<frmProgress>();
        progress_->Setup("ModuleOnly");
        // The bar counts one step for each file and task: 10 code files with 3 checked tasks give
        // a maximum of 30.
        const long maximum = project ? CodeFileCount(*vbInstance->ActiveVBProject()) * Count_Project_Options()
                                     : Count_Module_Options();
        // A project without a counted file gives a maximum of 0. Error 380, an invalid property
        // value, is passed over here, so a bar that refuses its maximum does not end the run.
        Ignoring380([&] { progress_->prgModule.SetMax(static_cast<float>(maximum)); });
        progress_->lblModule.SetCaption("");
        progress_->Refresh();
        os::DoEvents();
        modGeneral::SetTopMost(progress_->hWnd());
        progress_->Show(forms::vbModeless);
    }
    // the passes read the same settings for every module and procedure: once from the store is enough
    std::optional<vb::HeldSettings> held(std::in_place);
    modCodeMaintainance::FormatOptions tasks;
    tasks.comments = Checked("Comments");
    tasks.sort = Checked("Sort Procedures");
    tasks.lineNumbers = Checked("Invert LineNumbers");
    tasks.indent = Checked("Indent Code");
    tasks.variablePrefixes = Checked("Variable Prefixes");
    tasks.unusedVariables = Checked("Unused Variables");
    tasks.calledFrom = Checked("Update Called From");
    tasks.unusedProcedures = Checked("Unused Procedures");
    tasks.showProgress = showProgress;
    tasks.dialog = this;
    // The pass borrows the progress form, null when progress is off; it stays owned here and is
    // released only after the pass and the sort.
    tasks.progress = progress_.get();
    // The exchange leaves the member empty, so an observer serves one run and has to be set again
    // for the next.
    tasks.observer = std::exchange(stepObserver_, {});
    if (project) {
        bool result = true;
        if (Count_Project_Options() > 0)
            result = modCodeMaintainance::Format_Project(vbInstance, tasks);
        // the project pass asks about a read-only file when it has code to change; else the sort asks
        const bool asked = Checked("Comments") || Checked("Invert LineNumbers") || Checked("Indent Code") ||
                           Checked("Update Called From");
        // With only Unused Variables and Sort Procedures checked, asked is false and the sort puts
        // the question about read-only files itself. A pass that returns false leaves the sort
        // out.
        if (result && Checked("Sort Procedures")) SortProject(showProgress, !asked);
    } else if (Count_Module_Options() > 0) {
        modCodeMaintainance::Format_Module(vbInstance, tasks);
    }
    // The hold covers both the pass and the sort. When either throws, the optional's destructor
    // ends it instead.
    held.reset();
    forms::Screen().SetMousePointer(forms::vbDefault);
    os::DoEvents();
    if (progress_) {
        progress_->Release();
        progress_.reset();
    }
    if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
    // Must come before Unload, which Form_QueryUnload turns down while the flag is set.
    mblnProcessing = false;
    Unload();
}

// Run has made sure that there is an active project before it comes here.
void frmCodeMaintenance::SortProject(bool showProgress, bool askReadOnly) {
    auto project = vbInstance->ActiveVBProject();
    auto components = project->VBComponents();
    if (showProgress && progress_) {
        // The value goes back to 0 first, so that the new, perhaps smaller, maximum does not fall
        // below the value the pass left. From here on the bar counts components.
        Ignoring380([&] { progress_->prgModule.SetValue(0); });
        Ignoring380([&] { progress_->prgModule.SetMax(static_cast<float>(components->Count())); });
    }
    for (const auto& component : *components) {
        if (modCodeMaintainance::IsNonCodeComponent(*component)) continue;
        if (modCodeMaintainance::IsComponentReadOnly(*component)) {
            // No ends the whole sort, but components sorted before this one stay sorted. When the
            // pass has asked already, a read-only component is passed over without a question.
            if (askReadOnly && !modCodeMaintainance::ContinueAfterReadOnly(component->Name())) return;
            continue;
        }
        auto module = component->CodeModule();
        if (!module) continue;
        if (showProgress && progress_) {
            progress_->lblModule.SetCaption(component->Name() + " - Sorting");
            progress_->Refresh();
            os::DoEvents();
        }
        modSortProcedures::Do_Procedure_Sort(*module);
        if (showProgress && progress_)
            Ignoring380([&] { progress_->prgModule.SetValue(progress_->prgModule.Value() + 1); });
    }
}
