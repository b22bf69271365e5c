// What a code module asks of whatever holds it, and what it tells it. A component of a project holds its
// module through one (project/VBComponent.cpp); a module made without one stands on its text alone: it has
// no name, can always be changed, knows no spellings but its own and no compilation constants, reads no
// files and has a pane that lives in no window. So the code model is built and tested on text alone, and
// it never reaches into the project's classes.
//
// The module asks each question when it needs the answer and keeps none of them past the question (an
// EditPass keeps the read-only answer while it lives): an owner answers from its state as it is now.
#pragma once

#include <memory>
#include <string>

#include "platform/vbide/code/Directives.h"

namespace vb {
class CodePage;
}

namespace vbide {

class CodeModule;
class CodePane;
class VBComponent;
class VBE;
class Window;

class CodeOwner {
public:
    virtual ~CodeOwner() = default;

    // ---- What the module's text depends on ----
    // The name the module goes by (its component's); renaming the module renames the component.
    virtual std::string Name() const = 0;
    virtual void SetName(std::string name) = 0;
    // A change would raise 40198 (the file is read-only, or marked so).
    virtual bool IsReadOnly() const = 0;
    // The spelling that another module of the project declares the word (lower case) with; "" when none.
    virtual std::string DeclaredSpelling(const CodeModule& asking, const std::string& lower) const = 0;
    // The project's conditional compilation constants.
    virtual code_Directives::Constants Constants() const = 0;
    // The code page of the project's files: which bytes make one character, which are letters.
    virtual const vb::CodePage& CodePage() const = 0;
    // The bytes of a file the module takes in (AddFromFile), found and read as the project's files are.
    virtual std::string ReadFile(const std::string& fileName) const = 0;
    // The module's text changed: the owner's file is to be written by the next save.
    virtual void TextChanged() = 0;

    // ---- The object model around the module ----
    // The component (the module's Parent) and the IDE it belongs to.
    virtual std::shared_ptr<VBComponent> Component() const = 0;
    virtual std::shared_ptr<vbide::VBE> VBE() const = 0;
    // The code window the module's pane lives in.
    virtual std::shared_ptr<Window> CodeWindow() const = 0;
    // The module's pane was made (the IDE lists it), closed (it no longer does), or is to be shown.
    virtual void PaneOpened(const std::shared_ptr<CodePane>& pane) = 0;
    virtual void PaneClosed(const CodePane& pane) = 0;
    virtual void ShowPane(const std::shared_ptr<CodePane>& pane) = 0;
};

}  // namespace vbide
