// The code of one component as the IDE's code window shows it: the code section of the component's file,
// 1-based lines, with the file's header and member attribute lines hidden (they are kept and written back
// in place on save).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/vbide/code/CodeOwner.h"
#include "platform/vbide/code/MemberList.h"
#include "platform/vbide/code/Directives.h"
#include "platform/vbide/Enums.h"

namespace vb {
class CodePage;
}

namespace vbide {

class VBE;
class VBComponent;
class CodePane;
class CodeModule;

class CodeModule : public std::enable_shared_from_this<CodeModule> {
public:
    // A module held by `owner` (CodeOwner.h), or with none a module on its text alone.
    explicit CodeModule(std::unique_ptr<CodeOwner> owner = nullptr);
    ~CodeModule();
    CodeModule(const CodeModule&) = delete;
    CodeModule& operator=(const CodeModule&) = delete;

    // The component that holds the module and the IDE (null for a module on its own).
    std::shared_ptr<VBComponent> Parent() const;
    std::shared_ptr<vbide::VBE> VBE() const;
    // Whatever holds the module (null for a module on its own), for its pane.
    CodeOwner* Owner() const { return owner_.get(); }
    // The code page of the module's project (Windows-1252 for a module on its own): which bytes make
    // one character of its lines, which are letters, how they read as UTF-8.
    const vb::CodePage& CodePage() const;
    // The component's name (renaming the module renames the component).
    std::string Name() const;
    void SetName(std::string name);

    // Lines start..start+count-1 joined by CR LF. count 0 gives ""; start < 1 or count < 0 raises 5;
    // a start past the last line raises 9; a range that starts inside and runs past the end gives the
    // lines up to the end.
    std::string Lines(long start, long count) const;
    long CountOfLines() const { return static_cast<long>(lines_.size()); }
    // Lines(line, 1) without the copy (the stand-in's own, for a pass that reads every line of a long
    // module): a view of the line's text that holds until the module next changes. The same errors.
    std::string_view Line(long line) const;
    // The last line of the declarations section (0 when it is empty).
    long CountOfDeclarationLines() const;

    // Inserts the text before `line` (CountOfLines + 1 appends); the text is split at CR LF, CR and LF;
    // an empty text inserts one empty line. line < 1 or > CountOfLines + 1 raises 9.
    void InsertLines(long line, std::string_view code);
    // Deletes count lines from start; outside the module raises 9, count < 0 raises 5.
    void DeleteLines(long start, long count = 1);
    // Replaces one line with the text (several lines when it holds line breaks).
    void ReplaceLine(long line, std::string_view code);
    // DeleteLines(start, count) and InsertLines(start, code) in one step (the stand-in's own, for a tool
    // that rewrites a stretch of lines): a line the text puts back as it was keeps its bytes, and with as
    // many lines in as out each is listed only where it differs from the one it replaces.
    void ReplaceLines(long start, long count, std::string_view code);
    // ReplaceLines for a command on the lines the code pane shows (the stand-in's own): the hidden
    // attribute lines of the lines replaced are never parked. Each goes with the line of the text that
    // declares its member, or else stays where it stands, after the line of the text at its place (the
    // text's last line when it is shorter).
    void ReplaceShownLines(long start, long count, std::string_view code);
    // Inserts the text above the first procedure (at CountOfDeclarationLines + 1 when the module has
    // procedures), or at the end of a module without procedures.
    void AddFromString(std::string_view code);
    // AddFromString with the bytes of a file.
    void AddFromFile(const std::string& fileName);

    // Whether the module has the procedure named `name` (case ignored) of kind `kind`: a caller that walks
    // names that may be no procedure's (a Declare's) asks this before the questions below.
    bool HasProc(std::string_view name, long kind) const;
    // The procedure named `name` (case ignored) of kind `kind` (vbext_ProcKind). Unknown name or wrong
    // kind raises 35.
    long ProcStartLine(std::string_view name, long kind) const;
    long ProcBodyLine(std::string_view name, long kind) const;
    long ProcCountLines(std::string_view name, long kind) const;
    // The name of the procedure whose block holds `line`, its kind through `kind`; a line of the
    // declarations section gives "" and kind 0. line < 1 or > CountOfLines raises 9.
    std::string ProcOfLine(long line, long& kind) const;

    // Appends "Private Sub <Object>_<Event>(<parameters>)", an empty line and "End Sub" and gives the
    // title line. An unknown event, or a procedure of that name that exists already, raises 5.
    long CreateEventProc(std::string_view eventName, std::string_view objectName);

