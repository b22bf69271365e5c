/*
 * Shows a two-page setup window: one page edits the help compiler's path and the documentor's
 * check-box options, the other edits the HTML page templates. Form_Load fills both pages. The
 * table kBoxes drives loading, saving, captions and tab stops of the check boxes, so these steps
 * stay in agreement. OK stores the path, the boxes and the window position; template text takes a
 * separate route and reaches its file only through cmdUpdate_Click. The type picked in cboTypes
 * selects both the template file and the list of elements that can be inserted. Loading a template
 * has to come before Update is disabled, because changing the text enables that button.
 */
#include "documentor/frmAutoDocumentorOptions.h"

#include <cmath>

#include "documentor/frmAutoDocumentor.h"
#include "platform/forms/User.h"
#include "platform/os/FileSystem.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "settings/SettingsTree.h"
#include "shared/Globals.h"
#include "shared/modGeneral.h"

namespace {

// Form_Resize hands both minimums to KeepMinimumSize. With them its arithmetic gives the tab strip
// and the template page the same sizes that the constructor sets, for example 7800 - 175 = 7625
// for the strip's width.
constexpr long kMinWidth = 7800;
constexpr long kMinHeight = 6510;
constexpr int kKeyF1 = 112;
constexpr int kDropdownList = 2;

// A check box of the General page: its caption, option value and the dialog's default.
struct Box {
    // A pointer to member rather than to a control, so the table can be constant and shared; each
    // method applies it to its own window with this->*.
    forms::CheckBox frmAutoDocumentorOptions::*control;
    // The & marks the access key. The caption is applied by tabOptions_Click, not by the
    // constructor, and is blanked while the Templates page is in front.
    const char* caption;
    const char* option;
    // Kept as text because it is passed to OptionText as the fallback and goes through the same
    // Trim and Val as a stored value.
    const char* defaultValue;
};
using D = frmAutoDocumentorOptions;
namespace o = documentor::option;
// A new check box needs a row here, a position in the constructor and a place in the tab order
// list of tabOptions_Click; one in the right column also needs a pair in kRows, or it won't follow
// the window's width.
const Box kBoxes[] = {
    {&D::chkIncludeSourceCode, "In&clude Source Code", o::IncludeSourceCode, "1"},
    {&D::chkOnlyPublicMembers, "O&nly Public Members", o::OnlyPublicMembers, "0"},
    {&D::chkRemoveEmptyTables, "R&emove Empty Tables", o::RemoveEmptyTables, "1"},
    {&D::chkStats, "&Include Stats Page", o::IncludeStats, "0"},
    {&D::chkShowProgress, "Sho&w Progress", o::ShowProgress, "1"},
    {&D::chkSort, "&Sort Tables", o::SortTables, "0"},
    {&D::chkSelections, "&Remember Selections", o::RememberSelections, "0"},
    {&D::chkProcedures, "&Procedures", o::DefaultProcedures, "1"},
    {&D::chkProperties, "Proper&ties", o::DefaultProperties, "0"},
    {&D::chkModuleVariables, "Module Varia&bles", o::DefaultModuleVariables, "0"},
    {&D::chkEnums, "Enums", o::DefaultEnums, "0"},
    {&D::chkEvents, "E&vents", o::DefaultEvents, "0"},
    {&D::chkUDTs, "U&DTS", o::DefaultUDTs, "0"},
    {&D::chkConstants, "Const&ants", o::DefaultConstants, "0"},
    {&D::chkSourceCode, "&So&urce Code", o::DefaultSourceCode, "0"},
};

// The right-column boxes and their left-column partners.
const std::pair<forms::CheckBox D::*, forms::CheckBox D::*> kRows[] = {
    {&D::chkOnlyPublicMembers, &D::chkIncludeSourceCode}, {&D::chkShowProgress, &D::chkStats},
    {&D::chkSort, &D::chkRemoveEmptyTables},             {&D::chkSourceCode, &D::chkProcedures},
    {&D::chkEvents, &D::chkProperties},                  {&D::chkConstants, &D::chkModuleVariables},
    {&D::chkUDTs, &D::chkEnums}};

// Call it only from inside a catch block: it picks up the exception being handled through
// std::current_exception, which is null anywhere else. The procedure name is added to the error's
// source before the report.
void ReportDialogError(std::string_view procedure) {
    vb::Error e = vb::ToError(std::current_exception());
    vb::AppendSource(e, "frmAutoDocumentorOptions", procedure);
    vb::ReportError(e);
}

}  // namespace

