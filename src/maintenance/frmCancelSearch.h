// The small window shown while List My Callers searches: its one button stops the search.
#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace modVBIDEFunctions {
struct CallerSearchRun;
}

class frmCancelSearch : public forms::Form {
public:
    frmCancelSearch();

    forms::CommandButton cmdCancel{*this, "cmdCancel"};

    // The search that the button stops (none: the button only closes the window).
    void SetSearch(modVBIDEFunctions::CallerSearchRun* search) { search_ = search; }

private:
    void cmdCancel_Click();

    modVBIDEFunctions::CallerSearchRun* search_ = nullptr;
};
