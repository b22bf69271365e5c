/*
 * Lets the user tick components of the active project in a tree, runs the help file generation and
 * then closes. ShowAutoDocumentor loads a fresh window, hands it the IDE and calls LoadComponents,
 * which fills the tree, shows the window and sets the ticks. The walks of loading, generating and
 * saving select node after node behind a cover, a second control laid over the tree, so the user
 * does not see the selection jump. The ticks can be kept in the registry under the project's name,
 * and running_ holds back commands and closing while a run is under way.
 */
#include "documentor/frmAutoDocumentor.h"

#include <algorithm>

#include "documentor/AutoDocumentorReports.h"
#include "documentor/frmAutoDocumentorOptions.h"
#include "platform/forms/User.h"
#include "platform/os/Timers.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/frmGeneralOptions.h"
#include "settings/modRegistry.h"
#include "shared/Globals.h"
#include "shared/WindowSlot.h"
#include "shared/modGeneral.h"

namespace {

constexpr long kMinWidth = 3885;
constexpr long kMinHeight = 6810;
constexpr int kDropdownList = 2;

// The groups of the tree, in tree order: the component types of each and their node image.
struct Group {
    long types[2];
    const char* image;
};
// A group of one type repeats it, so LoadComponents can test both places alike; a component whose
// type is in no group, such as 3, does not get into the tree. The image names are keys of
// ImageList1 and must match those added in the constructor.
constexpr Group kGroups[] = {{{5, 6}, "Form"},      {{1, 1}, "Module"},       {{2, 2}, "Class"},
                             {{11, 11}, "Designer"}, {{7, 7}, "PropertyPage"}, {{8, 8}, "UserControls"}};

// Ends in a backslash; saving and loading add the project's name and another backslash, so
// projects of different names have separate keys.
std::string SelectionsPath() {
    return "SOFTWARE\\VB and VBA Program Settings\\" + globals::AppName + "\\" + documentor::option::SelectionsKey + "\\";
}

}  // namespace

frmAutoDocumentor::frmAutoDocumentor() : Form("frmAutoDocumentor") {
    Design([&] {
        SetCaption("Auto Documentor");
        SetBorderStyle(forms::vbSizable);
        SetClientSize(3765, 6120);
        fraProject.SetCaption("&Project -");
        fraProject.Move(45, 0, 3615, 5655);
        treComponents.Move(105, 240, 3405, 4710);
        treComponents.SetCheckboxes(true);
        treComponents.SetLabelEdit(forms::lvwManual);
        treComponents.SetHideSelection(false);
        treComponents.SetImageList(&ImageList1);
        treCover.Move(105, 240, 3405, 4710);
        cboSelection.Move(1575, 5025, 1935);
        cboSelection.SetStyle(kDropdownList);
        // cboSelection_Click compares these texts in lower case, so a changed entry must be
        // changed there too; the blank one does nothing.
        for (const char* entry : {"", "Select All", "Unselect All", "Invert Selection"}) cboSelection.AddItem(entry);
        cmdGenerate.SetCaption("G&enerate");
        cmdGenerate.Move(1185, 5715, 1215, 345);
        cmdGenerate.SetDefault(true);
        cmdCancel.SetCaption("Cancel");
        cmdCancel.Move(2445, 5715, 1215, 345);
        cmdCancel.SetCancel(true);
        for (const char* key : {"Project", "Form", "Module", "Class", "Designer", "PropertyPage", "UserControls"})
            ImageList1.Images().Add(-1, key, os::Picture{3, 16, 16, key});
        mnuFile.SetCaption("&File");
        mnuOptions.SetCaption("&Options");
        mnuAutoDocumentor.SetCaption("&Auto Documentor");
        mnuGeneralOptions.SetCaption("&General Options");
        mnuFileSep.SetCaption("-");
        mnuExit.SetCaption("E&xit");
        mnuHelp.SetCaption("&Help");
        mnuContents.SetCaption("&Contents...");
        mnuContents.SetShortcut("{F1}");
        mnuSep2.SetCaption("-");
        mnuAbout.SetCaption("&About");
    });
    // While a run pumps messages the window's own commands are off, so no second run starts and the
    // window is not closed under the run.
    auto idle = [this](auto command) {
        return [this, command] {
            if (!running_) command();
        };
    };
    cboSelection.Click = idle([this] { cboSelection_Click(); });
    cmdGenerate.Click = idle([this] { cmdGenerate_Click(); });
    cmdCancel.Click = idle([this] { cmdCancel_Click(); });
    mnuExit.Click = idle([this] { cmdCancel_Click(); });
    mnuAutoDocumentor.Click = idle([] {
        vb::Quietly([] {
            auto dialog = std::make_unique<frmAutoDocumentorOptions>();
            dialog->Show(forms::vbModal);
            dialog->Unload();
        });
    });
    mnuGeneralOptions.Click = idle([] { vb::Quietly([] { modGeneral::ShowGeneralOptions(); }); });
    // Not wrapped in idle, so help can be opened during a run.
    mnuContents.Click = [this] {
        vb::Quietly([&] { modGeneral::ShowHelpTopic(static_cast<long>(hWnd()), "AutoDocumentor.Html"); });
    };
    mnuAbout.Click = idle([] { vb::Quietly([] { modGeneral::ShowAbout(); }); });
    treComponents.NodeClick = [this](forms::Node& node) { treComponents_NodeClick(node); };
    // Refuses label edits: the node texts name the registry key and its values in SaveSelections.
    treComponents.BeforeLabelEdit = [](int& cancel) { cancel = 1; };
}

