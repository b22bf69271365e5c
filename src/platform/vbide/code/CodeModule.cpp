#include "platform/vbide/code/CodeModule.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>

#include "platform/vb/CodePage.h"
#include "platform/vb/Error.h"
#include "platform/vbide/Conventions.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/code/PrettyListing.h"
#include "platform/vbide/code/Directives.h"
#include "platform/vbide/code/EventSignatures.h"
#include "platform/vbide/code/Find.h"
#include "platform/vbide/code/Members.h"
#include "platform/vbide/code/Scan.h"
#include "platform/vbide/code/TextIndex.h"
#include "platform/vbide/code/Words.h"

namespace vbide {

using code_Text::IEquals;
using code_Text::LineKind;
using code_TextIndex::TextIndex;
using code_Words::ChangedWords;
using code_Words::ChangesNumbersOnly;
using code_Words::ListedWhereChanged;
using code_Words::NumberInFront;
using code_Words::SameWords;
using code_Words::Word;

namespace {

using namespace Conventions;

std::string_view EndText(CodeModule::LineEnd e) {
    switch (e) {
        case CodeModule::LineEnd::CrLf: return "\r\n";
        case CodeModule::LineEnd::Lf: return "\n";
        case CodeModule::LineEnd::Cr: return "\r";
        case CodeModule::LineEnd::None: return "";
    }
    return "\r\n";
}

// "Attribute <Name>.VB_..." gives <Name> (lower case).
std::string AttributeOwner(std::string_view hidden) {
    std::string_view rest = hidden;
    code_Text::TakeWord(rest);
    std::string_view name = code_Text::FirstWord(rest);
    return code_Text::Lower(name);
}

// The hidden attribute lines one by one, each with its line end (the last may have none).
std::vector<std::string_view> HiddenLines(std::string_view hidden) {
    std::vector<std::string_view> out;
    while (!hidden.empty()) {
        std::size_t end = hidden.find_first_of("\r\n");
        end = end == std::string_view::npos
                  ? hidden.size()
                  : end + ((hidden[end] == '\r' && end + 1 < hidden.size() && hidden[end + 1] == '\n') ? 2 : 1);
        out.push_back(hidden.substr(0, end));
        hidden.remove_prefix(end);
    }
    return out;
}

}  // namespace

void CodeModule::LineText::Assign(std::string_view text) {
    if (text.size() > UINT32_MAX) vb::Raise(kInvalidArgument, {}, "A line of code cannot be 4 GB long");
    char* own = nullptr;
    if (!text.empty()) {
        auto block = std::make_unique_for_overwrite<char[]>(text.size());
        std::char_traits<char>::copy(block.get(), text.data(), text.size());
        own = block.release();
    }
    Free();
    data_ = own ? own : "";
    size_ = static_cast<std::uint32_t>(text.size());
    owned_ = own != nullptr;
}

CodeModule::CodeModule(std::unique_ptr<CodeOwner> owner) : owner_(std::move(owner)) {}
CodeModule::~CodeModule() = default;

std::shared_ptr<VBComponent> CodeModule::Parent() const { return owner_ ? owner_->Component() : nullptr; }

std::shared_ptr<vbide::VBE> CodeModule::VBE() const { return owner_ ? owner_->VBE() : nullptr; }

std::string CodeModule::Name() const { return owner_ ? owner_->Name() : std::string{}; }

void CodeModule::SetName(std::string name) {
    if (owner_) owner_->SetName(std::move(name));
}

bool CodeModule::IsReadOnly() const {
    if (editPasses_ > 0 && readOnlyInPass_) return *readOnlyInPass_;
    const bool readOnly = owner_ && owner_->IsReadOnly();
    if (editPasses_ > 0) readOnlyInPass_ = readOnly;
    return readOnly;
}

void CodeModule::CheckWritable() const {
    if (IsReadOnly())
        vb::Raise(kReadOnly, {}, "The module " + Name() + " cannot be changed: its file is read-only");
}

namespace {
std::atomic<std::uint64_t> changeEpoch{0};
}

std::uint64_t CodeModule::ChangeEpoch() { return changeEpoch.load(std::memory_order_relaxed); }

void CodeModule::CountChange(const std::vector<LinesMove>& moves) {
    ++changeCount_;
    changedAt_ = changeEpoch.fetch_add(1, std::memory_order_relaxed) + 1;
    // a change with no move, or one more than the log keeps, starts it again
    constexpr std::size_t kKept = 512;
    if (moves.empty() || moves_.size() + moves.size() > kKept) {
        moves_.clear();
        movesFrom_ = changeCount_;
        if (moves.empty()) return;
        movesFrom_ = changeCount_ - 1;
    }
    for (const LinesMove& m : moves) moves_.emplace_back(changeCount_, m);
}

bool CodeModule::MovesSince(std::uint64_t since, std::vector<LinesMove>& moves) const {
    moves.clear();
    if (since < movesFrom_ || since > changeCount_) return false;
    for (const auto& [change, move] : moves_)
        if (change > since) moves.push_back(move);
    return true;
}

void CodeModule::Changed(bool tableStays, std::optional<MembersMove> move, const std::vector<LinesMove>& moves) {
    CountChange(moves);
    if (!tableStays) table_.valid = false;
    // a pass that heads or fills every procedure of a long module asks for the members after each edit:
    // the same members, those below the lines moved with them (when next asked), rather than all read again
    if (members_ && move && membersMoves_.size() < 256) {
        membersMoves_.push_back(*move);
    } else {
        members_.reset();
        membersMoves_.clear();
    }
    if (owner_) owner_->TextChanged();
}

std::string CodeModule::Lines(long start, long count) const {
    if (start < 1 || count < 0) vb::Raise(kInvalidArgument);
    if (count == 0) return {};
    if (start > CountOfLines()) vb::Raise(kOutOfRange);
    // one line: most reads are, line after line
    if (count == 1) return std::string(lines_[static_cast<std::size_t>(start - 1)].text.View());
    const long last = std::min(start - 1 + count, CountOfLines());
    std::size_t size = 2 * static_cast<std::size_t>(last - start);
    for (long i = start - 1; i < last; ++i) size += lines_[static_cast<std::size_t>(i)].text.View().size();
    std::string out;
    out.reserve(size);
    for (long i = start - 1; i < last; ++i) {
        if (i != start - 1) out += "\r\n";
        out += lines_[static_cast<std::size_t>(i)].text;
    }
    return out;
}

std::string_view CodeModule::Line(long line) const {
    if (line < 1) vb::Raise(kInvalidArgument);
    if (line > CountOfLines()) vb::Raise(kOutOfRange);
    return lines_[static_cast<std::size_t>(line - 1)].text;
}

namespace {
// A word of the line, in code, a string or a comment, is a name that pretty listing asks a spelling for.
// Every name the line declares is one of its words: one that starts with a letter that no letter comes
// before (a line number may).
bool HoldsListedName(std::string_view line) {
    for (std::size_t i = 0; i < line.size();) {
        if (!code_Text::IsIdentStart(line[i]) || (i > 0 && code_Text::IsIdentStart(line[i - 1]))) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && code_Text::IsIdentChar(line[end])) ++end;
        if (PrettyListing::TakesDeclaredSpelling(line.substr(i, end - i))) return true;
        i = end;
    }
    return false;
}

// The names the line declares that pretty listing asks a spelling for, in the line's order. Most lines
// declare nothing, and most declarations none of those names: such lines are not read for their names.
std::vector<std::string_view> ListedNames(std::string_view line) {
    if (code_Members::DeclaresNothing(line) || !HoldsListedName(line)) return {};
    std::vector<std::string_view> names = code_Members::SpelledNames(line);
    std::erase_if(names, [](std::string_view n) { return !PrettyListing::TakesDeclaredSpelling(n); });
    return names;
}
}  // namespace

