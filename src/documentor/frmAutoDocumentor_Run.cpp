// The documentation run: the project pages, the pages of every checked component, the help project,
// the compiler, and the compiled file moved beside the project file.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>

#include "documentor/DocumentorText.h"
#include "documentor/PageText.h"
#include "documentor/ProjectFiles.h"
#include "documentor/frmAutoDocumentor.h"
#include "codereaders/DocumentorErrors.h"
#include "documentor/AutoDocumentorReports.h"
#include "platform/vb/CodePage.h"
#include "platform/forms/User.h"
#include "platform/os/FileSystem.h"
#include "platform/os/Interrupt.h"
#include "platform/os/System.h"
#include "platform/os/Timers.h"
#include "platform/os/Window.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Error.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "shared/Globals.h"
#include "shared/frmProgress.h"
#include "shared/modGeneral.h"

namespace fs = std::filesystem;

namespace documentor {

std::string OptionText(const char* name, std::string_view defaultValue) { return text::Option(name, defaultValue); }

std::string ProjectWorkFolderName(const std::string& name, const std::string& projectFile) {
    // FNV-1a of the full path: two projects of one name in two folders get two folders.
    const std::string path = os::ToNativePath(projectFile).lexically_normal().string();
    // These are the start value and the prime of 64-bit FNV-1a. The multiplication wraps in
    // unsigned arithmetic, as the hash expects, and unsigned bytes keep values above 127 from
    // being extended with a sign.
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : path) hash = (hash ^ c) * 1099511628211ull;
    // Sixteen hex digits and the closing zero. The format pads with zeros, so a project named Demo
    // gets "Demo-" and always sixteen digits. A different hash or format would give existing
    // projects new folders.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return name + "-" + hex;
}

}  // namespace documentor

namespace {

constexpr const char* kNotSaved = "Project has not been saved yet!";
constexpr const char* kNotCreated = "Help file was not created!";
constexpr const char* kMayBeOpen = "Help file may be open, you need to close it before trying again!";

// A Boolean option's value as the language's CBool reads it: a number (non-zero is on) or "True"/"False".
bool IsOn(const std::string& value) {
    // "-1", the language's own number for True, is on because it isn't zero. Text that is neither
    // a number nor one of the two words has the value 0 and is off, as is an empty value.
    const std::string text = vb::Trim(value);
    if (vb::LCase(text) == "true") return true;
    if (vb::LCase(text) == "false" || text.empty()) return false;
    return vb::Val(text) != 0;
}

fs::path WithoutTrailingSeparator(fs::path p) {
    // A path such as "a/b/" has an empty last part, which would upset the comparison of folders;
    // it becomes "a/b". A bare root has no relative part and is left as it is.
    p = p.lexically_normal();
    if (p.has_relative_path() && p.filename().empty()) p = p.parent_path();
    return p;
}

// Creates the folder and every missing folder above it; errors are left to the first write there.
void CreateFolders(os::FileSystemObject& files, const std::string& folder) {
    // Grows by one part at a time: for "/x/y" it tests "/", then "/x", then "/x/y", and creates
    // the ones that are missing, parents first.
    fs::path made;
    for (const fs::path& part : WithoutTrailingSeparator(os::ToNativePath(folder))) {
        made /= part;
        if (!os::PathExists(made.string())) vb::Quietly([&] { files.CreateFolder(made.string()); });
    }
}

// The compiled file replaces the help file beside the project only when it is whole, in one rename:
// written beside the old file first, so a failed copy leaves the old one as it was. Nothing compiled
// (no file, or an empty one) is 53, as the move of a missing file is.
void ReplaceHelpFile(const std::string& compiled, const std::string& target) {
    // Read in full before the target is touched. The 53 raised for an empty result makes the run's
    // statement wait and try again.
    const std::string bytes = os::ReadAllBytes(compiled);
    if (bytes.empty()) vb::Raise(53);
    os::WriteAllBytes(target, bytes);
}


}  // namespace

// During a run the answers come from the options object that GenerateHelpFile holds; outside a run
// the setting is read directly.
std::string frmAutoDocumentor::RunOption(const char* name, std::string_view defaultValue) const {
    return runOptions_ ? runOptions_->Option(name, defaultValue) : documentor::OptionText(name, defaultValue);
}

