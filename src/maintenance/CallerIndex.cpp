#include "maintenance/CallerIndex.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/vb/CodePage.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/Find.h"
#include "platform/vbide/code/Text.h"
#include "platform/vbide/VBE.h"

namespace CallerIndex {
namespace {

// The identifier characters of the code window's whole-word rule, as a table made when the library
// loads: the index reads every character of the project.
const std::array<bool, 256> kIdentChars = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c) t[static_cast<std::size_t>(c)] = vbide::code_Text::IsIdentChar(static_cast<char>(c));
    return t;
}();
bool IsIdentChar(char c) { return kIdentChars[static_cast<unsigned char>(c)]; }

// FNV-1a, a character at a time: the reader of a module's text hashes each word as it reads it.
constexpr std::uint64_t kHashStart = 0xcbf29ce484222325ULL;
std::uint64_t HashStep(std::uint64_t h, char c) { return (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL; }
std::uint64_t Hash(std::string_view word) {
    std::uint64_t h = kHashStart;
    for (char c : word) h = HashStep(h, c);
    return h;
}

using WordId = std::uint32_t;

// Every word the entries have held, each by a number of its own: an entry keeps numbers, and the
// project's words are a few tens of thousands where their occurrences are millions. Words are never
// taken out (a word gone from the code costs its bytes until Clear).
class Dictionary {
public:
    WordId Intern(std::string_view word, std::uint64_t hash) {
        if (2 * (spans_.size() + 1) > slots_.size()) Grow();
        for (std::size_t s = hash & mask_;; s = (s + 1) & mask_) {
            const WordId at = slots_[s];
            if (at == 0) {
                const auto id = static_cast<WordId>(spans_.size());
                spans_.push_back({static_cast<std::uint32_t>(chars_.size()), static_cast<std::uint32_t>(word.size())});
                hashes_.push_back(hash);
                chars_.append(word);
                slots_[s] = id + 1;
                return id;
            }
            if (hashes_[at - 1] == hash && Is(at - 1, word)) return at - 1;
        }
    }
    // The word's number; false when no entry has ever held it.
    bool Find(std::string_view word, WordId& id) const {
        if (slots_.empty()) return false;
        const std::uint64_t hash = Hash(word);
        for (std::size_t s = hash & mask_;; s = (s + 1) & mask_) {
            const WordId at = slots_[s];
            if (at == 0) return false;
            if (hashes_[at - 1] == hash && Is(at - 1, word)) {
                id = at - 1;
                return true;
            }
        }
    }
    std::size_t Size() const { return spans_.size(); }

private:
    struct Span {
        std::uint32_t offset, size;
    };
    bool Is(WordId id, std::string_view word) const {
        return spans_[id].size == word.size() && std::memcmp(chars_.data() + spans_[id].offset, word.data(), word.size()) == 0;
    }
    void Grow() {
        std::vector<WordId> slots(std::max<std::size_t>(4096, 2 * slots_.size()), 0);
        mask_ = slots.size() - 1;
        for (WordId id = 0; id < spans_.size(); ++id)
            for (std::size_t s = hashes_[id] & mask_;; s = (s + 1) & mask_)
                if (slots[s] == 0) {
                    slots[s] = id + 1;
                    break;
                }
        slots_ = std::move(slots);
    }
    std::string chars_;                 // the words' characters, one after the other
    std::vector<Span> spans_;           // by number
    std::vector<std::uint64_t> hashes_;  // by number
    std::vector<WordId> slots_;         // open addressing: a number + 1, or 0 for a free slot
    std::size_t mask_ = 0;
};

// A module's words and where they stand. The lines of each word are kept as bytes: the distance from
// the word's line before (from line 0 for its first) and the column, each in 7-bit groups, low first,
// with the top bit set on every group but the last. A module's word stands on a few lines only, close
// together, and most of its columns are short: two bytes a line, where a pair of numbers is eight.
struct Entry {
    // The module the entry was built for: a module freed and another allocated at its address must not
    // inherit its entry.
    std::weak_ptr<const vbide::CodeModule> owner;
    std::uint64_t changeCount = 0;
    std::vector<WordId> words;          // ascending
    std::vector<std::uint32_t> starts;  // words[i]'s lines are hits[starts[i], starts[i + 1])
    std::vector<std::uint8_t> hits;
    // what readers derived from the module's code, by target (see Derived), at the module's ChangeCount
    // derivedAt: dropped when the count moves, whether the entry is rebuilt or not
    std::unordered_map<std::string, std::shared_ptr<void>> derived;
    std::uint64_t derivedAt = 0;
    // While the module has changed since the entry was built, its questions are answered from its text:
    // the ChangeCount of the last such answer, and how many were given at it.
    std::uint64_t readAt = ~std::uint64_t{0};
    std::uint32_t reads = 0;

    // The position of the word in `words`, or words.size().
    std::size_t Position(WordId id) const {
        const auto at = std::lower_bound(words.begin(), words.end(), id);
        return at != words.end() && *at == id ? static_cast<std::size_t>(at - words.begin()) : words.size();
    }
};

// Writes the number at p (at most five bytes) and gives the byte after it.
std::uint8_t* PutNumber(std::uint8_t* p, std::uint32_t n) {
    while (n >= 0x80) {
        *p++ = static_cast<std::uint8_t>(n | 0x80);
        n >>= 7;
    }
    *p++ = static_cast<std::uint8_t>(n);
    return p;
}

std::uint32_t TakeNumber(const std::uint8_t*& p) {
    std::uint32_t n = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t b = *p++;
        n |= static_cast<std::uint32_t>(b & 0x7f) << shift;
        if (b < 0x80) return n;
    }
}

