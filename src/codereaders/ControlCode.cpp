#include "codereaders/ControlCode.h"

#include <algorithm>

namespace controlcode {

namespace cn = vbide::code_Names;

std::vector<const cn::Declaration*> EventProcedures(const cn::Resolver& resolver, std::size_t designer,
                                                    const cn::Control& control,
                                                    const std::function<bool(std::string_view event)>& isEvent) {
    std::vector<const cn::Declaration*> out;
    for (const cn::Declaration& d : resolver.NamesOf(designer).Declarations()) {
        if (d.kind != cn::DeclKind::Procedure || resolver.EventControlOf(designer, d.name) != &control) continue;
        const std::string_view event = std::string_view(d.name).substr(d.name.rfind('_') + 1);
        if (event.empty() || (isEvent && !isEvent(event))) continue;
        out.push_back(&d);
    }
    return out;
}

std::optional<projectnames::NameEdit> RenameOf(const cn::Use& u, std::size_t designer, const cn::Control& control,
                                               const std::vector<const cn::Declaration*>& procedures,
                                               std::size_t oldSize, const std::string& newName) {
    const std::size_t at = u.token->column + (u.token->Bracketed() ? 1 : 0);
    if (u.meaning == cn::Meaning::Control && u.module == designer && u.control == &control)
        return projectnames::NameEdit{at, u.name.size(), newName};
    if (u.meaning == cn::Meaning::Declared && u.module == designer &&
        std::find(procedures.begin(), procedures.end(), u.declaration) != procedures.end())
        return projectnames::NameEdit{at, oldSize, newName};
    return std::nullopt;
}

}  // namespace controlcode
