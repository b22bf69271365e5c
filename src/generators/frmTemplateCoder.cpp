/*
 * Fills a combo with the controls that own event procedures, then two tick lists for the chosen
 * one, and writes a renamed copy of each ticked procedure for each ticked receiver. Load builds
 * the combo and templates_ from the selected designer, and cboTemplateControl_Click looks the
 * class up there to find receivers. Ticks go through SetGenerate, which keeps the Generate button
 * in step with both lists. vbInstance must be set before Load, which otherwise returns at once.
 * The selected component is looked up again at each step, not kept.
 */
#include "generators/frmTemplateCoder.h"

#include <algorithm>

#include "generators/modVBIDEFunctionsControlEvents.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/forms/User.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/code/Text.h"
#include "settings/frmGeneralOptions.h"
#include "shared/modGeneral.h"

namespace templatecoder {

std::string CopyFor(std::string_view text, std::string_view templateName, std::string_view receiver) {
    // an event name holds no "_": cmd_Click is cmd's, cmd_OK_Click is cmd_OK's
    controlcoder::WordReplace how;
    how.eventTail = [](std::string_view tail) { return tail.find('_') == std::string_view::npos; };
    return controlcoder::ReplaceWord(text, templateName, receiver, how);
}

// The template's name is cut off only when "_" follows it directly, and the size test keeps that
// index within the text. For cmd_OK a plain search for "_" would stop inside the name and leave
// "_OK_Click". When the name does not match, the tail starts at the first "_"; with no "_" the
// whole procedure name is appended to the receiver.
std::string ProcedureFor(std::string_view procedure, std::string_view templateName, std::string_view receiver) {
    std::string_view rest = procedure;
    if (vbide::code_Text::IStartsWith(rest, templateName) && rest.size() > templateName.size() &&
        rest[templateName.size()] == '_')
        rest.remove_prefix(templateName.size());
    else if (const std::size_t under = rest.find('_'); under != std::string_view::npos)
        rest.remove_prefix(under);
    return std::string(receiver) + std::string(rest);
}

}  // namespace templatecoder

