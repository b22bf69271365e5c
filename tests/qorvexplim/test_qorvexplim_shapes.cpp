// End to end: the form tools, the search, the reports and the documentor of the built qorvexplim on
// tests/fixtures/vb6/shapes, a project in shapes real code bases have and the tools met badly: a control
// array a Name rule renames, a caption "R & D", Forms 2.0 controls that write no caption, control names
// with letters of the code page, declarations with type characters and in lower case, a title continued
// over three lines, control characters in strings; beside it a user document (Docs/Docs.vbp).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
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

// The options that put the Tab Controller, Auto Access Keys, Standards Monitor and Project Stats on the
// Add-Ins menu.
const char* const kMenuItems[] = {"tsrjh294ernM164", "wjg7sfg323fsdgsdfgnM164", "SStMoi150nM164",
                                  "xdfgh456dhgfhdhhdfghgfhnM164"};

class ShapesProgram : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qp_app_shapes_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(fs::path(QP_FIXTURES_DIR) / "vb6" / "shapes", dir_ / "Shapes", fs::copy_options::recursive);
        const auto first = hostrun::RunIn(dir_, Store(), {"menus", Project().string()});
        ASSERT_EQ(first.status, 0) << first.err;
        for (const char* flag : kMenuItems) {
            const auto set = hostrun::RunIn(dir_, Store(), {"settings", "set", "Options", flag, "True"});
            ASSERT_EQ(set.status, 0) << set.err;
        }
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Store() const { return dir_ / "registry.db"; }
    fs::path Project() const { return dir_ / "Shapes" / "Shapes.vbp"; }
    fs::path File(const std::string& name) const { return dir_ / "Shapes" / name; }

    // The standards of a project: a class's property rule, stored as the Standards Monitor's Save does.
    void StoreStandard(const std::string& project, const std::string& className, const std::string& property,
                       const std::string& value) {
        const std::string reg = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\QorvexPlim\\Starxcn\\" +
                                project + "\\" + className + "]\r\n\"" + property + "\"=\"" + value + "\"\r\n";
        std::ofstream(dir_ / "standard.reg", std::ios::binary) << reg;
        const auto r = hostrun::RunIn(dir_, Store(), {"settings", "import", (dir_ / "standard.reg").string()});
        ASSERT_EQ(r.status, 0) << r.err;
    }

    hostrun::Result Run(const std::vector<std::string>& steps, const fs::path& project = {},
                        std::vector<std::string> options = {}) {
        return hostrun::RunScript(dir_, Store(), project.empty() ? Project() : project, steps, std::move(options));
    }
    // Run from the project's folder, where the rows of a report name its files by their names.
    hostrun::Result RunInProjectFolder(const std::vector<std::string>& steps, std::vector<std::string> options) {
        return hostrun::RunScript(dir_, Store(), Project(), steps, std::move(options), "/dev/null", Project().parent_path());
    }

    // Runs the Auto Documentor on the project, with an add-in folder of the test's own.
    hostrun::Result Document(const fs::path& project) {
        if (!fs::exists(dir_ / "addin")) fs::copy(QP_RESOURCES_DIR, dir_ / "addin", fs::copy_options::recursive);
        std::ofstream(dir_ / "steps.txt", std::ios::binary) << "click 'Add-Ins/Auto Documentor'\npress cmdGenerate\n";
        return hostrun::Spawn(dir_, {hostrun::Program(), "--registry", Store().string(), "--addin-dir",
                                     (dir_ / "addin").string(), "--script", (dir_ / "steps.txt").string(), project.string()});
    }
    // The pages of a help file, by name.
    Files Pages(const fs::path& chm) {
        const fs::path extracted = dir_ / "extracted";
        fs::remove_all(extracted);
        fs::create_directories(extracted);
        EXPECT_EQ(hostrun::Spawn(dir_, {"chmls", "extractall", chm.string(), extracted.string()}).status, 0);
        Files out;
        for (const auto& e : fs::directory_iterator(extracted))
            if (e.path().extension() == ".html") out[e.path().filename().string()] = Read(e.path());
        return out;
    }

    Files Snapshot() const {
        Files out;
        for (const auto& e : fs::recursive_directory_iterator(dir_ / "Shapes"))
            if (e.is_regular_file()) out[fs::relative(e.path(), dir_).string()] = Read(e.path());
        return out;
    }

    fs::path dir_;
};

