// Projects as they come from the wild: member files that are missing, binary resource files, file names
// written on Windows, line ends of a git checkout, large modules, and malformed or hostile designer files.
// Each opens as the IDE opens it or is refused with the file and line; none crashes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>

#include "platform/vb/Error.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/designer/Grammar.h"
#include "platform/vbide/project/ProjectFile.h"
#include "test_designer_support.h"
#include "test_project_Support.h"

using namespace vbide;
using vbide_test::Bytes;
using vbide_test::ErrorOf;
using vbide_test::TempDir;
using vbide_test::WriteBytes;
namespace fs = std::filesystem;

namespace {

// Maps the full path of each regular file below the folder to its bytes, so two snapshots compare
// equal only if no file was added, removed or altered in between. Folders aren't recorded; a test
// that cares about a stray folder has to check for it separately.
std::map<std::string, std::string> Files(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out[e.path().string()] = Bytes(e.path().string());
    return out;
}

// The names keep the collection's order, so the lists expected below pin the order of the
// components as well as which ones were loaded.
std::vector<std::string> Names(const VBProject& p) {
    std::vector<std::string> names;
    for (const auto& c : *p.VBComponents()) names.push_back(c->Name());
    return names;
}

// Gives each test its own copy of the project. The constructor copies but opens nothing, which
// lets a test add or edit files before it calls Open. Members are destroyed in reverse order, so
// this pointer to the VBE is released before the folder object goes.
struct RealWorld {
    TempDir dir;
    std::shared_ptr<VBE> vbe = VBE::Create();
    RealWorld() { vbide_test::CopyProject(dir, "realworld"); }
};

}  // namespace

TEST(MissingMembers, TheProjectOpensWithoutThemAndEachIsReportedOnceWithItsLine) {
    RealWorld w;
    auto p = w.vbe->Open(w.dir / "RealWorld.vbp");
    // The two missing members leave no gap or placeholder, and files without a VB name go by their
    // file name. The literal is split after \xf3 because a hex escape takes in all hex digits that
    // follow, and the d of "dulo" is one.
    EXPECT_EQ(Names(*p), (std::vector<std::string>{"frmMain", "modMain", "modLf", "M\xf3" "dulo1", "CThing",
                                                   "ReadMe.txt", "RealWorld.res"}));
    const auto& problems = w.vbe->VBProjects()->LoadProblems();
    // ASSERT rather than EXPECT, since the lines below index into the list and must not run when
    // it is shorter.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].Text(), "'" + (w.dir / "RealWorld.vbp") + "' line 5: File not found: '" +
                                      (w.dir / "modGone.bas") + "'");
    EXPECT_EQ(problems[1].Text(), "'" + (w.dir / "RealWorld.vbp") + "' line 9: File not found: '" +
                                      (w.dir / "Docs/History.txt") + "'");
    // asking for a missing component gives the IDE's error
    EXPECT_EQ(vbide_test::ErrorNumber([&] { p->VBComponents()->Item("modGone"); }), 9);
    // Leaving members out must not count as a change, or merely opening such a project would cause
    // a later save to rewrite it.
    EXPECT_FALSE(p->IsDirty());
}

TEST(MissingMembers, AnUntouchedOpenAndSaveWritesNothingAndKeepsTheirLines) {
    RealWorld w;
    // Taken before Open, so that a file written while opening would show up too, not just one
    // written by Save.
    const auto before = Files(w.dir.path);
    auto p = w.vbe->Open(w.dir / "RealWorld.vbp");
    EXPECT_EQ(p->FileText(), Bytes(w.dir / "RealWorld.vbp"));
    // Components without a code module, such as the .res file, are skipped. For the others the
    // text that would be saved must equal the bytes on disk, which checks the writer even though
    // Save has nothing to write here.
    for (const auto& c : *p->VBComponents())
        if (c->CodeModule()) {
            EXPECT_EQ(c->FileText(), Bytes(c->FileNames(1))) << c->Name();
        }
    p->Save();
    EXPECT_EQ(Files(w.dir.path), before);
    EXPECT_FALSE(fs::exists(w.dir / "modGone.bas"));
}

