// The clean-up when the IDE begins to shut down, and the disconnection.
#include <algorithm>
#include <fstream>
#include <memory>
#include <string_view>
#include <utility>
#include <string>
#include <vector>

#include "host/modConnectLaunchers.h"
#include "host/frmTimerForm.h"
#include "host/HostCatalogue.h"
#include "settings/AddinCatalogue.h"
#include "test_launchers_Fixture.h"

namespace hosttest {
namespace {

// Drives the add-in's clean-up when the IDE shuts down and its disconnection, and checks the
// files, options, controls and tool windows left behind. A test sets its options and saves its
// projects first, then connects, then calls Shutdown for the clean-up or Unload for the
// disconnection. SavedProject supplies a project with or without a workspace file, in the folder
// that the checks later look into. Two tests differ: one calls the deletion of by-products
// directly, and another takes controls out of the add-in's list before unloading.
class ShutdownTest : public HostTest {
protected:
    // A saved project with its workspace file beside it.
    std::shared_ptr<vbide::VBProject> SavedProject(const std::string& name, long workspaceAttributes = -1) {
        auto p = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
        p->SaveAs((folder / (name + ".vbp")).string());
        const auto vbw = folder / (name + ".vbw");
        // A negative value means no workspace file. The test is for 0 and above because vbNormal
        // is 0 and must still create one.
        if (workspaceAttributes >= 0) {
            std::ofstream(vbw, std::ios::binary) << "Form1 = 0, 0, 0, 0, C\r\n";
            // The attributes come after the text: a file that is already read-only could not be
            // written. The stream is a temporary and has closed the file by now.
            os::SetAttr(vbw.string(), workspaceAttributes);
        } else {
            std::filesystem::remove(vbw);
        }
        return p;
    }
    void Touch(const fs::path& file) { std::ofstream(file, std::ios::binary) << "x"; }
};

TEST_F(ShutdownTest, WorkspaceFilesOfSavedProjectsAreEmptiedAndWriteProtected) {
    SetOption("dvdfg348sdfgsdg", "True");
    SavedProject("One", os::vbArchive);
    SavedProject("Two", os::vbNormal);
    ConnectAddIn();
    connection->Shutdown();
    for (const char* name : {"One.vbw", "Two.vbw"}) {
        EXPECT_EQ(fs::file_size(folder / name), 0u) << name;
        // Both files end with the same attributes, although one began as vbArchive and the other
        // as vbNormal.
        EXPECT_EQ(os::GetAttr((folder / name).string()), os::vbReadOnly + os::vbArchive) << name;
        os::SetAttr((folder / name).string(), os::vbNormal);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(ShutdownTest, OptionsOffTouchNoFile) {
    SavedProject("One", os::vbArchive);
    ConnectAddIn();
    connection->Shutdown();
    EXPECT_GT(fs::file_size(folder / "One.vbw"), 0u);
}

TEST_F(ShutdownTest, AMissingOrUnwritableWorkspaceFileDoesNotStopTheProjectsAfterIt) {
    SetOption("dvdfg348sdfgsdg", "True");
    SavedProject("Missing");
    // The project that can't be handled stands between the others, so that the last one proves the
    // loop went on.
    SavedProject("Hidden", os::vbReadOnly + os::vbHidden);
    SavedProject("Last", os::vbArchive);
    // Confirms that the attributes took effect, as otherwise the file would be emptied like an
    // ordinary one.
    ASSERT_EQ(os::GetAttr((folder / "Hidden.vbw").string()), os::vbReadOnly + os::vbHidden);
    ConnectAddIn();
    connection->Shutdown();
    EXPECT_FALSE(fs::exists(folder / "Missing.vbw"));
    EXPECT_GT(fs::file_size(folder / "Hidden.vbw"), 0u);
    EXPECT_EQ(fs::file_size(folder / "Last.vbw"), 0u);
    // Two projects without a usable file leave a single logged error, and Last.vbw is still
    // emptied.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].Source.find(".Connect.AddinInstance_OnBeginShutdown"), std::string::npos);
    for (const char* name : {"Hidden.vbw", "Last.vbw"}) os::SetAttr((folder / name).string(), os::vbNormal);
}

TEST_F(ShutdownTest, ByProductsBesideTheBuildFileAreDeleted) {
    SetOption("ReCFonCl16", "1");
    auto p = SavedProject("Lib", os::vbArchive);
    // The by-products take their name from the build file and not from the project: MyLib.dll
    // leads to MyLib.exp and MyLib.lib, while the project is called Lib.
    p->SetBuildFileName((folder / "MyLib.dll").string());
    Touch(folder / "MyLib.exp");
    Touch(folder / "MyLib.lib");
    Touch(folder / "MyLib.dll");
    ConnectAddIn();
    connection->Shutdown();
    EXPECT_FALSE(fs::exists(folder / "MyLib.exp"));
    EXPECT_FALSE(fs::exists(folder / "MyLib.lib"));
    EXPECT_TRUE(fs::exists(folder / "MyLib.dll"));
    EXPECT_GT(fs::file_size(folder / "Lib.vbw"), 0u);  // the workspace option is off
}

TEST_F(ShutdownTest, AReadOnlyByProductEndsThePassAndAFolderIsNeverDeleted) {
    SetOption("ReCFonCl16", "1");
    auto first = SavedProject("A", os::vbArchive);
    first->SetBuildFileName((folder / "A.dll").string());
    Touch(folder / "A.exp");
    os::SetAttr((folder / "A.exp").string(), os::vbReadOnly);
    Touch(folder / "A.lib");
    BareAddIn();
    modConnect::DeleteExpLibFiles();
    EXPECT_TRUE(fs::exists(folder / "A.exp"));
    // A.lib could be deleted, but it comes after the read-only A.exp, where the pass ended.
    EXPECT_TRUE(fs::exists(folder / "A.lib"));
    // The file must be writable and gone before a folder can take its name.
    os::SetAttr((folder / "A.exp").string(), os::vbNormal);
    fs::remove(folder / "A.exp");
    fs::create_directory(folder / "A.exp");
    modConnect::DeleteExpLibFiles();
    // A folder named A.exp is passed over without ending the pass, so this time A.lib is deleted.
    EXPECT_TRUE(fs::is_directory(folder / "A.exp"));
    EXPECT_FALSE(fs::exists(folder / "A.lib"));
}

TEST_F(ShutdownTest, MissingRemoveOptionCountsAsOff) {
    // Removes the value itself, which is a different case from an option that is stored as off.
    vb::DeleteSetting(globals::AppName, "Options", "ReCFonCl16");
    SetOption("dvdfg348sdfgsdg", "True");
    SavedProject("One", os::vbArchive);
    ConnectAddIn();
    connection->Shutdown();
    EXPECT_TRUE(errors.empty());
    // The workspace step has to run even though the option for the by-products can't be found.
    EXPECT_EQ(fs::file_size(folder / "One.vbw"), 0u);
    os::SetAttr((folder / "One.vbw").string(), os::vbNormal);
}

TEST_F(ShutdownTest, WorkspaceFileReplacesTheExtensionOfTheProjectFile) {
    SetOption("dvdfg348sdfgsdg", "True");
    auto p = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
    // Only the last extension may go, whatever its length: cutting at the first dot would give
    // Long.vbw, and cutting four characters would give Long.name.vb.vbw.
    p->SaveAs((folder / "Long.name.vbproj").string());
    std::ofstream(folder / "Long.name.vbw", std::ios::binary) << "x";
    ConnectAddIn();
    connection->Shutdown();
    EXPECT_EQ(fs::file_size(folder / "Long.name.vbw"), 0u);
    os::SetAttr((folder / "Long.name.vbw").string(), os::vbNormal);
}

TEST_F(ShutdownTest, DisconnectionLeavesNoControlOfTheAddInAndWritesTheToolbarPlacement) {
    SetOption("CmTUs155", "1");
    ConnectAddIn();
    ASSERT_TRUE(addin->mobjCommBar);
    // An unusual position, so that "-40" in the store at the end can only have come from this
    // toolbar.
    addin->mobjCommBar->SetLeft(-40);
    // Copied before unloading, and held weakly so that the test does not keep the controls alive.
    // After Unload a control may be gone altogether; one that still exists must be marked as
    // deleted.
    std::vector<std::weak_ptr<vbide::CommandBarControl>> built(addin->mcolBuiltControls.begin(),
                                                               addin->mcolBuiltControls.end());
    ASSERT_FALSE(built.empty());
    connection->Unload();
    for (const auto& w : built)
        if (auto c = w.lock()) {
            EXPECT_TRUE(c->Deleted()) << c->Caption();
        }
    // Looks through the bars themselves too, which also finds a control that was never entered in
    // the add-in's own list.
    for (const auto& bar : *vbe->CommandBars())
        for (const auto& c : bar->Controls()) EXPECT_TRUE(c->BuiltIn()) << bar->Name() << ": " << c->Caption();
    EXPECT_EQ(Option("CuTlrft158"), "-40");
    EXPECT_FALSE(host::tools::Exists(modConnect::tool::HotKeyCommand));
    EXPECT_FALSE(frmTimerForm::HasDefault());
}

// The shutdown's list is keyed by the tool catalogue and reaches each of its rows: with every entry shown,
// on the menu and the toolbar, each row's items are deleted by the list, not only by the final sweep of
// whatever else was built (which the test keeps them out of).
TEST_F(ShutdownTest, WithEveryCatalogueEntryShownTheListDeletesTheItemsOfEveryRow) {
    for (const auto& e : AddinCatalogue::Entries()) {
        SetOption(std::string(e.code) + std::string(AddinCatalogue::kMenuSuffix), "True");
        SetOption(std::string(e.code) + std::string(AddinCatalogue::kToolbarSuffix), "True");
    }
    ConnectAddIn();
    std::vector<std::pair<std::string_view, std::shared_ptr<vbide::CommandBarControl>>> items;
    const auto rows = HostCatalogue::Rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Row i of the catalogue uses index i in both item arrays; an empty slot would make the
        // later checks meaningless.
        ASSERT_TRUE(addin->mobjMenuItems[i]) << rows[i].stem;
        ASSERT_TRUE(addin->mobjToolbarItems[i]) << rows[i].stem;
        // Held strongly here, because Deleted is asked after the add-in has let go of its items.
        items.emplace_back(rows[i].stem, addin->mobjMenuItems[i]);
        items.emplace_back(rows[i].stem, addin->mobjToolbarItems[i]);
    }
    std::erase_if(addin->mcolBuiltControls, [&](const auto& control) {
        return std::any_of(items.begin(), items.end(), [&](const auto& item) { return item.second == control; });
    });
    connection->Unload();
    for (const auto& [stem, control] : items) EXPECT_TRUE(control->Deleted()) << stem << ": " << control->Caption();
}

TEST_F(ShutdownTest, WithoutAnOwnToolbarThePlacementValuesKeepTheirText) {
    SetOption("CmTUs155", "0");
    SetOption("CuTlrft158", "77");
    ConnectAddIn();
    ASSERT_FALSE(addin->mobjCommBar);
    connection->Shutdown();
    // Without a toolbar there is no position to save, so the text 77 must not be overwritten.
    EXPECT_EQ(Option("CuTlrft158"), "77");
    EXPECT_EQ(Option("CTorp159"), "23");
    EXPECT_TRUE(errors.empty());
}

TEST_F(ShutdownTest, NothingOfTheAddInActsAfterDisconnection) {
    SetOption("RComWA15", "1");
    ConnectAddIn();
    connection->Unload();
    // The sink is a pointer to a member of Connect, so the loop checks the event members by way of
    // the table, and the name tells which one was still set.
    for (const auto& member : Connect::ClickMembers()) EXPECT_FALSE((*addin).*(member.sink)) << member.name;
    EXPECT_FALSE(addin->evtComponentsHook);
    EXPECT_FALSE(addin->evtSelectedControlsHook);
    // A form added after Unload must keep a name beginning with "Form", although the option was
    // switched on.
    auto form = project->VBComponents()->Add(vbide::vbext_ct_VBForm);
    EXPECT_EQ(form->Name().substr(0, 4), "Form");
}

TEST_F(ShutdownTest, DisconnectionClosesTheToolWindows) {
    Record(modConnect::tool::ProcedureBuilder);
    Record(modConnect::tool::GeneralOptions);
    ConnectAddIn();
    connection->Unload();
    // Searches the list instead of comparing it whole, as other tools may be closed as well.
    EXPECT_NE(std::find(closed.begin(), closed.end(), "frmProcedureBuilder"), closed.end());
    EXPECT_NE(std::find(closed.begin(), closed.end(), "frmGeneralOptions"), closed.end());
}

}  // namespace
}  // namespace hosttest
