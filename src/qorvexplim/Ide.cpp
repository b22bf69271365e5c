#include "qorvexplim/Ide.h"

#include <filesystem>

#include "qorvexplim/AddInLibrary.h"
#include "qorvexplim/Changes.h"
#include "steps/HostUser.h"
#include "steps/Output.h"
#include "platform/os/System.h"
#include "platform/vb/Error.h"
#include "platform/vb/Nearest.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBProject.h"

namespace qorvexplim {
namespace {

std::string Listed(const std::vector<std::string>& paths) {
    std::string out;
    for (const auto& p : paths) out += (out.empty() ? "" : ", ") + Shown(p);
    return out;
}

void NoteInterruptedSave(const os::InterruptedSave& save) {
    const bool held = os::WritesHeld();
    if (!save.refused.empty()) {
        steps::NoteAsIs("warning: " + Shown(save.journal) + ", the journal of an interrupted save, is refused (" + save.refused +
                    "); it is left as it is, with every temporary beside the project's files, and no file of the "
                    "project is saved while it is there");
        return;
    }
    const std::string what = save.undoing ? "putting back the files of an interrupted save" : "an interrupted save";
    // a journal kept beside a member, where the project file's folder could not be written, or beside
    // another project of the save, where this project's was cut short
    const std::string where =
        !save.cutShort.empty() ? " (its journal beside the project file was cut short; the save's journal at " + Shown(save.journal) + " was taken)"
        : save.journal == os::JournalOf(save.project) ? ""
                                                      : " (its journal was kept at " + Shown(save.journal) + " instead of beside the project file)";
    if (!save.replaced.empty())
        steps::NoteAsIs(held ? "--dry-run: would finish " + what + ", " + (save.undoing ? "putting back " : "replacing ") +
                        Listed(save.replaced) + where
                  : "finished " + what + ": " + (save.undoing ? "put back " : "replaced ") + Listed(save.replaced) + where);
    if (!save.notRemoved.empty())
        steps::NoteAsIs("warning: the files of an interrupted save are all in place, but its journal " + Shown(save.journal) +
                    " is left: " + save.notRemoved);
    else if (save.finished && save.replaced.empty())
        steps::NoteAsIs((held ? "--dry-run: would remove " : "removed ") + Shown(save.journal) +
             ", the journal of an interrupted save whose files were all in place");
    for (const auto& [target, why] : save.refusedBy)
        steps::NoteAsIs("warning: " + Shown(target) + " could not be finished by an interrupted save (" + why +
                    "); it is left as it is, and the save's text and " + Shown(save.journal) + " are kept for a later open");
    // A form's file and its binary companion are one: one replaced without the other no longer matches it.
    for (const auto& [target, temp] : save.leftAlone)
        for (const auto* saved : {&save.replaced, &save.inPlace})
            for (const auto& other : *saved)
                if (std::filesystem::path(other).replace_extension() == std::filesystem::path(target).replace_extension())
                    steps::NoteAsIs("warning: " + Shown(other) + " holds the interrupted save's text but " + Shown(target) +
                                " does not: the two files of the form no longer match");
    for (const auto& [target, temp] : save.leftAlone)
        steps::NoteAsIs(temp.empty() ? "warning: " + Shown(target) + " was not finished by an interrupted save, whose text for it is gone"
                          : "warning: " + Shown(target) + " was changed by another program after an interrupted save; it is "
                            "left as it is, and the save's text for it is kept in " + Shown(temp) + " (named by " +
                            Shown(save.journal) + ", which stays while that file does)");
}

}  // namespace

Ide::Ide(const std::vector<std::string>& projects) : vbe_(vbide::VBE::Create()) {
    for (const auto& path : projects) {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) {
            if (ec == std::errc::too_many_symbolic_link_levels)
                throw Failure("the project file \"" + path + "\" cannot be reached: its path loops (a symbolic link in it "
                              "leads back into itself)");
            throw Failure("the project file \"" + path + "\" does not exist");
        }
        // A folder, a device or a pipe named like a project.
        if (!std::filesystem::is_regular_file(path, ec)) throw Failure("\"" + path + "\" is not a project file");
        try {
            vbe_->Open(path);
        } catch (const vb::Error& e) {
            throw Failure("the project \"" + path + "\" cannot be opened: " + e.Description);
        }
        // a save cut short, finished before the project was read
        for (const auto& save : vbe_->VBProjects()->InterruptedSaves()) NoteInterruptedSave(save);
        // what the IDE reports and leaves out while it goes on loading
        for (const auto& problem : vbe_->VBProjects()->LoadProblems()) steps::Note("warning: " + problem.Text());
        for (const auto& temporary : vbe_->VBProjects()->StaleTemporaries())
            steps::NoteAsIs((os::WritesHeld() ? "--dry-run: would remove " : "removed ") + Shown(temporary) +
                 ", left by an interrupted save");
    }
    ideControls_ = AllControls(*vbe_);
}

std::shared_ptr<vbide::VBComponent> Ide::Component(const std::string& name) const {
    std::string project, component = name;
    if (const auto dot = name.find('.'); dot != std::string::npos) {
        project = name.substr(0, dot);
        component = name.substr(dot + 1);
    }
    std::vector<std::string> there;
    for (const auto& p : *vbe_->VBProjects()) {
        if (!project.empty() && vb::StrComp(p->Name(), project, vb::CompareMethod::Text) != 0) continue;
        if (auto c = p->VBComponents()->Find(component)) return c;
        for (const auto& c : *p->VBComponents()) there.push_back((project.empty() ? "" : p->Name() + ".") + c->Name());
    }
    throw Failure("there is no component \"" + name + "\" in the open projects" +
                  (there.empty() ? "" : " (the nearest: " + vb::Join(vb::Nearest(name, there), ", ") + ")"));
}

std::unique_ptr<vbide::AddInConnection> ConnectAddIn(const std::shared_ptr<vbide::VBE>& vbe, steps::HostUser& user,
                                                     std::string& failure) {
    user.SetCurrent("connection");
    LoadedAddIn addIn = LoadAddIn(false);
    WatchMissingTools([](void* host, const char* tool) { static_cast<steps::HostUser*>(host)->ToolNotBuilt(tool); }, &user);
    auto instance = std::make_shared<vbide::AddIn>(addIn.progId, addIn.clsid);
    auto connection =
        std::make_unique<vbide::AddInConnection>(vbe, instance, addIn.object.designer, addIn.object.older);
    if (auto error = connection->Connect(vbide::ext_cm_Startup))
        failure = "connection: error " + std::to_string(error->Number) + ": " + error->Description;
    if (auto f = user.TakeFailure(); !f.empty() && failure.empty()) failure = f;
    return connection;
}

}  // namespace qorvexplim