TEST(MissingMembers, AChangedProjectFileKeepsTheMissingMembersLinesByteForByte) {
    RealWorld w;
    auto p = w.vbe->Open(w.dir / "RealWorld.vbp");
    // Any real change will do: it makes Save write the project file anew, so the lines of the
    // missing members have to survive being written out and not just being left alone.
    p->SetDescription("Changed");
    p->Save();
    const std::string text = Bytes(w.dir / "RealWorld.vbp");
    // The line ends on both sides make this a match of the whole line, so added quotes, a changed
    // space or a trailing character would fail it.
    EXPECT_NE(text.find("\r\nModule=modGone; modGone.bas\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nRelatedDoc=Docs\\History.txt\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Description=\"Changed\""), std::string::npos);
    EXPECT_FALSE(fs::exists(w.dir / "modGone.bas"));
    // Saving must not create the folder of a missing document either; a file snapshot would not
    // reveal an empty one.
    EXPECT_FALSE(fs::exists(w.dir / "Docs"));
}

TEST(MissingMembers, AGroupWhoseSecondProjectIsMissingOpensTheFirst) {
    RealWorld w;
    w.vbe->Open(w.dir / "RealWorld.vbg");
    auto projects = w.vbe->VBProjects();
    ASSERT_EQ(projects->Count(), 1);
    EXPECT_EQ(projects->StartProject()->Name(), "RealWorld");
    std::vector<std::string> texts;
    for (const auto& problem : projects->LoadProblems()) texts.push_back(problem.Text());
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "'" + (w.dir / "RealWorld.vbp") + "' line 5: File not found: '" + (w.dir / "modGone.bas") + "'",
                         "'" + (w.dir / "RealWorld.vbp") + "' line 9: File not found: '" + (w.dir / "Docs/History.txt") + "'",
                         "'" + (w.dir / "RealWorld.vbg") + "' line 3: File not found: '" + (w.dir / "Second/Second.vbp") + "'"}));
}

TEST(MissingMembers, AMemberThatIsNotAFileIsReportedAndLeftOut) {
    RealWorld w;
    // Opening a FIFO for reading normally blocks until a writer appears. The loader therefore has
    // to look at the kind of file before it opens it; otherwise this test would hang instead of
    // failing.
    ASSERT_EQ(::mkfifo((w.dir / "fifo.bas").c_str(), 0644), 0);
    fs::create_directory(w.dir / "folder.bas");
    // The link's target is its own name, so resolving any path through it never ends and the
    // system reports a loop.
    fs::create_directory_symlink("loop", w.dir / "loop");
    WriteBytes(w.dir / "Odd.vbp", "Type=Exe\r\nModule=modMain; modMain.bas\r\nModule=modFifo; fifo.bas\r\n"
                                  "Module=modFolder; folder.bas\r\nModule=modLoop; loop\\x.bas\r\nName=\"Odd\"\r\n");
    auto p = w.vbe->Open(w.dir / "Odd.vbp");
    EXPECT_EQ(Names(*p), (std::vector<std::string>{"modMain"}));
    const auto& problems = w.vbe->VBProjects()->LoadProblems();
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].line, 3);
    EXPECT_NE(problems[0].message.find("fifo.bas' is not a file"), std::string::npos) << problems[0].message;
    EXPECT_EQ(problems[1].line, 4);
    EXPECT_EQ(problems[2].line, 5);
    EXPECT_NE(problems[2].message.find("loop/x.bas' (its path loops"), std::string::npos) << problems[2].message;
}

