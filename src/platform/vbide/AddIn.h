// The add-in side of the IDE: the add-in instance (VBE.Addins), the two interfaces through which the
// IDE talks to an add-in (the add-in designer's events and the older extensibility interface), and the
// connection that drives an add-in through its life exactly as the IDE does.
//
// The IDE's order, kept in AddInConnection:
//   creation:          Initialize
//   connect (mode):    OnConnection(application, mode, instance, custom)
//                      then, when connected while the IDE starts (mode Startup), OnStartupComplete
//   IDE closes:        OnBeginShutdown, then OnDisconnection(HostShutdown)
//   the person unloads: OnDisconnection(UserClosed)
// An add-in that implements both interfaces gets each call first through the designer's events, then
// through the older interface.
//
// The keystrokes the IDE receives (SendKeys while an IDE window has the focus) go to the focused window
// of the model: IdeKeyboard.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/Keys.h"
#include "platform/vb/Error.h"

namespace vbide {

class VBE;
class Window;

// ext_ConnectMode / ext_DisconnectMode of the add-in designer.
enum ext_ConnectMode : long {
    ext_cm_AfterStartup = 0,
    ext_cm_Startup = 1,
    ext_cm_External = 2,
    ext_cm_CommandLine = 3,
};
enum ext_DisconnectMode : long { ext_dm_HostShutdown = 0, ext_dm_UserClosed = 1 };

// vbext_ConnectMode / vbext_DisconnectMode of the older interface.
enum vbext_ConnectMode : long { vbext_cm_AfterStartup = 0, vbext_cm_Startup = 1, vbext_cm_External = 2 };
enum vbext_DisconnectMode : long { vbext_dm_HostShutdown = 0, vbext_dm_UserClosed = 1 };

// custom() As Variant: passed through, never read by the IDE.
using CustomArgs = std::vector<std::string>;

// One add-in as VBE.Addins lists it; the instance object handed to OnConnection.
class AddIn {
public:
    AddIn(std::string progId, std::string guid = {}, std::string description = {})
        : progId_(std::move(progId)), guid_(std::move(guid)), description_(std::move(description)) {}

    // The text the Add-In Manager shows; the add-in may set it while it connects.
    const std::string& Description() const { return description_; }
    void SetDescription(std::string description) { description_ = std::move(description); }
    const std::string& ProgId() const { return progId_; }
    const std::string& Guid() const { return guid_; }
    // True while connected.
    bool Connect() const { return connected_; }

private:
    friend class AddInConnection;
    std::string progId_, guid_, description_;
    bool connected_ = false;
};

// The add-in designer's events, which a designer-based add-in handles.
class AddInInstanceEvents {
public:
    virtual ~AddInInstanceEvents() = default;
    virtual void AddinInstance_Initialize() {}
    virtual void AddinInstance_OnConnection(const std::shared_ptr<VBE>& application, ext_ConnectMode connectMode,
                                            const std::shared_ptr<AddIn>& addInInst, CustomArgs& custom) = 0;
    virtual void AddinInstance_OnStartupComplete(CustomArgs& custom) {}
    virtual void AddinInstance_OnAddInsUpdate(CustomArgs& custom) {}
    virtual void AddinInstance_OnBeginShutdown(CustomArgs& custom) {}
    virtual void AddinInstance_OnDisconnection(ext_DisconnectMode removeMode, CustomArgs& custom) {}
    virtual void AddinInstance_Terminate() {}
};

// The older extensibility interface (no begin-shutdown call).
class IDTExtensibility {
public:
    virtual ~IDTExtensibility() = default;
    virtual void IDTExtensibility_OnConnection(const std::shared_ptr<VBE>& vbInst, vbext_ConnectMode connectMode,
                                               const std::shared_ptr<AddIn>& addInInst, CustomArgs& custom) = 0;
    virtual void IDTExtensibility_OnDisconnection(vbext_DisconnectMode removeMode, CustomArgs& custom) = 0;
    virtual void IDTExtensibility_OnStartupComplete(CustomArgs& custom) = 0;
    virtual void IDTExtensibility_OnAddInsUpdate(CustomArgs& custom) = 0;
};

// VBE.Addins: Item by 1-based index or ProgId (without regard to case; 9 when there is none), Count.
class AddIns {
public:
    long Count() const { return static_cast<long>(items_.size()); }
    std::shared_ptr<AddIn> Item(long index) const;
    std::shared_ptr<AddIn> Item(std::string_view progId) const;
    std::shared_ptr<AddIn> Add(std::string progId, std::string guid = {}, std::string description = {});
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<std::shared_ptr<AddIn>> items_;
};

// Drives one add-in object as the IDE does. An error that escapes a call of the add-in ends that call
// as the IDE's would: it is answered (the host reports it) and the connection goes on with its state.
class AddInConnection {
public:
    // Creates the connection and makes the Initialize call. `older` may be null (an add-in with only
    // the designer's events) and `designer` may be null (an add-in with only the older interface).
    AddInConnection(std::shared_ptr<VBE> vbe, std::shared_ptr<AddIn> instance,
                    std::shared_ptr<AddInInstanceEvents> designer, std::shared_ptr<IDTExtensibility> older = nullptr);

