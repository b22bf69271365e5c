// The error form that generated error handlers call: "Standard Errors/Show" writes code that shows
// frmVBError, which the add-in adds only to new projects. A project without it no longer compiles once
// a tool has written such code, so the run says so, once, and names the add-in's file of the form.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "qorvexplim/Ide.h"

namespace qorvexplim {

class ErrorFormWatch {
public:
    // Notes how far the open projects' code was changed when the watch begins.
    explicit ErrorFormWatch(const Ide& ide);

    // After a step: warns once when a component changed since the watch began now names frmVBError
    // where its file on disk did not, in a project that has no component of that name.
    void AfterStep();

private:
    const Ide& ide_;
    std::map<const void*, std::uint64_t> changes_;  // each code module's change count at the start
    bool warned_ = false;
};

}  // namespace qorvexplim
