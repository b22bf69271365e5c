// The save of a run: every changed file of the open projects, as one transaction.
#pragma once

#include "steps/Output.h"
#include "platform/vbide/VBE.h"

namespace qorvexplim {

// Whether no file of a component of the open projects can be changed (read-only, or checked in).
bool EveryFileReadOnly(const vbide::VBE& vbe);

// One save for every project: nothing is replaced unless every file could be written, and a failure
// says which files were saved, through `printer`. Answers the exit status.
int SaveChanges(const vbide::VBE& vbe, const steps::Printer& printer);

}  // namespace qorvexplim
