/*
 * Passes a documentor error to the one reporter held for the whole program, or to vb::ReportError
 * while that is empty.
 */
#include "ide/DocumentorErrors.h"

#include <utility>

#include "platform/vbide/CodeModule.h"

namespace ide {

namespace {
DocumentorReporter& Installed() {
    static DocumentorReporter reporter;
    return reporter;
}
}  // namespace

void SetDocumentorReporter(DocumentorReporter reporter) { Installed() = std::move(reporter); }

void ReportDocumentorError(const vb::Error& error, const DocumentorErrorData& data) {
    if (Installed()) Installed()(error, data);
    else vb::ReportError(error);
}

std::string ModuleCode(vbide::CodeModule& module) {
    std::string text;
    // If the read fails, text stays empty and the caller can still report its error.
    vb::Quietly([&] { text = module.Lines(1, module.CountOfLines()); });
    return text;
}

}  // namespace ide
