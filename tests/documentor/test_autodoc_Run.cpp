// The documentation run: the contents file and help project, the compiled file moved beside the
// project, the work folder and its clean-up, and the run's messages and error rules.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "AutoDocFixture.h"
#include "platform/os/FileSystem.h"
#include "settings/modRegistry.h"
#include "platform/os/Window.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBComponent.h"
#include "support/Golden.h"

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
    Option(o::IncludeStats, "1");
    fs::create_directories(WorkFolder());
    WriteAllPages();
    for (auto* list : {&window->ModulesFileList, &window->ClassesFileList}) window->SortLists(*list);
    window->GenerateCHMFiles();
    os::UnmapDrive('Q');
    golden::Expect("documentor", doctest::ReadFile(WorkFolder() / "Escapes.hhc"), "autodoc/Escapes.hhc");
    golden::Expect("documentor", doctest::ReadFile(WorkFolder() / "Escapes.hhp"), "autodoc/Escapes.hhp");
    EXPECT_TRUE(reports.errors.empty());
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

TEST_F(Run, ACompilerThatNeverEndsIsEndedAfterTheTimeOut) {
    const fs::path program = root / "slowhhc";
    doctest::WriteFile(program, "#!/bin/sh\nsleep 60\n");
    fs::permissions(program, fs::perms::owner_all);
    Option(o::CompilerPath, program.string());
    window->CompilerTimeoutSeconds = 1;
    fs::create_directories(WorkFolder());
    window->GenerateCHM();
    ASSERT_EQ(reports.errors.size(), 1u);
    EXPECT_TRUE(reports.errors[0].Source.ends_with(".frmAutoDocumentor.GenerateCHM"));
    EXPECT_NE(reports.errors[0].Description.find("did not finish within 1 seconds"), std::string::npos);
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
        {"root of the add-in", "\\", true, false},
        {"parent of the add-in", "\\..\\", true, false},
        // A folder below the add-in's of that name, which the run cannot make: the error is reported.
        {"the add-in folder named again", (root / "addin").string(), false, false},
    };
    for (const auto& c : cases) {
        Option(o::WorkFolder, c.setting);
        const fs::path planted[] = {root / "addin" / "planted.txt", root / "addin" / "Templates" / "planted.txt",
                                    root / "planted.txt"};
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
        frmAutoDocumentor::EmptyWorkFolder();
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
