// The help project and the contents file of a run, and the compiler run on them.
#include <chrono>

#include "documentor/PageText.h"
#include "documentor/frmAutoDocumentor.h"
#include "documentor/modWinHandle.h"
#include "documentor/AutoDocumentorReports.h"
#include "platform/forms/User.h"
#include "platform/htmlhelp/HelpCompiler.h"
#include "platform/os/Interrupt.h"
#include "platform/os/Process.h"
#include "platform/os/Timers.h"
#include "platform/os/Window.h"
#include "platform/vb/Error.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "platform/forms/App.h"
#include "shared/Globals.h"

namespace {

// Line end of the project and contents files. In the contents file it goes before each added line,
// so the text ends without one.
constexpr const char* kCrLf = "\r\n";
constexpr const char* kNoCompiler =
    "You need to setup the location of the HTML Help Compiler (HHC.exe) in options!";

// The test is case-sensitive and counts the leading blank, so a bare "Overview.html" with its 13
// characters is not an overview page. The length test comes first because size() - 14 would wrap
// round on a shorter entry.
bool IsOverviewPage(const std::string& entry) {
    return entry.size() >= 14 && entry.compare(entry.size() - 14, 14, " Overview.html") == 0;
}

// The page lists may hold entries of nothing but blanks; every walk over a list here skips them.
bool IsBlank(const std::string& entry) { return vb::Trim(entry).empty(); }

// The count must not be negative: the cast would turn -1 into an enormous length.
std::string Tabs(int count) { return std::string(static_cast<std::size_t>(count), '\t'); }

// The line brings its own tabs, so callers hand it to their add lambda with a depth of 0; giving
// the depth there too would indent it twice.
std::string NameLine(int tabs, const std::string& name) {
    return Tabs(tabs) + "<param name=\"Name\" value=\"" + name + "\">";
}


}  // namespace

// Writes the style sheet, the .hhp project and the .hhc contents file into the work folder, all
// before GenerateCHM runs the compiler on them. It reads the page lists, so the pages must have
// been generated and listed first. A failure is reported here and does not reach the caller.
void frmAutoDocumentor::GenerateCHMFiles() {
    // Number of the step under way, advanced by hand so that the failure report can tell where the
    // run stopped.
    long line = 1;
    try {
        const std::string name = vbInstance->ActiveVBProject()->Name();
        const std::string& addIn = globals::AddInFolder();
        // Falls back on CheckedWorkFolder while no work folder is set. File names are appended
        // directly to the result, so it has to end in a path separator.
        const std::string work = workFolder_.empty() ? CheckedWorkFolder() : workFolder_;
        os::FileSystemObject files;
        files.CopyFile(addIn + "\\Templates\\Styles.css", work + "Styles.css", true);

        line = 2;
        // the help file is compiled in the project's code page, the one of the language it names
        const std::string project =
            documentor::pages::InLanguage(ReadTemplate("\\Templates\\CHM.hhp"), vbInstance->ActiveVBProject()->CodePage());
        line = 3;
        // The description and references pages are in no page list, so they are put in front by
        // hand.
        std::string fileList = std::string("Description.HTML") + kCrLf + "References.HTML" + kCrLf;
        for (const auto& entry : FormsFileList.Items)
            if (!IsBlank(entry)) fileList += entry + kCrLf;
        line = 4;
        // Both files are named after the project. GenerateCHM builds the same .hhp name again from
        // the work folder and the project name, so the two must change together.
        os::WriteAllBytes(work + name + ".hhp",
                          documentor::pages::ReplaceTokens(project, {{"{ProjectName}", name}, {"{Files}", fileList}}));

        line = 5;
        std::string hhc = "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\"> ";
        // Appends one line at the given tab depth, starting with the line break; the text built so
        // far therefore needs no line end of its own.
        auto add = [&](int tabs, const std::string& text) { hhc += kCrLf + Tabs(tabs) + text; };
        add(0, "<HTML>");
        add(0, "<HEAD>");
        add(0, "<meta name=\"GENERATOR\" content=\"Microsoft&reg; HTML Help Workshop 4.1\">");
        add(0, "<!-- Sitemap 1.0 -->");
        add(0, "</HEAD><BODY> ");
        add(0, "<OBJECT type=\"text/site properties\">");
        add(1, "<param name=\"Window Styles\" value=\"0x800025\"> ");
        add(1, " <param name=\"ImageType\" value=\"Folder\"> ");
        add(0, "</OBJECT> ");
        add(0, "<UL> ");
        // The project is the single top entry. The list opened below it holds the fixed pages and
        // the component groups, and is closed after the last group.
        add(1, "<LI> <OBJECT type=\"text/sitemap\"> ");
        add(0, NameLine(2, name));
        add(2, "</OBJECT>");
        add(1, "<UL> ");
        auto projectPage = [&](const std::string& title, const std::string& page) {
            add(2, "<LI> <OBJECT type=\"text/sitemap\"> ");
            add(3, "<param name=\"Name\" value=\"" + title + "\"> ");
            add(3, "<param name=\"Local\" value=\"" + page + "\"> ");
            add(3, "</OBJECT>");
        };
        projectPage("Description", "Description.html");
        projectPage("References", "References.html");
        // The statistics page gets an entry only when the option reads as the number 1, so that
        // the contents do not point to a page the run was not asked for.
        if (vb::Val(RunOption(documentor::option::IncludeStats, "0")) == 1) projectPage("Stats", "Stats.html");
        add(1, "");
        line = 6;
        // The order of these calls is the order of the groups in the contents tree. Each call
        // appends to the same string, and a list without pages adds nothing.
        ProduceHHCComponent(hhc, "Forms", FormsFileList);
        ProduceHHCComponent(hhc, "Modules", ModulesFileList);
        ProduceHHCComponent(hhc, "Classes", ClassesFileList);
        ProduceHHCComponent(hhc, "Designers", DesignersFileList);
        ProduceHHCComponent(hhc, "Property Pages", PropertyPagesFileList);
        ProduceHHCComponent(hhc, "User Controls", UserControlsFileList);
        add(1, "</UL>");
        add(0, "</UL>");
        add(0, "</BODY></HTML>");
        line = 7;
        os::WriteAllBytes(work + name + ".hhc", hhc);
    } catch (...) {
        documentor::ReportFailure(documentor::CurrentError(), "GenerateCHMFiles", line);
    }
}

