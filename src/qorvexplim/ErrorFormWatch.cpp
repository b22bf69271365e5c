#include "qorvexplim/ErrorFormWatch.h"

#include <filesystem>
#include <limits>

#include "steps/Output.h"
#include "platform/os/FileRead.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/Find.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/project/VBProject.h"

namespace qorvexplim {
namespace {

constexpr std::string_view kErrorForm = "frmVBError";

// Whether the text (a line, or a whole file) names the form as a whole word, in any letter case, as the
// code window's Find reads names.
bool NamesErrorForm(std::string_view text) {
    std::size_t at = 0, length = 0;
    return vbide::code_Find::SearchLine(kErrorForm, text, 0, text.size(), {.wholeWord = true, .matchCase = false}, at,
                                        length);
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
            if (!seen.diskNamesForm) seen.diskNamesForm = NamesErrorForm(OnDisk(*component));
            if (*seen.diskNamesForm) continue;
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
