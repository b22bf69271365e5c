// What Get Latest Versions and Multi Check-In share: the report window (a locked report box and
// "&Close"), the run's set-up (the project list, the settings, the database opened as the run's user,
// with the messages for each way that fails), and the refusal of a second run while one yields to
// window messages.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class clsProject;
namespace vb {
struct Error;
}
namespace vss {
class VSSDatabase;
class VSSItem;
}
namespace vbide {
class VBE;
}

// The layout and texts of one kind of report window.
struct ReportWindowKind {
    std::string_view name;        // "frmGetLatestVersions"
    std::string_view caption;     // "Get Latest Versions"
    long designWidth, designHeight;
    long minWidth, minHeight;
    std::string_view positionId;  // "Get Latest Versions"
    std::string_view helpTopic;   // "GetLatestVersions.html"
};

class SourceSafeReportWindow : public forms::Form {
public:
    explicit SourceSafeReportWindow(const ReportWindowKind& kind);

    // Set by the launcher before the run.
    std::shared_ptr<vbide::VBE> vbInstance;
    // Filled by the run; the password is never kept here (it lives only inside the run).
    std::string SourceSafe_DB;
    std::string SourceSafe_User;
    std::string SourceSafe_Use_Current_User;

    // The report: the text replaced, or a line appended after CR LF; the box then shows its end.
    void SetReport(std::string text);
    void AppendLine(std::string_view line);
    void AppendText(std::string_view text);
    // True while a run writes into this window: its Close and its close box do nothing then.
    bool Running() const { return running_; }
    void SetRunning(bool running) { running_ = running; }

    void cmdClose_Click();

    forms::TextBox txtReport{*this, "txtReport"};
    forms::CommandButton cmdClose{*this, "cmdClose"};

protected:
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;

private:
    const ReportWindowKind& kind_;
    bool running_ = false;
};

namespace modSourceSafeReport {

// What one tool gives the shared run.
struct RunDefinition {
    const ReportWindowKind* kind;
    std::string_view toolName;      // "Get Latest Versions" (the dry-run and busy messages)
    std::string_view scopeKey;      // the scope's value name
    std::string_view autoCloseKey;  // the Auto Close option's value name
    std::string notInstalledText;   // the 429 message
    std::string_view errorObject;   // the error source's segment
    std::string_view errorProcedure;
    std::string heading;            // the report's first line (CR LF follows)
    bool restorePosition;           // whether the report window takes the stored position
    // Handles one project (its errors are its own); the database's CurrentProject is set.
    std::function<void(vss::VSSDatabase& database, SourceSafeReportWindow& report, clsProject& project,
                       const std::string& runUser)>
        perProject;
    // Makes a new report window of the tool.
    std::function<SourceSafeReportWindow&()> newReportWindow;
};

// The whole run on the launcher's window. Runs are refused while one is going on; under the host's
// --dry-run the tool says it writes files as it runs, and does nothing.
void Run(const RunDefinition& definition, SourceSafeReportWindow& launcherWindow);

// True while a run is going on.
bool RunInProgress();

// Lets pending window messages run.
void LetEventsRun();

// A file of the current project's tree in the database, with its name below the project: the project's
// own files, then those of its sub-projects, where the members in the folders below the project's lie
// (Forms\frmMain.frm is $/Project/Forms/frmMain.frm, named "Forms/frmMain.frm").
struct ProjectFile {
    std::shared_ptr<vss::VSSItem> item;
    std::string name;
};
// The files of the database's CurrentProject and of its sub-projects, in the database's order, the
// sub-projects walked in turn (never by recursion). Get Latest Versions and Multi Check-In both walk these.
std::vector<ProjectFile> ProjectFiles(vss::VSSDatabase& database);

// An error of one project's walk: the project-not-found message, or the error form with the segment.
void ReportProjectError(vb::Error error, std::string_view object, std::string_view procedure);

// The report windows of one tool: made by the runs, all closed at disconnection; closed ones are
// dropped when the next is made.
class ReportWindows {
public:
    template <class W>
    W& Make() {
        Prune();
        auto window = std::make_unique<W>();
        W& made = *window;
        windows_.push_back(std::move(window));
        return made;
    }
    void CloseAll();
    const std::vector<std::unique_ptr<SourceSafeReportWindow>>& All() const { return windows_; }

private:
    void Prune();
    std::vector<std::unique_ptr<SourceSafeReportWindow>> windows_;
};

}  // namespace modSourceSafeReport