const CodeModule::Spellings& CodeModule::DeclaredSpellings() const {
    if (spellings_.valid) return spellings_;
    spellings_.byLower.clear();
    for (std::size_t i = 0; i < lines_.size(); ++i)
        for (std::string_view name : ListedNames(lines_[i].text))
            spellings_.byLower.emplace(code_Text::Lower(name), std::string(name));
    spellings_.valid = true;
    return spellings_;
}

namespace {
std::atomic<std::uint64_t> spellingsEpoch{0};
}

std::uint64_t CodeModule::SpellingsEpoch() { return spellingsEpoch.load(std::memory_order_relaxed); }

void CodeModule::DropSpellings() {
    spellings_.valid = false;
    ++spellingsVersion_;
    spellingsEpoch.fetch_add(1, std::memory_order_relaxed);
}

void CodeModule::SpellingsChange(const std::vector<std::string_view>& out, const std::vector<std::string_view>& in) {
    if (!spellings_.valid) return;
    // A line's names come from its code without the blanks and the line number in front: a line indented
    // or numbered anew keeps them.
    if (out.size() == in.size() && std::equal(out.begin(), out.end(), in.begin(), [](auto a, auto b) {
            return code_Members::NamingCode(a) == code_Members::NamingCode(b);
        }))
        return;
    std::vector<std::string> before, after;
    for (std::string_view text : out)
        for (std::string_view n : ListedNames(text)) before.emplace_back(n);
    for (std::string_view text : in)
        for (std::string_view n : ListedNames(text)) after.emplace_back(n);
    if (before != after) DropSpellings();
}

std::string CodeModule::DeclaredSpelling(std::string_view word) const {
    const std::string lower = code_Text::Lower(word);
    if (auto it = DeclaredSpellings().byLower.find(lower); it != DeclaredSpellings().byLower.end()) return it->second;
    return owner_ ? owner_->DeclaredSpelling(*this, lower) : std::string{};
}


bool CodeModule::CommentGoesOnAt(std::size_t at) const {
    if (at == 0 || at > lines_.size() || !code_Text::ContinuesOnNextLine(lines_[at - 1].text)) return false;
    std::size_t first = at - 1;
    while (first > 0 && code_Text::ContinuesOnNextLine(lines_[first - 1].text)) --first;
    bool inComment = false;
    for (std::size_t i = first; i < at; ++i) inComment = PrettyListing::CommentGoesOn(lines_[i].text, inComment);
    return inComment;
}


