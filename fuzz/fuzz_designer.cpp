// Fuzz target of the designer parser: the input is a designer block (the part of a .frm before its code),
// and the companion file it names holds the input itself. The check an open makes refuses just what the
// parser refuses. An accepted block gives back its own text while unchanged; after a change (the root
// renamed) the written text is read again, gives the same controls, and is written back as it stands. Then every text property is given a second line, which
// sends it into the companion: read again with the companion written, each gives the text it was given.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/Designer.h"
#include "platform/vbide/DesignerCompanion.h"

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

// The companion the first reference of the text names ("F.frx" when none does).
std::string FirstCompanion(const std::string& text) {
    for (std::size_t at = 0; (at = text.find('=', at)) != std::string::npos; ++at) {
        std::size_t start = at + 1;
        while (start < text.size() && text[start] == ' ') ++start;
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        if (auto r = vbide::designer_Companion::ParseReference(std::string_view(text).substr(start, end - start)))
            return r->file;
    }
    return "F.frx";
}

void TextsIntoTheCompanion(const std::string& text) {
    auto form = vbide::VBForm::Parse(text);
    const std::string name = FirstCompanion(text);
    form->SetCompanionName(name);
    form->SetFrxReader([&text](const std::string&) { return std::optional<std::string>(text); });
    struct Given {
        long control, property;
        std::string value;
    };
    std::vector<Given> given;
    long index = 0;
    for (const auto& control : form->VBControls()) {
        ++index;
        for (long p = 1; p <= control->Properties().Count(); ++p) {
            const auto property = control->Properties().Item(p);
            if (property->Type() != vbide::PropertyType::String || property->Name() == "Name") continue;
            if (given.size() == 64) break;  // enough for a large form, which rewrites itself for each
            try {
                const std::string value = property->Value().AsText() + "\r\nmore";
                property->SetValue(value);
                given.push_back({index, p, value});
            } catch (const vb::Error&) {
                // a companion that cannot take it (321), a value the property refuses
            }
        }
    }
    const vbide::VBForm::Saved saved = form->SavedFiles();
    std::shared_ptr<vbide::VBForm> again;
    try {
        again = vbide::VBForm::Parse(saved.text);
    } catch (const vb::Error&) {
        Fail("texts written into the companion leave a text that cannot be read again");
    }
    std::optional<std::string> companion = saved.companion ? saved.companion : std::optional<std::string>(text);
    again->SetCompanionName(name);
    again->SetFrxReader([&](const std::string& file) {
        return std::optional<std::string>(vb::StrComp(file, name, vb::CompareMethod::Text) == 0 ? *companion : text);
    });
    for (const auto& g : given) {
        if (again->VBControls().Item(g.control)->Properties().Item(g.property)->Value().AsText() != g.value)
            Fail("a text written into the companion reads back otherwise");
    }
}

// What a read of the text raised: "" when it raised nothing.
template <class Read>
std::string Refusal(Read&& read) {
    try {
        read();
    } catch (const vb::Error& e) {
        return std::to_string(e.Number) + " " + e.Description;
    }
    return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<vbide::VBForm> form;
    const std::string parsed = Refusal([&] { form = vbide::VBForm::Parse(text); });
    // the check an open makes refuses what the parser refuses, with the same error
    if (Refusal([&] { vbide::VBForm::Check(text); }) != parsed) Fail("the check and the parser refuse differently");
    if (!parsed.empty()) return 0;  // refused with the line it stopped at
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
    TextsIntoTheCompanion(text);
    return 0;
}