std::vector<Hit> HitsAt(const Entry& entry, std::size_t position) {
    std::vector<Hit> out;
    const std::uint8_t* p = entry.hits.data() + entry.starts[position];
    const std::uint8_t* end = entry.hits.data() + entry.starts[position + 1];
    std::uint32_t line = 0;
    while (p < end) {
        line += TakeNumber(p);
        out.push_back({line, TakeNumber(p)});
    }
    return out;
}

// What the index knows of every module: the dictionary, the entries, and for each word the modules
// whose entries hold it (sorted by address): a project pass asks which modules may hold a name once
// per procedure, and one look-up here answers it for all of them.
struct Index {
    // Goes up at every Clear, and only there: a ModuleSet drops what it made sure of when it moved.
    std::uint64_t generation = 0;
    Dictionary dictionary;
    std::unordered_map<const vbide::CodeModule*, Entry> entries;
    std::vector<std::vector<const vbide::CodeModule*>> holders;  // by word number

    // What a build reuses from one module to the next.
    struct Scratch {
        struct Occurrence {
            std::uint32_t word;  // the word's place in `order`
            std::uint32_t line, column;
        };
        std::vector<std::uint64_t> seen;  // by word number: (the build's stamp << 32) | its place in `order`
        std::vector<WordId> order;        // the module's words as they came
        std::vector<std::uint32_t> lastLine, counts;  // by place in `order`
        std::vector<Occurrence> occurrences, grouped;
        std::vector<std::uint32_t> places;  // places in `order`, by word number ascending
        std::vector<std::uint8_t> bytes;     // the hits as they are written
        std::uint32_t stamp = 0;
    } scratch;

    void Hold(WordId id, const vbide::CodeModule* module) {
        if (holders.size() <= id) holders.resize(dictionary.Size());
        auto& list = holders[id];
        list.insert(std::lower_bound(list.begin(), list.end(), module), module);
    }
    void Release(WordId id, const vbide::CodeModule* module) {
        auto& list = holders[id];
        auto at = std::lower_bound(list.begin(), list.end(), module);
        if (at != list.end() && *at == module) list.erase(at);
    }
};

// its key among what the IDE keeps for its tools
constexpr char kKey = 0;

// The IDE's cache of the words of the modules searched, made at its first question: one for the IDE, so
// that every search of a pass reads a module once; each entry is checked against its module (the same
// object, the same ChangeCount) before it answers. Clear empties it but keeps the object, so that a
// ModuleSet holding it sees the generation move. It goes with the IDE.
const std::shared_ptr<void>& KeptBy(const vbide::VBE& vbe) {
    std::shared_ptr<void>& slot = vbe.Derived(&kKey);
    if (!slot) slot = std::make_shared<Index>();
    return slot;
}
Index& Of(const vbide::VBE& vbe) { return *static_cast<Index*>(KeptBy(vbe).get()); }

