// The Strings Writer window: its settings, the run over the project or the selected component, and the
// lines of one component.
#include "formtools/frmStringsWriter.h"

#include <algorithm>

#include "host/ToolEntryPoints.h"
#include "platform/vb/CodePage.h"
#include "platform/forms/User.h"
#include "platform/os/FileSystem.h"
#include "platform/os/Keys.h"
#include "platform/os/System.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/frmGeneralOptions.h"
#include "shared/Globals.h"
#include "shared/WindowSlot.h"
#include "shared/frmSelectFolder.h"
#include "shared/modGeneral.h"

namespace {

constexpr std::string_view kForm = "frmStringsWriter";
// The window can be widened but not made taller: Form_Resize puts this height back after each
// change in the normal state.
constexpr long kHeight = 3675;
constexpr long kMinWidth = 4140;

// Both branches of cmdGenerate_Click filter with this before they call GenerateFile, which raises
// an error for a component without a designer. The selected module is refused with a message,
// while a project run passes over such components silently.
bool HasDesigner(long type) {
    return type == vbide::vbext_ct_VBForm || type == vbide::vbext_ct_VBMDIForm || type == vbide::vbext_ct_PropPage ||
           type == vbide::vbext_ct_UserControl;
}

// The names are compared exactly, and a control of any other class is left out of the file even if
// it has a Caption property.
bool IsCaptionClass(std::string_view className) {
    return className == "Label" || className == "CommandButton" || className == "Frame" || className == "CheckBox" ||
           className == "OptionButton";
}

// Integer division drops the last two digits, so the result is always above id: 1 and 57 give 100,
// and 100 gives 200, not 100 again.
std::int32_t NextBlock(std::int32_t id) { return (id / 100 + 1) * 100; }

}  // namespace

frmStringsWriter::frmStringsWriter() : Form(std::string(kForm)) {
    DesignControls();
    // The handlers are attached only after the controls have their first values, so filling the
    // list and the location in DesignControls runs none of them.
    WireEvents();
}

void frmStringsWriter::DesignControls() {
    Design([&] {
        SetCaption("Strings Writer");
        SetKeyPreview(true);
        SetBorderStyle(forms::vbSizable);
        SetMaxButton(false);
        SetStartUpPosition(forms::vbStartUpManual);
        Move(0, 0, 4620, kHeight);
        fraSetup.SetCaption("&Setup");
        lblType.SetCaption("&Type:");
        cboSelection.SetStyle(forms::vbComboDropdownList);
        cboSelection.AddItem("Current Project");
        cboSelection.AddItem("Current Module");
        lblLocation.SetCaption("&Location:");
        txtLocation.SetText("C:\\");
        cmdFile.SetCaption("...");
        chkUseOneFile.SetCaption("&Use One File");
        chkTag.SetCaption("&Write ID");
        chkFullStop.SetCaption("W&rite Out Full Stop");
        cmdGenerate.SetCaption("Ge&nerate");
        cmdGenerate.SetDefault(true);
        cmdCancel.SetCaption("Cancel");
        cmdCancel.SetCancel(true);
        mnuFile.SetCaption("&File");
        mnuFileOptions.SetCaption("&Options");
        mnuFileGeneral.SetCaption("&General");
        mnuFileSep.SetCaption("-");
        mnuExit.SetCaption("E&xit");
        mnuHelp.SetCaption("&Help");
        mnuHelpContents.SetCaption("&Contents...");
        mnuHelpContents.SetShortcut("{F1}");
        mnuHelpAbout.SetCaption("&About");
        // The position in this array becomes the tab index. Each label stands directly before the
        // control it names, because a label's access key moves the focus to the next control in
        // tab order: Alt+T reaches cboSelection through lblType.
        forms::Control* const order[] = {&fraSetup, &lblType,       &cboSelection, &lblLocation, &txtLocation,
                                         &cmdFile,  &chkUseOneFile, &chkTag,       &chkFullStop, &cmdGenerate,
                                         &cmdCancel};
        for (long i = 0; i < static_cast<long>(std::size(order)); ++i) order[i]->SetTabIndex(i);
    });
}