namespace documentor {

// Each text serves three purposes: the entry shown in cboTypes, the template's file name without
// ".html", and, in lower case, the key in TemplateElements. Changing one here therefore changes
// which file is opened and needs the matching key below.
const std::vector<std::string>& TemplateTypes() {
    static const std::vector<std::string> types = {"Description", "References", "Stats", "Overview",
                                                   "Procedures",  "Properties", "Module Variables",
                                                   "Events",      "UDTs",       "Enums"};
    return types;
}

// The lookup ignores the case of the type, so "Module Variables" finds the key "module variables".
// The result refers to a static list and stays valid after the call.
const std::vector<std::string>& TemplateElements(std::string_view type) {
    static const std::vector<std::pair<std::string, std::vector<std::string>>> elements = {
        {"procedures",
         {"{ProcedureScope}", "{ProcedureName}", "{ProcedureDescription}", "{ProcedureParameters}",
          "{/ProcedureParameters}", "{ParametersPassingType}", "{ParametersName}", "{ParametersType}",
          "{ParametersOptional}", "{ProcedureReturns}", "{ProcedureAuthor}", "{ProcedureDate}",
          "{ProcedureCalledFrom}", "{ProcedureNote}", "{ProcedureHistory}", "{ProcedureCode}"}},
        {"properties",
         {"{PropertyName}", "{PropertyScope}", "{PropertyType}", "{PropertyDescription}", "{PropertyUsesErrorHandler}"}},
        {"module variables", {"{ModuleVariableName}", "{ModuleVariableScope}", "{ModuleVariableType}"}},
        {"udts", {"{UDTName}", "{UDTMembers}", "{/UDTMembers}", "{UDTMembersName}", "{UDTMembersType}"}},
        {"references",
         {"{References}", "{/References}", "{ReferencesFilename}", "{ReferencesVersion}", "{ReferencesDescription}"}},
        {"enums", {"{EnumName}", "{EnumMembers}", "{/EnumMembers}", "{EnumMembersName}", "{EnumMembersValue}"}},
        {"events",
         {"{EventName}", "{EventParameters}", "{/EventParameters}", "{EventParametersName}", "{EventParametersType}",
          "{EventParametersPassingType}"}},
        {"stats",
         {"{ProjectName}", "{StatsFormCount}", "{StatsStandardModuleCount}", "{StatsClassModuleCount}",
          "{StatsUserControlCount}", "{StatsPropertyPageCount}", "{StatsProceduresCount}", "{StatsConstsCount}",
          "{StatsEventsCount}", "{StatsPropertiesCount}", "{StatsModuleVariablesCount}",
          "{StatsDeclarationLinesCount}", "{StatsCommentLinesCount}", "{StatsCodeLinesCount}",
          "{StatsBlankLinesCount}"}},
        {"description",
         {"{Name}", "{Description}", "{Type}", "{HelpFile}", "{MajorVer}", "{MinorVer}", "{RevisionVer}",
          "{CompatibleMode}", "{CompatibleEXE32}"}},
        {"overview",
         {"{ModuleName}",       "{Procedures}",         "{/Procedures}",         "{ProceduresName}",
          "{ProceduresScope}",  "{ProceduresType}",     "{ProceduresReturn}",    "{Properties}",
          "{/Properties}",      "{PropertiesName}",     "{PropertiesScope}",     "{PropertiesDefinition}",
          "{ModuleVariables}",  "{/ModuleVariables}",   "{ModuleVariableName}",  "{ModuleVariableScope}",
          "{ModuleVariableType}", "{SourceCode}",       "{Constants}",           "{/Constants}",
          "{ConstantsName}",    "{ConstantsScope}",     "{ConstantsValue}",      "{Enums}",
          "{/Enums}",           "{EnumsName}",          "{EnumsScope}",          "{UDTs}",
          "{/UDTs}",            "{UDTsName}",           "{UDTsScope}",           "{Events}",
          "{/Events}",          "{EventsName}",         "{DefaultSelections}",   "{RemoveTables}"}},
    };
    // Returned for an unknown or blank type, so callers can loop over the result without a check;
    // LoadElements then leaves Add disabled.
    static const std::vector<std::string> none;
    // The keys above must be written in lower case, since only the argument is converted before
    // the comparison.
    const std::string lower = vb::LCase(type);
    for (const auto& [name, list] : elements)
        if (name == lower) return list;
    return none;
}

}  // namespace documentor