namespace {

constexpr std::string_view kForm = "frmTemplateCoder";
constexpr std::string_view kSeparator = " - ";
constexpr long kButtonWidth = 1095;
constexpr long kButtonHeight = 345;

// "cmdOK - CommandButton" gives "cmdOK". Without a separator, find returns npos and the whole
// entry is taken.
std::string EntryName(std::string_view entry) {
    const std::size_t at = entry.find(kSeparator);
    return vb::Trim(entry.substr(0, at));
}

// While the list is filled its repainting is suspended; resumed on every way out.
class RedrawLock {
public:
    explicit RedrawLock(forms::Control& control) : control_(control) {
        vb::Quietly([&] { modGeneral::LockRedraw(control_, true); });
    }
    ~RedrawLock() {
        vb::Quietly([&] { modGeneral::LockRedraw(control_, false); });
    }
    // Not copyable: the copy's destructor would resume repainting while the first lock still
    // stands.
    RedrawLock(const RedrawLock&) = delete;
    RedrawLock& operator=(const RedrawLock&) = delete;

private:
    // Held by reference, so the control must outlive the lock.
    forms::Control& control_;
};

// Shows the wait pointer for the life of the object. The destructor sets the default pointer, not
// the one found at the start, so the end of a nested instance also ends the wait of the outer one.
class Hourglass {
public:
    Hourglass() { vb::Quietly([] { forms::Screen().SetMousePointer(forms::vbHourglass); }); }
    ~Hourglass() { vb::Quietly([] { forms::Screen().SetMousePointer(forms::vbDefault); }); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

// Null without an IDE object or a selected component; callers have to test the result.
std::shared_ptr<vbide::CodeModule> SelectedModule(vbide::VBE* vbe) {
    auto component = vbe ? vbe->SelectedVBComponent() : nullptr;
    return component ? component->CodeModule() : nullptr;
}

}  // namespace

frmTemplateCoder::frmTemplateCoder() : Form(std::string(kForm)) {
    Design([&] {
        SetCaption("Template Coder");
        SetBorderStyle(forms::vbSizable);
        SetKeyPreview(true);
        SetClientSize(kMinWidth - 120, kMinHeight - 405);
        lblTemplateControl.SetCaption("&Template Control:");
        cboTemplateControl.SetStyle(forms::vbComboDropdownList);
        cboTemplateControl.SetSorted(true);
        lblTemplateEvents.SetCaption("Template &Events:");
        lblControls.SetCaption("Co&ntrols:");
        for (forms::ListView* list : {&lvwTemplateProcedures, &lvwControls}) {
            list->SetView(forms::lvwReport);
            list->SetCheckboxes(true);
            list->SetLabelEdit(forms::lvwManual);
            list->SetHideSelection(false);
            // Form_Resize addresses this column as item 1, so it has to exist before the layout at
            // the end of this block runs.
            list->Columns().Add(-1, "Name", "Name");
        }
        cmdGenerateCode.SetCaption("&Generate");
        cmdGenerateCode.SetDefault(true);
        cmdGenerateCode.SetEnabled(false);
        cmdClose.SetCaption("&Close");
        cmdClose.SetCancel(true);
        mnuFile.SetCaption("&File");
        mnuOptions.SetCaption("&Options");
        mnuGeneral.SetCaption("&General");
        mnuFileSep.SetCaption("-");
        mnuExit.SetCaption("E&xit");
        mnuHelp.SetCaption("&Help");
        mnuContents.SetCaption("&Contents...");
        mnuContents.SetShortcut("{F1}");
        mnuHelpSep.SetCaption("-");
        mnuAbout.SetCaption("&About");
        lblTemplateControl.Move(45, 60, 2000, 195);
        // The zero widths and heights here are placeholders that Form_Resize replaces. The second
        // label and list get no top at all, as theirs depends on the height of the first list.
        cboTemplateControl.Move(45, 285, 0, 315);
        lblTemplateEvents.Move(45, 690, 2000, 195);
        lvwTemplateProcedures.Move(45, 915, 0, 0);
        lblControls.SetWidth(2000);
        lblControls.SetHeight(195);
        lblControls.SetLeft(45);
        lvwControls.SetLeft(45);
        // Tab order follows this list. Each label comes just before its field, because a label's
        // access key moves the focus to the next control in tab order.
        long tab = 0;
        for (forms::Control* c : std::initializer_list<forms::Control*>{&lblTemplateControl, &cboTemplateControl,
                                                                        &lblTemplateEvents, &lvwTemplateProcedures,
                                                                        &lblControls, &lvwControls, &cmdGenerateCode,
                                                                        &cmdClose})
            c->SetTabIndex(tab++);
        // Last in the block: it reads the top of the first list and the columns set above.
        Form_Resize();
    });
    cboTemplateControl.Click = [this] { cboTemplateControl_Click(); };
    for (forms::ListView* list : {&lvwTemplateProcedures, &lvwControls}) {
        // The ticked item is ignored, since the button depends on the state of both lists.
        list->ItemCheck = [this](forms::ListItem&) { SetGenerate(); };
        // Item texts serve as procedure and control names when the code is generated, so an edited
        // label would name something else.
        list->BeforeLabelEdit = [](int& cancel) { cancel = 1; };
    }
    cmdGenerateCode.Click = [this] { cmdGenerateCode_Click(); };
    cmdClose.Click = [this] { cmdClose_Click(); };
    mnuExit.Click = [this] { cmdClose_Click(); };
    mnuGeneral.Click = [] { vb::Quietly([] { modGeneral::ShowGeneralOptions(); }); };
    mnuContents.Click = [this] { vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "PlimTemplateCoder.html"); }); };
    mnuAbout.Click = [] { vb::Quietly([] { modGeneral::ShowAbout(); }); };
}

void frmTemplateCoder::Form_Load() {
    vb::Quietly([&] { mnuAbout.SetCaption(modGeneral::GetAboutCaption()); });
}

void frmTemplateCoder::Form_KeyDown(int& keyCode, int) {
    // 112 is the key code of F1. The form sees it ahead of the focused control because key preview
    // is on.
    if (keyCode == 112) vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "PlimTemplateCoder.html"); });
}