// A member path is looked up one part after the other: names written in another case at any level are
// found, as deep as the folders go; a path of 32,000 levels, longer than any path that can be opened,
// is left out at once.
TEST(MemberPaths, NamesInAnotherCaseAtEveryLevelAndDeepPathsAreFoundInOneWalk) {
    RealWorld w;
    fs::create_directories(w.dir / "Lib/Sub");
    WriteBytes(w.dir / "Lib/Sub/modCased.bas", "Attribute VB_Name = \"modCased\"\r\n");
    // The same 200 levels are built twice: with backslashes for the project line and with slashes
    // for the disk. At two characters a level this adds 400 characters, well within the system's
    // limit.
    std::string deep, deepFolder = w.dir.path.string();
    for (int i = 0; i < 200; ++i) {
        deep += "d\\";
        deepFolder += "/d";
    }
    fs::create_directories(deepFolder);
    WriteBytes(deepFolder + "/Deep.bas", "Attribute VB_Name = \"modDeep\"\r\n");
    std::string missing;
    // Each level adds two characters, so 32,000 levels make 64,000, and "m.bas" brings the path to
    // the 64,005 given in the message. The length reported is that of the path as written in the
    // project, without the project's folder.
    for (int i = 0; i < 32000; ++i) missing += "a\\";
    WriteBytes(w.dir / "Paths.vbp", "Type=Exe\r\nModule=modCased; LIB\\sub\\MODCASED.BAS\r\nModule=modDeep; " + deep +
                                        "DEEP.BAS\r\nModule=M; " + missing + "m.bas\r\nName=\"Paths\"\r\n");
    auto p = w.vbe->Open(w.dir / "Paths.vbp");
    EXPECT_EQ(Names(*p), (std::vector<std::string>{"modCased", "modDeep"}));
    // FileNames returns the spelling found on disk, not the one in the project line, so later
    // reads and writes reach the real file on a case-sensitive system.
    EXPECT_EQ(p->VBComponents()->Item("modCased")->FileNames(1), w.dir / "Lib/Sub/modCased.bas");
    EXPECT_EQ(p->VBComponents()->Item("modDeep")->FileNames(1), deepFolder + "/Deep.bas");
    const auto& problems = w.vbe->VBProjects()->LoadProblems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, 4);
    EXPECT_EQ(problems[0].message, "Path/File access error: the path is 64005 characters long, longer than the system "
                                   "allows (4096)");
}

TEST(FileReading, AFileWhoseReportedSizeIsWrongIsReadToItsEnd) {
    // /proc files report a size of 0 (or nothing) yet hold text
    const std::string status = ProjectFile::ReadFile("/proc/self/status");
    // rfind with position 0 can match only at the very start, which makes it a "starts with" test
    // that doesn't search the rest of the text.
    EXPECT_EQ(status.rfind("Name:", 0), 0u) << status;
    RealWorld w;
    WriteBytes(w.dir / "Proc.vbp", "Type=Exe\r\nModule=status; /proc/self/status\r\nName=\"Proc\"\r\n");
    auto p = w.vbe->Open(w.dir / "Proc.vbp");
    ASSERT_EQ(p->VBComponents()->Count(), 1);
    EXPECT_EQ(p->VBComponents()->Item(1)->CodeModule()->Lines(1, 1).rfind("Name:", 0), 0u);
}

TEST(ResourceFiles, AreNeverReadAsCodeNorWritten) {
    RealWorld w;
    const std::string res = Bytes(w.dir / "RealWorld.res");
    auto p = w.vbe->Open(w.dir / "RealWorld.vbp");
    auto c = p->VBComponents()->Item("RealWorld.res");
    EXPECT_EQ(c->Type(), vbext_ct_ResFile);
    EXPECT_EQ(c->CodeModule(), nullptr);
    EXPECT_EQ(c->FileNames(1), w.dir / "RealWorld.res");
    // Even a resource marked as changed by force is not written: Save returns false, and the
    // project's Save that follows must leave its bytes alone too.
    c->SetIsDirty(true);
    EXPECT_FALSE(c->Save());
    p->Save();
    EXPECT_EQ(Bytes(w.dir / "RealWorld.res"), res);
}

