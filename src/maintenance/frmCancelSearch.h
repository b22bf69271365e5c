// The small window shown while List My Callers searches: its one button stops the search.
#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmCancelSearch : public forms::Form {
public:
    frmCancelSearch();

    forms::CommandButton cmdCancel{*this, "cmdCancel"};

private:
    void cmdCancel_Click();
};
