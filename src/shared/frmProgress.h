// The progress form of long passes: one bar for the projects of the pass, one for the modules of the
// current project. Its users fill the labels and bars themselves; Setup arranges the form for the
// kind of pass.
#pragma once

#include <string_view>

#include "platform/forms/CommonControls.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmProgress : public forms::Form {
public:
    frmProgress();

    // "ProjectOnly" hides the module pair, "ModuleOnly" the project pair (the module pair takes its
    // place); both give a window 1170 twips high. Any other text (the comparison is exact) changes
    // nothing.
    void Setup(std::string_view mode);

    forms::Label lblProject{*this, "lblProject"};
    forms::ProgressBar prgProject{*this, "prgProject"};
    forms::Label lblModule{*this, "lblModule"};
    forms::ProgressBar prgModule{*this, "prgModule"};
};
