// Where the line readers send an error they trap while the auto documentor runs them: the documentor's
// error list. The documentor installs its window here; until it does, such errors go to the error form.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/vb/Error.h"

namespace vbide {
class CodeModule;
}

namespace codereaders {

// What the documentor's error list receives with the error: the code of the procedure being read, the
// code of the whole module, the number of the failing step as text, and the arguments of the call.
struct DocumentorErrorData {
    std::string ProcedureCode;
    std::string ModuleCode;
    std::string LineNumber;
    std::string Parameters;
};

using DocumentorReporter = std::function<void(const vb::Error&, const DocumentorErrorData&)>;

// Installs the documentor's error list (an empty function puts the default back).
void SetDocumentorReporter(DocumentorReporter reporter);

// Shows the error in the documentor's error list, modally; without one installed, in the error form.
void ReportDocumentorError(const vb::Error& error, const DocumentorErrorData& data);

// While one lives (a documentation run), a report equal to one shown before (the same error of the same
// reader with the same data: a broken declaration read for its page and again for the overview) is not
// shown again, so each fault is reported once.
class OneReportPerFault {
public:
    OneReportPerFault();
    ~OneReportPerFault();
    OneReportPerFault(const OneReportPerFault&) = delete;
    OneReportPerFault& operator=(const OneReportPerFault&) = delete;

    // The reports shown in the run in force; nullptr while none lives.
    static std::set<std::string>* Shown();

private:
    std::set<std::string> shown_;  // the outermost one's; one made inside it shares them
};

// The whole text of the module for a report ("" when it cannot be read).
std::string ModuleCode(vbide::CodeModule& module);

// The trap of a reader that takes a documentor flag: runs body; on an error appends "." + module + "." +
// procedure to its source and then, with the flag, shows it in the documentor's error list with what
// `data` gives and returns `fallback`; without the flag, raises it again (PassOn) or shows it in the
// error form and returns `fallback` (Report).
enum class OnError { PassOn, Report };
template <class F, class D, class R = std::invoke_result_t<F>>
R DocumentorTrap(std::string_view module, std::string_view procedure, bool fromAutoDocumentor, OnError onError,
                 D&& data, F&& body, R fallback = R{}) {
    try {
        return std::forward<F>(body)();
    } catch (...) {
        vb::Error e = vb::ToError(std::current_exception());
        vb::AppendSource(e, module, procedure);
        if (fromAutoDocumentor) ReportDocumentorError(e, std::forward<D>(data)());
        else if (onError == OnError::PassOn) vb::Throw(e);
        else vb::ReportError(e);
        return fallback;
    }
}

}  // namespace codereaders