frmAutoDocumentorOptions::frmAutoDocumentorOptions() : Form("frmAutoDocumentorOptions") {
    Design([&] {
        SetCaption("Auto Documentor Setup");
        SetBorderStyle(forms::vbSizable);
        // Lets the form see keys before the focused control does, which Form_KeyDown needs to
        // catch F1 wherever the focus is.
        SetKeyPreview(true);
        SetClientSize(7680, 6090);
        tabOptions.SetTabs(2);
        tabOptions.SetTabsPerRow(2);
        tabOptions.SetTabCaption(0, "&General");
        tabOptions.SetTabCaption(1, "Te&mplates");
        tabOptions.Move(30, 30, 7625, 5660);
        fraSetup.Move(75, 360, 7450, 1020);
        lblCompiler.Move(120, 330, 3000, 195);
        txtFile.Move(120, 585, 6800, 315);
        cmdFile.SetCaption("...");
        cmdFile.Move(6990, 585, 360, 315);
        fraOptions.Move(75, 1410, 7450, 1590);
        fraDefault.Move(75, 3060, 7450, 1560);
        const long optionTops[] = {300, 585, 870, 1155};
        forms::CheckBox* optionLeft[] = {&chkIncludeSourceCode, &chkStats, &chkRemoveEmptyTables, &chkSelections};
        forms::CheckBox* optionRight[] = {&chkOnlyPublicMembers, &chkShowProgress, &chkSort};
        for (int i = 0; i < 4; ++i) optionLeft[i]->Move(165, optionTops[i], 2400, 195);
        // Boxes of the right column start 15 units below their row, and Form_Load then aligns them
        // with their left partners: chkShowProgress is placed at 600 and ends at 585, the top of
        // chkStats.
        for (int i = 0; i < 3; ++i) optionRight[i]->Move(5050, optionTops[i] + 15, 2300, 195);
        const long defaultTops[] = {285, 585, 885, 1200};
        forms::CheckBox* defaultLeft[] = {&chkProcedures, &chkProperties, &chkModuleVariables, &chkEnums};
        forms::CheckBox* defaultRight[] = {&chkSourceCode, &chkEvents, &chkConstants, &chkUDTs};
        for (int i = 0; i < 4; ++i) {
            defaultLeft[i]->Move(180, defaultTops[i], 2400, 195);
            defaultRight[i]->Move(5050, defaultTops[i] + 15, 2300, 195);
        }
        lblTypes.Move(60, 405, 1500, 195);
        cboTypes.Move(60, 675, 3725);
        // The list-only style keeps the text to one of the entries of TemplateTypes. TemplatePath
        // builds a file name from that text, so free typing here would reach the file system.
        cboTypes.SetStyle(kDropdownList);
        txtTemplate.Move(60, 1020, 7420, 4145);
        txtTemplate.SetMultiLine(true);
        txtTemplate.SetScrollBars(3);
        cboElements.Move(60, 5240, 3725, 330);
        cmdAdd.Move(3845, 5240, 885, 345);
        cmdUpdate.Move(5305, 5240, 1065, 345);
        // There is nothing to write until the text is edited; the Change handler of txtTemplate
        // turns the button on.
        cmdUpdate.SetEnabled(false);
        cmdClear.Move(6430, 5240, 1065, 345);
        cmdOK.SetCaption("OK");
        cmdOK.Move(5040, 5765, 1215, 345);
        cmdCancel.SetCaption("Cancel");
        cmdCancel.Move(6320, 5765, 1215, 345);
        // Makes Esc act as a click on this button.
        cmdCancel.SetCancel(true);
    });
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    cmdFile.Click = [this] { cmdFile_Click(); };
    txtFile.GotFocus = [this] { vb::Quietly([&] { modGeneral::SelectTextOnFocus(*this, txtFile); }); };
    tabOptions.TabClick = [this](int previous) { tabOptions_Click(previous); };
    cboTypes.Click = [this] { cboTypes_Click(); };
    cboTypes.Change = [this] { cboTypes_Click(); };
    txtTemplate.Change = [this] { vb::Quietly([&] { cmdUpdate.SetEnabled(true); }); };
    cmdAdd.Click = [this] { cmdAdd_Click(); };
    cmdUpdate.Click = [this] { cmdUpdate_Click(); };
    cmdClear.Click = [this] { cmdClear_Click(); };
    // The picker's text can only come from its list.
    cboElements.KeyPress = [](int& keyAscii) { keyAscii = 0; };
}