// Appends one group to the contents text: a heading, then its pages, with member pages one level
// below the overview page they follow. The nesting comes from list order alone, so a component's
// overview must stand in the list ahead of its member pages.
void frmAutoDocumentor::ProduceHHCComponent(std::string& strHHC, const std::string& strName,
                                            documentor::PageList& list) {
    try {
        bool any = false;
        // Looks for a real entry before writing anything, since a list of blanks would otherwise
        // leave a heading with nothing under it.
        for (const auto& entry : list.Items)
            if (!IsBlank(entry)) any = true;
        if (!any) return;
        const std::string prefix = (workFolder_.empty() ? CheckedWorkFolder() : workFolder_);
        auto add = [&](int tabs, const std::string& text) { strHHC += kCrLf + Tabs(tabs) + text; };
        add(1, "<LI> <OBJECT type=\"text/sitemap\">");
        add(0, NameLine(2, strName));
        add(2, "</OBJECT>");
        add(1, "<UL>");
        // 0 until an overview has been met, 1 while its sublist is open. For "A Overview.html",
        // "Module (A) Enum (E).html", "B Overview.html", A is written at depth 2 and opens a
        // sublist, E goes to depth 3, and B closes that sublist before it is written at depth 2
        // and opens its own.
        int indent = 0;
        for (const auto& entry : list.Items) {
            if (IsBlank(entry)) continue;
            const bool overview = IsOverviewPage(entry);
            if (overview && indent == 1) add(2, "</UL>");
            if (overview) indent = 0;
            // An overview keeps its file name without the extension as its title; a member page is
            // shortened to its kind and name.
            const std::string title = overview ? vb::Replace(entry, ".html", "") : GetFriendlyName(entry);
            add(2 + indent, "<LI> <OBJECT type=\"text/sitemap\">");
            add(0, NameLine(3 + indent, title));
            // Component pages are given with the work folder in front, unlike the fixed project
            // pages, which are given by bare name.
            add(3 + indent, "<param name=\"Local\" value=\"" + prefix + entry + "\">");
            add(3 + indent, "</OBJECT>");
            if (overview) {
                indent = 1;
                add(2, "<UL>");
            }
        }
        // The last overview has no successor to close its sublist, so it is closed here; a list
        // without overviews never opened one.
        if (indent == 1) add(2, "</UL>");
        add(1, "</UL>");
    } catch (...) {
        // The failure stops here, so the caller goes on with the next group; what this group had
        // already appended stays in the text.
        documentor::ReportFailure(documentor::CurrentError(), "ProduceHHCComponent", 1, {}, {},
                                  "strHHC - " + strHHC + "strName - " + strName);
    }
}

// Turns a member page's file name into its title by dropping everything through the first ")",
// then the ending and the remaining "(". "Module (Form1) Procedure (Load).html" becomes "
// Procedure Load", with the leading blank kept. A name without ")" comes back unchanged, and a
// failure gives an empty title.
std::string frmAutoDocumentor::GetFriendlyName(const std::string& strFilename) {
    std::string text = strFilename;
    try {
        const std::size_t close = text.find(')');
        if (close == std::string::npos) return text;
        text = text.substr(close + 1);
        text = vb::Replace(text, ").html", "");
        text = vb::Replace(text, "(", "");
        return text;
    } catch (...) {
        documentor::ReportFailure(documentor::CurrentError(), "GetFriendlyName", 1, {}, {}, "strFilename - " + text);
        return {};
    }
}

