// The statistics window: one row per component of the active project and a totals row ("Project
// Stats"), or one row for the component selected in the IDE ("Module Stats"), and Export, which writes
// the rows as TAB-separated text to "<name>_Stats.txt" beside the project.
//
// Used once per opening (OpenStats): loaded, placed, given the IDE, filled by GetStats, shown modally
// when GetStats answered True, then unloaded.
#pragma once

#include <memory>
#include <string>

#include "platform/forms/CommonControls.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace vbide {
class VBE;
}

class frmStats : public forms::Form {
public:
    frmStats();

    // The IDE root object; set before GetStats.
    std::shared_ptr<vbide::VBE> vbInstance;
    // Fills the list for the mode text "Project Stats" or "Module Stats" and keeps the text. False when
    // the module mode found no selected component (the window is then not shown).
    bool GetStats(std::string caption);

    forms::Frame fraStats{*this, "fraStats"};
    forms::ListView lvwStats{fraStats, "lvwStats"};
    forms::CommandButton cmdExport{*this, "cmdExport"};
    forms::CommandButton cmdClose{*this, "cmdClose"};
    forms::ImageList ImageList1{*this, "ImageList1"};

protected:
    void Form_KeyDown(int& keyCode, int shift) override;
    void Form_Resize() override;

private:
    void ShowProjectStats();
    bool ShowModuleStats();
    void cmdExport_Click();
    void cmdClose_Click();
    void lvwStats_BeforeLabelEdit(int& cancel);

    std::string mstrCaption;
};

// The window's two modes (also their window-position ids).
inline constexpr const char* kProjectStats = "Project Stats";
inline constexpr const char* kModuleStats = "Module Stats";

// The launcher's use of the window for the mode text; every step ignores its own failure.
void OpenStats(const std::shared_ptr<vbide::VBE>& vbe, const std::string& caption);
