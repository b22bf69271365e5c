// Random values a component developer needs now and then: a new GUID and a DLL base address.
#pragma once

#include <string>

namespace modGeneral {

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" of a new GUID, upper-case hexadecimal; "" when none can be
// made (reported through the error form).
std::string GetRandomGuid();
// "&H" + a random multiple of 64 KB from &H1000000 to &H7FFF0000 in upper-case hexadecimal, the range
// of base addresses a component's DLL may take; "" on failure.
std::string GetRandomDllBase();

}  // namespace modGeneral
