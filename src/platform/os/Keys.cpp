/*
 * Turns SendKeys text into key strokes and hands them to whichever target is installed. SendKeys
 * has ParseKeys turn the whole text into strokes, records the text, then delivers the strokes in
 * order. Plain characters get their key code from StrokeOfChar and braced names from a table, and
 * both pass through WithModifiers, which merges the shift state and adjusts the typed character.
 * The target and the record of sent texts live in one process-wide state, so a target must be
 * installed before the call that should reach it.
 */
#include "platform/os/Keys.h"

#include <cctype>
#include <map>

#include "platform/os/Immortal.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace os {
namespace {

struct Named {
    int code;
    char ascii;
};

// Built on the first call and then shared. Keys are upper case, so callers must fold a name before
// looking it up.
const std::map<std::string, Named>& NamedKeys() {
    static const std::map<std::string, Named> keys = [] {
        std::map<std::string, Named> m{
            {"BACKSPACE", {vbKeyBack, 8}}, {"BS", {vbKeyBack, 8}},      {"BKSP", {vbKeyBack, 8}},
            {"BREAK", {vbKeyPause, 0}},    {"CAPSLOCK", {vbKeyCapital, 0}}, {"DELETE", {vbKeyDelete, 0}},
            {"DEL", {vbKeyDelete, 0}},     {"DOWN", {vbKeyDown, 0}},     {"END", {vbKeyEnd, 0}},
            {"ENTER", {vbKeyReturn, 13}},  {"ESC", {vbKeyEscape, 27}},   {"HELP", {47, 0}},
            {"HOME", {vbKeyHome, 0}},      {"INSERT", {vbKeyInsert, 0}}, {"INS", {vbKeyInsert, 0}},
            {"LEFT", {vbKeyLeft, 0}},      {"NUMLOCK", {144, 0}},        {"PGDN", {vbKeyPageDown, 0}},
            {"PGUP", {vbKeyPageUp, 0}},    {"PRTSC", {44, 0}},           {"RIGHT", {vbKeyRight, 0}},
            {"SCROLLLOCK", {145, 0}},      {"TAB", {vbKeyTab, 9}},       {"UP", {vbKeyUp, 0}},
            {"ADD", {107, '+'}},           {"SUBTRACT", {109, '-'}},     {"MULTIPLY", {106, '*'}},
            {"DIVIDE", {111, '/'}},
        };
        // F1 to F16 have consecutive codes: F5 is 112 + 5 - 1 = 116.
        for (int i = 1; i <= 16; ++i) m["F" + std::to_string(i)] = Named{vbKeyF1 + i - 1, 0};
        return m;
    }();
    return keys;
}

// Alt is tested first, so Ctrl+Alt or Shift+Alt also types no character.
KeyStroke WithModifiers(KeyStroke k, int shift) {
    k.Shift |= shift;
    if (shift & vbAltMask) {
        k.Ascii = 0;
    } else if ((shift & vbCtrlMask) && k.KeyCode >= 'A' && k.KeyCode <= 'Z') {
        // Ctrl with a letter types its control character: for C, 0x43 & 0x1F gives 3.
        k.Ascii = static_cast<char>(k.KeyCode & 0x1F);
    } else if (shift & vbCtrlMask) {
        // Other keys under Ctrl type nothing, except Enter, Backspace, Escape and Tab, which keep
        // their characters.
        if (k.Ascii != 13 && k.Ascii != 8 && k.Ascii != 27 && k.Ascii != 9) k.Ascii = 0;
    } else if ((shift & vbShiftMask) && k.Ascii >= 'a' && k.Ascii <= 'z') {
        k.Ascii = static_cast<char>(k.Ascii - 'a' + 'A');
    }
    return k;
}

struct KeyState {
    KeyTarget* target = nullptr;
    std::vector<std::string> sent;
};

KeyState& State() {
    return os::Immortal<KeyState>();
}

}  // namespace

// A character found in no table keeps its Ascii with KeyCode 0.
KeyStroke StrokeOfChar(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    KeyStroke k;
    k.Ascii = c;
    if (u >= 'a' && u <= 'z') {
        k.KeyCode = u - 'a' + 'A';
    } else if (u >= 'A' && u <= 'Z') {
        k.KeyCode = u;
        k.Shift = vbShiftMask;
    } else if (u >= '0' && u <= '9') {
        k.KeyCode = u;
    } else {
        // Each string runs parallel to the code array below it: a character's position is the
        // index of its code, so both must change together.
        static const std::string plain = " \r\t\b;=,-./`[\\]'";
        static const int plainCodes[] = {32, 13, 9, 8, 186, 187, 188, 189, 190, 191, 192, 219, 220, 221, 222};
        static const std::string shifted = ":+<_>?~{|}\"!@#$%^&*()";
        static const int shiftedCodes[] = {186, 187, 188, 189, 190, 191, 192, 219, 220, 221, 222,
                                           '1', '2', '3', '4', '5', '6', '7', '8', '9', '0'};
        if (auto p = plain.find(c); p != std::string::npos) {
            k.KeyCode = plainCodes[p];
        } else if (auto q = shifted.find(c); q != std::string::npos) {
            k.KeyCode = shiftedCodes[q];
            k.Shift = vbShiftMask;
        } else if (c == '\n') {
            k.KeyCode = vbKeyReturn;
            k.Ascii = 13;
        }
    }
    return k;
}

