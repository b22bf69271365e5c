// The fixture project the reader tests run over, and a recorder of the errors the code reports.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "support/ErrorRecorder.h"

namespace idetest {

inline std::string FixturePath(std::string_view file) {
    return std::string(QP_FIXTURES_DIR) + "/ide/Recognise/" + std::string(file);
}

// Records every error shown through the error form while it lives.
using ReportedErrors = ErrorRecorder;

// The IDE with the fixture project (or group) open.
class FixtureProject {
public:
    explicit FixtureProject(std::string_view file = "Recognise.vbp")
        : vbe(vbide::VBE::Create()), project(vbe->Open(FixturePath(file))) {}

    vbide::VBComponent& Component(std::string_view name) { return *project->VBComponents()->Item(name); }
    vbide::CodeModule& Module(std::string_view name = "modRecognise") { return *Component(name).CodeModule(); }

    // The first line of the module whose text, leading blanks left out, starts with `start`.
    static long LineOf(vbide::CodeModule& module, std::string_view start) {
        for (long line = 1; line <= module.CountOfLines(); ++line) {
            std::string text = module.Lines(line, 1);
            std::size_t first = text.find_first_not_of(" \t");
            if (first != std::string::npos && std::string_view(text).substr(first).starts_with(start)) return line;
        }
        ADD_FAILURE() << "no line starts with: " << start;
        return 0;
    }
    long LineOf(std::string_view start) { return LineOf(Module(), start); }

    std::shared_ptr<vbide::VBE> vbe;
    std::shared_ptr<vbide::VBProject> project;
    ReportedErrors reported;
};

}  // namespace idetest
