// The parser of a designer block (internal to platform/vbide's Designer*.cpp): reads the Begin ... End
// blocks of a form, user control, property page or designer file into controls and properties, or only
// checks them for what VBForm::Parse refuses.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/designer/Grammar.h"
#include "platform/vbide/designer/Text.h"

namespace vbide {

class DesignerParser {
public:
    // A property detached from any control (a member of a property group).
    static std::shared_ptr<Property> Detached(std::string name, PropertyType type, PropertyValue value);

    // The members of a font as the Value of a Font property gives them.
    static std::shared_ptr<vbide::Properties> FontMembers(const StdFont& font);

    // `check`: the blocks are only read for what Parse refuses; a control's class and its Properties,
    // which refuse nothing, are not made.
    DesignerParser(const designer_Text::Lines& lines, std::shared_ptr<VBForm> form, bool check = false);

    // For a check: the names of the controls below the root are gathered into `names`.
    void GatherNames(std::vector<std::string>* names) { names_ = names; }

    // The designer's root block at `at` (the first Begin line); on return `at` is the line after its End.
    std::shared_ptr<VBControl> Root(std::size_t& at);

    // A control block at `at` (its first line) that is to sit in `container`; on return `at` is the line
    // after its End. The block is not attached: the caller places it.
    std::shared_ptr<VBControl> Child(std::size_t& at, const std::shared_ptr<VBControl>& container);

    // Parses the block whose Begin line is at `at` (already taken); on return `at` is the line after its End.
    // Blocks nest at most designer_Grammar::kMaxNesting deep, so the recursion is bounded.
    std::shared_ptr<VBControl> Block(std::size_t& at, const std::shared_ptr<VBControl>& container);

    // The class of a parsed control: the designer's root its table class; another control the class
    // the designer finds for its ProgId, or one of the shape its lines show.
    std::shared_ptr<const ControlClass> ClassOf(const VBControl& control,
                                                const std::vector<std::shared_ptr<Property>>& lines);

    // The Properties collection: the Name, the class's properties in the class's order (the file's
    // line where it has one), then the file's other properties.
    static void Assemble(VBControl& control, std::vector<std::shared_ptr<Property>>& fileProperties);

    // Gives a property of the file its class's type; a value that does not convert keeps its text.
    static void Type(Property& property, const PropertyDef& def);

private:
    // Block for a check: the same lines taken the same way, refused for the same faults, with no control,
    // property or copy of a line made.
    void CheckBlock(std::size_t& at, bool root = true);

    // GroupBody for a check (see CheckBlock).
    void CheckGroupBody(std::size_t& at);

    // Refuses the Begin line at `at` without a class and a name, or whose name is no control name.
    void CheckBegin(const designer_Grammar::Line& begin, std::size_t at);

    // Checks the nesting of the line at `at` (the end of the text is an unclosed block) and gives its kind.
    designer_Grammar::Kind Next(std::size_t at);

    // A BeginProperty ... EndProperty group at `at` (its first line already taken).
    std::shared_ptr<Property> Group(std::size_t& at, int controlLevel);

    // Reads the group's lines into `raw` (header to EndProperty) and its members into `members`.
    void GroupBody(std::size_t& at, std::vector<std::string>& raw, vbide::Properties& members);

    const designer_Text::Lines& lines_;
    std::shared_ptr<VBForm> form_;
    bool check_;
    std::vector<std::string>* names_ = nullptr;
    designer_Grammar::Nesting nesting_;
};

}  // namespace vbide
