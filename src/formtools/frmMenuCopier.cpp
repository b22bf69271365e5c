/*
 * Copies the top-level menus of one saved form to the form selected in the IDE. With vbInstance
 * set, SetUpForm restores the window's place and lists the project's other forms that have menus.
 * Paste asks first, then UpdateFormWithMenus finds the chosen form again by its row text, reads
 * the menu blocks from its file on disk and puts them in the target's designer. The list shows the
 * open designers while the copy takes the saved file, so menus must be saved before they can be
 * copied. Checks come before the change, and a failed one is thrown as a Refusal.
 */
#include "formtools/frmMenuCopier.h"

#include <vector>

#include "formtools/modVBIDEFunctionsMenus.h"
#include "platform/forms/User.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/project/ProjectFile.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/Options.h"
#include "settings/SettingsTree.h"
#include "settings/frmGeneralOptions.h"
#include "shared/modGeneral.h"

namespace {

constexpr long kMinWidth = 5900;
constexpr long kMinHeight = 3000;
constexpr int kF1 = 112;
constexpr std::string_view kHelpTopic = "MenuCopier.Html";
constexpr std::string_view kMenuProgId = "VB.Menu";

bool IsForm(const vbide::VBComponent& component) {
    return component.Type() == vbide::vbext_ct_VBForm || component.Type() == vbide::vbext_ct_VBMDIForm;
}

// File names are told apart by their last four characters.
bool EndsAs(const std::string& path, std::string_view ending) { return vb::LCase(vb::Right(path, 4)) == ending; }

// A refusal of the copy: shown, and the copy ends with nothing changed.
struct Refusal {
    std::string text;
};

std::string ReadOnlyText(std::string_view name) {
    return "Either the file " + std::string(name) + " is readonly or it's checked in within Source Code control.";
}

// The top-level menu blocks of a saved form file, every line as it stands.
std::vector<std::vector<std::string>> MenuBlocks(const std::string& path, vbide::vbext_ComponentType type) {
    const std::string bytes = vbide::ProjectFile::ReadFile(path);
    // A plain text search settles the common case before the file is parsed. A menu that exists
    // only in the open designer ends here too, since the file does not hold it yet.
    if (bytes.find("Begin VB.Menu") == std::string::npos) throw Refusal{"You must save the form with the menu!"};
    const auto parts = vbide::ProjectFile::ParseComponent(bytes, path, type);
    const auto designer = vbide::VBForm::Parse(parts.designerText);
    std::vector<std::vector<std::string>> blocks;
    for (const auto& control : designer->ContainedVBControls()) {
        // Only the outermost menus are taken, because a block's lines carry its nested items with
        // them.
        if (control->ClassName() == "Menu") blocks.push_back(control->BlockLines());
    }
    // The searched text can also stand elsewhere in the file, such as in a string in the code, so
    // finding it does not prove there is a menu.
    if (blocks.empty()) throw Refusal{"You must save the form with the menu!"};
    return blocks;
}

// The names of a block's controls (the menu and its items), in order.
void BlockNames(const std::vector<std::string>& block, std::vector<std::string>& names) {
    for (const auto& line : block) {
        const std::string body = vb::LTrim(vb::Replace(line, "\t", " "));
        // The space after Begin keeps out BeginProperty lines, which name no control.
        if (!body.starts_with("Begin ")) continue;
        const auto words = vb::Split(vb::Trim(body), " ");
        // In "Begin VB.Menu mnuFile" the words are numbered from 0, so word 2 is the name,
        // mnuFile. Nested items have such a line of their own and are added as well.
        if (words.size() >= 3) names.push_back(words[2]);
    }
}

}  // namespace

