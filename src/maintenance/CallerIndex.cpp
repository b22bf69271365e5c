#include "maintenance/CallerIndex.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/vbide/CodeModule.h"
#include "platform/vbide/code_Find.h"
#include "platform/vbide/code_Text.h"

namespace CallerIndex {
namespace {

// The identifier characters of the code window's whole-word rule, as a table: the index reads every
// character of the project.
const std::array<bool, 256>& IdentChars() {
    static const std::array<bool, 256> table = [] {
        std::array<bool, 256> t{};
        for (int c = 0; c < 256; ++c) t[static_cast<std::size_t>(c)] = vbide::code_Text::IsIdentChar(static_cast<char>(c));
        return t;
    }();
    return table;
}
bool IsIdentChar(char c) { return IdentChars()[static_cast<unsigned char>(c)]; }

struct WordHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

struct Entry {
    // The module the entry was built for: a module freed and another allocated at its address must not
    // inherit its entry.
    std::weak_ptr<const vbide::CodeModule> owner;
    std::uint64_t changeCount = 0;
    std::unordered_map<std::string, std::vector<Hit>, WordHash, std::equal_to<>> words;
};

std::unordered_map<const vbide::CodeModule*, Entry>& Entries() {
    static std::unordered_map<const vbide::CodeModule*, Entry> entries;
    return entries;
}

// For each word, the modules whose entries hold it (sorted by address): a project pass asks MayHold of
// every module for every procedure, and one look-up here answers it for all of them, where a look-up in
// each module's own table would reach a table of its own every time.
struct Holders {
    std::unordered_map<std::string, std::vector<const vbide::CodeModule*>, WordHash, std::equal_to<>> words;
    std::uint64_t generation = 0;  // changes whenever a list changes
    // the last list asked for, by its word and the generation it was found in
    std::string lastWord;
    std::uint64_t lastGeneration = ~std::uint64_t{0};
    const std::vector<const vbide::CodeModule*>* last = nullptr;

