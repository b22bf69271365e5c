// Fuzz target of the designer parser: the input is a designer block (the part of a .frm before its code),
// and the companion file it names holds the input itself. The check an open makes refuses just what the
// parser refuses. An accepted block gives back its own text while unchanged; after a change (the root
// renamed) the written text is read again, gives the same controls, and is written back as it stands. Then
// a few text properties are given a second line, which sends them into the companion: read again with the
// companion written, each gives the text it was given.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/designer/Companion.h"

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
    // Each text sent into the companion makes the designer write itself whole (the companion is checked
    // to take the change), so an input sends a few: every text of a small form, a spread of a larger
    // one's that the input's own bytes choose.
    std::vector<std::pair<long, long>> texts;
    long index = 0;
    for (const auto& control : form->VBControls()) {
        ++index;
        for (long p = 1; p <= control->Properties().Count(); ++p) {
            const auto property = control->Properties().Item(p);
            if (property->Type() == vbide::PropertyType::String && property->Name() != "Name") texts.emplace_back(index, p);
        }
    }
    constexpr std::size_t kSent = 4;
    const std::size_t step = std::max<std::size_t>(1, (texts.size() + kSent - 1) / kSent);
    std::vector<Given> given;
    for (std::size_t i = std::hash<std::string>{}(text) % step; i < texts.size(); i += step) {
        const auto [control, p] = texts[i];
        const auto property = form->VBControls().Item(control)->Properties().Item(p);
        try {
            const std::string value = property->Value().AsText() + "\r\nmore";
            property->SetValue(value);
            given.push_back({control, p, value});
        } catch (const vb::Error&) {
            // a companion that cannot take it (321), a value the property refuses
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

// A read of a form makes an object for every property its controls' classes know (some 500 for a form of
// 15 controls), so an input allocates megabytes. Under the address sanitizer's quarantine of 256 MB that
// memory is handed out fresh each time and the run goes at the pace of the page faults; 16 MB still holds
// what several inputs free, so a use after free within an input's steps is caught as before.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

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
