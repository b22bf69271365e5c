// Windows, subclassing, atoms, hot keys, keystrokes, timers and the clipboard.
#include <gtest/gtest.h>

#include "platform/os/TestSupport.h"

#include <vector>

#include "platform/os/Clipboard.h"
#include "platform/os/HotKeys.h"
#include "platform/os/Keys.h"
#include "platform/os/Timers.h"
#include "platform/os/Window.h"
#include "platform/vb/Error.h"

namespace {

using namespace os;

using qp_test::ErrorOf;

// Covers the life of a subclass from attaching through detaching to a destroyed window. Forwarding
// is judged by its effect on the window, as well as by the handler's own list.
TEST(Subclassing, AnAttachedHandlerSeesMessagesAndPassesThemOn) {
    HWND w = CreateWindowHandle("Probe");
    std::vector<unsigned> seen;
    WindowProc previous;
    // The handler captures previous by reference because it is built before SetWindowProc returns
    // the procedure to forward to. The variable is filled before the first message is sent;
    // captured by value it would be copied while still unset.
    previous = SetWindowProc(w, MakeWindowProc([&](HWND h, unsigned msg, long wp, long lp) {
        seen.push_back(msg);
        return CallWindowProc(previous, h, msg, wp, lp);
    }));
    // A wParam of 0 switches redrawing off and 1 switches it on, so both states are seen through
    // IsRedrawEnabled.
    SendMessage(w, WM_SETREDRAW, 0);
    EXPECT_FALSE(IsRedrawEnabled(w));  // the default procedure still got it
    SendMessage(w, WM_SETREDRAW, 1);
    EXPECT_TRUE(IsRedrawEnabled(w));
    EXPECT_EQ(seen, (std::vector<unsigned>{WM_SETREDRAW, WM_SETREDRAW}));
    // Detaching puts the previous procedure back.
    SetWindowProc(w, previous);
    // This message goes to the restored procedure, so the list stays at the two WM_SETREDRAW
    // entries.
    SendMessage(w, WM_USER);
    EXPECT_EQ(seen.size(), 2u);
    DestroyWindowHandle(w);
    // A destroyed handle is answered quietly: sending gives 0 and attaching gives a null previous
    // procedure.
    EXPECT_EQ(SendMessage(w, WM_USER), 0);
    EXPECT_EQ(SetWindowProc(w, previous), nullptr);
}

TEST(Subclassing, PostedMessagesArriveAtDoEvents) {
    HWND w = CreateWindowHandle("Probe");
    int got = 0;
    auto previous = SetWindowProc(w, MakeWindowProc([&](HWND, unsigned msg, long, long) {
        // The handler counts one message number and answers 0 without forwarding, so nothing else
        // receives what is posted.
        if (msg == WM_USER + 1) ++got;
        return 0L;
    }));
    PostMessage(w, WM_USER + 1);
    // Posting just queues the message. The count must still be 0 here and becomes 1 when DoEvents
    // dispatches the queue.
    EXPECT_EQ(got, 0);
    DoEvents();
    EXPECT_EQ(got, 1);
    DestroyWindowHandle(w);
}

TEST(SetWindowPos, TopMostIsKept) {
    HWND w = CreateWindowHandle("Probe");
    // SWP_NOMOVE and SWP_NOSIZE make the four zeros meaningless, so the call changes the stacking
    // order and leaves position and size alone.
    EXPECT_TRUE(SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_TRUE(IsTopMost(w));
    SetWindowPos(w, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_FALSE(IsTopMost(w));
    DestroyWindowHandle(w);
}

TEST(Atoms, AreCountedComparedWithoutCaseAndNegativeAsIds) {
    ATOM a = AddAtom("frmHotKeyProbe");
    EXPECT_GE(a, 0xC000);
    // Names get atoms from 0xC000 up. Read as a signed 16-bit number, 0xC000 is 49152 - 65536 =
    // -16384, which is why the id form is negative.
    EXPECT_LT(AtomAsId(a), 0);
    // Adding the name in another letter case finds the same atom and raises its count to two. The
    // spelling stored by the first call is the one GetAtomName returns.
    EXPECT_EQ(AddAtom("FRMHOTKEYPROBE"), a);
    EXPECT_EQ(GetAtomName(a), "frmHotKeyProbe");
    // A result of 0 means success, even though this call merely lowers the count from two to one.
    // The name disappears with the second deletion, and a third returns the atom itself to signal
    // failure.
    EXPECT_EQ(DeleteAtom(a), 0);
    EXPECT_EQ(FindAtom("frmHotKeyProbe"), a);  // one reference left
    EXPECT_EQ(DeleteAtom(a), 0);
    EXPECT_EQ(FindAtom("frmHotKeyProbe"), 0);
    EXPECT_EQ(DeleteAtom(a), a);  // gone
    EXPECT_NE(GlobalAddAtom("frmHotKeyProbe"), 0);
    EXPECT_EQ(FindAtom("frmHotKeyProbe"), 0);  // the tables are separate
}

TEST(HotKeys, ACombinationIsRefusedTheSecondTimeAndReachesOnlyItsOwnWindow) {
    HWND mine = CreateWindowHandle("HotKeyOwner");
    HWND other = CreateWindowHandle("Other");
    std::vector<std::pair<long, long>> received;
    WindowProc previous;
    previous = SetWindowProc(mine, MakeWindowProc([&](HWND h, unsigned msg, long wp, long lp) {
        if (msg == WM_HOTKEY) received.emplace_back(wp, lp);
        return CallWindowProc(previous, h, msg, wp, lp);
    }));
    int otherSaw = 0;
    SetWindowProc(other, MakeWindowProc([&](HWND, unsigned msg, long, long) {
        if (msg == WM_HOTKEY) ++otherSaw;
        return 0L;
    }));
    long id = AtomAsId(GlobalAddAtom("BuildProc"));
    const long ctrlShift = MOD_CONTROL | MOD_SHIFT;
    EXPECT_TRUE(RegisterHotKey(mine, id, ctrlShift, 'P'));
    // The combination decides, not the id: a fresh id on the same window is refused, and so is
    // another window.
    EXPECT_FALSE(RegisterHotKey(mine, id + 1, ctrlShift, 'P'));
    EXPECT_FALSE(RegisterHotKey(other, 7, ctrlShift, 'P'));
    // The result tells whether some window holds the combination. WM_HOTKEY has already reached
    // the handler when the call returns, since no DoEvents runs before the list is checked.
    EXPECT_TRUE(PressHotKey(ctrlShift, 'P'));
    EXPECT_FALSE(PressHotKey(MOD_CONTROL, 'P'));  // nobody holds Ctrl+P
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].first, id);
    // The low word of lParam holds the modifiers and the high word the key. With MOD_CONTROL 2 and
    // MOD_SHIFT 4 the value is 6 | (0x50 << 16) = 0x500006.
    EXPECT_EQ(received[0].second, ctrlShift | ('P' << 16));
    EXPECT_EQ(otherSaw, 0);
    EXPECT_TRUE(UnregisterHotKey(mine, id));
    EXPECT_FALSE(UnregisterHotKey(mine, id));
    EXPECT_TRUE(RegisterHotKey(other, 7, ctrlShift, 'P'));  // free again
    DestroyWindowHandle(other);                             // and given back with the window
    EXPECT_TRUE(RegisterHotKey(mine, id, ctrlShift, 'P'));
    UnregisterHotKey(mine, id);
    DestroyWindowHandle(mine);
}

TEST(HotKeys, ACombinationHeldByAnotherProgramIsRefused) {
    HWND w = CreateWindowHandle("HotKeyOwner");
    // Stands in for a foreign program holding Alt+F12, which makes the registration fail until the
    // reservation is released.
    ReserveHotKeyForOtherProgram(MOD_ALT, vbKeyF12);
    EXPECT_FALSE(RegisterHotKey(w, 1, MOD_ALT, vbKeyF12));
    ReleaseHotKeyOfOtherProgram(MOD_ALT, vbKeyF12);
    EXPECT_TRUE(RegisterHotKey(w, 1, MOD_ALT, vbKeyF12));
    // The count is of combinations, not ids: it goes from 1 to 2 under the single id 1, then to 0.
    EXPECT_EQ(RegisteredHotKeyCount(w), 1);
    // One id may hold a second combination; unregistering the id gives back both.
    EXPECT_TRUE(RegisterHotKey(w, 1, MOD_ALT, vbKeyF10));
    EXPECT_EQ(RegisteredHotKeyCount(w), 2);
    EXPECT_TRUE(UnregisterHotKey(w, 1));
    EXPECT_EQ(RegisteredHotKeyCount(w), 0);
    DestroyWindowHandle(w);
}

TEST(Keys, SendKeysSyntax) {
    // A stroke lists the key code, the shift mask and the character. A letter's code is its
    // capital, so "a" gives 'A' with character 'a'; Ctrl+C gives character 3, which is 67 - 64; F4
    // has no character and gives 0. Braces turn a special character into a plain one, and
    // parentheses spread a modifier over a group.
    struct Case {
        const char* keys;
        std::vector<KeyStroke> strokes;
    } cases[] = {
        {"aB", {{'A', 0, 'a'}, {'B', vbShiftMask, 'B'}}},
        {"~", {{vbKeyReturn, 0, 13}}},
        {"{TAB 2}", {{vbKeyTab, 0, 9}, {vbKeyTab, 0, 9}}},
        {"^c", {{'C', vbCtrlMask, 3}}},
        {"%{F4}", {{vbKeyF4, vbAltMask, 0}}},
        {"+(ab)", {{'A', vbShiftMask, 'A'}, {'B', vbShiftMask, 'B'}}},
        {"{+}{{}{}}", {{187, vbShiftMask, '+'}, {219, vbShiftMask, '{'}, {221, vbShiftMask, '}'}}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseKeys(c.keys), c.strokes) << c.keys;
    // Unclosed or stray brackets and unknown key names raise error 5 instead of being typed as
    // text.
    for (const char* bad : {"{TAB", "{NOSUCHKEY}", "(a", "a)", "}"}) EXPECT_EQ(ErrorOf([&] { ParseKeys(bad); }), 5) << bad;
}

TEST(Keys, SendKeysGoesToTheInstalledTargetAndIsRecorded) {
    struct Sink : KeyTarget {
        std::vector<KeyStroke> got;
        void Deliver(const KeyStroke& k) override { got.push_back(k); }
    } sink;
    // The sink is a local object, so the earlier target has to be put back before the test ends;
    // otherwise the installed pointer would outlive it.
    KeyTarget* previous = SetKeyTarget(&sink);
    // The record is shared by the whole process. Without clearing it, keys sent earlier would
    // spoil the exact comparison below.
    ClearSentKeys();
    SendKeys("x{ENTER}");
    SetKeyTarget(previous);
    EXPECT_EQ(sink.got.size(), 2u);
    // The target receives two separate strokes, while the record keeps the string as it was passed
    // in.
    EXPECT_EQ(SentKeys(), std::vector<std::string>{"x{ENTER}"});
}

TEST(Timers, FireInOrderOnTheSessionClock) {
    std::vector<std::string> fired;
    long a = SetTimer(100, [&] { fired.push_back("a"); });
    long b = SetTimer(150, [&] { fired.push_back("b"); });
    Advance(300);
    // Timer a is due at 100, 200 and 300, and b at 150 and 300. At 300 both are due and a, which
    // was set first, runs first.
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "b", "a", "a", "b"}));
    // The callbacks hold a reference to the local list, so both timers must be gone before the
    // test returns.
    EXPECT_TRUE(KillTimer(a));
    EXPECT_TRUE(KillTimer(b));
    EXPECT_FALSE(TimerExists(a));
    Post([&] { fired.push_back("posted"); });
    EXPECT_EQ(DoEvents(), 1);
    EXPECT_EQ(fired.back(), "posted");
}