// Calls f(word, column, Hash(word), line) for each run of identifier characters of the text, left to
// right: its lines are the pieces between its CR LFs, counted from 1, and the column (from 1) is the
// word's place in its line. Gives the number of CR LFs. The text is read a character at a time, with a
// run of blanks (an indent) eight at a time.
template <class F>
std::uint32_t ForEachWord(std::string_view text, F&& f) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* lineStart = begin;
    std::uint32_t line = 1;
    constexpr std::uint64_t kEightBlanks = 0x2020202020202020ULL;
    for (const char* p = begin; p < end;) {
        const char c = *p;
        if (!IsIdentChar(c)) {
            if (c == ' ') {
                std::uint64_t eight = 0;
                while (end - p >= 8 && (std::memcpy(&eight, p, 8), eight == kEightBlanks)) p += 8;
                if (p < end && *p == ' ') ++p;
            } else {
                if (c == '\n' && p > lineStart && p[-1] == '\r') {
                    ++line;
                    lineStart = p + 1;
                }
                ++p;
            }
            continue;
        }
        const char* const first = p;
        std::uint64_t h = kHashStart;
        for (; p < end && IsIdentChar(*p); ++p) h = HashStep(h, *p);
        f(std::string_view(first, static_cast<std::size_t>(p - first)),
          static_cast<std::uint32_t>(first - lineStart + 1), h, line);
    }
    return line - 1;
}

void Build(Index& index, const vbide::CodeModule& module, Entry& entry) {
    auto& s = index.scratch;
    const auto start = [&] {
        if (++s.stamp == 0) {
            std::fill(s.seen.begin(), s.seen.end(), 0);
            s.stamp = 1;
        }
        s.order.clear();
        s.lastLine.clear();
        s.counts.clear();
        s.occurrences.clear();
    };
    // every word of every line, once a line, with the column of its first occurrence there
    const auto note = [&](std::string_view word, std::uint32_t column, std::uint64_t h, std::uint32_t line) {
        const WordId id = index.dictionary.Intern(word, h);
        if (s.seen.size() <= id) s.seen.resize(std::max<std::size_t>(index.dictionary.Size(), 2 * s.seen.size()), 0);
        const std::uint64_t stamp = static_cast<std::uint64_t>(s.stamp) << 32;
        std::uint32_t place;
        if ((s.seen[id] & ~std::uint64_t{0xffffffff}) == stamp) {
            place = static_cast<std::uint32_t>(s.seen[id]);
        } else {
            place = static_cast<std::uint32_t>(s.order.size());
            s.seen[id] = stamp | place;
            s.order.push_back(id);
            s.lastLine.push_back(0);
            s.counts.push_back(0);
        }
        // a word that comes back on the same line keeps its first column
        if (s.lastLine[place] != line) {
            s.lastLine[place] = line;
            ++s.counts[place];
            s.occurrences.push_back({place, line, column});
        }
    };
    // the module's text is read as one piece, its lines joined by CR LF: a copy of the module, where a
    // line at a time is a copy of each line
    start();
    const long n = module.CountOfLines();
    if (n > 0 && ForEachWord(module.Lines(1, n), note) != static_cast<std::uint32_t>(n - 1)) {
        // a line that holds a line break of its own would put the words on the wrong lines (a text is
        // split at every one as it comes in, so this is not reached): a line at a time
        start();
        for (long l = 1; l <= n; ++l)
            ForEachWord(module.Lines(l, 1), [&](std::string_view word, std::uint32_t column, std::uint64_t h,
                                                std::uint32_t) { note(word, column, h, static_cast<std::uint32_t>(l)); });
    }
    // the words ascending, each with its lines in order
    s.places.resize(s.order.size());
    for (std::uint32_t p = 0; p < s.places.size(); ++p) s.places[p] = p;
    std::sort(s.places.begin(), s.places.end(), [&](std::uint32_t a, std::uint32_t b) { return s.order[a] < s.order[b]; });
    std::vector<std::uint32_t>& next = s.lastLine;  // done with: where each word's next occurrence goes
    std::uint32_t total = 0;
    for (const std::uint32_t p : s.places) {
        next[p] = total;
        total += s.counts[p];
    }
    s.grouped.resize(s.occurrences.size());
    for (const auto& o : s.occurrences) s.grouped[next[o.word]++] = o;

    std::vector<WordId> words;
    words.reserve(s.places.size());
    for (const std::uint32_t p : s.places) words.push_back(s.order[p]);
    std::vector<std::uint32_t> starts;
    starts.reserve(words.size() + 1);
    std::vector<std::uint8_t>& buffer = s.bytes;
    buffer.resize(10 * s.grouped.size());
    std::uint8_t* const begin = buffer.data();
    std::uint8_t* p = begin;
    std::uint32_t previous = ~std::uint32_t{0};
    std::uint32_t lastLine = 0;
    for (const auto& o : s.grouped) {
        if (o.word != previous) {
            starts.push_back(static_cast<std::uint32_t>(p - begin));
            previous = o.word;
            lastLine = 0;
        }
        p = PutNumber(p, o.line - lastLine);
        p = PutNumber(p, o.column);
        lastLine = o.line;
    }
    starts.push_back(static_cast<std::uint32_t>(p - begin));
    std::vector<std::uint8_t> hits(begin, p);

    // only the words that came or went change the holders' lists
    const std::vector<WordId>& before = entry.words;
    std::size_t a = 0, b = 0;
    while (a < before.size() || b < words.size()) {
        if (b == words.size() || (a < before.size() && before[a] < words[b])) {
            index.Release(before[a++], &module);
        } else if (a == before.size() || words[b] < before[a]) {
            index.Hold(words[b++], &module);
        } else {
            ++a;
            ++b;
        }
    }
    entry.words = std::move(words);
    entry.readAt = ~std::uint64_t{0};
    entry.reads = 0;
    entry.starts = std::move(starts);
    entry.hits = std::move(hits);
    entry.changeCount = module.ChangeCount();
}

