// The fixture projects of the documentor's tests, and a recorder of what the documentor's error list
// receives.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "codereaders/DocumentorErrors.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Settings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "shared/Globals.h"
#include "support/ErrorRecorder.h"

namespace doctest {

inline std::string FixturePath(std::string_view file) {
    return std::string(QP_FIXTURES_DIR) + "/documentor/" + std::string(file);
}

// Records the reports of the documentor's error list while it lives (and, through ErrorRecorder, any
// error shown in the error form).
class DocumentorReports {
public:
    DocumentorReports() {
        codereaders::SetDocumentorReporter([this](const vb::Error& e, const codereaders::DocumentorErrorData& d) {
            errors.push_back(e);
            data.push_back(d);
        });
    }
    ~DocumentorReports() { codereaders::SetDocumentorReporter(nullptr); }
    DocumentorReports(const DocumentorReports&) = delete;
    DocumentorReports& operator=(const DocumentorReports&) = delete;

    std::vector<vb::Error> errors;
    std::vector<codereaders::DocumentorErrorData> data;
    ErrorRecorder errorForm;
};

// The IDE with a fixture project open, the header comment character "*" stored.
class FixtureProject {
public:
    explicit FixtureProject(std::string_view file = "Readers/Readers.vbp")
        : vbe(vbide::VBE::Create()), project(vbe->Open(FixturePath(file))) {
        registry::UseStore(registry::OpenStore(":memory:"));
        vb::SaveSetting(globals::AppName, "Options", "CoCh10", "*");
    }

    vbide::VBComponent& Component(std::string_view name) { return *project->VBComponents()->Item(name); }
    vbide::CodeModule& Module(std::string_view name = "clsReaders") { return *Component(name).CodeModule(); }

    // The first line of the module whose text, leading blanks left out, starts with `start`.
    long LineOf(std::string_view start, std::string_view module = "clsReaders") {
        vbide::CodeModule& m = Module(module);
        for (long line = 1; line <= m.CountOfLines(); ++line) {
            std::string text = m.Lines(line, 1);
            std::size_t first = text.find_first_not_of(" \t");
            if (first != std::string::npos && std::string_view(text).substr(first).starts_with(start)) return line;
        }
        ADD_FAILURE() << "no line starts with: " << start;
        return 0;
    }

    std::shared_ptr<vbide::VBE> vbe;
    std::shared_ptr<vbide::VBProject> project;
    DocumentorReports reports;
};

}  // namespace doctest
