/*
 * Writes the zip archive of the active project, or of all loaded ones, from settings stored under
 * the active project's name. DoZip drives a run: it settles the archive name and the target
 * folder, has GetZipFiles gather, sort and thin out the paths, and hands the result to the zip
 * control with the compression level. The progress window and the running flag are shared by the
 * functions here, and a guard inside DoZip clears both however the run ends. An empty name, an
 * empty folder or a missing list ends the run before the control is touched.
 */
#include "sourcecontrol/modProjectBackup.h"

#include <map>
#include <set>

#include "platform/forms/User.h"
#include "platform/os/FileSystem.h"
#include "platform/os/System.h"
#include "platform/os/Timers.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "platform/zip/ZipControl.h"
#include "shared/Globals.h"
#include "shared/frmProgress.h"
#include "shared/modGeneral.h"
#include "sourcecontrol/BackupSettings.h"
#include "sourcecontrol/DryRun.h"
#include "sourcecontrol/frmProjectBackupSetup.h"

namespace modProjectBackup {

namespace {

constexpr std::string_view kModule = "modProjectBackup";
// Characters a file name cannot hold on the platform the archives are made for.
constexpr std::string_view kBadNameCharacters = "\\/:*?\"<>|";

// Null means that no window was asked for or that it is already gone, so Bar, Label and
// UnloadProgress test it first.
std::unique_ptr<frmProgress> progress;
// The folder walk lets messages through, so the command can be started again in the middle of a
// run; DoZip turns that second call away by this flag.
bool running = false;

// Error 91 covers both a missing IDE and a missing active project, so callers can use the result
// without testing it for null.
std::shared_ptr<vbide::VBProject> ActiveProject() {
    if (!globals::VBEInstance) vb::Raise(91);
    auto project = globals::VBEInstance->ActiveVBProject();
    if (!project) vb::Raise(91);
    return project;
}

// The active project is looked up anew on each call, so the value belongs to whichever project is
// active at that moment.
std::string Stored(std::string_view valueName) { return backup::Stored(ActiveProject()->Name(), valueName); }

// A path as the platform writes it ("C:\..."), so component files and the files of the folder walk
// compare equal; "" stays "".
std::string WindowsForm(const std::string& path) {
    // A blank path skips the conversion and comes back as it is; GetZipFiles drops such entries at
    // its end.
    if (vb::Trim(path).empty()) return path;
    return os::ToWindowsPath(os::ToNativePath(path));
}

std::string ProjectFolder(const vbide::VBProject& project) { return modGeneral::GetPath(WindowsForm(project.FileName())); }

void UnloadProgress() {
    // DoZip takes the window down before it shows a refusal, and its guard calls this once more on
    // the way out, so a second call has to find nothing to do.
    if (!progress) return;
    vb::Quietly([] { progress->Unload(); });
    progress.reset();
}

// The first character of the name that a file name cannot hold, or 0.
char BadNameCharacter(const std::string& name) {
    // The cast to unsigned char matters for UTF-8 names: where char is signed, the byte 0xC3 is
    // negative and would count as below 32. A NUL in the name is returned as a blank, because 0
    // already means that nothing was found.
    for (char c : name)
        if (static_cast<unsigned char>(c) < 32 || kBadNameCharacters.find(c) != std::string_view::npos) return c == 0 ? ' ' : c;
    return 0;
}

// Two listed files that would get one bare name in the archive, or nullopt.
std::optional<std::pair<std::string, std::string>> SameBareName(const std::vector<std::string>& files) {
    // Maps the upper-cased bare name to the first path that had it, so C:\a\Main.bas and
    // C:\b\MAIN.BAS count as one name and are returned as a pair.
    std::map<std::string, std::string> seen;
    for (const auto& file : files) {
        const auto [it, fresh] = seen.emplace(vb::UCase(vbzip::EntryName(file, false)), file);
        if (!fresh) return std::make_pair(it->second, file);
    }
    return std::nullopt;
}

// Does nothing without a window, so DoZip can mark its steps whether or not progress is wanted.
void Bar(long value) {
    if (progress) progress->prgProject.SetValue(value);
}
void Label(const char* text) {
    if (progress) progress->lblProject.SetCaption(text);
}

// Appends the files of the folder and of every folder below it, depth first, a folder's own files before
// its subfolders. The folders waiting are kept on a stack of their own, so a deep tree cannot exhaust
// the call stack. Messages are let through before and after each folder's files and after each
// subfolder, so the progress window repaints. A linked folder is followed, but every folder is walked
// once whatever the way to it: a link into the tree being walked (the walk reaches that folder itself,
// or the link leads back above) or to a folder walked already is passed over, so a link cycle ends and
// no file is listed twice.
void AddSubFolder(const os::Folder& start, std::vector<std::string>& list) {
    // One level of the walk: the subfolders found there and the index of the next one to enter.
    struct Pending {
        std::vector<os::Folder> subFolders;
        std::size_t next = 0;
    };
    const std::string root = start.RealPath();
    // The closing slash keeps out neighbours with a longer name: with the root /src/app, the
    // folder /src/app2 does not begin with /src/app/.
    const std::string below = modGeneral::AddSlashToPath(root);
    std::set<std::string> walked{root};
    const auto walkedOrInTree = [&](const os::Folder& folder) {
        const std::string real = folder.RealPath();
        // Such a link is passed over without being recorded, so the real folder can still be
        // entered when the walk reaches it by its own path.
        if (folder.IsLinked() && (real == root || real.compare(0, below.size(), below) == 0)) return true;
        // insert gives false in second for a path already in the set, so one call both tests the
        // folder and records it.
        return !walked.insert(real).second;
    };
    auto enter = [&list](const os::Folder& folder) {
        os::DoEvents();
        for (const auto& file : folder.Files()) list.push_back(file.Path());
        os::DoEvents();
        return Pending{folder.SubFolders(), 0};
    };
    std::vector<Pending> stack;
    stack.push_back(enter(start));
    // With X and Y below the start and Z below X, the files come in the order start, X, Z, Y: X is
    // pushed, then Z on top of it, and Y is taken only after both have been popped.
    while (!stack.empty()) {
        Pending& top = stack.back();
        if (top.next == top.subFolders.size()) {
            stack.pop_back();
            if (!stack.empty()) os::DoEvents();  // after each subfolder
            continue;
        }
        // The folder is copied out and the index moved on before the push below, since push_back
        // can move the stack's elements and leave top dangling.
        const os::Folder folder = top.subFolders[top.next++];
        if (walkedOrInTree(folder)) continue;
        stack.push_back(enter(folder));
    }
}

}  // namespace

frmProgress* ProgressWindow() { return progress.get(); }
bool Running() { return running; }

std::int32_t GetZipCompressValue(std::int16_t index) {
    switch (index) {
        case 0: return 9;
        case 1: return 7;
        case 2: return 5;
        case 3: return 3;
        default: return 0;
    }
}

std::int32_t GetZipCompressLevel() {
    return vb::Reported(kModule, "GetZipCompressLevel", [] {
        const std::string stored = Stored(backup::kCompressLevel);
        // With no stored choice the level is 0, the same as the list index 4 gives.
        if (stored == backup::kNotFound) return std::int32_t{0};
        return GetZipCompressValue(vb::CInt(stored));
    });
}

void DoFormat(std::string& text) {
    vb::Reported(kModule, "DoFormat", [&] {
        // The clock is read once, so that all patterns of one name agree even if the second
        // changes during the loop.
        const vb::Date now = vb::Now();
        std::string out;
        std::size_t at = 0;
        // For "Backup <yyyy>", open is 7 and close is 12: "Backup " is copied, the four characters
        // from 8 on are formatted, and at becomes 13. The next pass finds no "<", appends the
        // empty rest and ends.
        for (;;) {
            const std::size_t open = text.find('<', at);
            const std::size_t close = open == std::string::npos ? std::string::npos : text.find('>', open + 1);
            if (close == std::string::npos) {
                out.append(text, at, std::string::npos);
                break;
            }
            out.append(text, at, open - at);
            out += vb::Format(now, std::string_view(text).substr(open + 1, close - open - 1));
            at = close + 1;
        }
        // The caller's string is replaced only after the last pattern is formatted, so an error on
        // the way leaves it unchanged.
        text = std::move(out);
    });
}

std::string GetZipFileName() {
    return vb::Reported(kModule, "GetZipFileName", [] {
        auto project = ActiveProject();
        if (backup::IsOn(Stored(backup::kDefaultName))) return project->Name() + ".zip";
        std::string name = Stored(backup::kNameTemplate);
        if (!backup::IsOn(name)) name.clear();
        // The project name must go in before DoFormat, which would take "<Name>" for a date
        // pattern.
        name = vb::Replace(name, "<Name>", project->Name());
        DoFormat(name);
        // A blank name must not turn into a file called just ".zip"; DoZip takes the empty result
        // as a project that is not configured.
        return vb::Trim(name).empty() ? std::string() : name + ".zip";
    });
}

std::string GetZipLocation() {
    return vb::Reported(kModule, "GetZipLocation", [] {
        // With a folder for each weekday, a day without one gives "", which DoZip refuses; there
        // is no fallback to the project's folder here.
        if (backup::IsOn(Stored(backup::kDifferentLocation))) {
            const int day = backup::DayIndexOfWeekday(vb::Weekday(vb::Now()));
            const std::string folder = Stored(backup::kDayFolders[static_cast<std::size_t>(day)]);
            return backup::IsOn(folder) ? folder : std::string();
        }
        // Without day folders, the entry at index 0 holds the one folder for all days. If it is
        // empty or was not stored, the archive goes beside the project file.
        const std::string folder = Stored(backup::kDayFolders[0]);
        if (!folder.empty() && folder != backup::kNotFound) return folder;
        return ProjectFolder(*ActiveProject());
    });
}

std::vector<std::string> GetFilesinFolder(std::string_view folder) {
    return vb::Reported(kModule, "GetFilesinFolder", [&] {
        std::vector<std::string> out;
        // Takes the folder's own files only; GenerateFileList is the one that goes down into
        // subfolders.
        for (const auto& file : os::FileSystemObject().GetFolder(folder).Files()) out.push_back(file.Path());
        return out;
    });
}

std::optional<std::vector<std::string>> GenerateFileList(std::string_view folder) {
    return vb::Reported(kModule, "GenerateFileList", [&]() -> std::optional<std::vector<std::string>> {
        std::optional<os::Folder> start;
        try {
            start = os::FileSystemObject().GetFolder(folder);
        } catch (const vb::Error& e) {
            // Only error 76, path not found, becomes a plain message; other errors go on to the
            // wrapper.
            if (e.Number != 76) throw;
            forms::Refuse("Path Not Found!");
            return std::nullopt;
        }
        std::vector<std::string> list;
        // Room for 500 paths only saves reallocations; a larger list simply grows.
        list.reserve(500);
        AddSubFolder(*start, list);
        return list;
    }, std::optional<std::vector<std::string>>());
}

std::vector<std::string> RemoveDups(const std::vector<std::string>& items) {
    return vb::Reported(kModule, "RemoveDups", [&] {
        std::vector<std::string> out;
        // Serves as a set: emplace adds nothing for a key already present, and the stored bool is
        // not read.
        std::map<std::string, bool> seen;
        for (const auto& item : items)
            if (seen.emplace(item, true).second) out.push_back(item);
        return out;
    });
}

std::optional<std::vector<std::string>> GetZipFiles() {
    return vb::Reported(kModule, "GetZipFiles", [&]() -> std::optional<std::vector<std::string>> {
        // These options are the active project's own, also when the whole group is archived.
        const bool group = backup::IsOn(Stored(backup::kDoGroup));
        const bool otherFiles = backup::IsOn(Stored(backup::kIncludeOtherFiles));
        const bool folderTrees = backup::IsOn(Stored(backup::kIncludeAllSubfolders));
        std::vector<std::shared_ptr<vbide::VBProject>> projects;
        if (group) {
            for (const auto& project : *globals::VBEInstance->VBProjects()) projects.push_back(project);
        } else {
            projects.push_back(ActiveProject());
        }
        modGeneral::StringArray list;
        for (const auto& project : projects) {
            list.push_back(WindowsForm(project->FileName()));
            // A component can have several files, counted from 1, such as a form with its .frx
            // file; one without files adds nothing.
            for (const auto& component : *project->VBComponents())
                for (long i = 1; i <= component->FileCount(); ++i) list.push_back(WindowsForm(component->FileNames(i)));
        }
        if (otherFiles)
            for (const auto& project : projects) {
                // A project without a folder, for instance one not saved yet, has no other files
                // to offer. Files listed here that are also component files are taken out by
                // RemoveDups below.
                if (ProjectFolder(*project).empty()) continue;
                for (auto& file : GetFilesinFolder(ProjectFolder(*project))) list.push_back(std::move(file));
            }
        if (folderTrees)
            for (const auto& project : *globals::VBEInstance->VBProjects()) {
                if (ProjectFolder(*project).empty()) continue;
                auto tree = GenerateFileList(ProjectFolder(*project));
                // One missing tree fails the whole list, so no archive is written that silently
                // lacks a project's files.
                if (!tree) vb::Raise(76);
                for (auto& file : *tree) list.push_back(std::move(file));
            }
        // The upper bound is the last index; the cast to a signed type makes it -1 for an empty
        // list instead of a huge unsigned number.
        modGeneral::QuickInsensitiveSort(list, 0, static_cast<long>(list.size()) - 1);
        // Blank entries stem from projects or components without a file and must not reach the zip
        // control.
        std::vector<std::string> files;
        for (auto& file : RemoveDups(list))
            if (!vb::Trim(file).empty()) files.push_back(std::move(file));
        return std::optional<std::vector<std::string>>(std::move(files));
    }, std::optional<std::vector<std::string>>());
}

void DoZip() {
    if (running) {
        forms::Refuse("Project Backup is already running; start it again when it has finished.");
        return;
    }
    if (sourcecontrol::DryRun()) {
        // Not a refusal: a dry run shows what would change, and the archive is no change to a project.
        forms::MsgBox("Project Backup writes the archive as it runs, so it does not run under --dry-run.",
                      forms::vbOKOnly + forms::vbExclamation);
        return;
    }
    running = true;
    // The guard is created only once this call owns the flag, so a call refused above cannot clear
    // the flag of the run still going on. Its destructor serves every return below as well as the
    // catch.
    struct Done {
        ~Done() {
            UnloadProgress();
            running = false;
        }
    } done;
    try {
        const std::string name = GetZipFileName();
        if (vb::Trim(name).empty()) {
            forms::Refuse("You need to configure Project Backup for this project!");
            return;
        }
        if (const char bad = BadNameCharacter(name)) {
            forms::Refuse("The archive name \"" + name + "\" holds \"" + std::string(1, bad) +
                          "\", which a file name cannot hold. Change the name in Project Backup Setup.");
            return;
        }
        const bool showProgress = vb::CDbl(Stored(backup::kShowProgress)) != 0;
        if (showProgress) {
            progress = std::make_unique<frmProgress>();
            progress->Setup("ProjectOnly");
            modGeneral::SetTopMost(static_cast<long>(progress->hWnd()));
            progress->lblProject.SetCaption("Preparing...");
            progress->prgProject.SetMax(110);
        }
        const bool storePaths = backup::IsOn(Stored(backup::kStorePath));
        // The folder as typed in the setup, and the archive named after the project, are UTF-8 on disk.
        const std::string folder = os::TypedPathOnDisk(GetZipLocation());
        if (vb::Trim(folder).empty()) {
            // The window was made topmost and could cover the message, so it goes first.
            UnloadProgress();
            forms::Refuse("You need to set a location for the Zip file!");
            return;
        }
        if (!os::FileSystemObject().FolderExists(folder)) {
            UnloadProgress();
            forms::Refuse("Path invalid!");
            return;
        }
        // Shown only now that name and folder are accepted, and modeless, because a modal window
        // would hold the run here until it was closed.
        if (progress) progress->Show(forms::vbModeless);
        // The older archive stays until the new one is complete: the zip control builds it beside the
        // old one and replaces it only then.
        const std::string archivePath = os::TypedPathOnDisk(modGeneral::AddSlashToPath(folder) + name);
        Bar(2);
        const std::int32_t level = GetZipCompressLevel();
        Bar(3);
        Label("Generating File List...");
        const auto list = GetZipFiles();
        Bar(6);
        if (!list) return;
        // With paths stored, equal bare names do no harm. The test comes before the control is
        // given the archive path, so a refusal leaves an older archive as it was.
        if (!storePaths)
            if (const auto same = SameBareName(*list)) {
                UnloadProgress();
                forms::Refuse("Without Store Path the archive would hold only one of these two files, which have the "
                              "same name: " + os::ToNativePath(same->first).string() + " and " +
                              os::ToNativePath(same->second).string() +
                              ". Tick Store Path in Project Backup Setup, or "
                              "leave one of them out. Nothing was written.");
                return;
            }
        vbzip::ZipControl& component = ProjectBackupSetupComponent();
        component.SetZipFile(archivePath);
        Label("Adding Files...");
        Bar(10);
        // An empty list starts no archive, and the file is noted as written only after AddFiles
        // has returned without an error.
        if (!list->empty()) {
            component.AddFiles(*list, 1, storePaths, false, false, level);
            os::NoteFileWritten(archivePath);
        }
    } catch (...) {
        vb::Error e = vb::ToError(std::current_exception());
        UnloadProgress();
        // Error 48, a library that cannot be loaded, gets the installation hint; other errors are
        // reported with DoZip added to their source. The running flag stays set while either
        // message is up, as the guard is destroyed only when DoZip returns.
        if (e.Number == 48) {
            forms::Refuse("You need to register VBZip_Control.ocx and ensure the DLLS Zipdll.dll and Zipit.dll are "
                          "present before Project Backup will work!");
            return;
        }
        vb::AppendSource(e, kModule, "DoZip");
        vb::ReportError(e);
    }
}

}  // namespace modProjectBackup