frmAutoDocumentor::~frmAutoDocumentor() = default;

void frmAutoDocumentor::Form_Load() {
    vb::ResumeNext step;
    // 19 pixels given in twips: at 15 twips to the pixel, 285.
    step([&] { treComponents.SetIndentation(19 * forms::Screen().TwipsPerPixelX()); });
    step([&] {
        for (documentor::PageList* list : {&FormsFileList, &ModulesFileList, &ClassesFileList, &DesignersFileList,
                                           &PropertyPagesFileList, &UserControlsFileList})
            *list = documentor::PageList{};
    });
    step([&] { mnuAbout.SetCaption(modGeneral::GetAboutCaption()); });
}

void frmAutoDocumentor::CoverInFront(bool cover) {
    vb::Quietly([&] {
        if (cover) {
            treComponents.ZOrder(1);
            treCover.ZOrder(0);
        } else {
            treCover.ZOrder(1);
            treComponents.ZOrder(0);
        }
    });
}

void frmAutoDocumentor::LoadComponents() {
    long step = 1;
    try {
        auto project = vbInstance ? vbInstance->ActiveVBProject() : nullptr;
        // Goes to the catch below, so a missing IDE or project is reported as error 91 at step 1.
        if (!project) vb::Raise(91);
        // The name is added to the caption that stands, so a second call on the same window would
        // add it twice.
        fraProject.SetCaption(fraProject.Caption() + " " + project->Name());
        step = 2;
        std::vector<std::vector<std::string>> names(std::size(kGroups));
        for (const auto& component : *project->VBComponents()) {
            const long type = component->Type();
            for (std::size_t g = 0; g < std::size(kGroups); ++g)
                if (type == kGroups[g].types[0] || type == kGroups[g].types[1]) names[g].push_back(component->Name());
        }
        step = 4;
        treComponents.AllNodes().Add(std::nullopt, forms::tvwLast, std::string(kProjectKey), project->Name(),
                                     std::string("Project"));
        step = 5;
        for (std::size_t g = 0; g < std::size(kGroups); ++g) {
            // The sort stays inside a group, so the tree keeps the order of kGroups; an empty
            // group is passed as the range 0 to -1.
            modGeneral::QuickInsensitiveSort(names[g], 0, static_cast<long>(names[g].size()) - 1);
            for (const auto& name : names[g])
                treComponents.AllNodes().Add(forms::ItemRef{std::string(kProjectKey)}, forms::tvwChild, name, name,
                                             std::string(kGroups[g].image));
        }
        step = 6;
        DoExpand(treComponents);
        // The cover goes up before Show, as the ticks are set after it.
        CoverInFront(true);
        step = 8;
        Show(forms::vbModeless);
        step = 9;
        treComponents.AllNodes().Item(forms::ItemRef{std::string(kProjectKey)}).SetChecked(true);
        step = 10;
        if (documentor::OptionText(documentor::option::RememberSelections, "0") == "1") LoadSelections();
        else SelectAll();
        CoverInFront(false);
    } catch (...) {
        documentor::ReportFailure(documentor::CurrentError(), "LoadComponents", step);
    }
}

void frmAutoDocumentor::DoExpand(forms::TreeView& tree) {
    for (const auto& node : tree.AllNodes()) vb::Quietly([&] { node->SetExpanded(true); });
}

