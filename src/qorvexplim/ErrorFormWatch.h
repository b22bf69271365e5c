// The error form that generated error handlers call: "Standard Errors/Show" writes code that shows
// frmVBError, which the add-in adds only to new projects. A project without it no longer compiles once
// a tool has written such code, so the run says so, once, and names the add-in's file of the form.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "qorvexplim/Ide.h"

namespace qorvexplim {

class ErrorFormWatch {
public:
    // Notes how far the open projects' code was changed when the watch begins.
    explicit ErrorFormWatch(const Ide& ide);

    // After a step: warns once when a component changed since the watch began now names frmVBError
    // where its file on disk did not, in a project that has no component of that name. Only the modules
    // changed since the last step are read again: a run of thousands of steps reads each change once.
    void AfterStep();

private:
    // What the watch knows of a code module: its change count when its text was last looked at (at the
    // start: the text it began with), and whether its file on disk names the form (read once, when first
    // asked).
    struct Seen {
        std::uint64_t changes = 0;
        std::optional<bool> diskNamesForm;
    };
    const Ide& ide_;
    std::map<const void*, Seen> seen_;
    bool warned_ = false;
};

}  // namespace qorvexplim
