// The documentation run: the contents file and help project, the compiled file moved beside the
// project, the work folder and its clean-up, and the run's messages and error rules.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "AutoDocFixture.h"
#include "documentor/DocumentorText.h"
#include "platform/os/FileSystem.h"
#include "platform/os/System.h"
#include "settings/modRegistry.h"
#include "platform/os/Window.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/project/VBComponent.h"
#include "support/Golden.h"
#include "support/SlowChmcmd.h"

namespace {

using doctest::AutoDocRun;
namespace fs = std::filesystem;
namespace o = documentor::option;

// Runs without waiting: the run's retries sleep, the tests only count.
class NoSleep {
public:
    NoSleep() { os::SetSleepHook([this](long ms) { slept += ms; }); }
    ~NoSleep() { os::SetSleepHook(nullptr); }
    long slept = 0;
};

class Run : public AutoDocRun {
protected:
    void SetUp() override {
        AutoDocRun::SetUp();
        Option(o::CompilerPath, "C:\\Program Files\\HTML Help Workshop\\hhc.exe");
        Option(o::ShowProgress, "1");
        window->Load();
        window->LoadComponents();
    }
    std::vector<std::string> Prompts() const {
        std::vector<std::string> prompts;
        for (const auto& box : forms::ShownMessageBoxes()) prompts.push_back(box.Prompt);
        return prompts;
    }
    void SetUpPrompts() { forms::ClearShownBoxes(); }
};

TEST_F(Run, GenerateLeavesTheCompiledFileBesideTheProjectAndAnEmptyWorkFolder) {
    SetUpPrompts();
    ASSERT_TRUE(window->GenerateHelpFile());
    const fs::path chm = root / "project" / "Escapes.chm";
    ASSERT_TRUE(fs::exists(chm));
    EXPECT_GT(fs::file_size(chm), 1000u);
    EXPECT_TRUE(PagesWritten().empty());
    EXPECT_TRUE(Prompts().empty());
    EXPECT_TRUE(reports.errors.empty()) << reports.errors.front().Description;
    // The pages listed for the classes and modules, each component's overview page first.
    EXPECT_EQ(window->ClassesFileList.Items[0], "clsEscapes Overview.html");
    EXPECT_EQ(window->ClassesFileList.Items[1], "Module (clsEscapes) Event (Changed).html");
    EXPECT_EQ(window->ModulesFileList.Items[0], "modEscapes Overview.html");
}

TEST_F(Run, ContentsFileAndHelpProjectEqualTheirGoldenFiles) {
    // A fixed add-in folder, so the contents file's page paths are the same on every machine.
    os::MapDrive('Q', root);
    globals::SetAddInFolder("Q:\\addin");
    globals::SetWrittenFilesFolder("Q:\\cache");
    Option(o::IncludeStats, "1");
    fs::create_directories(WorkFolder());
    WriteAllPages();
    for (auto* list : {&window->ModulesFileList, &window->ClassesFileList}) window->SortLists(*list);
    window->GenerateCHMFiles();
    os::UnmapDrive('Q');
    // The project's own folder is named after the path of its file, which differs from run to run.
    const auto fixed = [&](const std::string& text) {
        return vb::Replace(text, documentor::ProjectWorkFolderName(project->Name(), project->FileName()), "<project>");
    };
    golden::Expect("documentor", fixed(doctest::ReadFile(WorkFolder() / "Escapes.hhc")), "autodoc/Escapes.hhc");
    golden::Expect("documentor", fixed(doctest::ReadFile(WorkFolder() / "Escapes.hhp")), "autodoc/Escapes.hhp");
    EXPECT_TRUE(reports.errors.empty());
}

TEST_F(Run, WhileARunWritesItsPagesEachOptionIsReadOnceAndAfterItAfresh) {
    Option(o::RemoveEmptyTables, "0");
    documentor::text::RunOptions run;
    EXPECT_EQ(run.Option(o::RemoveEmptyTables, "0"), "0");
    Option(o::RemoveEmptyTables, "1");
    EXPECT_EQ(run.Option(o::RemoveEmptyTables, "0"), "0");
    // the next run, and a reader outside a run, read the store
    EXPECT_EQ(documentor::text::RunOptions().Option(o::RemoveEmptyTables, "0"), "1");
    EXPECT_EQ(documentor::OptionText(o::RemoveEmptyTables, "0"), "1");
}

TEST_F(Run, SortedListsKeepEachComponentsMemberPagesUnderItsOverview) {
    documentor::PageList list;
    for (const char* page : {"b.html", "A.html", "X Overview.html", "Module (X) Procedure (z).html",
                             "Module (X) Enum (Y).html", "W Overview.html", "Module (W) UDT (a).html",
                             "Module (W) Event (b).html"})
        window->AddFiletoFileList(page, 1);
    EXPECT_EQ(window->ModulesFileList.Items.size(), 251u);
    window->SortLists(window->ModulesFileList);
    const std::vector<std::string> expected = {"b.html",        "A.html",  "X Overview.html",
                                               "Module (X) Enum (Y).html", "Module (X) Procedure (z).html",
                                               "W Overview.html",          "Module (W) Event (b).html",
                                               "Module (W) UDT (a).html"};
    EXPECT_EQ(std::vector<std::string>(window->ModulesFileList.Items.begin(), window->ModulesFileList.Items.begin() + 8),
              expected);
    for (int i = 0; i < 250; ++i) window->AddFiletoFileList("p.html", 2);
    EXPECT_EQ(window->ClassesFileList.Items.size(), 251u);
    window->AddFiletoFileList("q.html", 2);
    EXPECT_EQ(window->ClassesFileList.Items.size(), 501u);
}

TEST_F(Run, AnEmptyCompilerPathAsksForTheSetupAndTheRunEndsWithoutAHelpFile) {
    NoSleep sleep;
    Option(o::CompilerPath, "   ");
    SetUpPrompts();
    EXPECT_FALSE(window->GenerateHelpFile());
    EXPECT_EQ(Prompts(), (std::vector<std::string>{
                             "You need to setup the location of the HTML Help Compiler (HHC.exe) in options!",
                             "Help file was not created!"}));
    EXPECT_EQ(sleep.slept, 500 + 1000 + 1500);
    EXPECT_FALSE(fs::exists(root / "project" / "Escapes.chm"));
}

TEST_F(Run, AnUnsavedProjectIsRefusedBeforeAnythingIsWritten) {
    auto fresh = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
    vbe->SetActiveVBProject(fresh);
    SetUpPrompts();
    EXPECT_FALSE(window->GenerateHelpFile());
    EXPECT_EQ(Prompts(), std::vector<std::string>{"Project has not been saved yet!"});
    EXPECT_FALSE(fs::exists(WorkFolder()));
}

TEST_F(Run, PermissionDeniedIsRetriedABoundedNumberOfTimes) {
    NoSleep sleep;
    fs::create_directories(WorkFolder());
    doctest::WriteFile(WorkFolder() / "Styles.css", "old");
    os::SetAttr((WorkFolder() / "Styles.css").string(), os::vbReadOnly);
    window->PermissionRetries = 3;
    SetUpPrompts();
    EXPECT_FALSE(window->GenerateHelpFile());
    EXPECT_EQ(Prompts(), std::vector<std::string>{"Help file was not created!"});
    EXPECT_EQ(sleep.slept, 3 * 500);
}

TEST_F(Run, AnOpenHelpFileEndsTheRunWithItsMessage) {
    doctest::WriteFile(root / "project" / "Escapes.chm", "in use");
    os::SetAttr((root / "project" / "Escapes.chm").string(), os::vbReadOnly);
    SetUpPrompts();
    EXPECT_FALSE(window->GenerateHelpFile());
    EXPECT_EQ(Prompts(),
              std::vector<std::string>{"Help file may be open, you need to close it before trying again!"});
    EXPECT_EQ(doctest::ReadFile(root / "project" / "Escapes.chm"), "in use");
}

// tests/fixtures/documentor/Accents: the project Facturación with the module modAño, whose function
// CalcularAño is followed by Medir inside a #If continued on a second line.
class AccentedRun : public Run {
protected:
    std::string ProjectFolder() const override { return "Accents"; }
    std::string ProjectFile() const override { return "Accents.vbp"; }
};

TEST_F(AccentedRun, NamesWithTheCodePagesLettersGetTheirPagesAndTheirHelpFile) {
    WriteAllPages();
    for (const char* page : {"modA\xF1o Overview.html", "Module (modA\xF1o) Procedure (CalcularA\xF1o).html",
                             "Module (modA\xF1o) Procedure (Medir).html"})
        EXPECT_TRUE(fs::exists(WorkFolder() / page)) << page;
    // Medir's declaration is found past the #If continued on two lines, and its code is the procedure
    // as the IDE counts it, the directive whole.
    const std::string medir = Page("Module (modA\xF1o) Procedure (Medir).html");
    EXPECT_NE(medir.find("<H1>Public Sub Medir</H1>"), std::string::npos) << medir;
    EXPECT_NE(medir.find("Returns</TD><TD>Nothing</TD>"), std::string::npos) << medir;
    EXPECT_NE(medir.find("<PRE>\r\n#If Win32 And _\r\n    Not Win16 Then\r\n' Mide en 32 bits.\r\nPublic Sub Medir()\r\n"),
              std::string::npos)
        << medir;
    const std::string calcular = Page("Module (modA\xF1o) Procedure (CalcularA\xF1o).html");
    EXPECT_NE(calcular.find("<H1>Public Function CalcularA\xF1o</H1>"), std::string::npos) << calcular;
    EXPECT_TRUE(reports.errors.empty()) << reports.errors.front().Description;

    SetUpPrompts();
    ASSERT_TRUE(window->GenerateHelpFile()) << (reports.errors.empty() ? "" : reports.errors.front().Description);
    EXPECT_TRUE(Prompts().empty());
    // named as the folders beside it are, in UTF-8
    const fs::path chm = root / "project" / "Facturaci\xC3\xB3n.chm";
    ASSERT_TRUE(fs::exists(chm));
    const fs::path listing = root / "listing.txt";
    ASSERT_EQ(std::system(("chmls -n list '" + chm.string() + "' > '" + listing.string() + "' 2>/dev/null").c_str()), 0);
    const std::string listed = doctest::ReadFile(listing);
    // the pages in UTF-8 too, as a viewer looks their links up
    EXPECT_NE(listed.find("/Module (modA\xC3\xB1o) Procedure (CalcularA\xC3\xB1o).html"), std::string::npos) << listed;
    EXPECT_NE(listed.find("/modA\xC3\xB1o Overview.html"), std::string::npos) << listed;
}

// The time limit is the setting's, and the message names the setting. What a compiler that was ended
// had written never becomes the help file: the one beside the project stays.
TEST_F(Run, ACompilerThatNeverEndsIsEndedAfterTheSettingsTimeOut) {
    NoSleep sleep;
    const fs::path program = root / "slowhhc";
    const fs::path partial = WorkFolder() / "Escapes.chm";
    doctest::WriteFile(program, "#!/bin/sh\nprintf partial > '" + partial.string() + "'\nexec sleep 60\n");
    fs::permissions(program, fs::perms::owner_all);
    doctest::WriteFile(root / "project" / "Escapes.chm", "last run's help file");
    Option(o::CompilerPath, program.string());
    Option(o::CompilerTimeout, "2");
    SetUpPrompts();
    EXPECT_FALSE(window->GenerateHelpFile());
    ASSERT_EQ(reports.errors.size(), 1u);
    EXPECT_TRUE(reports.errors[0].Source.ends_with(".frmAutoDocumentor.GenerateCHM"));
    EXPECT_NE(reports.errors[0].Description.find("did not finish within 2 seconds and was ended; the Options value "
                                                 "\"HelpCompilerTimeout\" sets how many seconds it may take."),
              std::string::npos)
        << reports.errors[0].Description;
    EXPECT_EQ(Prompts(), std::vector<std::string>{"Help file was not created!"});
    EXPECT_EQ(doctest::ReadFile(root / "project" / "Escapes.chm"), "last run's help file");
}

// The stand-in with a chmcmd that never finishes: the setting's limit is the one limit. The stand-in and
// its chmcmd are ended with everything they started, and its private copy (in this test's TMPDIR) goes.
TEST_F(Run, AtTheSettingsLimitTheStandInIsEndedWithChmcmdAndLeavesNoCopy) {
    NoSleep sleep;
    slowchmcmd::SlowChmcmd chmcmd(root / "slow");
    const slowchmcmd::ScopedVariable path("PATH", chmcmd.Path());
    fs::create_directories(root / "tmp");
    const slowchmcmd::ScopedVariable tmp("TMPDIR", (root / "tmp").string());
    Option(o::CompilerTimeout, "1");
    SetUpPrompts();
    EXPECT_FALSE(window->GenerateHelpFile());
    ASSERT_EQ(reports.errors.size(), 1u);
    EXPECT_NE(reports.errors[0].Description.find("did not finish within 1 seconds and was ended"), std::string::npos)
        << reports.errors[0].Description;
    EXPECT_TRUE(fs::is_empty(root / "tmp"));
    if (chmcmd.Started()) {  // else the stand-in was ended before it started chmcmd
        auto processes = chmcmd.Processes();
        processes.push_back(chmcmd.Parent());
        EXPECT_TRUE(slowchmcmd::SlowChmcmd::AllEnded(processes));
    }
}

TEST_F(Run, TheCompilersTimeLimitIsTheSettingsWholeSecondsElseItsFirstRunValue) {
    const std::pair<const char*, long> cases[] = {{"90", 90}, {" 7 ", 7}, {"", 3600}, {"0", 3600},
                                                  {"-5", 3600}, {"abc", 3600}};
    for (const auto& [stored, seconds] : cases) {
        Option(o::CompilerTimeout, stored);
        EXPECT_EQ(frmAutoDocumentor::CompilerTimeout(), seconds) << stored;
    }
    vb::DeleteSetting(globals::AppName, "Options", o::CompilerTimeout);
    EXPECT_EQ(frmAutoDocumentor::CompilerTimeout(), 3600);
}

// A run that compiles nothing keeps the help file of the last run: the new one replaces it only whole.
TEST_F(Run, AFailedRunKeepsThePreviousHelpFile) {
    NoSleep sleep;
    const fs::path chm = root / "project" / "Escapes.chm";
    // A compiler that ends at once without a file, one that fails, and one that writes an empty file.
    const fs::path empty = root / "emptyhhc";
    doctest::WriteFile(empty, "#!/bin/sh\n: > '" + (WorkFolder() / "Escapes.chm").string() + "'\n");
    fs::permissions(empty, fs::perms::owner_all);
    for (const std::string& compiler : {std::string("/bin/true"), std::string("/bin/false"), empty.string()}) {
        SCOPED_TRACE(compiler);
        doctest::WriteFile(chm, "last run's help file");
        // What an earlier run left in the work folder is no compiled file of this run.
        fs::create_directories(WorkFolder());
        doctest::WriteFile(WorkFolder() / "Escapes.chm", "stale");
        Option(o::CompilerPath, compiler);
        SetUpPrompts();
        EXPECT_FALSE(window->GenerateHelpFile());
        EXPECT_EQ(Prompts(), std::vector<std::string>{"Help file was not created!"});
        EXPECT_EQ(doctest::ReadFile(chm), "last run's help file");
    }
    // And a run that compiles replaces it.
    Option(o::CompilerPath, "C:\\Program Files\\HTML Help Workshop\\hhc.exe");
    ASSERT_TRUE(window->GenerateHelpFile());
    EXPECT_GT(fs::file_size(chm), 1000u);
}

// The work folder lies in the user's cache folder, one per project: two projects, of one name or not,
// never share pages, and each run's clean-up leaves the other project's pages alone.
TEST_F(Run, EachProjectHasAWorkFolderOfItsOwnInTheCacheFolder) {
    fs::copy(root / "project", root / "other", fs::copy_options::recursive);
    auto other = vbe->Open((root / "other" / "Escapes.vbp").string());
    vbe->SetActiveVBProject(project);
    const fs::path otherFolder =
        root / "cache" / "HTML Files" / documentor::ProjectWorkFolderName(other->Name(), other->FileName());
    EXPECT_NE(otherFolder, WorkFolder());
    fs::create_directories(otherFolder);
    doctest::WriteFile(otherFolder / "Description.html", "the other run's page");

    ASSERT_TRUE(window->GenerateHelpFile());
    EXPECT_TRUE(fs::exists(root / "project" / "Escapes.chm"));
    EXPECT_FALSE(fs::exists(WorkFolder()));  // emptied and removed
    EXPECT_EQ(doctest::ReadFile(otherFolder / "Description.html"), "the other run's page");
    EXPECT_FALSE(fs::exists(root / "addin" / "HTML Files"));
    // A folder the person names in the setting is a folder there too, with the project's folder in it.
    const std::string own = documentor::ProjectWorkFolderName(project->Name(), project->FileName());
    const std::pair<const char*, fs::path> settings[] = {{"\\HTML Files\\", root / "cache" / "HTML Files" / own},
                                                         {"\\My Pages\\", root / "cache" / "My Pages" / own}};
    for (const auto& [setting, folder] : settings) {
        Option(o::WorkFolder, setting);
        EXPECT_EQ(fs::path(os::ToNativePath(window->CheckedWorkFolder())), folder) << setting;
    }
}

TEST_F(Run, TheAddInsFolderForWrittenFilesIsTheUsersCacheFolder) {
    globals::SetWrittenFilesFolder({});
    const struct {
        const char* xdg;
        const char* home;
        const char* folder;
    } cases[] = {
        {"/var/cache/joe", "/home/joe", "/var/cache/joe/qorvexplim"},
        {"/var/cache/joe/", "/home/joe", "/var/cache/joe/qorvexplim"},
        {"", "/home/joe", "/home/joe/.cache/qorvexplim"},
        {"relative/cache", "/home/joe", "/home/joe/.cache/qorvexplim"},
    };
    const std::string xdg = os::Environ("XDG_CACHE_HOME"), home = os::Environ("HOME");
    for (const auto& c : cases) {
        ::setenv("XDG_CACHE_HOME", c.xdg, 1);
        ::setenv("HOME", c.home, 1);
        EXPECT_EQ(globals::WrittenFilesFolder(), c.folder) << c.xdg;
    }
    ::setenv("XDG_CACHE_HOME", xdg.c_str(), 1);
    ::setenv("HOME", home.c_str(), 1);
}

// What a work-folder setting may reach: files planted around the work folder stay whatever it says.
TEST_F(Run, AWorkFolderSettingNeverReachesOutsideTheWorkFolder) {
    NoSleep sleep;
    const fs::path outside = root / "outside.txt";
    doctest::WriteFile(outside, "keep");
    struct Case {
        const char* name;
        std::string setting;
        bool refused;
        bool built;
    } cases[] = {
        {"empty", "", false, true},
        {"a folder the person names", "\\My Pages\\", false, true},
        {"the folder for written files itself", "\\", true, false},
        {"its parent", "\\..\\", true, false},
        // An absolute path is a folder below the folder for written files, as any other setting.
        {"the add-in folder named again", (root / "addin").string(), false, true},
    };
    for (const auto& c : cases) {
        Option(o::WorkFolder, c.setting);
        const fs::path planted[] = {root / "addin" / "planted.txt", root / "addin" / "Templates" / "planted.txt",
                                    root / "cache" / "planted.txt", root / "cache" / "HTML Files" / "planted.txt",
                                    root / "planted.txt"};
        fs::create_directories(root / "cache" / "HTML Files");
        for (const auto& p : planted) doctest::WriteFile(p, "keep");
        // Inside the default work folder: a link to a file outside, and a sub-folder.
        fs::create_directories(WorkFolder() / "sub");
        doctest::WriteFile(WorkFolder() / "sub" / "inner.txt", "keep");
        fs::remove(WorkFolder() / "link.txt");
        fs::create_symlink(outside, WorkFolder() / "link.txt");
        SetUpPrompts();
        const bool built = window->GenerateHelpFile();
        EXPECT_EQ(built, c.built) << c.name << (Prompts().empty() ? std::string() : Prompts()[0])
                                    << (reports.errors.empty() ? std::string() : reports.errors[0].Description);
        if (c.refused) {
            ASSERT_EQ(Prompts().size(), 1u) << c.name;
            EXPECT_NE(Prompts()[0].find("must be a folder inside the add-in's folder"), std::string::npos) << c.name;
        }
        window->EmptyWorkFolder();
        for (const auto& p : planted) EXPECT_EQ(doctest::ReadFile(p), "keep") << c.name << " " << p;
        EXPECT_EQ(doctest::ReadFile(outside), "keep") << c.name;
        EXPECT_TRUE(fs::is_symlink(WorkFolder() / "link.txt")) << c.name;
        EXPECT_EQ(doctest::ReadFile(WorkFolder() / "sub" / "inner.txt"), "keep") << c.name;
        EXPECT_TRUE(fs::exists(root / "addin" / "Templates" / "Overview.html")) << c.name;
        fs::remove(root / "project" / "Escapes.chm");
    }
}

TEST_F(Run, TheWindowListsComponentsByGroupAndWarnsWhenNothingIsChecked) {
    EXPECT_EQ(window->treComponents.RenderValue(), "[x]Escapes(-)|-[x]modEscapes|-[x]clsEscapes");
    EXPECT_EQ(window->fraProject.Caption(), "&Project - Escapes");
    window->UnselectAll();
    EXPECT_EQ(window->CountCheckedNodes(), 1);
    SetUpPrompts();
    window->cmdGenerate.Click();
    EXPECT_EQ(Prompts(), std::vector<std::string>{"There are no modules selected!"});
    EXPECT_TRUE(window->IsLoaded());
    window->InvertSelection();
    EXPECT_EQ(window->CountCheckedNodes(), 3);
}

TEST_F(Run, RememberedSelectionsAreStoredAfterASuccessfulRunOnly) {
    Option(o::RememberSelections, "1");
    window->treComponents.AllNodes().Item(forms::ItemRef{std::string("clsEscapes")}).SetChecked(false);
    window->cmdCancel.Click();
    const std::string key = "SOFTWARE\\VB and VBA Program Settings\\" + globals::AppName + "\\sdfgdfdfsdbf\\Escapes\\";
    EXPECT_EQ(modRegistry::GetRegValue(modRegistry::HKEY_CURRENT_USER, key, "clsEscapes"), modRegistry::NotFound);

    window = std::make_unique<frmAutoDocumentor>();
    window->vbInstance = vbe;
    window->Load();
    window->LoadComponents();
    window->treComponents.AllNodes().Item(forms::ItemRef{std::string("clsEscapes")}).SetChecked(false);
    window->cmdGenerate.Click();
    EXPECT_FALSE(window->IsLoaded());
    EXPECT_EQ(modRegistry::GetRegValue(modRegistry::HKEY_CURRENT_USER, key, "clsEscapes"), "0");
    EXPECT_EQ(modRegistry::GetRegValue(modRegistry::HKEY_CURRENT_USER, key, "modEscapes"), "1");
    EXPECT_EQ(modRegistry::GetRegValue(modRegistry::HKEY_CURRENT_USER, key, "Escapes"), "0");

    window = std::make_unique<frmAutoDocumentor>();
    window->vbInstance = vbe;
    window->Load();
    window->LoadComponents();
    EXPECT_TRUE(window->treComponents.AllNodes().Item(forms::ItemRef{std::string("modEscapes")}).Checked());
    EXPECT_FALSE(window->treComponents.AllNodes().Item(forms::ItemRef{std::string("clsEscapes")}).Checked());
}

}  // namespace