std::vector<CodeModule::CodeLine> CodeModule::SplitNew(std::string_view code, std::size_t at,
                                                       const std::vector<std::string_view>* replaced,
                                                       std::vector<CodeLine>* taken, std::vector<bool>* unnamed) const {
    std::vector<std::string_view> pieces;
    std::size_t cr = code.find('\r'), lf = code.find('\n');
    for (std::size_t i = 0;;) {
        if (cr < i) cr = code.find('\r', i);
        if (lf < i) lf = code.find('\n', i);
        const std::size_t j = std::min({cr, lf, code.size()});
        pieces.push_back(code.substr(i, j - i));
        if (j == code.size()) break;
        i = j + ((code[j] == '\r' && j + 1 < code.size() && code[j + 1] == '\n') ? 2 : 1);
    }
    // The lines an edit takes out: one it puts back is a line moved, not one the tool writes, and keeps
    // its bytes; with as many lines coming in as go out, each is a rewrite of the one it replaces.
    const bool paired = replaced && replaced->size() == pieces.size();
    std::optional<TextIndex> takenOut;
    constexpr std::size_t kNone = std::string_view::npos;
    // the line taken out that the piece puts back, kNone when it puts back none
    auto putBack = [&](std::string_view piece, std::size_t k) {
        if (!replaced) return kNone;
        if (paired && (*replaced)[k] == piece) return k;
        if (replaced->size() == 1) return (*replaced)[0] == piece ? std::size_t{0} : kNone;
        if (!takenOut) takenOut.emplace(*replaced);
        return takenOut->Find(piece);
    };
    // A line put back takes over the text of the line it puts back (a line moved is not copied), once.
    std::vector<bool> reused;
    auto textOf = [&](std::size_t from, std::string_view piece) -> LineText {
        if (!taken) return piece;
        if (reused.empty()) reused.resize(taken->size());
        if (reused[from]) return piece;
        reused[from] = true;
        return std::move((*taken)[from].text);
    };
    // a comment the line above goes on with continues into the text
    bool inComment = CommentGoesOnAt(at);
    // A name the text declares itself keeps the spelling of that declaration ("ByVal str As String" and
    // the "str" that uses it), as one the module declares does; looked for only when a word asks.
    struct OwnSpellings {
        std::optional<std::unordered_map<std::string, std::string>> byLower;
        std::vector<bool> pieceUnnamed;  // read with them: the piece declares none of the names
    } own;
    // (one reference captured: the function keeps it without an allocation of its own)
    const auto ask = [&](std::string_view word) {
        if (!own.byLower) {
            own.byLower.emplace();
            own.pieceUnnamed.reserve(pieces.size());
            for (std::string_view piece : pieces) {
                const std::vector<std::string_view> names = ListedNames(piece);
                own.pieceUnnamed.push_back(names.empty());
                for (std::string_view name : names) own.byLower->emplace(code_Text::Lower(name), std::string(name));
            }
        }
        if (auto it = own.byLower->find(code_Text::Lower(word)); it != own.byLower->end()) return it->second;
        return DeclaredSpelling(word);
    };
    const PrettyListing::DeclaredSpelling declared = [&ask](std::string_view word) { return ask(word); };
    std::vector<CodeLine> out;
    out.reserve(pieces.size());
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        std::string_view piece = pieces[k];
        CodeLine line;
        if (const std::size_t from = putBack(piece, k); from != kNone) {
            inComment = PrettyListing::CommentGoesOn(piece, inComment);
            line.text = textOf(from, piece);
        } else if (paired) {
            // a rewrite that changes no word but numbers keeps its bytes: nothing of it is listed
            const std::string_view was = (*replaced)[k];
            std::vector<Word> changed;
            if (SameWords(was, piece) || NumberInFront(was, piece) ||
                ChangesNumbersOnly(piece, changed = ChangedWords(was, piece))) {
                if (k + 1 < pieces.size()) inComment = PrettyListing::CommentGoesOn(piece, inComment);
                line.text = piece;
            } else {
                line.text = ListedWhereChanged(piece, changed, PrettyListing::ListLine(piece, inComment, declared));
            }
        } else {
            line.text = PrettyListing::ListLine(piece, inComment, declared);
        }
        line.end = newLineEnd_;
        out.push_back(std::move(line));
    }
    if (unnamed) {
        unnamed->assign(out.size(), false);
        if (!own.pieceUnnamed.empty())
            for (std::size_t k = 0; k < out.size(); ++k) (*unnamed)[k] = own.pieceUnnamed[k] && out[k].text == pieces[k];
    }
    return out;
}

void CodeModule::Park(CodeLine& line, const std::function<bool(const std::string&)>& gone) {
    if (!line.hidden || line.hidden->empty()) return;
    std::string kept;
    for (std::string_view one : HiddenLines(*line.hidden)) {
        std::string owner = AttributeOwner(one);
        if (!gone(owner)) {
            kept.append(one);
            continue;
        }
        std::string& parked = orphans_[owner];
        parked.append(one);
        if (one.back() != '\n' && one.back() != '\r') parked.append(EndText(newLineEnd_));
    }
    if (kept.empty()) line.hidden.reset();
    else *line.hidden = std::move(kept);
}

bool CodeModule::InProcedureBodyAt(std::size_t at) const {
    code_Scan::Title title;
    for (std::size_t k = at; k > 0; --k) {
        const std::string_view text = lines_[k - 1].text;
        if (code_Scan::IsProcEnd(text)) return false;
        // a title continued over lines starts on a line of its own (the lines it goes on to are its
        // parameters)
        const bool continues = k >= 2 && code_Text::ContinuesOnNextLine(lines_[k - 2].text);
        if (!continues && code_Scan::ParseTitle(code_Text::StripComment(text), title, CodePage())) return true;
    }
    return false;
}

template <class Store>
void CodeModule::Unpark(Store& lines, std::size_t first, std::size_t last, std::size_t context) {
    if (orphans_.empty()) return;
    // a declaration in a procedure's body is a local (Dim Name of another procedure than Property Get
    // Name): the member's attributes wait for its own line
    bool inBody = InProcedureBodyAt(context);
    code_Scan::Title title;
    for (std::size_t k = first; k <= last && !orphans_.empty(); ++k) {
        // the logical line from k; its hidden lines follow its last physical line
        std::size_t end = k;
        std::string joined;  // the pieces of a logical line that goes on over several lines
        std::string_view logical = lines[k].text;
        while (end + 1 < lines.size() && code_Text::ContinuesOnNextLine(lines[end].text)) {
            joined = std::string(code_Text::TrimRight(logical));
            joined.pop_back();
            joined += lines[++end].text;
            logical = joined;
        }
        k = end;
        if (code_Scan::IsProcEnd(logical)) {
            inBody = false;
            continue;
        }
        const bool isTitle = code_Scan::ParseTitle(code_Text::StripComment(logical), title, CodePage());
        if (inBody && !isTitle) continue;
        inBody = inBody || isTitle;
        for (const std::string& name : code_Members::DeclaredNames(logical)) {
            auto it = orphans_.find(name);
            if (it == orphans_.end()) continue;
            auto& h = lines[end].hidden;
            if (!h) h = std::make_unique<std::string>();
            h->append(it->second);
            orphans_.erase(it);
        }
    }
}

void CodeModule::InsertAt(std::size_t index, std::vector<CodeLine> lines, const std::vector<bool>* unnamed) {
    if (lines.empty()) return;
    if (spellings_.valid) {
        std::vector<std::string_view> in;
        for (std::size_t k = 0; k < lines.size(); ++k)
            if (!unnamed || !(*unnamed)[k]) in.push_back(lines[k].text);
        SpellingsChange({}, in);
    }
    // hidden attributes of a member deleted earlier go back with a new line declaring that member
    Unpark(lines, 0, lines.size() - 1, index);
    lines_.Insert(index, std::move(lines));
}