std::string frmAutoDocumentor::CommentCharacter() const {
    return runOptions_ ? runOptions_->HeaderCommentCharacter() : documentor::text::HeaderCommentCharacter();
}

// Works out the project's folder and checks it without creating anything. Callers get a path
// ending in a backslash, so a file name can be added directly, or an error whose text is fit to
// show.
std::string frmAutoDocumentor::CheckedWorkFolder() const {
    std::string setting = RunOption(documentor::option::WorkFolder);
    if (vb::Trim(setting).empty()) setting = documentor::kDefaultWorkFolder;
    const std::string written = globals::WrittenFilesFolder();
    // the user's cache folder is made only where this user may make it
    if (!fs::exists(os::ToNativePath(written)))
        if (const std::string why = os::WhyNotMadeForMe("XDG_CACHE_HOME", os::ToNativePath(written).string()); !why.empty())
            vb::Raise(75, {}, "The work folder of Auto Documentor cannot be made in " + written + ": " + why +
                                  "; XDG_CACHE_HOME names another. Nothing was written.");
    std::string folder = written + setting;
    // The setting may end in either separator already. It can't be empty here, since a blank one
    // was replaced by the default above.
    if (folder.back() != '\\' && folder.back() != '/') folder += "\\";
    const fs::path base = WithoutTrailingSeparator(os::ToNativePath(written));
    const fs::path work = WithoutTrailingSeparator(os::ToNativePath(folder));
    // The comparison decides what EmptyWorkFolder may later delete. Under "/w", "/w/docs" gives
    // "docs" and passes; "/w" itself gives "." and "/w/../x" gives "../x", and both are refused.
    // An empty result means that no relative path exists.
    const fs::path inside = work.lexically_relative(base);
    if (inside.empty() || inside == "." || *inside.begin() == ".." || work == work.root_path())
        vb::Raise(5, {},
                  "The work folder of Auto Documentor, \"" + setting +
                      "\", must be a folder inside the add-in's folder; nothing was written.");
    const auto project = vbInstance ? vbInstance->ActiveVBProject() : nullptr;
    if (!project) vb::Raise(91);
    // Each project has a subfolder of its own, so emptying one project's pages doesn't touch
    // another's.
    return folder + documentor::ProjectWorkFolderName(project->Name(), project->FileName()) + "\\";
}

// Prefers the folder of the last run, because the setting or the active project may have changed
// since. Without one the folder is worked out, and if that check fails nothing is deleted.
void frmAutoDocumentor::EmptyWorkFolder() {
    std::string folder = lastWorkFolder_;
    if (folder.empty() && !vb::Quietly([&] { folder = CheckedWorkFolder(); })) return;
    vb::Quietly([&] { os::DeleteRegularFilesIn(folder, true); });
    vb::Quietly([&] { os::RmDir(folder); });  // only an empty folder goes
}

