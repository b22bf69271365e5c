// How the documentor window's procedures report a failure: the source extended by
// ".frmAutoDocumentor." + the procedure's name, shown in the documentor's error dialog with the
// procedure code, the module code, the number of the failing step and the procedure's arguments.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "codereaders/DocumentorErrors.h"
#include "platform/vb/Error.h"

namespace documentor {

inline void ReportFailure(vb::Error e, std::string_view procedure, long step, std::string procedureCode = {},
                          std::string moduleCode = {}, std::string parameters = {}) {
    vb::AppendSource(e, "frmAutoDocumentor", procedure);
    codereaders::ReportDocumentorError(
        e, {std::move(procedureCode), std::move(moduleCode), std::to_string(step), std::move(parameters)});
}

// The error being handled (inside a catch block) as the language's error object.
inline vb::Error CurrentError() { return vb::ToError(std::current_exception()); }

}  // namespace documentor