TEST(FileNames, AWindows1252NameInTheProjectFindsTheUtf8FileAndKeepsItsLine) {
    RealWorld w;
    auto p = w.vbe->Open(w.dir / "RealWorld.vbp");
    auto c = p->VBComponents()->Item("m\xd3" "dulo1");  // case ignored in Windows-1252 too
    // The ó is the single byte F3 in the project file but the two bytes C3 B3 in the name on disk,
    // so the lookup has to convert the name before comparing. FileNames returns the UTF-8 form,
    // while the module's text below stays in Windows-1252.
    EXPECT_EQ(c->FileNames(1), w.dir / "M\xc3\xb3" "dulo.bas");
    EXPECT_EQ(c->CodeModule()->Lines(3, 1), "' Descripci\xf3n: un m\xf3" "dulo cuyo nombre se escribi\xf3 en Windows");
    // a change of the member line (a rename) writes the path in the project file's code page
    c->SetName("M\xf3" "dulo2");
    // The rename changes the component's name only; the file is still Módulo.bas. Its path must go
    // back into the line with F3, not with the UTF-8 bytes it has on disk.
    EXPECT_NE(p->FileText().find("\r\nModule=M\xf3" "dulo2; M\xf3" "dulo.bas\r\n"), std::string::npos) << p->FileText();
}

TEST(FileNames, LfOnlyAndLargeModulesRoundTrip) {
    RealWorld w;
    std::string big = "Attribute VB_Name = \"modBig\"\r\nOption Explicit\r\n";
    // The size is tested before each addition, so the text ends with a whole procedure and is at
    // least 5 MiB. At about 110 bytes each, that takes roughly 48,000 procedures.
    for (int i = 0; big.size() < 5u * 1024 * 1024; ++i)
        big += "Public Sub P" + std::to_string(i) + "()\r\n    Debug.Print \"" + std::string(60, 'x') + "\"\r\nEnd Sub\r\n";
    WriteBytes(w.dir / "modBig.bas", big);
    std::string vbp = Bytes(w.dir / "RealWorld.vbp");
    // Puts the new member in front of the first class line. If the fixture had no such line, find
    // would return npos and insert would throw, so the test can't quietly go on without the large
    // module.
    vbp.insert(vbp.find("Class="), "Module=modBig; modBig.bas\r\n");
    WriteBytes(w.dir / "RealWorld.vbp", vbp);
    const auto before = Files(w.dir.path);
    auto p = w.vbe->Open(w.dir / "RealWorld.vbp");
    EXPECT_EQ(p->VBComponents()->Item("modBig")->FileText(), big);
    auto lf = p->VBComponents()->Item("modLf");
    EXPECT_EQ(lf->FileText(), Bytes(w.dir / "modLf.bas"));
    // The new text carries no line end of its own; the module has to supply the LF it was read
    // with. The checks after the save look for that LF and for the absence of any CR in the file.
    lf->CodeModule()->ReplaceLine(3, "' still LF");
    p->Save();
    const std::string saved = Bytes(w.dir / "modLf.bas");
    EXPECT_NE(saved.find("\n' still LF\n"), std::string::npos);
    EXPECT_EQ(saved.find('\r'), std::string::npos);
    for (const auto& [path, bytes] : Files(w.dir.path))
        if (path != w.dir / "modLf.bas") {
            // A file that wasn't there before makes at() throw, so an unexpected new file fails
            // the test just as a changed one does.
            EXPECT_EQ(bytes, before.at(path)) << path;
        }
}

// ---- Designer files the component reader and the designer parser must agree on ----

namespace {

// A project in `dir` with the one form of tests/fixtures/vb6/<folder>; the form's companion comes along
// when it has one.
std::string FormProject(const TempDir& dir, const std::string& folder, const std::string& form) {
    fs::copy_file(vbide_test::FixturePath(folder + "/" + form), dir / form);
    const std::string frx = fs::path(form).replace_extension(".frx").string();
    if (fs::exists(vbide_test::FixturePath(folder + "/" + frx)))
        fs::copy_file(vbide_test::FixturePath(folder + "/" + frx), dir / frx);
    WriteBytes(dir / "Bad.vbp", "Type=Exe\r\nForm=" + form + "\r\nName=\"Bad\"\r\n");
    return dir / "Bad.vbp";
}

}  // namespace