// Returns true only when the new help file stands beside the project. Work happens in numbered
// statements, and the number goes into the report of an unexpected error. The order is fixed:
// pages, sorted lists, help project files, compiler, then the replacement of the old file.
bool frmAutoDocumentor::GenerateHelpFile() {
    // The run lets waiting events through while it works, so the command can arrive again in the
    // middle. A second run would share the same folder and lists, and is turned away.
    if (running_) return false;
    running_ = true;
    // The pages ask the same options for every page; the run reads each once.
    documentor::text::RunOptions options;
    // Points to a local object, so it must be cleared before this method ends.
    runOptions_ = &options;
    // Its destructor runs on every way out, early returns included. It is declared after the
    // options and so destroyed before them, which clears the pointer while the object still
    // exists.
    struct Finished {
        frmAutoDocumentor& window;
        ~Finished() {
            window.running_ = false;
            window.runOptions_ = nullptr;
            window.workFolder_.clear();
        }
    } finished{*this};
    reported_.clear();
    const codereaders::OneReportPerFault oncePerFault;

    FileSystem = std::make_unique<os::FileSystemObject>();
    std::shared_ptr<vbide::VBProject> project;
    try {
        project = vbInstance ? vbInstance->ActiveVBProject() : nullptr;
        if (!project) vb::Raise(91);
    } catch (...) {
        documentor::ReportFailure(documentor::CurrentError(), "GenerateHelpFile", 2);
        return false;
    }
    // The help file goes beside the project file, and a project never saved has no such place.
    if (project->FileName().empty()) {
        forms::Refuse(kNotSaved, forms::vbOKOnly + forms::vbExclamation);
        return false;
    }
    const std::string projectName = project->Name();
    if (!documentor::pages::IsIdentifier(projectName, project->CodePage())) {
        forms::Refuse("\"" + projectName + "\" is not a name of the language, so no help file can be named after it.",
                      forms::vbOKOnly + forms::vbExclamation);
        return false;
    }
    // Comes before the folder is created, so a dry run ends without pages or a window.
    if (documentor::HeldUnderDryRun("the help file", documentor::FileBesideProject(project.get(), projectName + ".chm")))
        return false;
    try {
        // From here on PagePath uses this stored folder and doesn't check it again for each page.
        workFolder_ = CheckedWorkFolder();
    } catch (const vb::Error& e) {
        forms::Refuse(e.Description, forms::vbOKOnly + forms::vbExclamation);
        return false;
    }

    std::unique_ptr<frmProgress> progress;
    // May be called again after the window is gone. The helpers below test for the window, so the
    // run can go on without it after a retry has closed it.
    auto closeProgress = [&] {
        if (progress) vb::Quietly([&] { progress->Unload(); });
        progress.reset();
    };
    auto label = [&](const std::string& text) {
        if (progress) progress->lblModule.SetCaption(text);
    };
    auto bar = [&](long value) {
        if (progress) progress->prgModule.SetValue(value);
    };
    auto barValue = [&]() -> long { return progress ? progress->prgModule.Value() : 0; };
    auto pump = [] { os::DoEvents(); };

    // The run's error rules, statement by statement (see the table of the run's errors).
    int notFound = 0, denied = 0;
    bool ended = false;
    // Runs one step under the shared error rules. A retry repeats the whole body, so a body must
    // bear being run twice. True means go on; once a step has ended the run, later ones return
    // false without running.
    auto statement = [&](long line, const std::function<void()>& body) -> bool {
        if (ended) return false;
        for (;;) {
            try {
                body();
                return true;
            } catch (...) {
                vb::Error e = vb::ToError(std::current_exception());
                switch (e.Number) {
                    // An invalid property value, such as a progress bar given a number outside its
                    // range, is not worth ending the run. The rest of that body is skipped and the
                    // step counts as done.
                    case 380:
                        return true;
                    case 70:
                        // The count belongs to the whole run and not to one step, so retries used
                        // up early are missing later.
                        if (++denied <= PermissionRetries) {
                            os::Sleep(500);
                            continue;
                        }
                        closeProgress();
                        forms::Refuse(kNotCreated, forms::vbOKOnly + forms::vbExclamation);
                        break;
                    case 53:
                        closeProgress();
                        // Waits 500, 1000 and 1500 milliseconds before the three retries; the
                        // fourth missing file in the run gives the message and ends it.
                        if (++notFound < 4) {
                            os::Sleep(notFound * 500);
                            continue;
                        }
                        forms::Refuse(kNotCreated, forms::vbOKOnly + forms::vbExclamation);
                        break;
                    case 58:
                        closeProgress();
                        forms::Refuse(kMayBeOpen, forms::vbOKOnly + forms::vbExclamation);
                        break;
                    default:
                        // Any other error removes the pages made so far and is reported with the
                        // number of the step.
                        closeProgress();
                        EmptyWorkFolder();
                        documentor::ReportFailure(e, "GenerateHelpFile", line);
                        break;
                }
                // The breaks above leave the switch, not the loop, so the cases that give up meet
                // here.
                ended = true;
                return false;
            }
        }
    };

    // Kept apart from workFolder_, which is cleared at the end, so that EmptyWorkFolder still
    // knows the folder afterwards.
    lastWorkFolder_ = workFolder_;
    // A run that a signal interrupts leaves no pages behind.
    const os::InterruptCleanup emptyWorkFolder([this] { EmptyWorkFolder(); });
    const std::string& addIn = globals::AddInFolder();
    CreateFolders(*FileSystem, workFolder_);
    if (!statement(4, [&] { FileSystem->CopyFile(addIn + "\\Templates\\Styles.css", workFolder_ + "Styles.css", true); }))
        return false;

    bool showProgress = false;
    if (!statement(5, [&] { showProgress = IsOn(RunOption(documentor::option::ShowProgress, "1")); })) return false;
    if (showProgress) {
        progress = std::make_unique<frmProgress>();
        statement(51, [&] { progress->Setup("ModuleOnly"); });
        statement(52, [&] {
            if (auto selected = vbInstance->SelectedVBComponent()) label(selected->Name());
        });
        statement(53, [&] {
            modGeneral::SetTopMost(static_cast<long>(progress->hWnd()));
            progress->Show(forms::vbModeless);
        });
        // The nine beyond the components are the three project pages and the six sorted lists.
        statement(54, [&] { progress->prgModule.SetMax(CountCheckedNodes() + 9); });
        statement(55, [&] {
            if (progress) progress->SetCaption("Generating help file...");
            label("Description");
        });
        // The window's steps above don't test their own results, so one check here catches a
        // failure in any of them.
        if (ended) return false;
    }

    // Every page is a new file in a folder of the run's own: look names up in one listing of it.
    std::optional<os::FolderListing> pages;
    // If the listing can't be made, `pages` stays empty and the run goes on without it.
    vb::Quietly([&] { pages.emplace(workFolder_); });
    if (!statement(6, [&] { GenerateDescription(); })) return false;
    statement(61, [&] { bar(1); label("References"); });
    if (!statement(62, [&] { GenerateReferences(); })) return false;
    statement(63, [&] { bar(2); label("Statistics"); });
    if (!statement(64, [&] { GenerateStats(); })) return false;
    statement(65, [&] { bar(3); pump(); });

    // Both are read before the first component, since the overview's filters and its code section
    // depend on them.
    if (!statement(7, [&] {
            OnlyPublicMembers = IsOn(RunOption(documentor::option::OnlyPublicMembers, "0"));
            IncludeSourceCode = IsOn(RunOption(documentor::option::IncludeSourceCode, "1"));
        }))
        return false;

    long documented = 0;
    // The nodes are gathered first because the loop lets events through while it works. The
    // pointers don't own the nodes; they remain the tree's.
    std::vector<forms::Node*> nodes;
    for (const auto& node : treComponents.AllNodes()) nodes.push_back(node.get());
    for (forms::Node* node : nodes) {
        if (!statement(81, [&] {
                treComponents.SetSelectedItem(node);
                pump();
            }))
            return false;
        if (!node->Checked()) continue;
        std::shared_ptr<vbide::VBComponent> component;
        for (const auto& c : *project->VBComponents()) {
            const long type = c->Type();
            // These are the same types that AddFiletoFileList has a list for. The two must change
            // together, or a component's pages would be made and not listed.
            if ((type == 1 || type == 2 || type == 5 || type == 6 || type == 7 || type == 8 || type == 11) &&
                c->Name() == node->Text()) {
                component = c;
                break;
            }
        }
        // A node whose text matches no such component is passed over and not counted.
        if (!component) continue;
        ++documented;
        statement(82, [&] { label("Creating files for " + component->Name()); });
        if (!statement(83, [&] { GenerateComponentFiles(*component); })) return false;
        statement(84, [&] {
            // The three project pages took the values 1 to 3, so the first component moves the bar
            // to 4.
            bar(documented + 3);
            Refresh();
        });
    }

    const std::pair<const char*, documentor::PageList*> sorts[] = {
        {"Sorting forms", &FormsFileList},          {"Sorting modules", &ModulesFileList},
        {"Sorting classes", &ClassesFileList},      {"Sorting designers", &DesignersFileList},
        {"Sorting property pages", &PropertyPagesFileList}, {"Sorting user controls", &UserControlsFileList}};
    // The lists are filled while the component pages are made, so they can be sorted only now, and
    // before the help project files are generated.
    for (const auto& [text, list] : sorts) {
        statement(91, [&] { label(text); });
        if (!statement(92, [&] { SortLists(*list); })) return false;
        statement(93, [&] { bar(barValue() + 1); });
    }
    pump();

    statement(10, [&] { label("Generating .chm files"); pump(); });
    if (!statement(101, [&] { GenerateCHMFiles(); })) return false;
    statement(102, [&] { bar(barValue() + 1); });

    // The compiler puts its result into the same folder, so the listing is dropped before it
    // starts.
    pages.reset();
    statement(11, [&] { label("Compiling .chm file"); pump(); });
    if (!statement(111, [&] { GenerateCHM(); })) return false;
    statement(112, [&] { pump(); bar(barValue() + 1); pump(); });

    statement(12, [&] { label("File operations"); pump(); });
    const std::string target = documentor::FileBesideProject(project.get(), projectName + ".chm");
    // The old help file stays until the new one replaces it whole: a run whose compiler made nothing,
    // or was ended, keeps the file of the last run. A read-only old file is not replaced, as a file a
    // viewer holds open could not be.
    if (!statement(13, [&] {
            // Raised as 58 because the rules above answer that number at once with the message
            // about an open help file, without a retry.
            if (os::PathExists(target) && (os::GetAttr(target) & os::vbReadOnly) != 0) vb::Raise(58);
        }))
        return false;
    if (!statement(14, [&] { ReplaceHelpFile(workFolder_ + projectName + ".chm", target); })) return false;
    os::NoteFileWritten(target);
    // Has to follow the replacement, because the compiled file lies in the folder that is emptied
    // here.
    EmptyWorkFolder();
    closeProgress();
    return true;
}