    // Searches from (startLine, startColumn) to (endLine, endColumn), 1-based, endLine -1 or 0 = last
    // line, endColumn -1 or 0 = end of line. On a hit: true, startLine/startColumn = first matched character,
    // endLine/endColumn = column just after the last one; on a miss the four are left unchanged.
    bool Find(std::string_view target, long& startLine, long& startColumn, long& endLine, long& endColumn,
              bool wholeWord = false, bool matchCase = false, bool patternSearch = false) const;

    // The members as the code stands (the same object until the code changes).
    std::shared_ptr<vbide::Members> Members() const;
    // The pane of this module, created on first use with its code window (not shown).
    std::shared_ptr<vbide::CodePane> CodePane();

    // Forgets the pane (its window was closed).
    void ClosePane();

    // Goes up with every change of the code (and with a load), so a reader can tell that what it
    // derived from the text is out of date.
    std::uint64_t ChangeCount() const { return changeCount_; }
    // Goes up with every module's ChangeCount: a reader of many modules that finds it where it was has
    // nothing to look at again.
    static std::uint64_t ChangeEpoch();
    // ChangeEpoch just after this module's last change (0 before any): the module changed since a reader
    // noted the epoch when this is above what it noted.
    std::uint64_t ChangedAtEpoch() const { return changedAt_; }

    // A change of lines as a reader of the module's declarations sees it: `count` lines came in before
    // line `line` (count > 0), lines [line, line - count) went out (count < 0), or line `line` was
    // replaced by one (count 0). Every line in and out is a blank line or a comment (`anywhere`: it names
    // nothing wherever it stands), or else a statement that declares nothing, is no title and no End of
    // a procedure (it names nothing inside a procedure's body); none goes on with " _", nor does the line
    // above them.
    // A line replaced by its own text with other blanks in front of it is a move anywhere, whatever the
    // line: `shift` tells how many bytes its text moved right.
    struct LinesMove {
        long line = 0, count = 0;
        bool anywhere = true;
        long shift = 0;
    };
    // The moves of the changes after the one ChangeCount gave `since`, in order; false when one of those
    // changes was something else (a load, lines that may declare or shape a procedure) or is no longer
    // kept: what was read from the text then is to be read again.
    bool MovesSince(std::uint64_t since, std::vector<LinesMove>& moves) const;

    // True when a change would raise 40198 (the component's file is read-only, or marked so).
    bool IsReadOnly() const;
    // While one is alive (they nest), the module's file is asked once whether it is read-only, not at
    // every edit: a tool's pass over a module holds one.
    class EditPass {
    public:
        explicit EditPass(const CodeModule& module) : module_(module) { ++module_.editPasses_; }
        ~EditPass() {
            if (--module_.editPasses_ == 0) module_.readOnlyInPass_.reset();
        }
        EditPass(const EditPass&) = delete;
        EditPass& operator=(const EditPass&) = delete;

    private:
        const CodeModule& module_;
    };

    // ---- Used by the project's spelling index (SpellingIndex) ----
    // The names the module's lines declare that pretty listing asks a spelling for
    // (PrettyListing::TakesDeclaredSpelling), lower case to their first spelling.
    const std::unordered_map<std::string, std::string>& DeclaredSpellingsByLower() const {
        return DeclaredSpellings().byLower;
    }
    // Goes up each time what the module's lines declare may have changed.
    std::uint64_t SpellingsVersion() const { return spellingsVersion_; }
    // Goes up with every module's SpellingsVersion.
    static std::uint64_t SpellingsEpoch();

    // ---- Used by the loader and saver of component files ----
    enum class LineEnd : std::uint8_t { CrLf, Lf, Cr, None };
    // A line's text: a view into the bytes of the file the module was loaded from (the module keeps
    // them), or a copy of its own once the line is written.
    class LineText {
    public:
        LineText() = default;
        // Its own copy of the text.
        LineText(std::string_view text) { Assign(text); }  // NOLINT: text converts
        LineText& operator=(std::string_view text) {
            Assign(text);
            return *this;
        }
        LineText(LineText&& other) noexcept
            : data_(std::exchange(other.data_, "")), size_(std::exchange(other.size_, 0)),
              owned_(std::exchange(other.owned_, false)) {}
        LineText& operator=(LineText&& other) noexcept {
            if (this != &other) {
                Free();
                data_ = std::exchange(other.data_, "");
                size_ = std::exchange(other.size_, 0);
                owned_ = std::exchange(other.owned_, false);
            }
            return *this;
        }
        ~LineText() { Free(); }
        // The bytes (of a line: shorter than 4 GB), which must live as long as the line does.
        static LineText Viewing(std::string_view bytes) {
            LineText t;
            t.data_ = bytes.data();
            t.size_ = static_cast<std::uint32_t>(bytes.size());
            return t;
        }
        operator std::string_view() const { return {data_, size_}; }  // NOLINT: reads as text
        std::string_view View() const { return {data_, size_}; }
        friend bool operator==(const LineText& a, std::string_view b) { return a.View() == b; }

