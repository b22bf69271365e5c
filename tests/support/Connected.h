// A test's IDE as the add-in's for a scope. Leaving the scope puts back what was there before, whatever
// the code under test set meanwhile.
#pragma once

#include <memory>
#include <utility>

#include "codereaders/modVBIDEFunctions.h"
#include "shared/Globals.h"

namespace testsupport {

// The IDE reference of the code-editing commands (modVBIDEFunctions::CodeVBInstance), set as each of
// their entry points sets it before it calls them.
class CodeIde {
public:
    explicit CodeIde(std::shared_ptr<vbide::VBE> vbe) : saved_(std::exchange(modVBIDEFunctions::CodeVBInstance, std::move(vbe))) {}
    ~CodeIde() { modVBIDEFunctions::CodeVBInstance = std::move(saved_); }
    CodeIde(const CodeIde&) = delete;
    CodeIde& operator=(const CodeIde&) = delete;

private:
    std::shared_ptr<vbide::VBE> saved_;
};

// The connection's state with `vbe` as its IDE (the rest of the state as given), and the code-editing
// commands' reference to the same IDE.
class Connected {
public:
    explicit Connected(std::shared_ptr<vbide::VBE> vbe, globals::Connection state = {})
        : connection_(WithIde(std::move(state), vbe)), code_(vbe) {}

private:
    static globals::Connection WithIde(globals::Connection state, std::shared_ptr<vbide::VBE> vbe) {
        state.VBEInstance = std::move(vbe);
        return state;
    }

    globals::ConnectionScope connection_;
    CodeIde code_;
};

}  // namespace testsupport