void frmAutoDocumentorOptions::Form_Load() {
    // While this is set, Load_Template_Code says nothing about a missing Templates folder, so a
    // person who only wants the General page isn't met by a message on opening the window.
    Loading = true;
    vb::Quietly([&] { tabOptions.SetTab(0); });
    // Called directly so that the captions, tab stops and tab order are set even if selecting page
    // 0 raises no click. The check boxes have no captions before this.
    vb::Quietly([&] { tabOptions_Click(0); });
    vb::Quietly([&] { Load_Options_From_Registry(); });
    vb::Quietly([&] {
        // The list must be filled before its first entry, "Description", can be selected.
        Load_Template_Types();
        cboTypes.SetListIndex(0);
    });
    for (const auto& [right, left] : kRows) vb::Quietly([&] { (this->*right).SetTop((this->*left).Top()); });
    vb::Quietly([&] { modGeneral::LoadFormPosition(*this, kPositionId); });
    Loading = false;
}

// Each value is read in its own guarded step, so one that can't be read or applied leaves the
// other boxes to load normally.
void frmAutoDocumentorOptions::Load_Options_From_Registry() {
    vb::Quietly([&] { txtFile.SetText(documentor::OptionText(documentor::option::CompilerPath, "")); });
    for (const Box& box : kBoxes) {
        vb::Quietly([&] {
            // Val turns the text into a number: "1" gives 1, while blank or non-numeric text gives
            // 0 and so clears the box.
            const std::string text = vb::Trim(documentor::OptionText(box.option, box.defaultValue));
            (this->*box.control).SetValue(static_cast<int>(vb::Val(text)));
        });
    }
}

// Stores the number of each box as text, the form Load_Options_From_Registry reads back. The
// compiler path isn't in kBoxes and is saved by cmdOK_Click.
void frmAutoDocumentorOptions::Update_Registry() {
    for (const Box& box : kBoxes)
        vb::Quietly([&] {
            vb::SaveSetting(globals::AppName, settings::kOptions, box.option, std::to_string((this->*box.control).Value()));
        });
}

void frmAutoDocumentorOptions::cmdOK_Click() {
    try {
        // Blanks alone count as no path. Answering No returns before anything is stored and leaves
        // the window open for a correction.
        if (vb::Trim(txtFile.Text()).empty() &&
            forms::MsgBox("Without the path Auto Documentor can't function!, save anyway?",
                          forms::vbYesNo + forms::vbExclamation) == forms::vbNo)
            return;
        // Not wrapped in Quietly, unlike the boxes: if the path can't be stored, the error is
        // reported and the window stays open because Unload is never reached.
        vb::SaveSetting(globals::AppName, settings::kOptions, documentor::option::CompilerPath, txtFile.Text());
        Update_Registry();
        // Only a normal window is recorded, so the bounds of a maximized or minimized one don't
        // replace the remembered position.
        if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
        Unload();
    } catch (...) {
        ReportDialogError("cmdOK_Click");
    }
}

void frmAutoDocumentorOptions::cmdCancel_Click() {
    vb::Quietly([&] { Unload(); });
}

