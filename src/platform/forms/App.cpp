#include "platform/forms/App.h"

#include "platform/vb/Error.h"

namespace forms {

std::string AppInfo::EffectiveTitle() const { return Title.empty() ? vb::ProjectName() : Title; }

AppInfo& App() {
    static AppInfo app;
    return app;
}

}  // namespace forms