class ClipboardTest : public ::testing::Test {
protected:
    // The order matters: Clear raises error 521 while the clipboard is held, so the hold is lifted
    // first. The clipboard is shared state, and this leaves it empty for the next test.
    void TearDown() override {
        Clipboard::SetHeldByOtherProgram(false);
        Clipboard::Clear();
    }
};

TEST_F(ClipboardTest, TextAndPicturesLiveSideBySide) {
    Clipboard::Clear();
    EXPECT_FALSE(Clipboard::GetFormat(vbCFText));
    Clipboard::SetText("Private Sub x()");
    Picture bitmap{1, 16, 16, "BM.."};
    Clipboard::SetData(bitmap);
    EXPECT_TRUE(Clipboard::GetFormat(vbCFText));
    EXPECT_TRUE(Clipboard::GetFormat(vbCFBitmap));
    // Storing one bitmap makes it available as a device-independent bitmap too.
    EXPECT_TRUE(Clipboard::GetFormat(vbCFDIB));
    EXPECT_EQ(Clipboard::GetText(), "Private Sub x()");
    EXPECT_EQ(Clipboard::GetData(vbCFBitmap), bitmap);
    // A text format that is absent reads as an empty string, whereas asking GetText for a picture
    // format raises 461.
    EXPECT_EQ(Clipboard::GetText(vbCFRTF), "");
    EXPECT_EQ(ErrorOf([] { Clipboard::GetText(vbCFBitmap); }), 461);
}

