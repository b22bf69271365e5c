// Keystrokes sent by code (the language's SendKeys) and the virtual-key codes of the keyboard.
//
// SendKeys parses the platform's key syntax ("+" Shift, "^" Ctrl, "%" Alt, "~" Enter, "{TAB 3}",
// "{F1}", "(...)" grouping under a modifier) into strokes and hands them to the installed target: the
// forms layer installs one that types into the focused control; the IDE stand-in can install one that
// types into its active window. Without a target the strokes are only recorded.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os {

// Shift-state bits as key events carry them.
inline constexpr int vbShiftMask = 1;
inline constexpr int vbCtrlMask = 2;
inline constexpr int vbAltMask = 4;

// Virtual-key codes (the language's KeyCodeConstants; letters and digits are their upper-case ASCII).
inline constexpr int vbKeyBack = 8;
inline constexpr int vbKeyTab = 9;
inline constexpr int vbKeyReturn = 13;
inline constexpr int vbKeyShift = 16;
inline constexpr int vbKeyControl = 17;
inline constexpr int vbKeyMenu = 18;
inline constexpr int vbKeyPause = 19;
inline constexpr int vbKeyCapital = 20;
inline constexpr int vbKeyEscape = 27;
inline constexpr int vbKeySpace = 32;
inline constexpr int vbKeyPageUp = 33;
inline constexpr int vbKeyPageDown = 34;
inline constexpr int vbKeyEnd = 35;
inline constexpr int vbKeyHome = 36;
inline constexpr int vbKeyLeft = 37;
inline constexpr int vbKeyUp = 38;
inline constexpr int vbKeyRight = 39;
inline constexpr int vbKeyDown = 40;
inline constexpr int vbKeyInsert = 45;
inline constexpr int vbKeyDelete = 46;
inline constexpr int vbKeyA = 65;
inline constexpr int vbKeyC = 67;
inline constexpr int vbKeyV = 86;
inline constexpr int vbKeyX = 88;
inline constexpr int vbKeyZ = 90;
inline constexpr int vbKey0 = 48;
inline constexpr int vbKeyF1 = 112;
inline constexpr int vbKeyF2 = 113;
inline constexpr int vbKeyF3 = 114;
inline constexpr int vbKeyF4 = 115;
inline constexpr int vbKeyF5 = 116;
inline constexpr int vbKeyF10 = 121;
inline constexpr int vbKeyF12 = 123;

// One stroke: a key (virtual-key code) with its shift state, and the character it types (0 for none:
// function keys, arrows, Ctrl combinations).
struct KeyStroke {
    int KeyCode = 0;
    int Shift = 0;
    char Ascii = 0;
    bool operator==(const KeyStroke&) const = default;
};

// Parses the SendKeys syntax; malformed text ("{" without "}", an unknown key name) raises 5.
std::vector<KeyStroke> ParseKeys(std::string_view keys);
// The stroke a typed character makes ('A' gives KeyCode 65 with Shift, Ascii 'A').
KeyStroke StrokeOfChar(char c);

class KeyTarget {
public:
    virtual ~KeyTarget() = default;
    virtual void Deliver(const KeyStroke& stroke) = 0;
};

// Installs the target strokes go to (nullptr: none); answers the previous one.
KeyTarget* SetKeyTarget(KeyTarget* target);
KeyTarget* CurrentKeyTarget();

// SendKeys(keys[, wait]): parses and delivers each stroke to the current target; records them.
void SendKeys(std::string_view keys, bool wait = false);
// Every SendKeys text of the session, in order (tests, bug reports).
const std::vector<std::string>& SentKeys();
void ClearSentKeys();

// GetKeyState: negative (high-order bit set) while the key is held down, else 0. Whoever delivers a
// key holds it for the time its handlers run (SetKeyHeld); tests hold keys the same way.
short GetKeyState(int virtualKey);
void SetKeyHeld(int virtualKey, bool held);
// Holds a key for the lifetime of the scope.
class KeyHeld {
public:
    explicit KeyHeld(int virtualKey) : key_(virtualKey), was_(GetKeyState(virtualKey) < 0) { SetKeyHeld(key_, true); }
    ~KeyHeld() { SetKeyHeld(key_, was_); }
    KeyHeld(const KeyHeld&) = delete;
    KeyHeld& operator=(const KeyHeld&) = delete;

private:
    int key_;
    bool was_;
};

// Holds the modifier keys of a shift state (vbShiftMask, vbCtrlMask, vbAltMask) for the lifetime of
// the scope: the forms layer holds them while it delivers a stroke.
class HeldModifiers {
public:
    explicit HeldModifiers(int shift);
    HeldModifiers(const HeldModifiers&) = delete;
    HeldModifiers& operator=(const HeldModifiers&) = delete;

private:
    std::optional<KeyHeld> shift_, ctrl_, alt_;
};

}  // namespace os
