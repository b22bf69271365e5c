// End to end: the form tools and the renames of the built qorvexplim on copies of
// tests/fixtures/vb6/designers, a project of small forms in shapes real designers have: a form and its
// companion named with a letter of the code page (F\xf3rm1 in the project and the form, UTF-8 on disk),
// companions missing or torn, properties that name other controls (an SSTab's tabs, image lists, a
// buddy, a data source), arrays, left-over event procedures, names with the code page's letters,
// procedures without a blank line between them; beside it AllForms, two forms under one standard.
//
// Every row runs its steps three times: under --dry-run (the patch, applied with git apply to another
// copy, must give the bytes the real run saves, companions included), for real, and again under
// --dry-run, which must find nothing to change (a rename, which cannot run twice, by an open alone).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "HostRun.h"

namespace {

namespace fs = std::filesystem;
using hostrun::Read;
using Files = std::map<std::string, std::string>;

// The Add-Ins items the rows click, off on first run.
const char* const kMenuItems[] = {"wjg7sfg323fsdgsdfgnM164", "dsgsdfg567sdfgnM164"};

// What a row expects of a file after the run ("out"/"err": the run's output and messages; "written": the
// files the run wrote into the folder OUT names).
using hostrun::Expect;
using hostrun::Holds;
using hostrun::Lacks;

// One naming standard that SetUp stores before the row runs. The rules in the table give a prefix
// for the Name of a control type: with {"Designers", "CommandButton", "Name", "btn"} the row
// expects cmdOK to become btnOK, and with "cmd" for the project AllForms it expects Command1 to
// become cmdCommand1.
struct Standard {
    // The four strings go unescaped into the text of a .reg file: project and className as the
    // last two parts of the key, property and value as the quoted pair under it. Keep quotes and
    // backslashes out of them. project is the bare project name, such as "Names" for
    // Names/Names.vbp.
    std::string project, className, property, value;
};

// One case of the table. Rows are written as positional initialisers, so the order of the fields
// matters: a new field belongs at the end with a default, as one put in between would shift the
// values of the rows that fill the later fields. A row that needs a late field spells out those
// before it, which is why many rows carry {} for options and standards just to reach repeatable.
struct Row {
    // Serves as the test's name and as part of the name of its scratch folder. GoogleTest takes
    // letters, digits and underscores here and wants each name once in the table.
    const char* behaviour;
    // A step that ends in " OUT" gets the path of the row's output folder in place of that word;
    // see Run.
    std::vector<std::string> steps;
    // Each entry names a place and a text that must or must not be there. The place is "out",
    // "err", "written" or else a path below the project copy, such as "Names/frmMain.frm". File
    // names are spelled as on disk, in UTF-8, while the texts hold the bytes of the code page.
    std::vector<Expect> expects;
    // The exit status that both the dry run and the real run must give. Anything but 0 also
    // changes what is checked afterwards: the files must equal the fixture, and neither the patch
    // nor the second run is looked at.
    int status = 0;
    // Relative to the designers folder. The folder part counts too: the patch is applied in the
    // folder that holds this file, so "Names/Names.vbg" is patched in Names.
    const char* project = "Designers.vbp";
    std::vector<std::pair<std::string, std::string>> options = {};  // Options values set before the run
    std::vector<Standard> standards = {};
    // False where the first run takes away what the steps need: after "rename-control frmRefs
    // imlIcons ilsIcons" there is no imlIcons left to rename. The flag has no effect when again is
    // filled or when the row expects a failure.
    bool repeatable = true;  // the steps can run again (and then change nothing)
    std::vector<std::string> again = {};  // what runs again in their place, when not the steps
};

// GoogleTest finds this by argument-dependent lookup when it prints the parameter, so it has to
// stay in the namespace of Row. Without it a failing row would be shown as a dump of the struct's
// bytes.
void PrintTo(const Row& row, std::ostream* os) { *os << row.behaviour; }

// Maps each file's path, relative to the folder, to its bytes. As the paths are relative, the
// snapshots of two copies in different places can be compared with ==, and a file that is missing,
// added or changed in one byte makes them differ. The map sorts by path, so the order in which the
// directory is read has no influence. An empty folder leaves no trace in the result.
Files Snapshot(const fs::path& folder) {
    Files files;
    // Recursive because the fixture holds projects in folders of their own, among them AllForms,
    // Names and Names/Client; a change there would go unseen in a flat listing.
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files[e.path().lexically_relative(folder).generic_string()] = Read(e.path());
    return files;
}

// The length shows in the numbers the first row expects. A text record is a 4-byte little-endian
// length and the text: 150 is 0x96, hence "\x96\0\0\0", and a record takes 154 bytes, so two tips
// lie at 00BA and 0154, 0x9A apart. The icon's record (0x18 bytes after its length) ends at 001C,
// where the caption starts. Another length here means new offsets in that row. It has to stand
// above kRows, whose initialiser uses it.
const std::string kLongTip(150, 'x');
// Options for the rows that expect a rename to reach the code as well. Without them the designer
// lines alone follow: the SSTab row renames cmdOK to btnOK in its tab and still expects "Private
// Sub cmdOK_Click()". The option names are the program's own keys and must be kept letter for
// letter.
std::vector<std::pair<std::string, std::string>> RenameInCode() {
    return {{"SCCo128ol168", "True"}, {"gf3sdgsfg3sfg", "1"}};
}

// Options for the rows that remove a control and expect its event procedures to go with it. The
// first key is the one RenameInCode sets too; the second makes the difference between the two
// lists.
std::vector<std::pair<std::string, std::string>> DeleteCode() {
    return {{"SCCo128ol168", "True"}, {"DeCoonDelC13", "1"}};
}

// Copies the code of one control of frmPaste and pastes it onto another (CONTROL a name or name(index)).
std::vector<std::string> CopyAndPaste(const std::string& from, const std::string& fromName, const std::string& to) {
    // from and to go into the "controls" step and may carry an index, while the menu captions take
    // the bare name: for the array member it is "cmdArr(1)" in the selection and "Controls/Copy
    // cmdArr Code" in the menu. The Paste item is named after the source, not after the control it
    // pastes onto, so fromName is used in both clicks. The target must be selected between them.
    // The rows that copy and paste also set the option SAD93ol168.
    return {"select frmPaste", "controls frmPaste " + from, "click \"Controls/Copy " + fromName + " Code\"",
            "controls frmPaste " + to, "click \"Controls/Paste " + fromName + " Code\""};
}

// Sets one property through the updater's dialog, without selecting controls first; for Form1 the
// row expects two controls to get the text. The value is put between double quotes in the step, so
// it must not hold one itself.
std::vector<std::string> MassUpdate(const std::string& form, const std::string& property, const std::string& value) {
    return {"select " + form, "click 'Add-Ins/Mass Property Updater'", "choose cboProps " + property,
            "set txtValue \"" + value + "\"", "press cmdUpdate", "press cmdClose"};
}

// The report of Set to Standards alone: what runs again after the rows are set.
std::vector<std::string> StandardsReport(const std::string& form, bool allForms = false) {
    // Leaves the window open with its report shown, because SetToStandards adds its steps to this
    // list. Used alone as the second run it presses nothing that sets a property, so the dry run
    // has to print an empty patch.
    std::vector<std::string> steps = {"select " + form, "click 'Add-Ins/Standards Monitor'"};
    // Has to come before cmdReport, so that the report is made for the wider choice. With it the
    // form in the select step is just the starting point: the row selects frmOne and expects
    // changes in frmTwo too.
    if (allForms) steps.push_back("choose cboFormType \"All Forms in Project\"");
    steps.push_back("press cmdReport");
    return steps;
}

// rows is how many lines of the report get selected, counted from the first, and has to fit what
// the row's standards produce on that form. It is not always the number of controls renamed: for
// the array optKind one selected line is expected to rename both members. The button is pressed
// once, for the whole selection.
std::vector<std::string> SetToStandards(const std::string& form, int rows, bool allForms = false) {
    std::vector<std::string> steps = StandardsReport(form, allForms);
    // Picks the first line by its position; the loop then extends the selection by rows - 1
    // presses. For rows = 2 that is one press, for rows = 1 none.
    steps.push_back("choose lvwReport #1");
    for (int k = 1; k < rows; ++k) steps.push_back("key 40 1");  // Shift+Down: the next row too
    steps.push_back("press cmdSetToStandards");
    return steps;
}

// Texts are compared byte by byte, so lines end in \r\n and letters of the code page are hex
// escapes. A hex escape takes in all hex digits after it: "\xf3rm1" works since r is none, but
// before a letter from a to f or a digit the literal has to be split. Record bytes hold zeros and
// need the std::string constructor with a length, as a plain literal would end at the first zero;
// "\x9b\0\0\0&Before the quarter" is 4 + 19 = 23 bytes. 0x9b is the caption's former 154 plus the
// new "&".
const Row kRows[] = {
    // ---- one companion per file on disk, whatever the spelling ----------------------------------------
    {"ALongTextGoesIntoTheCompanionTheFormNamesInTheCodePage",
     MassUpdate("Form1", "ToolTipText", kLongTip),
     {Holds("F\xC3\xB3rm1.frm", "      ToolTipText     =   $\"F\xf3rm1.frx\":00BA\r\n"),
      Holds("F\xC3\xB3rm1.frm", "      ToolTipText     =   $\"F\xf3rm1.frx\":0154\r\n"),
      Holds("F\xC3\xB3rm1.frm", "   Icon            =   \"F\xf3rm1.frx\":0000\r\n"),
      Holds("F\xC3\xB3rm1.frm", "      Caption         =   $\"F\xf3rm1.frx\":001C\r\n"),
      Lacks("F\xC3\xB3rm1.frm", "F\xC3\xB3rm1.frx"),
      // the icon and the caption keep their records, the tips follow them
      Holds("F\xC3\xB3rm1.frx", std::string("\x18\0\0\0lt\0\0\x10\0\0\0", 12)),
      Holds("F\xC3\xB3rm1.frx", "the stock count matches the books." + std::string("\x96\0\0\0", 4) + kLongTip)}},
    {"AnAccessKeyInACaptionRecordKeepsTheFormsOtherRecords",
     {"select Form1", "click 'Add-Ins/Auto Access Keys'", "press cmdAutoAccessKeys", "press cmdSet"},
     {Holds("F\xC3\xB3rm1.frm", "      Caption         =   $\"F\xf3rm1.frx\":001C\r\n"),
      Holds("F\xC3\xB3rm1.frx", std::string("\x18\0\0\0lt\0\0\x10\0\0\0", 12)),
      Holds("F\xC3\xB3rm1.frx", std::string("\x9b\0\0\0&Before the quarter", 23))}},
    {"AMissingCompanionIsNamedWhenATextNeedsARecord",
     MassUpdate("frmNoFrx", "ToolTipText", kLongTip),
     {Holds("out", "The ToolTipText of cmdGo cannot be written to frmNoFrx.frx, the companion of frmNoFrx: the file "
                   "cannot be read")},
     1},
    {"ACompanionWhoseRecordsDoNotFitIsNamedWhenATextNeedsARecord",
     MassUpdate("frmTorn", "ToolTipText", kLongTip),
     {Holds("out", "The ToolTipText of lblTotal cannot be written to frmTorn.frx, the companion of frmTorn: its "
                   "records do not fit the references of frmTorn's lines")},
     1},

    // ---- a rename follows every property that names the control ----------------------------------------
    {"RenamingAnImageListRenamesItInTheListViewAndTheToolbar",
     {"rename-control frmRefs imlIcons ilsIcons"},
     {Holds("frmRefs.frm", "      Icons           =   \"ilsIcons\"\r\n      SmallIcons      =   \"ilsIcons\"\r\n"),
      Holds("frmRefs.frm", "      ImageList       =   \"ilsIcons\"\r\n      DisabledImageList=   \"ilsIcons\"\r\n"
                           "      HotImageList    =   \"ilsIcons\"\r\n"),
      Lacks("frmRefs.frm", "imlIcons")},
     0, "Designers.vbp", {}, {}, false},
    {"RenamingABuddyRenamesItInItsUpDown",
     {"rename-control frmRefs txtCount txtAmount"},
     {Holds("frmRefs.frm", "      BuddyControl    =   \"txtAmount\"\r\n"), Lacks("frmRefs.frm", "txtCount")},
     0, "Designers.vbp", {}, {}, false},
    {"RenamingADataControlRenamesItInTheControlsBoundToIt",
     {"rename-control frmRefs datOrders datSales"},
     {Holds("frmRefs.frm", "      DataSource      =   \"datSales\"\r\n"), Lacks("frmRefs.frm", "datOrders")},
     0, "Designers.vbp", {}, {}, false},
    {"ANameRuleRenamesTheControlsOfAnSSTabInItsTabs",
     SetToStandards("frmRefs", 2),
     {Holds("frmRefs.frm", "      Tab(0).Control(0)=   \"btnOK\"\r\n"), Holds("frmRefs.frm", "      Tab(1).Control(0)=   \"btnHelp\"\r\n"),
      Holds("frmRefs.frm", "Private Sub cmdOK_Click()"), Holds("out", "Form matches your standards!")},
     0, "Designers.vbp", {}, {{"Designers", "CommandButton", "Name", "btn"}}, true, StandardsReport("frmRefs")},
    {"ANameRuleRenamesTheMembersOfAnArrayInTheirTab",
     SetToStandards("frmRefs", 1),
     {Holds("frmRefs.frm", "      Tab(0).Control(1)=   \"radKind(0)\"\r\n      Tab(0).Control(2)=   \"radKind(1)\"\r\n"),
      Lacks("frmRefs.frm", "optKind")},
     0, "Designers.vbp", {}, {{"Designers", "OptionButton", "Name", "rad"}}, true, StandardsReport("frmRefs")},

    // ---- an array never joins another array of the new name --------------------------------------------
    {"ANameRuleThatWouldJoinAnotherArrayRefusesTheWholeArrayAndSaysSo",
     SetToStandards("frmArrays", 2),
     {Holds("out", "These properties could not be set to your standards:"),
      Holds("out", "frmArrays Label1(0) Name: the control array Label1 keeps its name: none of its 2 members is "
                   "renamed, as lblLabel1(5) already has the name lblLabel1"),
      Lacks("out", "Form matches your standards!")},
     0, "Designers.vbp", RenameInCode(), {{"Designers", "Label", "Name", "lbl"}}},

    // ---- rename-control and remove-control name a member of an array ------------------------------------
    {"RenameControlRenamesTheArrayMemberItNames",
     {"rename-control frmArrays Label1(1) lblSecond"},
     {Holds("frmArrays.frm", "   Begin VB.Label lblSecond \r\n      Caption         =   \"Second\"\r\n"),
      Holds("frmArrays.frm", "   Begin VB.Label Label1 \r\n      Caption         =   \"First\"\r\n")},
     0, "Designers.vbp", {}, {}, false},
    {"ABareArrayNameMeansItsFirstMemberAndTheRunSaysSo",
     {"rename-control frmArrays Label1 lblFirst"},
     {Holds("frmArrays.frm", "   Begin VB.Label lblFirst \r\n      Caption         =   \"First\"\r\n"),
      Holds("frmArrays.frm", "   Begin VB.Label Label1 \r\n      Caption         =   \"Second\"\r\n"),
      Holds("err", "Label1 is a control array of 2 members on frmArrays: the step takes Label1(0), its first; name "
                   "another as Label1(INDEX)")},
     0, "Designers.vbp", {}, {}, false},
    {"RemoveControlRemovesTheArrayMemberItNames",
     {"remove-control frmArrays Label1(1)"},
     {Lacks("frmArrays.frm", "\"Second\""), Holds("frmArrays.frm", "\"First\"")},
     0, "Designers.vbp", {}, {}, false},
    {"AStepOnAControlThatIsNotThereSaysSoInASentence",
     {"rename-control frmArrays Nope lblNope"},
     {Holds("err", "there is no control \"Nope\" on frmArrays")},
     1},
    {"ANameTheDesignerRefusesIsSaidInASentence",
     {"rename-control frmArrays Label1(0) 1st"},
     {Holds("err", "the designer of frmArrays refuses rename-control: ")},
     1},

    // ---- the rename in code -----------------------------------------------------------------------------
    {"RenamingInCodeOverAllFormsRenamesTheCodeOfTheFormThatHoldsTheControl",
     SetToStandards("frmOne", 2, true),
     {Holds("AllForms/frmTwo.frm", "Private Sub cmdCommand1_Click()\r\n    cmdCommand1.Caption = \"Pressed\"\r\n"),
      Holds("AllForms/frmOne.frm", "Private Command1 As String\r\n"),
      Holds("AllForms/frmOne.frm", "Private Sub cmdCommand2_Click()\r\n    Command1 = \"Two\"\r\n"),
      Holds("out", "Project matches your standards!")},
     0, "AllForms/AllForms.vbp", RenameInCode(), {{"AllForms", "CommandButton", "Name", "cmd"}}, true,
     StandardsReport("frmOne", true)},
    {"RenamingOntoTheNameOfLeftOverEventProceduresStopsAndSaysSo",
     {"rename-control frmRenames cmdOld cmdNew"},
     {Holds("out", "The code of frmRenames is not renamed: it holds event procedures of cmdNew already "
                   "(cmdNew_Click), and the code that names cmdOld would give a second procedure of one name.")},
     1, "Designers.vbp", RenameInCode()},
    {"RenamingOntoANameWhoseLeftOverProceduresAreOfOtherEventsRenamesTheCode",
     {"rename-control frmRenames txtAbrev cmdNew"},
     {Holds("frmRenames.frm", "Private Sub cmdNew_KeyPress(KeyAscii As Integer)\r\n"),
      Holds("frmRenames.frm", "Private Sub cmdNew_Click()\r\n")},
     0, "Designers.vbp", RenameInCode(), {}, false},
    {"RenamingInCodeLeavesTheTextOfStringLiteralsAlone",
     {"rename-control frmRenames cmdSay cmdTalk"},
     {Holds("frmRenames.frm", "Private Sub cmdTalk_Click()\r\n    MsgBox \"cmdSay was pressed\"\r\n"
                              "    cmdTalk.Caption = \"Said\"\r\n"
                              // but a procedure's name in one, as an error handler's source names it
                              "    Err.Source = \"frmRenames.cmdTalk_Click\"\r\n")},
     0, "Designers.vbp", RenameInCode(), {}, false},
    {"RenamingInCodeFindsEventProceduresInAnyLetterCase",
     {"rename-control frmRenames txtAbrev txtAbbrev"},
     {Holds("frmRenames.frm", "Private Sub txtAbbrev_KeyPress(KeyAscii As Integer)\r\n"), Lacks("frmRenames.frm", "Abrev_")},
     0, "Designers.vbp", RenameInCode(), {}, false},
    {"RenamingInCodeTakesTheCodePagesLettersForPartsOfAWord",
     {"rename-control frmRenames lblA lblB"},
     {Holds("frmRenames.frm", "Private Sub lblB_Click()\r\n    lblB.Caption = lblA\xf1o.Caption\r\n"),
      Holds("frmRenames.frm", "Private Sub lblA\xf1o_Click()\r\n    lblA\xf1o.Caption = \"A\"\r\n")},
     0, "Designers.vbp", RenameInCode(), {}, false},
    {"RenamingAOneLetterNameLeavesTheWordsAndStringsThatHoldItAlone",
     {"rename-control frmRenames s fraSure"},
     {Holds("frmRenames.frm", "    If MsgBox(\"\xbf Est\xe1s seguro?\", vbYesNo) = vbYes Then fraSure.Caption = \"S\xed\"\r\n")},
     0, "Designers.vbp", RenameInCode(), {}, false},

    // ---- a rename in code follows the names as the language reads them (Names/Names.vbp) --------------------
    {"RenamingAControlRenamesItInTheOtherFormsAndModulesOfTheProject",
     {"rename-control frmMain Text1 txtName"},
     {Holds("Names/frmOther.frm", "    frmMain.txtName.Text = \"Other\"\r\n    With frmMain\r\n        .txtName.SelStart = 0\r\n"),
      Holds("Names/modMain.bas", "    frmMain.txtName.Text = \"\"\r\n    frmMain!txtName.Locked = True\r\n"),
      Holds("Names/modMain.bas", "    f.txtName.Tag = \"Text1\"\r\n"), Lacks("out", "These places may name"),
      // a local of that name, a comment and a string are no names of the control
      Holds("Names/modMain.bas", "    Dim Text1 As String\r\n    Text1 = \"local\"\r\n"),
      Holds("Names/frmMain.frm", "Private Sub txtName_Change()\r\n    Dim List As String\r\n    ' copy Text1 into the list\r\n"
                                 "    List = txtName.Text & Combo1.List(0)\r\n    Me.txtName.SelStart = 0\r\n"
                                 "    Label1(1).Caption = \"Text1\"\r\n    With Me\r\n        .txtName.Locked = False\r\n")},
     0, "Names/Names.vbp", RenameInCode(), {}, false},
    {"RenamingAControlInAGroupLeavesTheOtherProjectsControlsAndSaysWhatItCannotTell",
     {"rename-control frmMain Text1 txtName"},
     {Holds("Names/modMain.bas", "    frmMain.txtName.Text = \"\"\r\n"),
      Holds("Names/Client/frmClient.frm", "Private Sub Text1_Change()\r\n    Text1.Tag = frmClient.Text1.Text\r\n"),
      Holds("Names/Client/modClient.bas", "    frmClient.Text1.Text = \"\"\r\n    With frmClient\r\n        .Text1.Locked = True\r\n"),
      Holds("Names/Client/modClient.bas", "    f.Text1.Text = \"\"\r\n    CallByName f, \"Text1\", VbLet, \"Any\"\r\n"
                                          "    Forms(0).Text1.Text = \"\"\r\n"),
      Holds("out", "These places may name Text1 in a way the code does not tell (an object of no known type, a name "
                   "in a string), and keep the name it had:\n"),
      Holds("out", "  modClient line 11: f.Text1.Text = \"\"\n  modClient line 12: CallByName f, \"Text1\", VbLet, \"Any\"\n"
                   "  modClient line 13: Forms(0).Text1.Text = \"\"\n")},
     0, "Names/Names.vbg", RenameInCode(), {}, false},
    {"SetToStandardsRenamesInTheOtherModulesAndAnActiveXControlsEvents",
     SetToStandards("frmMain", 2),
     {Holds("Names/frmOther.frm", "    frmMain.txtText1.Text = \"Other\"\r\n    With frmMain\r\n        .txtText1.SelStart = 0\r\n"),
      Holds("Names/modMain.bas", "    frmMain!txtText1.Locked = True\r\n"),
      Holds("Names/frmMain.frm", "Private Sub txtText1_Change()\r\n"),
      Holds("Names/frmMain.frm", "Private Sub wsksck_DataArrival(ByVal bytesTotal As Long)\r\n    Dim s As String\r\n"
                                 "    wsksck.GetData s\r\n"),
      Holds("Names/frmMain.frm", "Private Sub wsksck_Close()\r\n    wsksck.Close\r\n")},
     0, "Names/Names.vbp", RenameInCode(), {{"Names", "TextBox", "Name", "txt"}, {"Names", "Winsock", "Name", "wsk"}}, true,
     StandardsReport("frmMain")},
    {"SetToStandardsRenamesAnArraysCodeWithItsLastMember",
     SetToStandards("frmMain", 2),
     {Holds("Names/frmMain.frm", "Private Sub lblLabel1_Click(Index As Integer)\r\n    lblLabel1(Index).Caption = \"Clicked\"\r\n"),
      Holds("Names/frmMain.frm", "    lblLabel1(1).Caption = \"Text1\"\r\n"), Lacks("Names/frmMain.frm", " Label1"),
      Holds("Names/frmMain.frm", "    With lblBig\r\n")},
     0, "Names/Names.vbp", RenameInCode(), {{"Names", "Label", "Name", "lbl"}}, true, StandardsReport("frmMain")},
    {"RenamingAControlLeavesTheMembersOfOtherObjectsOfItsName",
     {"rename-control frmMain List lstItems"},
     {Holds("Names/frmMain.frm", "    List = Text1.Text & Combo1.List(0)\r\n"),
      Holds("Names/frmMain.frm", "    lstItems.AddItem Text1.Text\r\n"),
      // a member of a control whose type is known is that control's: nothing to tell
      Lacks("out", "These places may name")},
     0, "Names/Names.vbp", RenameInCode(), {}, false},
    {"RenamingAControlLeavesAnotherFormsControlOfItsName",
     {"rename-control frmMain FG grdSerial"},
     {Holds("Names/frmOther.frm", "    FG.Row = frmMain.grdSerial.Row\r\n"),
      Holds("Names/frmOther.frm", "        .grdSerial.Col = FG.Col\r\n"), Holds("Names/frmMain.frm", "    grdSerial.Row = 1\r\n")},
     0, "Names/Names.vbp", RenameInCode(), {}, false},
    {"RenamingAnActiveXControlRenamesItsEventProcedures",
     {"rename-control frmMain sck sckServer"},
     {Holds("Names/frmMain.frm", "Private Sub sckServer_DataArrival(ByVal bytesTotal As Long)\r\n    Dim s As String\r\n"
                                 "    sckServer.GetData s\r\n"),
      Holds("Names/frmMain.frm", "Private Sub sckServer_Close()\r\n    sckServer.Close\r\n")},
     0, "Names/Names.vbp", RenameInCode(), {}, false},
    {"RenamingAControlLeavesTheProceduresOfAControlWhoseNameStartsWithIt",
     {"rename-control frmMain cmd cmdGo"},
     {Holds("Names/frmMain.frm", "Private Sub cmdGo_Click()\r\n    cmdGo.Caption = \"Went\"\r\n    cmd_OK_Click\r\n"),
      Holds("Names/frmMain.frm", "Private Sub cmd_OK_Click()\r\n    cmd_OK.Caption = \"Done\"\r\n")},
     0, "Names/Names.vbp", RenameInCode(), {}, false},
    {"RenamingAControlRenamesItsProceduresCallsAndTheirNamesInStrings",
     {"rename-control frmMain cmd_OK cmdOK"},
     {Holds("Names/frmMain.frm", "    cmdOK_Click\r\nEnd Sub\r\n\r\nPrivate Sub cmdOK_Click()\r\n    cmdOK.Caption = \"Done\"\r\n"
                                 "    Err.Source = \"frmMain.cmdOK_Click\"\r\n")},
     0, "Names/Names.vbp", RenameInCode(), {}, false},
    {"RenamingOneMemberOfAnArrayLeavesTheCodeOfTheOthers",
     {"rename-control frmMain Label1(1) lblSecond"},
     {Holds("Names/frmMain.frm", "Private Sub Label1_Click(Index As Integer)\r\n    Label1(Index).Caption = \"Clicked\"\r\n"),
      Holds("Names/frmMain.frm", "    Label1(1).Caption = \"Text1\"\r\n")},
     0, "Names/Names.vbp", RenameInCode(), {}, false},
    {"RenamingAControlInANestedWithRenamesOnlyItsOwnNames",
     {"rename-control frmMain lblBig lblLarge"},
     {Holds("Names/frmMain.frm", "    With lblLarge\r\n        .Left = 0\r\n        With chk\r\n            .Left = lblLarge.Left\r\n")},
     0, "Names/Names.vbp", RenameInCode(), {}, false},
    {"RenamingAnImageListRenamesItInTheColumnHeadersOfAListView",
     {"rename-control frmMain ImageList1 ilsIcons"},
     {Holds("Names/frmMain.frm", "      Icons           =   \"ilsIcons\"\r\n"),
      Holds("Names/frmMain.frm", "      ColHdrIcons     =   \"ilsIcons\"\r\n"), Lacks("Names/frmMain.frm", "ImageList1")},
     0, "Names/Names.vbp", {}, {}, false},

    // ---- a removed control takes its code and the form's references to it along ---------------------------
    {"RemovingAnActiveXControlDeletesItsEventProcedures",
     {"remove-control frmMain sck"},
     {Lacks("Names/frmMain.frm", "sck_"), Holds("Names/frmMain.frm", "    cmd_OK.Caption = \"Done\"\r\n"),
      Holds("Names/frmMain.frm", "    FG.Row = 1\r\nEnd Sub\r\n")},
     0, "Names/Names.vbp", DeleteCode(), {}, false},
    {"RemovingAControlLeavesTheProceduresOfAControlWhoseNameStartsWithIt",
     {"remove-control frmMain cmd"},
     {Lacks("Names/frmMain.frm", "Private Sub cmd_Click()"), Holds("Names/frmMain.frm", "Private Sub cmd_OK_Click()\r\n")},
     0, "Names/Names.vbp", DeleteCode(), {}, false},
    {"RemovingAControlTakesItOutOfItsTabsList",
     {"remove-control frmRefs cmdOK"},
     {Holds("frmRefs.frm", "      Tab(0).ControlEnabled=   -1  'True\r\n      Tab(0).Control(0)=   \"optKind(0)\"\r\n"
                           "      Tab(0).Control(1)=   \"optKind(1)\"\r\n      Tab(0).ControlCount=   2\r\n"),
      Lacks("frmRefs.frm", "cmdOK")},
     0, "Designers.vbp", DeleteCode(), {}, false},
    {"RemovingAnArrayMemberTakesItOutOfItsTabsListAndKeepsTheOthersFlags",
     {"remove-control frmRefs optKind(0)"},
     {Holds("frmRefs.frm", "      Tab(0).Control(0)=   \"cmdOK\"\r\n      Tab(0).Control(0).Enabled=   0   'False\r\n"
                           "      Tab(0).Control(1)=   \"optKind(1)\"\r\n      Tab(0).ControlCount=   2\r\n"),
      Lacks("frmRefs.frm", "optKind(0)")},
     0, "Designers.vbp", DeleteCode(), {}, false},
    {"RemovingATabsFirstControlMovesTheNextOneUpWithItsFlag",
     {"remove-control frmRefs cmdHelp"},
     {Holds("frmRefs.frm", "      Tab(1).ControlEnabled=   0   'False\r\n      Tab(1).Control(0)=   \"txtNote\"\r\n"
                           "      Tab(1).Control(0).Enabled=   0   'False\r\n      Tab(1).ControlCount=   1\r\n"),
      Lacks("frmRefs.frm", "Tab(1).Control(1)")},
     0, "Designers.vbp", DeleteCode(), {}, false},
    {"RemovingEveryControlButOneOfTheTabsLeavesTheirCounts",
     {"remove-control frmRefs cmdHelp", "remove-control frmRefs txtNote", "remove-control frmRefs optKind(1)",
      "remove-control frmRefs cmdOK"},
     {Holds("frmRefs.frm", "      Tab(0).ControlEnabled=   -1  'True\r\n      Tab(0).Control(0)=   \"optKind(0)\"\r\n"
                           "      Tab(0).ControlCount=   1\r\n      TabCaption(1)   =   \"More\"\r\n"
                           "      Tab(1).ControlEnabled=   0   'False\r\n      Tab(1).ControlCount=   0\r\n")},
     0, "Designers.vbp", DeleteCode(), {}, false},
    {"RemovingAnImageListTakesItOutOfTheControlsThatDrawFromIt",
     {"remove-control frmRefs imlIcons"},
     {Lacks("frmRefs.frm", "imlIcons"), Holds("frmRefs.frm", "      _Version        =   393217\r\n      NumItems        =   0\r\n")},
     0, "Designers.vbp", DeleteCode(), {}, false},
    {"RemovingADataControlTakesItOutOfTheControlsBoundToIt",
     {"remove-control frmRefs datOrders"},
     {Lacks("frmRefs.frm", "datOrders"), Holds("frmRefs.frm", "      DataField       =   \"Customer\"\r\n      Height          =   285\r\n")},
     0, "Designers.vbp", DeleteCode(), {}, false},

    // ---- Auto Declare declares what the language finds undeclared (Names/Names.vbp) ------------------------
    // strUser is modMain's public variable and strTitle the form's own: a local of either name would hide it.
    {"AutoDeclareDeclaresOnlyWhatNoModuleOfTheProjectDeclares",
     {"caret frmOther 15 12", "hotkey Ctrl+Alt+A", "caret frmOther 15 23", "hotkey Ctrl+Alt+A", "caret frmOther 16 12",
      "hotkey Ctrl+Alt+A"},
     {Holds("Names/frmOther.frm", "Private Sub Form_Click()\r\n\r\nDim strNote As String\r\n\r\n    strUser = strTitle\r\n"),
      Lacks("Names/frmOther.frm", "Dim strUser"), Lacks("Names/frmOther.frm", "Dim strTitle")},
     0, "Names/Names.vbp", {}, {}, true,
     {"caret frmOther 17 12", "hotkey Ctrl+Alt+A", "caret frmOther 17 23", "hotkey Ctrl+Alt+A", "caret frmOther 18 12",
      "hotkey Ctrl+Alt+A"}},

    // ---- the control-code tools -------------------------------------------------------------------------
    {"TheTemplateCoderCopiesProceduresThatNoBlankLineParts",
     {"select frmTemplate", "click 'Add-Ins/Template Coder'", "choose cboTemplateControl cmdFirst",
      "check lvwTemplateProcedures cmdFirst_Click", "check lvwTemplateProcedures cmdFirst_GotFocus",
      "check lvwControls cmdSecond", "press cmdGenerateCode", "press cmdClose"},
     {Holds("frmTemplate.frm", "End Sub\r\n\r\nPrivate Sub cmdSecond_Click()\r\n    cmdSecond.Caption = \"Clicked\"\r\n"
                               "End Sub\r\n\r\nPrivate Sub cmdSecond_GotFocus()\r\n    cmdSecond.FontBold = True\r\nEnd Sub"),
      Holds("frmTemplate.frm", "Private Sub Form_Load()\r\n    Caption = \"Template\"\r\nEnd Sub\r\n\r\n")}},
    {"CopyControlCodeTakesOnlyTheControlsOwnEventProcedures",
     CopyAndPaste("cmd", "cmd", "cmdPlain"),
     {Holds("frmPaste.frm", "Private Sub cmdPlain_Click()\r\n    ' copy cmdPlain\r\n    cmdPlain.Caption = \"Went\"\r\n"
                            "    cmd_OK_Click\r\nEnd Sub\r\n"),
      Lacks("frmPaste.frm", "cmdPlain_OK"), Lacks("frmPaste.frm", "cmdPlain.Caption = \"Done\"")},
     0, "Designers.vbp", {{"SAD93ol168", "True"}}, {}, false},
    {"PastingAnArraysCodeOntoAPlainControlDropsItsIndex",
     CopyAndPaste("cmdArr(1)", "cmdArr", "cmdPlain"),
     {Holds("frmPaste.frm", "Private Sub cmdPlain_Click()\r\n    cmdPlain.Caption = \"Arr\"\r\nEnd Sub\r\n"),
      Holds("frmPaste.frm", "Private Sub cmdPlain_MouseUp(Button As Integer, Shift As Integer, X As Single, Y As Single)\r\n"),
      Lacks("frmPaste.frm", "cmdPlain(")},
     0, "Designers.vbp", {{"SAD93ol168", "True"}}, {}, false},
    {"PastingAPlainControlsCodeOntoAnArrayMemberAddsTheIndex",
     CopyAndPaste("cmd", "cmd", "cmdMore(0)"),
     {Holds("frmPaste.frm", "Private Sub cmdMore_Click(Index As Integer)\r\n    ' copy cmdMore\r\n"
                            "    cmdMore(Index).Caption = \"Went\"\r\n    cmd_OK_Click\r\nEnd Sub\r\n")},
     0, "Designers.vbp", {{"SAD93ol168", "True"}}, {}, false},
    {"PasteControlCodeIsNotOfferedForAControlWithProceduresInAnotherCase",
     {"select frmPaste", "controls frmPaste cmdFrom", "click \"Controls/Copy cmdFrom Code\"", "controls frmPaste cmdTo",
      "click \"Controls/Paste cmdFrom Code\""},
     {Holds("err", "there is no command bar control at the caption path \"Controls/Paste cmdFrom Code\"")},
     1, "Designers.vbp", {{"SAD93ol168", "True"}}},

    // ---- names and captions -----------------------------------------------------------------------------
    {"TheStringsWriterWritesTheCaptionsOfAFormNamedWithALetterOfTheCodePage",
     {"select frmA\xC3\xB1o", "click 'Add-Ins/Strings Writer'", "choose cboSelection 'Current Module'",
      "set txtLocation OUT", "press cmdGenerate"},
     {Holds("written", "A\xf1o fiscal")}},
    {"AutoAccessKeysTakesAForms2LabelThatWritesNoCaption",
     {"select frmLabel2", "click 'Add-Ins/Auto Access Keys'", "press cmdAutoAccessKeys", "press cmdSet"},
     {Holds("out", "lblHint"), Lacks("out", "No suitable controls")}},
};

// Gives each row a scratch folder with two copies of the fixture: Work, which the program opens
// and saves, and Applied, which changes through the patch alone. Next to them lie the settings
// store, shared by the row's three runs, and the folder out for files the program writes
// elsewhere. No row sees what another one left behind.
class DesignersProgram : public ::testing::TestWithParam<Row> {
protected:
    // The order matters: the store is made for the project in Work, so the copies come first, and
    // options and standards are written into the store once it exists. A failed ASSERT in here
    // ends the set-up, and GoogleTest then skips the test body but still calls TearDown.
    void SetUp() override {
        // The process id keeps test programs that run at the same time apart, the behaviour keeps
        // the rows of one program apart.
        const std::string name = "qp_app_designers_" + std::to_string(::getpid()) + "_" + GetParam().behaviour;
        dir_ = fs::temp_directory_path() / name;
        // Clears what an interrupted run with the same process id may have left; it does nothing
        // when the folder is not there. Otherwise old files could turn up in the snapshots.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "out");
        // The recursive option is needed for the projects in subfolders: without it fs::copy takes
        // just the files directly in the folder, and the rows for Names and AllForms would have no
        // project to open.
        for (const char* copy : {"Work", "Applied"})
            fs::copy(Fixture(), dir_ / copy, fs::copy_options::recursive);
        const Row& row = GetParam();
        hostrun::MakeStore(dir_, Store(), Project("Work"));
        // A copy, as the row itself is const and the menu items are added to the list.
        std::vector<std::pair<std::string, std::string>> options(row.options);
        // Added after the row's own values, so the menu items end up on even if a row should set
        // one of them differently. Without them the "click 'Add-Ins/...'" steps would not find
        // their items.
        for (const char* item : kMenuItems) options.emplace_back(item, "True");
        for (const auto& [name, value] : options) {
            const auto set = hostrun::RunIn(dir_, Store(), {"settings", "set", "Options", name, value});
            ASSERT_EQ(set.status, 0) << set.err;
        }
        // Each rule overwrites the same file and is imported before the next one is written, so
        // the rules add up in the store and not in the file.
        for (const Standard& s : row.standards) {
            // For {"Names", "TextBox", "Name", "txt"} the key ends in \Starxcn\Names\TextBox and
            // the line below it reads "Name"="txt".
            const std::string reg = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\QorvexPlim\\"
                                    "Starxcn\\" + s.project + "\\" + s.className + "]\r\n\"" + s.property + "\"=\"" +
                                    s.value + "\"\r\n";
            // The unnamed stream is destroyed at the end of this statement, which flushes and
            // closes the file before the import below reads it. With a named stream the program
            // could find an empty file. Binary mode keeps the \r\n as written.
            std::ofstream(dir_ / "standard.reg", std::ios::binary) << reg;
            const auto r = hostrun::RunIn(dir_, Store(), {"settings", "import", (dir_ / "standard.reg").string()});
            ASSERT_EQ(r.status, 0) << r.err;
        }
    }
    // Runs after a failed row as well, so nothing is left to look at; comment this out to keep the
    // copies and the patch for a closer look.
    void TearDown() override { fs::remove_all(dir_); }