namespace {

// How a compiler ended, from the status its exit was collected with (128 + the signal that ended it).
std::string CompilerEnd(long status) {
    constexpr long kSignalled = 128;
    // Statuses 129 to 191 count as signals, so 137 reads "ended by signal 9"; 128 itself and
    // anything from 192 up is shown as a plain exit status.
    if (status > kSignalled && status < kSignalled + 64) return "ended by signal " + std::to_string(status - kSignalled);
    if (status < 0) return "its exit status is not known";
    return "exit status " + std::to_string(status);
}

}  // namespace

// Seconds the compiler may take. A blank option, text that is no number, zero and negative values
// all give the default, so the limit cannot be switched off through the option.
long frmAutoDocumentor::CompilerTimeout() {
    const std::string text = vb::Trim(documentor::OptionText(documentor::option::CompilerTimeout, ""));
    long seconds = 0;
    if (!text.empty() && vb::Quietly([&] { seconds = vb::CLng(text); }) && seconds > 0) return seconds;
    return documentor::kDefaultCompilerTimeout;
}

// Compiles the project written by GenerateCHMFiles, keeping the form painted while it waits.
// Failures, the timeout included, end in the report at the bottom and are not passed on to the
// caller.
void frmAutoDocumentor::GenerateCHM() {
    long line = 1;
    try {
        const std::string compiler = RunOption(documentor::option::CompilerPath, "");
        if (vb::Trim(compiler).empty()) {
            forms::Refuse(kNoCompiler, forms::vbOKOnly + forms::vbExclamation, forms::App().EffectiveTitle());
            return;
        }
        line = 2;
        const std::string work = workFolder_.empty() ? CheckedWorkFolder() : workFolder_;
        const std::string name = vbInstance->ActiveVBProject()->Name();
        const std::string project = work + name + ".hhp";
        // Only a file this compiler run makes may replace the help file beside the project: one left by
        // an earlier run goes first, and so does what a compiler that was ended had written.
        const std::string compiled = work + name + ".chm";
        os::FileSystemObject files;
        // Deleting is quiet because there is often no such file, and its absence must not end the
        // run.
        const auto removeCompiled = [&] { vb::Quietly([&] { files.DeleteFile(compiled, true); }); };
        removeCompiled();
        const long seconds = CompilerTimeout();
        // Shared by both ways of running out of time, the deadline in the loop and the status
        // collected afterwards. It leaves by raising the error, so nothing after a call to it
        // runs.
        const auto timedOut = [&] {
            removeCompiled();
            vb::Raise(5, {},
                      "The help compiler did not finish within " + std::to_string(seconds) +
                          " seconds and was ended; the Options value \"" + documentor::option::CompilerTimeout +
                          "\" sets how many seconds it may take.");
        };
        line = 3;
        // The one time limit: the stand-in ends chmcmd at it, and a compiler that is not the stand-in is
        // ended here. Ended, or interrupted with the run, the compiler goes with every program it started.
        const long pid = htmlhelp::StartCompiler(compiler, project, seconds);
        // Must exist as soon as the process does, so that an interrupted run does not leave the
        // compiler behind; it holds its own copy of the process id.
        const os::InterruptCleanup endCompiler([pid] { htmlhelp::EndCompiler(pid); });
        line = 4;
        // Gives the compiler a second to open its window. The loop below takes a missing window as
        // the sign that it has closed, so asking at once could end the wait too early.
        os::Sleep(1000);
        os::DoEvents();
        line = 5;
        // A steady clock keeps the limit unaffected by changes to the system time. The count
        // starts after the first second's pause.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        // Asks about once a second whether the process still has a window. The deadline is tested
        // once a round, so the wait can overrun it by roughly one pause.
        for (long w = modWinHandle::GetWindowOfProcess(pid); w != 0; w = modWinHandle::GetWindowOfProcess(pid)) {
            line = 6;
            vb::Quietly([&] { Refresh(); });
            os::DoEvents();
            if (std::chrono::steady_clock::now() >= deadline) {
                // A compiler that never closes must not hold the IDE for ever.
                htmlhelp::EndCompiler(pid);
                timedOut();
            }
            os::Sleep(1000);
            vb::Quietly([&] { Refresh(); });
            os::DoEvents();
        }
        line = 7;
        // A vanished window does not tell how the compiler ended; only the collected status does,
        // and just 0 counts as success.
        const long status = os::WaitForProcess(pid, 0);
        if (status == htmlhelp::kTimedOut) timedOut();
        if (status != 0) {
            // What a compiler that failed (or was killed) wrote is no help file: the one beside the
            // project stays as it was.
            removeCompiled();
            vb::Raise(5, {},
                      "The help compiler failed (" + CompilerEnd(status) + "); " + name +
                          ".chm beside the project is kept as it was.");
        }
    } catch (...) {
        documentor::ReportFailure(documentor::CurrentError(), "GenerateCHM", line);
    }
}