void frmAutoDocumentorOptions::cmdFile_Click() {
    try {
        CommonDialog1.SetFilter("EXE Files (*.EXE)|*.exe|All (*.*)|*.*");
        // Filter entries count from 1, so this preselects the EXE files.
        CommonDialog1.SetFilterIndex(1);
        // With a path already entered, the file dialog starts in its folder with its name filled
        // in.
        if (!vb::Trim(txtFile.Text()).empty()) {
            CommonDialog1.SetInitDir(modGeneral::GetPath(txtFile.Text()));
            CommonDialog1.SetFileName(txtFile.Text());
        }
        CommonDialog1.ShowOpen();
        // A blank result leaves the path in the box as it was.
        if (!vb::Trim(CommonDialog1.FileName()).empty()) txtFile.SetText(CommonDialog1.FileName());
    } catch (...) {
        ReportDialogError("cmdFile_Click");
    }
}

// The argument is the page being left and isn't needed; the page now in front is read from the
// control. If that read fails, page stays 0 and the General page is set up.
void frmAutoDocumentorOptions::tabOptions_Click(int) {
    long page = 0;
    vb::Quietly([&] { page = tabOptions.CurrentTab(); });
    std::vector<forms::Control*> templates = {&cboTypes, &txtTemplate, &cboElements, &cmdAdd, &cmdUpdate, &cmdClear};
    std::vector<forms::Control*> general = {&txtFile, &cmdFile};
    // Taking the boxes from kBoxes means that a new row there gets its tab stop switched here
    // without further change.
    for (const Box& box : kBoxes) general.push_back(&(this->*box.control));
    // Numbers the controls from 0 in list order. The indexes are assigned in ascending order, and
    // each in its own guarded step, so one refusal doesn't stop the rest.
    auto order = [&](const std::vector<forms::Control*>& controls) {
        for (std::size_t i = 0; i < controls.size(); ++i)
            vb::Quietly([&] { controls[i]->SetTabIndex(static_cast<long>(i)); });
    };
    if (page == 0) {
        // Controls of the page behind must not take the focus when the person presses Tab.
        for (auto* c : templates) vb::Quietly([&] { c->SetTabStop(false); });
        for (auto* c : general) vb::Quietly([&] { c->SetTabStop(true); });
        order({&tabOptions, &fraSetup, &lblCompiler, &txtFile, &cmdFile, &fraOptions, &chkIncludeSourceCode,
               &chkOnlyPublicMembers, &chkStats, &chkShowProgress, &chkRemoveEmptyTables, &chkSort, &chkSelections,
               &fraDefault, &chkProcedures, &chkUDTs, &chkProperties, &chkConstants, &chkModuleVariables, &chkEvents,
               &chkEnums, &chkSourceCode, &cmdOK, &cmdCancel});
        vb::Quietly([&] { fraSetup.SetCaption("He&lp Compiler"); });
        vb::Quietly([&] { lblCompiler.SetCaption("&Help Compiler Location:"); });
        vb::Quietly([&] { fraOptions.SetCaption("&Options"); });
        vb::Quietly([&] { fraDefault.SetCaption("Overview De&fault Selections"); });
        for (const Box& box : kBoxes) vb::Quietly([&] { (this->*box.control).SetCaption(box.caption); });
        for (forms::Label* l : {&lblTypes}) vb::Quietly([&] { l->SetCaption(""); });
        // Blank captions take the access keys of the hidden page out of play. Both pages use some
        // of the same letters: Alt+T belongs to "Proper&ties" here and to "&Types:" on the
        // Templates page, and L to "He&lp Compiler" and "C&lear".
        for (forms::CommandButton* b : {&cmdAdd, &cmdUpdate, &cmdClear}) vb::Quietly([&] { b->SetCaption(""); });
    } else if (page == 1) {
        for (auto* c : general) vb::Quietly([&] { c->SetTabStop(false); });
        for (auto* c : templates) vb::Quietly([&] { c->SetTabStop(true); });
        vb::Quietly([&] { tabOptions.SetTabIndex(0); });
        order({&tabOptions, &lblTypes, &cboTypes, &txtTemplate, &cboElements, &cmdAdd, &cmdUpdate, &cmdClear, &cmdOK,
               &cmdCancel});
        for (forms::Frame* f : {&fraSetup, &fraOptions, &fraDefault}) vb::Quietly([&] { f->SetCaption(""); });
        vb::Quietly([&] { lblCompiler.SetCaption(""); });
        for (const Box& box : kBoxes) vb::Quietly([&] { (this->*box.control).SetCaption(""); });
        vb::Quietly([&] { lblTypes.SetCaption("&Types:"); });
        vb::Quietly([&] { cmdAdd.SetCaption("Add"); });
        vb::Quietly([&] { cmdUpdate.SetCaption("&Update"); });
        vb::Quietly([&] { cmdClear.SetCaption("C&lear"); });
    }
}