TEST_F(ClipboardTest, SaveAndRestoreKeepEveryFormat) {
    Clipboard::Clear();
    Clipboard::SetText("kept");
    Clipboard::SetText("{\\rtf1 kept}", vbCFRTF);
    Clipboard::SetData(Picture{2, 1, 1, "WMF"});
    // The saved copy must be independent of the live clipboard, which is cleared and overwritten
    // before Restore. Restore also replaces the temporary text.
    auto saved = Clipboard::Save();
    Clipboard::Clear();
    Clipboard::SetText("temporary");
    Clipboard::Restore(saved);
    EXPECT_EQ(Clipboard::GetText(), "kept");
    EXPECT_EQ(Clipboard::GetText(vbCFRTF), "{\\rtf1 kept}");
    EXPECT_TRUE(Clipboard::GetFormat(vbCFMetafile));
}

TEST_F(ClipboardTest, HeldByAnotherProgramEveryCallRaises521) {
    // The hold stays on to the end of the test; TearDown lifts it.
    Clipboard::SetHeldByOtherProgram(true);
    EXPECT_EQ(ErrorOf([] { Clipboard::GetText(); }), 521);
    EXPECT_EQ(ErrorOf([] { Clipboard::SetText("x"); }), 521);
    EXPECT_EQ(ErrorOf([] { Clipboard::Clear(); }), 521);
    EXPECT_EQ(ErrorOf([] { Clipboard::Save(); }), 521);
}

}  // namespace

