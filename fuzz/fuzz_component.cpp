// Fuzz target of the component reader: every input is read as a standard module, a class module and a
// form, as a project's member line would name it. What the reader accepts is written back byte for byte,
// and a form it accepts has a designer (the designer parser reads what the component reader accepts)
// whose controls and properties can all be read.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/vb/Error.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/project/ProjectFile.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_component: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vbide;
    static const auto vbe = VBE::Create();
    static const auto project = vbe->VBProjects()->Add(vbext_pt_StandardExe);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (vbext_ComponentType kind : {vbext_ct_StdModule, vbext_ct_ClassModule, vbext_ct_VBForm}) {
        std::shared_ptr<VBComponent> component;
        try {
            component = ProjectFile::ComponentFromText(project->VBComponents(), bytes, "fuzz", kind);
        } catch (const vb::Error&) {
            continue;  // refused with an error naming the file and line
        }
        if (component->FileText() != bytes) Fail("an accepted file is not written back byte for byte");
        if (component->HasDesigner()) {
            auto designer = component->Designer();
            if (!designer) Fail("an accepted form has no designer");
            if (designer->Text() != component->DesignerText()) Fail("an unchanged designer rewrites its text");
            for (const auto& control : designer->VBControls()) {
                for (const auto& property : control->Properties()) {
                    try {
                        (void)property->Value();
                    } catch (const vb::Error&) {
                        // a group read as text, a value that does not convert: the language's errors
                    }
                }
            }
        }
        auto code = component->CodeModule();
        const long lines = code->CountOfLines();
        if (code->CountOfDeclarationLines() > lines) Fail("more declaration lines than lines");
        if (lines > 0) (void)code->Lines(1, lines);
    }
    return 0;
}
