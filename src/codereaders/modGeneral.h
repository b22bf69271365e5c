// The line reader of the shared module modGeneral that skips the comment block above a procedure.
// (The module's other procedures are in shared/ and settings/.)
#pragma once

namespace vbide {
class CodeModule;
}

namespace modGeneral {

// The first line at or after lngLineNo that holds code (its text without quoted strings and comment is
// not blank, and it is no compiler directive): given a procedure's start line, its title. A search past the module's end fails: the error
// is reported (to the documentor's error list when fromAutoDocumentor) and the result is 0.
long GetProcedureRealStartLine(vbide::CodeModule& module, long lngLineNo, bool fromAutoDocumentor);

}  // namespace modGeneral
