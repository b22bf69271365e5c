#include "ide/modGeneral.h"

#include <string>

#include "ide/DocumentorErrors.h"
#include "ide/modCodeMaintainance.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/CodeModule.h"

namespace modGeneral {

long GetProcedureRealStartLine(vbide::CodeModule& module, long lngLineNo, bool fromAutoDocumentor) {
    return ide::DocumentorTrap(
        "modGeneral", "GetProcedureRealStartLine", fromAutoDocumentor, ide::OnError::Report,
        [&] { return ide::DocumentorErrorData{"", ide::ModuleCode(module), "1", "lngLineNo - " + vb::CStr(lngLineNo)}; },
        [&] {
            auto code = [&] {
                return vb::Trim(modCodeMaintainance::Remove_Comments(vb::Trim(module.Lines(lngLineNo, 1)), false));
            };
            // A compiler directive above the title ("#End If" of the region before, "#If" of its own) is
            // not the procedure's code: the search goes on to its title.
            for (std::string c = code(); c.empty() || c.front() == '#'; c = code()) ++lngLineNo;
            return lngLineNo;
        },
        0L);
}

}  // namespace modGeneral