void frmStringsWriter::WireEvents() {
    cboSelection.Click = [this] { cboSelection_Click(); };
    chkUseOneFile.Click = [this] { chkUseOneFile_Click(); };
    txtLocation.Change = [this] { txtLocation_Change(); };
    txtLocation.GotFocus = [this] { vb::Quietly([&] { modGeneral::SelectTextOnFocus(*this, txtLocation); }); };
    cmdFile.Click = [this] { cmdFile_Click(); };
    cmdGenerate.Click = [this] { cmdGenerate_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    mnuFileGeneral.Click = [] { vb::Quietly([] { modGeneral::ShowGeneralOptions(); }); };
    mnuExit.Click = [this] { cmdCancel_Click(); };
    mnuHelpContents.Click = [this] { ShowHelp(); };
    mnuHelpAbout.Click = [] { vb::Quietly([] { modGeneral::ShowAbout(); }); };
}

void frmStringsWriter::Form_Load() {
    // Choosing the first entry, "Current Project", also runs cboSelection_Click, which puts the
    // project's name in the title.
    vb::Quietly([&] { cboSelection.SetListIndex(0); });
    vb::Quietly([&] { mnuHelpAbout.SetCaption(modGeneral::GetAboutCaption()); });
}

void frmStringsWriter::ShowHelp() {
    vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "PlimStringsWriter.html"); });
}

void frmStringsWriter::Form_KeyDown(int& keyCode, int) {
    if (keyCode != os::vbKeyF1) return;
    ShowHelp();
    keyCode = 0;  // the Help menu's own F1 shortcut does not open it a second time
}

void frmStringsWriter::Form_Resize() {
    vb::Quietly([&] {
        // A minimized or maximized window is left alone, as its size is not one to correct or to
        // lay out by.
        if (WindowState() != forms::vbNormal) return;
        if (Height() != kHeight) SetHeight(kHeight);
        KeepMinimumSize(kMinWidth);
        // Read after the minimum has been applied, so that the layout fits the corrected width. At
        // 4620 the frame is 4395 wide and the text box 3795, with Generate at 1995 and Cancel at
        // 3255.
        const long width = Width();
        fraSetup.SetWidth(width - 225);
        txtLocation.SetWidth(fraSetup.Width() - 600);
        cmdFile.SetLeft(txtLocation.Left() + txtLocation.Width() + 45);
        cmdCancel.SetLeft(width - 1365);
        cmdGenerate.SetLeft(width - 2625);
    });
}

// ---- settings ----------------------------------------------------------------------------------------------

void frmStringsWriter::cboSelection_Click() {
    const bool module = cboSelection.Text() == "Current Module";
    vb::Quietly([&] {
        // Read through the add-in's global: this first runs while the window loads.
        const auto& vbe = globals::VBEInstance;
        const std::string name = module ? vbe->SelectedVBComponent()->Name() : vbe->ActiveVBProject()->Name();
        SetCaption("Strings Writer - " + name);
    });
    // A single module needs no shared file. Only the flag changes here, the tick box keeps its
    // state, and a run started with Generate sets the flag again from the box.
    if (module) UseOneFile = false;
}

void frmStringsWriter::chkUseOneFile_Click() { UseOneFile = chkUseOneFile.Value() == forms::vbChecked; }

void frmStringsWriter::txtLocation_Change() {
    // A location of nothing but spaces counts as empty, so Generate cannot be pressed without a
    // folder.
    vb::Quietly([&] { cmdGenerate.SetEnabled(!vb::Trim(txtLocation.Text()).empty()); });
}

void frmStringsWriter::cmdFile_Click() {
    vb::Reported(kForm, "cmdFile_Click", [&] {
        frmSelectFolder chooser;
        chooser.SetFolder("C:\\");
        // The modal show returns once the person has finished with the chooser; its folder has to
        // be read before the Unload below.
        chooser.Show(forms::vbModal);
        const std::string folder = chooser.Folder();
        // A blank answer keeps the location that was there.
        if (!vb::Trim(folder).empty()) txtLocation.SetText(folder);
        chooser.Unload();
    });
}

void frmStringsWriter::cmdCancel_Click() {
    vb::Quietly([&] { Unload(); });
}

// ---- the run -----------------------------------------------------------------------------------------------