std::vector<KeyStroke> ParseKeys(std::string_view keys) {
    std::vector<KeyStroke> out;
    int pending = 0;  // modifiers for the next key or group
    std::vector<int> groups;  // modifiers of open groups
    // Open groups add up with the pending modifiers: in "^(+a)" the letter gets Ctrl and Shift, 2
    // | 1 = 3.
    auto current = [&] {
        int m = pending;
        for (int g : groups) m |= g;
        return m;
    };
    auto emit = [&](KeyStroke k) {
        out.push_back(WithModifiers(k, current()));
        // A modifier covers one key only: "^ab" gives Ctrl+A, then a plain b.
        pending = 0;
    };
    for (std::size_t i = 0; i < keys.size(); ++i) {
        char c = keys[i];
        switch (c) {
        case '+': pending |= vbShiftMask; break;
        case '^': pending |= vbCtrlMask; break;
        case '%': pending |= vbAltMask; break;
        case '~': emit(KeyStroke{vbKeyReturn, 0, 13}); break;
        case '(':
            // The group takes over the pending modifiers, so in "+(ab)c" both a and b are shifted
            // and c is not.
            groups.push_back(pending);
            pending = 0;
            break;
        case ')':
            if (groups.empty()) vb::Raise(5);
            groups.pop_back();
            pending = 0;
            break;
        case '{': {
            // "{}}" and "{{}" name the braces themselves.
            std::size_t close = (i + 2 < keys.size() && keys[i + 1] == '}' && keys[i + 2] == '}')
                                    ? i + 2
                                    : keys.find('}', i + 1);
            if (close == std::string_view::npos) vb::Raise(5);
            std::string inner(keys.substr(i + 1, close - i - 1));
            i = close;
            long count = 1;
            // The last blank separates a repeat count, as in "{TAB 3}". A blank in first place is
            // the key itself, so "{ }" is the space key.
            if (auto sp = inner.rfind(' '); sp != std::string::npos && sp > 0) {
                std::string n = inner.substr(sp + 1);
                if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos) vb::Raise(5);
                count = std::stol(n);
                inner = inner.substr(0, sp);
            }
            KeyStroke k;
            if (inner.size() == 1) {
                k = StrokeOfChar(inner[0]);
            } else {
                auto it = NamedKeys().find(vb::UCase(inner));
                if (it == NamedKeys().end()) vb::Raise(5);
                k = KeyStroke{it->second.code, 0, it->second.ascii};
            }
            // Read once before the loop, so "+{TAB 3}" gives three Shift+Tab strokes.
            int m = current();
            for (long n = 0; n < count; ++n) out.push_back(WithModifiers(k, m));
            pending = 0;
            break;
        }
        case '}': vb::Raise(5);
        default: emit(StrokeOfChar(c)); break;
        }
    }
    if (!groups.empty()) vb::Raise(5);
    return out;
}

// The target is not owned here. Returning the previous one lets a caller put it back afterwards.
KeyTarget* SetKeyTarget(KeyTarget* target) {
    KeyTarget* previous = State().target;
    State().target = target;
    return previous;
}

KeyTarget* CurrentKeyTarget() { return State().target; }

// Each KeyHeld remembers whether its key was already down, so a nested scope leaves the outer
// scope's key held when it ends.
HeldModifiers::HeldModifiers(int shift) {
    if (shift & vbShiftMask) shift_.emplace(vbKeyShift);
    if (shift & vbCtrlMask) ctrl_.emplace(vbKeyControl);
    if (shift & vbAltMask) alt_.emplace(vbKeyMenu);
}

void SendKeys(std::string_view keys, bool) {
    auto strokes = ParseKeys(keys);  // a malformed text raises before anything is sent
    // Recorded before delivery, so the text is kept even with no target installed.
    State().sent.emplace_back(keys);
    if (KeyTarget* t = State().target)
        for (const auto& k : strokes) t->Deliver(k);
}

const std::vector<std::string>& SentKeys() { return State().sent; }
void ClearSentKeys() { State().sent.clear(); }

}  // namespace os
