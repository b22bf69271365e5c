#include "qorvexplim/Save.h"

#include <algorithm>
#include <csignal>

#include "qorvexplim/Changes.h"
#include "steps/Output.h"
#include "platform/os/CanonicalPaths.h"
#include "platform/os/Interrupt.h"
#include "platform/vb/Error.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/project/VBProject.h"
#include "platform/vbide/Conventions.h"

namespace qorvexplim {

bool EveryFileReadOnly(const vbide::VBE& vbe) {
    for (const auto& project : *vbe.VBProjects())
        for (const auto& component : *project->VBComponents())
            if (component->FileCount() > 0 && !component->IsReadOnly()) return false;
    return true;
}

int SaveChanges(const vbide::VBE& vbe, const steps::Printer& printer) {
    auto changes = Changes(vbe);
    std::vector<std::shared_ptr<vbide::VBProject>> projects;
    vbide::BuiltTexts built;  // the texts are built once: the save writes those compared above
    for (auto& c : changes) {
        if (std::find(projects.begin(), projects.end(), c.project) == projects.end()) projects.push_back(c.project);
        if (c.component) built.components.emplace(c.component.get(), std::move(c.after));
        else if (c.projectFile) built.projects.emplace(c.project.get(), std::move(c.after));
    }
    vbide::SaveReport report;
    os::CanonicalPaths paths;  // resolves the files for the save and for the lines that name them
    // Interrupted while it saves, the run says so and what it saved: the save removes the files it was
    // writing, or, once it replaces files, replaces them all first.
    bool saved = false;
    const os::InterruptCleanup interrupted([&saved, &printer] {
        const int signal = os::PendingInterrupt();
        const std::string name = signal == SIGINT ? "Ctrl+C (SIGINT)" : signal == SIGTERM ? "SIGTERM" : "SIGHUP";
        printer.Note("interrupted by " + name + " while saving: " +
                    (saved ? "the save was finished first (every file named above was saved)"
                           : "nothing was saved (the files the save had begun to write are removed)"));
    });
    try {
        report = vbide::SaveProjects(projects, std::move(built), &paths);
        saved = true;
    } catch (const vb::Error& e) {
        // a read-only file is refused before anything is written
        if (e.Number != vbide::Conventions::kReadOnly) throw;
        printer.Note("error " + std::to_string(e.Number) + ": " + e.Description);
        printer.Note("nothing was saved");
        return 1;
    }
    for (const auto& note : report.notes) printer.Note(note);
    for (const auto& path : report.saved) printer.SummaryAsIs("saved " + Shown(path, &paths));
    return 0;
}

}  // namespace qorvexplim
