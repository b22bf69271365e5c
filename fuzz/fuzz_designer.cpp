// Fuzz target of the designer parser: the input is a designer block (the part of a .frm before its code),
// and the companion file it names holds the input itself. An accepted block gives back its own text
// while unchanged; after a change (the root renamed) the written text is read again, gives the same
// controls, and is written back as it stands.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/vb/Error.h"
#include "platform/vbide/Designer.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_designer: %s\n", what);
    std::abort();
}

void ReadAll(vbide::VBForm& form) {
    for (const auto& control : form.VBControls()) {
        for (const auto& property : control->Properties()) {
            try {
                (void)property->Value();
            } catch (const vb::Error&) {
                // a group read as text, a value that does not convert: the language's errors
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<vbide::VBForm> form;
    try {
        form = vbide::VBForm::Parse(text);
    } catch (const vb::Error&) {
        return 0;  // refused with the line it stopped at
    }
    if (form->Text() != text) Fail("an unchanged designer does not give back its text");
    form->SetFrxReader([&text](const std::string&) { return std::optional<std::string>(text); });
    ReadAll(*form);
    const long controls = form->VBControls().Count();
    form->SetRootName("Fuzzed");
    const std::string written = form->Text();
    std::shared_ptr<vbide::VBForm> again;
    try {
        again = vbide::VBForm::Parse(written);
    } catch (const vb::Error&) {
        Fail("a designer writes a text that it cannot read again");
    }
    if (again->Text() != written) Fail("a written designer does not give back its text");
    if (again->VBControls().Count() != controls || again->Name() != "Fuzzed")
        Fail("a written designer reads back with other controls");
    return 0;
}
