// The Register program's copy of the error form: the suite's form with its own, taller Close button.
#pragma once

#include "shared/frmVBError.h"

namespace comregtool {

class frmVBError : public ::frmVBError {
public:
    frmVBError();
};

// Shows the error on a fresh form of the program, modally.
void ShowErrorForm(const vb::Error& error);
// Makes it the reporter of vb::ReportError.
void InstallErrorForm();

}  // namespace comregtool
