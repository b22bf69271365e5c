// The class that a project's user control (.ctl) gives the controls placed from it on other designers:
// the extender properties and the public properties its code declares (see Conventions.h).
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/vbide/designer/ControlClasses.h"

namespace vbide {

class VBComponent;
class VBProject;

// The class of the user control a Begin line names ("Mixed.ctlBadge": library, then class): the user
// control component of that name in the open project whose Name is the library, `own` looked at first.
// nullptr when no open project has it.
std::shared_ptr<const ControlClass> FindUserControlClass(const std::shared_ptr<VBProject>& own, std::string_view progId);

// The class of the user control component, under the ProgId.
std::shared_ptr<const ControlClass> UserControlClass(const VBComponent& control, std::string_view progId);

namespace usercontrol_Code {

// The public properties the code declares (physical line i of `count` by `line(i)`, 0-based), in the
// order of their first Property Get, Let or Set, each typed and with its default where the code reads
// it with one.
std::vector<DeclaredProperty> DeclaredProperties(long count, const std::function<std::string_view(long)>& line);

}  // namespace usercontrol_Code

}  // namespace vbide
