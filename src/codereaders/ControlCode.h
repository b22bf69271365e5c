// The code of a designer's control as the language reads it: which procedures are the control's event
// procedures, which names a new name of the control changes, and the code of one control's event
// procedures made the code of another (Paste Control Code). The rename of a control, its removal and
// the control-code clipboard ask here, so that all of them take the same procedures and the same names.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codereaders/ProjectNames.h"
#include "platform/vbide/code/Names.h"

namespace vb {
class CodePage;
}

namespace controlcode {

// The event procedures of the control in its designer's code: the procedures whose name's part before
// the last "_" is the control (cmd_OK_Click is cmd_OK's, not cmd's), of any event (an ActiveX or user
// control's sck_DataArrival too). `isEvent`, when given, keeps those whose event part it accepts (the
// events of a type's list).
std::vector<const vbide::code_Names::Declaration*> EventProcedures(
    const vbide::code_Names::Resolver& resolver, std::size_t designer, const vbide::code_Names::Control& control,
    const std::function<bool(std::string_view event)>& isEvent = {});

// What a new name of a control changes in one name of the code: the control where the code names it
// (its letters), or one of its event procedures (`procedures`, found by EventProcedures for the control
// of `designer`) where the code declares or calls it (the control's part of the name, `oldSize`
// bytes). Nothing for any other name.
std::optional<projectnames::NameEdit> RenameOf(const vbide::code_Names::Use& use, std::size_t designer,
                                               const vbide::code_Names::Control& control,
                                               const std::vector<const vbide::code_Names::Declaration*>& procedures,
                                               std::size_t oldSize, const std::string& newName);

// Finds the places of a module's code that may name a control at run time in a way the code cannot
// tell: a member of its name after an object of no known type (obj.Text1 with obj As Object, As Form,
// a Variant or undeclared; Forms(0).Text1), or its name as a string that CallByName or Controls takes.
// A tool leaves them as they are and says so.
class LateBound {
public:
    LateBound(const vb::CodePage& codePage, std::string_view name);
    // Given every name of a module in order (as Resolver::Resolve calls): true when the name is such a
    // place, or the CallByName or Controls whose string is.
    bool Unsure(const vbide::code_Names::Use& use);

private:
    const vb::CodePage& codePage_;
    std::string name_, folded_;
    // the name given last: the object before a member is the name given just before it
    const vbide::code_Reader::Token* last_ = nullptr;
    vbide::code_Names::Meaning lastMeaning_ = vbide::code_Names::Meaning::Unknown;
    const vbide::code_Names::Declaration* lastDeclaration_ = nullptr;
};

// The event procedures of control `from` (whole procedures, their lines ending in CR LF) made those of
// control `to`: their names, the code's names of the control and the control's name in comments are
// `to`'s; strings and other objects' members stay. Pasted onto a member of a control array (`toIsArray`) from a control that
// is none, each title gets "Index As Integer" as its first parameter and the control is named with
// (Index); the other way round the title loses that parameter (and its comma) and from(Index) is `to`.
std::string PastedCode(const vb::CodePage& codePage, std::string_view code, std::string_view from, std::string_view to,
                       bool toIsArray);

}  // namespace controlcode