namespace {

TEST(HotKeyControl, KeepsTheCombinationPressedIntoItWithTheModifiersHeld) {
    HWND parent = CreateWindowHandle("ThunderUserControlDC");
    HWND hot = CreateWindowHandle("msctls_hotkey32", {}, parent);
    EXPECT_EQ(GetParent(hot), parent);
    {
        // The modifiers count as held for the lifetime of this object, so the inner block ends
        // before the key state is checked again. A negative key state means the key is down.
        HeldModifiers held(vbCtrlMask | vbShiftMask);
        EXPECT_LT(GetKeyState(vbKeyControl), 0);
        SendMessage(hot, WM_KEYDOWN, vbKeyControl);  // a modifier alone changes nothing
        SendMessage(hot, WM_KEYDOWN, 'P');
    }
    EXPECT_EQ(GetKeyState(vbKeyControl), 0);
    // The low byte is the key and the next byte the flags. With HOTKEYF_SHIFT 1 and
    // HOTKEYF_CONTROL 2 this is 0x50 | (3 << 8) = 0x350.
    EXPECT_EQ(SendMessage(hot, HKM_GETHOTKEY), 'P' | ((HOTKEYF_CONTROL | HOTKEYF_SHIFT) << 8));
    // Delete is kept as a key of its own, with the extended-key flag added, while Backspace
    // empties the control.
    SendMessage(hot, WM_KEYDOWN, vbKeyDelete);
    EXPECT_EQ(SendMessage(hot, HKM_GETHOTKEY), vbKeyDelete | (HOTKEYF_EXT << 8));
    SendMessage(hot, WM_KEYDOWN, vbKeyBack);
    EXPECT_EQ(SendMessage(hot, HKM_GETHOTKEY), 0);
    SendMessage(hot, HKM_SETHOTKEY, 112 | (HOTKEYF_ALT << 8));
    EXPECT_EQ(SendMessage(hot, HKM_GETHOTKEY), 112 | (HOTKEYF_ALT << 8));
    EXPECT_EQ(SendMessage(parent, HKM_GETHOTKEY), 0);  // only the hot-key class keeps one
    DestroyWindowHandle(parent);
    EXPECT_FALSE(IsWindow(hot));  // children go with their parent
}

TEST(WindowList, TopLevelWindowsNewestFirstWithTheirProcess) {
    HWND older = CreateWindowHandle("ListProbe", "older");
    HWND child = CreateWindowHandle("ListProbe", "child", older);
    // The arguments after the title are the parent, 0 for a top-level window, and the owning
    // process id.
    HWND newer = CreateWindowHandle("ListProbe", "newer", 0, 4242);
    // An empty title matches any title, so both top-level windows qualify and the newest wins. The
    // child was created between them, yet the step from newer leads straight to older because
    // children are not in the top-level list.
    EXPECT_EQ(FindWindow("ListProbe", {}), newer);
    EXPECT_EQ(GetWindow(newer, GW_HWNDNEXT), older);
    EXPECT_EQ(GetWindow(older, GW_CHILD), child);
    long pid = 0;
    GetWindowThreadProcessId(newer, &pid);
    EXPECT_EQ(pid, 4242);
    GetWindowThreadProcessId(older, &pid);
    EXPECT_EQ(pid, CurrentProcessId());
    DestroyWindowHandle(older);
    DestroyWindowHandle(newer);
}

}  // namespace
