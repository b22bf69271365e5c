/*
 * Opens the projects of a run in one VBE, tells the printer what each open found, finished or left
 * beside the files, and connects the add-in to that VBE. The constructor takes the paths in order
 * and ends with a Failure at the first that cannot be used. It also records the controls the IDE
 * has by itself, so an Ide has to be built before ConnectAddIn is called, or the add-in's controls
 * could not be told apart later. The process's ANSI code page is changed while projects open and
 * put back by the destructor. The add-in's folder is shared through one static string, written by
 * ConnectAddIn.
 */
#include "qorvexplim/Ide.h"

#include <cstdlib>
#include <filesystem>

#include "qorvexplim/AddInLibrary.h"
#include "qorvexplim/Changes.h"
#include "steps/HostUser.h"
#include "steps/Output.h"
#include "platform/os/SaveFiles.h"
#include "platform/os/StateFolder.h"
#include "platform/os/System.h"
#include "platform/vb/CodePage.h"
#include "platform/vb/Error.h"
#include "platform/vb/Nearest.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/project/VBProject.h"

namespace qorvexplim {
namespace {

// A path with what would break a line of the run's output (a control character in a planted name) escaped.
std::string Escaped(const std::string& path) {
    // Quoted has to return the text between one character at each end; these two are cut off so
    // that the messages can set the path among their own words.
    const std::string quoted = os::Quoted(path);
    return quoted.substr(1, quoted.size() - 2);
}

// A path for a line of the run's output: from the working folder where it lies below it, escaped.
std::string Named(const std::string& path) { return Escaped(Shown(path)); }

// Joins the paths with commas, each in its Named form: A.bas and B.bas give "A.bas, B.bas". An
// empty list gives "", so callers test the list before they build a sentence around it.
std::string Listed(const std::vector<std::string>& paths) {
    std::string out;
    for (const auto& p : paths) out += (out.empty() ? "" : ", ") + Named(p);
    return out;
}

// The static is made at the first call and handed out by reference, so that ConnectAddIn can
// assign to it and AddInFolder can return it without a copy. It is "" until then.
std::string& Folder() {
    static std::string folder;
    return folder;
}

// One save can give several notes, since the files replaced, refused and left alone are told
// separately. While writes are held, the notes on what is removed or finished say "would" instead.
void NoteInterruptedSave(const os::InterruptedSave& save, const steps::Printer& printer) {
    const bool held = os::WritesHeld();
    if (save.givenUp) {
        for (const auto& t : save.removed)
            printer.NoteAsIs((held ? "--dry-run: would remove " : "removed ") + Named(t) + ", left by a save that was given up");
        // A save that was given up has only its removed files to tell of, so the other lists are
        // not looked at.
        return;
    }
    // A phrase for the middle of the note below. Files changed by another program take precedence
    // over a plain undo. With undoing set, nothing changed and A.bas replaced, the note reads
    // "finished putting back the files of an interrupted save: put back A.bas".
    const std::string what = !save.changed.empty() ? "an interrupted save by putting back its files, as another program "
                                                     "changed " + Listed(save.changed) + " since"
                             : save.undoing ? "putting back the files of an interrupted save"
                                            : "an interrupted save";
    if (!save.replaced.empty())
        printer.NoteAsIs(held ? "--dry-run: would finish " + what + ", " + (save.undoing ? "putting back " : "replacing ") +
                                   Listed(save.replaced)
                             : "finished " + what + ": " + (save.undoing ? "put back " : "replaced ") + Listed(save.replaced));
    // notRemoved is the end of a sentence, not a path. The journal's removal is told only when no
    // file was replaced, as the note above has otherwise reported the finish already.
    if (!save.notRemoved.empty())
        printer.NoteAsIs("warning: the files of an interrupted save are all in place, but " + save.notRemoved);
    else if (save.finished && save.replaced.empty())
        printer.NoteAsIs((held ? "--dry-run: would remove " : "removed ") + Named(save.journal) +
                        ", the journal of an interrupted save whose files were all in place");
    // Each entry pairs a file with the reason it could not be finished.
    for (const auto& [target, why] : save.refusedBy)
        printer.NoteAsIs("warning: " + Named(target) + " could not be finished by an interrupted save (" + why +
                        "); it is left as it is, and the save's text and its journal " + Named(save.journal) +
                        " are kept for a later open");
    // An empty temp means that the save's text for the file is gone, so the note can name only the
    // journal; otherwise it says where that text is kept.
    for (const auto& [target, temp] : save.leftAlone)
        printer.NoteAsIs(temp.empty() ? "warning: " + Named(target) + " was not finished by an interrupted save, whose text for it is "
                                       "gone; its journal " + Named(save.journal) + " stays, and names it at every open until it is "
                                       "removed"
                                     : "warning: " + Named(target) + " was changed by another program after an interrupted save; it is "
                                       "left as it is, and the save's text for it is kept in " + Named(temp) + " (named by " +
                                       Named(save.journal) + ", which stays while that file does)");
}

// What the open found beside the project's files and left, or removed.
void NoteLeftBehind(const vbide::VBProjects& projects, const steps::Printer& printer) {
    for (const auto& save : projects.InterruptedSaves()) NoteInterruptedSave(save, printer);
    for (const auto& temporary : projects.StaleTemporaries())
        printer.NoteAsIs((os::WritesHeld() ? "--dry-run: would remove " : "removed ") + Named(temporary) +
                        ", left by an interrupted save");
    // The temporary paired with a file holds the other version of it: the old text for a file that
    // looks new, the new text for one that looks old. The warning names both, so that the user can
    // choose to finish the save or to undo it.
    if (const auto& half = projects.HalfSaved()) {
        std::string files;
        for (const auto& [file, temp] : half->looksNew)
            files += (files.empty() ? "" : ", ") + Named(file) + " looks new (its old text is in " + Named(temp) + ")";
        for (const auto& [file, temp] : half->looksOld)
            files += (files.empty() ? "" : ", ") + Named(file) + " looks old (its new text is in " + Named(temp) + ")";
        printer.NoteAsIs("warning: a save of these files was cut short, and no journal of this user names what it left beside "
                         "them (was the folder copied, or moved to another file system, since?): " + files +
                         "; they are left as they are: to finish the save, rename each .qpsave~ over its file; to undo it, "
                         "each .qpundo~; then remove the other temporaries");
    }
    for (const auto& [temporary, why] : projects.TemporariesLeftAlone())
        printer.NoteAsIs("warning: " + Named(temporary) + ", named like the temporary of a save, is left as it is (" + why + ")");
    for (const auto& journal : projects.OlderJournals())
        printer.NoteAsIs("warning: " + Named(journal) + " is named like the journal an older version kept beside a project; "
                        "it is not read, and is left as it is (this version keeps its journals in " +
                        Named(os::StateFolderPath()) + ")");
}

// A group that opened no project leaves the steps nothing to work on: refused, with what each of its
// project lines gave, or that it has none.
void RefuseEmptyGroup(const vbide::VBProjects& projects, const std::string& path) {
    // The extension is compared in lower case, so that "Group.VBG" is taken for a group too.
    if (projects.Count() > 0 || vb::LCase(std::filesystem::path(path).extension().string()) != ".vbg") return;
    std::string why;
    for (const auto& problem : projects.LoadProblems()) why += (why.empty() ? "" : "; ") + problem.Text();
    throw Failure("the group \"" + Escaped(path) + "\" opens no project: " + (why.empty() ? "it lists no project" : why));
}

}  // namespace

// ansiBefore_ is bound before any project is opened, as the loop below replaces the process's ANSI
// code page.
Ide::Ide(const std::vector<std::string>& projects, const steps::Printer& printer, const vb::CodePage* codePage)
    : vbe_(vbide::VBE::Create()), ansiBefore_(vb::CodePage::Ansi()) {
    // Set before the first Open, because the projects are read during it.
    vbe_->VBProjects()->SetGivenCodePage(codePage);
    for (const auto& path : projects) {
        // With an error code, exists does not throw for a path it cannot examine, and the run ends
        // in a Failure that names the path.
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) {
            if (ec == std::errc::too_many_symbolic_link_levels)
                throw Failure("the project file \"" + path + "\" cannot be reached: its path loops (a symbolic link in it "
                              "leads back into itself)");
            throw Failure("the project file \"" + path + "\" does not exist");
        }
        // A folder, a device or a pipe named like a project.
        if (!std::filesystem::is_regular_file(path, ec)) throw Failure("\"" + path + "\" is not a project file");
        // The error is turned into a Failure so that the message names the project as it was
        // given, before the description.
        try {
            vbe_->Open(path);
        } catch (const vb::Error& e) {
            throw Failure("the project \"" + path + "\" cannot be opened: " + e.Description);
        }
        // what the IDE says of the projects is read in the first one's code page
        if (vbe_->VBProjects()->Count() > 0) vb::CodePage::SetAnsi(vbe_->VBProjects()->Item(1)->CodePage());
        // a save cut short, finished before the project was read, and what else it left
        NoteLeftBehind(*vbe_->VBProjects(), printer);
        // Comes after the notes, so that what the open did to an interrupted save is told even
        // when the group is then refused.
        RefuseEmptyGroup(*vbe_->VBProjects(), path);
        // what the IDE reports and leaves out while it goes on loading
        for (const auto& problem : vbe_->VBProjects()->LoadProblems()) printer.Note("warning: " + problem.Text());
    }
    // Taken once all projects are open and before an add-in can connect. The set is compared by
    // address, so a control missing from it counts as the add-in's.
    ideControls_ = AllControls(*vbe_);
}

