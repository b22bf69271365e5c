// The code page of a project: given to the open, or told from the bytes of the project's own files.
#include <gtest/gtest.h>

#include "platform/vb/CodePage.h"
#include "test_project_Support.h"

using namespace vbide;
using vbide_test::Bytes;
using vbide_test::TempDir;
using vbide_test::WriteBytes;

namespace {

// A project as VB6 writes it on a Windows of the code page: its name and a form's caption in the code
// page, the rest ASCII.
struct Written {
    const char* page;
    const char* name;     // UTF-8
    const char* caption;  // UTF-8
};

void WriteProject(const TempDir& dir, const vb::CodePage& cp, const Written& w) {
    WriteBytes(dir / "P.vbp", "Type=Exe\r\nForm=F.frm\r\nModule=M; M.bas\r\nName=\"" + *cp.FromUtf8(w.name) + "\"\r\n");
    WriteBytes(dir / "F.frm", "VERSION 5.00\r\nBegin VB.Form F \r\n   Caption         =   \"" + *cp.FromUtf8(w.caption) +
                                  "\"\r\nEnd\r\nAttribute VB_Name = \"F\"\r\n");
    WriteBytes(dir / "M.bas", "Attribute VB_Name = \"M\"\r\nPublic Const T = \"" + *cp.FromUtf8(w.caption) + "\"\r\n");
}

class ProjectCodePage : public testing::TestWithParam<Written> {};

TEST_P(ProjectCodePage, IsToldFromTheFilesAndChangesNoByte) {
    const vb::CodePage& cp = *vb::CodePage::Find(GetParam().page);
    TempDir dir;
    WriteProject(dir, cp, GetParam());
    const std::string module = Bytes(dir / "M.bas");
    auto vbe = VBE::Create();
    auto project = vbe->Open(dir / "P.vbp");
    EXPECT_EQ(project->CodePage().Name(), cp.Name());
    EXPECT_EQ(project->CodePageChosen(), VBProject::CodePageChoice::Detected);
    EXPECT_EQ(cp.ToUtf8(project->Name()), GetParam().name);
    project->VBComponents()->Item("M")->CodeModule()->ReplaceLine(1, "Public Const T = 1");
    project->VBComponents()->Item("M")->CodeModule()->ReplaceLine(1, module.substr(module.find("Public"), module.size() - module.find("Public") - 2));
    project->Save();
    EXPECT_EQ(Bytes(dir / "M.bas"), module);
}

INSTANTIATE_TEST_SUITE_P(Pages, ProjectCodePage,
                         testing::Values(Written{"1252", "Año", "Código del cliente"},
                                         Written{"1250", "Přístav", "Příliš žluťoučký kůň"},
                                         Written{"1251", "Причал", "Главное окно"},
                                         Written{"1256", "ميناء", "اسم العميل"},
                                         Written{"932", "プロジェクト1", "表示する"},
                                         Written{"936", "工程1", "公司别"},
                                         Written{"950", "專案1", "公司別的說明"},
                                         Written{"utf-8", "專案1", "Código"}),
                         [](const testing::TestParamInfo<Written>& i) {
                             std::string name = std::string("cp") + i.param.page;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

TEST(ProjectCodePage, AGivenCodePageWinsAndAnAsciiProjectKeepsTheDefault) {
    TempDir dir;
    const vb::CodePage& big5 = *vb::CodePage::Find("950");
    WriteProject(dir, big5, {"950", "專案1", "公司別的說明"});
    auto given = VBE::Create();
    given->VBProjects()->SetGivenCodePage(vb::CodePage::Find("936"));
    auto project = given->Open(dir / "P.vbp");
    EXPECT_EQ(project->CodePage().Number(), 936u);
    EXPECT_EQ(project->CodePageChosen(), VBProject::CodePageChoice::Given);

    TempDir ascii;
    WriteProject(ascii, big5, {"950", "Project1", "Form1"});
    auto plain = VBE::Create()->Open(ascii / "P.vbp");
    EXPECT_EQ(&plain->CodePage(), &vb::CodePage::Windows1252());
    EXPECT_EQ(plain->CodePageChosen(), VBProject::CodePageChoice::Default);
}

}  // namespace

namespace {

// A member named in the project file in the code page's bytes is the file whose name on disk is their
// UTF-8 form (as a checkout from Windows writes it) or the raw bytes, whichever exists: found whether
// the code page is given or told from the files, and saved back to that file.
TEST(ProjectCodePage, AMemberNamedInTheCodePageIsTheFileOfItsUtf8NameOrOfItsBytes) {
    const vb::CodePage& arabic = *vb::CodePage::Find("1256");
    for (const bool given : {false, true}) {
        SCOPED_TRACE(given ? "given" : "told");
        TempDir dir;
        const std::string form = *arabic.FromUtf8("العملاء"), raw = *arabic.FromUtf8("نموذج");
        WriteBytes(dir / "P.vbp", "Type=Exe\r\nForm=" + form + ".frm\r\nModule=" + raw + "; " + raw + ".bas\r\nName=\"" +
                                      *arabic.FromUtf8("ميناء") + "\"\r\n");
        WriteBytes(dir / "العملاء.frm", "VERSION 5.00\r\nBegin VB.Form F \r\n   Caption         =   \"" +
                                              *arabic.FromUtf8("اسم العميل") + "\"\r\nEnd\r\nAttribute VB_Name = \"F\"\r\n");
        WriteBytes(dir / (raw + ".bas"), "Attribute VB_Name = \"M\"\r\n");
        auto vbe = VBE::Create();
        if (given) vbe->VBProjects()->SetGivenCodePage(&arabic);
        auto project = vbe->Open(dir / "P.vbp");
        EXPECT_TRUE(vbe->VBProjects()->LoadProblems().empty());
        ASSERT_EQ(project->VBComponents()->Count(), 2);
        EXPECT_EQ(project->VBComponents()->Item("F")->FileNames(1), dir / "العملاء.frm");
        EXPECT_EQ(project->VBComponents()->Item("M")->FileNames(1), dir / (raw + ".bas"));
        EXPECT_EQ(&vb::CodePage::Ansi(), &vb::CodePage::Windows1252()) << "the open leaves the process's code page";
    }
}

}  // namespace
