// A loaded copy of tests/fixtures/editoraids/Aids (Module1, Class1, Form1 with Text1, Text2 and
// Text10) in the IDE (tests/support/IdeOnCopy.h).
#pragma once

#include "editing/EditingFixture.h"
#include "platform/forms/CommonControls.h"
#include "platform/forms/Form.h"
#include "platform/forms/User.h"
#include "platform/vbide/designer/Designer.h"
#include "support/IdeOnCopy.h"

namespace aidstest {

using namespace editingtest;

// Opens a copy of the Aids project for each test and lets the test reach its components by name.
// Usually SetCode prepares a module, Activate makes it the target of the tool under test, and Text
// or CaretOf reads the result. The helpers use the IDE and project set up by SetUp, so a derived
// fixture that overrides SetUp must call this one first.
class AidsTest : public testsupport::IdeOnCopy {
protected:
    AidsTest() : IdeOnCopy(nullptr, "qp-editoraids") {}
    void SetUp() override {
        IdeOnCopy::SetUp();
        OpenCopy(Fixture("editoraids/Aids"));
    }

    vbide::CodeModule& Module(std::string_view name) { return *Component(name).CodeModule(); }

    // Makes the module's pane the active one, selects its component and puts the selection there.
    vbide::CodeModule& Activate(std::string_view name, long line, long column = 1, long endLine = -1,
                                long endColumn = -1) {
        vbide::CodeModule& m = Module(name);
        auto pane = m.CodePane();
        pane->Show();
        vbe->SetSelectedVBComponent(project->VBComponents()->Item(name));
        pane->SetSelection(line, column, endLine < 0 ? line : endLine, endColumn < 0 ? column : endColumn);
        return m;
    }

    struct Caret {
        long line = 0, column = 0;
        bool operator==(const Caret&) const = default;
    };
    Caret CaretOf(vbide::CodeModule& m) {
        long l1 = 0, c1 = 0, l2 = 0, c2 = 0;
        m.CodePane()->GetSelection(l1, c1, l2, c2);
        // Both ends must meet: a selected range fails the test here.
        EXPECT_EQ(l1, l2);
        EXPECT_EQ(c1, c2);
        return {l1, c1};
    }

    static std::string Text(vbide::CodeModule& m) { return m.CountOfLines() ? m.Lines(1, m.CountOfLines()) : ""; }

    void SetCode(std::string_view name, const std::vector<std::string>& lines) {
        vbide::CodeModule& m = Module(name);
        if (m.CountOfLines()) m.DeleteLines(1, m.CountOfLines());
        m.InsertLines(1, vb::Join(lines, vb::vbCrLf));
    }

    // Makes the component's file read-only on disk.
    void MakeReadOnly(std::string_view name) {
        // Takes away the three write bits and leaves the other permissions alone.
        fs::permissions(Component(name).FileNames(1), fs::perms::owner_write | fs::perms::group_write |
                                                          fs::perms::others_write,
                        fs::perm_options::remove);
    }
};

}  // namespace aidstest
