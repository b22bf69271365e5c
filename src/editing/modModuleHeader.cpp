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
#include "settings/Options.h"
#include "shared/Globals.h"
#include "shared/modGeneral.h"

namespace modConnect {

namespace {

// The template value of a component type; "" for the types that have none.
std::string_view TemplateValue(long type) {
    switch (type) {
        case 5:
        case 6: return "ghj456hgjsdfg";
        case 1: return "sfdgyu65kdsfgdf";
        case 2: return "fgdg982hgfhfgherag";
        case 7: return "serhgb67alf";
        case 8: return "fdsgsdfhgsdf76g";
        default: return {};
    }
}

}  // namespace

void AddModuleHeader(const std::shared_ptr<vbide::VBComponent>& component) {
    if (vb::Val(settings::OptionText("ouloi45lwefwd", "0")) != 1 || !vb::IsNumeric(settings::OptionText("ouloi45lwefwd", "0"))) return;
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
    if (header.find("<Date>") != std::string::npos)
        header = vb::Replace(header, "<Date>", vb::Format(vb::Now(), settings::OptionText("DefDF17", "dd mmm yyyy")));
    if (vb::Trim(header).empty()) return;
    auto module = component->CodeModule();
    if (!module) vb::Raise(91);
    module->InsertLines(1, header);
}

}  // namespace modConnect