    private:
        // Owned text is an array of its own, made and freed through unique_ptr<char[]>; a line holds its
        // pointer plainly so that it stays as small as a view (millions of lines are loaded at once).
        void Assign(std::string_view text);
        void Free() {
            if (owned_) std::unique_ptr<char[]>(const_cast<char*>(data_)).reset();
            owned_ = false;
        }
        const char* data_ = "";
        std::uint32_t size_ = 0;
        bool owned_ = false;
    };
    struct CodeLine {
        [[no_unique_address]] LineText text;  // the line end sits in what the text leaves unused
        LineEnd end = LineEnd::CrLf;
        // Raw bytes (with their line ends) of the hidden member attribute lines that follow this line.
        std::unique_ptr<std::string> hidden;
    };
    static_assert(sizeof(CodeLine) <= 3 * sizeof(void*), "a loaded line is a view, its line end and a pointer");
    // Replaces the whole text without pretty listing, dirtiness or read-only checks; `bytes` are those
    // the lines view (kept while any line may view them).
    void Load(std::vector<CodeLine> lines, LineEnd newLineEnd, std::shared_ptr<const std::string> bytes = nullptr);
    // Appends the code section as it belongs in the file.
    void AppendTo(std::string& out) const;
    // Hidden attribute lines of the member whose title is at `line` (raw bytes, "" when none).
    std::string HiddenAfter(long line) const;

private:
    struct Proc {
        std::string name;
        long kind;
        long start;  // ProcStartLine
        long body;   // ProcBodyLine
        long last;   // last line of the block (End line, or the module's last line for the last one)
    };
    struct ProcTable {
        bool valid = false;
        long declarationLines = 0;
        std::vector<Proc> procs;  // in line order
        // indexes into procs by lower-case name, in line order (moving the table keeps them)
        std::unordered_map<std::string, std::vector<std::size_t>> byName;
    };

    const ProcTable& Table() const;
    // Physical lines first..last (0-based) as one logical line: blanks at each line's end and the "_"
    // marks taken out.
    std::string JoinedLogical(long first, long last) const;
    // The project's conditional compilation constants (CondComp).
    code_Directives::Constants ProjectConstants() const;
    const Proc* ProcIfAny(std::string_view name, long kind) const;
    const Proc& FindProc(std::string_view name, long kind) const;

    // The spellings of the names the module's lines declare that pretty listing asks for (lower case to
    // the first spelling), built when first asked for and kept while no edit changes what a line
    // declares of them (an indenting pass over a long module keeps it).
    struct Spellings {
        bool valid = false;
        std::unordered_map<std::string, std::string> byLower;
    };
    const Spellings& DeclaredSpellings() const;
    // The spellings are to be read again from the lines.
    void DropSpellings();
    // Drops the spellings when the lines going out and those coming in do not declare the same names.
    void SpellingsChange(const std::vector<std::string_view>& out, const std::vector<std::string_view>& in);
    // The spelling that this module, or else another module of its project, declares the word with.
    std::string DeclaredSpelling(std::string_view word) const;
    void CheckWritable() const;
    // Lines came in at `line` (count > 0) or went out from it (count < 0) that neither declare a member
    // nor hold an attribute line of one: the members stay, those below move with the lines.
    struct MembersMove {
        long line, count;
    };
    // The text changed; `tableStays` when the procedure table has already been brought up to date; the
    // members are read again when next asked, unless `move` says how they stay.
    void Changed(bool tableStays = false, std::optional<MembersMove> move = std::nullopt,
                 const std::vector<LinesMove>& moves = {});
    // How the line bears on a reader of the declarations: 0 it names nothing anywhere, 1 nothing inside
    // a procedure's body, 2 it may declare or shape (LinesMove).
    static int NamesWeight(std::string_view text);
    // The moves of one change, none when a reader cannot follow it: `texts` came in before `line`
    // (count > 0) or went out from it (count < 0), or (count 0) line `line`, texts[0], was replaced by
    // the others.
    std::vector<LinesMove> MovesOf(long line, long count, const std::vector<std::string_view>& texts) const;
    // With `declaresMembers` (when the table stays): whether the lines put in add to the declarations.
    // Lines [line, line + count) are about to come in (count > 0) or go out (count < 0 deletes the lines
    // [line, line - count)). When they lie inside one procedure's block and none of them, nor the line
    // they follow, changes its shape (a title, an End, a continuation), the table is moved instead of
    // rebuilt: returns whether it was, so that edits inside procedures stay linear in the module's size.
    bool ShiftTable(long line, long count, const std::vector<CodeLine>& incoming, bool* declaresMembers = nullptr);
    // The text that goes in at index `at`, split into lines and listed (PrettyListing). `replaced`: the
    // lines the edit takes out there (ReplaceLine, ReplaceLines), which it lists no more than it changed;
    // `taken`, when given, those lines themselves, whose texts the lines put back take over.
    // `unnamed`, when given, tells for each line whether it is known to declare none of those names
    // (the listing left it as given and its names were read for the text's own spellings).
    std::vector<CodeLine> SplitNew(std::string_view code, std::size_t at,
                                   const std::vector<std::string_view>* replaced = nullptr,
                                   std::vector<CodeLine>* taken = nullptr,
                                   std::vector<bool>* unnamed = nullptr) const;
    // The line above index `at` ends inside a comment that goes on with " _".
    bool CommentGoesOnAt(std::size_t at) const;
    void InsertText(long line, std::string_view code, const std::vector<std::string_view>* replaced,
                    std::vector<CodeLine>* taken);
    // DeleteLines, giving the lines it takes out (their hidden lines parked as DeleteLines parks them).
    std::vector<CodeLine> TakeLines(long start, long count);
    // `unnamed`: as SplitNew gave it for the lines (their names are not read again).
    void InsertAt(std::size_t index, std::vector<CodeLine> lines, const std::vector<bool>* unnamed = nullptr);
    // Moves the hidden lines of `line` whose member `gone(owner)` says it no longer declares to the parked ones.
    void Park(CodeLine& line, const std::function<bool(const std::string&)>& gone);
    // Gives the lines [first, last] back the parked hidden lines of the members they declare. The lines
    // stand (or go in) before index `context` of the module's lines: what stands above them says whether
    // they start inside a procedure's body, where a declaration is a local that no attribute belongs to.
    template <class Store>
    void Unpark(Store& lines, std::size_t first, std::size_t last, std::size_t context);
    // Index `at` of the lines stands inside a procedure's body: the nearest title or procedure End above
    // it is a title.
    bool InProcedureBodyAt(std::size_t at) const;

