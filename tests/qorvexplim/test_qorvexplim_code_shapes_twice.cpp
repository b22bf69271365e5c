// End to end: each code tool of the built qorvexplim run twice on the small modules of
// tests/fixtures/vb6/codeshapes, one shape a module: every run ends 0, the tool does its work on the
// shape and touches no other module, no line passes the 1,023 characters a line of code holds, and a
// second run of the same steps changes nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "HostRun.h"

namespace fs = std::filesystem;

namespace {

using hostrun::Read;
using hostrun::Result;
using Files = std::map<std::string, std::string>;

// The quote opened here is left open on purpose: each use appends the rest of the menu path and
// the closing quote, as in kPopup + "M&isc./&Split Line'". Used alone it would be an unfinished
// step.
const std::string kPopup = "click 'Code Window/Pr&oc. Ru-Rivaz/";
// Counted without the CR LF that ends the line.
constexpr std::size_t kLongestLine = 1023;

// Builds the script steps that run Code Maintenance on one module with just the named options
// asked for. The module has to be selected before the dialog opens, and cmdOK comes last because
// it is what starts the work.
std::vector<std::string> Maintain(const std::string& module, const std::vector<std::string>& options) {
    std::vector<std::string> steps = {"select " + module, "click 'Add-Ins/Code Maintenance'", "choose cboType Module",
                                      "uncheck lvwOptions 'Indent Code'", "uncheck lvwOptions Comments"};
    // The checks have to follow the two unchecks above: for {"Indent Code"} the item is first
    // unchecked and then checked again, so it ends up on. In the other order the uncheck would win
    // and the tool would skip the work the row is about.
    for (const auto& o : options) steps.push_back("check lvwOptions '" + o + "'");
    steps.push_back("press cmdOK");
    return steps;
}

// A procedure of `levels` nested If blocks, none of them indented.
std::string DeepModule(int levels) {
    // Four lines, then one If per level, the statement, one End If per level and End Sub: 3,000
    // levels give 6,006 lines. The conditions count from 0. At four blanks a level, "If a > 251
    // Then" gets 1,008 blanks and ends exactly at character 1,023, so the If after it no longer
    // fits, and the row expects a message about lines left as they are.
    std::string text = "Attribute VB_Name = \"modDeep\"\r\nOption Explicit\r\n\r\nPublic Sub Deep(ByVal a As Long)\r\n";
    for (int i = 0; i < levels; ++i) text += "If a > " + std::to_string(i) + " Then\r\n";
    text += "a = 0\r\n";
    for (int i = 0; i < levels; ++i) text += "End If\r\n";
    return text + "End Sub\r\n";
}

// The lines of a text with the blanks around them taken away, empty lines left out.
std::vector<std::string> Statements(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        // A last line with no line feed runs to the end of the text, so it is not lost.
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        // The CR counts as a blank here, since the cut is made at the LF alone; npos means the
        // line holds nothing but blanks.
        const auto first = line.find_first_not_of(" \t\r");
        // For "  a = 1\r" the first character kept is at 2 and the last at 6, so 6 - 2 + 1 = 5
        // characters are taken.
        if (first != std::string::npos) out.push_back(line.substr(first, line.find_last_not_of(" \t\r") - first + 1));
        at = end + 1;
    }
    return out;
}