void frmAutoDocumentor::AddFiletoFileList(const std::string& strFile, long strType) {
    try {
        documentor::PageList* list = nullptr;
        switch (strType) {
            case 5:
            case 6: list = &FormsFileList; break;
            case 1: list = &ModulesFileList; break;
            case 2: list = &ClassesFileList; break;
            case 11: list = &DesignersFileList; break;
            case 7: list = &PropertyPagesFileList; break;
            case 8: list = &UserControlsFileList; break;
            default: return;
        }
        // Grows in blocks and leaves a blank slot after the last entry: a count of 0 gives 251
        // slots, and a count of 250 gives 501. SortLists relies on that blank to find the end.
        if (list->Count % 250 == 0) list->Items.resize(static_cast<std::size_t>(list->Count) + 251);
        list->Items[static_cast<std::size_t>(list->Count)] = strFile;
        ++list->Count;
    } catch (...) {
        documentor::ReportFailure(documentor::CurrentError(), "AddFiletoFileList", 1, {}, {},
                       "strFile - " + strFile + " strType - " + std::to_string(strType));
    }
}

// Sorts the pages of each component among themselves and leaves the overviews where they are. "A
// Overview.html", z, b, "B Overview.html", d, c becomes A's overview, b, z, B's overview, c, d.
void frmAutoDocumentor::SortLists(documentor::PageList& list) {
    try {
        auto blank = [](const std::string& s) { return vb::Trim(s).empty(); };
        std::vector<std::string>& items = list.Items;
        bool any = false;
        for (const auto& s : items)
            if (!blank(s)) any = true;
        // An empty list, or one of nothing but blank slots, has no range to sort.
        if (!any) return;
        long start = 0;
        bool seenOverview = false;
        for (long i = 0; i < static_cast<long>(items.size()); ++i) {
            const std::string& entry = items[static_cast<std::size_t>(i)];
            if (blank(entry)) {
                // The first blank slot ends the list. When an overview has no pages after it,
                // start is greater than i - 1, so the sort has to accept an empty range.
                modGeneral::QuickInsensitiveSort(items, start, i - 1);
                return;
            }
            // The 14 is the length of " Overview.html". On the first overview there is no earlier
            // group to sort; on later ones the pages since the previous overview are sorted, and
            // the next group starts one slot further on.
            if (entry.size() >= 14 && entry.compare(entry.size() - 14, 14, " Overview.html") == 0) {
                if (seenOverview) modGeneral::QuickInsensitiveSort(items, start, i - 1);
                seenOverview = true;
                start = i + 1;
            }
        }
        // Reached when the last slot is filled, so no blank has closed the final group.
        modGeneral::QuickInsensitiveSort(items, start, static_cast<long>(items.size()) - 1);
    } catch (...) {
        documentor::ReportFailure(documentor::CurrentError(), "SortLists", 1);
    }
}

std::string frmAutoDocumentor::GetVBPText(const std::string& strPath) {
    try {
        os::FileSystemObject files;
        return files.OpenTextFile(strPath, os::ForReading, false)->ReadAll();
    } catch (...) {
        documentor::ReportFailure(documentor::CurrentError(), "GetVBPText", 1, {}, {}, "strPath - " + strPath);
        // Callers can't tell an unreadable file from an empty one by the result; the report is the
        // only sign.
        return {};
    }
}
