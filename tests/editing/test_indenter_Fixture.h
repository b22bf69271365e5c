// A loaded copy of the Lines fixture project (tests/fixtures/editing2/Lines) in a temporary folder,
// with the first-run options, the errors reported and the message boxes shown; golden files live in
// tests/fixtures/editing2/golden.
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
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "settings/modGeneral.h"
#include "shared/Globals.h"
#include "support/FirstRun.h"

namespace linestest {

using testsupport::SetOption;

namespace fs = std::filesystem;

using editingtest::ReadFile;
using editingtest::ReadOnlyText;

inline void ExpectGolden(const std::string& text, std::string_view name) {
    editingtest::ExpectGoldenIn("editing2", text, name);
}

class LinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        editingtest::StartFirstRun();
        vb::SetReporter([this](const vb::Error& e) { errors.push_back(e); });
        folder = editingtest::CopyOfFixture("editing2/Lines", "qp-editing2");
        vbe = vbide::VBE::Create();
        project = vbe->Open((folder / "Lines.vbp").string());
        modVBIDEFunctions::CodeVBInstance = vbe;
    }
    void TearDown() override {
        modVBIDEFunctions::CodeVBInstance.reset();
        vb::SetReporter({});
        vb::SetClock(nullptr);
        project.reset();
        vbe.reset();
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec))
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ec);
        fs::remove_all(folder, ec);
    }

    std::shared_ptr<vbide::VBComponent> ComponentPtr(std::string_view name) { return project->VBComponents()->Item(name); }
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
        for (std::size_t i = 0; i < lines.size(); ++i) code[i].text = lines[i];
        m.Load(std::move(code), vbide::CodeModule::LineEnd::CrLf);
    }

    void MakeReadOnly(const fs::path& file) {
        fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }

    std::vector<std::string> Prompts() const { return editingtest::ShownPrompts(); }

    fs::path folder;
    std::shared_ptr<vbide::VBE> vbe;
    std::shared_ptr<vbide::VBProject> project;
    std::vector<vb::Error> errors;
};

}  // namespace linestest