// The module's words leave the holders' lists.
void Withdraw(Index& index, const vbide::CodeModule* module, const Entry& entry) {
    for (const WordId id : entry.words) index.Release(id, module);
}

// The module's entry, built when the module has none (or the entry was another module's); an entry
// built before the module last changed is given as it is.
Entry& EntryOf(Index& index, const vbide::CodeModule& module) {
    auto& entries = index.entries;
    auto it = entries.find(&module);
    if (it != entries.end() && it->second.owner.lock().get() == &module) return it->second;
    if (it == entries.end()) {
        // drop the entries of modules that are gone before the table grows
        for (auto e = entries.begin(); e != entries.end();) {
            if (!e->second.owner.expired()) {
                ++e;
                continue;
            }
            Withdraw(index, e->first, e->second);
            e = entries.erase(e);
        }
        it = entries.emplace(&module, Entry{}).first;
    }
    it->second.owner = module.weak_from_this();
    it->second.derived.clear();
    it->second.derivedAt = module.ChangeCount();
    Build(index, module, it->second);
    return it->second;
}

// The number of questions a changed module answers from its text at one ChangeCount before its entry
// is rebuilt. The Auto Coder and Update Called From write above one procedure and then ask for the
// callers of the next, a few questions of the module at each count: reading its lines for these costs
// less than indexing its words again every time, and a module that stands still is indexed again.
constexpr std::uint32_t kDirectReads = 8;

// The module's entry when it answers for the module's code as it stands (rebuilt once the module has
// stood still for kDirectReads direct answers), or null when this question is to be answered from the
// module's text.
const Entry* CurrentEntry(Index& index, const vbide::CodeModule& module) {
    Entry& entry = EntryOf(index, module);
    const std::uint64_t count = module.ChangeCount();
    if (entry.changeCount == count) return &entry;
    if (entry.readAt != count) {
        entry.readAt = count;
        entry.reads = 0;
    }
    if (++entry.reads <= kDirectReads) return nullptr;
    Build(index, module, entry);
    return &entry;
}

