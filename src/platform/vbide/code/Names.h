// Names resolved as the language resolves them, over the code of the modules of one or more projects:
// for each name in the code, what it names (a parameter or local of its procedure, a name its module
// declares, a public name of another module, a module or form, a control of a designer, a member of
// some other object, a named argument's name, a label) or that it names nothing of the projects'.
//
// Scopes, innermost first: the procedure's parameters and locals; the module's own declarations (and a
// designer's controls); the public names of the project's standard modules and its public Enum
// members; the project's modules by name. A member after "." or "!" is one of ours only when the object
// before it resolves to one of our modules (its name, Me, a With on one, a variable declared as one):
// `Combo1.List` names no control List. A dot at a statement's start is a member of the innermost With.
//
// Over text alone (no module, no designer): the caller gives each module's lines, kind and controls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/vbide/Enums.h"
#include "platform/vbide/code/Reader.h"

namespace vb {
class CodePage;
}

namespace vbide::code_Names {

// Names compared as the language compares them: letter case ignored, in the module's code page.
std::string Folded(const vb::CodePage& codePage, std::string_view name);
bool SameName(const vb::CodePage& codePage, std::string_view a, std::string_view b);

enum class DeclKind : std::uint8_t {
    Variable,    // Dim, Private, Public, Global, Static; a parameter
    Constant,    // Const
    Procedure,   // Sub, Function, Property Get/Let/Set
    External,    // Declare Sub/Function
    Event,       // Event
    Type,        // Type ... End Type
    Enum,        // Enum ... End Enum
    EnumMember,  // a member of an Enum (a constant)
};

// One name a module or a procedure declares.
struct Declaration {
    std::string name;         // as written
    std::string folded;       // Folded(name)
    DeclKind kind = DeclKind::Variable;
    bool isPublic = false;    // reachable from other modules (through the module's object in an object module)
    bool withEvents = false;  // Dim WithEvents x As ...: its events are procedures x_Event
    long procKind = vbext_pk_Proc;  // of a procedure
    long line = 0;            // the physical line of its name (0-based)
    std::uint32_t column = 0;
    std::string type;         // the declared type's last name ("clsOrder" of "As New MyLib.clsOrder"), "" none
};

// One name a statement of variables or constants declares (Dim, Static, Const, Private, Public, Global,
// WithEvents; a local's or a module's), as the tokens of its item of the list: `[my var](1 To 3) As New
// Lib.Cls`. The tokens are those of the logical line read.
struct DeclaredItem {
    const code_Reader::Token* lead = nullptr;  // the statement's first word (Dim, Static, Private ...)
    const code_Reader::Token* name = nullptr;  // the declared name (its type character in it)
    const code_Reader::Token* type = nullptr;  // the first token after "As" ("New" when it stands), nullptr without
    const code_Reader::Token* last = nullptr;  // the item's last token (before its comma; a constant's value's)
    bool isConst = false;
    bool withEvents = false;
};
// Calls f for each name that the statements of the logical line `r` read (with its tokens) declare as
// variables or constants, in order.
void ReadDeclaredItems(const code_Reader::Reader& r, const std::function<void(const DeclaredItem&)>& f);

// Whether the logical line read (NextLines is enough) may hold one of the words as code: it does outside
// its comment, or it holds a byte of a double-byte code page's letter (whose bytes a word of ASCII letters
// cannot be told from without reading its tokens). A reader that looks for a few statements passes over
// the other lines unread.
bool MayHoldCodeWord(const code_Reader::Reader& r, std::span<const std::string_view> words);

// Physical lines first to last (0-based).
struct Span {
    long first = 0, last = 0;
};

// A procedure of a module: its title and End lines, its parameters and locals.
struct Procedure {
    std::size_t declaration = 0;  // into ModuleNames::Declarations()
    long title = 0;               // first physical line of the title (0-based)
    long titleLast = 0;           // last physical line of the title
    long end = 0;                 // last physical line of its End line (the module's last line when none)
    std::vector<Declaration> locals;
    // Its outermost With blocks: from the first physical line of the With statement to the last of its
    // End With (of the procedure's End when none closes it).
    std::vector<Span> withs;
};

// Whole lines that came into or went out of a module (0-based `line`; as CodeModule::LinesMove): `count`
// lines in before `line` (count > 0), lines [line, line - count) out (count < 0), or line `line`
// replaced by one (count 0). `anywhere`: every line in and out is a blank line or a comment; or else
// each is a statement that declares nothing and is no title and no End of a procedure. None goes on
// with " _", nor does the line above them. Or (count 0, `shift`) the line is its own text with other
// blanks in front: its text moved right by `shift` bytes.
struct LineMove {
    long line = 0, count = 0;
    bool anywhere = true;
    long shift = 0;
};

// The declarations of one module, read in one pass over its code.
class ModuleNames {
public:
    ModuleNames(const vb::CodePage& codePage, long count, const code_Reader::LineAt& line);

    // Follows the moves of lines over a module of `count` lines (before them), as reading its lines
    // again would: the lines of what it declares move with the lines above them. False when reading
    // again may give other names: a statement not inside a procedure's body, a line of a declaration or
    // of a procedure's bounds that went out, lines put in at the module's end. A false leaves the names
    // half moved: they are to be read again.
    bool Move(const std::vector<LineMove>& moves, long count);

