// What a --dry-run prints in place of the save: the patch of every file the run changed.
#pragma once

#include <cstddef>
#include <iostream>
#include <string>

#include "steps/Output.h"
#include "platform/vbide/VBE.h"

namespace qorvexplim {

// Writes the unified diff of every changed file on `out` (standard output), named relative to the folder of
// `firstProject` (the first project or group of the run), so that patch -p1 or git apply there gives the
// files a save would write; says through `printer` how many would change (`summary`: the --dry-run's line
// that nothing was saved). Answers how many files would change.
std::size_t PrintPatch(const vbide::VBE& vbe, const std::string& firstProject, const steps::Printer& printer,
                       bool summary = true, std::ostream& out = std::cout);

}  // namespace qorvexplim
