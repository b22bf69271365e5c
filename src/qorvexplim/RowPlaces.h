// Where a report's row lies on disk: the file of the member it names, relative to the working folder,
// and the line in that file (the code pane shows neither the file's header nor the attribute lines of
// its members, so the pane's line is not the file's).
#pragma once

#include <memory>

#include "steps/ResultRows.h"

namespace vbide {
class VBE;
}

namespace qorvexplim {

// The locator of one printed result over the open projects (each module's lines learnt once a result).
steps::RowLocator FileLines(const std::shared_ptr<vbide::VBE>& vbe);
// The locator of the designers' controls over the open projects, for the Standards Monitor's rows.
steps::ControlLocator ControlLines(const std::shared_ptr<vbide::VBE>& vbe);

}  // namespace qorvexplim