    // Both the source of the copies and the yardstick for "nothing was saved". The program must
    // never be run on this folder itself, or the comparisons would measure against changed files.
    static fs::path Fixture() { return fs::path(QP_FIXTURES_DIR) / "vb6" / "designers"; }
    fs::path Store() const { return dir_ / "registry.db"; }
    // The copy's name comes first and the row's path after it: Project("Applied") for
    // "Names/Names.vbp" is Applied/Names/Names.vbp below dir_.
    fs::path Project(const char* copy) const { return dir_ / copy / GetParam().project; }
    // Runs the program on Work with the given command-line options. An empty steps list stands for
    // the row's own steps, so it cannot be used to ask for a run without steps; the test passes
    // the harmless "timer 1" for that. Both lists are taken by value, since the steps are
    // rewritten before they are used.
    hostrun::Result Run(std::vector<std::string> options, std::vector<std::string> steps = {}) {
        if (steps.empty()) steps = GetParam().steps;
        // Cuts the three letters and keeps the blank before them: "set txtLocation OUT" becomes
        // "set txtLocation " and the path of the out folder. The path is known only at run time,
        // so the table cannot hold it. The steps of again go through here as well.
        for (auto& step : steps)
            if (step.ends_with(" OUT")) step = step.substr(0, step.size() - 3) + (dir_ / "out").string();
        return hostrun::RunScript(dir_, Store(), Project("Work"), steps, std::move(options));
    }
    // Finds the text an expectation is checked against. The three words are taken first, and
    // anything else is a path below Work. The result r has to be that of the real run, as the
    // files are read from disk in the state that run left them.
    std::string Text(const std::string& where, const hostrun::Result& r) const {
        if (where == "out") return r.out;
        if (where == "err") return r.err;
        if (where == "written") {
            std::string text;
            // Joins all the files in the order of their paths, so a row can ask for a text without
            // knowing the name of the file it was written to.
            for (const auto& [name, bytes] : Snapshot(dir_ / "out")) text += bytes;
            return text;
        }
        const fs::path file = dir_ / "Work" / where;
        // A missing file has to fail here: it is returned as an empty text, and a Lacks on an
        // empty text would otherwise pass on a mistyped name. It is an EXPECT because the ASSERT
        // macros need a function that returns void.
        EXPECT_TRUE(fs::exists(file)) << file;
        return fs::exists(file) ? Read(file) : std::string();
    }

