// The defaults given to every control added to a form designer: the values stored for its ProgID under
// the active project, or else under "Any Project", after a question when the type's Confirm flag asks
// for one. A stored Name is numbered after the controls that already bear it; the Font sets the name
// and size of the control's font; every other value is set by its property's name.
#pragma once

#include <memory>

namespace vbide {
class VBE;
class VBControl;
}

namespace formtools {

// The controls sink's ItemAdded while the Control Defaulter is switched on. Reports nothing: each step
// that fails is skipped.
void evtControlHook_ItemAdded(const std::shared_ptr<vbide::VBE>& vbe, const std::shared_ptr<vbide::VBControl>& control);

}  // namespace formtools

namespace host::tools {
struct Launch;
}

namespace formtools {

// The host's entry for an added control.
void ControlDefaulterItemAdded(host::tools::Launch& launch);

}  // namespace formtools