bool frmStringsWriter::IsCaptionWritable(std::string_view caption) {
    // Judges the trimmed caption, so " ... " is refused just like "...". Only these exact texts
    // are refused: "Open..." is written.
    const std::string trimmed = vb::Trim(caption);
    return !trimmed.empty() && trimmed != ">>" && trimmed != "..." && trimmed != "....";
}

std::string frmStringsWriter::OutputPath(std::string_view name) const {
    auto project = vbInstance->ActiveVBProject();
    // The name is checked against the project's own code page, or the ANSI one when no project is
    // active. GenerateFile asks for the path before it closes or creates a file, so a refused name
    // leaves the files already begun as they are.
    if (!(project ? project->CodePage() : vb::CodePage::Ansi()).IsName(name, 255)) {
        vb::Raise(5, {}, "The strings of \"" + std::string(name) + "\" cannot be written: it is not a valid name for a file.");
    }
    // the name, text of the project, is written as this machine's disks name files: in UTF-8
    return os::TypedPathOnDisk(fso_->BuildPath(vb::Trim(txtLocation.Text()), std::string(name) + ".txt"));
}

// With both boxes ticked, the text "Name" and ID 7 give "7", a tab and "Name.". The number is left
// out when Write ID is not ticked, but the caller counts on all the same.
void frmStringsWriter::Line(std::string_view text, std::int32_t id) {
    std::string line;
    if (chkTag.Value() == forms::vbChecked) line = std::to_string(id) + "\t";
    line += text;
    if (chkFullStop.Value() == forms::vbChecked) line += '.';
    stream_->WriteLine(line);
}

// Writes the designer's own caption, a blank line, then the captions of its controls. A form
// "Orders" with a label "&Name:" and a button "...", numbered from 1, gives "Orders" as 1 and
// "Name" as 2; the button uses no ID and the answer is 2.
std::int32_t frmStringsWriter::GenerateFile(vbide::VBComponent& component, std::int32_t firstId, bool& wroteSomething) {
    std::int32_t id = firstId;
    vb::Reported(kForm, "GenerateFile", [&] {
        auto designer = component.Designer();
        if (!designer) vb::Raise(91);
        if (!fso_) fso_.emplace();
        if (UseOneFile) {
            // Only the first component of a run creates the shared file. The stream then stays
            // open and later components add to it, until cmdGenerate_Click closes it.
            if (!stream_) {
                written_.push_back(OutputPath(vbInstance->ActiveVBProject()->Name()));
                stream_ = fso_->CreateTextFile(written_.back(), true);
            }
        } else {
            const std::string path = OutputPath(component.Name());
            if (stream_) stream_->Close();  // the earlier component's file is complete
            // The second argument lets the call overwrite a file of that name from an earlier run.
            stream_ = fso_->CreateTextFile(path, true);
            written_.push_back(path);
        }
        // The designer's own caption is optional: when the property is missing, blank or
        // unreadable, no ID is used and the controls are still written.
        vb::Quietly([&] {
            auto property = designer->Properties().Find("Caption");
            if (!property) return;
            const std::string caption = vb::Trim(property->Value().AsText());
            if (caption.empty()) return;
            // A blank line sets this caption apart from the lines of the designer before it.
            if (wroteSomething) stream_->WriteLine();
            Line(caption, id);
            wroteSomething = true;
            ++id;
        });
        stream_->WriteLine();
        for (const auto& control : designer->VBControls()) {
            if (!IsCaptionClass(control->ClassName())) continue;
            auto property = control->Properties().Find("Caption");
            if (!property) continue;
            const std::string caption = property->Value().AsText();
            if (!IsCaptionWritable(caption)) continue;
            std::string text;
            // Access key marks and colons are dropped wherever they stand, so "&Type:" becomes
            // "Type". The designer's own caption above is only trimmed and keeps both.
            for (char c : caption) {
                if (c != '&' && c != ':') text += c;
            }
            Line(text, id);
            ++id;
            // The ID has already moved on, so the blank line comes after 4, 9, 14 and so on, and
            // each later group starts at a multiple of five.
            if (id % 5 == 0) stream_->WriteLine();
        }
    });
    // The ID advances only after a line has been written, so this is right even when an error
    // ended the work halfway. With nothing written it is firstId - 1.
    return id - 1;
}

