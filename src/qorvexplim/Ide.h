// The IDE of a run: the projects opened from disk, and the add-in connected to them as an IDE that starts
// with it.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "steps/HostUser.h"
#include "qorvexplim/Menus.h"
#include "platform/vb/CodePage.h"
#include "platform/vbide/AddIn.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"

namespace qorvexplim {

// A step or a run that cannot go on: what was expected.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Ide {
public:
    // Opens the projects, saying through `printer` what the open found and did beside them: in `codePage`
    // when one is given, else each in the one its files' bytes tell; while the IDE lives, the process's
    // ANSI code page (the terminal's text, the steps') is the first project's.
    Ide(const std::vector<std::string>& projects, const steps::Printer& printer,
        const vb::CodePage* codePage = nullptr);
    ~Ide();
    Ide(const Ide&) = delete;
    Ide& operator=(const Ide&) = delete;
    const std::shared_ptr<vbide::VBE>& Vbe() const { return vbe_; }
    // "the code page of P.vbp is cp950 (told from its files)", a line for each project.
    std::vector<std::string> CodePageNotes() const;
    // The IDE's own command bar controls, before the add-in connected: the others are the add-in's.
    const ControlSet& IdeControls() const { return ideControls_; }

    // "Component" or "Project.Component" in the open projects.
    std::shared_ptr<vbide::VBComponent> Component(const std::string& name) const;

private:
    std::shared_ptr<vbide::VBE> vbe_;
    ControlSet ideControls_;
    const vb::CodePage& ansiBefore_;
};

// The add-in's folder, where it keeps the files it reads beside itself ("Show Form/frmVBError.frm"):
// --addin-dir's, else the folder of the library ConnectAddIn loaded ("" before it).
const std::string& AddInFolder();

// Connects the add-in as an IDE that starts with it; the connection and any failure during it.
std::unique_ptr<vbide::AddInConnection> ConnectAddIn(const std::shared_ptr<vbide::VBE>& vbe, steps::HostUser& user,
                                                     std::string& failure);

}  // namespace qorvexplim