void frmAutoDocumentorOptions::Form_Resize() {
    // Every step runs even when an earlier one fails, so a single refused size doesn't leave the
    // rest of the layout undone, and the last step still turns redrawing back on.
    vb::ResumeNext step;
    step([&] { SetAutoRedraw(false); });
    // Comes before the layout steps because they all derive from the window's width and height.
    step([&] { KeepMinimumSize(kMinWidth, kMinHeight); });
    // The widths form a chain, so the order of these steps matters. At the minimum width of 7800
    // the tab strip gets 7625, fraSetup 7450, cmdFile a left edge of 6990 and txtFile a width of
    // 6800.
    step([&] { tabOptions.SetWidth(Width() - 175); });
    step([&] { tabOptions.SetHeight(Height() - 850); });
    step([&] { fraSetup.SetWidth(tabOptions.Width() - 175); });
    step([&] { fraOptions.SetWidth(fraSetup.Width()); });
    step([&] { fraDefault.SetWidth(fraSetup.Width()); });
    // Only the right box of each pair moves; the left column keeps its place. With fraSetup at
    // 7450 the left edge is 5050, which leaves 100 units beside a box 2300 wide.
    for (const auto& [right, left] : kRows)
        step([&] { (this->*right).SetLeft(std::lround(fraSetup.Width() - 2400.0)); });
    step([&] { cmdFile.SetLeft(fraSetup.Width() - 460); });
    step([&] { txtFile.SetWidth(cmdFile.Left() - 190); });
    step([&] { cboTypes.SetWidth(fraSetup.Width() / 2); });
    step([&] { cboElements.SetWidth(fraSetup.Width() / 2); });
    step([&] { cmdAdd.SetLeft(cboElements.Left() + cboElements.Width() + 60); });
    step([&] { txtTemplate.SetWidth(fraSetup.Width() - 30); });
    // The text box takes the height left after the rows above and below it: a window height of
    // 6510 gives a tab strip of 5660 and a text box of 4145.
    step([&] { txtTemplate.SetHeight(tabOptions.Height() - 1515); });
    step([&] { cmdClear.SetLeft(txtTemplate.Left() + txtTemplate.Width() - 1050); });
    step([&] { cmdUpdate.SetLeft(cmdClear.Left() - 1125); });
    // Depends on the height just set: 1020 + 4145 + 75 = 5240. The three buttons then take their
    // top from cboElements, so the row stays level.
    step([&] { cboElements.SetTop(txtTemplate.Top() + txtTemplate.Height() + 75); });
    step([&] {
        cmdUpdate.SetTop(cboElements.Top());
        cmdClear.SetTop(cboElements.Top());
        cmdAdd.SetTop(cboElements.Top());
    });
    step([&] { cmdCancel.SetLeft(Width() - 1360); });
    step([&] { cmdOK.SetLeft(cmdCancel.Left() - 1280); });
    step([&] { cmdCancel.SetTop(tabOptions.Height() + 75); });
    step([&] { cmdOK.SetTop(cmdCancel.Top()); });
    step([&] { SetAutoRedraw(true); });
}

void frmAutoDocumentorOptions::Form_KeyDown(int& keyCode, int) {
    if (keyCode == kKeyF1)
        vb::Quietly([&] { modGeneral::ShowHelpTopic(static_cast<long>(hWnd()), "AutoDocumentorOptions.html"); });
}

// ---- the template editor

std::string frmAutoDocumentorOptions::TemplatePath() const {
    // Used for both reading and writing, so the text shown always belongs to the file named by
    // cboTypes; "Module Variables" gives "\Templates\Module Variables.html" below the add-in's
    // folder.
    return globals::AddInFolder() + "\\Templates\\" + cboTypes.Text() + ".html";
}

void frmAutoDocumentorOptions::Load_Template_Types() {
    for (const auto& type : documentor::TemplateTypes()) cboTypes.AddItem(type);
}

