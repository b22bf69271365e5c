// How a standard judges one control, and how Set to Standards applies it.
//
// "Name" is a prefix rule (the control's name must begin with the standard, case-sensitively); "Font"
// is kept by a font of that name (without regard to case); every other property is kept when its value
// as text equals the standard, or when the standard converts to the property's type and equals the
// value in that type (so "true" is kept by a Boolean that is True, "1215" by a width of 1215).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vbide {
class VBControl;
class VBForm;
}  // namespace vbide

namespace modStandards {

// nullopt when the control keeps the rule (or has no such property); otherwise its current value as
// the report shows it (the name, the font's name, the value as text).
std::optional<std::string> BrokenRule(const vbide::VBControl& control, const std::string& property,
                                      const std::string& standard);

// Sets the control to the rule, when it breaks it: a name gets the standard as its prefix (the old name
// from its first capital letter on), and a member of a control array renames the whole array or, when
// the designer refuses one member, none of it; a font the standard as its name, any other property the standard
// (the designer converts it). The designer's refusals (40198 for a read-only file, 380 ...) go to the
// caller.
void ApplyRule(vbide::VBControl& control, const std::string& property, const std::string& standard);

// The control as the lists write it: its name, or name(index) for an element of a control array.
std::string ListedName(const vbide::VBControl& control);
// The control a list names (name, or name and index); nullptr when the designer has none.
std::shared_ptr<vbide::VBControl> FindListedControl(vbide::VBForm& designer, std::string_view listed);

}  // namespace modStandards
