#include "codereaders/modGeneral.h"

#include <string>

#include "codereaders/DocumentorErrors.h"
#include "codereaders/SourceText.h"
#include "codereaders/modCodeMaintainance.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/Text.h"

namespace modGeneral {

long GetProcedureRealStartLine(vbide::CodeModule& module, long lngLineNo, bool fromAutoDocumentor) {
    return codereaders::DocumentorTrap(
        "modGeneral", "GetProcedureRealStartLine", fromAutoDocumentor, codereaders::OnError::Report,
        [&] { return codereaders::DocumentorErrorData{"", codereaders::ModuleCode(module), "1", "lngLineNo - " + vb::CStr(lngLineNo)}; },
        [&] {
            // The first character of the line's code (comments and strings removed) that is not a space, or
            // none; the spaces around the line change nothing of it. Each line is read once.
            std::string line = module.Lines(lngLineNo, 1);
            constexpr int kNone = -1;
            auto start = [&]() -> int {
                // a comment is an apostrophe's or a Rem statement's ("Rem*** Unload ***")
                const std::string code =
                    modCodeMaintainance::Remove_Comments(vbide::code_Text::StripComment(line), false);
                const std::size_t first = code.find_first_not_of(' ');
                return first == std::string::npos ? kNone : static_cast<unsigned char>(code[first]);
            };
            // A compiler directive above the title ("#End If" of the region before, "#If" of its own) is
            // not the procedure's code: the search goes on to its title. A directive or a comment is one
            // logical line: the lines it goes on to with " _" are passed over with it.
            for (int c = start(); c == kNone || c == '#'; c = start()) {
                while (sourcetext::IsContinued(line)) line = module.Lines(++lngLineNo, 1);
                line = module.Lines(++lngLineNo, 1);
            }
            return lngLineNo;
        },
        0L);
}

}  // namespace modGeneral
