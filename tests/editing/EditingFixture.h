// A loaded copy of the Recoder fixture project in the IDE (tests/support/CopyInIde.h), the code
// readers' IDE set to it, and the helpers the editing tests and the folders above share.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "codereaders/modVBIDEFunctions.h"
#include "platform/forms/User.h"
#include "platform/registry/Settings.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "shared/Globals.h"
#include "support/CopyInIde.h"
#include "support/ErrorRecorder.h"
#include "support/FirstRun.h"
#include "support/Golden.h"

namespace editingtest {

namespace fs = std::filesystem;

// The start of every tool test, from tests/support.
using testsupport::FreshFolder;
using testsupport::kToday;
using testsupport::kUser;
using testsupport::ReadFile;
using testsupport::SetOption;
using testsupport::ShownPrompts;
using testsupport::StartFirstRun;

// Compares the text with the golden file `name` of tests/fixtures/<fixtures>/golden (CR LF line
// ends); with QP_UPDATE_GOLDEN set the file is written instead.
inline void ExpectGoldenIn(std::string_view fixtures, const std::string& text, std::string_view name) {
    golden::Expect(fixtures, text, name);
}

inline void ExpectGolden(const std::string& text, std::string_view name) { ExpectGoldenIn("editing", text, name); }

// A fresh temporary folder named after `prefix` holding a copy of the files of tests/fixtures/<source>.
inline fs::path CopyOfFixture(std::string_view source, std::string_view prefix) {
    const fs::path folder = FreshFolder(prefix);
    for (const auto& entry : fs::directory_iterator(fs::path(QP_FIXTURES_DIR) / std::string(source)))
        fs::copy_file(entry.path(), folder / entry.path().filename());
    return folder;
}

// Records every error shown through the error form while it lives.
using ReportedErrors = ErrorRecorder;

class EditingTest : public testsupport::CopyInIde {
protected:
    EditingTest() : CopyInIde(nullptr, "qp-editing") {}
    void SetUp() override {
        CopyInIde::SetUp();
        OpenCopy(Fixture("editing/Recoder"));
    }

    vbide::CodeModule& Module(std::string_view name) { return *Component(name).CodeModule(); }

    // Makes the module's pane the active one and puts the selection there.
    vbide::CodeModule& Activate(std::string_view name, long line, long column = 1, long endLine = -1,
                                long endColumn = -1) {
        vbide::CodeModule& m = Module(name);
        auto pane = m.CodePane();
        pane->Show();
        pane->SetSelection(line, column, endLine < 0 ? line : endLine, endColumn < 0 ? column : endColumn);
        return m;
    }

    static std::string Text(vbide::CodeModule& m) { return m.CountOfLines() ? m.Lines(1, m.CountOfLines()) : ""; }
    static std::vector<std::string> LinesOf(vbide::CodeModule& m) { return vb::Split(Text(m), vb::vbCrLf); }

    // The first line whose text, leading blanks left out, starts with `start`.
    static long LineOf(vbide::CodeModule& m, std::string_view start) {
        for (long l = 1; l <= m.CountOfLines(); ++l) {
            std::string t = m.Lines(l, 1);
            std::size_t first = t.find_first_not_of(" \t");
            if (first != std::string::npos && std::string_view(t).substr(first).starts_with(start)) return l;
        }
        ADD_FAILURE() << "no line starts with: " << start;
        return 0;
    }

    // Replaces the whole code of a module (tests of small samples).
    void SetCode(std::string_view name, const std::vector<std::string>& lines) {
        vbide::CodeModule& m = Module(name);
        if (m.CountOfLines()) m.DeleteLines(1, m.CountOfLines());
        m.InsertLines(1, vb::Join(lines, vb::vbCrLf));
    }
};

inline std::string ReadOnlyText(std::string_view module) {
    return "Either the file " + std::string(module) + " is readonly or it's checked in within Source Code control.";
}

}  // namespace editingtest
