// Conditional compilation as the compiler reads it: which branch of "#If ... #ElseIf ... #Else ...
// #End If" is compiled, from the project's conditional compilation constants (CondComp, "A = 1 : B = 2")
// and the module's "#Const" lines. A name that nothing defines is Empty (0), as the compiler has it.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vbide::code_Directives {

// A constant's value: a number, or a text (a quoted literal).
struct Value {
    bool isText = false;
    double number = 0;
    std::string text;
};
// By lower-case name.
using Constants = std::unordered_map<std::string, Value>;

// The constants of a CondComp value ("A = 1 : B = -1", quotes around the whole allowed); a piece that
// cannot be read is left out.
Constants ParseConstants(std::string_view list);

// The value of a condition or a constant's expression: numbers, quoted texts, True, False, names, the
// operators Not And Or Xor Eqv Imp = <> < > <= >= & + - * / \ Mod ^ and parentheses. False when the
// text cannot be read (the value is then left as it was).
bool Evaluate(std::string_view expression, const Constants& constants, Value& value);

// The directive lines of a module read in order, and where the lines between them stand.
class Regions {
public:
    explicit Regions(Constants constants) : constants_(std::move(constants)) {}
    // Reads a directive's logical line (its continuations joined, " _" taken out); an "#If" whose
    // condition cannot be read takes its first branch.
    void Read(std::string_view directive);
    // The lines now read are compiled: every region they stand in compiles this branch.
    bool Active() const { return regions_.empty() || regions_.back().active; }
    // The innermost open region (an id of its own, -1 outside every region) and its branch (0 for the
    // lines after "#If", then 1, 2 ... after each "#ElseIf" and "#Else").
    long Innermost() const { return regions_.empty() ? -1 : regions_.back().id; }
    int Branch() const { return regions_.empty() ? 0 : regions_.back().branch; }
    // The region is still open and its branch is now another than `branch`.
    bool InOtherBranch(long region, int branch) const;

private:
    struct Region {
        long id;
        int branch = 0;
        bool taken = false;        // a branch before (or this one) was chosen
        bool outerActive = true;   // the region itself stands in compiled lines
        bool active = false;
    };
    Constants constants_;
    std::vector<Region> regions_;
    long next_ = 0;
};

}  // namespace vbide::code_Directives
