// The Control Coder's event lists and its reactions to controls renamed or removed on a designer.
#include <regex>

#include "GeneratorsFixture.h"
#include "generators/modVBIDEFunctionsControlEvents.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/code/EventSignatures.h"

namespace generatorstest {
namespace {

// Checks how the event list of a control type is read and how the code of a form follows a control
// that is renamed or removed on its designer. The lists are text files in the Events folder below
// the add-in folder, one for each ProgID. Rename and Remove change the designer first and then run
// the hook by its name, so the hook meets the control in its new state. Stored options decide
// whether the code is touched, so they are set before the hook runs.
class ControlEvents : public GeneratorsTest {
protected:
    // Looking up the designer also selects frmCoder in the IDE, so it is the selected component
    // whenever one of the hooks below runs.
    std::shared_ptr<vbide::VBForm> Designer() {
        auto component = project->VBComponents()->Item("frmCoder");
        vbe->SetSelectedVBComponent(component);
        return component->Designer();
    }
    std::shared_ptr<vbide::VBControl> Control(std::string_view name) { return Designer()->VBControls().Item(name); }
    // The control already has its new name when the hook starts, so the old name has to travel in
    // the Launch.
    void Rename(std::string_view from, std::string_view to) {
        auto control = Control(from);
        control->SetName(std::string(to));
        host::tools::Launch launch{vbe, std::string(from), control, {}};
        host::tools::Run("evtControlCoderHook_ItemRenamed", launch);
    }
    // The local pointer keeps the control alive once it has left the collection, so the hook can
    // still ask for its name.
    void Remove(std::string_view name) {
        auto control = Control(name);
        Designer()->VBControls().Remove(control);
        host::tools::Launch launch{vbe, {}, control, {}};
        host::tools::Run("evtControlCoderHook_ItemRemoved", launch);
    }
};

TEST_F(ControlEvents, EveryListLoadsAndAgreesWithTheIdeSignatures) {
    long lists = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(globals::AddInFolder()) / "Events")) {
        // Only the last extension is cut off: "My.Blank.txt" gives the ProgID "My.Blank".
        const std::string progId = entry.path().stem().string();
        SCOPED_TRACE(progId);
        const std::string bytes = ReadFile(entry.path());
        // Only the first line break is tested. In "Click()\r\n" the LF is at 8 and the pair at 7,
        // so 8 equals 7 + 1. In a file without line breaks npos + 1 wraps to 0, which differs from
        // npos, and the check fails.
        EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1);  // CR LF
        bool found = false;
        const auto events = modVBIDEFunctions::GetControlEvents(progId, found);
        ASSERT_TRUE(found);
        EXPECT_FALSE(events.empty());
        for (const auto& line : events) {
            const std::size_t open = line.find('(');
            ASSERT_NE(open, std::string::npos) << line;
            std::string parameters;
            ASSERT_TRUE(vbide::code_EventSignatures::Parameters(line.substr(0, open), parameters)) << line;
            // Rebuilt from the IDE's own parameter text, the line must match to the character; for
            // Click() that text is empty.
            EXPECT_EQ(line, line.substr(0, open) + "(" + parameters + ")");
        }
        ++lists;
    }
    // With hardly any files the loop would pass without having checked much, so a least number is
    // required.
    EXPECT_GE(lists, 10);
}

TEST_F(ControlEvents, OddProgIdsAndBlankListsAreHandled) {
    const fs::path folder = FreshFolder("qp-events");
    fs::create_directories(folder / "Events");
    // A list that exists but holds only blank lines: it counts as found and has no events.
    std::ofstream(folder / "Events" / "My.Blank.txt", std::ios::binary) << "  \r\n\r\n";
    // Blank lines are dropped, but the blank in front of " Click()" is kept.
    std::ofstream(folder / "Events" / "My.Spaced.txt", std::ios::binary) << "\r\n Click()\r\n\r\nDblClick()\r\n";
    // This file lies one level above Events. It has to exist, or "..\\x" and "../x" would be
    // reported as not found simply because nothing was there.
    std::ofstream(folder / "x.txt", std::ios::binary) << "Click()\r\n";
    const std::string saved = globals::AddInFolder();
    globals::SetAddInFolder(folder.string());
    struct Case {
        const char* progId;
        bool found;
        std::vector<std::string> events;
    };
    for (const Case& c : std::vector<Case>{{"My.Blank", true, {}},
                                           {"My.Spaced", true, {" Click()", "DblClick()"}},
                                           {"..\\x", false, {}},
                                           {"../x", false, {}},
                                           {"My.Missing", false, {}},
                                           {"NoDot", false, {}}}) {
        SCOPED_TRACE(c.progId);
        // Starts as the opposite of the expected value, so a call that leaves it untouched fails.
        bool found = !c.found;
        EXPECT_EQ(modVBIDEFunctions::GetControlEvents(c.progId, found), c.events);
        EXPECT_EQ(found, c.found);
    }
    globals::SetAddInFolder(saved);
    fs::remove_all(folder);
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(ControlEvents, RenameRewritesEveryWholeWordUseAndLeavesLongerNamesAlone) {
    vb::SaveSetting(globals::AppName, "Options", "gf3sdgsfg3sfg", "1");
    Rename("Text1", "txtInput");
    // the event procedures follow the control; Save_All is no event of a button and keeps its name; the
    // text of a string ("Text1") is the program's, no name of the control
    Rename("Save", "cmdSave");
    ExpectGeneratorsGolden(Text(Module("frmCoder")), "frmCoder_renamed.code.txt");

    // With the option at "0" the control still gets its new name on the designer, but no line of
    // code changes.
    vb::SaveSetting(globals::AppName, "Options", "gf3sdgsfg3sfg", "0");
    const std::string before = Text(Module("frmCoder"));
    Rename("txtInput", "txtOther");
    EXPECT_EQ(Text(Module("frmCoder")), before);
}

TEST_F(ControlEvents, RemovalAsksAndDeletesOnlyTheEventProcedures) {
    vb::SaveSetting(globals::AppName, "Options", "DeCoonDelC13", "True");
    vb::SaveSetting(globals::AppName, "Options", "OfDelCoDCon14", "True");
    user.AnswerMsgBox(forms::vbNo).AnswerMsgBox(forms::vbYes);
    const std::string before = Text(Module("frmCoder"));
    Remove("Save");
    // After No the code stays whole, although the control has already left the designer.
    EXPECT_EQ(Text(Module("frmCoder")), before);
    // An ASSERT, because the next lines read the first element.
    ASSERT_EQ(forms::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(forms::ShownMessageBoxes()[0].Prompt, "Remove the event procedures of control Save?");
    EXPECT_EQ(forms::ShownMessageBoxes()[0].Title, "Delete Event Code");

    // a control named like Save again, removed with Yes this time
    auto again = Designer()->VBControls().Add("VB.CommandButton");
    again->SetName("Save");
    Remove("Save");
    const std::string after = Text(Module("frmCoder"));
    EXPECT_EQ(after.find("Save_Click"), std::string::npos);
    // Save_All begins like an event procedure of Save but names no event of a button, and
    // Text1_Change belongs to another control, so both stay.
    EXPECT_NE(after.find("Private Sub Save_All()"), std::string::npos);
    EXPECT_NE(after.find("Private Sub Text1_Change()"), std::string::npos);
}

}  // namespace
}  // namespace generatorstest
