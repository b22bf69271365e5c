// The module header: the template of the component's type from the Module Headers options, with
// "<Author>", "<Project>" and "<Date>" filled in, inserted at line 1 of the component's code.
#pragma once

#include <memory>

namespace vbide {
class VBComponent;
}

namespace modConnect {

// Inserts the expanded header when the Module Headers switch (Options "ouloi45lwefwd") is "1" and the
// template of the component's type is not blank, unless the code begins with that header already (its
// placeholders filled in with any text). Errors go to the caller, which passes them over; a
// failure changes nothing.
void AddModuleHeader(const std::shared_ptr<vbide::VBComponent>& component);

}  // namespace modConnect