Ide::~Ide() { vb::CodePage::SetAnsi(ansiBefore_); }

std::vector<std::string> Ide::CodePageNotes() const {
    std::vector<std::string> notes;
    for (const auto& p : *vbe_->VBProjects()) {
        const char* how = p->CodePageChosen() == vbide::VBProject::CodePageChoice::Given      ? "as given"
                          : p->CodePageChosen() == vbide::VBProject::CodePageChoice::Detected ? "told from its files"
                                                                                               : "the default: nothing in "
                                                                                                 "its files tells another";
        notes.push_back("the code page of " + Named(p->FileName()) + " is " + std::string(p->CodePage().Name()) + " (" +
                        how + ")");
    }
    return notes;
}

// The name is split at its first dot: "P.Form1" looks for Form1 in project P, with P matched
// regardless of letter case. Without a dot every open project is searched in order and the first
// match is returned.
std::shared_ptr<vbide::VBComponent> Ide::Component(const std::string& name) const {
    std::string project, component = name;
    if (const auto dot = name.find('.'); dot != std::string::npos) {
        project = name.substr(0, dot);
        component = name.substr(dot + 1);
    }
    // The names passed over, kept for the error message. They carry their project's name only when
    // the caller gave one, so that they are compared with the request in the same form.
    std::vector<std::string> there;
    for (const auto& p : *vbe_->VBProjects()) {
        if (!project.empty() && vb::StrComp(p->Name(), project, vb::CompareMethod::Text) != 0) continue;
        if (auto c = p->VBComponents()->Find(component)) return c;
        for (const auto& c : *p->VBComponents()) there.push_back((project.empty() ? "" : p->Name() + ".") + c->Name());
    }
    // The list of nearest names is left out when nothing was gathered, as when no open project has
    // the name given.
    throw Failure("there is no component \"" + name + "\" in the open projects" +
                  (there.empty() ? "" : " (the nearest: " + vb::Join(vb::Nearest(name, there), ", ") + ")"));
}

