// End to end: the shapes of real code that tools tripped over, each on a small member of
// tests/fixtures/vb6/longtail, through the built qorvexplim with every item on: a dry run first, whose
// patch applied to two other copies (with patch -p1 and with git apply) gives the bytes the real run
// saves; then the real run, which does what the row says; then a second run, which changes nothing
// (or, for a toggle and a round trip, gives the bytes back).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "HostRun.h"
#include "golden/GoldenRun.h"

namespace fs = std::filesystem;

namespace {

using hostrun::Read;
using hostrun::Result;
using Files = std::map<std::string, std::string>;

// The help file the documentor writes beside the project: no file of the project.
constexpr const char* kHelpFile = "Tail.chm";

// What a row looks for after the real run: `text` stands `times` times in the text `where` names (a file
// of the project, "out", "err", or "chm:" and a page of the help file the documentor wrote); -1: once at
// least.
struct Look {
    std::string where, text;
    int times = -1;
};
// The -1 makes the test ask for one occurrence or more, so a row can name text without saying how
// often it stands there.
Look Holds(std::string where, std::string text) { return {std::move(where), std::move(text), -1}; }
// A count of 0 must match exactly. Text that cannot be read as expected would pass this too, so
// most rows pair it with a Holds.
Look Lacks(std::string where, std::string text) { return {std::move(where), std::move(text), 0}; }
// Fails on a second occurrence as well as on none, which is how the F1 row tells one message from
// two.
Look Once(std::string where, std::string text) { return {std::move(where), std::move(text), 1}; }

// What the second run of a row that changed the project does.
enum class Again {
    Settles,  // the same steps again change nothing
    Undoes,   // the steps `undo` (the same steps when empty) give the project's first bytes back
    Repeats,  // the same steps do their work once more (a paste pastes again): not run
};

// One case of the table. The members from `changes` on have defaults, so an ordinary row gives its
// name, steps and looks only; a row that sets a later one has to spell out those before it, as the
// F1 row does to reach `status`.
struct Row {
    const char* behaviour;
    std::vector<std::string> steps;
    std::vector<Look> looks;
    bool changes = true;  // the run changes the project's files
    // Read only when `changes` is true, as the test returns earlier for the other rows.
    Again again = Again::Settles;
    std::vector<std::string> undo = {};
    // The exit status wanted of both the dry run and the first real run; the run after them is
    // held to 0 whatever stands here.
    int status = 0;
};

// GoogleTest finds this by its name and argument type when it prints a parameter, so a failure
// shows the row's name and not a dump of its bytes.
void PrintTo(const Row& row, std::ostream* os) { *os << row.behaviour; }

// The single quote opened here is left open: each row that appends the rest of the caption path
// closes it, as in kPopup + "Procedure Header'". It is a std::string so that + works with a
// literal.
const std::string kPopup = "click 'Code Window/Proc. Ru-Rivaz/";

// Code Maintenance on the module `module` with the options `options` only.
std::vector<std::string> Maintain(const std::string& module, const std::vector<std::string>& options) {
    // The two unchecks come before the loop, so an option the caller names is switched back on:
    // for {"Indent Code"} the step list unchecks Indent Code and Comments, then checks Indent Code
    // again. The other way round would lose it.
    std::vector<std::string> steps = {"select " + module, "click 'Add-Ins/Code Maintenance'", "choose cboType Module",
                                      "uncheck lvwOptions 'Indent Code'", "uncheck lvwOptions Comments"};
    // Double quotes around the option, because one of the names, Update 'Called From' Header
    // Field, has single quotes in it.
    for (const auto& o : options) steps.push_back("check lvwOptions \"" + o + "\"");
    steps.push_back("press cmdOK");
    return steps;
}

const std::vector<std::string> kEveryOption = {"Indent Code", "Comments", "Sort Procedures",
                                               "Update 'Called From' Header Field"};

// A form of `count` text boxes, written in the reverse of their tab order.
std::string ManyControls(int count) {
    // The boxes share one position and size, so they differ in name and TabIndex alone. The lines
    // end in CR LF, and the caller writes them in binary mode to keep them so.
    std::string text = "VERSION 5.00\r\nBegin VB.Form frmMany \r\n   Caption         =   \"Many\"\r\n"
                       "   ClientHeight    =   3000\r\n   ClientLeft      =   60\r\n   ClientTop       =   345\r\n"
                       "   ClientWidth     =   4000\r\n   ScaleHeight     =   3000\r\n   ScaleWidth      =   4000\r\n";
    for (int i = 0; i < count; ++i) {
        // TabIndex counts down while the file order counts up: with a count of 710, Text0 gets 709
        // and Text709 gets 0. A tool that orders by file position and one that orders by TabIndex
        // therefore give opposite results.
        text += "   Begin VB.TextBox Text" + std::to_string(i) + " \r\n      Height          =   285\r\n"
                "      Left            =   120\r\n      TabIndex        =   " + std::to_string(count - 1 - i) + "\r\n"
                "      Top             =   120\r\n      Width           =   1215\r\n   End\r\n";
    }
    return text + "End\r\nAttribute VB_Name = \"frmMany\"\r\nAttribute VB_GlobalNameSpace = False\r\n"
                  "Attribute VB_Creatable = False\r\nAttribute VB_PredeclaredId = True\r\nAttribute VB_Exposed = False\r\n"
                  "Option Explicit\r\n";
}

// The suite builds one seed project and one settings store; each row then works on copies of them
// in a folder of its own, so no row sees what another one did and they can run in any order or
// alone.
class LongTail : public ::testing::TestWithParam<Row> {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test processes that run at the same time apart; the removal below
        // clears what an ended process with the same id may have left.
        suite_ = fs::temp_directory_path() / ("qp_app_long_tail_" + std::to_string(::getpid()));
        fs::remove_all(suite_);
        fs::create_directories(suite_);
        // Only the set-up writes here. Every row's copies, and so the bytes it compares with, come
        // from this folder, so a test must not run steps on it.
        const fs::path seed = suite_ / "Seed";
        fs::copy(fs::path(QP_FIXTURES_DIR) / "vb6" / "longtail", seed);
        // 710 boxes, to be above the 702 that the Tab Controller row is about; a smaller form
        // would let that row pass without trying its case.
        std::ofstream(seed / "frmMany.frm", std::ios::binary) << ManyControls(710);
        // Opened to append: without it the stream would empty the project file and leave the form
        // as its only line.
        std::ofstream(seed / "Tail.vbp", std::ios::binary | std::ios::app) << "Form=frmMany.frm\r\n";
        goldenrun::StoreWithEverythingOn(suite_, suite_ / "registry.db", seed / "Tail.vbp");
        // the designer's Copy Control Code item, which the menus do not list
        const Result copyItem = hostrun::RunIn(suite_, suite_ / "registry.db", {"settings", "set", "Options", "SAD93ol168", "True"});
        // A fatal assertion only leaves this function, which is enough here as it is the last
        // step.
        ASSERT_EQ(copyItem.status, 0) << copyItem.err;
    }
    static void TearDownTestSuite() { fs::remove_all(suite_); }

