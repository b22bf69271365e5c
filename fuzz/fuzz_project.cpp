// Fuzz target of the project and group readers: an input starting with VBGROUP is read as a .vbg, any
// other as a .vbp, in a folder that holds no member file (each member is then reported missing). A
// project file the reader accepts is written back byte for byte.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/vb/Error.h"
#include "platform/vbide/project/ProjectFile.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "platform/vbide/code/Text.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_project: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vbide;
    static const auto vbe = VBE::Create();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<LoadProblem> problems;
    try {
        if (code_Text::IStartsWith(bytes, "VBGROUP")) {
            auto group = ProjectFile::GroupFromText(vbe->VBProjects(), "/nonexistent-qp-fuzz/Fuzz.vbg", bytes, problems);
            for (const auto& p : group.projects) (void)p->Name();
        } else {
            auto project = ProjectFile::ProjectFromText(vbe->VBProjects(), "/nonexistent-qp-fuzz/Fuzz.vbp", bytes, problems);
            if (project->FileText() != bytes) Fail("an accepted project file is not written back byte for byte");
            (void)project->Name();
            (void)project->BuildFileName();
            (void)project->HelpContextID();
            for (const auto& r : *project->References()) (void)r->Name();
        }
    } catch (const vb::Error&) {
        // refused with an error naming the file and line
    }
    for (const auto& p : problems)
        if (p.line < 1 || p.message.empty()) Fail("a load problem without its line or message");
    return 0;
}
