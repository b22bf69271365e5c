// End to end: the custom error handler editor and the MsgBox Builder run by the built qorvexplim on a
// copy of the example project.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "HostRun.h"

namespace {

using namespace hostrun;

// Drives two dialogs of the built program through scripts and checks what they store and what they
// write. The fixture gives each test a fresh project copy and its own settings store. A test first
// switches on an option, then takes a snapshot, runs its steps and compares the folder again. The
// handler editor may change only the store, while the MsgBox Builder may change only the module
// that holds the caret.
class GeneratorDialogsApp : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qp_app_generators_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(fs::path(QP_EXAMPLES_DIR) / "Inventory", dir_ / "Inventory");
        store_ = dir_ / "registry.db";
        vbp_ = dir_ / "Inventory" / "Inventory.vbp";
        // The project has to be copied first, since the store is made with its path.
        MakeStore(dir_, store_, vbp_);
    }
    // The second test leaves a read-only module behind. It can still be removed, because deleting
    // a file needs write permission on its folder, not on the file.
    void TearDown() override { fs::remove_all(dir_); }

    // ASSERT_EQ returns from this helper only: a failed setting is reported, but the calling test
    // goes on.
    void Set(const std::string& section, const std::string& name, const std::string& value) {
        const Result r = RunIn(dir_, store_, {"settings", "set", section, name, value});
        ASSERT_EQ(r.status, 0) << r.err;
    }
    std::vector<std::pair<std::string, std::string>> Snapshot() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& e : fs::directory_iterator(dir_ / "Inventory"))
            out.emplace_back(e.path().filename().string(), Read(e.path()));
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path dir_, store_, vbp_;
};

TEST_F(GeneratorDialogsApp, EditorStoresTheNewHandlerAndChangesNoFile) {
    Set("Options", "dsf3Tgs456dgnM164", "True");
    const auto before = Snapshot();
    // The steps build the handler in order: the name is added first, then its text is typed and
    // the chosen element is appended to it, and only then is it saved.
    const Result r = RunScript(dir_, store_, vbp_,
                               {"click \"Add-Ins/Custom Error Handlers\"", "type txtName \"Log Errors\"", "press cmdAdd",
                                "set txtError \"LogError Err, \"", "choose cboStandardElements \"<Procedure Name>\"",
                                "press cmdAddElements", "press cmdSave", "press cmdClose"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Form frmCustomErrorHandlers"), std::string::npos) << r.out;
    const Result list = RunIn(dir_, store_, {"settings", "list", "ManEs148\\Custom"});
    // The stored value is the typed "LogError Err, " followed by the placeholder itself, which is
    // kept as text and not filled in.
    EXPECT_EQ(list.out, "[ManEs148\\Custom]\nLog Errors=LogError Err, <Procedure Name>\n") << list.err;
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(GeneratorDialogsApp, MsgBoxPastedAtColumnOneKeepsTheLineBelowIt) {
    Set("Options", "sdfgsdf450gsdfgnM164", "True");
    const auto before = Snapshot();
    const fs::path module = dir_ / "Inventory" / "modInventory.bas";
    const std::string original = Read(module);
    const std::vector<std::string> steps = {"caret modInventory 22 1", "click \"Add-Ins/MsgBox Builder\"",
                                            "set txtCaption \"Item added\"", "press cmdPasteCode", "press cmdClose"};
    const Result r = RunScript(dir_, store_, vbp_, steps);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string pasted = Read(module);
    EXPECT_NE(pasted, original);
    const fs::path golden = fs::path(QP_FIXTURES_DIR) / "generators" / "golden" / "modInventory_MsgBox.bas";
    // With QP_UPDATE_GOLDEN set to any value, even an empty one, the result is written as the new
    // golden file and not compared. The checks below still run.
    if (std::getenv("QP_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << pasted;
    else EXPECT_EQ(pasted, Read(golden));
    auto after = Snapshot();
    // The module's own change has been checked above, so its old text is put back into the
    // snapshot. The comparison then covers the names and bytes of all the other files. The binding
    // must be a reference for this to reach the list.
    for (auto& [name, text] : after)
        if (name == "modInventory.bas") text = original;
    EXPECT_EQ(after, before);

    // a read-only module: the warning, and the file stays as it is
    fs::permissions(module, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // The same steps run again, now against a file without write permission for anyone.
    const Result refused = RunScript(dir_, store_, vbp_, steps);
    EXPECT_NE(refused.out.find("Either the file modInventory is readonly or it's checked in within Source Code control."),
              std::string::npos)
        << refused.out << refused.err;
    // The expected text is the result of the first paste, not the original, because that paste is
    // still in the file.
    EXPECT_EQ(Read(module), pasted);
}

}  // namespace
