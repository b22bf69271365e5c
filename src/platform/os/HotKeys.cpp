/*
 * Keeps two separate atom tables and one table of hot keys, all living for the whole session. The
 * atom calls pass straight to the local or the global table. Hot keys are stored by their masked
 * combination, so registering, pressing and reserving meet on the same key. Unregistering goes by
 * window and id instead and has to walk the table.
 */
#include "platform/os/HotKeys.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/os/Immortal.h"
#include "platform/vb/Strings.h"

namespace os {
namespace {

// A table of string atoms, reference counted, numbered from 0xC000.
class AtomTable {
public:
    // A name already present keeps its number and its first spelling and gains a reference: adding
    // "Abc" and then "ABC" gives one atom with two references, which takes two Delete calls to
    // remove.
    ATOM Add(std::string_view name) {
        if (name.empty()) return 0;
        if (ATOM a = Find(name)) {
            ++entries_[a].refs;
            return a;
        }
        ATOM a = next_++;
        entries_[a] = Entry{std::string(name), 1};
        return a;
    }
    ATOM Delete(ATOM a) {
        auto it = entries_.find(a);
        if (it == entries_.end()) return a;
        if (--it->second.refs <= 0) entries_.erase(it);
        return 0;
    }
    // The map is ordered by number, so a name is found by comparing with the entries one by one.
    ATOM Find(std::string_view name) const {
        for (auto& [a, e] : entries_)
            if (vb::StrComp(e.name, name, vb::CompareMethod::Text) == 0) return a;
        return 0;
    }
    std::string Name(ATOM a) const {
        auto it = entries_.find(a);
        return it == entries_.end() ? std::string() : it->second.name;
    }

private:
    struct Entry {
        std::string name;
        long refs = 0;
    };
    std::map<ATOM, Entry> entries_;
    ATOM next_ = 0xC000;
};

// The tag type is what separates this table from the global one; with the same tag both functions
// would return one instance.
AtomTable& Local() {
    return os::Immortal<AtomTable, struct LocalAtoms>();
}
AtomTable& Global() {
    return os::Immortal<AtomTable, struct GlobalAtoms>();
}

struct Registration {
    HWND window = 0;
    long id = 0;
};

struct HotKeyTable {
    std::map<std::pair<long, long>, Registration> byCombination;  // (modifiers, key)
    std::set<std::pair<long, long>> otherPrograms;
};

HotKeyTable& Keys() {
    return os::Immortal<HotKeyTable>();
}

// Bits outside the masks are dropped before any lookup, so modifiers 0x4002 and 2 name the same
// combination.
std::pair<long, long> Combination(long modifiers, long key) { return {modifiers & 0xF, key & 0xFF}; }

}  // namespace

ATOM AddAtom(std::string_view name) { return Local().Add(name); }
ATOM DeleteAtom(ATOM atom) { return Local().Delete(atom); }
ATOM FindAtom(std::string_view name) { return Local().Find(name); }
std::string GetAtomName(ATOM atom) { return Local().Name(atom); }
ATOM GlobalAddAtom(std::string_view name) { return Global().Add(name); }
ATOM GlobalDeleteAtom(ATOM atom) { return Global().Delete(atom); }
ATOM GlobalFindAtom(std::string_view name) { return Global().Find(name); }
std::string GlobalGetAtomName(ATOM atom) { return Global().Name(atom); }

bool RegisterHotKey(HWND hWnd, long id, long modifiers, long virtualKey) {
    auto& t = Keys();
    auto combo = Combination(modifiers, virtualKey);
    if (virtualKey == 0 || !IsWindow(hWnd)) return false;
    if (t.otherPrograms.count(combo) || t.byCombination.count(combo)) return false;
    // The same window and id may hold several combinations, as on the platform.
    t.byCombination[combo] = Registration{hWnd, id};
    return true;
}

bool UnregisterHotKey(HWND hWnd, long id) {
    auto& m = Keys().byCombination;
    bool found = false;
    for (auto it = m.begin(); it != m.end();) {
        bool mine = it->second.window == hWnd && it->second.id == id;
        found = found || mine;
        // Erasing invalidates the iterator, so the loop goes on from the one erase returns. It
        // does not stop at the first match, because one id may hold several combinations.
        it = mine ? m.erase(it) : std::next(it);
    }
    return found;
}

void UnregisterHotKeysOf(HWND hWnd) {
    auto& m = Keys().byCombination;
    for (auto it = m.begin(); it != m.end();) it = it->second.window == hWnd ? m.erase(it) : std::next(it);
}

bool PressHotKey(long modifiers, long virtualKey) {
    auto& t = Keys();
    auto combo = Combination(modifiers, virtualKey);
    auto it = t.byCombination.find(combo);
    if (it == t.byCombination.end()) return false;
    // Copied before sending, since the window's handler may unregister the hot key and so erase
    // the entry.
    Registration r = it->second;
    // Control (2) with key 0x41 arrives as lParam 0x410002.
    SendMessage(r.window, WM_HOTKEY, r.id, (combo.first & 0xFFFF) | (combo.second << 16));
    return true;
}

// A registration already made for the combination stays and still receives presses; only later
// RegisterHotKey calls are refused.
void ReserveHotKeyForOtherProgram(long modifiers, long virtualKey) {
    Keys().otherPrograms.insert(Combination(modifiers, virtualKey));
}

void ReleaseHotKeyOfOtherProgram(long modifiers, long virtualKey) {
    Keys().otherPrograms.erase(Combination(modifiers, virtualKey));
}

long RegisteredHotKeyCount(HWND hWnd) {
    long n = 0;
    for (auto& [c, r] : Keys().byCombination)
        if (r.window == hWnd) ++n;
    return n;
}

}  // namespace os
