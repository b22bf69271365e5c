#include "codereaders/DocumentorErrors.h"

#include <set>
#include <utility>

#include "platform/vbide/code/CodeModule.h"

namespace codereaders {

namespace {
// The reporter the documentor installs with its tools: a registry entry of the process, as the tool
// table's are, filled in by the add-in's installers.
DocumentorReporter& Installed() {
    static DocumentorReporter reporter;
    return reporter;
}
// The documentation run in force: the registry of the one OneReportPerFault that is alive (its reports
// are its own and end with it), nullptr between runs.
OneReportPerFault*& InForce() {
    static OneReportPerFault* run = nullptr;
    return run;
}
}  // namespace

OneReportPerFault::OneReportPerFault() {
    if (!InForce()) InForce() = this;
}
OneReportPerFault::~OneReportPerFault() {
    if (InForce() == this) InForce() = nullptr;
}
std::set<std::string>* OneReportPerFault::Shown() { return InForce() ? &InForce()->shown_ : nullptr; }

void SetDocumentorReporter(DocumentorReporter reporter) { Installed() = std::move(reporter); }

void ReportDocumentorError(const vb::Error& error, const DocumentorErrorData& data) {
    if (auto* shown = OneReportPerFault::Shown()) {
        const std::string key = std::to_string(error.Number) + '\0' + error.Source + '\0' + error.Description + '\0' +
                                data.ProcedureCode + '\0' + data.ModuleCode + '\0' + data.LineNumber + '\0' +
                                data.Parameters;
        if (!shown->insert(key).second) return;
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
