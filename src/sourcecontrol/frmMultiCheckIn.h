// Multi Check-In: checks in every file of the source-controlled projects in scope that is checked out
// to the run's user, after saving the IDE's copy, then checks it out again (Update SourceSafe on) or
// marks the component or project checked in (IconState 1). A file whose save failed is not checked in;
// the report names each file it leaves checked out, and why (not saved, checked out to another user).
// The files of the project's sub-projects (the members in folders below the project's) are handled too.
#pragma once

#include "sourcecontrol/modSourceSafeReport.h"

class colFiles;
namespace vss {
class VSSItem;
}
namespace vbide {
class VBProject;
class VBComponent;
}

class frmMultiCheckIn : public SourceSafeReportWindow {
public:
    frmMultiCheckIn();

    // The whole run, on the window the launcher showed.
    void HandleMultiCheckIns();

private:
    void PerformMultiCheckin(vss::VSSDatabase& database, SourceSafeReportWindow& report, colFiles& files,
                             vbide::VBProject& project, const std::string& runUser);
    // One file checked out to the run's user (`name`: as the report names it): the IDE's copy saved, the
    // file checked in, and out again or marked checked in.
    void CheckInOne(vss::VSSItem& item, const std::string& name, SourceSafeReportWindow& report, colFiles& files,
                    vbide::VBProject& project, bool update);
};

namespace modVBIDEFunctions {
// Saves the component once, the IDE's way, when it has unsaved changes; a failure is reported. True
// when the component's files hold its text afterwards.
bool Save_VBComponent(vbide::VBComponent& component);
}

void ShowMultiCheckIn(const std::shared_ptr<vbide::VBE>& vbe);
void CloseMultiCheckIn();
frmMultiCheckIn* MultiCheckInWindow();
const std::vector<std::unique_ptr<SourceSafeReportWindow>>& MultiCheckInReports();
