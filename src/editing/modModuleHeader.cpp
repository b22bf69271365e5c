// The module header.
#include "editing/modModuleHeader.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/User.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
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

// The kind of a component type as the Module Headers tab lists it.
std::string_view KindName(long type) {
    switch (type) {
        case 5:
        case 6: return "a form";
        case 1: return "a standard module";
        case 2: return "a class";
        case 7: return "a property page";
        case 8: return "a user control";
        default: return "its kind";
    }
}

// The text's lines as the code module takes them in: split at CR LF, CR and LF.
std::vector<std::string_view> LinesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(from, i - from));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        from = i + 1;
    }
    lines.push_back(text.substr(from));
    return lines;
}

// The line is one the template's line expands to: its text outside the placeholders as it stands, any
// text where a placeholder stands (a header written by another author, for another project or on
// another day is a header all the same).
bool ExpandsTo(std::string_view templateLine, std::string_view line) {
    constexpr std::array<std::string_view, 3> kPlaceholders{"<Author>", "<Project>", "<Date>"};
    std::vector<std::string_view> literals;  // the text between placeholders
    std::size_t from = 0;
    for (;;) {
        std::size_t next = std::string_view::npos, size = 0;
        for (std::string_view p : kPlaceholders)
            if (const std::size_t at = templateLine.find(p, from); at < next) {
                next = at;
                size = p.size();
            }
        literals.push_back(templateLine.substr(from, next == std::string_view::npos ? std::string_view::npos : next - from));
        if (next == std::string_view::npos) break;
        from = next + size;
    }
    if (literals.size() == 1) return line == literals.front();
    if (!line.starts_with(literals.front()) || !line.substr(literals.front().size()).ends_with(literals.back()))
        return false;
    std::size_t at = literals.front().size();
    const std::size_t end = line.size() - literals.back().size();
    for (std::size_t i = 1; i + 1 < literals.size(); ++i) {
        at = line.find(literals[i], at);
        if (at == std::string_view::npos || at + literals[i].size() > end) return false;
        at += literals[i].size();
    }
    return at <= end;
}

// The code begins with the header the template expands to.
bool BeginsWithHeader(vbide::CodeModule& module, std::string_view templateText) {
    const std::vector<std::string_view> lines = LinesOf(templateText);
    if (static_cast<long>(lines.size()) > module.CountOfLines()) return false;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!ExpandsTo(lines[i], module.Line(static_cast<long>(i) + 1))) return false;
    return true;
}

}  // namespace

void AddModuleHeader(const std::shared_ptr<vbide::VBComponent>& component) {
    const std::string on = settings::OptionText(settings::option::kModuleHeader, "0");
    if (vb::Val(on) != 1 || !vb::IsNumeric(on)) {
        forms::NothingToDo("module headers are off: General Options, Module Headers tab, or qorvexplim settings set Options " +
                           std::string(settings::option::kModuleHeader) + " 1");
        return;
    }
    if (!component) vb::Raise(91);
    const std::string_view value = TemplateValue(component->Type());
    const std::string templateText = value.empty() ? std::string{} : settings::OptionText(value);
    std::string header = vb::Replace(templateText, "<Author>", modGeneral::GetCurrentUser());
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
    if (vb::Trim(header).empty()) {
        forms::NothingToDo(value.empty() ? component->Name() + " is of a kind that has no module header"
                                         : "the module header for " + std::string(KindName(component->Type())) +
                                               " is empty: write it on General Options' Module Headers tab");
        return;
    }
    auto module = component->CodeModule();
    if (!module) vb::Raise(91);
    // A module that begins with the header already keeps the one it has.
    if (BeginsWithHeader(*module, templateText)) {
        forms::NothingToDo(component->Name() + " begins with its module header already");
        return;
    }
    module->InsertLines(1, header);
}

}  // namespace modConnect