// Gives an empty list when nothing is selected or the component has no designer. The collection
// counts from 1, and an empty className switches the class filter off; otherwise the class must
// match exactly, case included.
std::vector<std::string> frmTemplateCoder::GetFormControls(std::string_view className) {
    return vb::Reported(kForm, "GetFormControls", [&] {
        std::vector<std::string> entries;
        auto component = vbInstance ? vbInstance->SelectedVBComponent() : nullptr;
        auto designer = component && component->HasDesigner() ? component->Designer() : nullptr;
        if (!designer) return entries;
        auto controls = designer->VBControls();
        for (long i = 1; i <= controls.Count(); ++i) {
            auto control = controls.Item(i);
            if (control->Index() != -1) continue;  // a member of a control array
            if (!className.empty() && control->ClassName() != className) continue;
            entries.push_back(control->Name() + std::string(kSeparator) + control->ClassName());
        }
        return entries;
    });
}

void frmTemplateCoder::ClearLists() {
    lvwTemplateProcedures.Items().Clear();
    lvwControls.Items().Clear();
    lvwTemplateProcedures.SetTabStop(false);
    lvwControls.SetTabStop(false);
    // Runs after the clearing, so that it finds no ticks and disables the button.
    SetGenerate();
}

void frmTemplateCoder::Load() {
    std::shared_ptr<vbide::VBComponent> component;
    try {
        // Read outside Reported, so a failure to get the selection ends the load without a report,
        // unless RethrowFault throws it on.
        component = vbInstance ? vbInstance->SelectedVBComponent() : nullptr;
    } catch (...) {
        vb::RethrowFault();
        return;
    }
    if (!component) return;
    vb::Reported(kForm, "Load", [&] {
        const auto type = component->Type();
        if (type != vbide::vbext_ct_VBForm && type != vbide::vbext_ct_VBMDIForm && type != vbide::vbext_ct_PropPage &&
            type != vbide::vbext_ct_UserControl)
            return;
        if (!component->HasDesigner()) return;
        Hourglass pointer;
        const auto entries = GetFormControls({});
        cboTemplateControl.Clear();
        templates_.clear();
        ClearLists();
        auto module = component->CodeModule();
        if (entries.empty() || !module) return;
        RedrawLock lock(cboTemplateControl);
        for (const auto& entry : entries) {
            const std::string name = EntryName(entry);
            const auto procedures = modVBIDEFunctions::GetEventProcedureNamesForControl(*module, name);
            // A control without event procedures shows as an empty list or as an empty first name;
            // both are skipped, so it is never offered as a template.
            if (procedures.empty() || procedures.front().empty()) continue;
            cboTemplateControl.AddItem(name);
            // The separator is present in each entry GetFormControls builds. In "cmdOK -
            // CommandButton" it stands at 5, so the class starts at 8. The combo is sorted and
            // templates_ is not, so the two are matched by name, not by index.
            const std::size_t at = entry.find(kSeparator);
            templates_.emplace_back(name, vb::Trim(std::string_view(entry).substr(at + kSeparator.size())));
        }
    });
}

void frmTemplateCoder::cboTemplateControl_Click() {
    vb::Reported(kForm, "cboTemplateControl_Click", [&] {
        const std::string chosen = cboTemplateControl.Text();
        std::vector<std::string> procedures;
        {
            // These guards live in an inner block so that the pointer and the repainting are back
            // before the message below appears. On success the return releases them as well.
            Hourglass pointer;
            RedrawLock procedureLock(lvwTemplateProcedures), controlLock(lvwControls);
            ClearLists();
            auto module = SelectedModule(vbInstance.get());
            if (module) procedures = modVBIDEFunctions::GetEventProcedureNamesForControl(*module, chosen);
            if (!procedures.empty() && !vb::Trim(procedures.front()).empty()) {
                // Stays set once a template has shown its events, and from then on selects the
                // shorter message, which no longer suggests opening a code window.
                eventsFound_ = true;
                for (const auto& name : procedures) lvwTemplateProcedures.Items().Add(-1, {}, name);
                std::string className;
                for (const auto& [name, cls] : templates_)
                    if (name == chosen) className = cls;
                for (const auto& entry : GetFormControls(className)) {
                    const std::string name = EntryName(entry);
                    // The template itself is left out, as its procedures exist already.
                    if (name != chosen) lvwControls.Items().Add(-1, {}, name);
                }
                lvwTemplateProcedures.SetTabStop(lvwTemplateProcedures.Items().Count() > 0);
                lvwControls.SetTabStop(lvwControls.Items().Count() > 0);
                return;
            }
        }
        forms::Refuse(eventsFound_ ? "There are no coded events for this control!"
                                   : "You need to open a Code Window or no coded events exist for this control!",
                      forms::vbExclamation);
    });
}