    const std::vector<Declaration>& Declarations() const { return declarations_; }
    const std::vector<Procedure>& Procedures() const { return procedures_; }
    // Its Type and Enum blocks: from the Type or Enum line to the End Type or End Enum (the module's
    // last line when none ends it).
    const std::vector<Span>& Blocks() const { return blocks_; }
    // The module-level declaration of the name (letter case ignored), the first when there are several
    // (a property's Get, Let and Set), nullptr when none.
    const Declaration* Find(std::string_view folded) const;
    // Every module-level declaration of the name (a property's Get, Let and Set).
    std::vector<const Declaration*> FindAll(std::string_view folded) const;
    // The procedure whose lines (title to End) hold physical line `line`, nullptr when none does.
    const Procedure* ProcedureAt(long line) const;
    // The local (a parameter, Dim, Static or Const) of the procedure, nullptr when none.
    static const Declaration* Local(const Procedure& procedure, std::string_view folded);

private:
    std::vector<Declaration> declarations_;
    std::vector<Procedure> procedures_;
    std::vector<Span> blocks_;
    std::unordered_multimap<std::string, std::size_t> byName_;
};

// The control part of an event procedure's name: what stands before its last "_" (`cmd_OK` of
// `cmd_OK_Click`), empty when the name has no "_" after its first letter.
std::string_view EventControlPart(std::string_view procedure);

// A control of a designer: its name (the members of an array share it) and whether it is an array.
struct Control {
    std::string name;
    std::string folded;
    bool isArray = false;
};

// One module given to the resolver.
struct ModuleText {
    std::string name;                  // the component's name
    vbext_ComponentType kind = vbext_ct_StdModule;
    std::size_t project = 0;           // which of the projects it belongs to
    std::string projectName;           // that project's name
    const vb::CodePage* codePage = nullptr;  // Windows-1252 when null
    long count = 0;
    code_Reader::LineAt line;
    std::vector<Control> controls;     // of a designer
    // Read once when the resolver first needs them; a caller that keeps them between runs gives them.
    std::shared_ptr<const ModuleNames> names;
};

// What a name in the code names.
enum class Meaning : std::uint8_t {
    Local,          // a parameter or local of the procedure it stands in (`local`)
    Declared,       // a module-level declaration (`declaration`) of a module of ours (`module`)
    Component,      // one of our modules or forms by its name (`module`)
    Project,        // one of our projects by its name (`module`: one of its modules)
    Control,        // a control of a designer of ours (`module`, `control`)
    Member,         // a member of an object that is none of ours (obj.Name, Combo1.List, a With on one)
    NamedArgument,  // the name before ":=": a parameter of what is called, no variable
    Label,          // a line label (GoTo x, the label itself)
    Unknown,        // nothing of ours: the language's, a reference's, or undeclared
};

struct Use {
    const code_Reader::Reader* reader = nullptr;
    const code_Reader::Token* token = nullptr;
    std::string_view name;  // the name's letters (no brackets, no type character)
    Meaning meaning = Meaning::Unknown;
    bool declares = false;  // the place declares it (Dim x, a title's name, a parameter, an Enum member)
    bool inType = false;    // the name stands where a type is named (As x, New x, Implements x)
    std::size_t module = 0;                      // Declared, Component, Control
    const Declaration* declaration = nullptr;    // Declared, Local
    const Procedure* procedure = nullptr;        // the procedure the name stands in, nullptr outside one
    const Control* control = nullptr;            // Control
    // The name stands after "." or "!" (the object before it resolved or not).
    bool member = false;
};

class Resolver {
public:
    explicit Resolver(std::vector<ModuleText> modules);

    const std::vector<ModuleText>& Modules() const { return modules_; }
    const ModuleNames& NamesOf(std::size_t module) const;
    const vb::CodePage& CodePageOf(std::size_t module) const;

    // Calls f for every name in physical lines [first, last] of the module (the whole module for 0 and
    // -1): each logical line that starts there, read in the context of its procedure and With blocks.
    void Resolve(std::size_t module, const std::function<void(const Use&)>& f, long first = 0, long last = -1) const;

    // The module named so in the project (letter case ignored), npos when none.
    std::size_t FindModule(std::size_t project, std::string_view name) const;

    // The module's code changed (it has `count` lines now): its names are read again when next asked for,
    // unless `moves` (the lines that moved since the text was last given) keep them.
    void CodeChanged(std::size_t module, long count, const std::vector<LineMove>* moves = nullptr);
    // How many times the resolver read a module's names from its lines.
    std::size_t ModulesRead() const { return modulesRead_; }
    // The designer's controls changed.
    void SetControls(std::size_t module, std::vector<Control> controls);

    // The control that a procedure of a designer handles the events of: the name before its last "_",
    // when that is a control of the designer (`Text1_Change`, `cmd_OK_Click` of `cmd_OK`), nullptr when
    // not (`cmd_OK_Click` is no procedure of `cmd`).
    const Control* EventControlOf(std::size_t module, std::string_view procedure) const;

private:
    struct Object;
    struct Walk;
    const Declaration* ProjectPublic(std::size_t project, std::string_view folded, std::size_t& module) const;
    void AddPublics(std::size_t module) const;
    std::size_t FindProject(std::size_t project, std::string_view name) const;

    std::vector<ModuleText> modules_;
    mutable std::vector<std::shared_ptr<const ModuleNames>> names_;
    // The names of names_ that the resolver read itself (those it may move in place; not a caller's).
    mutable std::vector<std::shared_ptr<ModuleNames>> read_;
    mutable std::size_t modulesRead_ = 0;
    // Each project's public names of standard modules and public Enum members (and Types), by folded
    // name, read when first asked for and kept up to date module by module as modules change.
    struct Public {
        std::size_t module;
        const Declaration* declaration;
    };
    struct Publics {
        bool read = false;
        std::unordered_map<std::string, std::vector<Public>> byName;
        std::vector<std::size_t> pending;  // modules changed since: their names go in when next asked
    };
    mutable std::vector<Publics> publics_;
    std::vector<std::unordered_map<std::string, std::size_t>> modulesByName_;
    std::vector<std::string> projectNames_;  // folded
};

}  // namespace vbide::code_Names
