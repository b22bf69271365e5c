// The code of one control's event procedures made the code of another: names as the language reads
// them, and the member's index where one of the two controls is an array and the other is not.
#include <gtest/gtest.h>

#include <string>

#include "codereaders/ControlCode.h"
#include "platform/vb/CodePage.h"

namespace {

// One paste: the event code of the control from, and the text expected once it belongs to the
// control to. Only the target says whether it is an array; whether the source was one has to be
// read from the Index parameter in its code.
struct Paste {
    const char* behaviour;
    const char* code;
    const char* from;
    const char* to;
    bool toIsArray;
    const char* pasted;
};

// googletest finds this by the type of its argument, so it must stay in the same namespace as
// Paste. Failures then print the behaviour instead of the raw bytes of the struct.
void PrintTo(const Paste& row, std::ostream* os) { *os << row.behaviour; }

// The first row sets the limits of renaming. The name changes in code and in the comment, but not
// inside the string, not after a dot as in Combo1.cmd, and not in cmd_OK_Click, which only begins
// with the same letters. The array rows follow the parameter: onto a plain control opt(Index)
// loses its index, while opt(0) keeps it because it names a fixed member; onto an array member
// Index becomes the first parameter and each use of the control gets (Index), even after With.
const Paste kPastes[] = {
    {"TheControlAndItsProceduresTakeTheNewName",
     "Private Sub cmd_Click()\r\n    cmd.Caption = \"cmd\" ' cmd\r\n    cmd_OK_Click\r\n    Combo1.cmd = 1\r\nEnd Sub\r\n",
     "cmd", "cmdNew", false,
     "Private Sub cmdNew_Click()\r\n    cmdNew.Caption = \"cmd\" ' cmdNew\r\n    cmd_OK_Click\r\n    Combo1.cmd = 1\r\nEnd Sub\r\n"},
    {"AProcedureCalledByTheCopiedOneIsRenamedWithIt",
     "Private Sub cmd_Click()\r\n    cmd_GotFocus\r\nEnd Sub\r\nPrivate Sub cmd_GotFocus()\r\nEnd Sub\r\n", "cmd", "btn", false,
     "Private Sub btn_Click()\r\n    btn_GotFocus\r\nEnd Sub\r\nPrivate Sub btn_GotFocus()\r\nEnd Sub\r\n"},
    {"OntoAPlainControlTheOnlyParameterIndexGoes",
     "Private Sub opt_Click(Index As Integer)\r\n    opt(Index).Value = True\r\nEnd Sub\r\n", "opt", "optOne", false,
     "Private Sub optOne_Click()\r\n    optOne.Value = True\r\nEnd Sub\r\n"},
    {"OntoAPlainControlIndexGoesWithItsComma",
     "Private Sub opt_KeyPress(ByVal Index As Integer, KeyAscii As Integer)\r\n    KeyAscii = 0\r\nEnd Sub\r\n", "opt",
     "optOne", false, "Private Sub optOne_KeyPress(KeyAscii As Integer)\r\n    KeyAscii = 0\r\nEnd Sub\r\n"},
    {"OntoAPlainControlAnotherMemberKeepsItsIndex",
     "Private Sub opt_Click(Index As Integer)\r\n    opt(0).Value = True\r\nEnd Sub\r\n", "opt", "optOne", false,
     "Private Sub optOne_Click()\r\n    optOne(0).Value = True\r\nEnd Sub\r\n"},
    {"OntoAnArrayMemberIndexComesFirst",
     "Private Sub cmd_MouseUp(Button As Integer, Shift As Integer, X As Single, Y As Single)\r\n    cmd.Tag = Button\r\nEnd Sub\r\n",
     "cmd", "cmdMany", true,
     "Private Sub cmdMany_MouseUp(Index As Integer, Button As Integer, Shift As Integer, X As Single, Y As Single)\r\n"
     "    cmdMany(Index).Tag = Button\r\nEnd Sub\r\n"},
    {"OntoAnArrayMemberAnEventWithoutParametersTakesIndex",
     "Private Sub cmd_Click()\r\n    With cmd\r\n        .Tag = 1\r\n    End With\r\nEnd Sub\r\n", "cmd", "cmdMany", true,
     "Private Sub cmdMany_Click(Index As Integer)\r\n    With cmdMany(Index)\r\n        .Tag = 1\r\n    End With\r\nEnd Sub\r\n"},
    {"FromArrayToArrayTheIndexStays",
     "Private Sub opt_Click(Index As Integer)\r\n    opt(Index).Value = True\r\nEnd Sub\r\n", "opt", "optMany", true,
     "Private Sub optMany_Click(Index As Integer)\r\n    optMany(Index).Value = True\r\nEnd Sub\r\n"},
};

class PastedCode : public ::testing::TestWithParam<Paste> {};

TEST_P(PastedCode, IsTheCodeOfTheControlItIsPastedOn) {
    const Paste& row = GetParam();
    // The fixture class has the same name as the function under test, so the call must keep its
    // namespace. The code page is passed explicitly, which keeps the result independent of the
    // machine's own.
    EXPECT_EQ(controlcode::PastedCode(vb::CodePage::Windows1252(), row.code, row.from, row.to, row.toIsArray), row.pasted);
}

// The behaviour text becomes part of the test's name, so each must be unique and consist of
// letters, digits and underscores only; a blank in one would make googletest reject the name.
INSTANTIATE_TEST_SUITE_P(Rows, PastedCode, ::testing::ValuesIn(kPastes),
                         [](const auto& info) { return std::string(info.param.behaviour); });

}  // namespace