frmMenuCopier::frmMenuCopier() : Form("frmMenuCopier") {
    Design([&] {
        SetCaption("Menu Copier");
        SetKeyPreview(true);
        Move(0, 0, kMinWidth, kMinHeight);
        fraMenus.SetCaption("&Menus");
        fraMenus.Move(60, 0, 5705, 1740);
        lvwMenus.SetView(forms::lvwReport);
        lvwMenus.SetLabelEdit(forms::lvwManual);
        lvwMenus.SetFullRowSelect(true);
        lvwMenus.SetHideSelection(false);
        lvwMenus.Columns().Add(-1, "Form", "Form", 1600);
        lvwMenus.Columns().Add(-1, "Menus", "Menus", 3735);
        lvwMenus.Move(120, 240, 5465, 1380);
        cmdUpdate.SetCaption("&Paste");
        // Enter pastes and Escape closes, through the Default and Cancel buttons.
        cmdUpdate.SetDefault(true);
        cmdUpdate.Move(3435, 1800, 1095, 345);
        cmdClose.SetCaption("&Close");
        cmdClose.SetCancel(true);
        cmdClose.Move(4670, 1800, 1095, 345);
        mnuFile.SetCaption("&File");
        mnuOptions.SetCaption("&Options");
        mnuFileGeneral.SetCaption("&General");
        mnuFileSep.SetCaption("-");
        mnuExit.SetCaption("E&xit");
        mnuHelp.SetCaption("&Help");
        mnuHelpContents.SetCaption("&Contents...");
        mnuHelpContents.SetShortcut("{F1}");
        mnuSepBar3.SetCaption("-");
        mnuHelpAbout.SetCaption("&About");
    });
    // The row text is the key by which the source form is found again, so it must not be edited.
    lvwMenus.BeforeLabelEdit = [](int& cancel) { cancel = 1; };
    cmdUpdate.Click = [this] { cmdUpdate_Click(); };
    // Close and Exit hide the form and do not unload it, so the object and its list live on;
    // SetUpForm fills the list afresh for the next use.
    cmdClose.Click = [this] { vb::Quietly([&] { Hide(); }); };
    mnuExit.Click = [this] { vb::Quietly([&] { Hide(); }); };
    mnuFileGeneral.Click = [] { vb::Quietly([] { modGeneral::ShowGeneralOptions(); }); };
    mnuHelpAbout.Click = [] { vb::Quietly([] { modGeneral::ShowAbout(); }); };
    mnuHelpContents.Click = [this] { vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), kHelpTopic); }); };
}

void frmMenuCopier::Form_Load() {
    vb::Quietly([&] { lvwMenus.Items().Clear(); });
    vb::Quietly([&] { mnuHelpAbout.SetCaption(modGeneral::GetAboutCaption()); });
}

void frmMenuCopier::Form_KeyDown(int& keyCode, int /*shift*/) {
    if (keyCode == kF1) vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), kHelpTopic); });
}

// Restores the stored place, then returns the outcome of LoadFormsWithMenus unchanged. Each value
// is restored on its own, so one that fails does not stop the rest.
std::string frmMenuCopier::SetUpForm() {
    auto stored = [](std::string_view name) {
        // An absent setting reads as "0". Val takes the leading number and ignores what follows,
        // so a damaged text such as "120x" gives 120 where CLng alone would raise a type mismatch.
        return vb::CLng(vb::Val(settings::OptionText(name, "0")));
    };
    vb::Quietly([&] { SetLeft(stored(modGeneral::PositionOf(kPositionId).left)); });
    vb::Quietly([&] { SetTop(stored(modGeneral::PositionOf(kPositionId).top)); });
    vb::Quietly([&] { SetWidth(stored(modGeneral::PositionOf(kPositionId).width)); });
    vb::Quietly([&] { SetHeight(stored(modGeneral::PositionOf(kPositionId).height)); });
    return LoadFormsWithMenus();
}