    void Add(const std::string& word, const vbide::CodeModule* module) {
        auto& list = words[word];
        list.insert(std::lower_bound(list.begin(), list.end(), module), module);
        ++generation;
    }
    void Remove(const std::string& word, const vbide::CodeModule* module) {
        auto it = words.find(word);
        if (it == words.end()) return;
        auto& list = it->second;
        auto at = std::lower_bound(list.begin(), list.end(), module);
        if (at != list.end() && *at == module) list.erase(at);
        if (list.empty()) words.erase(it);
        ++generation;
    }
    bool Holds(std::string_view word, const vbide::CodeModule* module) {
        if (lastGeneration != generation || lastWord != word) {
            auto it = words.find(word);
            last = it == words.end() ? nullptr : &it->second;
            lastWord = word;
            lastGeneration = generation;
        }
        return last && std::binary_search(last->begin(), last->end(), module);
    }
};

Holders& TheHolders() {
    static Holders holders;
    return holders;
}

// Goes up with every Clear: the entries a ModuleSet made sure of are gone.
std::uint64_t& Generation() {
    static std::uint64_t generation = 0;
    return generation;
}

// The module's words leave the holders' lists.
void Withdraw(const vbide::CodeModule* module, const Entry& entry) {
    for (const auto& [word, hits] : entry.words) TheHolders().Remove(word, module);
}

// Calls f(word, position) for each run of identifier characters of the text, left to right.
template <class F>
void ForEachWord(std::string_view text, F&& f) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (!IsIdentChar(text[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && IsIdentChar(text[j])) ++j;
        f(text.substr(i, j - i), i);
        i = j;
    }
}

void Build(const vbide::CodeModule& module, Entry& entry) {
    decltype(Entry::words) words;
    words.reserve(std::max<std::size_t>(1024, entry.words.size()));
    const long n = module.CountOfLines();
    for (long l = 1; l <= n; ++l) {
        const auto line = static_cast<std::uint32_t>(l);
        ForEachWord(module.Lines(l, 1), [&](std::string_view word, std::size_t position) {
            auto it = words.find(word);
            if (it == words.end()) it = words.emplace(std::string(word), std::vector<Hit>{}).first;
            // a word that comes back on the same line keeps its first column
            if (it->second.empty() || it->second.back().line != line)
                it->second.push_back({line, static_cast<std::uint32_t>(position + 1)});
        });
    }
    // only the words that came or went change the holders' lists
    Holders& holders = TheHolders();
    for (const auto& [word, hits] : entry.words)
        if (!words.contains(word)) holders.Remove(word, &module);
    for (const auto& [word, hits] : words)
        if (!entry.words.contains(word)) holders.Add(word, &module);
    entry.words = std::move(words);
    entry.changeCount = module.ChangeCount();
}

const Entry& EntryOf(const vbide::CodeModule& module) {
    auto& entries = Entries();
    auto it = entries.find(&module);
    if (it != entries.end() && it->second.owner.lock().get() == &module &&
        it->second.changeCount == module.ChangeCount())
        return it->second;
    if (it == entries.end()) {
        // drop the entries of modules that are gone before the table grows
        for (auto e = entries.begin(); e != entries.end();) {
            if (!e->second.owner.expired()) {
                ++e;
                continue;
            }
            Withdraw(e->first, e->second);
            e = entries.erase(e);
        }
        it = entries.emplace(&module, Entry{}).first;
    }
    it->second.owner = module.weak_from_this();
    Build(module, it->second);
    return it->second;
}

// The longest run of identifier characters in the target: every line that holds the target as a whole
// word holds this run as a word of its own.
std::string_view KeyWord(std::string_view target) {
    std::string_view best;
    ForEachWord(target, [&](std::string_view word, std::size_t) {
        if (word.size() > best.size()) best = word;
    });
    return best;
}

}  // namespace

std::vector<Hit> WholeWordHits(const vbide::CodeModule& module, std::string_view target) {
    if (target.empty()) return {};
    const std::string_view key = KeyWord(target);
    const vbide::code_Find::Options options{true, true, false};
    auto lineHit = [&](long l, std::vector<Hit>& out) {
        const std::string text = module.Lines(l, 1);
        std::size_t position = 0, length = 0;
        if (vbide::code_Find::SearchLine(target, text, 0, text.size(), options, position, length))
            out.push_back({static_cast<std::uint32_t>(l), static_cast<std::uint32_t>(position + 1)});
    };
    std::vector<Hit> out;
    if (key.empty()) {
        for (long l = 1; l <= module.CountOfLines(); ++l) lineHit(l, out);
        return out;
    }
    const Entry& entry = EntryOf(module);
    auto it = entry.words.find(key);
    if (it == entry.words.end()) return {};
    if (key.size() == target.size()) return it->second;
    for (const Hit& h : it->second) lineHit(static_cast<long>(h.line), out);
    return out;
}

bool MayHold(const vbide::CodeModule& module, std::string_view target) {
    if (target.empty()) return false;
    const std::string_view key = KeyWord(target);
    if (key.empty()) return true;
    EntryOf(module);
    return TheHolders().Holds(key, &module);
}

ModuleSet::ModuleSet(std::vector<const vbide::CodeModule*> modules)
    : modules_(std::move(modules)), indexed_(modules_.size(), ~std::uint64_t{0}) {
    positions_.reserve(modules_.size());
    for (std::size_t i = 0; i < modules_.size(); ++i) positions_.emplace(modules_[i], i);
}

std::vector<std::size_t> ModuleSet::Holding(std::string_view target) {
    std::vector<std::size_t> out;
    if (target.empty()) return out;
    const std::string_view key = KeyWord(target);
    if (key.empty()) {
        out.resize(modules_.size());
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = i;
        return out;
    }
    // every entry up to date, looked at only when some module has changed since the last question
    const std::uint64_t epoch = vbide::CodeModule::ChangeEpoch();
    if (epoch != epoch_ || generation_ != Generation()) {
        const bool all = generation_ != Generation();
        for (std::size_t i = 0; i < modules_.size(); ++i)
            if (all || indexed_[i] != modules_[i]->ChangeCount()) {
                EntryOf(*modules_[i]);
                indexed_[i] = modules_[i]->ChangeCount();
            }
        epoch_ = epoch;
        generation_ = Generation();
    }
    const auto it = TheHolders().words.find(key);
    if (it == TheHolders().words.end()) return out;
    for (const vbide::CodeModule* module : it->second)
        if (const auto at = positions_.find(module); at != positions_.end()) out.push_back(at->second);
    std::sort(out.begin(), out.end());
    return out;
}

void Prepare(const vbide::CodeModule& module) { EntryOf(module); }

void Clear() {
    Entries().clear();
    TheHolders() = Holders{};
    ++Generation();
}

}  // namespace CallerIndex