void CodeModule::LineStore::MoveGap(std::size_t at) {
    const auto slot = [this](std::size_t i) { return slots_.begin() + static_cast<std::ptrdiff_t>(i); };
    if (at < gapStart_) std::move_backward(slot(at), slot(gapStart_), slot(gapStart_ + gap_));
    else if (at > gapStart_) std::move(slot(gapStart_ + gap_), slot(at + gap_), slot(gapStart_));
    gapStart_ = at;
}

void CodeModule::LineStore::Insert(std::size_t at, std::vector<CodeLine> lines) {
    MoveGap(at);
    if (gap_ < lines.size()) {
        // widen the gap by half the store at least, so that growing stays linear
        const std::size_t extra = std::max(lines.size(), slots_.size() / 2 + 16);
        std::vector<CodeLine> grown(slots_.size() + extra);
        const auto tail = slots_.begin() + static_cast<std::ptrdiff_t>(gapStart_ + gap_);
        std::move(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(gapStart_), grown.begin());
        std::move(tail, slots_.end(), grown.begin() + static_cast<std::ptrdiff_t>(gapStart_ + gap_ + extra));
        slots_ = std::move(grown);
        gap_ += extra;
    }
    for (CodeLine& l : lines) {
        slots_[gapStart_++] = std::move(l);
        --gap_;
    }
}

void CodeModule::LineStore::Erase(std::size_t at, std::size_t count) { (void)Take(at, count); }

std::vector<CodeModule::CodeLine> CodeModule::LineStore::Take(std::size_t at, std::size_t count) {
    MoveGap(at);
    std::vector<CodeLine> taken;
    taken.reserve(count);
    for (std::size_t k = 0; k < count; ++k) taken.push_back(std::exchange(slots_[gapStart_ + gap_ + k], CodeLine{}));
    gap_ += count;
    return taken;
}

void CodeModule::LineStore::Assign(std::vector<CodeLine> lines) {
    slots_ = std::move(lines);
    gapStart_ = gap_ = 0;
}

void CodeModule::InsertLines(long line, std::string_view code) { InsertText(line, code, nullptr, nullptr); }

void CodeModule::ReplaceLines(long start, long count, std::string_view code) {
    if (count < 0) vb::Raise(kInvalidArgument);
    if (start < 1 || start + count - 1 > CountOfLines()) vb::Raise(kOutOfRange);
    CheckWritable();
    // the lines taken out live on while the text goes in: the new lines are told from those put back by
    // their texts
    std::vector<CodeLine> taken = TakeLines(start, count);
    std::vector<std::string_view> out;
    out.reserve(taken.size());
    for (const CodeLine& l : taken) out.push_back(l.text);
    InsertText(start, code, &out, &taken);
}

void CodeModule::ReplaceShownLines(long start, long count, std::string_view code) {
    if (count < 0) vb::Raise(kInvalidArgument);
    if (start < 1 || start + count - 1 > CountOfLines()) vb::Raise(kOutOfRange);
    CheckWritable();
    // the hidden lines of the range, one by one, with the place of the line they follow
    struct Held {
        std::size_t place;
        std::string owner;
        std::string bytes;
    };
    std::vector<Held> held;
    const auto first = static_cast<std::size_t>(start - 1);
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        auto& h = lines_[first + i].hidden;
        if (!h) continue;
        for (std::string_view piece : HiddenLines(*h)) {
            std::string one(piece);
            if (one.back() != '\n' && one.back() != '\r') one += EndText(newLineEnd_);
            held.push_back({i, AttributeOwner(one), std::move(one)});
        }
        h.reset();
    }
    const long before = CountOfLines();
    ReplaceLines(start, count, code);
    const auto now = static_cast<std::size_t>(CountOfLines() - (before - count));
    if (held.empty()) return;
    // the text holds a line at least (an empty text is one empty line)
    for (Held& h : held) {
        // the logical lines of the text, each with the names it declares: of those that declare the
        // member, the one nearest the line the attribute followed (a Property Let and Get are one member,
        // and the Get's attribute stays with the Get)
        std::size_t target = std::min(h.place, now - 1);
        std::size_t distance = std::string::npos;
        for (std::size_t k = 0; k < now; ++k) {
            std::size_t end = k;
            std::string joined(lines_[first + k].text.View());
            while (end + 1 < now && code_Text::ContinuesOnNextLine(lines_[first + end].text)) {
                joined = std::string(code_Text::TrimRight(joined));
                joined.pop_back();
                joined += lines_[first + ++end].text.View();
            }
            const std::vector<std::string> names = code_Members::DeclaredNames(joined);
            const std::size_t away = end > h.place ? end - h.place : h.place - end;
            if (std::find(names.begin(), names.end(), h.owner) != names.end() && away < distance) {
                target = end;
                distance = away;
            }
            k = end;
        }
        auto& line = lines_[first + target].hidden;
        if (!line) line = std::make_unique<std::string>();
        line->append(h.bytes);
    }
    members_.reset();
}

namespace {
// Whether the code of the line (its comment aside) holds one of the words a member's title or declaration
// starts with, anywhere: a line that does not cannot declare a member, wherever it stands.
bool MayDeclare(std::string_view text) {
    return code_Text::AnyCodeWord(text, [](std::string_view word) {
        for (std::string_view w : {"Public", "Private", "Friend", "Global", "Dim", "Static", "Sub", "Function",
                                   "Property", "Const", "Event", "Declare", "Type", "Enum"})
            if (IEquals(word, w)) return true;
        return false;
    });
}
}  // namespace

