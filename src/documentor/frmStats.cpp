/*
 * Builds a list window of line and member counts, fills it in one of two modes and exports its
 * rows as text. OpenStats drives one window through its life. GetStats picks the filler by mode
 * text: the project filler hands the list to the statistics engine, while the module filler takes
 * counters back and writes its single row through FillRow. The mode text kept in mstrCaption then
 * steers the export's name, the saved position and the resize figures. Column order is shared by
 * the captions, FillRow, the engine's rows and the export header, so they must change together.
 */
#include "documentor/frmStats.h"

#include <cmath>

#include "documentor/PageText.h"
#include "documentor/ProjectFiles.h"
#include "documentor/modAutoDocumentor.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/vb/CodePage.h"
#include "platform/forms/User.h"
#include "platform/os/System.h"
#include "platform/os/Timers.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "shared/WindowPositions.h"
#include "shared/modGeneral.h"

// The two captions are the windows' position ids too.
static_assert(modGeneral::PositionOf(kProjectStats).id == kProjectStats);
static_assert(modGeneral::PositionOf(kModuleStats).id == kModuleStats);

namespace {

constexpr long kMinWidth = 12600;
constexpr long kMinHeightModule = 2000;
constexpr long kMinHeight = 4000;
constexpr long kKeyF1 = 112;

struct Column {
    const char* caption;
    long width;
};
// Column 0 is the row's own text and columns 1 to 10 are its sub-items. The array's size also
// bounds the export loop, so an entry added here adds a field to each exported line.
constexpr Column kColumns[] = {
    {"Module", 1440},        {"Type", 1440},       {"Code Lines", 1035}, {"Blank Lines", 1094},
    {"Declaration Lines", 1440}, {"Comment Lines", 1365}, {"Procedures", 1080}, {"Properties", 1035},
    {"Module Variables", 1440}, {"Constants", 1080}, {"Events", 780},
};

// The export file's header, which differs from the list's captions.
constexpr const char* kExportHeader =
    "Name\tType\tCode Lines\tBlank Lines\tDeclaration Lines\tComment Lines\tProcedure Count\tProperty Count\t"
    "Module Variable Count\tConstants Count\tEvents Count";

constexpr const char* kNotSaved =
    "The project has not been saved yet, so there is no folder for the statistics file. Save the project first.";

void SetPointer(long pointer) { forms::Screen().SetMousePointer(pointer); }

// The counters' row texts in the list's column order after the type name.
void FillRow(forms::ListItem& row, const std::string& typeName, const modAutoDocumentor::StatsCounters& c) {
    // Sub-item 1 holds the type name, so value i goes to sub-item i + 2: code lines (i = 0) land
    // in 2 and events (i = 8) in 10.
    const std::int32_t values[] = {c.lngCodeLines,  c.lngBlankLines, c.lngDeclarationLines,    c.lngCommentLines,
                                   c.lngProcCount,  c.lngPropsCount, c.lngModuleVariableCount, c.lngConstsCount,
                                   c.lngEventsCount};
    row.SetSubItems(1, typeName);
    for (std::size_t i = 0; i < std::size(values); ++i) row.SetSubItems(static_cast<long>(i) + 2, std::to_string(values[i]));
}

}  // namespace

frmStats::frmStats() : Form("frmStats") {
    Design([&] {
        SetBorderStyle(forms::vbSizable);
        SetClientSize(6135, 4185);
        SetLeft(60);
        SetTop(345);
        // Lets the form see keys before the focused control does, so Form_KeyDown gets F1 even
        // while the list has the focus.
        SetKeyPreview(true);

        fraStats.SetCaption("&Stats");
        fraStats.Move(45, 30, 6045, 3705);

        lvwStats.Move(120, 240, 5775, 3375);
        lvwStats.SetView(forms::lvwReport);
        lvwStats.SetLabelEdit(forms::lvwManual);
        lvwStats.SetFullRowSelect(true);
        lvwStats.SetGridLines(true);
        lvwStats.SetHideSelection(false);
        lvwStats.SetSmallIcons(&ImageList1);
        for (const Column& c : kColumns) lvwStats.Columns().Add(-1, {}, c.caption, c.width);

        cmdExport.SetCaption("&Export");
        cmdExport.Move(3705, 3765, 1215, 345);
        cmdExport.SetDefault(true);

        cmdClose.SetCaption("&Close");
        cmdClose.Move(4875, 3765, 1215, 345);
        cmdClose.SetCancel(true);

        // The Show methods look these pictures up by key for the window icon, so the keys must
        // match the texts used there.
        ImageList1.Images().Add(-1, "Module", os::Picture{3, 16, 16, "Module"});
        ImageList1.Images().Add(-1, "Project", os::Picture{3, 16, 16, "Project"});
    });
    cmdExport.Click = [this] { cmdExport_Click(); };
    cmdClose.Click = [this] { cmdClose_Click(); };
    lvwStats.BeforeLabelEdit = [this](int& cancel) { lvwStats_BeforeLabelEdit(cancel); };
}

