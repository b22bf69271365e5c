#include "qorvexplim/ErrorFormWatch.h"

#include <cctype>
#include <filesystem>
#include <limits>

#include "steps/Output.h"
#include "platform/os/FileRead.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/project/VBProject.h"

namespace qorvexplim {
namespace {

constexpr std::string_view kErrorForm = "frmVBError";

// Whether the text names the form as a whole word, in any letter case, as VB reads names. The name is
// ASCII, and no letter of the code page lowers to an ASCII one: the text is compared a letter at a time
// in ASCII, where a lowered copy of every module cost more than the rest of a step.
bool NamesErrorForm(std::string_view text) {
    constexpr auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    constexpr auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    const std::size_t size = kErrorForm.size();
    for (std::size_t at = 0; at + size <= text.size(); ++at) {
        if (lower(text[at]) != lower(kErrorForm[0])) continue;
        std::size_t k = 1;
        while (k < size && lower(text[at + k]) == lower(kErrorForm[k])) ++k;
        if (k < size) continue;
        const bool before = at > 0 && word(text[at - 1]);
        const bool after = at + size < text.size() && word(text[at + size]);
        if (!before && !after) return true;
    }
    return false;
}

bool HasErrorForm(const vbide::VBProject& project) {
    for (const auto& component : *project.VBComponents())
        if (vb::StrComp(component->Name(), std::string(kErrorForm), vb::CompareMethod::Text) == 0) return true;
    return false;
}

// The text of the component's file on disk ("" for a component never saved).
std::string OnDisk(const vbide::VBComponent& component) {
    if (component.FileCount() < 1) return {};
    std::string bytes;
    os::ReadRegularFile(component.FileNames(1), std::numeric_limits<std::size_t>::max(), bytes);
    return bytes;
}

}  // namespace

ErrorFormWatch::ErrorFormWatch(const Ide& ide) : ide_(ide) {
    for (const auto& project : *ide_.Vbe()->VBProjects())
        for (const auto& component : *project->VBComponents())
            if (auto module = component->CodeModule()) seen_[module.get()].changes = module->ChangeCount();
}

void ErrorFormWatch::AfterStep() {
    if (warned_) return;
    for (const auto& project : *ide_.Vbe()->VBProjects()) {
        if (HasErrorForm(*project)) continue;
        for (const auto& component : *project->VBComponents()) {
            auto module = component->CodeModule();
            if (!module) continue;
            const auto [at, added] = seen_.try_emplace(module.get());
            Seen& seen = at->second;
            if (!added && seen.changes == module->ChangeCount()) continue;
            seen.changes = module->ChangeCount();
            const long count = module->CountOfLines();
            bool names = false;
            for (long l = 1; l <= count && !names; ++l) names = NamesErrorForm(module->Line(l));
            if (!names) continue;
            if (seen.diskNamesForm < 0) seen.diskNamesForm = NamesErrorForm(OnDisk(*component)) ? 1 : 0;
            if (seen.diskNamesForm == 1) continue;
            warned_ = true;
            const std::string file = (std::filesystem::path(AddInFolder()) / "Show Form" / "frmVBError.frm").string();
            steps::Note("warning: " + component->Name() + " now uses the form frmVBError, which the project " +
                        project->Name() + " does not have: it will not compile until the form is added (the add-in's "
                        "file \"Show Form/frmVBError.frm\": add-file '" + vb::FromUtf8(file) + "')");
            return;
        }
    }
}

}  // namespace qorvexplim