// An empty list counts as having nothing ticked.
bool frmTemplateCoder::Atleast1ColumnClicked(const forms::ListView& list) const {
    return vb::Reported(kForm, "Atleast1ColumnClicked", [&] {
        return std::any_of(list.Items().begin(), list.Items().end(), [](const auto& item) { return item->Checked(); });
    });
}

void frmTemplateCoder::SetGenerate() {
    vb::Quietly([&] {
        const bool on = Atleast1ColumnClicked(lvwTemplateProcedures) && Atleast1ColumnClicked(lvwControls);
        cmdGenerateCode.SetEnabled(on);
        cmdGenerateCode.SetTabStop(on);
    });
}

void frmTemplateCoder::cmdGenerateCode_Click() {
    Hourglass pointer;
    vb::Reported(kForm, "cmdGenerateCode_Click", [&] {
        // Saved only in the normal state, so a minimized or maximized window does not overwrite
        // the stored position.
        if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
        const std::string templateName = cboTemplateControl.Text();
        std::string skipped;
        if (vbInstance && !vb::Trim(templateName).empty()) {
            // Receivers form the outer loop: two receivers and three procedures make six copies,
            // the first three for the first receiver.
            for (const auto& receiver : lvwControls.Items()) {
                if (!receiver->Checked()) continue;
                for (const auto& procedure : lvwTemplateProcedures.Items()) {
                    if (!procedure->Checked()) continue;
                    // Caught per copy, so error 40198 loses one procedure and the others are still
                    // tried. Other errors leave both loops.
                    try {
                        const std::string text = modVBIDEFunctions::GetProcedureCode(*vbInstance, procedure->Text());
                        modVBIDEFunctions::CreateEventProcedure(
                            *vbInstance, templatecoder::ProcedureFor(procedure->Text(), templateName, receiver->Text()),
                            templatecoder::CopyFor(text, templateName, receiver->Text()), skipped);
                    } catch (const vb::Error& e) {
                        if (e.Number != 40198) throw;  // reported where the module refused
                    }
                }
            }
        }
        // Shown once after the loops, so several clashes give one message.
        if (!vb::Trim(skipped).empty())
            forms::MsgBox("These events already exist and were not altered - \r\n\r\n" + skipped, forms::vbExclamation);
    });
    vb::Quietly([&] {
        for (forms::ListView* list : {&lvwTemplateProcedures, &lvwControls})
            for (auto& item : list->Items()) item->SetChecked(false);
    });
    // Called explicitly, so the button goes off without relying on ItemCheck for ticks removed by
    // code.
    SetGenerate();
}

void frmTemplateCoder::cmdClose_Click() {
    // Hides the form without destroying it, so its lists stay until the next Load.
    vb::Quietly([&] { Hide(); });
}

void frmTemplateCoder::Form_Resize() {
    if (WindowState() != forms::vbNormal) return;
    // Kept apart from the layout below, so that a failure to enforce the minimum does not stop the
    // controls from being placed.
    vb::Quietly([&] { KeepMinimumSize(kMinWidth, kMinHeight); });
    vb::Quietly([&] {
        const long w = std::max(Width(), kMinWidth), h = std::max(Height(), kMinHeight);
        cboTemplateControl.SetWidth(w - 180);
        // At the minimum height of 5700 each list gets (5700 - 2370) / 2 = 1665. The first then
        // ends at 915 + 1665 = 2580, the second runs from 2855 to 4520, and the buttons stand at
        // 4580. Change 2370 together with the offsets below.
        const long listHeight = (h - 2370) / 2;
        for (forms::ListView* list : {&lvwTemplateProcedures, &lvwControls}) {
            list->SetWidth(cboTemplateControl.Width());
            list->SetHeight(listHeight);
            list->Columns().Item(forms::ItemRef{1L}).Width = list->Width() - 80;
        }
        // Reads the height set in the loop above, so it cannot move ahead of it.
        const long below = lvwTemplateProcedures.Top() + lvwTemplateProcedures.Height();
        lblControls.SetTop(below + 45);
        lvwControls.SetTop(below + 275);
        const long buttons = lvwControls.Top() + lvwControls.Height() + 60;
        cmdClose.Move(w - 1240, buttons, kButtonWidth, kButtonHeight);
        cmdGenerateCode.Move(w - 2400, buttons, kButtonWidth, kButtonHeight);
    });
}
