// Helpers of the object-model tests: a fresh IDE with one module, temporary copies of fixtures.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"

namespace vbide_test {

namespace fs = std::filesystem;

// An IDE with one project holding one new standard module whose code is `text` (as loaded from a file,
// without pretty listing).
struct ModuleFixture {
    std::shared_ptr<vbide::VBE> vbe = vbide::VBE::Create();
    std::shared_ptr<vbide::VBProject> project;
    std::shared_ptr<vbide::VBComponent> component;
    std::shared_ptr<vbide::CodeModule> code;

    explicit ModuleFixture(const std::string& text = {}) {
        project = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
        component = project->VBComponents()->Add(vbide::vbext_ct_StdModule);
        code = component->CodeModule();
        std::vector<vbide::CodeModule::CodeLine> lines;
        std::size_t i = 0;
        while (!text.empty() && i <= text.size()) {
            std::size_t j = text.find('\n', i);
            if (j == std::string::npos) j = text.size();
            vbide::CodeModule::CodeLine l;
            l.text = text.substr(i, j - i);
            lines.push_back(std::move(l));
            i = j + 1;
        }
        code->Load(std::move(lines), vbide::CodeModule::LineEnd::CrLf);
    }
};

// A temporary folder removed at the end of the test.
struct TempDir {
    fs::path path;
    TempDir() {
        std::random_device rd;
        path = fs::temp_directory_path() / ("qp_vbide_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto& e : fs::recursive_directory_iterator(path, ec))
            fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
    }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

inline std::string FixturePath(const std::string& name) { return std::string(QP_FIXTURES_DIR) + "/vb6/" + name; }

// A copy of a fixture project folder (tests/fixtures/vb6/<fixture>) in `dir`.
inline void CopyProject(const TempDir& dir, const std::string& fixture = "proj") {
    fs::copy(FixturePath(fixture), dir.path, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

inline std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

}  // namespace vbide_test
