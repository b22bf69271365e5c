#include "codereaders/DocumentorErrors.h"

#include <optional>
#include <set>
#include <utility>

#include "platform/vbide/CodeModule.h"

namespace codereaders {

namespace {
DocumentorReporter& Installed() {
    static DocumentorReporter reporter;
    return reporter;
}
// The reports shown while a OneReportPerFault lives (empty while none does).
std::optional<std::set<std::string>>& Shown() {
    static std::optional<std::set<std::string>> shown;
    return shown;
}
}  // namespace

OneReportPerFault::OneReportPerFault() : owner_(!Shown()) {
    if (owner_) Shown().emplace();
}
OneReportPerFault::~OneReportPerFault() {
    if (owner_) Shown().reset();
}

void SetDocumentorReporter(DocumentorReporter reporter) { Installed() = std::move(reporter); }

void ReportDocumentorError(const vb::Error& error, const DocumentorErrorData& data) {
    if (Shown()) {
        const std::string key = std::to_string(error.Number) + '\0' + error.Source + '\0' + error.Description + '\0' +
                                data.ProcedureCode + '\0' + data.ModuleCode + '\0' + data.LineNumber + '\0' +
                                data.Parameters;
        if (!Shown()->insert(key).second) return;
    }
    if (Installed()) {
        Installed()(error, data);
        vb::NoteFault(error);
    }
    else vb::ReportError(error);
}

std::string ModuleCode(vbide::CodeModule& module) {
    std::string text;
    vb::Quietly([&] { text = module.Lines(1, module.CountOfLines()); });
    return text;
}

}  // namespace codereaders
