#include "codereaders/modGeneral.h"

#include <string>

#include "codereaders/DocumentorErrors.h"
#include "codereaders/SourceText.h"
#include "codereaders/modCodeMaintainance.h"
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
            // not the procedure's code: the search goes on to its title. A directive or a comment is one
            // logical line: the lines it goes on to with " _" are passed over with it.
            for (std::string c = code(); c.empty() || c.front() == '#'; c = code()) {
                while (sourcetext::IsContinued(module.Lines(lngLineNo, 1))) ++lngLineNo;
                ++lngLineNo;
            }
            return lngLineNo;
        },
        0L);
}

}  // namespace modGeneral