void CodeModule::InsertText(long line, std::string_view code, const std::vector<std::string_view>* replaced,
                            std::vector<CodeLine>* taken) {
    if (line < 1 || line > CountOfLines() + 1) vb::Raise(kOutOfRange);
    CheckWritable();
    std::vector<bool> unnamed;
    auto fresh = SplitNew(code, static_cast<std::size_t>(line - 1), replaced, taken, &unnamed);
    const auto count = static_cast<long>(fresh.size());
    bool declares = true;
    const bool shifted = ShiftTable(line, count, fresh, &declares);
    InsertAt(static_cast<std::size_t>(line - 1), std::move(fresh), &unnamed);
    // the lines that came in declare nothing and took no attribute line back (nothing a member reads
    // changed)
    bool attributes = false;
    for (long i = line - 1; i < line - 1 + count && !attributes && !declares; ++i) {
        const CodeLine& in = lines_[static_cast<std::size_t>(i)];
        attributes = in.hidden != nullptr;
        declares = MayDeclare(in.text);
    }
    std::vector<std::string_view> in;
    for (long i = line - 1; i < line - 1 + count; ++i) in.push_back(lines_[static_cast<std::size_t>(i)].text);
    Changed(shifted, shifted && !declares && !attributes ? std::optional(MembersMove{line, count}) : std::nullopt,
            MovesOf(line, count, in));
}

void CodeModule::DeleteLines(long start, long count) { (void)TakeLines(start, count); }

std::vector<CodeModule::CodeLine> CodeModule::TakeLines(long start, long count) {
    if (count < 0) vb::Raise(kInvalidArgument);
    if (start < 1 || start + count - 1 > CountOfLines()) vb::Raise(kOutOfRange);
    if (count == 0) return {};
    CheckWritable();
    const bool shifted = ShiftTable(start, -count, {});
    const auto first = static_cast<std::size_t>(start - 1);
    // the lines going out declare nothing and held no attribute line (nothing a member reads goes with
    // them)
    bool attributes = false;
    for (std::size_t i = first; i < first + static_cast<std::size_t>(count) && !attributes; ++i)
        attributes = lines_[i].hidden != nullptr || MayDeclare(lines_[i].text);
    std::vector<std::string_view> out;
    for (std::size_t i = first; i < first + static_cast<std::size_t>(count); ++i) out.push_back(lines_[i].text);
    if (spellings_.valid) SpellingsChange(out, {});
    const std::vector<LinesMove> moves = MovesOf(start, -count, out);
    for (std::size_t i = first; i < first + static_cast<std::size_t>(count); ++i)
        Park(lines_[i], [](const std::string&) { return true; });
    std::vector<CodeLine> taken = lines_.Take(first, static_cast<std::size_t>(count));
    Changed(shifted, shifted && !attributes ? std::optional(MembersMove{start, -count}) : std::nullopt, moves);
    return taken;
}

namespace {
// The line plays a part in the procedure table: a title, an End, a directive (the branch a title stands
// in), or a line that goes on.
bool Structural(std::string_view line, const vb::CodePage& cp) {
    // a blank line or a comment (most of what a tool writes) is none of the others
    if (const std::string_view t = code_Text::TrimLeft(line); t.empty() || t[0] == '\'')
        return code_Text::ContinuesOnNextLine(line);
    code_Scan::Title t;
    return code_Text::ContinuesOnNextLine(line) || code_Scan::ParseTitle(line, t, cp) || code_Scan::IsProcEnd(line) ||
           code_Text::KindOf(line) == LineKind::Directive;
}
}  // namespace

int CodeModule::NamesWeight(std::string_view text) {
    if (code_Text::ContinuesOnNextLine(text)) return 2;
    const std::string_view t = code_Text::TrimLeft(text);
    if (t.empty() || t[0] == '\'') return 0;
    if (t[0] == '#') return 2;  // a directive: the branch a title stands in
    // a word a title, an End of a procedure, a declaration or a With block starts with, anywhere (but
    // the procedure's kind after Exit)
    std::string_view previous;
    const bool shapes = code_Text::AnyCodeWord(t, [&](std::string_view word) {
        const bool afterExit = IEquals(previous, "Exit");
        previous = word;
        if (afterExit && (IEquals(word, "Sub") || IEquals(word, "Function") || IEquals(word, "Property"))) return false;
        for (std::string_view w : {"Public", "Private", "Friend", "Global", "Dim", "Static", "Sub", "Function",
                                   "Property", "Const", "Event", "Declare", "Type", "Enum", "With"})
            if (IEquals(word, w)) return true;
        return false;
    });
    return shapes ? 2 : 1;
}

std::vector<CodeModule::LinesMove> CodeModule::MovesOf(long line, long count,
                                                       const std::vector<std::string_view>& texts) const {
    // re-indented: the same text with other blanks in front
    if (count == 0 && texts.size() == 2) {
        const std::string_view was = code_Text::TrimLeft(texts[0]), now = code_Text::TrimLeft(texts[1]);
        if (was == now)
            return {LinesMove{line, 0, true,
                              static_cast<long>(texts[1].size() - now.size()) - static_cast<long>(texts[0].size() - was.size())}};
    }
    if (line > 1 && code_Text::ContinuesOnNextLine(lines_[static_cast<std::size_t>(line - 2)].text)) return {};
    int weight = 0;
    for (std::string_view t : texts)
        if ((weight = std::max(weight, NamesWeight(t))) == 2) return {};
    const bool anywhere = weight == 0;
    if (count != 0) return {LinesMove{line, count, anywhere}};
    std::vector<LinesMove> moves{LinesMove{line, 0, anywhere}};
    if (texts.size() > 2) moves.push_back(LinesMove{line + 1, static_cast<long>(texts.size()) - 2, anywhere});
    return moves;
}

