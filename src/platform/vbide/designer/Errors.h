// The error numbers the designers raise.
#pragma once

namespace vbide {

inline constexpr long kDesignerReadOnly = 40198;    // the component's file is read-only
inline constexpr long kDesignerInvalidValue = 380;  // a value or name the designer refuses
inline constexpr long kDesignerFileInvalid = 321;   // the designer block does not parse

}  // namespace vbide
