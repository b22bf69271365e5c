// The project list a run begins with: "mssccprj.scc" read as the IDE's source control leaves it, the
// scope, the components with their first files, the settings deciphered, and the public classes.
#include "SourceControlFixture.h"
#include "host/AddInServer.h"
#include "sourcecontrol/modSourceSafe.h"

namespace sourcecontrol_test {
namespace {

// Checks how the projects for a run are gathered from the open IDE, the stored settings and each
// folder's mssccprj.scc. Gather makes the call and keeps the returned database path, user flag,
// name and password in members for the test to read, while the projects land in the caller's list.
// The later tests cover the collections that hold the result and the registration of the public
// classes.
class ProjectListsTest : public SourceControlTest {
protected:
    ProjectListsTest() { withDatabase_ = false; }
    // The scope argument is the name of the setting that holds the scope, not the scope itself.
    bool Gather(colProjects& list, std::string_view scope = "esrfh304fghe") {
        bool success = false;
        const bool result = modVBIDEFunctions::Get_Current_SourceSafe_Project_Settings(vbe, list, success, ini_, ucu_, user_,
                                                                                     pwd_, scope);
        // The outcome is delivered twice, as the return value and through the success argument,
        // and the two must agree.
        EXPECT_EQ(result, success);
        return result;
    }
    std::string ini_, ucu_, user_, pwd_;
};

TEST_F(ProjectListsTest, TheLocationIsTheQuotedPathOfTheProjectsSection) {
    // The closing quote is character 304 and the comma 305, well past what the reading buffer
    // keeps.
    const std::string longPath = "\"$/" + std::string(300, 'x') + "\", X";
    // A missing file, section, key or value quietly means "not under source control", whereas a
    // quoted empty path gives an empty location. An unquoted value is an error, as "x, y" shows,
    // unless it begins with the "not under source code control" text itself. A quoted path with no
    // comma after it is also an error.
    struct Case {
        std::string scc;  // "" for no file
        std::string expected;
        size_t reported;
    } cases[] = {
        {"", "this project is not under source code control", 0},
        {SccText("Other.vbp", "\"$/Other\", X"), "this project is not under source code control", 0},
        {"[Inventory.vbp]\r\nSCC_Aux_Path = x\r\n", "this project is not under source code control", 0},
        {SccText("Inventory.vbp", ""), "this project is not under source code control", 0},
        {SccText("Inventory.vbp", "\"$/Inventory\", BAAAAAAA"), "$/Inventory", 0},
        {SccText("inventory.VBP", "\"$/Inventory\", BAAAAAAA"), "$/Inventory", 0},  // sections ignore case
        {SccText("Inventory.vbp", "\"\", BAAAAAAA"), "", 0},
        {SccText("Inventory.vbp", "this project is not under source code control, really"),
         "this project is not under source code control", 0},
        // Values that cannot be cut: reported, and not under source control.
        {SccText("Inventory.vbp", "\"$/Inventory\""), "this project is not under source code control", 1},
        {SccText("Inventory.vbp", "x, y"), "this project is not under source code control", 1},
        // The buffer keeps 254 characters: the comma is lost.
        {SccText("Inventory.vbp", longPath), "this project is not under source code control", 1},
    };
    for (const auto& c : cases) {
        errors.errors.clear();
        // Removed for each case, so that the one without text really runs with no file.
        fs::remove(work / "mssccprj.scc");
        if (!c.scc.empty()) WriteFile(work / "mssccprj.scc", c.scc);
        EXPECT_EQ(modVBIDEFunctions::GetSourceSafeLocation((work / "Inventory.vbp").string()), c.expected) << c.scc;
        EXPECT_EQ(errors.errors.size(), c.reported) << c.scc;
    }
    WriteFile(work / "mssccprj.scc", SccText("Inventory.vbp", longPath));
    const std::string buffer = modGeneral::GetIniKeyValue((work / "mssccprj.scc").string(), "Inventory.vbp", "SCC_Project_Name", "");
    // The result is 254 characters followed by a terminating null at index 254, 255 in all; the
    // null stays in the string.
    EXPECT_EQ(buffer.size(), 255u);
    EXPECT_EQ(buffer.find('\0'), 254u);
}

TEST_F(ProjectListsTest, EveryComponentIsListedWithItsFirstFileAndTheSettingsDeciphered) {
    WriteFile(work / "mssccprj.scc", SccText("Inventory.vbp", "\"$/Inventory\", BAAAAAAA"));
    SetOpt("GLVSSDB140", "/db/srcsafe.ini");
    SetOpt("GeLaVnSSUs142", Enciphered("joe"));
    SetOpt("GeLtVeSoSD143", Enciphered("pw"));
    // A component that was never saved is still listed, with an empty file name: "Module1=".
    project->VBComponents()->Add(vbide::vbext_ct_StdModule);  // never saved
    colProjects list;
    ASSERT_TRUE(Gather(list));
    ASSERT_EQ(list.Count(), 1);
    // Items are counted from 1, as in VB collections.
    const auto& p = *list.Item(1);
    EXPECT_EQ(p.Project_Title(), "$/Inventory");
    EXPECT_EQ(p.Project_FileName(), (work / "Inventory.vbp").string());
    EXPECT_EQ(p.VBProject(), project);
    std::vector<std::string> files;
    for (const auto& f : *p.Files()) files.push_back(f->VBComponent()->Name() + "=" + f->File());
    // Each component gives only its first file, so frmMain is listed with its .frm and not the
    // .frx.
    EXPECT_EQ(files, (std::vector<std::string>{"frmMain=" + (work / "frmMain.frm").string(),
                                               "modInventory=" + (work / "modInventory.bas").string(),
                                               "clsItem=" + (work / "clsItem.cls").string(),
                                               "frmItem=" + (work / "frmItem.frm").string(), "Module1="}));
    EXPECT_EQ(ini_, "/db/srcsafe.ini");
    EXPECT_EQ(ucu_, "0");
    EXPECT_EQ(user_, "joe");
    EXPECT_EQ(pwd_, "pw");
}

TEST_F(ProjectListsTest, OnlyProjectGroupVisitsEveryProject) {
    // A second project in the same folder, told apart by its section.
    fs::copy_file(work / "Inventory.vbp", work / "Second.vbp");
    WriteFile(work / "mssccprj.scc", SccText("Inventory.vbp", "\"$/Inventory\", B") + "\r\n[Second.vbp]\r\nSCC_Project_Name = \"$/Second\", C\r\n");
    vbe->VBProjects()->AddFromFile((work / "Second.vbp").string());
    // The second project is made active, so a scope limited to the current project gives
    // "$/Second" and cannot be mistaken for simply taking the first.
    vbe->SetActiveVBProject(vbe->VBProjects()->Item(2));
    // Only the exact text "Project Group" widens the scope; "Group" and even "project group" in
    // lower case fall back to the active project.
    struct Case {
        const char* scope;
        std::vector<std::string> titles;
    } cases[] = {{"Project Group", {"$/Inventory", "$/Second"}},
                 {"Group", {"$/Second"}},
                 {"Current Project", {"$/Second"}},
                 {"project group", {"$/Second"}}};
    for (const auto& c : cases) {
        SetOpt("esrfh304fghe", c.scope);
        colProjects list;
        EXPECT_TRUE(Gather(list));
        std::vector<std::string> titles;
        for (const auto& p : list) titles.push_back(p->Project_Title());
        EXPECT_EQ(titles, c.titles) << c.scope;
    }
}

TEST_F(ProjectListsTest, NothingUnderSourceControlOrAnErrorGivesFalse) {
    colProjects list;
    SetOpt("esrfh304fghe", "Project Group");
    EXPECT_FALSE(Gather(list));  // no mssccprj.scc
    EXPECT_EQ(list.Count(), 0);
    // With the group scope there is simply no project to visit, which gives False. The narrower
    // scope below needs an active project, and its absence raises an error that is reported.
    vbe->VBProjects()->Remove(project);
    EXPECT_FALSE(Gather(list));  // no project open
    SetOpt("esrfh304fghe", "Group");
    // Emptied so that the count below covers the last call alone.
    errors.errors.clear();
    EXPECT_FALSE(Gather(list));  // no active project: reported, and False
    ASSERT_EQ(errors.errors.size(), 1u);
    EXPECT_EQ(errors.errors[0].Source, "QorvexPlim.modVBIDEFunctions.Get_Current_SourceSafe_Project_Settings");
}

TEST_F(ProjectListsTest, TheCollectionsKeepOrderAndKeys) {
    colFiles files;
    files.Add(nullptr, "a", "k1");
    files.Add(nullptr, "b");
    // Keys are found regardless of letter case, while a number is a position counted from 1.
    EXPECT_EQ(files.Item("K1")->File(), "a");
    EXPECT_EQ(files.Item(2)->File(), "b");
    // A key can be used only once. The failed Add leaves nothing behind: after one removal the
    // count is 1.
    EXPECT_THROW(files.Add(nullptr, "c", "k1"), vb::Error);
    files.Remove(1);
    EXPECT_EQ(files.Count(), 1);
    EXPECT_THROW(files.Item(5), vb::Error);
}

TEST_F(ProjectListsTest, TheFourClassesAreRegisteredWithTheirIdentifiers) {
    // The classes must be added before Registration is asked for them.
    AddInServer::AddPublicClasses(sourcecontrol::PublicClasses());
    std::vector<std::string> ours;
    // Only names containing File or Project are kept, so other registered classes do not affect
    // the comparison.
    for (const auto& c : AddInServer::Registration("/x/addin.so").classes)
        if (c.name.find("File") != std::string::npos || c.name.find("Project") != std::string::npos) ours.push_back(c.name + " " + c.clsid);
    // COM clients find a class by its identifier, so changing one of these would break programs
    // that already refer to it.
    EXPECT_EQ(ours, (std::vector<std::string>{"clsFile {CC86446B-46A2-403A-9E4E-240FA8599652}",
                                              "clsProject {6C94A8FE-8357-40F5-8326-F5427F0FFDAE}",
                                              "colFiles {760CA0FC-D2B3-47EE-ABB8-6FEE6A14DAAC}",
                                              "colProjects {98686A4C-B551-4AF5-B37F-40A71DA69C83}"}));
}

}  // namespace
}  // namespace sourcecontrol_test