    // The lines, stored by value around a gap where the last edit was: lines put in or taken out near
    // the previous edit (a pass down a long module) move a few lines only.
    class LineStore {
    public:
        std::size_t size() const { return slots_.size() - gap_; }
        bool empty() const { return size() == 0; }
        CodeLine& operator[](std::size_t i) { return slots_[Slot(i)]; }
        const CodeLine& operator[](std::size_t i) const { return slots_[Slot(i)]; }
        const CodeLine& back() const { return (*this)[size() - 1]; }
        void Insert(std::size_t at, std::vector<CodeLine> lines);
        void Erase(std::size_t at, std::size_t count);
        // Erase, giving the lines taken out.
        std::vector<CodeLine> Take(std::size_t at, std::size_t count);
        void Assign(std::vector<CodeLine> lines);

    private:
        std::size_t Slot(std::size_t i) const { return i < gapStart_ ? i : i + gap_; }
        void MoveGap(std::size_t at);
        std::vector<CodeLine> slots_;
        std::size_t gapStart_ = 0;  // the gap: slots [gapStart_, gapStart_ + gap_) are empty
        std::size_t gap_ = 0;
    };

    std::unique_ptr<CodeOwner> owner_;
    // The bytes of the file the lines were loaded from: the lines not written since view them.
    std::shared_ptr<const std::string> bytes_;
    LineStore lines_;
    mutable Spellings spellings_;
    std::uint64_t spellingsVersion_ = 0;
    LineEnd newLineEnd_ = LineEnd::CrLf;
    // The file's last line had no line end: the code written back keeps it that way, whatever the edits.
    bool noFinalLineEnd_ = false;
    mutable ProcTable table_;
    mutable std::shared_ptr<vbide::Members> members_;
    // the moves of harmless edits since members_ was made, in order (Changed)
    mutable std::vector<MembersMove> membersMoves_;
    // Hidden attribute lines of members whose line was deleted or no longer declares them (a title or a
    // variable commented out), by member name (lower case), until a line declaring that name comes back.
    std::unordered_map<std::string, std::string> orphans_;
    std::shared_ptr<vbide::CodePane> pane_;
    std::uint64_t changeCount_ = 0;
    std::uint64_t changedAt_ = 0;
    // ChangeCount and ChangeEpoch go up; `moves`: the change's LinesMove list (none: no move)
    void CountChange(const std::vector<LinesMove>& moves = {});
    // The moves of the changes after ChangeCount movesFrom_, each with the ChangeCount of its change.
    std::vector<std::pair<std::uint64_t, LinesMove>> moves_;
    std::uint64_t movesFrom_ = 0;
    // The EditPass objects alive, and the read-only answer while there are.
    mutable int editPasses_ = 0;
    mutable std::optional<bool> readOnlyInPass_;
};

}  // namespace vbide
