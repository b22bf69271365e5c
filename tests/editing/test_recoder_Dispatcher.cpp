// The dispatcher and the command entries: keys, the cursor path, the Auto Coder's path, the error
// conventions and the three handler forms.
#include <unistd.h>

#include "EditingFixture.h"
#include "editing/ConnectRecoder.h"
#include "editing/modVBIDEFunctionsRecoder.h"

namespace editingtest {
namespace {

namespace K = modVBIDEFunctions::RecoderKey;
using modVBIDEFunctions::Get_Name_Of_Current_Procedure;

// Drives the recoder commands from two sides: straight through Get_Name_Of_Current_Procedure with
// a command key, and through the click and hot-key entries of ConnectRecoder that lead to it.
// Sample fills modRecoder, then Run sets the selection and dispatches, so Sample has to come
// first. Tests may swap the line tools, which are shared by the whole program, and TearDown puts
// them back. Errors end up on the error form, are raised again or are dropped, depending on their
// number and on the entry that was used.
class DispatcherTest : public EditingTest {
protected:
    void TearDown() override {
        // Tests put lambdas here that refer to their own local variables, so one left in place
        // would be called after those variables are gone.
        modVBIDEFunctions::LineTools() = lineTools;
        EditingTest::TearDown();
    }
    // A copy, not a reference: LineTools() hands out the shared object itself, and the originals
    // must survive a test that assigns to it. It is taken as each test's fixture is built, before
    // the body runs.
    const modVBIDEFunctions::LineToolCommands lineTools = modVBIDEFunctions::LineTools();
    vbide::CodeModule& Sample() {
        SetCode("modRecoder", {"Option Explicit", "", "Public Sub Fill(ByVal lngCount As Long)", "    txtName.Text = \"a\"",
                               "    txtName.Tag = \"b\"", "    strValue = \"c\"", "End Sub"});
        return Module("modRecoder");
    }
    // Line -1, an empty name and an empty module pointer select the cursor path, where the
    // dispatcher takes the module and position from the active pane.
    void Run(std::string_view key, long line, long column, long endLine, long endColumn) {
        Activate("modRecoder", line, column, endLine, endColumn);
        std::shared_ptr<vbide::CodeModule> out;
        Get_Name_Of_Current_Procedure(key, -1, "", out);
    }
};

// The selection goes with the key because some commands need several lines and others some
// characters.
struct KeyCase {
    std::string_view key;
    long line, column, endLine, endColumn;
};

class EveryKey : public DispatcherTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EveryKey, ChangesTheModuleAtTheCursor) {
    const KeyCase& c = GetParam();
    vbide::CodeModule& m = Sample();
    const std::string before = Text(m);
    Run(c.key, c.line, c.column, c.endLine, c.endColumn);
    // Only shows that the key reaches a command that edits the module; the exact text is not
    // compared here.
    EXPECT_NE(Text(m), before) << c.key;
    EXPECT_TRUE(reported.errors.empty());
    EXPECT_TRUE(Prompts().empty());
}

INSTANTIATE_TEST_SUITE_P(Recoder, EveryKey,
                         ::testing::Values(KeyCase{K::ShowError, 4, 1, 4, 1}, KeyCase{K::RaiseError, 4, 1, 4, 1},
                                           KeyCase{K::NextError, 4, 1, 4, 1}, KeyCase{K::BlankError, 4, 1, 4, 1},
                                           KeyCase{K::ProcedureHeader, 4, 1, 4, 1},
                                           KeyCase{K::ThreeLineComment, 4, 1, 4, 1},
                                           KeyCase{K::AutoWith, 4, 1, 5, 3}, KeyCase{K::SortLines, 4, 1, 6, 3},
                                           KeyCase{K::AddLineNumbers, 4, 1, 6, 3},
                                           KeyCase{K::FiveLineComment, 4, 1, 4, 1},
                                           KeyCase{K::CommentBlock, 4, 1, 4, 1}, KeyCase{K::UpperCase, 4, 5, 4, 9},
                                           KeyCase{K::LowerCase, 4, 5, 4, 9}, KeyCase{K::ProperCase, 4, 5, 4, 9}));

TEST_F(DispatcherTest, RemoveLineNumbersAndUncommentUndoTheirPartners) {
    vbide::CodeModule& m = Sample();
    const std::string before = Text(m);
    Run(K::AddLineNumbers, 4, 1, 6, 3);
    Run(K::RemoveLineNumbers, 4, 1, 6, 3);
    EXPECT_EQ(Text(m), before);
    Run(K::CommentBlock, 4, 1, 5, 1);
    Run(K::UncommentBlock, 4, 1, 5, 1);
    EXPECT_EQ(Text(m), before);
}

TEST_F(DispatcherTest, SplitAndJoinRunTheLineTools) {
    vbide::CodeModule& m = Sample();
    m.ReplaceLine(5, "    txtName.Tag = \"b\" & _");
    m.ReplaceLine(6, "        \"c\"");
    Run(K::JoinLines, 5, 1, 5, 1);
    EXPECT_EQ(m.CountOfLines(), 6);
    EXPECT_EQ(m.Lines(5, 1).find('_'), std::string::npos);
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(DispatcherTest, SplitAndJoinReachTheLineToolsWithTheCursor) {
    std::vector<std::tuple<std::string, long, long>> calls;
    // Replacing the tools records what the dispatcher passes on, without running a real split or
    // join.
    modVBIDEFunctions::LineTools().LineSplitter = [&](vbide::CodeModule& m, long l, long c) { calls.emplace_back(m.Name() + " split", l, c); };
    modVBIDEFunctions::LineTools().JoinLines = [&](vbide::CodeModule& m, long l, long c) { calls.emplace_back(m.Name() + " join", l, c); };
    Sample();
    Run(K::SplitLine, 4, 7, 4, 7);
    Run(K::JoinLines, 5, 2, 6, 1);
    // Only the start of the selection is passed on: the join was run from 5, 2 to 6, 1 and
    // receives 5, 2.
    EXPECT_EQ(calls, (std::vector<std::tuple<std::string, long, long>>{{"modRecoder split", 4, 7}, {"modRecoder join", 5, 2}}));
}

TEST_F(DispatcherTest, OneLineSelectionsSkipTheLineRangeCommands) {
    vbide::CodeModule& m = Sample();
    const std::string before = Text(m);
    for (std::string_view key : {K::AutoWith, K::SortLines, K::AddLineNumbers, K::RemoveLineNumbers}) Run(key, 4, 1, 4, 20);
    EXPECT_EQ(Text(m), before);
}

TEST_F(DispatcherTest, NoActivePaneAndUnknownKeysDoNothing) {
    vbide::CodeModule& m = Sample();
    const std::string before = Text(m);
    {
        const testsupport::Connected fresh(vbide::VBE::Create());  // an IDE without a code pane
        auto module = Component("modRecoder").CodeModule();
        // Here line, name and module are all given, and the missing code pane still makes the call
        // do nothing.
        Get_Name_Of_Current_Procedure(K::ShowError, 3, "Fill", module);
        std::shared_ptr<vbide::CodeModule> out;
        Get_Name_Of_Current_Procedure(K::CommentBlock, -1, "", out);
        // Without a pane the pointer stays empty, whereas an unknown key with a pane still fills
        // it, as shown below.
        EXPECT_EQ(out, nullptr);
    }
    Activate("modRecoder", 4);
    std::shared_ptr<vbide::CodeModule> out;
    Get_Name_Of_Current_Procedure("cprcobl083", -1, "", out);
    Get_Name_Of_Current_Procedure("cprcoblo83", -1, "", out);
    EXPECT_EQ(out.get(), &m) << "the cursor path stores the pane's module";
    EXPECT_EQ(Text(m), before);
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(DispatcherTest, WithoutAnIdeReferenceTheErrorFormShowsTheDispatchersSource) {
    const testsupport::Connected none(nullptr);
    std::shared_ptr<vbide::CodeModule> out;
    Get_Name_Of_Current_Procedure(K::ShowError, -1, "", out);
    ASSERT_EQ(reported.errors.size(), 1u);
    EXPECT_TRUE(reported.errors[0].Source.ends_with(".modVBIDEFunctions.Get_Name_Of_Current_Procedure"));
}

TEST_F(DispatcherTest, AReadOnlyErrorReachingTheDispatcherIsRaisedAgain) {
    // Stands in for a tool that runs into a read-only module: the number 40198 makes the
    // dispatcher raise the error again instead of showing it.
    modVBIDEFunctions::LineTools().JoinLines = [](vbide::CodeModule&, long, long) { vb::Raise(40198, "QorvexPlim.x"); };
    Sample();
    Activate("modRecoder", 4);
    std::shared_ptr<vbide::CodeModule> out;
    try {
        Get_Name_Of_Current_Procedure(K::JoinLines, -1, "", out);
        FAIL() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number, 40198);
        // The dispatcher replaces the description with the read-only text for the module and adds
        // its own name to the end of the source.
        EXPECT_EQ(e.Description, ReadOnlyText("modRecoder"));
        EXPECT_EQ(e.Source, "QorvexPlim.x.Get_Name_Of_Current_Procedure");
    }
    EXPECT_TRUE(reported.errors.empty());
    // a form-A entry drops it, a form-B entry shows it on the error form
    ConnectRecoder::RecoderEntryClick("evtCode_JoinLines", vbe);
    EXPECT_TRUE(reported.errors.empty());
    ConnectRecoder::RecoderEntryClick("VizaRizirur_JoinLines_MenuHandler", vbe);
    ASSERT_EQ(reported.errors.size(), 1u);
    // Each level that passes the error on appends its name, so the source reads from the place of
    // the error out to the click handler.
    EXPECT_EQ(reported.errors[0].Source,
              "QorvexPlim.x.Get_Name_Of_Current_Procedure.Connect.VizaRizirur_JoinLines_MenuHandler_Click");
    ConnectRecoder::RecoderHotKey(ConnectRecoder::RecoderKeyOfHotKeyStem("dtkudhjgf345645gzdf"), vbe);
    // The count stays at 1, so the hot key drops the error just as the first entry does.
    EXPECT_EQ(reported.errors.size(), 1u);
}

TEST_F(DispatcherTest, TheEntriesCoverEveryCommandThreeTimes) {
    std::map<std::string_view, int> perKey;
    for (const auto& e : ConnectRecoder::RecoderEntries()) ++perKey[e.commandKey];
    // 18 commands with three entries each make 54 entries. A command added with fewer or more
    // entries fails the check below.
    EXPECT_EQ(perKey.size(), 18u);
    for (const auto& [key, count] : perKey) EXPECT_EQ(count, 3) << key;
    EXPECT_EQ(ConnectRecoder::FindRecoderEntry("evtCode_ShowErrorCode")->form, ConnectRecoder::HandlerForm::Guarded);
    EXPECT_EQ(ConnectRecoder::FindRecoderEntry("VizaRizirur_BlankError_ToolBarHandler")->form,
              ConnectRecoder::HandlerForm::IgnoreErrors);
    // An unknown name gives a null pointer, so a caller has to test the result before using it. An
    // unknown hot-key stem gives an empty key instead.
    EXPECT_EQ(ConnectRecoder::FindRecoderEntry("nothing"), nullptr);
    EXPECT_EQ(ConnectRecoder::RecoderKeyOfHotKeyStem("thshgg546fhfg"), K::ProcedureHeader);
    EXPECT_EQ(ConnectRecoder::RecoderKeyOfHotKeyStem("SAD93"), "");
}

TEST_F(DispatcherTest, AClickRunsTheCommandAtTheCursor) {
    vbide::CodeModule& m = Sample();
    Activate("modRecoder", 4, 1, 5, 1);
    // With no IDE connected, the click can only work with the vbe it is given, which it must store
    // in CodeVBInstance before it dispatches.
    const testsupport::Connected none(nullptr);
    EXPECT_TRUE(ConnectRecoder::RecoderEntryClick("VizaRizirur_CommentBlock_ToolBarHandler", vbe));
    EXPECT_EQ(modVBIDEFunctions::CodeVBInstance, vbe);
    EXPECT_EQ(m.Lines(4, 2), "'    txtName.Text = \"a\"\r\n'    txtName.Tag = \"b\"");
}

TEST_F(DispatcherTest, GuardedPopupItemsSkipAProcedureThatHasAHandler) {
    vbide::CodeModule& m = Sample();
    Activate("modRecoder", 4);
    ConnectRecoder::RecoderEntryClick("evtCode_ShowErrorCode", vbe);
    const std::string once = Text(m);
    // The loop below proves something only if the first click has really put a handler into the
    // procedure.
    ASSERT_NE(once.find("errHandler:"), std::string::npos);
    for (std::string_view member : {"evtCode_ShowErrorCode", "evtCode_RaiseErrorCode", "evtCode_BlankErrorCode",
                                    "VizaRizirur_ShowError_MenuHandler"}) {
        // The insertion may have moved the cursor, so each click starts again from the title line
        // of the procedure.
        Activate("modRecoder", 3);
        ConnectRecoder::RecoderEntryClick(member, vbe);
    }
    EXPECT_EQ(Text(m), once);
    EXPECT_TRUE(reported.errors.empty());
    // with no code pane the guarded item is refused as Word Complete refuses it, not error 91 of its pre-check
    auto fresh = vbide::VBE::Create();
    forms::ClearShownBoxes();
    ConnectRecoder::RecoderEntryClick("evtCode_NextErrorCode", fresh);
    EXPECT_TRUE(reported.errors.empty());
    EXPECT_EQ(testsupport::ShownPrompts(), std::vector<std::string>{"You need to open a code window!"});
}

}  // namespace
}  // namespace editingtest
