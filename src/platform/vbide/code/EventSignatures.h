// The event signatures that CodeModule::CreateEventProc writes (the events of the intrinsic controls,
// forms and user controls).
#pragma once

#include <string>
#include <string_view>

namespace vbide::code_EventSignatures {

// The parameter list of the event (without parentheses); false for an unknown event.
bool Parameters(std::string_view eventName, std::string& parameters);

}  // namespace vbide::code_EventSignatures
