// The module header.
#include "editing/modModuleHeader.h"

#include <string>

#include "platform/vb/Conversions.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "shared/Globals.h"
#include "shared/modGeneral.h"

namespace modConnect {

namespace {

// The template value of a component type; "" for the types that have none.
std::string_view TemplateValue(long type) {
    switch (type) {
        case 5:
        case 6: return settings::option::kModuleHeaderForm;
        case 1: return settings::option::kModuleHeaderStandard;
        case 2: return settings::option::kModuleHeaderClass;
        case 7: return settings::option::kModuleHeaderPropertyPage;
        case 8: return settings::option::kModuleHeaderUserControl;
        default: return {};
    }
}

}  // namespace

void AddModuleHeader(const std::shared_ptr<vbide::VBComponent>& component) {
    const std::string on = settings::OptionText(settings::option::kModuleHeader, "0");
    if (vb::Val(on) != 1 || !vb::IsNumeric(on)) return;
    if (!component) vb::Raise(91);
    const std::string_view value = TemplateValue(component->Type());
    std::string header = value.empty() ? std::string{} : settings::OptionText(value);
    header = vb::Replace(header, "<Author>", modGeneral::GetCurrentUser());
    if (header.find("<Project>") != std::string::npos) {
        auto vbe = globals::VBEInstance;
        auto project = vbe ? vbe->ActiveVBProject() : nullptr;
        if (!project) vb::Raise(91);
        header = vb::Replace(header, "<Project>", project->Name());
    }
    if (header.find("<Date>") != std::string::npos) {
        const std::string dateFormat = settings::OptionText(settings::option::kDateFormat, "dd mmm yyyy");
        header = vb::Replace(header, "<Date>", vb::Format(vb::Now(), dateFormat));
    }
    if (vb::Trim(header).empty()) return;
    auto module = component->CodeModule();
    if (!module) vb::Raise(91);
    module->InsertLines(1, header);
}

}  // namespace modConnect
