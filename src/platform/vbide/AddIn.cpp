/*
 * Keeps the list of add-ins, drives an add-in through its connection events, and turns keystrokes
 * into edits of the Immediate window. AddInConnection sends each event to the designer's handlers
 * first and then to the older interface, where either is present. Connect sets the instance's
 * connected_ flag and Disconnect clears it; the events in between are sent only while it is set.
 * Handler errors do not stop the sequence: Call records them, and the caller gets the first.
 * IdeKeyboard holds a caret per window and passes strokes on when no IDE window is active.
 */
#include "platform/vbide/AddIn.h"

#include <algorithm>

#include "platform/vb/Strings.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/Window.h"

namespace vbide {

// --- AddIns -------------------------------------------------------------------------------------------------

std::shared_ptr<AddIn> AddIns::Item(long index) const {
    // Positions are 1-based, as in the language's collections: 1 is items_[0], while 0 or Count()
    // + 1 raises 9.
    if (index < 1 || index > Count()) vb::Raise(9);
    return items_[static_cast<std::size_t>(index - 1)];
}

// Case is ignored and the first match wins; an unknown ProgId raises 9 and does not return null.
std::shared_ptr<AddIn> AddIns::Item(std::string_view progId) const {
    for (const auto& a : items_) {
        if (vb::StrComp(a->ProgId(), progId, vb::CompareMethod::Text) == 0) return a;
    }
    vb::Raise(9);
}

// The list and the caller share the same object. A ProgId already in the list is not refused; Item
// by ProgId then still finds the earlier entry.
std::shared_ptr<AddIn> AddIns::Add(std::string progId, std::string guid, std::string description) {
    auto addIn = std::make_shared<AddIn>(std::move(progId), std::move(guid), std::move(description));
    items_.push_back(addIn);
    return addIn;
}

// --- AddInConnection ----------------------------------------------------------------------------------------

AddInConnection::AddInConnection(std::shared_ptr<VBE> vbe, std::shared_ptr<AddIn> instance,
                                 std::shared_ptr<AddInInstanceEvents> designer, std::shared_ptr<IDTExtensibility> older)
    : vbe_(std::move(vbe)), instance_(std::move(instance)), designer_(std::move(designer)), older_(std::move(older)) {
    // The other methods use instance_ without a check, so a null one is refused before any handler
    // runs.
    if (!instance_) vb::Raise(5);
    // Initialize runs during construction, which has no result to carry an error, so an error
    // there is dropped.
    std::optional<vb::Error> ignored;
    if (designer_) Call("Initialize", ignored, [&] { designer_->AddinInstance_Initialize(); });
}

template <class F>
void AddInConnection::Call(std::string name, std::optional<vb::Error>& first, F&& f) {
    // Recorded before the handler runs, so a call that fails is listed too.
    calls_.push_back(std::move(name));
    try {
        f();
    } catch (...) {
        // Later errors are swallowed once first is set, and the handlers that follow still run.
        if (!first) first = vb::ToError(std::current_exception());
    }
}

std::optional<vb::Error> AddInConnection::Connect(ext_ConnectMode mode) {
    std::optional<vb::Error> first;
    if (instance_->connected_) return first;
    // The record shows the mode as a number, so mode 1 gives "OnConnection(1)". The older
    // interface's entry uses this same number even where olderMode differs.
    const std::string m = "(" + std::to_string(static_cast<long>(mode)) + ")";
    if (designer_) {
        Call("OnConnection" + m, first,
             [&] { designer_->AddinInstance_OnConnection(vbe_, mode, instance_, custom_); });
    }
    if (older_) {
        // The older interface has no command-line mode: such a connection is a start-up one to it.
        const auto olderMode = mode == ext_cm_CommandLine ? vbext_cm_Startup : static_cast<vbext_ConnectMode>(mode);
        Call("IDTExtensibility_OnConnection" + m, first,
             [&] { older_->IDTExtensibility_OnConnection(vbe_, olderMode, instance_, custom_); });
    }
    // Set whether or not a handler failed, and before StartupComplete, which returns at once for
    // an instance that is not connected.
    instance_->connected_ = true;
    if (mode == ext_cm_Startup) {
        // Its error is reported only if connecting gave none. With other modes the start-up event
        // is not sent from here.
        if (auto e = StartupComplete(); e && !first) first = e;
    }
    return first;
}

std::optional<vb::Error> AddInConnection::StartupComplete() {
    std::optional<vb::Error> first;
    if (!instance_->connected_) return first;
    if (designer_) Call("OnStartupComplete", first, [&] { designer_->AddinInstance_OnStartupComplete(custom_); });
    if (older_) {
        Call("IDTExtensibility_OnStartupComplete", first, [&] { older_->IDTExtensibility_OnStartupComplete(custom_); });
    }
    return first;
}

std::optional<vb::Error> AddInConnection::AddInsUpdate() {
    std::optional<vb::Error> first;
    if (!instance_->connected_) return first;
    if (designer_) Call("OnAddInsUpdate", first, [&] { designer_->AddinInstance_OnAddInsUpdate(custom_); });
    if (older_) Call("IDTExtensibility_OnAddInsUpdate", first, [&] { older_->IDTExtensibility_OnAddInsUpdate(custom_); });
    return first;
}

// Does nothing unless connected, so a second call sends no events. OnBeginShutdown comes before
// OnDisconnection and goes to the designer alone.
std::optional<vb::Error> AddInConnection::Disconnect(ext_DisconnectMode mode, bool beginShutdown) {
    std::optional<vb::Error> first;
    if (!instance_->connected_) return first;
    if (beginShutdown && designer_) {
        Call("OnBeginShutdown", first, [&] { designer_->AddinInstance_OnBeginShutdown(custom_); });
    }
    const std::string m = "(" + std::to_string(static_cast<long>(mode)) + ")";
    if (designer_) Call("OnDisconnection" + m, first, [&] { designer_->AddinInstance_OnDisconnection(mode, custom_); });
    if (older_) {
        Call("IDTExtensibility_OnDisconnection" + m, first, [&] {
            older_->IDTExtensibility_OnDisconnection(static_cast<vbext_DisconnectMode>(mode), custom_);
        });
    }
    // Cleared after the handlers have run, so they still find the instance connected; afterwards
    // Connect can start again.
    instance_->connected_ = false;
    return first;
}

std::optional<vb::Error> AddInConnection::Shutdown() { return Disconnect(ext_dm_HostShutdown, true); }
std::optional<vb::Error> AddInConnection::Unload() { return Disconnect(ext_dm_UserClosed, false); }

// --- IdeKeyboard --------------------------------------------------------------------------------------------

IdeKeyboard::Caret IdeKeyboard::CaretOf(const std::shared_ptr<Window>& window) const {
    // A window without a stored caret gets one at the end of its text. A stored one is cut back to
    // the present length, since the text may have become shorter: position 10 in a text of 4
    // becomes 4.
    if (!window) return {};
    auto it = carets_.find(window.get());
    const std::size_t size = window->Text().size();
    if (it == carets_.end()) return {size, size};
    return {std::min(it->second.position, size), std::min(it->second.anchor, size)};
}

void IdeKeyboard::Deliver(const os::KeyStroke& stroke) {
    auto vbe = vbe_.lock();
    auto window = vbe ? vbe->ActiveWindow() : nullptr;
    if (!window) {
        if (next_) next_->Deliver(stroke);
        return;
    }
    // The stroke ends here and is not handed to next_, because an IDE window is active.
    if (window->Type() != vbext_wt_Immediate) return;  // other IDE windows take no typing in this model

    std::string text = window->Text();
    Caret caret = CaretOf(window);
    const bool shift = (stroke.Shift & os::vbShiftMask) != 0;
    const bool ctrl = (stroke.Shift & os::vbCtrlMask) != 0;
    auto lineStart = [&](std::size_t at) {
        // Searching from at - 1 finds the break before the caret; at 0 that would wrap, hence the
        // test. In "ab\r\ncd" offset 5 gives 4.
        const std::size_t nl = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
        return nl == std::string::npos ? 0 : nl + 1;
    };
    auto lineEnd = [&](std::size_t at) {
        const std::size_t end = text.find_first_of("\r\n", at);
        return end == std::string::npos ? text.size() : end;
    };
    auto moveTo = [&](std::size_t at) {
        caret.position = at;
        // With Shift the anchor stays behind, so the move extends the selection.
        if (!shift) caret.anchor = at;
    };
    auto eraseSelection = [&] {
        const std::size_t from = std::min(caret.position, caret.anchor);
        const std::size_t to = std::max(caret.position, caret.anchor);
        text.erase(from, to - from);
        caret = {from, from};
        // Tells whether anything was selected; Delete and Backspace remove a single character only
        // if not.
        return to > from;
    };
    auto insert = [&](std::string_view s) {
        eraseSelection();
        text.insert(caret.position, s);
        caret.position += s.size();
        caret.anchor = caret.position;
    };

    switch (stroke.KeyCode) {
        case os::vbKeyHome:
            moveTo(ctrl ? 0 : lineStart(caret.position));
            break;
        case os::vbKeyEnd:
            moveTo(ctrl ? text.size() : lineEnd(caret.position));
            break;
        case os::vbKeyDelete:
            if (!eraseSelection() && caret.position < text.size()) {
                // A line break is two characters but one step for the user; removing half of it
                // would leave a stray "\r" or "\n".
                const std::size_t n = text.compare(caret.position, 2, "\r\n") == 0 ? 2 : 1;
                text.erase(caret.position, n);
            }
            break;
        case os::vbKeyBack:
            if (!eraseSelection() && caret.position > 0) {
                // The test for 2 comes first because the subtraction would wrap at position 1.
                const std::size_t n = caret.position >= 2 && text.compare(caret.position - 2, 2, "\r\n") == 0 ? 2 : 1;
                text.erase(caret.position - n, n);
                caret.position -= n;
                caret.anchor = caret.position;
            }
            break;
        case os::vbKeyReturn:
            insert("\r\n");
            break;
        default:
            // Keys that produce no character have Ascii 0, and Ctrl combinations are not typed as
            // text.
            if (stroke.Ascii != 0 && !ctrl) insert(std::string(1, stroke.Ascii));
            break;
    }
    // Home, End and Shift selections change only the caret, so the text is set only if it differs,
    // while the caret is stored every time.
    if (text != window->Text()) window->SetText(text);
    carets_[window.get()] = caret;
}

}  // namespace vbide