TEST(DesignerFiles, WhatTheComponentReaderAcceptsTheDesignerReads) {
    struct Case {
        const char* form;
        long line;         // 0: opens
        const char* why;   // the reason the refusal gives
        std::vector<std::string> controls;
    };
    const Case cases[] = {
        {"UpperCase.frm", 0, "", {"cmdGo"}},
        {"Tabs.frm", 0, "", {"cmdGo"}},
        {"NoName.frm", 4, "a Begin line without a name", {}},
        {"BadControlName.frm", 4, "the control name 'cmdTest(' is not a name (a letter, then letters, digits and underscores)", {}},
        {"NoEndProperty.frm", 8, "End inside a BeginProperty group (its EndProperty is missing)", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        TempDir dir;
        auto vbe = VBE::Create();
        // The expected line also selects the fixture folder: forms that open are in "unusual", the
        // others in "refused".
        const std::string vbp = FormProject(dir, c.line == 0 ? "unusual" : "refused", c.form);
        if (c.line == 0) {
            auto p = vbe->Open(vbp);
            auto designer = p->VBComponents()->Item(1)->Designer();
            ASSERT_NE(designer, nullptr);
            std::vector<std::string> names;
            for (const auto& control : designer->VBControls()) names.push_back(control->Name());
            EXPECT_EQ(names, c.controls);
            // The parsed designer must give back exactly the text that the component reader cut
            // out of the file, so neither of the two drops or reshapes anything.
            EXPECT_EQ(designer->Text(), p->VBComponents()->Item(1)->DesignerText());
        } else {
            const vb::Error e = ErrorOf([&] { vbe->Open(vbp); });
            EXPECT_EQ(e.Number, 321);
            // Two places are named, one inside the other: the project line that lists the form,
            // then the line within the form file. Unlike a missing member, a malformed form makes
            // the whole Open fail, and no project may stay behind in the collection.
            EXPECT_EQ(e.Description, "'" + vbp + "' line 2: '" + (dir / c.form) + "' line " + std::to_string(c.line) +
                                         ": " + c.why);
            EXPECT_EQ(vbe->VBProjects()->Count(), 0);
        }
    }
}

// A number beyond 32 bits where the IDE writes a whole number with its display name (a Boolean's
// 'True, an enum's name), in a Font group of the form or of a control or on a line of its own, is
// refused naming its line and property, as every other refusal of the file does; without the name it
// is kept as a number.
TEST(DesignerFiles, AValueOutOfRangeIsRefusedNamingItsLineAndProperty) {
    const auto form = [](const std::string& formFont, const std::string& controlFont, const std::string& line) {
        const auto font = [](const std::string& indent, const std::string& member) {
            return indent + "BeginProperty Font \r\n" + indent + "   Name            =   \"MS Sans Serif\"\r\n" + indent +
                   "   Size            =   8.25\r\n" + (member.empty() ? "" : indent + "   " + member + "\r\n") + indent +
                   "EndProperty\r\n";
        };
        return "VERSION 5.00\r\nBegin VB.Form frmF \r\n   Caption         =   \"F\"\r\n" + font("   ", formFont) +
               "   Begin VB.CommandButton cmdOK \r\n      Caption         =   \"OK\"\r\n" + font("      ", controlFont) +
               (line.empty() ? "" : "      " + line + "\r\n") + "   End\r\nEnd\r\nAttribute VB_Name = \"frmF\"\r\n";
    };
    struct Case {
        std::string text;
        long line;  // 0: read
        const char* property;
    };
    // The first four rows carry a display name after the number and are refused; 4294967296 is 2
    // to the power 32, one more than 32 bits can hold. The last two have equally large numbers
    // without a display name and must be read.
    const Case cases[] = {
        {form("Italic          =   9999999999  'True", "", ""), 7, "Italic"},
        {form("", "Bold            =   -9999999999  'True", ""), 13, "Bold"},
        {form("", "Weight          =   99999999999 'Bold", ""), 13, "Weight"},
        {form("", "", "Style           =   4294967296  'Graphical"), 14, "Style"},
        {form("Italic          =   9999999999", "Charset         =   99999", "Height          =   99999999999"), 0, ""},
        {form("Size            =   1E+40", "Weight          =   99999999999", ""), 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.line == 0) {
            const auto parts = ProjectFile::ParseComponent(c.text, "F.frm", vbext_ct_VBForm);
            EXPECT_NO_THROW(VBForm::Parse(parts.designerText));
            continue;
        }
        const std::string why = "line " + std::to_string(c.line) + ": the value of " + c.property + " is out of range (Overflow)";
        const vb::Error e = ErrorOf([&] { ProjectFile::ParseComponent(c.text, "F.frm", vbext_ct_VBForm); });
        EXPECT_EQ(e.Number, 321);
        EXPECT_EQ(e.Description, "'F.frm' " + why);
        // The parser gets only the designer part, cut off before the first Attribute line. The
        // VERSION line stays, so line numbers agree with the reader's, and the message differs
        // only in lacking the file name.
        const vb::Error parsed = ErrorOf([&] { VBForm::Parse(c.text.substr(0, c.text.find("Attribute"))); });
        EXPECT_EQ(parsed.Number, 321);
        EXPECT_EQ(parsed.Description, why);
    }
}

TEST(DesignerFiles, NestingDeeperThanTheLimitIsRefusedWithoutRecursingPerLevel) {
    const std::size_t levels = 20000;
    // Opens all levels and then closes them all, so the text is well formed and depth is the only
    // reason to refuse it. The counter keeps the names of the blocks distinct.
    auto deep = [&](const std::string& open, const std::string& close) {
        std::string text = "VERSION 5.00\r\nBegin VB.Form frmDeep \r\n";
        for (std::size_t i = 0; i < levels; ++i) text += open + std::to_string(i) + " \r\n";
        for (std::size_t i = 0; i < levels; ++i) text += close + "\r\n";
        return text + "End\r\nAttribute VB_Name = \"frmDeep\"\r\n";
    };
    const std::string limit = std::to_string(designer_Grammar::kMaxNesting);
    for (const auto& text : {deep("Begin VB.Frame fra", "End"), deep("BeginProperty Group", "EndProperty")}) {
        const vb::Error e = ErrorOf([&] { ProjectFile::ParseComponent(text, "deep.frm", vbext_ct_VBForm); });
        EXPECT_EQ(e.Number, 321);
        EXPECT_EQ(e.Description, "'deep.frm' line " + std::to_string(designer_Grammar::kMaxNesting + 2) +
                                     ": blocks nested deeper than " + limit + " levels");
        EXPECT_EQ(vbide_test::ErrorNumber([&] { VBForm::Parse(text); }), 321);
    }
}

TEST(DesignerFiles, FrxReferencesOutsideTheCompanionAreRefusedAndAnOffsetTooLongIsText) {
    TempDir dir;
    auto p = VBE::Create()->Open(FormProject(dir, "unusual", "FrxOffset.frm"));
    auto designer = p->VBComponents()->Item(1)->Designer();
    ASSERT_NE(designer, nullptr);
    // The offset has far more hex digits than a 64-bit number can hold, so it isn't taken as a
    // reference: the caption is the written text itself, including the dollar sign and quotes.
    EXPECT_EQ(designer->Properties().Item("Caption")->Value().AsText(),
              "$\"FrxOffset.frx\":FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFC");
    // Values are fetched only when this is called. Opening the project has already succeeded by
    // then, so a bad reference shows up as an error on reading its property, not as a refusal of
    // the file.
    auto caption = [&](const char* control) {
        return designer->VBControls().Item(control)->Properties().Item("Caption")->Value().AsText();
    };
    // past the end, or a length that runs past it: no text, and never the reference read as one
    EXPECT_EQ(vbide_test::ErrorNumber([&] { caption("lblFar"); }), kDesignerFileInvalid);
    EXPECT_EQ(vbide_test::ErrorNumber([&] { caption("lblLong"); }), kDesignerFileInvalid);
    // A good reference into the same companion still yields its text, which shows that the two
    // errors above come from their offsets or lengths and not from a companion that couldn't be
    // read.
    EXPECT_EQ(caption("lblNear"), "Near!");
}
