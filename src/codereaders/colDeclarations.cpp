/*
 * Builds a declaration record from nine texts, stores it under an optional key and hands the same
 * shared record back.
 */
#include "codereaders/colDeclarations.h"

#include <utility>

colDeclarations::Record colDeclarations::Add(std::string Original_Name, std::string Updated_Name,
                                             std::string Original_Prefix, std::string Updated_Prefix,
                                             std::string Variable_Type, std::string Scope, std::string Project,
                                             std::string Class, std::string Just_Original_Prefix,
                                             std::string_view sKey) {
    // The values follow the field order of clsDeclaration, not the parameter order; all are
    // strings, so a swapped pair would still compile.
    auto record = std::make_shared<clsDeclaration>(clsDeclaration{
        std::move(Scope), std::move(Class), std::move(Project), std::move(Variable_Type), std::move(Original_Prefix),
        std::move(Updated_Prefix), std::move(Updated_Name), std::move(Original_Name), std::move(Just_Original_Prefix)});
    items_.Add(record, sKey);
    return record;
}