bool CodeModule::ShiftTable(long line, long count, const std::vector<CodeLine>& incoming, bool* declaresMembers) {
    if (declaresMembers) *declaresMembers = true;
    if (!table_.valid || count == 0 || table_.procs.empty()) return false;
    if (line > 1 && code_Text::ContinuesOnNextLine(lines_[static_cast<std::size_t>(line - 2)].text)) return false;
    // the block holding the first line touched
    auto& procs = table_.procs;
    auto it = std::upper_bound(procs.begin(), procs.end(), line, [](long l, const Proc& p) { return l < p.start; });
    if (it == procs.begin()) return false;
    --it;
    Proc& p = *it;
    const long lastTouched = count > 0 ? line : line - count - 1;
    // above the title: in the comments the block starts with (a line put in at the title goes above it)
    const bool aboveTitle = count > 0 ? line <= p.body : lastTouched < p.body;
    if (count > 0 ? line > p.last : !aboveTitle && (line <= p.body || lastTouched > p.last)) return false;
    // Right at a title that follows the previous block at once, the lines end that block when it has no
    // End (it stops where the next title stands); after its End line they come above this title.
    if (aboveTitle && p.start == p.body && it != procs.begin()) {
        const long end = (it - 1)->last;  // 1-based: the line just above the title
        if (end < 1 || !code_Scan::IsProcEnd(lines_[static_cast<std::size_t>(end - 1)].text) ||
            (end > 1 && code_Text::ContinuesOnNextLine(lines_[static_cast<std::size_t>(end - 2)].text)))
            return false;
    }
    // Code lines above the first title decide where the declarations end: those put in right after the
    // declarations (the module-name constant a tool adds) move that end down with them, unless one opens
    // a Type or Enum block.
    const bool first = it == procs.begin();
    const bool afterDeclarations = first && count > 0 && line == table_.declarationLines + 1;
    auto harmless = [&](std::string_view text) {
        if (Structural(text, CodePage())) return false;
        if (!first || !aboveTitle || code_Text::KindOf(text) != LineKind::Code) return true;
        return afterDeclarations && code_Scan::BlockOpening(code_Text::StripComment(text)).empty();
    };
    long declarations = 0;  // the incoming lines up to the last Code line among them
    if (count > 0) {
        for (std::size_t k = 0; k < incoming.size(); ++k) {
            if (!harmless(incoming[k].text)) return false;
            if (afterDeclarations && code_Text::KindOf(incoming[k].text) == LineKind::Code)
                declarations = static_cast<long>(k) + 1;
        }
    } else {
        for (long i = line; i <= lastTouched; ++i)
            if (!harmless(lines_[static_cast<std::size_t>(i - 1)].text)) return false;
    }
    const long delta = count;
    if (declaresMembers) *declaresMembers = declarations > 0;
    if (declarations > 0) {
        table_.declarationLines += declarations;
        p.start = table_.declarationLines + 1;
    }
    if (aboveTitle) p.body += delta;
    p.last += delta;
    for (auto next = it + 1; next != procs.end(); ++next) {
        next->start += delta;
        next->body += delta;
        next->last += delta;
    }
    return true;
}

void CodeModule::ReplaceLine(long line, std::string_view code) {
    if (line < 1 || line > CountOfLines()) vb::Raise(kOutOfRange);
    CheckWritable();
    const std::size_t at = static_cast<std::size_t>(line - 1);
    const std::vector<std::string_view> replaced{lines_[at].text.View()};
    auto fresh = SplitNew(code, at, &replaced);
    auto& old = lines_[at];
    std::vector<LinesMove> moves;
    {
        std::vector<std::string_view> in;
        for (const CodeLine& l : fresh) in.push_back(l.text);
        SpellingsChange({old.text}, in);
        in.insert(in.begin(), old.text);
        moves = MovesOf(line, 0, in);
    }
    const bool continued = (at > 0 && code_Text::ContinuesOnNextLine(lines_[at - 1].text)) ||
                           code_Text::ContinuesOnNextLine(old.text);
    // The hidden lines of the members the old line declared stay only while a line declares them.
    if (!continued && old.hidden) {
        const std::vector<std::string> declared = code_Members::DeclaredNames(old.text);
        std::vector<std::string> still = fresh.size() == 1 ? code_Members::DeclaredNames(fresh[0].text)
                                                           : std::vector<std::string>{};
        Park(old, [&](const std::string& owner) {
            return std::find(declared.begin(), declared.end(), owner) != declared.end() &&
                   std::find(still.begin(), still.end(), owner) == still.end();
        });
    }
    if (fresh.size() == 1) {
        // one line for one: the procedure table stays when the line's shape does, and when a line that
        // stands alone only moves (the table reads every line without its blanks in front)
        const std::string_view was = old.text, now = fresh[0].text;
        const bool alone = at == 0 || !code_Text::ContinuesOnNextLine(lines_[at - 1].text);
        const bool sameShape =
            table_.valid && alone &&
            ((code_Text::TrimLeft(was) == code_Text::TrimLeft(now) && !code_Text::ContinuesOnNextLine(was)) ||
             (code_Text::KindOf(was) == code_Text::KindOf(now) && !Structural(was, CodePage()) && !Structural(now, CodePage())));
        old.text = std::move(fresh[0].text);
        if (!continued && !code_Text::ContinuesOnNextLine(old.text)) Unpark(lines_, at, at, at);
        if (sameShape) {
            CountChange(moves);
            members_.reset();
            if (owner_) owner_->TextChanged();
        } else {
            Changed(false, std::nullopt, moves);
        }
        return;
    }
    fresh.back().end = old.end;
    if (old.hidden) {
        auto& h = fresh.back().hidden;
        if (!h) h = std::make_unique<std::string>();
        h->append(*old.hidden);
    }
    if (!continued) Unpark(fresh, 0, fresh.size() - 1, at);
    lines_.Erase(at, 1);
    lines_.Insert(at, std::move(fresh));
    Changed(false, std::nullopt, moves);
}

void CodeModule::AddFromString(std::string_view code) {
    CheckWritable();
    const ProcTable& t = Table();
    long at = t.procs.empty() ? CountOfLines() + 1 : t.declarationLines + 1;
    InsertAt(static_cast<std::size_t>(at - 1), SplitNew(code, static_cast<std::size_t>(at - 1)));
    Changed();
}