// The outcome is a text: "Select Form" when nothing is selected in the IDE, "False" when no other
// form has menus, "True" when the list has at least one row. Paste is enabled or disabled to match
// the last two.
std::string frmMenuCopier::LoadFormsWithMenus() {
    return vb::Reported(Name(), "LoadFormsWithMenus", [&]() -> std::string {
        lvwMenus.Items().Clear();
        auto selected = vbInstance ? vbInstance->SelectedVBComponent() : nullptr;
        if (!selected) {
            forms::Refuse("You need to select the form without a menu!");
            return "Select Form";
        }
        auto project = vbInstance->ActiveVBProject();
        if (!project) vb::Raise(91);
        for (const auto& component : *project->VBComponents()) {
            // The selected form is the target, so it is not offered as a source.
            if (component->Name() == selected->Name() || !IsForm(*component)) continue;
            auto designer = component->Designer();
            if (!designer) continue;
            std::string captions;
            for (const auto& control : designer->VBControls()) {
                if (control->ClassName() != "Menu") continue;
                // Each caption is followed by a comma: the menus File and Exit build "File,Exit,".
                // Nested items count as well, since the loop goes through all the designer's
                // controls.
                captions += modGeneral::RemoveSingleAmps(control->Value("Caption").AsText()) + ",";
            }
            // A form without menus leaves the text empty and is passed over. One whose menu has no
            // caption still leaves a comma, so it is listed.
            if (vb::Trim(captions).empty()) continue;
            auto& row = lvwMenus.Items().Add(-1, modGeneral::MakeKey(component->Name()), component->Name());
            // The last comma is cut off, giving "File,Exit". The check above ensures there is a
            // character to cut.
            row.SetSubItems(1, captions.substr(0, captions.size() - 1));
        }
        if (lvwMenus.Items().Count() == 0) {
            cmdUpdate.SetEnabled(false);
            return "False";
        }
        // The first form stands chosen, so that Paste always has a source.
        lvwMenus.SetSelectedItem(&lvwMenus.Items().Item(1L));
        cmdUpdate.SetEnabled(true);
        return "True";
    });
}

// Runs in a fixed order: check the target, find and read the source, check the target's file and
// names, ask about replacing, then change. A refusal or an error before the change group leaves
// the target as it was.
void frmMenuCopier::UpdateFormWithMenus() {
    std::string inHand;  // the component a failure to read or change a file is told of
    try {
        auto target = vbInstance ? vbInstance->SelectedVBComponent() : nullptr;
        if (!target) vb::Raise(91);
        inHand = target->Name();
        if (!IsForm(*target)) throw Refusal{"Must be a Form!"};
        // File names are numbered from 1, so the count is also the index of the last one.
        if (target->FileCount() == 0 || target->FileNames(target->FileCount()).empty())
            throw Refusal{"Current form has not been saved!"};

        const forms::ListItem* row = lvwMenus.SelectedItem();
        if (!row) throw Refusal{"Select the form whose menus are to be copied!"};
        auto project = vbInstance->ActiveVBProject();
        if (!project) vb::Raise(91);
        std::shared_ptr<vbide::VBComponent> source;
        // The list may be older than the project. A form renamed or removed since then is not
        // found, which raises 91 below.
        for (const auto& component : *project->VBComponents()) {
            if (IsForm(*component) && component->Name() == row->Text()) {
                source = component;
                break;
            }
        }
        if (!source) vb::Raise(91);
        // From here until the blocks are read, a file error concerns the source, so the message
        // has to name that form.
        inHand = source->Name();
        std::string sourcePath;
        // Takes the first file with a fitting ending; an empty name met before it means the form
        // has not been saved.
        for (long i = 1; i <= source->FileCount() && sourcePath.empty(); ++i) {
            const std::string name = vb::Trim(source->FileNames(i));
            if (name.empty()) throw Refusal{"Form has not been saved!"};
            if (EndsAs(name, ".frm") || EndsAs(name, ".pag")) sourcePath = name;
        }
        if (sourcePath.empty()) throw Refusal{"Form has not been saved!"};
        const auto blocks = MenuBlocks(sourcePath, source->Type());

        inHand = target->Name();
        bool targetFile = false;
        for (long i = 1; i <= target->FileCount() && !targetFile; ++i) targetFile = EndsAs(vb::Trim(target->FileNames(i)), ".frm");
        if (!targetFile) throw Refusal{"Current form has not been saved!"};
        auto designer = target->Designer();
        if (!designer) vb::Raise(91);
        // Raised by hand so that a read-only target gets the same message as a failed write,
        // before the user is asked about replacing menus.
        if (target->IsReadOnly()) vb::Raise(40198);

        // A copied menu named like a control the target keeps would leave a form that does not load.
        std::vector<std::string> names;
        for (const auto& block : blocks) BlockNames(block, names);
        for (const auto& control : designer->VBControls()) {
            // The target's own menus are left out of the check, because they are the ones to be
            // replaced.
            if (control->ClassName() == "Menu") continue;
            for (const auto& name : names) {
                // Visual Basic names ignore case, so mnuFile and MNUFILE would clash.
                if (vb::UCase(name) == vb::UCase(control->Name()))
                    throw Refusal{"The menu " + name + " has the name of a control on " + target->Name() +
                                  ". Rename that control, then copy the menus again."};
            }
        }
        // Set to the menu class only when the target has menus and the user agrees that they give
        // way to the copied ones.
        std::string_view replacing;
        if (modVBIDEFunctions::DoesFormHaveMenu(target->FileText())) {
            if (forms::MsgBox("Form already has a menu structure, this will be replaced, continue?",
                              forms::vbYesNo + forms::vbExclamation) == forms::vbNo)
                return;
            replacing = kMenuProgId;
        }
        vbide::VBForm::ChangeGroup change(designer);
        designer->ReplaceTopLevelBlocks(replacing, blocks);
        // Reached only when the replacement has gone through; an error in it skips the commit and
        // goes to the handlers below.
        change.Commit();
    } catch (const Refusal& refusal) {
        forms::Refuse(refusal.text);
    } catch (...) {
        vb::Error e = vb::ToError(std::current_exception());
        // 70 is permission denied and 75 a path or file access error; with 40198 they are told as
        // a read-only file, named after the component in hand at the time.
        if (e.Number == 70 || e.Number == 40198 || e.Number == 75) {
            forms::Refuse(ReadOnlyText(inHand));
            return;
        }
        // Other errors are reported here and go no further, so the caller still stores the
        // position and hides the form.
        vb::AppendSource(e, Name(), "UpdateFormWithMenus");
        vb::ReportError(e);
    }
}