// True tells the caller to stop. The cover is lifted first, so the tree is in view behind the
// message.
bool frmAutoDocumentor::NoModulesSelected(long count) {
    if (count != 0) return false;
    CoverInFront(false);
    vb::Quietly([] { forms::Refuse("There are no modules selected!", forms::vbOKOnly + forms::vbExclamation); });
    return true;
}

// how is 0 to tick, 1 to clear and 2 to invert, and also the index of the name used in a failure
// report, so it must stay within 0 to 2. The project node is left out and keeps its tick.
void frmAutoDocumentor::SetAll(int how) {
    static constexpr const char* kNames[] = {"SelectAll", "UnselectAll", "InvertSelection"};
    try {
        forms::Node* remembered = treComponents.SelectedItem();
        for (const auto& node : treComponents.AllNodes()) {
            if (node->Key == kProjectKey) continue;
            treComponents.SetSelectedItem(node.get());
            node->SetChecked(how == 0 ? true : how == 1 ? false : !node->Checked());
        }
        treComponents.SetSelectedItem(remembered);
    } catch (...) {
        documentor::ReportFailure(documentor::CurrentError(), kNames[how], 1);
    }
}

void frmAutoDocumentor::SelectAll() { SetAll(0); }
void frmAutoDocumentor::UnselectAll() { SetAll(1); }
void frmAutoDocumentor::InvertSelection() { SetAll(2); }

// The project node counts too: with it and three components ticked the answer is 4. An error part
// of the way gives the count so far.
long frmAutoDocumentor::CountCheckedNodes() {
    long count = 0;
    vb::Quietly([&] {
        for (const auto& node : treComponents.AllNodes())
            if (node->Checked()) ++count;
    });
    return count;
}

void frmAutoDocumentor::SaveSelections() {
    vb::ResumeNext step;
    std::string path = SelectionsPath();
    std::string projectName;
    // The tree shows the components of the project named by its root node: the checks are stored
    // under that name, whatever project the IDE has active now.
    step([&] { projectName = treComponents.AllNodes().Item(forms::ItemRef{std::string(kProjectKey)}).Text(); });
    // Without a name the path would not point at one project's key, so nothing is deleted or
    // stored.
    if (projectName.empty()) return;
    // The old key goes first, so that components removed or renamed since the last saving leave no
    // values behind.
    step([&] { modRegistry::DeleteRegKey(modRegistry::HKEY_CURRENT_USER, path + projectName + "\\"); });
    path += projectName + "\\";
    for (const auto& node : treComponents.AllNodes()) {
        step([&] {
            treComponents.SetSelectedItem(node.get());
            os::DoEvents();
        });
        step([&] {
            // The project node is stored as "0" whatever its tick; LoadSelections passes over it.
            const bool on = node->Checked() && node->Key != kProjectKey;
            modRegistry::SaveRegValue(modRegistry::HKEY_CURRENT_USER, path, node->Text(), modRegistry::REG_SZ,
                                      on ? "1" : "0");
        });
    }
}

void frmAutoDocumentor::LoadSelections() {
    vb::ResumeNext step;
    std::string path;
    step([&] {
        path = SelectionsPath() + treComponents.AllNodes().Item(forms::ItemRef{std::string(kProjectKey)}).Text() + "\\";
    });
    forms::Node* first = nullptr;
    for (const auto& node : treComponents.AllNodes()) {
        if (node->Key == kProjectKey) continue;
        step([&] {
            const std::string value = modRegistry::GetRegValue(modRegistry::HKEY_CURRENT_USER, path, node->Text());
            treComponents.SetSelectedItem(node.get());
            // A component without a stored value counts as ticked, so one added since the last
            // saving starts ticked; a stored "0" clears it.
            const bool on = value == "1" || value == modRegistry::NotFound;
            if (on && !first) first = node.get();
            node->SetChecked(on);
        });
    }
    step([&] {
        Refresh();
        os::DoEvents();
        // The loop leaves the last node selected; the first ticked one is selected in its place.
        if (first) treComponents.SetSelectedItem(first);
    });
}

void frmAutoDocumentor::cboSelection_Click() {
    vb::Quietly([&] {
        const std::string text = vb::LCase(cboSelection.Text());
        if (text == "select all") SelectAll();
        else if (text == "unselect all") UnselectAll();
        else if (text == "invert selection") InvertSelection();
    });
}

