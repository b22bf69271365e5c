// The error form that generated error handlers call: "Standard Errors/Show" writes code that shows
// frmVBError, which the add-in adds only to new projects. A project without it no longer compiles once
// a tool has written such code, so the run says so, once, and names the add-in's file of the form.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "qorvexplim/Ide.h"
#include "steps/Output.h"

namespace qorvexplim {

class ErrorFormWatch {
public:
    // Notes how far the open projects' code was changed when the watch begins; warns through `printer`.
    ErrorFormWatch(const Ide& ide, const steps::Printer& printer);

    // After a step: warns once when a component changed since the watch began now names frmVBError
    // where its file on disk did not, in a project that has no component of that name. Only the modules
    // changed since the last step are read again: a run of thousands of steps reads each change once.
    void AfterStep();

private:
    const Ide& ide_;
    const steps::Printer& printer_;
    std::uint64_t start_;  // every module's changes (CodeModule::ChangeEpoch) when the watch began
    std::pair<std::uint64_t, std::size_t> last_{};  // that, and the count of projects and components, at the last step
    std::map<const void*, std::uint64_t> lookedAt_;  // by project: the changes its modules were last looked at after
    std::map<const void*, std::optional<bool>> diskNamesForm_;  // by module: its file names the form (read once)
    bool warned_ = false;
};

}  // namespace qorvexplim