bool frmStats::GetStats(std::string caption) {
    // Starts as true because only the module mode can refuse; a caption matching neither mode
    // fills nothing and still returns true.
    bool result = true;
    if (caption == kProjectStats) vb::Quietly([&] { ShowProjectStats(); });
    else if (caption == kModuleStats) vb::Quietly([&] { result = ShowModuleStats(); });
    // Moved last, since both comparisons above read the parameter. Until this line runs
    // mstrCaption is empty.
    mstrCaption = std::move(caption);
    return result;
}

void frmStats::ShowProjectStats() {
    // Each step traps its own failure, so a missing project or a failed count still reaches the
    // step that restores the mouse pointer.
    vb::ResumeNext step;
    step([&] { SetPointer(forms::vbHourglass); });
    step([&] { SetIcon(ImageList1.Images().Item(forms::ItemRef{std::string("Project")}).Picture); });
    std::shared_ptr<vbide::VBProject> project;
    step([&] {
        if (vbInstance) project = vbInstance->ActiveVBProject();
        if (!project) vb::Raise(91);
    });
    step([&] {
        if (project) SetCaption("Stats for project " + project->Name());
    });
    step([&] {
        modAutoDocumentor::StatsCounters counters;
        // Passing false with the list makes the engine add the component rows and the totals row
        // itself; the local counters are not read afterwards.
        if (project) modAutoDocumentor::GetProjectStats(*project, false, counters, &lvwStats);
    });
    step([&] { SetPointer(forms::vbDefault); });
    step([&] { os::DoEvents(); });
}

bool frmStats::ShowModuleStats() {
    vb::ResumeNext step;
    step([&] { SetPointer(forms::vbHourglass); });
    step([&] { SetIcon(ImageList1.Images().Item(forms::ItemRef{std::string("Module")}).Picture); });
    std::shared_ptr<vbide::VBComponent> component;
    step([&] {
        if (vbInstance) component = vbInstance->SelectedVBComponent();
    });
    // One row needs less height, so the frame shrinks and the Close button moves up by the same
    // 1550. Form_Resize derives both from the form's height, so these values last only until the
    // next resize.
    step([&] { fraStats.SetHeight(fraStats.Height() - 1550); });
    step([&] { cmdClose.SetTop(cmdClose.Top() - 1550); });
    std::string typeName;
    step([&] {
        if (!component) vb::Raise(91);
        typeName = modVBIDEFunctions::GetComponentTypeName(component->Type());
    });
    step([&] {
        if (!component) vb::Raise(91);
        SetCaption("Stats for " + typeName + " " + component->Name());
    });
    modAutoDocumentor::StatsCounters counters;
    // Runs outside a step because it reports its own failures. It returns false only for a null
    // component, so the code below can use component without another test.
    if (!modAutoDocumentor::GetModuleStats(component.get(), counters)) {
        step([&] { SetPointer(forms::vbDefault); });
        return false;
    }
    step([&] { FillRow(lvwStats.Items().Add(-1, {}, component->Name()), typeName, counters); });
    step([&] { SetPointer(forms::vbDefault); });
    step([&] { os::DoEvents(); });
    return true;
}