void frmAutoDocumentorOptions::cboTypes_Click() {
    vb::Quietly([&] { Load_Template_Code(); });
    // Must follow the load: setting the text raises Change, which enables Update although the
    // person has edited nothing.
    vb::Quietly([&] { cmdUpdate.SetEnabled(false); });
    vb::Quietly([&] { LoadElements(); });
}

void frmAutoDocumentorOptions::Load_Template_Code() {
    // Cleared first so that a failed load can't leave the previous type's text under the new
    // type's name, where Update would write it into the wrong file.
    vb::Quietly([&] { txtTemplate.SetText(""); });
    try {
        os::FileSystemObject files;
        const std::string text = files.OpenTextFile(TemplatePath(), os::ForReading, false)->ReadAll();
        txtTemplate.SetText(text);
    } catch (...) {
        vb::Error e = vb::ToError(std::current_exception());
        // 76 is Visual Basic's "Path not found". The folder is also looked up directly, in case
        // its absence was raised under another number.
        bool folderMissing = e.Number == 76;
        vb::Quietly([&] { folderMissing = folderMissing || !os::PathExists(globals::AddInFolder() + "\\Templates"); });
        if (folderMissing) {
            if (Loading) return;
            forms::Refuse("Template not found, you can download the supplied templates from the Qorvex website, " +
                              documentor::OptionText(documentor::kTemplatesAddressOption, documentor::kTemplatesAddress) +
                              ".",
                          forms::vbOKOnly + forms::vbExclamation);
            return;
        }
        // Reached when the folder exists but the template can't be read, for example because that
        // one file is missing. This is reported during loading as well.
        vb::AppendSource(e, "frmAutoDocumentorOptions", "Load_Template_Code");
        vb::ReportError(e);
    }
}

void frmAutoDocumentorOptions::LoadElements() {
    try {
        cboElements.Items().Clear();
        cboElements.SetText("");
        // Off until the list is known to have an entry, so an empty list or an error midway leaves
        // nothing to insert.
        cmdAdd.SetEnabled(false);
        for (const auto& element : documentor::TemplateElements(cboTypes.Text())) cboElements.Items().Add(-1, {}, element);
        if (cboElements.Items().Count() > 0) {
            cmdAdd.SetEnabled(true);
            cboElements.SetText(cboElements.Items()(1L).Text);
            // Setting the text alone isn't enough: cmdAdd_Click reads the selected item, not the
            // text shown.
            cboElements.SetSelectedItem(&cboElements.Items()(1L));
            cboElements.Refresh();
        }
    } catch (...) {
        ReportDialogError("LoadElements");
    }
}

void frmAutoDocumentorOptions::cmdAdd_Click() {
    // The element goes in at the caret (replacing a selection) straight through the text box: the
    // clipboard keeps what the person put there.
    std::string element;
    vb::Quietly([&] {
        if (auto* item = cboElements.SelectedItem()) element = item->Text;
    });
    // Without a selected element the text box keeps its selection; inserting an empty string would
    // delete it.
    if (element.empty()) return;
    vb::Quietly([&] { txtTemplate.SetFocus(); });
    vb::Quietly([&] { txtTemplate.SetSelText(element); });
}

void frmAutoDocumentorOptions::cmdClear_Click() {
    // Empties the editor only. The file keeps its content until Update is clicked.
    vb::Quietly([&] { txtTemplate.SetText(""); });
}

void frmAutoDocumentorOptions::cmdUpdate_Click() {
    try {
        if (WindowState() == forms::vbNormal) vb::Quietly([&] { modGeneral::SaveFormPosition(*this, kPositionId); });
        const std::string folder = globals::AddInFolder() + "\\Templates";
        // The folder isn't created here; its absence is raised as error 76 and reported by the
        // handler below.
        if (!os::PathExists(folder)) vb::Raise(76);
        // Replaces the whole file with the text of the editor.
        os::WriteAllBytes(TemplatePath(), txtTemplate.Text());
        // Reached only after a successful write, so after a failure the button stays enabled and
        // the person can try again.
        cmdUpdate.SetEnabled(false);
    } catch (...) {
        ReportDialogError("cmdUpdate_Click");
    }
}
