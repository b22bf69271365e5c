// The Control Coder's writing side: the event procedures stored for a control type are written into the
// designer's code module when a control of that type is added to it.
#pragma once

#include <memory>
#include <string_view>

namespace vbide {
class CodeModule;
class VBControl;
class VBE;
}

namespace modConnect {

// Appends "Private Sub <name>_<event line>" with the code (already filled in) and its End Sub, then the
// error handler ("Show", "Raise", "Next", "Blank" or a custom handler's name; blank for none) and, when
// asked, a procedure header above it. Errors are reported (".modConnect.CreateControlEvent").
void CreateControlEvent(vbide::VBControl& control, std::shared_ptr<vbide::CodeModule>& module,
                        std::string_view eventLine, std::string_view code, bool createHeader,
                        std::string_view errorHandler);

}  // namespace modConnect

namespace controlcoder {

// A control was added to the selected component's designer: the events stored for its ProgID, under the
// active project or else under "Any Project", are written in the store's order, each after a question
// when it asks for confirmation. An event whose procedure the module already has (a new member of a
// control array) is skipped. Errors skip the step that failed.
void ItemAdded(vbide::VBE& vbe, vbide::VBControl& control);

// The code with its placeholders filled in for the control.
std::string FilledEventCode(std::string code, vbide::VBE& vbe, vbide::VBControl& control);

}  // namespace controlcoder
