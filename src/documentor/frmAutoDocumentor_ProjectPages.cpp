// The pages of the project as a whole: description, references and statistics.
#include "documentor/AutoDocumentorReports.h"
#include "documentor/PageText.h"
#include "documentor/frmAutoDocumentor.h"
#include "documentor/modAutoDocumentor.h"
#include "platform/os/FileSystem.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "shared/Globals.h"

using documentor::pages::Html;
using documentor::pages::ReplaceTokens;

namespace {

// The value of the project file's line "key=value" (the first such line; the last line of the file
// needs no line end); "" when the file has no such line.
std::string ProjectFileValue(const std::string& text, std::string_view key) {
    // The equals sign is part of what is looked for, so "MajorVer" finds "MajorVer=2" but not a
    // longer key that begins with the same letters.
    const std::string start = std::string(key) + "=";
    std::size_t at = 0;
    // A last line without a line end is closed at the end of the text; `at` then becomes size plus
    // one and the loop stops. An empty text is looked at as one empty line and gives "".
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + at, end - at);
        // Project files may end their lines with CR and LF. Cutting at LF leaves the CR behind,
        // and it would become part of the value.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The value is returned as it stands, quotation marks included, which is why
        // GenerateDescription compares with quoted digits.
        if (line.substr(0, start.size()) == start) return std::string(line.substr(start.size()));
        at = end + 1;
    }
    return {};
}

}  // namespace

// During a run the folder was checked once and is held in workFolder_. Outside a run it is worked
// out and checked on each call, which can raise an error to the caller.
std::string frmAutoDocumentor::PagePath(std::string_view page) const {
    return (workFolder_.empty() ? CheckedWorkFolder() : workFolder_) + std::string(page);
}

// The tail starts with a backslash and is added to the add-in's folder. The file is opened without
// being created, so a missing template raises an error, which the page methods report as their
// step 1.
std::string frmAutoDocumentor::ReadTemplate(std::string_view tail) {
    os::FileSystemObject files;
    std::string text = files.OpenTextFile(globals::AddInFolder() + std::string(tail), os::ForReading, false)->ReadAll();
    // a page holds the project's text, so it names the project's code page as its charset
    const auto project = vbInstance ? vbInstance->ActiveVBProject() : nullptr;
    // Applied to templates ending in ".html", in any case, and only with a project at hand; other
    // texts are returned as read.
    if (project && vb::LCase(tail).ends_with(".html")) text = documentor::pages::InCharset(text, project->CodePage());
    return text;
}

// The bytes go out just as the text holds them, with no conversion, so they have to be in the
// charset that ReadTemplate put into the page.
void frmAutoDocumentor::WritePage(std::string_view page, const std::string& text) {
    os::WriteAllBytes(PagePath(page), text);
}

// Asks and records in one step: the first call with a key gives false and stores it, later calls
// give true. GenerateHelpFile empties the set at its start, so the answers hold for one run.
bool frmAutoDocumentor::ReportedTemplate(const std::string& key) { return !reported_.insert(key).second; }

// Joins two sources: the name, description, type and help file come from the project object, the
// version and compatibility from the text of the project file. Failures end here as a report, so
// the run goes on to the next page.
void frmAutoDocumentor::GenerateDescription() {
    long step = 1;
    try {
        auto project = vbInstance->ActiveVBProject();
        const std::string tmpl = ReadTemplate("\\Templates\\Description.html");
        step = 2;
        // GetVBPText gives "" after reporting a file it could not read, so the page is still made,
        // with its version fields blank.
        const std::string vbp = GetVBPText(project->FileName());
        step = 3;
        documentor::pages::Tokens tokens = {
            {"{Name}", Html(project->Name())},
            {"{Description}", Html(project->Description())},
            {"{Type}", Html(modAutoDocumentor::GetProjectTypeText(static_cast<long>(project->Type())))},
            {"{HelpFile}", Html(project->HelpFile())},
            {"{MajorVer}", Html(ProjectFileValue(vbp, "MajorVer"))},
            {"{MinorVer}", Html(ProjectFileValue(vbp, "MinorVer"))},
            {"{RevisionVer}", Html(ProjectFileValue(vbp, "RevisionVer"))},
        };
        std::string mode;
        const bool hasMode = tmpl.find("{CompatibleMode}") != std::string::npos;
        // The mode is looked up only when the template asks for it. The file holds it in quotation
        // marks, so "1" with its marks becomes Project; a value outside the three known ones is
        // shown unchanged.
        if (hasMode) {
            mode = ProjectFileValue(vbp, "CompatibleMode");
            if (mode == "\"1\"") mode = "Project";
            else if (mode == "\"0\"") mode = "No";
            else if (mode == "\"2\"") mode = "Binary";
            tokens.emplace_back("{CompatibleMode}", Html(mode));
        }
        // The token is added either way, so its placeholder doesn't stay in the page. The value is
        // blanked when the mode is shown as No; a template without the mode placeholder shows
        // whatever the file holds.
        tokens.emplace_back("{CompatibleEXE32}",
                            hasMode && mode == "No" ? std::string() : Html(ProjectFileValue(vbp, "CompatibleEXE32")));
        step = 4;
        WritePage("Description.html", ReplaceTokens(tmpl, tokens));
    } catch (...) {
        documentor::ReportFailure(documentor::CurrentError(), "GenerateDescription", step);
    }
}

