// The names of the open projects as the language resolves them: the code of every module of every
// project (of the IDE's group), with its designer's controls, given to the code layer's resolver. A
// tool that finds or changes a name reads the projects through here once and asks the resolver.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/vbide/code/Names.h"

namespace vb {
class CodePage;
}
namespace vbide {
class VBE;
class VBProject;
class VBComponent;
class CodeModule;
}  // namespace vbide

namespace projectnames {

// The code page a project's files are written in.
const vb::CodePage& CodePageOf(const vbide::VBProject& project);

// The components whose code the tools read for names: modules, classes, forms, MDI forms, property
// pages, user controls and ActiveX designers.
bool HoldsNames(const vbide::VBComponent& component);

// The controls of a designer as the resolver takes them (an array once), none for a module.
std::vector<vbide::code_Names::Control> ControlsOf(const vbide::VBComponent& component);

// Some line of the module holds the word's letters, letter case ignored (as a word or inside one): a
// tool that looks for a name reads only the modules for which this is true.
bool MayHold(const vbide::CodeModule& module, std::string_view word);

// A change of one name in a line: `size` bytes at `at` (0-based) become `text`.
struct NameEdit {
    std::size_t at = 0, size = 0;
    std::string text;
};
// The line with the edits made (they do not overlap).
std::string Edited(std::string_view line, std::vector<NameEdit> edits);

class OpenProjects {
public:
    // What a tool changes in the controls given for a component before the names are read (a rename
    // reads the code as it was written: with the control's old name).
    using AdjustControls = std::function<void(const vbide::VBComponent&, std::vector<vbide::code_Names::Control>&)>;

    explicit OpenProjects(vbide::VBE& vbe, const AdjustControls& adjust = {});

    const vbide::code_Names::Resolver& Resolver() const { return *resolver_; }
    // Brings the names up to date with the projects: the modules whose code changed and the designers
    // whose controls changed are read again. False when a project or component came, went or was
    // renamed since: the projects are to be read anew.
    bool Refresh(vbide::VBE& vbe);
    std::size_t Count() const { return components_.size(); }
    const std::shared_ptr<vbide::VBComponent>& Component(std::size_t module) const { return components_[module]; }
    // The module of the component, npos when it is none of those read.
    std::size_t IndexOf(const vbide::VBComponent& component) const;

private:
    std::vector<std::shared_ptr<vbide::VBComponent>> components_;
    std::vector<const vbide::CodeModule*> codes_;  // theirs, held by them
    struct Seen {
        std::uint64_t code = 0, designer = 0;
    };
    std::vector<Seen> seen_;
    // the projects and components (the objects and their names) in order, as read
    std::vector<std::pair<const void*, std::string>> identity_;
    // CodeModule::ChangeEpoch and VBForm::LastStamp when the names were last brought up to date
    std::uint64_t codeEpoch_ = 0, designerEpoch_ = 0;
    std::unique_ptr<vbide::code_Names::Resolver> resolver_;
};

// The open projects' names, kept by the IDE between the questions of its tools (a report asks of every
// procedure) and gone with it: brought up to date at every call, read anew when a project or component
// came, went or was renamed.
const OpenProjects& Current(vbide::VBE& vbe);

}  // namespace projectnames
