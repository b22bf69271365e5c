// Reading and writing VB6 project, group and component files: splitting a component file into its
// designer part, module attributes and code; atomic replacement of files on save.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/FileReplace.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/Enums.h"
#include "platform/vbide/project/VBProject.h"

namespace vbide {

class VBE;
class VBProject;
class VBProjects;
class VBComponent;
class VBComponents;
class References;

namespace ProjectFile {

// The bytes of a file; a missing file raises 53, an unreadable one 75 (both name the file).
std::string ReadFile(const std::string& path);
// Writes beside the file, then renames over it; on failure the old file is untouched (raises 75). Bytes
// an open would refuse are not written (RefuseUnreadable).
// The file keeps its mode and owner (os::ReplaceFile).
void WriteFileAtomically(const std::string& path, std::string_view bytes);
// The file's owner may not write it (mode 444: read-only, as a checked-in file is left), or this user
// may not (another user's file).
bool IsReadOnlyFile(const std::string& path);
// Refuses a save of the read-only file: raises 40198 with the IDE's message naming it.
[[noreturn]] void RefuseReadOnly(const std::string& path);
// Refuses a save of bytes that an open of the file would refuse (larger than kMaxFileSize, a line
// over kMaxLineLength, a NUL byte): raises 321 naming the file and the limit.
void RefuseUnreadable(const std::string& path, std::string_view bytes);
// While writes are held (a preview), the file an open would have put in place of `file` by finishing an
// interrupted save: a read of `file` reads `from` instead, so that what is previewed is what the real
// run, which finishes that save first, works on.
void ReadInstead(const std::string& file, const std::string& from);
// The file a read of `path` reads.
std::string ReadPath(const std::string& path);

// The size past which files are refused, read or written (kMaxFileSize, unless a test set another).
std::size_t MaxFileSize();

namespace testing {
// The size past which files are refused, read or written (0: kMaxFileSize).
void SetMaxFileSize(std::size_t bytes);
}  // namespace testing

// One physical line of a file, without its line end.
struct RawLine {
    std::string_view text;
    std::string_view end;  // "\r\n", "\n", "\r" or "" (last line)
};
// Splits bytes into lines at CR LF, LF, lone CR. Refuses (raises 321 naming file and line) a NUL
// byte or a line over Conventions::kMaxLineLength.
std::vector<RawLine> SplitLines(std::string_view bytes, const std::string& path);

// The parts of a component file.
struct ComponentParts {
    std::string name;           // from Attribute VB_Name
    std::string designerText;   // VERSION ... up to the first module attribute line
    std::string attributeText;  // the module attribute lines
    std::vector<CodeModule::CodeLine> code;  // views into `bytes`
    std::shared_ptr<const std::string> bytes;
    CodeModule::LineEnd lineEnd = CodeModule::LineEnd::CrLf;
    vbext_ComponentType rootType = vbext_ct_StdModule;  // MDI form / form from the root Begin line
};
// Splits a component file (the kind tells what header to expect). Raises 321 naming the file and line
// for a truncated Begin block, a missing VB_Name and other malformed headers.
ComponentParts ParseComponent(std::string_view bytes, const std::string& path, vbext_ComponentType kind);
// The same, the code lines viewing `bytes` (no copy of them is made).
ComponentParts ParseComponent(std::shared_ptr<const std::string> bytes, const std::string& path,
                              vbext_ComponentType kind);

// The component kind of a project-file member key ("Form", "Module", ...), 0 for other keys.
vbext_ComponentType ComponentTypeOfKey(std::string_view key);
// The project-file key of a component kind.
std::string_view KeyOfComponentType(vbext_ComponentType type);
// The file extension (with the dot) of a component kind, and of its binary companion ("" when none).
std::string_view ExtensionOf(vbext_ComponentType type);
std::string_view CompanionExtensionOf(vbext_ComponentType type);
vbext_FileType FileTypeOf(vbext_ComponentType type);

// Loads a .vbp into a new project of `projects` (not added to it yet). A member file that is missing
// or cannot be read is reported in `problems` (once per file) and left out: its line stays in the
// project file as it is, and nothing is ever written for it. Any other fault refuses the whole project
// (raises with the project file's line and the member's file and line).
std::shared_ptr<VBProject> LoadProject(const std::shared_ptr<VBProjects>& projects, const std::string& path,
                                       std::vector<LoadProblem>& problems);
// The threads an open parses a project's members on (0: as many as the machine has, at most 4).
void SetLoadThreads(unsigned threads);
// The same from the bytes of the project file at `path` (its folder resolves the member paths).
std::shared_ptr<VBProject> ProjectFromText(const std::shared_ptr<VBProjects>& projects, const std::string& path,
                                           std::string_view bytes, std::vector<LoadProblem>& problems);
// Loads a .vbg: every project it names (not added to `projects` yet). A project file that is missing
// or cannot be read is reported and left out, as a missing member is; any other fault refuses all.
struct Group {
    std::vector<std::shared_ptr<VBProject>> projects;
    std::shared_ptr<VBProject> start;
    std::vector<std::string> unknownLines;  // lines other than the first and the loaded project lines
};
Group LoadGroup(const std::shared_ptr<VBProjects>& projects, const std::string& path,
                std::vector<LoadProblem>& problems);
Group GroupFromText(const std::shared_ptr<VBProjects>& projects, const std::string& path, std::string_view bytes,
                    std::vector<LoadProblem>& problems);
// The references every project has without a line in its file (Visual Basic For Applications, the
// runtime objects and procedures, the objects and procedures); References counts them.
void AddBuiltInReferences(References& references);
// A new component of `components` (not added yet) made from the bytes of a component file; `path`
// names the file in errors. Raises as ParseComponent does.
std::shared_ptr<VBComponent> ComponentFromText(const std::shared_ptr<VBComponents>& components, std::string_view bytes,
                                               const std::string& path, vbext_ComponentType kind);
// Loads one component file into a new component of `components` (not added yet).
std::shared_ptr<VBComponent> LoadComponent(const std::shared_ptr<VBComponents>& components,
                                           const std::string& path, vbext_ComponentType kind);
// LoadComponent in two steps: reading and parsing the file and finding its companion (what touches no
// object, so that an open can read its members on several threads), then making the component (on the
// thread of the open).
struct MemberFile {
    vbext_ComponentType kind = vbext_ct_StdModule;
    std::string path;  // the file found (its name's case as on disk)
    std::vector<std::string> files;  // its absolute path, then its companion's when there is one
    ComponentParts parts;
    os::FileStamp stamp;
};
MemberFile ReadMemberFile(std::string path, vbext_ComponentType kind);
std::shared_ptr<VBComponent> MemberComponent(const std::shared_ptr<VBComponents>& components, MemberFile member);

// Absolute, normalised path of `path` relative to `folder` (backslashes become slashes): the file
// there, or the one whose names differ only in case or code page.
std::string Resolve(const std::string& folder, std::string_view path);
// The same without looking for the file.
std::string Normalised(const std::string& folder, std::string_view path);
// `path` relative to `folder` with backslashes, as project files write paths.
std::string Relative(const std::string& folder, const std::string& path);

}  // namespace ProjectFile
}  // namespace vbide
