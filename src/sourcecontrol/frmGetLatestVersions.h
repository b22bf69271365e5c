// Get Latest Versions: fetches, for every source-controlled project in scope, each file of the project and
// of its sub-projects that is missing locally or differs from the database and is checked out to nobody,
// reports each fetched file, and makes the IDE pick the new text up (the component reloaded; the project
// reloaded once, after its walk, when its project file changed or a file was missing). Unsaved IDE
// changes are never dropped without asking. A project open outside the user's working folder for it gets
// its files in its own folder, and the report says so.
#pragma once

#include "sourcecontrol/modSourceSafeReport.h"

class colFiles;

class frmGetLatestVersions : public SourceSafeReportWindow {
public:
    frmGetLatestVersions();

    // The whole run, on the window the launcher showed.
    void Do_Get_Latest_Versions();

private:
    void Do_Get(vss::VSSDatabase& database, colFiles& files, SourceSafeReportWindow& report, clsProject& project);
};

// The launcher's entry: the window (made on first use) gets the IDE, its position, is shown and runs.
void ShowGetLatestVersions(const std::shared_ptr<vbide::VBE>& vbe);
// Unloads the launcher's window and every report window.
void CloseGetLatestVersions();
frmGetLatestVersions* GetLatestVersionsWindow();
const std::vector<std::unique_ptr<SourceSafeReportWindow>>& GetLatestVersionsReports();