void CodeModule::AddFromFile(const std::string& fileName) {
    // a module on its own has no project whose files it could find
    if (!owner_) vb::Raise(kFileNotFound);
    AddFromString(owner_->ReadFile(fileName));
}

// ---- procedure table ----

const CodeModule::ProcTable& CodeModule::Table() const {
    if (table_.valid) return table_;
    ProcTable t;
    const vb::CodePage& cp = CodePage();  // the names of the titles are read as it has them
    const long n = CountOfLines();
    std::vector<LineKind> kinds;
    kinds.reserve(lines_.size());
    long firstTitle = -1;
    long open = -1;  // index of a procedure whose End has not come yet
    std::string_view block;  // "Type" or "Enum" while such a block is open
    auto text = [this](long i) -> std::string_view { return lines_[static_cast<std::size_t>(i)].text; };
    // The directive regions the lines stand in. A procedure whose titles stand in the branches of one
    // region ("#If VBA7 Then" title "#Else" title "#End If", then one body) is one procedure, titled as
    // the compiler reads it: by the first of its titles in the branch it compiles.
    code_Directives::Regions regions(ProjectConstants());
    long openRegion = -1;     // the region the open procedure's title stands in, and its branch there
    int openBranch = 0;
    bool openActive = false;  // the open procedure's title is one the compiler reads
    code_Scan::ForEachLogicalLine(n, text, [&](long first, long last, LineKind kind) {
        for (long i = first; i <= last; ++i) kinds.push_back(kind);
        if (kind == LineKind::Directive) {
            regions.Read(JoinedLogical(first, last));
            return;
        }
        if (kind != LineKind::Code) return;
        if (open < 0 && !block.empty()) {
            // a member named like a keyword ("sUB As Long") is no title
            if (code_Scan::ClosesBlock(text(first), block)) block = {};
            return;
        }
        if (open < 0) {
            if (std::string_view opening = code_Scan::BlockOpening(code_Text::StripComment(text(first)));
                !opening.empty()) {
                block = opening;
                return;
            }
        }
        std::string joined;
        std::string_view logical = text(first);
        if (last > first && code_Text::ContinuesOnNextLine(logical)) {
            // a title continued right after its scope or keyword: join the pieces
            joined = JoinedLogical(first, last);
            logical = joined;
        }
        code_Scan::Title title;
        if (code_Scan::ParseTitle(logical, title, cp)) {
            if (open >= 0 && openRegion >= 0 && regions.InOtherBranch(openRegion, openBranch)) {
                Proc& p = t.procs[static_cast<std::size_t>(open)];
                if (!openActive && regions.Active()) {
                    p.name = std::string(title.name);
                    p.kind = title.kind;
                    p.body = first + 1;
                    openActive = true;
                }
                openBranch = regions.Branch();
                return;
            }
            openRegion = regions.Innermost();
            openBranch = regions.Branch();
            openActive = regions.Active();
            long start;
            if (open >= 0) {
                // a procedure without its End: it stops where the next one begins
                t.procs[static_cast<std::size_t>(open)].last = first;
                start = first + 1;
            } else {
                start = t.procs.empty() ? -1 : t.procs.back().last + 1;
            }
            if (firstTitle < 0) firstTitle = first;
            t.procs.push_back(Proc{std::string(title.name), title.kind, start, first + 1, n});
            open = static_cast<long>(t.procs.size()) - 1;
        } else if (open >= 0 && code_Scan::IsProcEnd(logical)) {
            t.procs[static_cast<std::size_t>(open)].last = last + 1;
            open = -1;
        }
    });
    if (firstTitle < 0) {
        long decl = 0;
        for (long i = n - 1; i >= 0; --i)
            if (kinds[static_cast<std::size_t>(i)] != LineKind::Blank &&
                kinds[static_cast<std::size_t>(i)] != LineKind::Comment) {
                decl = i + 1;
                break;
            }
        t.declarationLines = decl;
    } else {
        long j = firstTitle - 1;
        while (j >= 0 && kinds[static_cast<std::size_t>(j)] != LineKind::Code) --j;
        t.declarationLines = j + 1;
        t.procs.front().start = t.declarationLines + 1;
        t.procs.back().last = n;
    }
    for (std::size_t i = 0; i < t.procs.size(); ++i) t.byName[code_Text::Lower(t.procs[i].name)].push_back(i);
    t.valid = true;
    table_ = std::move(t);
    return table_;
}

long CodeModule::CountOfDeclarationLines() const { return Table().declarationLines; }

const CodeModule::Proc* CodeModule::ProcIfAny(std::string_view name, long kind) const {
    const ProcTable& t = Table();
    if (auto found = t.byName.find(code_Text::Lower(name)); found != t.byName.end())
        for (std::size_t i : found->second)
            if (t.procs[i].kind == kind) return &t.procs[i];
    return nullptr;
}

const CodeModule::Proc& CodeModule::FindProc(std::string_view name, long kind) const {
    if (const Proc* proc = ProcIfAny(name, kind)) return *proc;
    vb::Raise(kNotDefined);
}

bool CodeModule::HasProc(std::string_view name, long kind) const { return ProcIfAny(name, kind) != nullptr; }

long CodeModule::ProcStartLine(std::string_view name, long kind) const { return FindProc(name, kind).start; }
long CodeModule::ProcBodyLine(std::string_view name, long kind) const { return FindProc(name, kind).body; }
long CodeModule::ProcCountLines(std::string_view name, long kind) const {
    const Proc& p = FindProc(name, kind);
    return p.last - p.start + 1;
}

std::string CodeModule::JoinedLogical(long first, long last) const {
    std::string joined;
    for (long i = first; i <= last; ++i) {
        std::string_view piece = code_Text::TrimRight(lines_[static_cast<std::size_t>(i)].text);
        if (i < last) piece.remove_suffix(1);
        joined.append(piece);
    }
    return joined;
}

const vb::CodePage& CodeModule::CodePage() const {
    return owner_ ? owner_->CodePage() : vb::CodePage::Windows1252();
}