void frmStringsWriter::cmdGenerate_Click() {
    // Stays false on an early return or an error that reaches this method, which keeps the window
    // open so that the settings can be corrected.
    bool done = false;
    vb::Reported(kForm, "cmdGenerate_Click", [&] {
        forms::Screen().SetMousePointer(forms::vbHourglass);
        try {
            vb::Quietly([&] {
                if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
            });
            if (!fso_) fso_.emplace();
            if (!fso_->FolderExists(os::TypedPathOnDisk(txtLocation.Text()))) {
                // The pointer is put back before each message, or the hourglass would stay while
                // the person has to answer it.
                forms::Screen().SetMousePointer(forms::vbDefault);
                forms::Refuse("Path doesn't exist!", forms::vbExclamation + forms::vbOKOnly);
                vb::Quietly([&] { txtLocation.SetFocus(); });
                return;
            }
            if (os::WritesHeld()) {
                forms::Screen().SetMousePointer(forms::vbDefault);
                forms::MsgBox("--dry-run: the strings files are written at once, so they were not made: " +
                                  os::ToNativePath(vb::Trim(txtLocation.Text())).string(),
                              forms::vbInformation + forms::vbOKOnly);
                return;
            }
            // Paths left from an earlier run would otherwise be announced again at the end of this
            // one.
            written_.clear();
            // The box decides, whatever was chosen before.
            UseOneFile = chkUseOneFile.Value() == forms::vbChecked;
            bool wroteSomething = false;
            if (cboSelection.Text() == "Current Module") {
                auto component = vbInstance->SelectedVBComponent();
                if (!component) vb::Raise(91);
                if (!HasDesigner(component->Type())) {
                    forms::Screen().SetMousePointer(forms::vbDefault);
                    forms::Refuse("Either a Form, UserControl or Property Page needs to be selected!", forms::vbExclamation);
                    return;
                }
                GenerateFile(*component, 1, wroteSomething);
            } else {
                std::int32_t id = 1;
                for (const auto& component : *vbInstance->ActiveVBProject()->VBComponents()) {
                    if (!HasDesigner(component->Type())) continue;
                    // The IDs run on through the project, also with one file per component. If the
                    // first component ends at 12, the next starts at 100; if that one writes
                    // nothing it answers 99, and taking the larger of 100 and 99 moves the third
                    // on to 200 instead of handing out block 100 twice.
                    const std::int32_t last = GenerateFile(*component, id, wroteSomething);
                    // The next block of a hundred above both this one's start and its last ID, so that a
                    // component with more lines than its block never repeats an ID.
                    id = NextBlock(std::max(id, last));
                }
            }
            // There is no stream when no component of the project has a designer.
            if (stream_) {
                stream_->Close();
                stream_.reset();
            }
            // Announced only after the last stream is closed, so that whoever is told finds
            // complete files.
            for (const auto& path : written_) os::NoteFileWritten(path);
        } catch (...) {
            // A stream left open here would make the next run with one file add to the old file
            // instead of creating its own. The error then goes on to the outer handler, which
            // reports it.
            stream_.reset();
            forms::Screen().SetMousePointer(forms::vbDefault);
            throw;
        }
        forms::Screen().SetMousePointer(forms::vbDefault);
        done = true;
    });
    if (done) vb::Quietly([&] { Unload(); });
}

// ---- the host's entries -------------------------------------------------------------------------------------

namespace formtools {

void CloseStringsWriter() { modGeneral::WindowSlot<frmStringsWriter>::Release(); }

frmStringsWriter* StringsWriter() { return modGeneral::WindowSlot<frmStringsWriter>::Get(); }

void LaunchStringsWriter(host::tools::Launch& launch) {
    // A closed window opens afresh: its boxes start unticked at each opening.
    frmStringsWriter& window = modGeneral::WindowSlot<frmStringsWriter>::Current();
    vb::Quietly([&] { modGeneral::LoadFormPosition(window, frmStringsWriter::kPositionId); });
    // Has to be set before the window is shown, since the commands use it without a check. It
    // comes after the window has been created and placed, which is why cboSelection_Click reads
    // the global instead.
    window.vbInstance = launch.vbe;
    vb::Quietly([&] { window.Show(forms::vbModeless); });
}

}  // namespace formtools
