// The reader of VB code: the tokens of a line as the language reads it, logical lines over " _" with
// each token's physical line and column, names in the code page's letters, and the conditional
// compilation region each line stands in.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/CodePage.h"
#include "platform/vbide/code/Reader.h"

namespace {

using vbide::code_Reader::Reader;
using vbide::code_Reader::Token;
using vbide::code_Reader::TokenKind;

// One letter per kind, written in front of the token's own text. A dot therefore reads "..", a
// separator "::" and the `:=` of a named argument "=:=". The switch has no default, so a compiler
// that checks enums can point out a kind added later; "?" is the answer for a value outside the
// list.
char Letter(TokenKind k) {
    switch (k) {
        case TokenKind::Name: return 'N';
        case TokenKind::Keyword: return 'K';
        case TokenKind::String: return 'S';
        case TokenKind::Date: return 'D';
        case TokenKind::Number: return '9';
        case TokenKind::Comment: return 'C';
        case TokenKind::LineNumber: return 'L';
        case TokenKind::Label: return 'B';
        case TokenKind::Directive: return 'R';
        case TokenKind::Dot: return '.';
        case TokenKind::Bang: return '!';
        case TokenKind::Separator: return ':';
        case TokenKind::NamedArgument: return '=';
        case TokenKind::Continuation: return '_';
        case TokenKind::Punctuation: return 'P';
    }
    return '?';
}

// The tokens of every logical line, each as its kind's letter and its text, a "^" in front of one that
// starts a statement; the logical lines apart by " | ".
std::string Read(const std::vector<std::string_view>& lines, const vb::CodePage& cp = vb::CodePage::Windows1252()) {
    Reader reader(cp, static_cast<long>(lines.size()), [&](long i) { return lines[i]; });
    std::string out;
    // Each Next() moves to one logical line, which may span several physical ones. A logical line
    // without tokens adds nothing between two bars, which is why an empty line in the middle shows
    // as "|  |".
    while (reader.Next()) {
        if (!out.empty()) out += " | ";
        bool first = true;
        for (const Token& t : reader.Tokens()) {
            if (!first) out += ' ';
            first = false;
            // The mark shows where a statement begins, not where a line does: `x = 1: Rem it is
            // Rem` and the part after Then can start one in mid-line. Labels and line numbers
            // carry no mark; the statement after them does.
            if (t.StartsStatement()) out += '^';
            out += Letter(t.kind);
            out += reader.Text(t);
        }
    }
    return out;
}

// Many cases pin a character or word whose reading depends on its place. In `3#` the sign belongs
// to the number, in `#1/2/2000#` it bounds a date, and in `Print #1` it is punctuation. The `!` in
// `a! + 1` is part of the name, while in `rs!Field` it reaches a member. A reserved word after a
// dot, as in `obj.End`, is a plain name, and `DoEvents:` at the start of a line is a label.
TEST(CodeReader, TokensAreReadAsTheLanguageReadsThem) {
    const struct {
        const char* behaviour;
        std::vector<std::string_view> lines;
        std::string tokens;
    } cases[] = {
        {"AssignmentAndComment", {"x = 1 ' one"}, "^Nx P= 91 C' one"},
        {"KeywordsAndNames", {"Dim s As String"}, "^KDim Ns KAs KString"},
        {"AStringHoldsNoComment", {R"(s = "it's ""x"" : y" ' z)"}, R"(^Ns P= S"it's ""x"" : y" C' z)"},
        {"AnUnclosedStringRunsToTheEnd", {R"(s = "abc)"}, R"(^Ns P= S"abc)"},
        {"BracketedNameAndTypeCharacters", {"[Sub Total] = n& + s$ + Left$(t, 1)"},
         "^N[Sub Total] P= Nn& P+ Ns$ P+ NLeft$ P( Nt P, 91 P)"},
        {"AReservedWordAfterADotIsAMember", {"x = obj.End + Me.Sub"}, "^Nx P= Nobj .. NEnd P+ KMe .. NSub"},
        {"BangReachesAMember", {"v = rs!Field + f(0)![Name 2]"}, "^Nv P= Nrs !! NField P+ Nf P( 90 P) !! N[Name 2]"},
        {"ABangAfterANameEndsItAsSingle", {"x = a! + 1"}, "^Nx P= Na! P+ 91"},
        {"NamedArgumentsAndSeparators", {"Connect h, UseTls:=True: x = 1"},
         "^NConnect Nh P, NUseTls =:= KTrue :: ^Nx P= 91"},
        {"NumbersOfEveryShape", {"x = 1.5E+3 + .5 + &HFF& + &O17 + 3# + 10&"},
         "^Nx P= 91.5E+3 P+ 9.5 P+ 9&HFF& P+ 9&O17 P+ 93# P+ 910&"},
        {"UnaryMinus", {"x = -Off"}, "^Nx P= P- NOff"},
        {"DatesAndFileNumbers", {"d = #1/2/2000# : Print #1, d: Close #1, #2"},
         "^Nd P= D#1/2/2000# :: ^NPrint P# 91 P, Nd :: ^NClose P# 91 P, P# 92"},
        {"ATimeLiteral", {"If t > #12:30:00 PM# Then Exit Sub"},
         "^KIf Nt P> D#12:30:00 PM# KThen ^KExit KSub"},
        {"LineNumberAndLabel", {"10 x = 1", "Retry: On Error GoTo Retry"},
         "L10 ^Nx P= 91 | BRetry :: ^KOn NError KGoTo NRetry"},
        {"ASingleIdentifierBeforeAColonIsALabel", {"DoEvents: Beep"}, "BDoEvents :: ^NBeep"},
        {"RemStartsACommentAtAStatementsStart", {"x = 1: Rem it is Rem", "Rem*** done", "y = Rem"},
         "^Nx P= 91 :: CRem it is Rem | CRem*** done | ^Ny P= KRem"},
        {"SingleLineIfStartsStatementsAfterThenAndElse", {"If a Then b = 1 Else Rem none"},
         "^KIf Na KThen ^Nb P= 91 KElse CRem none"},
        {"LeadingDotIsAWithMember", {"  .Left = .Top"}, "^.. NLeft P= .. NTop"},
        {"AContinuationJoinsTheLines", {"x = a + _", "    b ' c"}, "^Nx P= Na P+ __ Nb C' c"},
        {"ACommentGoesOnOverAContinuation", {"' one _", "  two", "x = 1"}, "C' one _ Ctwo | ^Nx P= 91"},
        {"AnEmptyLineEndsAContinuedLine", {"x = a _", "", "y"}, "^Nx P= Na __ |  | ^Ny"},
        {"ADirectiveLine", {"#If Win32 Then", "#End If"}, "^R#If NWin32 KThen | ^R#End KIf"},
        {"Comparisons", {"If a <> b And c <= d Then"}, "^KIf Na P<> Nb KAnd Nc P<= Nd KThen"},
    };
    for (const auto& c : cases) EXPECT_EQ(Read(c.lines), c.tokens) << c.behaviour;
}

// Lines and columns count from 0 and are those of the physical line, even when the token belongs
// to a logical line that began higher up. The second Next() gives the Call with its continuation,
// so First() is 1 and Last() is 2.
TEST(CodeReader, TokensKnowTheirPhysicalLineAndColumn) {
    const std::vector<std::string_view> lines = {"Sub A()", "  Call B(x, _", "     y)", "End Sub"};
    Reader reader(vb::CodePage::Windows1252(), 4, [&](long i) { return lines[i]; });
    ASSERT_TRUE(reader.Next());
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.First(), 1);
    EXPECT_EQ(reader.Last(), 2);
    const auto tokens = reader.Tokens();
    const Token& y = tokens[tokens.size() - 2];
    EXPECT_EQ(reader.Text(y), "y");
    EXPECT_EQ(y.line, 2U);
    EXPECT_EQ(y.column, 5U);
    // Token 0 is `Call`, token 1 is B. Two blanks, four letters and one blank come before it,
    // which makes column 7.
    const Token& b = tokens[1];
    EXPECT_EQ(reader.NameOf(b), "B");
    EXPECT_EQ(b.line, 1U);
    EXPECT_EQ(b.column, 7U);
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.First(), 3);
    EXPECT_FALSE(reader.Next());
}

// A name must be split by characters of the code page and not by bytes. In a double-byte page the
// second byte of a pair can equal an ASCII letter or sign, and reading it alone would end the name
// too early.
TEST(CodeReader, NamesTakeTheCodePagesLetters) {
    const vb::CodePage& big5 = *vb::CodePage::Find("950");
    const vb::CodePage& sjis = *vb::CodePage::Find("932");
    const struct {
        const char* behaviour;
        const vb::CodePage& cp;
        // Bytes are written as escapes to keep the source file plain ASCII. A \x escape takes in
        // all hex digits that follow it, so a name that goes on with a letter from a to f, or a
        // digit, needs its literal split there.
        std::string line;
        std::string tokens;
    } cases[] = {
        {"AWindows1252Letter", vb::CodePage::Windows1252(), "cmdA\xf1o_Click", "^NcmdA\xf1o_Click"},
        {"ABig5NameIsOneName", big5, "Private Sub lbl\xa6\x57\xba\xd9_Click()",
         "^KPrivate KSub Nlbl\xa6\x57\xba\xd9_Click P( P)"},
        // the trail byte 0x5C is no "\" of its own
        {"AShiftJisTrailByteIsNoOperator", sjis, "x = \x83\x5c + 1", "^Nx P= N\x83\x5c P+ 91"},
    };
    for (const auto& c : cases) EXPECT_EQ(Read({c.line}, c.cp), c.tokens) << c.behaviour;
}

TEST(CodeReader, LinesKnowTheirConditionalCompilationRegion) {
    const std::vector<std::string_view> lines = {"Dim a", "#If DEBUG Then", "Dim b", "#Else", "Dim c", "#End If", "Dim d"};
    vbide::code_Directives::Constants constants;
    // The constant is stored under its lower-case name, while the code writes `DEBUG`. Its value
    // of 1 is not zero, so the #If branch is the active one.
    constants["debug"].number = 1;
    Reader reader(vb::CodePage::Windows1252(), static_cast<long>(lines.size()), [&](long i) { return lines[i]; }, constants);
    // Region, branch and state are answers about the reader's current line, so they are copied
    // here before the next call to Next().
    struct Seen {
        long region;
        int branch;
        bool active;
    };
    std::vector<Seen> seen;
    // The three directive lines are left out, which leaves the four Dim lines a, b, c and d in
    // that order.
    while (reader.Next())
        if (reader.Kind() != vbide::code_Text::LineKind::Directive) seen.push_back({reader.Region(), reader.Branch(), reader.Active()});
    ASSERT_EQ(seen.size(), 4U);
    // Region -1 means that the line stands outside any #If block. Inside, regions and branches
    // count from 0: b is in branch 0 and c, under #Else, in branch 1 of the same region.
    EXPECT_EQ(seen[0].region, -1);
    EXPECT_EQ(seen[1].region, 0);
    EXPECT_EQ(seen[1].branch, 0);
    EXPECT_TRUE(seen[1].active);
    EXPECT_EQ(seen[2].region, 0);
    EXPECT_EQ(seen[2].branch, 1);
    // The line under #Else is still delivered, just marked as inactive. Code that wants only what
    // is compiled has to ask Active() for each line.
    EXPECT_FALSE(seen[2].active);
    EXPECT_EQ(seen[3].region, -1);
}

}  // namespace