code_Directives::Constants CodeModule::ProjectConstants() const {
    return owner_ ? owner_->Constants() : code_Directives::Constants{};
}

std::string CodeModule::ProcOfLine(long line, long& kind) const {
    if (line < 1 || line > CountOfLines()) vb::Raise(kOutOfRange);
    const ProcTable& t = Table();
    auto it = std::upper_bound(t.procs.begin(), t.procs.end(), line,
                               [](long l, const Proc& p) { return l < p.start; });
    if (it == t.procs.begin()) {
        kind = vbext_pk_Proc;
        return {};
    }
    --it;
    kind = it->kind;
    return it->name;
}

// ---- events, find, members ----

long CodeModule::CreateEventProc(std::string_view eventName, std::string_view objectName) {
    std::string parameters;
    if (!code_EventSignatures::Parameters(eventName, parameters)) vb::Raise(kInvalidArgument);
    std::string name = std::string(objectName) + "_" + std::string(eventName);
    for (const Proc& p : Table().procs)
        if (IEquals(p.name, name)) vb::Raise(kInvalidArgument);
    CheckWritable();
    std::string text;
    if (CountOfLines() > 0) text = "\r\n";
    text += "Private Sub " + name + "(" + parameters + ")\r\n\r\nEnd Sub";
    long title = CountOfLines() + (CountOfLines() > 0 ? 2 : 1);
    InsertAt(lines_.size(), SplitNew(text, lines_.size()));
    Changed();
    return title;
}

bool CodeModule::Find(std::string_view target, long& startLine, long& startColumn, long& endLine,
                      long& endColumn, bool wholeWord, bool matchCase, bool patternSearch) const {
    if (matchCase && patternSearch) vb::Raise(kInvalidArgument);
    code_Find::Options o{wholeWord, matchCase, patternSearch, &CodePage()};
    auto line = [this](long l) -> std::string_view { return lines_[static_cast<std::size_t>(l - 1)].text; };
    return code_Find::Search(target, CountOfLines(), line, o, startLine, startColumn, endLine, endColumn);
}

std::shared_ptr<vbide::Members> CodeModule::Members() const {
    if (members_ && !membersMoves_.empty()) {
        std::vector<std::shared_ptr<Member>> moved;
        moved.reserve(static_cast<std::size_t>(members_->Count()));
        bool stays = true;
        for (const auto& m : *members_) {
            long at = m->codeLocation_;
            for (const MembersMove& move : membersMoves_) {
                // a member on a line taken out: not so harmless, read again
                if (move.count < 0 && at >= move.line && at < move.line - move.count) stays = false;
                if (at >= move.line) at += move.count;
            }
            if (!stays) break;
            auto copy = std::make_shared<Member>(*m);
            copy->codeLocation_ = at;
            moved.push_back(std::move(copy));
        }
        members_ = stays ? std::make_shared<vbide::Members>(members_->Parent(), std::move(moved)) : nullptr;
    }
    membersMoves_.clear();
    if (members_) return members_;
    auto text = [this](long i) -> std::string_view { return lines_[static_cast<std::size_t>(i)].text; };
    auto hidden = [this](long i) -> std::string_view {
        auto& h = lines_[static_cast<std::size_t>(i)].hidden;
        return h ? std::string_view(*h) : std::string_view{};
    };
    std::weak_ptr<CodeModule> self = std::const_pointer_cast<CodeModule>(shared_from_this());
    members_ = std::make_shared<vbide::Members>(self, code_Members::Collect(CountOfLines(), text, hidden, CodePage()));
    return members_;
}

std::shared_ptr<vbide::CodePane> CodeModule::CodePane() {
    if (!pane_) {
        pane_ = std::make_shared<vbide::CodePane>(weak_from_this());
        if (owner_) owner_->PaneOpened(pane_);
    }
    return pane_;
}

void CodeModule::ClosePane() {
    if (!pane_) return;
    if (owner_) owner_->PaneClosed(*pane_);
    pane_.reset();
}

// ---- file side ----

void CodeModule::Load(std::vector<CodeLine> lines, LineEnd newLineEnd, std::shared_ptr<const std::string> bytes) {
    lines_.Assign(std::move(lines));
    bytes_ = std::move(bytes);
    DropSpellings();
    newLineEnd_ = newLineEnd;
    noFinalLineEnd_ = false;
    if (!lines_.empty()) {
        const CodeLine& last = lines_.back();
        const bool hidden = last.hidden && !last.hidden->empty();
        noFinalLineEnd_ = hidden ? last.hidden->back() != '\n' && last.hidden->back() != '\r'
                                 : last.end == LineEnd::None;
    }
    orphans_.clear();
    CountChange();
    table_.valid = false;
    members_.reset();
}

void CodeModule::AppendTo(std::string& out) const {
    std::size_t size = out.size();  // at most the size of the text written (a line end is two bytes at most)
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const CodeLine& l = lines_[i];
        size += l.text.View().size() + 2 + (l.hidden ? l.hidden->size() + 2 : 0);
    }
    out.reserve(size);
    std::size_t finalEnd = out.size();  // where the line end of the last line written starts
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const CodeLine& l = lines_[i];
        out += l.text;
        finalEnd = out.size();
        out += EndText(l.end == LineEnd::None ? newLineEnd_ : l.end);
        if (l.hidden && !l.hidden->empty()) {
            out += *l.hidden;
            const std::string& h = *l.hidden;
            if (h.back() != '\n' && h.back() != '\r') {
                finalEnd = out.size();
                out += EndText(newLineEnd_);
            } else {
                finalEnd = out.size() - (h.size() >= 2 && h.ends_with("\r\n") ? 2 : 1);
            }
        }
    }
    if (noFinalLineEnd_ && !lines_.empty()) out.resize(finalEnd);
}

std::string CodeModule::HiddenAfter(long line) const {
    if (line < 1 || line > CountOfLines()) vb::Raise(kOutOfRange);
    auto& h = lines_[static_cast<std::size_t>(line - 1)].hidden;
    return h ? *h : std::string{};
}

}  // namespace vbide