// The Begin lines of the designer's controls, in file order.
std::vector<std::string> BeginLines(const std::string& form) {
    std::vector<std::string> out;
    for (std::size_t at = form.find("   Begin "); at != std::string::npos; at = form.find("   Begin ", at + 1))
        out.push_back(form.substr(at, form.find("\r\n", at) - at));
    return out;
}

// ---- form tools ----------------------------------------------------------------------------------------

TEST_F(ShapesProgram, ANameRuleRenamesEveryMemberOfAControlArrayOrNoneAndSaysWhichItRefused) {
    StoreStandard("Shapes", "Label", "Name", "lbl");
    const std::vector<std::string> setToStandards = {"click 'Add-Ins/Standards Monitor'", "press cmdReport",
                                                     "choose lvwReport #1", "press cmdSetToStandards"};

    std::vector<std::string> steps = {"select frmArrays"};
    steps.insert(steps.end(), setToStandards.begin(), setToStandards.end());
    auto r = Run(steps);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string arrays = Read(File("frmArrays.frm"));
    EXPECT_EQ(BeginLines(arrays), (std::vector<std::string>{"   Begin VB.Label lblLabel1 ", "   Begin VB.Label lblLabel1 "}))
        << arrays;
    EXPECT_NE(r.out.find("Form matches your standards!"), std::string::npos) << r.out;

    // Another control holds the name the array would get: no member is renamed, and the message says so.
    const std::string taken = Read(File("frmArrayTaken.frm"));
    steps = {"select frmArrayTaken"};
    steps.insert(steps.end(), setToStandards.begin(), setToStandards.end());
    r = Run(steps);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(Read(File("frmArrayTaken.frm")), taken);
    EXPECT_NE(r.out.find("the control array Label1 keeps its name: none of its 2 members is renamed"), std::string::npos)
        << r.out;
}

TEST_F(ShapesProgram, AutoAccessKeysGivesACaptionWithABlankAfterItsAmpersandOneKeyThatASecondRunKeeps) {
    const std::vector<std::string> steps = {"select frmKeys", "click 'Add-Ins/Auto Access Keys'",
                                            "press cmdAutoAccessKeys", "press cmdSet"};
    auto r = Run(steps);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string form = Read(File("frmKeys.frm"));
    EXPECT_NE(form.find("Caption         =   \"&R & D\"\r\n"), std::string::npos) << form;
    EXPECT_NE(form.find("Caption         =   \"&Exit &\"\r\n"), std::string::npos) << form;
    const Files once = Snapshot();
    r = Run(steps);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(Snapshot(), once);
}