// Expands one row block for the references, without the sorting or the empty-section flags of the
// overview page. The page is written once all rows are made, so an error on the way leaves no half
// page.
void frmAutoDocumentor::GenerateReferences() {
    long step = 1;
    try {
        auto project = vbInstance->ActiveVBProject();
        const std::string tmpl = ReadTemplate("\\Templates\\References.html");
        step = 2;
        auto block = documentor::pages::SplitBlock(tmpl, "References");
        if (!block)
            vb::Raise(documentor::pages::kBadTemplate, {},
                      "The template References.html has no {References} ... {/References} block.");
        step = 3;
        std::string rows;
        for (const auto& reference : *project->References()) {
            // The four values are read one by one because a reference whose library is missing can
            // fail on some of them. What fails stays empty and the row is still made: versions 2
            // and 0 give "2.0", and two failed reads give ".".
            std::string name, major, minor, description;
            vb::Quietly([&] { name = reference->Name(); });
            vb::Quietly([&] { major = std::to_string(reference->Major()); });
            vb::Quietly([&] { minor = std::to_string(reference->Minor()); });
            vb::Quietly([&] { description = reference->Description(); });
            rows += ReplaceTokens(block->row, {{"{ReferencesFilename}", Html(name)},
                                               {"{ReferencesVersion}", Html(major + "." + minor)},
                                               {"{ReferencesDescription}", Html(description)}});
        }
        step = 4;
        WritePage("References.html", block->head + rows + block->tail);
    } catch (...) {
        documentor::ReportFailure(documentor::CurrentError(), "GenerateReferences", step);
    }
}

void frmAutoDocumentor::GenerateStats() {
    long step = 1;
    try {
        auto project = vbInstance->ActiveVBProject();
        const std::string tmpl = ReadTemplate("\\Templates\\Stats.html");
        step = 2;
        modAutoDocumentor::StatsCounters c;
        // Counting is skipped unless the option's number is 1. The page is written all the same,
        // with the counters at their starting values.
        if (vb::Val(RunOption(documentor::option::IncludeStats, "0")) == 1)
            modAutoDocumentor::GetProjectStats(*project, true, c, nullptr);
        step = 3;
        // Counts are plain digits, so they go in without the Html step that the project name
        // needs.
        auto n = [](std::int32_t v) { return std::to_string(v); };
        const std::string text = ReplaceTokens(tmpl, {
                                                         {"{ProjectName}", Html(project->Name())},
                                                         {"{StatsBlankLinesCount}", n(c.lngBlankLines)},
                                                         {"{StatsClassModuleCount}", n(c.lngClassModuleCount)},
                                                         {"{StatsCodeLinesCount}", n(c.lngCodeLines)},
                                                         {"{StatsCommentLinesCount}", n(c.lngCommentLines)},
                                                         {"{StatsConstsCount}", n(c.lngConstsCount)},
                                                         {"{StatsDeclarationLinesCount}", n(c.lngDeclarationLines)},
                                                         {"{StatsEventsCount}", n(c.lngEventsCount)},
                                                         {"{StatsFormCount}", n(c.lngFormCount)},
                                                         {"{StatsModuleVariablesCount}", n(c.lngModuleVariableCount)},
                                                         {"{StatsProceduresCount}", n(c.lngProcCount)},
                                                         {"{StatsPropertiesCount}", n(c.lngPropsCount)},
                                                         {"{StatsStandardModuleCount}", n(c.lngStandModuleCount)},
                                                         {"{StatsUserControlCount}", n(c.lngUserControlCount)},
                                                         {"{StatsPropertyPageCount}", n(c.lngPropPageCount)},
                                                     });
        step = 4;
        WritePage("Stats.html", text);
    } catch (...) {
        documentor::ReportFailure(documentor::CurrentError(), "GenerateStats", step);
    }
}
