#include "qorvexplim/ErrorFormWatch.h"

#include <filesystem>
#include <limits>
#include <utility>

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
        if (vb::StrComp(component->Name(), kErrorForm, vb::CompareMethod::Text) == 0) return true;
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

ErrorFormWatch::ErrorFormWatch(const Ide& ide, const steps::Printer& printer)
    : ide_(ide), printer_(printer), start_(vbide::CodeModule::ChangeEpoch()) {}

void ErrorFormWatch::AfterStep() {
    if (warned_) return;
    // Only a module changed (or loaded) since its project was last looked at can name the form now where
    // it did not, and only in a project without the form: with no change of the code and no component
    // come or gone since the last step there is nothing to look at.
    std::size_t components = 0;
    for (const auto& project : *ide_.Vbe()->VBProjects())
        components += static_cast<std::size_t>(project->VBComponents()->Count()) + 1;
    const std::pair now{vbide::CodeModule::ChangeEpoch(), components};
    if (now == last_) return;
    last_ = now;
    for (const auto& project : *ide_.Vbe()->VBProjects()) {
        if (HasErrorForm(*project)) continue;  // its modules' changes are looked at once it has none
        std::uint64_t& looked = lookedAt_.try_emplace(project.get(), start_).first->second;
        const std::uint64_t since = std::exchange(looked, now.first);
        for (const auto& component : *project->VBComponents()) {
            const auto& module = component->CodeModule();
            if (!module || module->ChangedAtEpoch() <= since) continue;
            const long count = module->CountOfLines();
            bool names = false;
            for (long l = 1; l <= count && !names; ++l) names = NamesErrorForm(module->Line(l));
            if (!names) continue;
            auto& diskNamesForm = diskNamesForm_[module.get()];
            if (!diskNamesForm) diskNamesForm = NamesErrorForm(OnDisk(*component));
            if (*diskNamesForm) continue;
            warned_ = true;
            const std::string file = (std::filesystem::path(AddInFolder()) / "Show Form" / "frmVBError.frm").string();
            printer_.Note("warning: " + component->Name() + " now uses the form frmVBError, which the project " +
                        project->Name() + " does not have: it will not compile until the form is added (the add-in's "
                        "file \"Show Form/frmVBError.frm\": add-file '" + vb::FromUtf8(file) +
                        "' puts a copy in the project's folder)");
            return;
        }
    }
}

}  // namespace qorvexplim