// One row of the table below: where to work, what to do, and what must hold afterwards. The
// defaults describe the usual tool, which changes its module once and then finds nothing more to
// do, so a row names only what differs. The designated initializers in the table need the fields
// to stay in this order.
struct ShapeRun {
    const char* name = "";
    std::string module = {};             // the module the steps work on
    std::vector<std::string> steps = {};
    // The search for each text starts behind the end of the one before, so two entries can't match
    // the same or overlapping characters.
    std::vector<std::string> inOrder = {};  // texts the module holds after the first run, in this order
    std::vector<std::string> absent = {};   // texts it does not hold
    std::string said = {};                  // a text the first run's standard error holds
    bool blanksOnly = false;           // the tool changes only the blanks before and after the code
    bool changes = true;               // the first run changes the module
    bool settles = true;               // a second run changes nothing
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name when a test fails;
// without it the struct would be dumped as raw bytes.
void PrintTo(const ShapeRun& run, std::ostream* os) { *os << run.name; }

// The project and the settings store are prepared once for the suite, and each test then works on
// its own copy of both. No row sees what another row's tool wrote, so the rows can run in any
// order or alone.
class CodeShapesTwice : public ::testing::TestWithParam<ShapeRun> {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test processes running at the same time out of each other's
        // folders; a folder left behind under the same id is removed first.
        suite_ = fs::temp_directory_path() / ("qp_app_code_shapes_twice_" + std::to_string(::getpid()));
        fs::remove_all(suite_);
        fs::create_directories(suite_);
        const fs::path seed = suite_ / "Seed";
        fs::copy(fs::path(QP_FIXTURES_DIR) / "vb6" / "codeshapes", seed);
        // Written before the loop below lists the folder, so the generated module gets its Module
        // line like the fixtures. The temporary stream closes at the end of the statement, which
        // puts the whole file on disk by then.
        std::ofstream(seed / "modDeep.bas", std::ios::binary) << DeepModule(3000);
        std::string vbp = "Type=Exe\r\n";
        // The file's stem serves as the module's name, giving for example "Module=modDeep;
        // modDeep.bas". The rows rely on this, because the test finds a module's file by adding
        // ".bas" to the name its steps use. The order of the directory listing is unspecified, so
        // the order of modules in the project is too.
        for (const auto& e : fs::directory_iterator(seed))
            if (e.path().extension() == ".bas")
                vbp += "Module=" + e.path().stem().string() + "; " + e.path().filename().string() + "\r\n";
        std::ofstream(seed / "Shapes.vbp", std::ios::binary) << vbp << "Name=\"Shapes\"\r\n";
        const fs::path store = suite_ / "registry.db";
        hostrun::MakeStore(suite_, store, seed / "Shapes.vbp");
        // Each entry is a section, a value name and the value, passed on as the last three
        // arguments of "settings set". They go into the suite's store before any test copies it,
        // so every row has them. The last one supplies the LogIt item that the Custom Errors row
        // clicks, and the template with <Project> gives the "Shapes by" line that the Module
        // Header row looks for.
        for (const std::vector<std::string>& set : std::vector<std::vector<std::string>>{
                 {"Options", "esfgfdsgdsf54gsdfnM164", "True"},  // the Add Module Header item
                 {"Options", "ouloi45lwefwd", "1"},
                 {"Options", "sfdgyu65kdsfgdf", "'* <Project> by <Author>\r\n'* written <Date>\r\n"},
                 {"ManEs148\\Custom", "LogIt", "LogError Err, <Procedure Name>"}}) {
            std::vector<std::string> args = {"settings", "set"};
            args.insert(args.end(), set.begin(), set.end());
            const Result r = hostrun::RunIn(suite_, store, args);
            ASSERT_EQ(r.status, 0) << r.err;
        }
    }
    static void TearDownTestSuite() { fs::remove_all(suite_); }

