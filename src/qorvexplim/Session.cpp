#include "qorvexplim/Session.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "qorvexplim/AddInLibrary.h"
#include "qorvexplim/Changes.h"
#include "steps/HostUser.h"
#include "qorvexplim/Ide.h"
#include "steps/Output.h"
#include "qorvexplim/ProgressLine.h"
#include "qorvexplim/StepRunner.h"
#include "qorvexplim/UnifiedDiff.h"
#include "platform/forms/Form.h"
#include "platform/os/Keys.h"
#include "platform/os/System.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBProject.h"
#include "platform/vbide/project_Conventions.h"

namespace qorvexplim {
namespace {

// The path relative to the folder, with '/', and with ".." parts for a file outside it: the name that
// patch -p1 or git apply, run in the folder, resolves to the file (links resolved on both sides, as the
// system resolves ".." after a link). The folder is resolved once for every file of the patch.
class PatchNames {
public:
    explicit PatchNames(const std::filesystem::path& folder) : folder_(paths_.Of(folder, folderEc_)) {}
    std::string Of(const std::string& path) {
        std::error_code ec;
        const auto rel = paths_.Of(path, ec).lexically_relative(folder_);
        if (ec || folderEc_ || rel.empty()) return Shown(path, &paths_);
        return rel.generic_string();
    }

private:
    os::CanonicalPaths paths_;
    std::error_code folderEc_;
    std::filesystem::path folder_;
};

// How to see the progress form of the tool whose window a step acts on, for the line a long step gets.
std::string HowToSeeProgress() {
    const forms::Form* window = ShownDialog();
    if (!window) return {};
    std::string setting;
    try {
        setting = ProgressSetting(window->Name());
    } catch (const std::exception&) {
        return {};  // a library without the catalogue: the line says only that the step is at work
    }
    return setting.empty() ? "" : "its progress form shows with: qorvexplim settings set Options " + setting + " 1";
}

}  // namespace

int RunSession(Options options) {
    try {
        os::SetWritesHeld(options.dryRun);
        // The files the tools write as they run are said as they are written (the save says its own).
        os::SetFileWrittenNotice([](const std::string& path) { steps::Note("wrote " + Shown(path)); });
        Ide ide(options.projects);
        vbide::IdeKeyboard keyboard(ide.Vbe(), os::CurrentKeyTarget());
        os::KeyTarget* previousKeys = os::SetKeyTarget(&keyboard);
        steps::HostUser user(options.steps, options.strictAnswers, options.quiet);
        forms::UserScope scope(user);
        ProgressLine progress(options.quiet);
        user.OnStep([&](const std::string& label) {
            if (progress.Active()) progress.StepBegins(label, HowToSeeProgress());
        });
        std::string failure;
        auto connection = ConnectAddIn(ide.Vbe(), user, failure);
        user.NoteWindows();
        while (failure.empty() && !options.steps.empty()) {
            if (steps::IsDialogVerb(options.steps.front().words[0])) {
                // Dialog steps after a step that left a modeless dialog open act on it.
                if (forms::Form* open = ShownDialog()) {
                    user.ActOn(*open);
                    if (auto f = user.TakeFailure(); !f.empty()) failure = f;
                    continue;
                }
            }
            steps::Step step = std::move(options.steps.front());
            options.steps.pop_front();
            user.SetCurrent(step.where + " (" + step.text + ")");
            user.Echo("> " + step.text);
            user.StepBegins(step.where + " (" + step.text + ")");
            try {
                os::KeepHeapAhead();
                RunStep(ide, step);
                user.PrintChangedWindows();
            } catch (const Failure& f) {
                failure = step.where + " (" + step.text + "): " + f.what();
            } catch (const vb::Error& e) {
                failure = step.where + " (" + step.text + "): error " + std::to_string(e.Number) + ": " + e.Description;
            }
            if (auto f = user.TakeFailure(); !f.empty() && failure.empty()) failure = f;
        }
        progress.StepBegins("", "");
        // Quiet, what the failing step showed is printed now.
        if (!failure.empty()) user.ShowHeld();
        user.SetCurrent("shutdown");
        connection->Shutdown();
        WatchMissingTools(nullptr, nullptr);
        if (auto f = user.TakeFailure(); !f.empty() && failure.empty()) failure = f;
        os::SetKeyTarget(previousKeys);
        if (!failure.empty()) {
            user.ShowHeld();
            steps::Note(failure);
            steps::Note("nothing was saved");
            return 1;
        }
        if (options.dryRun) {
            // The bytes as they would be saved (no conversion for the terminal), named relative to the
            // folder of the first project or group, so that patch -p1 or git apply there gives the files.
            // Each file's texts are let go once its diff is made, and the patch is written in large
            // pieces rather than in the stream buffer's.
            PatchNames names(std::filesystem::absolute(options.projects.front()).parent_path());
            constexpr std::size_t kPiece = 1 << 16;
            std::string patch;
            patch.reserve(2 * kPiece);
            bool binary = false;
            std::size_t count = 0;
            ForEachChange(*ide.Vbe(), [&](const Change& c) {
                patch += UnifiedDiff(c.before, c.after, names.Of(c.path), c.created);
                binary = binary || LooksBinary(c.before) || LooksBinary(c.after);
                ++count;
                if (patch.size() >= kPiece) {
                    std::cout.write(patch.data(), static_cast<std::streamsize>(patch.size()));
                    patch.clear();
                }
            });
            std::cout.write(patch.data(), static_cast<std::streamsize>(patch.size())) << std::flush;
            if (binary)
                steps::Note("--dry-run: the patch holds binary changes (git binary patches) that patch(1) cannot apply; "
                     "apply it with git apply");
            steps::Note(count == 0 ? "--dry-run: nothing would change"
                                   : "--dry-run: " + std::to_string(count) + " file(s) would change; nothing saved");
            return 0;
        }
        auto changes = Changes(*ide.Vbe());
        // One save for every project: nothing is replaced unless every file could be written, and a
        // failure says which files were saved.
        std::vector<std::shared_ptr<vbide::VBProject>> projects;
        vbide::BuiltTexts built;  // the texts are built once: the save writes those compared above
        for (auto& c : changes) {
            if (std::find(projects.begin(), projects.end(), c.project) == projects.end()) projects.push_back(c.project);
            if (c.component) built.components.emplace(c.component.get(), std::move(c.after));
            else if (c.projectFile) built.projects.emplace(c.project.get(), std::move(c.after));
        }
        vbide::SaveReport report;
        os::CanonicalPaths paths;  // resolves the files for the save and for the lines that name them
        try {
            report = vbide::SaveProjects(projects, std::move(built), &paths);
        } catch (const vb::Error& e) {
            // a read-only file is refused before anything is written
            if (e.Number != vbide::Conventions::kReadOnly) throw;
            steps::Note("error " + std::to_string(e.Number) + ": " + e.Description);
            steps::Note("nothing was saved");
            return 1;
        }
        for (const auto& note : report.notes) steps::Note(note);
        for (const auto& path : report.saved) steps::Note("saved " + Shown(path, &paths));
        return 0;
    } catch (const Failure& f) {
        steps::Note(f.what());
        return 1;
    } catch (const vb::Error& e) {
        steps::Note("error " + std::to_string(e.Number) + ": " + e.Description);
        return 1;
    } catch (const std::exception& e) {
        steps::Note(e.what());
        return 1;
    }
}

}  // namespace qorvexplim
