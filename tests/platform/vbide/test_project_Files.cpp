// Opening real projects from disk and saving them: what the model reads, what it writes back, and
// how it refuses bad files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/vb/Error.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/project/ProjectFile.h"
#include "platform/vbide/Window.h"
#include "test_designer_support.h"
#include "test_project_Support.h"

using namespace vbide;
using vbide_test::Bytes;
using vbide_test::ErrorOf;
using vbide_test::TempDir;
using vbide_test::WriteBytes;
namespace fs = std::filesystem;

namespace {

// The bytes and modification stamps of every file below dir.
std::map<std::string, std::pair<std::string, long long>> Snapshot(const fs::path& dir) {
    // Keyed by path, so two snapshots can be compared with == whatever order the directory is
    // walked in.
    std::map<std::string, std::pair<std::string, long long>> out;
    for (auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) {
            // The modification time is kept in nanoseconds, seconds times 1000000000 plus the
            // rest: 2 s and 5 ns give 2000000005. With it a comparison also notices a file that
            // was rewritten with the same bytes.
            struct stat st;
            ::stat(e.path().c_str(), &st);
            out[e.path().string()] = {Bytes(e.path().string()),
                                      static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
        }
    return out;
}

// The test project copied to a temporary folder and opened from there, so a test may change and
// save it. The folder is declared first: it is made before the IDE and the project and destroyed
// after them.
struct Opened {
    TempDir dir;
    std::shared_ptr<VBE> vbe = VBE::Create();
    std::shared_ptr<VBProject> project;
    // The copy has to be complete before Open reads it. An open that fails throws from the
    // constructor and ends the test.
    Opened() {
        vbide_test::CopyProject(dir);
        project = vbe->Open(dir / "Proj.vbp");
    }
};

TEST(OpenProject, ComponentsProjectValuesAndReferences) {
    Opened o;
    auto& p = *o.project;
    EXPECT_EQ(p.Name(), "Proj");
    EXPECT_EQ(p.Type(), vbext_pt_StandardExe);
    EXPECT_EQ(p.FileName(), o.dir / "Proj.vbp");
    EXPECT_EQ(p.BuildFileName(), o.dir / "bin/ProjApp.exe");
    EXPECT_EQ(p.HelpFile(), "");
    EXPECT_FALSE(p.IsDirty());
    // A line count of -1 marks a component that has no code module, such as a related document; 0
    // would mean an empty module.
    struct Expect {
        const char* name;
        vbext_ComponentType type;
        long files;
        long lines;
    };
    const Expect expected[] = {
        {"frmMain", vbext_ct_VBForm, 2, 11},      {"modMain", vbext_ct_StdModule, 1, 20},
        {"CBlocks", vbext_ct_ClassModule, 1, 23}, {"DeclOnly", vbext_ct_StdModule, 1, 5},
        {"Readme.txt", vbext_ct_RelatedDocument, 1, -1},
    };
    auto comps = p.VBComponents();
    // The table is in the order of the model. This has to be an ASSERT, because the loop below
    // indexes the table by the component's position.
    ASSERT_EQ(comps->Count(), static_cast<long>(std::size(expected)));
    for (long i = 1; i <= comps->Count(); ++i) {
        auto c = comps->Item(i);
        // Components count from 1, the table from 0.
        const auto& e = expected[i - 1];
        EXPECT_EQ(c->Name(), e.name);
        EXPECT_EQ(c->Type(), e.type) << e.name;
        EXPECT_EQ(c->FileCount(), e.files) << e.name;
        if (e.lines < 0) {
            EXPECT_EQ(c->CodeModule(), nullptr);
        } else {
            EXPECT_EQ(c->CodeModule()->CountOfLines(), e.lines) << e.name;
        }
    }
    // The name is looked up without regard to case. File 1 is the component's own file and file 2
    // its binary companion.
    EXPECT_EQ(comps->Item("frmmain")->FileNames(2), o.dir / "frmMain.frx");
    EXPECT_EQ(comps->Item("DeclOnly")->FileNames(1), o.dir / "Sub/DeclOnly.bas");
    // the three built-in references, then the project file's
    auto refs = p.References();
    // Three built-in references and two from the file make 5, so the file's own start at item 4.
    ASSERT_EQ(refs->Count(), 5);
    EXPECT_TRUE(refs->Item(1)->BuiltIn());
    EXPECT_EQ(refs->Item(4)->Name(), "stdole");
    EXPECT_EQ(refs->Item(5)->Name(), "Scripting");
    EXPECT_EQ(refs->Item(5)->Major(), 1);
    EXPECT_EQ(refs->Item(5)->Description(), "Microsoft Scripting Runtime");
}

TEST(OpenProject, HeaderAndAttributesAreHiddenFromTheCode) {
    Opened o;
    auto form = o.project->VBComponents()->Item("frmMain");
    auto code = form->CodeModule();
    EXPECT_EQ(code->Lines(1, 1), "Option Explicit");
    EXPECT_EQ(code->Lines(3, 2), "Private WithEvents m_Timer As CBlocks\r\n");
    EXPECT_EQ(code->Lines(2, 1), "' caf\xE9 comment   ") << "bytes kept as they are (Windows-1252)";
    // The designer text runs from the VERSION line to the End line that closes the form. The first
    // 14 characters are the 12 of the version text and a CRLF.
    EXPECT_EQ(form->DesignerText().substr(0, 14), "VERSION 5.00\r\n");
    EXPECT_EQ(form->DesignerText().substr(form->DesignerText().size() - 5), "End\r\n");
    EXPECT_EQ(form->Properties().Item("Caption").Value, "Caf\xE9 Main");
    EXPECT_EQ(form->Properties().Item("StartUpPosition").Value, "3");

    auto cls = o.project->VBComponents()->Item("CBlocks");
    // Procedure lines are counted in shown lines; the attribute lines hidden in the file do not
    // move them.
    EXPECT_EQ(cls->CodeModule()->ProcBodyLine("Value", vbext_pk_Get), 5);
    EXPECT_EQ(cls->CodeModule()->ProcBodyLine("Sum", vbext_pk_Proc), 14);
    // The description has no shown line: it is read from the hidden VB_Description attribute below
    // the property's title.
    EXPECT_EQ(cls->CodeModule()->Members()->Item("Value")->Description(), "Returns the value");
    EXPECT_EQ(cls->Properties().Item("Instancing").Value, "1");
    EXPECT_EQ(cls->Properties().Item("MultiUse").Value, "-1");
}

// The snapshot holds time stamps, so a save that rewrote a clean file with equal bytes would fail
// here too.
TEST(SaveProject, UntouchedProjectWritesNothingAndEveryFileTextIsTheFileItself) {
    Opened o;
    auto before = Snapshot(o.dir.path);
    for (auto& c : *o.project->VBComponents()) {
        // A related document has no code module, and its text is left out of the comparison.
        if (c->CodeModule()) {
            EXPECT_EQ(c->FileText(), Bytes(c->FileNames(1))) << c->Name();
        }
    }
    EXPECT_EQ(o.project->FileText(), Bytes(o.project->FileName()));
    o.project->Save();
    EXPECT_EQ(Snapshot(o.dir.path), before);
}

TEST(SaveProject, ChangingOneLineRewritesOnlyThatFile) {
    Opened o;
    // Taken before the edit: it serves both as the reference for the other files and as the base
    // of the expected text.
    auto before = Snapshot(o.dir.path);
    auto cls = o.project->VBComponents()->Item("CBlocks");
    auto code = cls->CodeModule();
    // a line above the attributed procedures: the attributes stay with their titles
    code->InsertLines(3, "' inserted");
    // The edit marks the component and, through it, the project; the save below clears the mark.
    EXPECT_TRUE(cls->IsDirty());
    EXPECT_TRUE(o.project->IsDirty());
    o.project->Save();
    EXPECT_FALSE(o.project->IsDirty());
    auto after = Snapshot(o.dir.path);
    for (auto& [path, data] : before) {
        // The changed file is compared separately. For the others, bytes and time stamps must both
        // be as before.
        if (path != cls->FileNames(1)) {
            EXPECT_EQ(after[path], data) << path;
        }
    }
    std::string expect = before[cls->FileNames(1)].first;
    const std::string above = "Private m_Value As Long\r\n";
    // The new line belongs right behind the declaration of m_Value. Building the text from the old
    // bytes checks that the header and the attribute lines are written back as they were.
    expect.insert(expect.find(above) + above.size(), "' inserted\r\n");
    EXPECT_EQ(after[cls->FileNames(1)].first, expect);
    // The save goes through a temporary file with this ending, which must not stay behind.
    EXPECT_FALSE(fs::exists(cls->FileNames(1) + ".qpsave~"));

    // A second IDE shares no state with the first, so equal lines here come from the file.
    auto again = VBE::Create()->Open(o.dir / "Proj.vbp");
    auto reread = again->VBComponents()->Item("CBlocks")->CodeModule();
    EXPECT_EQ(reread->Lines(1, reread->CountOfLines()), code->Lines(1, code->CountOfLines()));
    EXPECT_EQ(reread->HiddenAfter(reread->ProcBodyLine("Value", vbext_pk_Get)),
              "Attribute Value.VB_Description = \"Returns the value\"\r\nAttribute Value.VB_UserMemId = 0\r\n");
}

// HiddenAfter(n) gives the attribute lines that the file has behind shown line n. A replaced title
// keeps them as long as it still names the same member. A deleted title takes them off its line,
// but the module remembers them and puts them back when a title for that member is typed again.
TEST(SaveProject, ReplacedTitleKeepsItsAttributesAndARetypedTitleGetsThemBack) {
    Opened o;
    auto code = o.project->VBComponents()->Item("CBlocks")->CodeModule();
    long get = code->ProcBodyLine("Value", vbext_pk_Get);
    code->ReplaceLine(get, "Public Property Get Value() As Long ' edited");
    EXPECT_NE(code->HiddenAfter(get).find("VB_UserMemId"), std::string::npos);
    code->DeleteLines(get);
    // The line that moved up into this place must not inherit the attributes of the deleted title.
    EXPECT_EQ(code->HiddenAfter(get), "");
    code->InsertLines(get, "Public Property Get Value() As Long");
    EXPECT_NE(code->HiddenAfter(get).find("VB_UserMemId"), std::string::npos);
}

TEST(SaveProject, ShownLinesReplacedKeepEveryAttributeLineWithItsMemberOrWhereItStands) {
    Opened o;
    auto code = o.project->VBComponents()->Item("CBlocks")->CodeModule();
    const long get = code->ProcBodyLine("Value", vbext_pk_Get);
    const std::string hidden = code->HiddenAfter(get);
    // Without this check two empty strings would compare equal below and the test would prove
    // nothing.
    ASSERT_NE(hidden.find("VB_UserMemId"), std::string::npos);
    // The title and the line under it are replaced as a pair. The test moves them about to see
    // whether the attributes follow the title, or stay at its place when no title is left.
    const std::string title = code->Lines(get, 1), next = code->Lines(get + 1, 1);
    // commented out: the lines stay after the line at the title's place, and go back with it
    code->ReplaceShownLines(get, 2, "'" + title + "\r\n'" + next);
    EXPECT_EQ(code->HiddenAfter(get), hidden);
    code->ReplaceShownLines(get, 2, title + "\r\n" + next);
    EXPECT_EQ(code->HiddenAfter(get), hidden);
    // the title moved down a line: they go with it
    code->ReplaceShownLines(get, 2, next + "\r\n" + title);
    // With the two lines exchanged the title is at get + 1, and the attributes have to leave their
    // old place for it.
    EXPECT_EQ(code->HiddenAfter(get), "");
    EXPECT_EQ(code->HiddenAfter(get + 1), hidden);
    // a shorter text: after its last line
    code->ReplaceShownLines(get, 2, "' gone");
    // One line now stands for two, so the attributes go behind the only line that is left of the
    // replaced range.
    EXPECT_EQ(code->HiddenAfter(get), hidden);
}

TEST(SaveProject, LfFileKeepsItsLineEndsAndItsLastLineWithoutOne) {
    TempDir dir;
    // The text has LF ends and no end after its last line, the two things the save has to
    // preserve.
    WriteBytes(dir / "m.bas", "Attribute VB_Name = \"m\"\nOption Explicit\nSub A()\nEnd Sub");
    auto vbe = VBE::Create();
    auto p = vbe->VBProjects()->Add(vbext_pt_StandardExe);
    auto c = p->VBComponents()->AddFile(dir / "m.bas");
    // Four lines in the file, three in the model: the VB_Name line is hidden.
    EXPECT_EQ(c->CodeModule()->CountOfLines(), 3);
    // Inserting at one more than the line count appends. The old last line then gets an LF, and
    // the new last line is again left without one.
    c->CodeModule()->InsertLines(4, "' end");
    c->Save();
    EXPECT_EQ(Bytes(dir / "m.bas"), "Attribute VB_Name = \"m\"\nOption Explicit\nSub A()\nEnd Sub\n' end");
}

TEST(OpenProject, CrLfLfAndCrFilesGiveTheSameModel) {
    TempDir dir;
    // Each bar stands for a line end and is exchanged below for CRLF, LF or CR, so the three files
    // differ in nothing else.
    const std::string text = "VERSION 1.0 CLASS|BEGIN|  MultiUse = -1  'True|END|Attribute VB_Name = \"C\"|"
                             "Option Explicit|Public Sub A()|Attribute A.VB_UserMemId = 0|End Sub|";
    std::vector<std::string> models;
    for (std::string end : {"\r\n", "\n", "\r"}) {
        std::string bytes;
        for (char ch : text) bytes += ch == '|' ? end : std::string(1, ch);
        WriteBytes(dir / "C.cls", bytes);
        auto p = VBE::Create()->VBProjects()->Add(vbext_pt_ActiveXDll);
        auto c = p->VBComponents()->AddFile(dir / "C.cls");
        models.push_back(c->Name() + "|" + c->CodeModule()->Lines(1, c->CodeModule()->CountOfLines()) + "|" +
                         c->CodeModule()->HiddenAfter(2));
        // The model joins shown lines with CRLF whatever the file uses, yet the file text has to
        // come back with the file's own line ends.
        EXPECT_EQ(c->FileText(), bytes);
        p->VBComponents()->Remove(c);
    }
    EXPECT_EQ(models[0], "C|Option Explicit\r\nPublic Sub A()\r\nEnd Sub|Attribute A.VB_UserMemId = 0\r\n");
    // The first 40 characters hold the name and the shown code as far as \"End S\". The hidden
    // lines after them are compared for the CRLF file alone.
    EXPECT_EQ(models[1].substr(0, 40), models[0].substr(0, 40));
    EXPECT_EQ(models[2].substr(0, 40), models[0].substr(0, 40));
}

TEST(SaveProject, SaveAsElsewhereWritesPathsRelativeToTheNewFolder) {
    Opened o;
    fs::create_directories(o.dir / "copy");
    // The member files stay where they are, so the new project file, one folder deeper, has to
    // reach them through the parent folder.
    o.project->SaveAs(o.dir / "copy/Moved.vbp");
    EXPECT_EQ(o.project->FileName(), o.dir / "copy/Moved.vbp");
    std::string vbp = Bytes(o.dir / "copy/Moved.vbp");
    EXPECT_NE(vbp.find("Module=modMain; ..\\modMain.bas\r\n"), std::string::npos) << vbp;
    EXPECT_NE(vbp.find("Module=DeclOnly; ..\\Sub\\DeclOnly.bas\r\n"), std::string::npos);
    // Opening the moved file shows that its relative paths are resolved from its own folder: all
    // five components are found again.
    auto again = VBE::Create()->Open(o.dir / "copy/Moved.vbp");
    EXPECT_EQ(again->VBComponents()->Count(), 5);
    o.vbe->VBProjects()->SaveAs(o.dir / "All.vbg");
    // Paths in a group file are relative to the group's folder, and the single project is written
    // as the start project.
    EXPECT_EQ(Bytes(o.dir / "All.vbg"), "VBGROUP 5.0\r\nStartupProject=copy\\Moved.vbp\r\n");
}

TEST(SaveProject, ProjectFileEditsKeepPositionsAndUnknownLines) {
    Opened o;
    // A quote inside a value is doubled in the file and made single again on reading, so the
    // property still gives the text as it was set.
    o.project->SetDescription("A \"quoted\" text");
    o.project->SetName("Renamed");
    o.project->WriteProperty("AddIn", "Other", "2");
    o.project->Save();
    std::string text = Bytes(o.project->FileName());
    // The line is found between its neighbours, which shows that the new value took its proper
    // position and was not put at the end.
    EXPECT_NE(text.find("HelpContextID=\"0\"\r\nDescription=\"A \"\"quoted\"\" text\"\r\nCompatibleMode"),
              std::string::npos);
    EXPECT_NE(text.find("Command32=\"\"\r\nName=\"Renamed\"\r\n"), std::string::npos);
    // A new key goes behind the last line of its section, and the entry already there is kept as
    // it is.
    EXPECT_NE(text.find("[AddIn]\r\nSetting=Kept as it is\r\nOther=2\r\n"), std::string::npos);
    EXPECT_EQ(o.project->Description(), "A \"quoted\" text");
    EXPECT_EQ(o.project->ReadProperty("AddIn", "Setting"), "Kept as it is");
}

TEST(Components, RenameAddAndRemoveFollowInTheProjectFile) {
    Opened o;
    auto comps = o.project->VBComponents();
    auto mod = comps->Item("modMain");
    auto window = mod->CodeWindow();
    mod->SetName("modStart");
    EXPECT_EQ(window->Caption(), "modStart (Code)");
    // 32813 is the answer to a name that another component has, 380 to one that is no valid name,
    // here because it starts with a digit. Neither changes the name, so the project file below has
    // modStart.
    EXPECT_EQ(ErrorOf([&] { mod->SetName("CBlocks"); }).Number, 32813);
    EXPECT_EQ(ErrorOf([&] { mod->SetName("1bad"); }).Number, 380);
    auto form = comps->Item("frmMain");
    form->SetName("frmStart");
    // The name is also part of the designer text, so a rename has to rewrite the form's Begin
    // line.
    EXPECT_NE(form->DesignerText().find("Begin VB.Form frmStart \r\n"), std::string::npos);
    auto added = comps->Add(vbext_ct_ClassModule);
    EXPECT_EQ(added->Name(), "Class1");
    // A new component has no file until the project is saved. The save then names one after the
    // component, as the check on Class1.cls shows.
    EXPECT_EQ(added->FileCount(), 0);
    comps->Remove(comps->Item("DeclOnly"));
    o.project->Save();
    std::string vbp = Bytes(o.project->FileName());
    // Renaming a component does not rename its file: the project line pairs the new name with the
    // old modMain.bas, and the VB_Name in that file changes.
    EXPECT_NE(vbp.find("Module=modStart; modMain.bas\r\n"), std::string::npos);
    EXPECT_NE(vbp.find("Class=Class1; Class1.cls\r\n"), std::string::npos);
    EXPECT_EQ(vbp.find("DeclOnly"), std::string::npos);
    EXPECT_NE(Bytes(o.dir / "modMain.bas").find("Attribute VB_Name = \"modStart\"\r\n"), std::string::npos);
    EXPECT_EQ(added->FileNames(1), o.dir / "Class1.cls");

    auto again = VBE::Create()->Open(o.dir / "Proj.vbp");
    // Five components, one added and one removed, make five again.
    EXPECT_EQ(again->VBComponents()->Count(), 5);
    EXPECT_EQ(again->VBComponents()->Item("Class1")->Properties().Item("Instancing").Value, "1");
    EXPECT_EQ(again->VBComponents()->Item("frmStart")->Type(), vbext_ct_VBForm);
}

TEST(Components, ObserversHearRenamesAddsAndRemovals) {
    struct Log : ModelObserver {
        std::vector<std::string> events;
        void ComponentAdded(const std::shared_ptr<VBComponent>& c) override { events.push_back("add " + c->Name()); }
        void ComponentRemoved(const std::shared_ptr<VBComponent>& c) override { events.push_back("remove " + c->Name()); }
        void ComponentRenamed(const std::shared_ptr<VBComponent>& c, const std::string& old) override {
            events.push_back("rename " + old + " " + c->Name());
        }
        void ComponentSelected(const std::shared_ptr<VBComponent>& c) override { events.push_back("select " + c->Name()); }
        void EnterRunMode() override { events.push_back("run"); }
    };
    Opened o;
    auto log = std::make_shared<Log>();
    // Attached after the project is open, so the list starts with the module added below.
    o.vbe->AddObserver(log);
    auto c = o.project->VBComponents()->Add(vbext_ct_StdModule);
    c->SetName("modNew");
    c->Activate();
    o.project->VBComponents()->Remove(c);
    o.vbe->EnterRunMode();
    // ComponentRemoved still gets the component under its last name, so the handler can read it
    // from the object.
    EXPECT_EQ(log->events, (std::vector<std::string>{"add Module1", "rename Module1 modNew", "select modNew",
                                                     "remove modNew", "run"}));
    EXPECT_EQ(o.vbe->MainWindow()->Caption(), "Microsoft Visual Basic [run]");
}

TEST(Components, ReloadRereadsTheFile) {
    Opened o;
    auto mod = o.project->VBComponents()->Item("DeclOnly");
    std::string path = mod->FileNames(1);
    // Two lines in the file, one of them the hidden VB_Name line, so the module shows one line
    // after the reload.
    WriteBytes(path, "Attribute VB_Name = \"DeclOnly\"\r\nDim x\r\n");
    mod->Reload();
    EXPECT_EQ(mod->CodeModule()->CountOfLines(), 1);
    // The length is given because the text holds a null character, at which a plain C string would
    // end: 32 characters for the first line, 8 for the second, 40 in all.
    WriteBytes(path, std::string("Attribute VB_Name = \"DeclOnly\"\r\nDim \0y\r\n", 40));
    // The new text has to be checked before the old one is given up, as the line read afterwards
    // is still that of the last good load.
    EXPECT_EQ(ErrorOf([&] { mod->Reload(); }).Number, 321);
    EXPECT_EQ(mod->CodeModule()->Lines(1, 1), "Dim x") << "a bad file leaves the component as it was";
}

struct BadCase {
    const char* label;
    const char* file;      // the file to spoil
    // A std::string and not a C string, since some cases contain null characters.
    std::string content;  // its new bytes
    long number;
    // Matched as a part of the description, because the full text also has the temporary folder,
    // which changes with each run.
    const char* where;  // text the description must contain
};

TEST(OpenProject, BadFilesGiveAClearErrorAndLoadNothing) {
    const std::string header = "VERSION 5.00\r\nBegin VB.Form frmMain \r\n   Caption = \"x\"\r\n";
    const BadCase cases[] = {
        {"truncated Begin block", "frmMain.frm", header + "   Begin VB.CommandButton c \r\n   End\r\n", 321,
         "frmMain.frm' line 2"},
        {"binary file", "CBlocks.cls", std::string("VERSION 1.0 CLASS\r\nBEGIN\r\n\0\x01\x02", 29), 321,
         "CBlocks.cls' line 3"},
        {"ten megabyte line", "Sub/DeclOnly.bas",
         "Attribute VB_Name = \"DeclOnly\"\r\n' " + std::string(10 * 1024 * 1024, 'x') + "\r\n", 321,
         "DeclOnly.bas' line 2"},
        {"form without VB_Name", "frmMain.frm", header + "End\r\nOption Explicit\r\n", 321, "frmMain.frm' line 5"},
        // a binary or over-long line anywhere is what the file is refused for, before any fault above it
        {"no VB_Name, binary further down", "frmMain.frm",
         header + "End\r\nOption Explicit\r\n" + std::string("Dim a\0\r\n", 8), 321,
         "frmMain.frm' line 6: the file is binary, not text"},
        {"stray EndProperty, long line further down", "frmMain.frm",
         header + "   EndProperty\r\nEnd\r\nAttribute VB_Name = \"frmMain\"\r\n' " + std::string(70000, 'x') + "\r\n",
         321, "frmMain.frm' line 7: line longer than"},
        {"bad designer value, binary further down", "frmMain.frm",
         header + "   Left = 99999999999 'x\r\nEnd\r\nAttribute VB_Name = \"frmMain\"\r\n" + std::string("\0", 1), 321,
         "frmMain.frm' line 7: the file is binary, not text"},
        {"project file without Type", "Proj.vbp", "Name=\"x\"\r\n", 321, "Proj.vbp' line 1"},
        // an editor's UTF-8 mark: refused for what it is, not as a file without its Type= line
        {"project file with a byte-order mark", "Proj.vbp", "\xEF\xBB\xBFType=Exe\r\nName=\"Proj\"\r\n", 321,
         "Proj.vbp' line 1: the file starts with a UTF-8 byte-order mark"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new copy for each case, so that a file spoilt by one does not disturb the next.
        TempDir dir;
        vbide_test::CopyProject(dir);
        WriteBytes(dir / c.file, c.content);
        auto vbe = VBE::Create();
        vb::Error e = ErrorOf([&] { vbe->Open(dir / "Proj.vbp"); });
        EXPECT_EQ(e.Number, c.number);
        EXPECT_NE(e.Description.find(c.where), std::string::npos) << e.Description;
        // The error may come after other members have been read, yet the IDE must be left with no
        // project and none active.
        EXPECT_EQ(vbe->VBProjects()->Count(), 0);
        EXPECT_EQ(vbe->ActiveVBProject(), nullptr);
    }
}

TEST(OpenProject, GroupFileOpensItsProjectsAndNamesTheStartProject) {
    TempDir dir;
    vbide_test::CopyProject(dir);
    auto vbe = VBE::Create();
    // Opening a group goes through the same call as a project; the projects then hang on
    // VBProjects, which also takes the group's file name.
    vbe->Open(dir / "Proj.vbg");
    EXPECT_EQ(vbe->VBProjects()->Count(), 1);
    EXPECT_EQ(vbe->VBProjects()->FileName(), dir / "Proj.vbg");
    EXPECT_EQ(vbe->VBProjects()->StartProject()->Name(), "Proj");
    EXPECT_EQ(vbe->ActiveVBProject()->Name(), "Proj");

    // The same group text behind a byte-order mark, so the mark is the only possible cause of the
    // refusal.
    WriteBytes(dir / "Marked.vbg", "\xEF\xBB\xBF" + Bytes(dir / "Proj.vbg"));
    auto other = VBE::Create();
    const vb::Error e = ErrorOf([&] { other->Open(dir / "Marked.vbg"); });
    EXPECT_NE(e.Description.find("Marked.vbg' line 1: the file starts with a UTF-8 byte-order mark"), std::string::npos)
        << e.Description;
    EXPECT_EQ(other->VBProjects()->Count(), 0);
}

TEST(OpenProject, FileNamesDifferingInCaseAreFound) {
    TempDir dir;
    vbide_test::CopyProject(dir);
    // The project file still spells the name modMain.bas. The model has to report the spelling
    // found on disk, so that a save goes back to the same file.
    fs::rename(dir / "modMain.bas", dir / "MODMAIN.BAS");
    auto p = VBE::Create()->Open(dir / "Proj.vbp");
    EXPECT_EQ(p->VBComponents()->Item("modMain")->FileNames(1), dir / "MODMAIN.BAS");
}

// A project of many members, some of them missing, spelt in another case than their files, or with a
// companion in another case; `bad` spoils one member after a missing one. What an open gives: the
// components in order with their files, the problems reported, or the error that refused it.
struct ManyMembers {
    // One text for each component: its name, a colon, its file names and its first code line, for
    // example \"mod0: mod0.bas Dim x0\".
    std::vector<std::string> components;
    std::vector<std::string> problems;
    // Empty when the open succeeded. Otherwise it holds the error's description, and the list of
    // components stays empty.
    std::string refused;
};

ManyMembers OpenManyMembers(unsigned threads, bool bad) {
    TempDir dir;
    std::string vbp = "Type=Exe\r\n";
    // Member i stands on line i + 2 of the project file, behind the Type line. Of the 24, those
    // with remainder 1 by 6 (1, 7, 13, 19) have no file and those with remainder 2 (2, 8, 14, 20)
    // are forms; the other 16 are modules.
    for (int i = 0; i < 24; ++i) {
        const std::string n = std::to_string(i);
        if (i % 6 == 1) {
            vbp += "Module=gone" + n + "; gone" + n + ".bas\r\n";  // never there
        } else if (i % 6 == 2) {
            // The file name is in capitals, its companion in yet another case, and the project
            // line in small letters, so both have to be found by a search that ignores case.
            WriteBytes(dir / ("FRM" + n + ".FRM"),
                       "VERSION 5.00\r\nBegin VB.Form frm" + n + " \r\nEnd\r\nAttribute VB_Name = \"frm" + n + "\"\r\n");
            WriteBytes(dir / ("Frm" + n + ".FRX"), "lt");
            vbp += "Form=frm" + n + ".frm\r\n";
        } else if (bad && i == 15) {
            WriteBytes(dir / ("mod" + n + ".bas"), std::string("Attribute VB_Name = \"mod15\"\r\n\0", 30));
            vbp += "Module=mod" + n + "; mod" + n + ".bas\r\n";
        } else {
            WriteBytes(dir / ("mod" + n + ".bas"), "Attribute VB_Name = \"mod" + n + "\"\r\nDim x" + n + "\r\n");
            vbp += "Module=mod" + n + "; mod" + n + ".bas\r\n";
        }
    }
    vbp += "Name=\"Many\"\r\n";
    WriteBytes(dir / "Many.vbp", vbp);
    ManyMembers out;
    // texts without the folder, which differs from run to run
    auto local = [&](std::string text) {
        const std::string folder = dir.path.string();
        // Replaces each occurrence of the folder, since a message can name both the project file
        // and a member.
        for (std::size_t at; (at = text.find(folder)) != std::string::npos;) text.replace(at, folder.size(), "DIR");
        return text;
    };
    // The thread count is static and outlives this call, so it is set back to 0 below, after the
    // catch, and is restored for a refused open too.
    ProjectFile::SetLoadThreads(threads);
    auto vbe = VBE::Create();
    try {
        auto p = vbe->Open(dir / "Many.vbp");
        for (const auto& c : *p->VBComponents()) {
            std::string files;
            for (long f = 1; f <= c->FileCount(); ++f) files += " " + fs::path(c->FileNames(f)).filename().string();
            const auto code = c->CodeModule();
            out.components.push_back(c->Name() + ":" + files + " " + (code->CountOfLines() > 0 ? code->Lines(1, 1) : ""));
        }
        for (const auto& problem : vbe->VBProjects()->LoadProblems()) out.problems.push_back(local(problem.Text()));
    } catch (const vb::Error& e) {
        out.refused = local(e.Description);
    }
    ProjectFile::SetLoadThreads(0);
    return out;
}

TEST(OpenProject, MembersReadOnSeveralThreadsGiveWhatOneThreadGives) {
    for (bool bad : {false, true}) {
        SCOPED_TRACE(bad ? "a spoilt member" : "good members");
        const ManyMembers one = OpenManyMembers(1, bad);
        const ManyMembers four = OpenManyMembers(4, bad);
        // The run on one thread is the reference. Components, problems and refusal must not depend
        // on which thread finishes first.
        EXPECT_EQ(four.components, one.components);
        EXPECT_EQ(four.problems, one.problems);
        EXPECT_EQ(four.refused, one.refused);
        if (bad) {
            // Errors are nested: the outer place is the line in the project file, 15 + 2 = 17, the
            // inner one the line in the member's own file.
            EXPECT_EQ(one.refused, "'DIR/Many.vbp' line 17: 'DIR/mod15.bas' line 2: the file is binary, not text");
            continue;
        }
        // Four of the 24 members have no file, which leaves 20. They are skipped and reported, and
        // do not stop the open.
        ASSERT_EQ(one.components.size(), 20u);
        EXPECT_EQ(one.components[0], "mod0: mod0.bas Dim x0");
        // Second in the list because gone1 before it was not opened.
        EXPECT_EQ(one.components[1], "frm2: FRM2.FRM Frm2.FRX ") << "found in another case, with its companion";
        ASSERT_EQ(one.problems.size(), 4u);
        EXPECT_EQ(one.problems[0], "'DIR/Many.vbp' line 3: File not found: 'DIR/gone1.bas'");
        EXPECT_EQ(one.problems[3], "'DIR/Many.vbp' line 21: File not found: 'DIR/gone19.bas'");
    }
}

// A member whose name (in any case) another member opened before it has is refused: the first stays
// open, the later one is reported by its line of the project file, and a third of the name is refused
// against the first as well.
TEST(OpenProject, AMemberNamedAsOneBeforeItIsReportedAndTheFirstStaysOpen) {
    const struct {
        const char* what;
        std::vector<std::string> names;  // each member's VB_Name, in the order of the project's lines
        std::vector<std::string> open;   // the components opened
        std::vector<std::string> problems;
    } cases[] = {
        {"different names", {"modA", "modB", "modC"}, {"modA", "modB", "modC"}, {}},
        {"the same name in another case",
         {"modA", "MODA", "modB"},
         {"modA", "modB"},
         {"'DIR/Same.vbp' line 3: Name conflicts with existing module: 'modA' is the name of both 'DIR/m0.bas' and "
          "'DIR/m1.bas'; the first is opened"}},
        {"three of a name, apart",
         {"modX", "modA", "modx", "modB", "ModX"},
         {"modX", "modA", "modB"},
         {"'DIR/Same.vbp' line 4: Name conflicts with existing module: 'modX' is the name of both 'DIR/m0.bas' and "
          "'DIR/m2.bas'; the first is opened",
          "'DIR/Same.vbp' line 6: Name conflicts with existing module: 'modX' is the name of both 'DIR/m0.bas' and "
          "'DIR/m4.bas'; the first is opened"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string vbp = "Type=Exe\r\n";
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            const std::string file = "m" + std::to_string(i) + ".bas";
            // Files are named by position and not by component, so members of the same name still
            // have separate files.
            WriteBytes(dir / file, "Attribute VB_Name = \"" + c.names[i] + "\"\r\nDim x\r\n");
            vbp += "Module=" + c.names[i] + "; " + file + "\r\n";
        }
        vbp += "Name=\"Same\"\r\n";
        WriteBytes(dir / "Same.vbp", vbp);
        auto vbe = VBE::Create();
        auto p = vbe->Open(dir / "Same.vbp");
        std::vector<std::string> open, problems;
        for (const auto& component : *p->VBComponents()) open.push_back(component->Name());
        for (const auto& problem : vbe->VBProjects()->LoadProblems()) {
            std::string text = problem.Text();
            const std::string folder = dir.path.string();
            // The temporary folder is exchanged for DIR, so that the messages can be compared with
            // fixed texts.
            for (std::size_t at; (at = text.find(folder)) != std::string::npos;) text.replace(at, folder.size(), "DIR");
            problems.push_back(text);
        }
        EXPECT_EQ(open, c.open);
        EXPECT_EQ(problems, c.problems);
    }
}

TEST(NewProject, LooksLikeTheProjectTheIdeStartsWith) {
    auto vbe = VBE::Create();
    auto p = vbe->VBProjects()->Add(vbext_pt_StandardExe);
    EXPECT_EQ(p->Name(), "Project1");
    EXPECT_EQ(p->FileName(), "");
    EXPECT_EQ(p->VBComponents()->Count(), 1);
    EXPECT_EQ(p->VBComponents()->Item(1)->Name(), "Form1");
    EXPECT_EQ(p->References()->Count(), 4);
    EXPECT_EQ(vbe->ActiveVBProject(), p);
    // A project that was never saved has no file name to write to, so Save raises 5 and does not
    // pick one.
    EXPECT_EQ(ErrorOf([&] { p->Save(); }).Number, 5);
}

TEST(PanesAndWindows, ACaretOrSelectionPastTheLastLineStaysOnTheLastLine) {
    Opened o;
    auto module = o.project->VBComponents()->Item("modMain")->CodeModule();
    auto pane = module->CodePane();
    const long last = module->CountOfLines();
    ASSERT_GT(last, 3);
    long sl, sc, el, ec;
    // Only the line is brought back into range; column 4 is kept.
    pane->SetSelection(last + 1, 4, last + 1, 4);
    pane->GetSelection(sl, sc, el, ec);
    EXPECT_EQ((std::vector<long>{sl, sc, el, ec}), (std::vector<long>{last, 4, last, 4}));
    EXPECT_NO_THROW(module->Lines(sl, 1)) << "the next command can read the caret's line";
    pane->SetSelection(2, 1, last + 7, 3);
    pane->GetSelection(sl, sc, el, ec);
    EXPECT_EQ((std::vector<long>{sl, sc, el, ec}), (std::vector<long>{2, 1, last, 3}));
    // Lines deleted under the selection: it is reported on what is left.
    module->DeleteLines(last - 1, 2);
    pane->GetSelection(sl, sc, el, ec);
    // The end was on the last line, and two lines are gone, so it is reported two lines higher
    // without a new SetSelection.
    EXPECT_EQ(el, last - 2);
    EXPECT_EQ(ErrorOf([&] { pane->SetSelection(0, 1, 1, 1); }).Number, 5);
}

TEST(PanesAndWindows, PaneShowSelectionAndWindowClose) {
    Opened o;
    auto comp = o.project->VBComponents()->Item("modMain");
    auto pane = comp->CodeModule()->CodePane();
    // A code pane exists as soon as the module is asked for it; it becomes the active one when it
    // is shown.
    EXPECT_EQ(o.vbe->ActiveCodePane(), nullptr);
    pane->Show();
    EXPECT_EQ(o.vbe->ActiveCodePane(), pane);
    auto window = pane->Window();
    EXPECT_EQ(window->Caption(), "modMain (Code)");
    EXPECT_EQ(window->Type(), vbext_wt_CodeWindow);
    EXPECT_EQ(o.vbe->ActiveWindow(), window);
    EXPECT_EQ(o.vbe->Windows()->Item("modMain (Code)"), window);
    pane->SetSelection(4, 10, 2, 3);
    long sl, sc, el, ec;
    pane->GetSelection(sl, sc, el, ec);
    EXPECT_EQ((std::vector<long>{sl, sc, el, ec}), (std::vector<long>{2, 3, 4, 10}));
    pane->SetTopLine(1000);
    // A top line past the end is limited to the last line of the module.
    EXPECT_EQ(pane->TopLine(), comp->CodeModule()->CountOfLines());
    EXPECT_EQ(o.vbe->CodePanes()->Count(), 1);
    // Closing a code window also takes its pane out of CodePanes and its caption out of Windows,
    // where a search for it then raises 9.
    window->Close();
    EXPECT_EQ(o.vbe->CodePanes()->Count(), 0);
    EXPECT_EQ(o.vbe->ActiveCodePane(), nullptr);
    EXPECT_EQ(ErrorOf([&] { o.vbe->Windows()->Item("modMain (Code)"); }).Number, 9);
    auto immediate = o.vbe->ImmediateWindow();
    EXPECT_EQ(immediate->Type(), vbext_wt_Immediate);
    immediate->Print("hello");
    EXPECT_EQ(immediate->Text(), "hello\r\n");
    immediate->Close();
    EXPECT_FALSE(immediate->Visible());
    EXPECT_EQ(o.vbe->Windows()->Item("Immediate"), immediate) << "tool windows are hidden, not destroyed";
}

}  // namespace

namespace {

TEST(SaveFile, ReplacesTheFileALinkNamesAndKeepsTheLink) {
    TempDir dir;
    WriteBytes(dir / "real.bas", "old");
    fs::create_symlink(dir / "real.bas", dir / "link.bas");
    // A temporary file left by an earlier save, beside the link, must not stop the new one.
    WriteBytes(dir / "link.bas.qpsave~", "stale");
    ProjectFile::WriteFileAtomically(dir / "link.bas", "new");
    // Writing the new bytes under the link's own name and renaming them into place would turn the
    // link into a plain file, so the write has to go to the file that the link names.
    EXPECT_TRUE(fs::is_symlink(dir / "link.bas"));
    EXPECT_EQ(Bytes(dir / "real.bas"), "new");
    EXPECT_FALSE(fs::exists(dir / "real.bas.qpsave~"));
}

TEST(OpenProject, AByteOrderMarkIsKeptAndNotReadAsText) {
    TempDir dir;
    // The literal is in two parts because a hex escape takes in every hex digit that follows, and
    // the A of Attribute is one.
    const std::string bytes = "\xEF\xBB\xBF" "Attribute VB_Name = \"M\"\r\nOption Explicit\r\n";
    WriteBytes(dir / "M.bas", bytes);
    auto p = VBE::Create()->VBProjects()->Add(vbext_pt_StandardExe);
    auto c = p->VBComponents()->AddFile(dir / "M.bas");
    EXPECT_EQ(c->Name(), "M");
    EXPECT_EQ(c->CodeModule()->Lines(1, c->CodeModule()->CountOfLines()), "Option Explicit");
    // The mark appears neither in the name nor in the code, but the file text has to begin with it
    // again.
    EXPECT_EQ(c->FileText(), bytes);
}

TEST(Components, WhatAKindOfProjectCanHold) {
    auto vbe = VBE::Create();
    auto exe = vbe->VBProjects()->Add(vbext_pt_StandardExe);
    auto dll = vbe->VBProjects()->Add(vbext_pt_ActiveXDll);
    // Default names are numbered over all projects of the IDE, and the first component depends on
    // the kind of project: a form for an EXE, a class for a DLL.
    EXPECT_EQ(dll->Name(), "Project2");
    EXPECT_EQ(dll->VBComponents()->Item(1)->Name(), "Class1");
    EXPECT_EQ(ErrorOf([&] { exe->VBComponents()->Add(vbext_ct_DocObject); }).Number, 5);
    EXPECT_EQ(ErrorOf([&] { dll->VBComponents()->Add(vbext_ct_VBMDIForm); }).Number, 5);
    // One MDI form is accepted in an EXE project and a second is refused, so the order of these
    // two calls matters.
    exe->VBComponents()->Add(vbext_ct_VBMDIForm);
    EXPECT_EQ(ErrorOf([&] { exe->VBComponents()->Add(vbext_ct_VBMDIForm); }).Number, 5);
    EXPECT_EQ(ErrorOf([&] { exe->VBComponents()->Add(vbext_ct_ResFile); }).Number, 5);
    // The new project already has Form1, so the next free number is 2.
    EXPECT_EQ(exe->VBComponents()->Add(vbext_ct_VBForm)->Name(), "Form2");
}

}  // namespace

namespace {

TEST(SaveProject, TheExampleProjectRoundTripsByteForByte) {
    TempDir dir;
    fs::copy(std::string(QP_EXAMPLES_DIR) + "/Inventory", dir.path, fs::copy_options::recursive);
    auto before = Snapshot(dir.path);
    auto vbe = VBE::Create();
    auto project = vbe->Open(dir / "Inventory.vbp");
    EXPECT_EQ(project->FileText(), Bytes(project->FileName()));
    for (auto& c : *project->VBComponents()) {
        if (c->CodeModule()) {
            EXPECT_EQ(c->FileText(), Bytes(c->FileNames(1))) << c->Name();
        }
        // Marks even unchanged components, so that the save writes them from the model; otherwise
        // the clean project would write nothing and the comparison would prove little.
        c->SetIsDirty(true);  // written again from the model: still the same bytes
    }
    project->Save();
    // Only the bytes are compared, as the time stamps change with the rewrite. A path that was not
    // there before gives an empty entry, so an extra file with content fails as well.
    for (auto& [path, data] : Snapshot(dir.path)) EXPECT_EQ(data.first, before[path].first) << path;
}

}  // namespace

namespace {

TEST(OpenProject, EveryKindOfComponentGetsItsType) {
    auto vbe = VBE::Create();
    // Opened in the fixture folder itself and not in a copy, so this test must not save.
    auto p = vbe->Open(vbide_test::FixturePath("kinds/Kinds.vbp"));
    EXPECT_EQ(p->Type(), vbext_pt_ActiveXDll);
    EXPECT_EQ(p->BuildFileName(), vbide_test::FixturePath("kinds/Kinds.dll"));
    struct Expect {
        const char* name;
        vbext_ComponentType type;
        long files;
        // Null for a component without a designer window; the loop then expects it to have no code
        // module either.
        const char* window;
    };
    const Expect expected[] = {
        {"mdiMain", vbext_ct_VBMDIForm, 1, "mdiMain (MDIForm)"},
        {"ctlBox", vbext_ct_UserControl, 2, "ctlBox (UserControl)"},
        {"pagBox", vbext_ct_PropPage, 1, "pagBox (PropertyPage)"},
        {"docMain", vbext_ct_DocObject, 1, "docMain (UserDocument)"},
        {"Connect", vbext_ct_ActiveXDesigner, 1, "Connect (Designer)"},
        {"Kinds.res", vbext_ct_ResFile, 1, nullptr},
    };
    ASSERT_EQ(p->VBComponents()->Count(), static_cast<long>(std::size(expected)));
    for (long i = 1; i <= p->VBComponents()->Count(); ++i) {
        auto c = p->VBComponents()->Item(i);
        const Expect& e = expected[i - 1];
        EXPECT_EQ(c->Name(), e.name);
        EXPECT_EQ(c->Type(), e.type) << e.name;
        EXPECT_EQ(c->FileCount(), e.files) << e.name;
        if (e.window) {
            EXPECT_EQ(c->DesignerWindow()->Caption(), e.window);
            EXPECT_EQ(c->CodeModule()->Lines(1, 1), "Option Explicit");
        } else {
            EXPECT_EQ(c->CodeModule(), nullptr);
        }
    }
}

}  // namespace

namespace {

TEST(SaveProject, LinesAddedToAnLfProjectFileGetLf) {
    TempDir dir;
    WriteBytes(dir / "m.bas", "Attribute VB_Name = \"m\"\n");
    // LF ends, and no line end after the last line. The save has to use LF for added lines and
    // leave the end of the file open again.
    WriteBytes(dir / "P.vbp", "Type=Exe\nModule=m; m.bas\nName=\"P\"\nHelpContextID=\"0\"");
    auto vbe = VBE::Create();
    auto p = vbe->Open(dir / "P.vbp");
    p->SetDescription("d");
    p->VBComponents()->Add(vbext_ct_StdModule);
    p->WriteProperty("Tool", "Key", "1");
    p->Save();
    // The new module goes behind the last Module line, the description behind the last project
    // line, and the new section is set off by an empty line.
    EXPECT_EQ(Bytes(dir / "P.vbp"),
              "Type=Exe\nModule=m; m.bas\nModule=Module1; Module1.bas\nName=\"P\"\nHelpContextID=\"0\"\n"
              "Description=\"d\"\n\n[Tool]\nKey=1");
}

}  // namespace
