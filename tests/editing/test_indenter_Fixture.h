// A loaded copy of the Lines fixture project (tests/fixtures/editing2/Lines) in the IDE
// (tests/support/CopyInIde.h); golden files live in tests/fixtures/editing2/golden.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "EditingFixture.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/forms/User.h"
#include "platform/os/System.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Settings.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Format.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/modGeneral.h"
#include "shared/Globals.h"
#include "support/CopyInIde.h"
#include "support/FirstRun.h"

namespace linestest {

using testsupport::SetOption;

namespace fs = std::filesystem;

using editingtest::ReadFile;
using editingtest::ReadOnlyText;

// Fixes the golden folder to "editing2", so a test names just the file inside it.
inline void ExpectGolden(const std::string& text, std::string_view name) {
    editingtest::ExpectGoldenIn("editing2", text, name);
}

class LinesTest : public testsupport::CopyInIde {
protected:
    LinesTest() : CopyInIde(nullptr, "qp-editing2") {}
    void SetUp() override {
        // The base is set up before the copy is opened, so each test body starts with the Lines
        // project loaded.
        CopyInIde::SetUp();
        OpenCopy(Fixture("editing2/Lines"));
    }

    std::shared_ptr<vbide::VBComponent> ComponentPtr(std::string_view name) { return project->VBComponents()->Item(name); }
    // The component pointer obtained here is dropped when the call returns. The reference
    // therefore stays good only while the project itself keeps the component.
    vbide::CodeModule& Module(std::string_view name) { return *ComponentPtr(name)->CodeModule(); }

    static std::string Text(vbide::CodeModule& m) { return m.CountOfLines() ? m.Lines(1, m.CountOfLines()) : ""; }
    static std::vector<std::string> LinesOf(vbide::CodeModule& m) { return vb::Split(Text(m), vb::vbCrLf); }

    // Replaces the whole code of a module (tests of small samples).
    static void SetCode(vbide::CodeModule& m, const std::vector<std::string>& lines) {
        if (m.CountOfLines()) m.DeleteLines(1, m.CountOfLines());
        m.InsertLines(1, vb::Join(lines, vb::vbCrLf));
    }
    // The same, the lines as a file holds them (lines put in are listed on their way in).
    static void LoadCode(vbide::CodeModule& m, const std::vector<std::string>& lines) {
        std::vector<vbide::CodeModule::CodeLine> code(lines.size());
        // Only the text is filled in; the other members of a CodeLine keep their defaults.
        for (std::size_t i = 0; i < lines.size(); ++i) code[i].text = lines[i];
        m.Load(std::move(code), vbide::CodeModule::LineEnd::CrLf);
    }

    void MakeReadOnly(const fs::path& file) {
        // Takes away all three write bits and leaves the others, so the file can still be read.
        fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }

    // A reference and not a copy, so errors reported while a test runs show up here.
    std::vector<vb::Error>& errors = reported.errors;
};

}  // namespace linestest