const std::string& AddInFolder() { return Folder(); }

// The connection is returned even when connecting failed, so the caller can still shut it down.
// `failure` is written only when something went wrong, so it has to be empty when passed in.
std::unique_ptr<vbide::AddInConnection> ConnectAddIn(const std::shared_ptr<vbide::VBE>& vbe, steps::HostUser& user,
                                                     std::string& failure) {
    user.SetCurrent("connection");
    LoadedAddIn addIn = LoadAddIn(user.Output());
    // A variable that is set but empty counts as not set, and the library's own folder is used.
    // The folder is stored before Connect, so that code run by the connection can already ask for
    // it.
    const char* named = std::getenv("QORVEXPLIM_ADDIN_FOLDER");
    Folder() = named && *named ? std::string(named) : std::filesystem::path(addIn.library).parent_path().string();
    // The function captures nothing and gets the user back from the untyped pointer, so the user
    // has to live as long as tools may be reported. It is in place before Connect, to hear of
    // tools missing during the connection.
    WatchMissingTools([](void* host, const char* tool) { static_cast<steps::HostUser*>(host)->ToolNotBuilt(tool); }, &user);
    auto instance = std::make_shared<vbide::AddIn>(addIn.progId, addIn.clsid);
    auto connection =
        std::make_unique<vbide::AddInConnection>(vbe, instance, addIn.object.designer, addIn.object.older);
    if (auto error = connection->Connect(vbide::ext_cm_Startup))
        failure = "connection: error " + std::to_string(error->Number) + ": " + error->Description;
    // The user's failure is taken even when Connect gave an error, but the error from Connect is
    // the one kept.
    if (auto f = user.TakeFailure(); !f.empty() && failure.empty()) failure = f;
    return connection;
}

}  // namespace qorvexplim