// The 0-based place of the first whole-word occurrence of the word (identifier characters only) in the
// line, or npos: where the module's entry puts the word on the line.
std::size_t WordInLine(std::string_view line, std::string_view word) {
    std::size_t at = 0, length = 0;
    return vbide::code_Find::SearchLine(word, line, 0, line.size(), {.wholeWord = true, .matchCase = true}, at, length)
               ? at
               : std::string_view::npos;
}

// A module in a code page other than Windows-1252: its words are not the runs of identifier bytes the
// index keeps (the second byte of a character of two may be a letter, its first byte one of
// Windows-1252), so its questions are answered from its lines, read in its code page.
bool ReadInItsCodePage(const vbide::CodeModule& module) { return &module.CodePage() != &vb::CodePage::Windows1252(); }

// The whole-word, case-sensitive search of the target in the module's code page.
vbide::code_Find::Options WholeWordIn(const vbide::CodeModule& module) {
    return {.wholeWord = true, .matchCase = true, .codePage = &module.CodePage()};
}

// Whether some line of such a module holds the target.
bool LinesHold(const vbide::CodeModule& module, std::string_view target) {
    const auto options = WholeWordIn(module);
    std::size_t at = 0, length = 0;
    for (long l = 1, n = module.CountOfLines(); l <= n; ++l) {
        const std::string_view text = module.Line(l);
        if (vbide::code_Find::SearchLine(target, text, 0, text.size(), options, at, length)) return true;
    }
    return false;
}

// Whether some line of the module holds the word, read from its text.
bool TextHolds(const vbide::CodeModule& module, std::string_view word) {
    for (long l = 1, n = module.CountOfLines(); l <= n; ++l)
        if (WordInLine(module.Line(l), word) != std::string_view::npos) return true;
    return false;
}

// The longest run of identifier characters in the target: every line that holds the target as a whole
// word holds this run as a word of its own.
std::string_view KeyWord(std::string_view target) {
    std::string_view best;
    ForEachWord(target, [&](std::string_view word, std::uint32_t, std::uint64_t, std::uint32_t) {
        if (word.size() > best.size()) best = word;
    });
    return best;
}

}  // namespace

std::vector<Hit> WholeWordHits(const vbide::VBE& vbe, const vbide::CodeModule& module, std::string_view target) {
    if (target.empty()) return {};
    const std::string_view key = KeyWord(target);
    const vbide::code_Find::Options options = WholeWordIn(module);
    auto lineHit = [&](long l, std::string_view text, std::vector<Hit>& out) {
        std::size_t position = 0, length = 0;
        if (vbide::code_Find::SearchLine(target, text, 0, text.size(), options, position, length))
            out.push_back({static_cast<std::uint32_t>(l), static_cast<std::uint32_t>(position + 1)});
    };
    std::vector<Hit> out;
    if (key.empty() || ReadInItsCodePage(module)) {
        for (long l = 1; l <= module.CountOfLines(); ++l) lineHit(l, module.Line(l), out);
        return out;
    }
    Index& index = Of(vbe);
    const Entry* const current = CurrentEntry(index, module);
    if (!current) {
        // the lines that hold the key word, as an entry built now would give them
        for (long l = 1, n = module.CountOfLines(); l <= n; ++l) {
            const std::string_view text = module.Line(l);
            const std::size_t at = WordInLine(text, key);
            if (at == std::string_view::npos) continue;
            if (key.size() == target.size())
                out.push_back({static_cast<std::uint32_t>(l), static_cast<std::uint32_t>(at + 1)});
            else
                lineHit(l, text, out);
        }
        return out;
    }
    const Entry& entry = *current;
    WordId id = 0;
    if (!index.dictionary.Find(key, id)) return {};
    const std::size_t position = entry.Position(id);
    if (position == entry.words.size()) return {};
    std::vector<Hit> hits = HitsAt(entry, position);
    if (key.size() == target.size()) return hits;
    for (const Hit& h : hits) lineHit(static_cast<long>(h.line), module.Line(static_cast<long>(h.line)), out);
    return out;
}

