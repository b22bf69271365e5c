/*
 * Supplies the App object and works out the title when none is set.
 */
#include "platform/forms/App.h"

#include "platform/os/Immortal.h"
#include "platform/vb/Error.h"

namespace forms {

std::string AppInfo::EffectiveTitle() const { return Title.empty() ? vb::ProjectName() : Title; }

AppInfo& App() {
    return os::Immortal<AppInfo>();
}

}  // namespace forms