void frmAutoDocumentor::cmdGenerate_Click() {
    CoverInFront(true);
    // Becomes 1 at the first ticked component and the walk stops there; the project node is left
    // out, as LoadComponents ticks it and it would hide an empty choice.
    long count = 0;
    vb::Quietly([&] {
        for (const auto& node : treComponents.AllNodes()) {
            treComponents.SetSelectedItem(node.get());
            os::DoEvents();
            if (node->Checked() && node->Key != kProjectKey) {
                count = 1;
                break;
            }
        }
    });
    if (NoModulesSelected(count)) return;
    CoverInFront(false);
    bool built = false;
    // built stays false when the generation raises an error, and then the ticks are not saved.
    vb::Quietly([&] { built = GenerateHelpFile(); });
    CoverInFront(true);
    if (built && documentor::OptionText(documentor::option::RememberSelections, "0") == "1")
        vb::Quietly([&] { SaveSelections(); });
    CoverInFront(false);
    vb::Quietly([&] { SetMousePointer(forms::vbHourglass); });
    // A minimised or maximised window keeps the position stored before.
    if (WindowState() == forms::vbNormal) vb::Quietly([&] { modGeneral::SaveFormPosition(*this, kPositionId); });
    vb::Quietly([&] { SetMousePointer(forms::vbDefault); });
    vb::Quietly([&] { Unload(); });
}

void frmAutoDocumentor::cmdCancel_Click() {
    vb::Quietly([&] { Unload(); });
}

void frmAutoDocumentor::treComponents_NodeClick(forms::Node& node) {
    vb::Quietly([&] {
        // A click on the project node ticks it again, so its tick cannot be cleared this way.
        if (node.Key == kProjectKey) node.SetChecked(true);
    });
}

// Positions build on one another, so the order counts: at the minimum 3885 by 6810 the frame is
// 3695 by 5710, the tree 3495 by 5020, the selection list stands at 1665, 5320 and Cancel at 2505,
// 5755.
void frmAutoDocumentor::Form_Resize() {
    vb::ResumeNext step;
    step([&] { SetAutoRedraw(false); });
    step([&] { KeepMinimumSize(kMinWidth, kMinHeight); });
    step([&] { fraProject.SetWidth(Width() - 190); });
    step([&] { treComponents.SetWidth(fraProject.Width() - 200); });
    step([&] { fraProject.SetHeight(Height() - 1100); });
    step([&] { treComponents.SetHeight(fraProject.Height() - 690); });
    step([&] {
        treCover.SetHeight(treComponents.Height());
        treCover.SetWidth(treComponents.Width());
    });
    step([&] { cboSelection.SetLeft(treComponents.Width() - 1830); });
    step([&] { cboSelection.SetTop(treComponents.Top() + treComponents.Height() + 60); });
    step([&] { cmdCancel.SetLeft(Width() - 1380); });
    step([&] { cmdGenerate.SetLeft(cmdCancel.Left() - 1260); });
    step([&] { cmdCancel.SetTop(Height() - 1055); });
    step([&] { cmdGenerate.SetTop(cmdCancel.Top()); });
    step([&] { SetAutoRedraw(true); });
}

void frmAutoDocumentor::Form_QueryUnload(int& cancel, int) {
    // Closing the window empties the work folder, which a run under way still writes into.
    if (running_) cancel = 1;
}

void frmAutoDocumentor::Form_Unload(int&) {
    // FileSystem is let go after the emptying, and a window that has none leaves the work folder
    // alone.
    if (FileSystem) EmptyWorkFolder();
    FileSystem.reset();
}

namespace documentor {

namespace {
using Slot = modGeneral::WindowSlot<frmAutoDocumentor>;
}  // namespace

void ShowAutoDocumentor(const std::shared_ptr<vbide::VBE>& vbe) {
    if (Slot::Showing()) {
        // A second start brings the open window forward.
        vb::Quietly([&] { Slot::Get()->Show(forms::vbModeless); });
        return;
    }
    // vbInstance must be set before LoadComponents, which raises error 91 without it; that call
    // also shows the window, after its stored position has been applied.
    frmAutoDocumentor& window = Slot::Fresh();
    vb::Quietly([&] { window.Load(); });
    vb::Quietly([&] { modGeneral::LoadFormPosition(window, frmAutoDocumentor::kPositionId); });
    window.vbInstance = vbe;
    vb::Quietly([&] { window.LoadComponents(); });
}

void CloseAutoDocumentor() { Slot::Release(); }

frmAutoDocumentor* AutoDocumentorWindow() { return Slot::Get(); }

}  // namespace documentor
