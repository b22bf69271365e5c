/*
 * Answers look-ups from a map of lower-case names to the entries of the modules declaring them,
 * each entry tagged with its module's place in the component order. Find drives the rest: a new
 * collection version rebuilds everything, while a moved epoch only has Note compare versions and
 * queue the changed modules for Read.
 */
#include "platform/vbide/project/SpellingIndex.h"

#include <algorithm>

#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/project/VBComponent.h"

namespace vbide {

void SpellingIndex::Rebuild(const VBComponents& components) {
    modules_.clear();
    orderOf_.clear();
    stale_.clear();
    byLower_.clear();
    for (const auto& component : components) {
        auto code = component->CodeModule();
        if (!code) continue;
        orderOf_.emplace(code.get(), modules_.size());
        modules_.push_back({code.get(), 0, 0, false, {}});
    }
    for (std::size_t i = 0; i < modules_.size(); ++i) Read(i);
}

void SpellingIndex::Read(std::size_t order) {
    Module& m = modules_[order];
    for (const std::string& name : m.names) {
        auto it = byLower_.find(name);
        if (it == byLower_.end()) continue;
        // Only names from the module's last reading are visited, so one re-read need not walk the
        // whole map.
        std::erase_if(it->second, [&](const Entry& e) { return e.order == order; });
        if (it->second.empty()) byLower_.erase(it);
    }
    m.names.clear();
    m.indexed = m.seen = m.module->SpellingsVersion();
    for (const auto& [lower, spelling] : m.module->DeclaredSpellingsByLower()) {
        auto& entries = byLower_[lower];
        // Keeps entries sorted by order, which Find relies on to return the first module: with
        // orders 0 and 2 present, a re-read module 1 goes between them.
        auto at = std::lower_bound(entries.begin(), entries.end(), order,
                                   [](const Entry& e, std::size_t o) { return e.order < o; });
        entries.insert(at, Entry{order, spelling});
        m.names.push_back(lower);
    }
    m.stale = false;
}

void SpellingIndex::Note(std::size_t order) {
    Module& m = modules_[order];
    m.seen = m.module->SpellingsVersion();
    // The stale flag keeps an order from entering stale_ twice.
    if (m.seen != m.indexed && !m.stale) {
        m.stale = true;
        stale_.push_back(order);
    }
}

std::string SpellingIndex::Find(const VBComponents& components, std::uint64_t collectionVersion,
                                const CodeModule* asking, const std::string& lower) {
    const std::uint64_t epoch = CodeModule::SpellingsEpoch();
    if (!built_ || collectionVersion != collectionVersion_) {
        Rebuild(components);
        built_ = true;
        collectionVersion_ = collectionVersion;
    } else if (epoch != epoch_) {
        // Each change of a module's declarations moves the epoch on once: when all the moves since the
        // last look were the asking module's own, no other module needs to be looked at.
        auto own = orderOf_.find(asking);
        // If the epoch went from 10 to 12 and the asking module's version from 4 to 6, both moves
        // were its own.
        if (own != orderOf_.end() && epoch - epoch_ == asking->SpellingsVersion() - modules_[own->second].seen)
            Note(own->second);
        else
            for (std::size_t i = 0; i < modules_.size(); ++i) Note(i);
    }
    epoch_ = epoch;
    // The modules that changed are read again, but the asking one, whose own spellings come first.
    std::erase_if(stale_, [&](std::size_t order) {
        // It stays queued for the next asker; its outdated entries do no harm, as the loop below
        // skips them.
        if (modules_[order].module == asking) return false;
        Read(order);
        return true;
    });
    auto it = byLower_.find(lower);
    if (it == byLower_.end()) return {};
    for (const Entry& e : it->second)
        if (modules_[e.order].module != asking) return e.spelling;
    return {};
}

}  // namespace vbide