    void SetUp() override {
        // The counter gives every test of this process a folder of its own.
        dir_ = suite_ / ("run" + std::to_string(counter_++));
        fs::create_directories(dir_);
        fs::copy(suite_ / "Seed", dir_ / "Shapes");
        fs::copy_file(suite_ / "registry.db", dir_ / "registry.db");
    }
    void TearDown() override {
        // The overload with an error code doesn't throw, so a file that can't be deleted does not
        // fail a test whose checks passed.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Takes every entry of the project folder, the .vbp included, so comparing two snapshots also
    // shows a file that was added or removed, not just changed text.
    Files Snapshot() const {
        Files out;
        for (const auto& e : fs::directory_iterator(dir_ / "Shapes")) out[e.path().filename().string()] = Read(e.path());
        return out;
    }
    // Works on the project and the store on disk, so a second call starts from whatever the first
    // one left in them.
    Result Run(const std::vector<std::string>& steps) {
        return hostrun::RunScript(dir_, dir_ / "registry.db", dir_ / "Shapes" / "Shapes.vbp", steps, {"--quiet"});
    }

    static fs::path suite_;
    static int counter_;
    fs::path dir_;
};

fs::path CodeShapesTwice::suite_;
int CodeShapesTwice::counter_ = 0;

TEST_P(CodeShapesTwice, KeepsTheCodeWholeAndASecondRunChangesNothing) {
    const ShapeRun& row = GetParam();
    const std::string file = row.module + ".bas";
    const Files before = Snapshot();
    const Result first = Run(row.steps);
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    const Files once = Snapshot();
    // A reference into the first run's snapshot, which therefore has to stay unchanged to the end;
    // it still shows the text of the first run after the second one has been made.
    const std::string& text = once.at(file);
    for (const auto& [name, content] : once)
        if (name != file) {
            // at() throws for a name that was not there before, so a stray file written by the
            // first run fails the test as well.
            EXPECT_EQ(content, before.at(name)) << name << " changed";
        }
    if (row.changes) {
        EXPECT_NE(text, before.at(file)) << "the tool changed nothing";
    } else {
        EXPECT_EQ(text, before.at(file));
    }
    std::size_t at = 0;
    for (const auto& wanted : row.inOrder) {
        const std::size_t found = text.find(wanted, at);
        EXPECT_NE(found, std::string::npos) << "wanted, after what came before it:\n" << wanted << "\nin\n" << text;
        // After a miss the position stays where it was, so the remaining texts are still looked
        // for and one run reports every missing one.
        if (found != std::string::npos) at = found + wanted.size();
    }
    for (const auto& unwanted : row.absent) {
        EXPECT_EQ(text.find(unwanted), std::string::npos) << unwanted << "\nin\n" << text;
    }
    EXPECT_NE(first.err.find(row.said), std::string::npos) << first.err;
    for (std::size_t start = 0, n = 1; start < text.size(); ++n) {
        // With no CR LF left, find gives npos and the minimum is the text's size, so an unfinished
        // last line is measured too; start then lands past the end and the loop stops.
        const std::size_t end = std::min(text.find("\r\n", start), text.size());
        EXPECT_LE(end - start, kLongestLine) << file << " line " << n;
        start = end + 2;
    }
    if (row.blanksOnly) {
        // Compares the trimmed lines in their order, so a statement that was lost, altered, moved
        // or split shows up, while indentation and empty lines don't count.
        EXPECT_EQ(Statements(text), Statements(before.at(file)));
    }

    // The steps are repeated literally, with the same line and column numbers, although the first
    // run may have added or moved lines. The tool therefore meets its own output at those
    // positions.
    const Result second = Run(row.steps);
    ASSERT_EQ(second.status, 0) << second.out << second.err;
    // A row that does not settle still has to end with status 0 the second time; only the
    // comparison is dropped.
    if (row.settles) {
        EXPECT_EQ(Snapshot(), once) << "the second run changed the project";
    }
}

// With the 14 characters of mstrBanner = " in front, this makes 1,017 characters before the string
// is even closed. Eight blanks of indentation would pass 1,023, so the Indent row expects the line
// at its old place with a message.
const std::string kBanner = std::string(1003, '=');
// The twin titles of Beta, each with a statement of its own, as the fixture has them.
const std::string kTwins = "\r\n#If QUAY_SEC Then\r\nPublic Function Beta(ByVal a As Long, ByVal c As String) As Long\r\n"
                           "    Dim x As Long\r\n#Else\r\nPublic Function Beta(ByVal a As Long) As Long\r\n"
                           "    Dim x As Long\r\n#End If\r\n";

// Built from kPopup, kBanner and kTwins, which must stay above it: objects of one source file are
// initialized in the order they are written. A selection gives first line, first column, last line
// and last column. Selections that cover part of a continued statement are meant to: the rows
// expect the tool to treat the statement as a whole. In the hand number row, counting goes on from
// the 999 found in the code, so the next lines get 1000 to 1003, one digit wider.
const std::vector<ShapeRun> kRuns = {
    {.name = "a 1,020-character statement under Indent",
     .module = "modLong",
     .steps = Maintain("modLong", {"Indent Code"}),
     .inOrder = {"\r\n    If blnOn Then\r\nmstrBanner = \"" + kBanner, "\r\n        mstrBanner = \"\"\r\n    End If\r\n"},
     .said = "modLong: line 7 was left as it is",
     .blanksOnly = true},
    {.name = "a 1,020-character statement under Add Line Numbers",
     .module = "modLong",
     .steps = {"selection modLong 5 1 10 8", kPopup + "M&isc./Add Line &Numbers'"},
     .inOrder = {"\r\n1   If blnOn Then\r\nmstrBanner = \"" + kBanner, "\r\n2   mstrBanner = \"\"\r\n"},
     .said = "modLong: line 7 was left as it is"},
    {.name = "numbers that are jump targets and a continuation line starting with a digit under Remove Line Numbers",
     .module = "modJumps",
     .steps = {"selection modJumps 3 1 14 12", kPopup + "M&isc./&Remove Line Numbers'"},
     .inOrder = {"\r\nOn Error GoTo 100\r\nIf s = \"\" Then GoTo 50\r\nParse = Add3(1, _\r\n0, 2)\r\nExit Function\r\n"
                 "50  Parse = 0\r\nResume 80\r\n80  Exit Function\r\n100 Parse = -1\r\n"}},
    {.name = "a hand number of 999 under Add Line Numbers",
     .module = "modHand",
     .steps = {"selection modHand 4 1 8 12", kPopup + "M&isc./Add Line &Numbers'"},
     .inOrder = {"\r\n999 Tide = a\r\n1000     If a > 1 Then\r\n1001         Tide = 2\r\n1002     End If\r\n"
                 "1003     Tide = Tide + 1\r\nEnd Function"}},
    {.name = "twin titles under #If under Sort Procedures",
     .module = "modTwin",
     .steps = Maintain("modTwin", {"Sort Procedures"}),
     .inOrder = {"Public Function Alpha() As Long", kTwins + "    Beta = a + x\r\nEnd Function\r\n",
                 "Public Function Zeta() As Long"}},
    {.name = "twin titles under #If under Standard Errors/Show",
     .module = "modTwin",
     .steps = {"caret modTwin 11 5", kPopup + "&Standard Errors/&Show'"},
     .inOrder = {kTwins + "\r\nOn Error GoTo errHandler\r\n    Beta = a + x\r\nExit Function\r\n", ".Beta\"",
                 "End Function\r\n\r\nPublic Function Alpha()"},
     .absent = {"#Else\r\n\r\nOn Error", "QUAY_SEC Then\r\n\r\nOn Error"}},
    {.name = "twin titles under #If under Procedure Header",
     .module = "modTwin",
     .steps = {"caret modTwin 11 5", kPopup + "Procedure &Header'"},
     .inOrder = {"End Function\r\n\r\n'****", "'*  Name         : Beta\r\n", "****\r\n" + kTwins}},
    {.name = "part of a continued Dim under Sort Lines",
     .module = "modDim",
     .steps = {"selection modDim 4 1 6 10", kPopup + "M&isc./Sort &Lines'"},
     .inOrder = {"\r\n    Dim a As Long, _\r\n        b As Long\r\n    Dim z As Long\r\n    Dim c As Long\r\n"}},
    {.name = "part of a continued Dim under Comment Block",
     .module = "modDim",
     .steps = {"selection modDim 5 1 5 10", kPopup + "&Comments/&Comment Block'"},
     .inOrder = {"\r\n    Dim z As Long\r\n'    Dim a As Long, _\r\n'        b As Long\r\n    Dim c As Long\r\n"},
     .settles = false},  // each run comments the statement once more
    {.name = "an If and a comment whose \" _\" an empty line ends under Indent",
     .module = "modCont",
     .steps = Maintain("modCont", {"Indent Code"}),
     .inOrder = {"Public Sub Gate(ByVal blnOpen As Boolean)\r\n    If blnOpen Then _\r\n\r\n        blnOpen = False\r\n"
                 "    End If\r\n    ' the gate is shut _\r\n\r\n    blnOpen = True\r\nEnd Sub\r\n"},
     .blanksOnly = true},
    {.name = "the header of a module's first procedure, below the Attribute line",
     .module = "modFirst",
     .steps = {"proc modFirst First", kPopup + "Procedure &Header'"},
     .inOrder = {"Attribute VB_Name = \"modFirst\"\r\n\r\n'****", "'*  Name         : First\r\n",
                 "****\r\n\r\nPublic Sub First()\r\n"}},
    {.name = "a procedure on one line under Custom Errors",
     .module = "modOne",
     .steps = {"caret modOne 3 5", kPopup + "Custo&m Errors/LogIt'"},
     .inOrder = {"\r\nPublic Function Twice(ByVal a As Long) As Long\r\n\r\nOn Error GoTo errHandler\r\n"
                 "    Twice = 2 * a\r\nExit Function\r\n",
                 "LogError Err, ", "End Function\r\n"},
     .absent = {": End Function", ": Twice ="}},
    {.name = "a declaration's continued comment under Sort Procedures",
     .module = "modDecl",
     .steps = Maintain("modDecl", {"Sort Procedures"}),
     .inOrder = {"Private mblnDeleted As Boolean                 ' tells whether this berth\r\n"
                 "                                               ' must be cleared from the\r\n"
                 "                                               ' plan at the next tide\r\n\r\nPublic Sub Alpha()",
                 "Public Sub Zulu()"}},
    {.name = "a declaration's continued comment under every option of Code Maintenance",
     .module = "modDecl",
     .steps = {"select modDecl", "click 'Add-Ins/Code Maintenance'", "choose cboType Module",
               "check lvwOptions 'Indent Code'", "check lvwOptions Comments", "check lvwOptions 'Sort Procedures'",
               "check lvwOptions \"Update 'Called From' Header Field\"", "press cmdOK"},
     .inOrder = {"Private mblnDeleted As Boolean", "' tells whether this berth\r\n", "must be cleared from the\r\n",
                 "plan at the next tide\r\n", "Public Sub Alpha()", "Public Sub Zulu()"}},
    {.name = "a declaration's continued comment under Show, which declares the module's name below it",
     .module = "modDecl",
     .steps = {"proc modDecl Zulu", kPopup + "&Standard Errors/&Show'"},
     .inOrder = {"Private mblnDeleted As Boolean                 ' tells whether this berth\r\n"
                 "                                               ' must be cleared from the\r\n"
                 "                                               ' plan at the next tide\r\n"
                 "Private Const VB_MODULE_NAME = \".modDecl\"",
                 "Public Sub Zulu()\r\n\r\nOn Error GoTo errHandler\r\n"}},
    {.name = "Auto With over the block it wrote",
     .module = "modWith",
     .steps = {"selection modWith 4 1 5 30", kPopup + "M&isc./Au&to With'"},
     .inOrder = {"\r\n    With txtName\r\n", "\t.Text = \"a\"\r\n", "\t.Enabled = True\r\n    End With\r\nEnd Sub"},
     .absent = {"With \t", "With \r\n", "    With\r\n"}},
    {.name = "Split Line on a line long only by its comment",
     .module = "modSplit",
     .steps = {"caret modSplit 4 15", kPopup + "M&isc./&Split Line'"},
     .changes = false},
    {.name = "Module Header",
     .module = "modHeader",
     .steps = {"select modHeader", "click 'Add-Ins/Add Module Header'"},
     .inOrder = {"Attribute VB_Name = \"modHeader\"\r\n'* Shapes by ", "'* written ", "Option Explicit\r\n"}},
    {.name = "3,000 nested If blocks under Indent",
     .module = "modDeep",
     .steps = Maintain("modDeep", {"Indent Code"}),
     .inOrder = {"Public Sub Deep(ByVal a As Long)\r\n    If a > 0 Then\r\n        If a > 1 Then\r\n"},
     .said = "were left as they are",
     .blanksOnly = true},
    {.name = "a comment behind a tab and an #If between Case blocks under Indent",
     .module = "modTab",
     .steps = Maintain("modTab", {"Indent Code"}),
     .inOrder = {"Public Sub Pick(ByVal k As Long)\r\n    ' the pick of the day\r\n    Select Case k\r\n"
                 "        Case 1\r\n            k = 2\r\n        #If QUAY_TEST Then\r\n        Case 2\r\n"
                 "            k = 3\r\n        #End If\r\n        Case Else\r\n            k = 4\r\n    End Select\r\n"},
     .blanksOnly = true},
};

// GoogleTest accepts only letters, digits and underscores in a test's name, so the readable row
// names are converted here.
INSTANTIATE_TEST_SUITE_P(Shapes, CodeShapesTwice, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<ShapeRun>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.name)) {
                                 // The cast matters because isalnum is undefined for a negative
                                 // char. Each run of other characters becomes a single underscore,
                                 // and none is put at the front: "a 1,020-character" turns into
                                 // "a_1_020_character".
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                                 else if (!name.empty() && name.back() != '_') name += '_';
                             }
                             // The index keeps names unique even if two rows convert to the same
                             // text; "Module Header", the eighteenth row, becomes Module_Header17.
                             // Inserting a row therefore renames the tests after it, which matters
                             // to filters that spell out a full name.
                             return name + std::to_string(info.index);
                         });

}  // namespace