void frmStats::cmdExport_Click() {
    try {
        SetPointer(forms::vbHourglass);
        // The project and component are read from the IDE again at the click and only supply the
        // name and folder; the exported figures come from the list.
        auto project = vbInstance ? vbInstance->ActiveVBProject() : nullptr;
        std::string name;
        if (mstrCaption == kProjectStats) {
            if (project) name = project->Name();
        } else if (auto component = vbInstance ? vbInstance->SelectedVBComponent() : nullptr) {
            name = component->Name();
        }
        const std::string path = documentor::FileBesideProject(project.get(), name + "_Stats.txt");
        // The pointer is restored before the checks, so the early returns below leave no hourglass
        // behind a message.
        SetPointer(forms::vbDefault);
        if (path.empty()) {
            forms::Refuse(kNotSaved, forms::vbOKOnly + forms::vbExclamation);
            return;
        }
        // The name becomes part of a file name, so it must pass as an identifier in the project's
        // code page, or in the ANSI one when there is no project.
        if (!documentor::pages::IsIdentifier(name, project ? project->CodePage() : vb::CodePage::Ansi())) {
            forms::Refuse("\"" + name + "\" is not a valid name, so no statistics file is written for it.",
                          forms::vbOKOnly + forms::vbExclamation);
            return;
        }
        if (documentor::HeldUnderDryRun("the statistics file", path)) return;
        SetPointer(forms::vbHourglass);
        const std::string crlf = "\r\n";
        std::string text = std::string(kExportHeader) + crlf;
        for (const auto& row : lvwStats.Items()) {
            text += row->Text();
            // Starts at 1 because the row's text is already written; sub-items 1 to 10 follow,
            // each after a TAB.
            for (long i = 1; i < static_cast<long>(std::size(kColumns)); ++i) text += "\t" + row->SubItems(i);
            text += crlf;
        }
        documentor::WriteWholeFile(path, text);
        // Reached only when the write did not throw.
        os::NoteFileWritten(path);
        SetPointer(forms::vbDefault);
    } catch (...) {
        SetPointer(forms::vbDefault);
        vb::Error e = vb::ToError(std::current_exception());
        vb::AppendSource(e, Name(), "cmdExport_Click");
        vb::ReportError(e);
    }
}

void frmStats::cmdClose_Click() {
    // Saved before the unload, while the form still has its position, and under the mode text, so
    // each mode keeps its own. The separate traps let the window close even if saving fails.
    vb::Quietly([&] { modGeneral::SaveFormPosition(*this, mstrCaption); });
    vb::Quietly([&] { Unload(); });
}

void frmStats::Form_KeyDown(int& keyCode, int) {
    if (keyCode == kKeyF1) vb::Quietly([&] { modGeneral::ShowHelpTopic(static_cast<long>(hWnd()), "Stats.html"); });
}

// A nonzero cancel refuses the edit, which keeps the exported row names as they were filled.
void frmStats::lvwStats_BeforeLabelEdit(int& cancel) { cancel = 1; }

void frmStats::Form_Resize() {
    vb::ResumeNext step;
    // False until GetStats has stored the mode text, so a resize before that uses the project
    // figures.
    const bool moduleMode = mstrCaption == kModuleStats;
    step([&] { KeepMinimumSize(kMinWidth, moduleMode ? kMinHeightModule : kMinHeight); });
    // The order matters: the list is sized from the frame just set, and Export is placed from the
    // Close button just moved.
    step([&] { fraStats.SetWidth(Width() - 210); });
    step([&] { fraStats.SetHeight(Height() - 835); });
    step([&] { lvwStats.SetWidth(fraStats.Width() - 270); });
    step([&] { lvwStats.SetHeight(fraStats.Height() - 330); });
    step([&] { cmdClose.SetLeft(Width() - 1380); });
    step([&] { cmdClose.SetTop(Height() - 770); });
    step([&] { cmdExport.SetTop(cmdClose.Top()); });
    step([&] { cmdExport.SetLeft(cmdClose.Left() - (cmdExport.Width() + 60)); });
    step([&] {
        const double fixed = moduleMode ? 10250 : 10500;
        // The first two columns split what the others leave. At form width 12600 the frame is
        // 12390 and the list 12120, so project mode gives (12120 - 10500 - 200) / 2 = 710 each and
        // module mode 835.
        const long share = std::lround((lvwStats.Width() - fixed - 200) / 2);
        lvwStats.Columns().Item(forms::ItemRef{1L}).Width = share;
        lvwStats.Columns().Item(forms::ItemRef{2L}).Width = share;
    });
}

void OpenStats(const std::shared_ptr<vbide::VBE>& vbe, const std::string& caption) {
    auto window = std::make_unique<frmStats>();
    vb::Quietly([&] { window->Load(); });
    vb::Quietly([&] { modGeneral::LoadFormPosition(*window, caption); });
    window->vbInstance = vbe;
    // Stays false if GetStats fails, so the window is then unloaded without being shown.
    bool show = false;
    vb::Quietly([&] { show = window->GetStats(caption); });
    if (show) vb::Quietly([&] { window->Show(forms::vbModal); });
    vb::Quietly([&] { window->Unload(); });
    vb::Quietly([&] { window->Release(); });
}