    void SetUp() override {
        // The counter gives each row a new folder, so it never meets files of an earlier row whose
        // removal failed.
        dir_ = suite_ / ("run" + std::to_string(counter_++));
        fs::create_directories(dir_);
        // Work is the copy the program runs on; ByPatch and ByGit stay at the seed's bytes until
        // the dry run's patch is applied to them.
        for (const char* copy : {"Work", "ByPatch", "ByGit"}) fs::copy(suite_ / "Seed", dir_ / copy);
        // The store is copied too, so a setting that a row's steps change stays within that row.
        fs::copy_file(suite_ / "registry.db", dir_ / "registry.db");
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail a row that passed.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // The files of a copy of the project.
    Files Snapshot(const char* copy) const {
        // Keyed by file name, so comparing two snapshots also finds a file that was added or is
        // gone, and copies in different folders compare equal. The help file is left out because a
        // documentor row writes it and still counts as changing nothing in the project.
        Files out;
        for (const auto& e : fs::directory_iterator(dir_ / copy))
            if (e.path().filename() != kHelpFile) out[e.path().filename().string()] = Read(e.path());
        return out;
    }
    // Works on Work alone, with the row's own store. Runs in one test build on each other: the
    // second starts from the files the first saved.
    Result Run(const std::vector<std::string>& steps, std::vector<std::string> options) {
        return hostrun::RunScript(dir_, dir_ / "registry.db", dir_ / "Work" / "Tail.vbp", steps, std::move(options));
    }
    // The text a look reads after the run `r`.
    std::string Text(const std::string& where, const Result& r) const {
        if (where == "out") return r.out;
        if (where == "err") return r.err;
        // The page name follows the four characters of "chm:". The help file is unpacked again for
        // each such look, into the same folder, which create_directories accepts when it is
        // already there.
        if (where.starts_with("chm:")) {
            const fs::path pages = dir_ / "pages";
            fs::create_directories(pages);
            const Result listed =
                hostrun::Spawn(dir_, {"chmls", "extractall", (dir_ / "Work" / kHelpFile).string(), pages.string()});
            EXPECT_EQ(listed.status, 0) << listed.err;
            return Read(pages / where.substr(4));
        }
        // Any other name is a file of the Work copy, read as it stands after the real run.
        return Read(dir_ / "Work" / where);
    }

    static fs::path suite_;
    static int counter_;
    fs::path dir_;
};

fs::path LongTail::suite_;
int LongTail::counter_ = 0;

// Counts without overlap, as the search goes on after the end of each match: "aa" stands once in
// "aaa". `part` must not be empty, or the search would find the same place for ever.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

TEST_P(LongTail, DoesWhatTheRowSaysAndTheSecondRunKeepsIt) {
    const Row& row = GetParam();
    // Taken before anything runs; the dry run, a row that changes nothing and an undo are all
    // measured against it.
    const Files seed = Snapshot("Work");
    // This has to come before the real run: the patch must describe the way from the seed's bytes,
    // which the two other copies still hold.
    const Result dry = Run(row.steps, {"--quiet", "--dry-run"});
    EXPECT_EQ(dry.status, row.status) << dry.out << dry.err;
    EXPECT_EQ(Snapshot("Work"), seed) << "the dry run wrote";
    // Standard output is taken whole as the patch, which is why a row that changes nothing expects
    // it to be empty further down.
    std::ofstream(dir_ / "preview.patch", std::ios::binary) << dry.out;

    const Result r = Run(row.steps, {"--quiet"});
    // Fatal, unlike the dry run's check: after a run that ended otherwise than the row says, the
    // looks and comparisons below would only add noise.
    ASSERT_EQ(r.status, row.status) << r.out << r.err;
    for (const Look& look : row.looks) {
        const std::string text = Text(look.where, r);
        const std::size_t found = Count(text, look.text);
        if (look.times < 0) {
            EXPECT_GT(found, 0u) << "missing in " << look.where << ":\n" << look.text << "\n---\n" << text;
        } else {
            // `times` is 0 or more in this branch, so the cast to the unsigned type keeps its
            // value.
            EXPECT_EQ(found, static_cast<std::size_t>(look.times))
                << "in " << look.where << ":\n" << look.text << "\n---\n" << text;
        }
    }
    const Files once = Snapshot("Work");
    // Ends here because an empty patch leaves nothing to apply, and there is no change to repeat
    // or undo.
    if (!row.changes) {
        EXPECT_EQ(once, seed) << "the run changed the project";
        EXPECT_EQ(dry.out, "");
        return;
    }
    // Stops a row that expects a change but got none, since the comparisons below would then say
    // nothing about the patch.
    ASSERT_NE(once, seed) << "the run changed nothing";
    // the dry run's patch gives the bytes the run saved, applied by either program
    const Result patched = spawn::Run(dir_, {"patch", "-p1", "-s", "-i", (dir_ / "preview.patch").string()}, "/dev/null",
                                      dir_ / "ByPatch");
    // The whole snapshot is compared as well as the exit status, because a patch can apply without
    // complaint and still leave other bytes, in line ends for instance. -p1 drops the first folder
    // of the names in the patch, so they fit inside ByPatch.
    EXPECT_EQ(patched.status, 0) << patched.out << patched.err << dry.out;
    EXPECT_EQ(Snapshot("ByPatch"), once) << "patch -p1";
    const Result applied = hostrun::GitApply(dir_, dir_ / "preview.patch", dir_ / "ByGit");
    EXPECT_EQ(applied.status, 0) << applied.err << dry.out;
    EXPECT_EQ(Snapshot("ByGit"), once) << "git apply";

    // A dry run is enough here: Work already holds the saved result, and an empty patch means the
    // same steps would write nothing more. Repeats matches neither branch, so such a row ends
    // after the patch checks.
    if (row.again == Again::Settles) {
        const Result again = Run(row.steps, {"--quiet", "--dry-run"});
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(again.out, "") << "the second run would change the project";
    } else if (row.again == Again::Undoes) {
        // A real run, as the saved bytes are what counts. A toggle such as Invert LineNumbers
        // leaves `undo` empty and runs its own steps again; Comment Block names the Uncomment
        // Block steps instead.
        const Result back = Run(row.undo.empty() ? row.steps : row.undo, {"--quiet"});
        EXPECT_EQ(back.status, 0) << back.out << back.err;
        EXPECT_EQ(Snapshot("Work"), seed) << "the second run did not give the bytes back";
    }
}

const std::vector<Row> kRows = {
    {"InvertLineNumbersNumbersOnlyTheLinesOfProcedures",
     Maintain("modIfElse", {"Invert LineNumbers"}),
     {Holds("modIfElse.bas", "Public Sub Init()\r\n1       Debug.Print \"init\"\r\n2   End Sub\r\n#Else\r\n"
                             "Private fY As Boolean\r\n#End If\r\n\r\nPublic Sub Later()\r\n1       Debug.Print \"later\"\r\n")},
     true, Again::Undoes},
    {"IndentReadsThenAndACommentLineBelowItAsABlockIf",
     Maintain("modTouch", {"Indent Code", "Comments"}),
     {Holds("modTouch.bas", "Public Sub Touch(ByVal o As Object)\r\n    If Not o Is Nothing Then _\r\n        '* when it exists\r\n"
                            "        o.Refresh\r\n    End If\r\n    o.Refresh\r\nEnd Sub\r\n")}},
    {"IndentTakesTheBlanksAfterATabWithIt",
     Maintain("modTabbed", {"Indent Code"}),
     {Holds("modTabbed.bas", "    Joined = strA & _\r\n            \"|\" & CStr(Len(strA))\r\n    Debug.Print Joined\r\n"
                             "    Joined = \"[\" & _\r\n            Joined & \"]\"\r\nEnd Function\r\n")}},
    {"IndentKeepsACommentUnderTheCommentOfADimAtTheMargin",
     Maintain("modShifted", {"Indent Code"}),
     {Holds("modShifted.bas", "\r\nDim x As Long    ' the distance back,\r\n                 ' in twips to the left\r\n"
                              "    x = -lngA\r\n")}},
    {"EveryOptionFramesNoCommentThatGoesOnUnderADeclarationsComment",
     Maintain("modShifted", kEveryOption),
     {Holds("modShifted.bas", "\r\nDim x As Long    '* the distance back,\r\n                 '* in twips to the left\r\n"
                              "    x = -lngA\r\n"),
      Lacks("modShifted.bas", "'******")}},
    {"CommentAndUncommentBlockGiveAPropertyPairBackWithItsAttribute",
     {"selection clsPair 5 1 11 13", kPopup + "Comments/Comment Block'"},
     {Holds("clsPair.cls", "'Public Property Get Value() As Long\r\nAttribute Value.VB_UserMemId = 0\r\n")},
     true, Again::Undoes, {"selection clsPair 5 1 11 14", kPopup + "Comments/Uncomment Block'"}},
    {"TheDryRunPatchNamesAFileWithABlankAsGitDoes",
     Maintain("modA", {"Indent Code"}),
     {Holds("mod A.bas", "Public Sub modARun()\r\n    Debug.Print \"modA\"\r\nEnd Sub\r\n")}},
    {"TheTabControllerOrdersMoreThan702ControlsByTheirTabIndex",
     {"select frmMany", "click 'Add-Ins/Tab Controller'", "press cmdSet"},
     {},
     false},
    {"EnhancedClipboardPasteAtColumnOnePutsTheLinesInAsLines",
     {"selection modPaste 3 1 3 30", "click 'Code Window/Enhanced Clipboard/Copy'", "caret modPaste 7 1",
      "click 'Code Window/Enhanced Clipboard/Paste'"},
     {Holds("modPaste.bas", "    QuantityOnHand = 0\r\n\r\nPublic QuantityOnHand As Long\r\nEnd Sub\r\n"),
      Lacks("modPaste.bas", "LongEnd Sub")},
     true, Again::Repeats},
    {"ProcedureHeaderListsTheParametersOfEveryTwinTitle",
     {"caret modTwins 8 5", kPopup + "Procedure Header'"},
     {Holds("modTwins.bas", "'*  Parameters   : a - Long, c - String\r\n")}},
    {"SplitLineLeavesAContinuationLineAlone",
     {"caret modSplit 5 20", kPopup + "Misc./Split Line'"},
     {},
     false},
    {"CommentsLeaveTheDeclarationsOfAnElseBranchAlone",
     Maintain("modFlags", {"Comments"}),
     {Holds("modFlags.bas", "    strName = \"init\"   '* the first name\r\nEnd Sub\r\n#Else\r\n' the flag the night shift reads\r\n"
                            "Private fY As Boolean   ' = False\r\n#End If\r\n"),
      Lacks("modFlags.bas", "'****")}},
    {"TheDocumentorReadsADeclarationAfterAProcedure",
     {"click 'Add-Ins/Auto Documentor'", "press cmdGenerate"},
     {Holds("chm:Module (modFlags) Module Variable (fY).html", "<TR><TD CLASS=\"Label\">Type</TD><TD>Boolean</TD></TR>")},
     false},
    {"TheDocumentorGivesAPublicPropertyItsAccessWithoutAPublicWord",
     {"click 'Add-Ins/Auto Documentor'", "press cmdGenerate"},
     {Holds("chm:Module (clsAccess) Property (Plain).html", "<TD>Read Write</TD>"),
      Holds("chm:Module (clsAccess) Property (Near).html", "<TD>Read Write</TD>"),
      Holds("chm:Module (clsAccess) Property (Deep).html", "<TD>Read Write</TD>")},
     false},
    {"AModuleIsNamedByItsAttributeBelowCommentLines",
     Maintain("modLate", {"Indent Code"}),
     {Holds("late.bas", "' modLate\r\n' Kept for the night shift.\r\n' Do not move the lines below.\r\n"
                        "Attribute VB_Name = \"modLate\"\r\nOption Explicit\r\n\r\nPublic Sub modLateRun()\r\n"
                        "    Debug.Print \"modLate\"\r\n"),
      Lacks("err", "modLate")}},
    {"CopyControlCodeSaysItDidSomething",
     {"select frmCoded", "controls frmCoded cmdGo", "click \"Controls/Copy cmdGo Code\""},
     {Lacks("err", "no tool did anything")},
     false},
    {"F1InTheClipboardRingShowsTheHelpOnce",
     {"click 'Add-Ins/Clipboard Ring'", "key 112"},
     {Once("out", "appears to be missing")},
     false, Again::Settles, {}, 1},
    {"AutoWithLeavesTheMembersOfTheOuterWithBlockTheirs",
     {"selection modWiths 5 1 8 30", kPopup + "Misc./Auto With'"},
     {Holds("modWiths.bas", "    With lblBig\r\n        chk.Left = .Left\r\n"),
      Holds("err", "line 5 reads a member of the With block around it, which With chk would take for chk's")},
     false},
    {"AutoWithLeavesCommentedOutLinesComments",
     {"selection modWiths 13 1 14 20", kPopup + "Misc./Auto With'"},
     {Lacks("modWiths.bas", "With '"), Holds("err", "Auto With wraps statements: line 13 is a comment")},
     false},
    {"AutoWithPutsNoWithBlockInsideAStatementItStartsIn",
     {"selection modWiths 17 1 18 20", kPopup + "Misc./Auto With'"},
     {Lacks("modWiths.bas", "With chk"), Holds("err", "line 17 goes on with the statement above it")},
     false},
    {"AutoWithPutsNoWithBlockInsideAStatementItEndsIn",
     {"selection modWiths 15 1 16 20", kPopup + "Misc./Auto With'"},
     {Lacks("modWiths.bas", "With chk"), Holds("err", "line 16 goes on below the selection")},
     false},
    {"AutoWithInsideAWithBlockKeepsTheOuterObjectNamedInFull",
     {"selection modWiths 23 1 24 30", kPopup + "Misc./Auto With'"},
     {Holds("modWiths.bas", "    With lblBig\r\n        With chk\r\n\r\n        \t.Left = lblBig.Left ' as .Left\r\n"
                            "        \t.Top = lblBig.Top\r\n        End With\r\n    End With\r\n")}},
    {"SortProceduresKeepsAPropertysMemberAttributeWithItsTitle",
     Maintain("clsNamed", {"Sort Procedures"}),
     {Holds("clsNamed.cls", "End Function\r\n\r\nPublic Property Get Name(ByVal Index As Long) As String\r\n"
                            "Attribute Name.VB_UserMemId = 0\r\n"),
      Lacks("clsNamed.cls", "Dim Name As String\r\nAttribute")}},
    {"SearchForAWholeWordIgnoringCommentsListsNoLineWhoseWholeWordIsInItsComment",
     {"caret modWiths 1 1", "click 'Standard/Search'", "set txtFind total", "uncheck chkPattern", "check chkWholeWord",
      "check chkIgnoreComments", "choose cboScope Project", "press cmdSearch"},
     {Holds("out", "\t    Dim x_total As Long, total As Long\n"), Holds("out", "\t    total = 1 ' the total\n"),
      Lacks("out", "x_total + 1 ' total here")},
     false},
    {"ProjectStatsGiveAUserDocumentNoType",
     {"click 'Add-Ins/Project Stats'", "press cmdClose"},
     {Holds("out", "\ndocTail\t\t"), Lacks("out", "User Document")},
     false},
};

// The row's name becomes part of the test's name, so GoogleTest needs it to be unique in the table
// and made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Rows, LongTail, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.behaviour); });

}  // namespace