void frmMenuCopier::cmdUpdate_Click() {
    vb::Reported(Name(), "cmdUpdate_Click", [&] {
        if (forms::MsgBox("This option makes changes directly to the file on disk, are you sure?",
                          forms::vbYesNo + forms::vbExclamation) == forms::vbYes) {
            UpdateFormWithMenus();
        }
        if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
        // The form is hidden whatever the answer was, and also after a refused copy.
        Hide();
    });
}

void frmMenuCopier::Form_Resize() {
    if (WindowState() == forms::vbMinimized) return;
    vb::ResumeNext step;
    // The minimum size comes first, because the layout below reads Width and Height.
    step([&] { KeepMinimumSize(kMinWidth, kMinHeight); });
    step([&] {
        // At the minimum of 5900 by 3000 these offsets give the designed layout: a frame of 5705
        // by 1740, a list of 5465 by 1380, and the buttons at 0 + 1740 + 60 = 1800.
        const long frameWidth = Width() - 195;
        const long frameHeight = Height() - 1260;
        fraMenus.Move(fraMenus.Left(), fraMenus.Top(), frameWidth, frameHeight);
        const long listWidth = frameWidth - 240;
        lvwMenus.Move(lvwMenus.Left(), lvwMenus.Top(), listWidth, frameHeight - 360);
        auto& columns = lvwMenus.Columns();
        // The columns share the list's width 3 to 7, less 100 kept free: a list 6100 wide gives
        // 1800 and 4200.
        columns.Item(1L).Width = vb::CLng(0.3 * static_cast<double>(listWidth - 100));
        columns.Item(2L).Width = vb::CLng(0.7 * static_cast<double>(listWidth - 100));
        const long buttonTop = fraMenus.Top() + frameHeight + 60;
        cmdClose.Move(Width() - 1230, buttonTop);
        cmdUpdate.Move(Width() - 2465, buttonTop);
    });
}
