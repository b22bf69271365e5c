/*
 * Compares two snapshots in two passes: the keys of before give the deleted keys, then the keys of
 * after give new keys and changed, added or dropped values.
 */
#include "qorvexplim/StoreChanges.h"

namespace qorvexplim {

std::vector<std::string> StoreChanges(const registry::StoreEntries& before, const registry::StoreEntries& after) {
    std::vector<std::string> lines;
    for (const auto& [key, values] : before) {
        if (after.contains(key)) continue;
        // a key below a deleted one goes with it
        const auto cut = key.rfind('\\');
        const std::string parent = cut == std::string::npos ? std::string() : key.substr(0, cut);
        // Looking one level up is enough: with A, A\B and A\B\C all gone, only A is listed, as the
        // others each find their parent deleted.
        if (before.contains(parent) && !after.contains(parent)) continue;
        lines.push_back("would delete [" + key + "]");
    }
    for (const auto& [key, values] : after) {
        const auto was = before.find(key);
        if (was == before.end()) lines.push_back("would create [" + key + "]");
        for (const auto& [name, line] : values) {
            // The end() test comes first because a new key has no earlier values to look in; all
            // its values are then listed as set.
            const bool same = was != before.end() && was->second.contains(name) && was->second.at(name) == line;
            if (!same) lines.push_back("would set [" + key + "] " + line);
        }
        if (was == before.end()) continue;
        for (const auto& [name, line] : was->second)
            if (!values.contains(name)) lines.push_back("would delete [" + key + "] " + line);
    }
    return lines;
}

}  // namespace qorvexplim