    // OnConnection; with mode Startup also OnStartupComplete. Answers the first error an add-in call
    // raised (nullopt when none). Connecting an add-in that is connected does nothing.
    std::optional<vb::Error> Connect(ext_ConnectMode mode);
    // The IDE's start-up is complete (for an add-in connected with mode Startup before it was).
    std::optional<vb::Error> StartupComplete();
    // The IDE closes: OnBeginShutdown, then OnDisconnection(HostShutdown).
    std::optional<vb::Error> Shutdown();
    // The person unloads the add-in: OnDisconnection(UserClosed).
    std::optional<vb::Error> Unload();
    // The list of add-ins changed.
    std::optional<vb::Error> AddInsUpdate();

    bool Connected() const { return instance_->connected_; }
    const std::shared_ptr<AddIn>& Instance() const { return instance_; }

    // The calls made so far, for the host's log and the tests ("OnConnection(1)", ...).
    const std::vector<std::string>& Calls() const { return calls_; }

private:
    template <class F>
    void Call(std::string name, std::optional<vb::Error>& first, F&& f);
    std::optional<vb::Error> Disconnect(ext_DisconnectMode mode, bool beginShutdown);

    std::shared_ptr<VBE> vbe_;
    std::shared_ptr<AddIn> instance_;
    std::shared_ptr<AddInInstanceEvents> designer_;
    std::shared_ptr<IDTExtensibility> older_;
    CustomArgs custom_;
    std::vector<std::string> calls_;
};

// Keystrokes sent to the IDE: each goes to the window that has the focus in the model (VBE.ActiveWindow).
// The Immediate window edits its text: characters type at the caret, Enter breaks the line, Home/End
// and Ctrl+Home/Ctrl+End move the caret (with Shift extending the selection), Del and Backspace delete
// the selection or one character. Strokes for no IDE window go to the next target (the forms), if any.
class IdeKeyboard : public os::KeyTarget {
public:
    explicit IdeKeyboard(std::weak_ptr<VBE> vbe, os::KeyTarget* next = nullptr) : vbe_(std::move(vbe)), next_(next) {}
    void Deliver(const os::KeyStroke& stroke) override;

    // The caret and the selection's other end in a window's text (0-based offsets).
    struct Caret {
        std::size_t position = 0;
        std::size_t anchor = 0;
    };
    Caret CaretOf(const std::shared_ptr<Window>& window) const;

private:
    std::weak_ptr<VBE> vbe_;
    os::KeyTarget* next_;
    std::map<const Window*, Caret> carets_;
};

}  // namespace vbide