TEST_F(ShapesProgram, TabControllerListsForms2ControlsWithoutACaptionByTheirNames) {
    const auto r = Run({"select frmForms2", "click 'Add-Ins/Tab Controller'", "choose treControls txtName", "press cmdUp",
                        "press cmdSet"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("Property 'Caption' not found"), std::string::npos) << r.out;
    for (const char* listed : {"lblHint", "cmdApply", "fraBox", "txtName"})
        EXPECT_NE(r.out.find(listed), std::string::npos) << listed << "\n" << r.out;
    const std::string form = Read(File("frmForms2.frm"));
    EXPECT_NE(form.find("   Begin VB.TextBox txtName \r\n      Height          =   285\r\n      Left            =   1440\r\n"
                        "      TabIndex        =   2\r\n"),
              std::string::npos)
        << form;
}

TEST_F(ShapesProgram, StandardsMonitorReportsOnAUserDocument) {
    StoreStandard("Docs", "TextBox", "Name", "txt");
    const auto r = Run({"select docShapes", "click 'Add-Ins/Standards Monitor'", "press cmdReport"},
                       dir_ / "Shapes" / "Docs" / "Docs.vbp");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("No controls on"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("docShapes\\tTextBox\\tText1\\tName\\ttxt\\tText1"), std::string::npos) << r.out;
}

TEST_F(ShapesProgram, ControlNamesTakeTheLettersOfTheCodePage) {
    auto r = Run({"rename-control frmAccents cmdGo cmdAño"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(Read(File("frmAccents.frm")).find("   Begin VB.CommandButton cmdA\xF1o \r\n"), std::string::npos);

    StoreStandard("Shapes", "Label", "Name", "lbl");
    r = Run({"select frmAccents", "click 'Add-Ins/Standards Monitor'", "press cmdReport", "choose lvwReport #1",
             "press cmdSetToStandards"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string form = Read(File("frmAccents.frm"));
    EXPECT_NE(form.find("   Begin VB.Label lblSe\xF1" "al \r\n"), std::string::npos) << form;
    EXPECT_NE(r.out.find("Form matches your standards!"), std::string::npos) << r.out;
}

// ---- search, reports, documentor -----------------------------------------------------------------------

// The lines of a text.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        out.push_back(text.substr(at, end - at));
    return out;
}

TEST_F(ShapesProgram, AFindTextWithALetterTheCodePageCannotHoldIsRefusedNotTurnedIntoAQuestionMark) {
    const Files before = Snapshot();
    for (const char* mode : {"uncheck chkPattern", "check chkPattern"}) {
        const auto r = Run({"caret modShapes 1 1", "click 'Standard/Search'", "set txtFind \"Dim \xC4\x8D\"", mode,
                            "press cmdSearch"},
                           {}, {"-q"});
        EXPECT_NE(r.status, 0) << r.out << r.err;
        EXPECT_EQ(r.out, "") << mode;
        EXPECT_NE(r.err.find("\"\xC4\x8D\" has no form in the projects' code page (cp1252)"), std::string::npos) << r.err;
    }
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(ShapesProgram, QuietListMyCallersGivesEachCallItsLine) {
    const auto r = RunInProjectFolder({"proc modShapes Tally", "click \"Code Window/List My Callers\""}, {"-q"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(Lines(r.out), (std::vector<std::string>{"Project\tModule\tProcedure\tFile\tLine",
                                                      "Shapes\tmodShapes\tCaller\tmodShapes.bas\t29",
                                                      "Shapes\tmodShapes\tCaller\tmodShapes.bas\t31"}))
        << r.out;
}

TEST_F(ShapesProgram, TheDeclarationReportsReadNamesWithTypeCharactersAndInLowerCase) {
    auto report = [&](const std::string& option) {
        const auto r = RunInProjectFolder({"click \"Add-Ins/Code Maintenance\"", "choose cboType Project",
                                           "check lvwOptions \"" + option + "\"", "press cmdOK"},
                                          {"-q"});
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        return Lines(r.out);
    };
    // counter and SaveList are used (SaveList& declared, SaveList used), lngOnly after "SetDim ", X as X;
    // spare never: its row names the line of its Dim. Kept's Static lngCalls, the bracketed [my count]
    // and strNote$ are never used (lngTimes is; strNoted stands in a comment)
    EXPECT_EQ(report("Report on Unused Variables"),
              (std::vector<std::string>{"Module\tProcedure\tName\tType\tFile\tLine",
                                        "modShapes\tTally\tspare\tVariant\tmodShapes.bas\t15",
                                        "modShapes\tKept\tlngCalls\tLong\tmodShapes.bas\t35",
                                        "modShapes\tKept\tmy count\tLong\tmodShapes.bas\t36",
                                        "modShapes\tKept\tstrNote\tString\tmodShapes.bas\t36"}));
    const std::vector<std::string> prefixes = report("Report on Variable Prefixes");
    ASSERT_FALSE(prefixes.empty());
    EXPECT_EQ(prefixes[0], "Module\tProcedure\tName\tUsed Prefix\tCorrect Prefix\tType\tFile\tLine");
    std::vector<std::string> names;
    for (std::size_t k = 1; k < prefixes.size(); ++k) {
        // the cells but the file and the line
        std::string cells = prefixes[k].substr(0, prefixes[k].rfind('\t'));
        names.push_back(cells.substr(0, cells.rfind('\t')));
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "modShapes\tTally\tX\t\tint\tInteger"), names.end()) << prefixes[0];
    EXPECT_NE(std::find(names.begin(), names.end(), "modShapes\tKept\tmy count\t\tlng\tLong"), names.end()) << prefixes[0];
    for (const auto& row : prefixes) EXPECT_EQ(row.find("\t\t\t"), std::string::npos) << "a row without a name: " << row;
}

// Two reports of one pass: each table under a line that names it, the caption of its window.
TEST_F(ShapesProgram, TwoReportsOfOneStepNameTheirTables) {
    const auto r = Run({"click \"Add-Ins/Code Maintenance\"", "choose cboType Project",
                        "check lvwOptions \"Report on Unused Variables\"", "check lvwOptions \"Report on Variable Prefixes\"",
                        "press cmdOK"},
                       {}, {"-q"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    std::vector<std::string> names, headers;
    const auto lines = Lines(r.out);
    for (std::size_t k = 0; k + 1 < lines.size(); ++k)
        if (lines[k].starts_with("# ")) {
            names.push_back(lines[k]);
            headers.push_back(lines[k + 1]);
        }
    ASSERT_EQ(names.size(), 2u) << r.out;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], names[0]) << "the first table is named too";
    EXPECT_NE(names[0], names[1]);
    std::sort(headers.begin(), headers.end());
    EXPECT_EQ(headers, (std::vector<std::string>{"Module\tProcedure\tName\tType\tFile\tLine",
                                                 "Module\tProcedure\tName\tUsed Prefix\tCorrect Prefix\tType\tFile\tLine"}));
}

TEST_F(ShapesProgram, TheDocumentorReadsATitleContinuedOverLinesAndEscapesControlCharacters) {
    const auto r = Document(Project());
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const Files pages = Pages(dir_ / "Shapes" / "Shapes.chm");
    // the type its title gives over three lines
    const std::string& continued = pages.at("Module (modShapes) Procedure (Continued).html");
    EXPECT_NE(continued.find("<TR><TD CLASS=\"Label\">Returns</TD><TD>String</TD></TR>"), std::string::npos) << continued;
    // the 0x03 of its code and of a constant, as no page may hold it
    for (const auto& [name, page] : pages) {
        const auto control = std::find_if(page.begin(), page.end(), [](unsigned char c) {
            return c < 0x20 && c != '\t' && c != '\r' && c != '\n';
        });
        EXPECT_EQ(control, page.end()) << "a control character in " << name;
    }
    EXPECT_NE(continued.find("&amp; &quot;&#9219;&quot;"), std::string::npos) << continued;
}

// ---- names of files and folders as they are on disk ----------------------------------------------------

// The project under another name: the same files, "Name=" in the project file the given text.
void Rename(const fs::path& vbp, const std::string& name) {
    std::string text = Read(vbp);
    const std::size_t at = text.find("Name=\"Shapes\"");
    text.replace(at, 13, "Name=\"" + name + "\"");
    std::ofstream(vbp, std::ios::binary) << text;
}

TEST_F(ShapesProgram, SavedAndWrittenFilesAreNamedAsTheyAreOnDisk) {
    // a folder whose name is UTF-8 on disk
    fs::rename(dir_ / "Shapes", dir_ / "Señal");
    const fs::path vbp = dir_ / "Señal" / "Shapes.vbp";
    auto r = Run({"rename-control frmAccents cmdGo cmdRun"}, vbp);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.err.find("Señal/frmAccents.frm\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Se\xC3\x83\xC2\xB1" "al"), std::string::npos) << r.err;

    // files named after a project whose name has a letter beyond ASCII, as a project file in the code
    // page writes it
    Rename(vbp, "Facturaci\xF3n");
    r = Run({"click 'Add-Ins/Project Stats'", "press cmdExport", "press cmdClose"}, vbp);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const fs::path exported = dir_ / "Señal" / "Facturación_Stats.txt";
    EXPECT_TRUE(fs::exists(exported)) << r.err;
    EXPECT_NE(r.err.find("qorvexplim: wrote " + exported.string() + "\n"), std::string::npos) << r.err;

    r = Document(vbp);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const fs::path chm = dir_ / "Señal" / "Facturación.chm";
    EXPECT_TRUE(fs::exists(chm)) << r.err;
    EXPECT_NE(r.err.find("qorvexplim: wrote " + chm.string() + "\n"), std::string::npos) << r.err;
}

}  // namespace
