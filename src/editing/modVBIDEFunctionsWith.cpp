// Auto With and sorted lines.
#include "editing/modVBIDEFunctionsWith.h"

#include "editing/modVBIDEFunctionsEdit.h"
#include "codereaders/IdeObjects.h"
#include "codereaders/SourceText.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/forms/User.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/code/Reader.h"
#include "shared/frmVBError.h"
#include "shared/modGeneral.h"

namespace modGeneral {

long FindCommonWithPrefix(const std::vector<std::string>& lines) {
    try {
        if (lines.empty()) return -1;
        const std::string& first = lines.front();
        long p = vb::InStrRev(first, ".");
        while (true) {
            const std::string candidate = vb::UCase(vb::Left(first, p));
            bool shared = true;
            for (std::size_t i = 1; i < lines.size() && shared; ++i)
                shared = vb::UCase(vb::Left(lines[i], p)) == candidate;
            if (shared) break;
            p = p > 1 ? vb::InStrRev(first, ".", p - 1) : 0;
        }
        const std::string trimmed = vb::Trim(vb::Left(first, p));
        if (!trimmed.empty() && trimmed.find(' ') == std::string::npos) return p;
        return -1;
    } catch (...) {
        vb::RethrowFault();
        return -1;
    }
}

}  // namespace modGeneral

namespace modVBIDEFunctions {

namespace {
constexpr std::string_view kModule = "modVBIDEFunctions";

// The lines, each beginning with the shared prefix of length p (up to and with its dot), read as the
// language reads them, take a With block on the prefix's reference with their meaning kept: the prefix
// of each line is an object's reference (names, dots, Me, arguments in brackets) that starts a statement
// (not a comment, not a line a statement above goes on to) and ends at a member's dot, and no other dot
// of theirs reads a member of a With block around them (`chk.Left = .Left` under `With lblBig`: `.Left`
// would become chk's). "" when they do; or else why not, of line `first` + k for the line k.
std::string WhyNoWith(const vb::CodePage& codePage, const std::vector<std::string>& lines, long p, long first) {
    using vbide::code_Reader::TokenKind;
    vbide::code_Reader::Reader reader(codePage, static_cast<long>(lines.size()),
                                      [&](long i) { return std::string_view(lines[static_cast<std::size_t>(i)]); });
    const std::uint32_t dot = static_cast<std::uint32_t>(p - 1);
    const std::string reference = TrimBlanks(vb::Left(lines.front(), p - 1));
    const auto at = [&](const vbide::code_Reader::Token& t) { return "line " + std::to_string(first + static_cast<long>(t.line)); };
    while (reader.Next()) {
        const auto tokens = reader.Tokens();
        long line = -1;
        int depth = 0;  // of the brackets of the prefix
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            const vbide::code_Reader::Token& t = tokens[i];
            if (static_cast<long>(t.line) != line) {
                // the first token of a line: the prefix's reference starts a statement
                line = static_cast<long>(t.line);
                if (t.kind == TokenKind::Comment) return "Auto With wraps statements: " + at(t) + " is a comment";
                if (!t.StartsStatement()) return "Auto With wraps statements: " + at(t) + " goes on with the statement above it";
                depth = 0;
            }
            const bool reach = t.column + t.size > dot;  // the prefix ends inside the token
            if (t.column < dot || (t.column == dot && t.kind != TokenKind::Dot)) {
                const std::string_view text = reader.Text(t);
                const bool bracket = t.kind == TokenKind::Punctuation && (text == "(" || text == ")");
                const bool part = t.IsName() || t.kind == TokenKind::Dot || t.kind == TokenKind::Bang ||
                                  (t.kind == TokenKind::Keyword && vbide::code_Text::IEquals(text, "Me"));
                if (reach || (depth == 0 && !bracket && !part))
                    return "the start the selected lines share, " + reference + ", is no object's reference";
                if (bracket) depth += text == "(" ? 1 : -1;
                continue;
            }
            if (t.column == dot) continue;
            if ((t.kind == TokenKind::Dot || t.kind == TokenKind::Bang) &&
                vbide::code_Reader::ReadsWithMember(reader, t, vbide::code_Reader::Before(tokens, i)))
                return at(t) + " reads a member of the With block around it, which With " + reference +
                       " would take for " + reference + "'s";
        }
    }
    return {};
}
}  // namespace

void Auto_With(vbide::CodeModule& module, long first, long last) {
    ReportedModuleWrite(kModule, "Auto_With", module.Name(), [&] {
        std::vector<std::string> lines = ReadCodeLines(module, first, last);
        if (lines.empty()) return;
        const long indent = White_Space(lines.front());
        const long p = modGeneral::FindCommonWithPrefix(lines);
        // a lone dot after blanks (spaces or the tab of a block this command wrote): the lines already
        // stand in a With block
        const std::string reference = p < 0 ? std::string() : TrimBlanks(vb::Left(lines.front(), p - 1));
        if (reference.empty()) {
            forms::NothingToDo("the selected lines do not all begin with one object's reference and a dot");
            return;
        }
        // a With block goes only between statements: never after a line that goes on to the first, nor
        // before a line the last goes on to
        long wholeFirst = first, wholeLast = last;
        WidenToLogicalLines(module, wholeFirst, wholeLast);
        if (wholeFirst != first) {
            forms::NothingToDo("Auto With wraps statements: line " + std::to_string(first) + " goes on with the statement above it");
            return;
        }
        if (wholeLast != last) {
            forms::NothingToDo("Auto With wraps statements: line " + std::to_string(last) + " goes on below the selection");
            return;
        }
        if (const std::string why = WhyNoWith(module.CodePage(), lines, p, first); !why.empty()) {
            forms::NothingToDo(why);
            return;
        }
        const std::string I(static_cast<std::size_t>(indent), ' ');
        std::vector<std::string> block{I + "With " + reference, ""};
        for (const std::string& line : lines) block.push_back(I + "\t" + vb::Mid(line, p));
        block.push_back(I + "End With");
        const std::string text = JoinCodeLines(block);
        if (PushesPastLongestLine(lines, text)) {
            ShowLinesLeftAsTheyAre(module.Name(), {first});
            return;
        }
        ReplaceCodeLines(module, first, last - first + 1, text);
        const long after = first + static_cast<long>(lines.size()) + 3;
        vb::Quietly([&] { codereaders::Require(module.CodePane()).SetSelection(after, indent + 1, after, indent + 1); });
    });
}

void SortCodeModLines(vbide::CodeModule& module, long first, long last) {
    ReportedModuleWrite(kModule, "SortCodeModLines", module.Name(), [&] {
        // A statement continued over several lines is sorted whole, by its first line: the selection
        // takes in the whole of every statement it holds a part of.
        WidenToLogicalLines(module, first, last);
        const std::vector<std::string> physical = ReadCodeLines(module, first, last);
        if (physical.empty()) return;
        std::vector<std::string> lines;
        for (const sourcetext::LogicalLine& l : sourcetext::LogicalLines(physical))
            lines.push_back(JoinCodeLines(std::vector<std::string>(physical.begin() + static_cast<std::ptrdiff_t>(l.first),
                                                                   physical.begin() + static_cast<std::ptrdiff_t>(l.last) + 1)));
        modGeneral::QuickTrimmedSort(lines, 0, static_cast<long>(lines.size()) - 1);
        ReplaceShownCodeLines(module, first, last - first + 1, JoinCodeLines(lines));
        codereaders::Require(module.CodePane()).SetSelection(last, 1, last, 1);
    });
}

}  // namespace modVBIDEFunctions
