// Atoms and system-wide hot keys.
//
// Atoms: the process's local table (AddAtom) and the global table (GlobalAddAtom), each reference
// counted, names compared without regard to case; string atoms are numbered from 0xC000 upwards, so
// widened with their sign as a 16-bit value they are negative, as on the platform.
//
// Hot keys: RegisterHotKey(window, id, modifiers, key) takes a combination for one window; a
// combination already taken (by us or, see ReserveHotKeyForOtherProgram, by another program) is refused.
// PressHotKey plays the person pressing a combination: the registration that holds it gets WM_HOTKEY
// (wParam = id, lParam = modifiers | key << 16) on its own window, delivered at once as the running
// message loop would; nobody else sees it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/os/Window.h"

namespace os {

using ATOM = std::uint16_t;

ATOM AddAtom(std::string_view name);        // 0 for an empty name
ATOM DeleteAtom(ATOM atom);                 // 0 on success, else the atom
ATOM FindAtom(std::string_view name);
std::string GetAtomName(ATOM atom);         // "" when unknown
ATOM GlobalAddAtom(std::string_view name);
ATOM GlobalDeleteAtom(ATOM atom);
ATOM GlobalFindAtom(std::string_view name);
std::string GlobalGetAtomName(ATOM atom);
// An atom as the 32-bit id the hot-key calls take: the 16-bit value widened with its sign.
inline long AtomAsId(ATOM atom) { return static_cast<long>(static_cast<std::int16_t>(atom)); }

inline constexpr long MOD_ALT = 1;
inline constexpr long MOD_CONTROL = 2;
inline constexpr long MOD_SHIFT = 4;
inline constexpr long MOD_WIN = 8;

bool RegisterHotKey(HWND hWnd, long id, long modifiers, long virtualKey);
bool UnregisterHotKey(HWND hWnd, long id);
// Presses the combination: true when a registration received it.
bool PressHotKey(long modifiers, long virtualKey);
// Another program holds this combination (test hook); Release gives it back.
void ReserveHotKeyForOtherProgram(long modifiers, long virtualKey);
void ReleaseHotKeyOfOtherProgram(long modifiers, long virtualKey);
// How many combinations are registered on a window (for tests and the host's status).
long RegisteredHotKeyCount(HWND hWnd);

}  // namespace os