bool MayHold(const vbide::VBE& vbe, const vbide::CodeModule& module, std::string_view target) {
    if (target.empty()) return false;
    const std::string_view key = KeyWord(target);
    if (key.empty()) return true;
    if (ReadInItsCodePage(module)) return LinesHold(module, target);
    Index& index = Of(vbe);
    const Entry* const current = CurrentEntry(index, module);
    if (!current) return TextHolds(module, key);
    const Entry& entry = *current;
    WordId id = 0;
    return index.dictionary.Find(key, id) && entry.Position(id) != entry.words.size();
}

ModuleSet::ModuleSet(const vbide::VBE& vbe, std::vector<const vbide::CodeModule*> modules)
    : index_(KeptBy(vbe)),
      modules_(std::move(modules)), indexed_(modules_.size(), ~std::uint64_t{0}), stale_(modules_.size(), false) {
    positions_.reserve(modules_.size());
    for (std::size_t i = 0; i < modules_.size(); ++i) {
        positions_.emplace(modules_[i], i);
        if (ReadInItsCodePage(*modules_[i])) readInCodePage_.push_back(i);
    }
}

std::vector<std::size_t> ModuleSet::Holding(std::string_view target) {
    std::vector<std::size_t> out;
    if (target.empty() || modules_.empty()) return out;
    Index& index = *static_cast<Index*>(index_.get());
    const std::string_view key = KeyWord(target);
    if (key.empty()) {
        out.resize(modules_.size());
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = i;
        return out;
    }
    // every module with an entry, looked at only when some module has changed since the last question:
    // the modules changed since their entries were built are noted as stale
    const std::uint64_t epoch = vbide::CodeModule::ChangeEpoch();
    if (epoch != epoch_ || generation_ != index.generation) {
        const bool all = generation_ != index.generation;
        if (all) {
            stale_.assign(modules_.size(), false);
            staleList_.clear();
        }
        for (std::size_t i = 0; i < modules_.size(); ++i)
            if (all || indexed_[i] != modules_[i]->ChangeCount()) {
                const Entry& entry = EntryOf(index, *modules_[i]);
                indexed_[i] = modules_[i]->ChangeCount();
                if (entry.changeCount != indexed_[i] && !stale_[i]) {
                    stale_[i] = true;
                    staleList_.push_back(i);
                }
            }
        epoch_ = epoch;
        generation_ = index.generation;
    }
    // a stale module answers from its text until its entry is rebuilt; the holders' lists hold its
    // words of before
    for (std::size_t k = 0; k < staleList_.size();) {
        const std::size_t i = staleList_[k];
        if (CurrentEntry(index, *modules_[i])) {
            stale_[i] = false;
            staleList_[k] = staleList_.back();
            staleList_.pop_back();
            continue;
        }
        if (TextHolds(*modules_[i], key)) out.push_back(i);
        ++k;
    }
    WordId id = 0;
    if (index.dictionary.Find(key, id) && id < index.holders.size())
        for (const vbide::CodeModule* module : index.holders[id])
            if (const auto at = positions_.find(module);
                at != positions_.end() && !stale_[at->second] && !ReadInItsCodePage(*module))
                out.push_back(at->second);
    for (const std::size_t i : readInCodePage_)
        if (LinesHold(*modules_[i], target)) out.push_back(i);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::shared_ptr<void>& Derived(const vbide::VBE& vbe, const vbide::CodeModule& module, std::string_view target) {
    Entry& entry = EntryOf(Of(vbe), module);
    if (entry.derivedAt != module.ChangeCount()) {
        entry.derived.clear();
        entry.derivedAt = module.ChangeCount();
    }
    auto& derived = entry.derived;
    const auto at = derived.find(std::string(target));
    if (at != derived.end()) return at->second;
    return derived.emplace(std::string(target), nullptr).first->second;
}

void Prepare(const vbide::VBE& vbe, const vbide::CodeModule& module) {
    Index& index = Of(vbe);
    Entry& entry = EntryOf(index, module);
    if (entry.changeCount != module.ChangeCount()) Build(index, module, entry);
}

void Clear(const vbide::VBE& vbe) {
    // an IDE that has asked nothing has nothing to forget, and no ModuleSet holds its index
    if (!vbe.Derived(&kKey)) return;
    Index& index = Of(vbe);
    const std::uint64_t generation = index.generation;
    index = Index{};
    index.generation = generation + 1;
}

}  // namespace CallerIndex