    fs::path dir_;
};

// The order of the stages carries the test: the patch must be made while Work still equals the
// fixture, the expectations and the comparison need the saved files, and the last run needs them
// as its starting point. Checks that later stages rest on are ASSERTs, the others EXPECTs, so one
// run of a row reports as many differences as it can.
TEST_P(DesignersProgram, RunsAsTheRowSaysAndTheSecondRunChangesNothing) {
    const Row& row = GetParam();
    // With -q the standard output is the patch and nothing else, so it can be written to a file
    // and given to git as it is.
    const auto dry = Run({"-q", "--dry-run"});
    EXPECT_EQ(dry.status, row.status) << dry.out << dry.err;
    // The dry run must not touch the project. If it did, the real run below would start from
    // changed files and its comparison with the patch would prove nothing.
    EXPECT_EQ(Snapshot(dir_ / "Work"), Snapshot(Fixture()));
    // Binary, as the patch carries \r\n line ends and bytes of the code page that must reach git
    // unchanged. The stream is closed at the end of the statement, before git reads the file.
    std::ofstream(dir_ / "preview.patch", std::ios::binary) << dry.out;

    const auto r = Run({});
    ASSERT_EQ(r.status, row.status) << r.out << r.err;
    for (const Expect& e : row.expects) {
        const std::string text = Text(e.where, r);
        // Compares "was it found" with "should it be found", which serves Holds and Lacks in one
        // line: a text that is found passes where e.holds is true and fails where it is false.
        EXPECT_EQ(text.find(e.text) != std::string::npos, e.holds)
            << (e.holds ? "missing in " : "found in ") << e.where << ": " << e.text << "\n---\n" << text;
    }
    // For a row that expects a failure the test ends here. Its messages were checked above; what
    // is left to show is that the files on disk are the same as before, including the changes of
    // steps that ran before the failing one.
    if (row.status != 0) {
        EXPECT_EQ(Snapshot(dir_ / "Work"), Snapshot(Fixture())) << "a run that failed saved something";
        return;
    }
    // the preview applied to another copy gives the bytes the run saved
    if (!dry.out.empty()) {
        // git apply reports an error on an empty patch, which is why this is skipped when there is
        // none. The patch is applied in the folder of the project file, for example Applied/Names,
        // as its paths start there.
        const auto applied = hostrun::GitApply(dir_, dir_ / "preview.patch", Project("Applied").parent_path());
        ASSERT_EQ(applied.status, 0) << applied.err << dry.out;
    }
    // Stands outside the condition on purpose. When the patch was empty, Applied is still the
    // plain fixture, and the comparison then demands that the real run changed nothing either. It
    // covers the whole tree, so a file saved in another project's folder shows up too.
    EXPECT_EQ(Snapshot(dir_ / "Applied"), Snapshot(dir_ / "Work"));

    // a quiet dry run prints only its patch: none, when nothing would change
    const auto again = !row.again.empty() ? Run({"-q", "--dry-run"}, row.again)
                       : row.repeatable   ? Run({"-q", "--dry-run"})
                                          : Run({"-q", "--dry-run"}, {"timer 1"});  // the open and the save alone
    // Expects 0 and not row.status, since rows with another status have returned above.
    EXPECT_EQ(again.status, 0) << again.out << again.err;
    EXPECT_EQ(again.out, "") << again.err;
}

// The last argument turns behaviour into the end of the test's name, so a single row can be picked
// with a filter such as *RenamingABuddyRenamesItInItsUpDown. By default the rows would just be
// numbered, and the numbers would shift with each row put in between.
INSTANTIATE_TEST_SUITE_P(Rows, DesignersProgram, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.behaviour); });

}  // namespace
