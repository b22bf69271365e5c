// End to end: the custom error handler editor, the MsgBox Builder and the Control Coder run by the built
// qorvexplim on a copy of the example project.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "HostRun.h"

namespace {

using namespace hostrun;

class GeneratorDialogsApp : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qp_app_generators_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(fs::path(QP_EXAMPLES_DIR) / "Inventory", dir_ / "Inventory");
        store_ = dir_ / "registry.db";
        vbp_ = dir_ / "Inventory" / "Inventory.vbp";
        MakeStore(dir_, store_, vbp_);
    }
    void TearDown() override { fs::remove_all(dir_); }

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
    const Result r = RunScript(dir_, store_, vbp_,
                               {"click \"Add-Ins/Custom Error Handlers\"", "type txtName \"Log Errors\"", "press cmdAdd",
                                "set txtError \"LogError Err, \"", "choose cboStandardElements \"<Procedure Name>\"",
                                "press cmdAddElements", "press cmdSave", "press cmdClose"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Form frmCustomErrorHandlers"), std::string::npos) << r.out;
    const Result list = RunIn(dir_, store_, {"settings", "list", "ManEs148\\Custom"});
    EXPECT_EQ(list.out, "[ManEs148\\Custom]\nLog Errors=LogError Err, <Procedure Name>\n") << list.err;
    EXPECT_EQ(Snapshot(), before);
}

// The statement goes on a line of its own: below a line when the caret stands past its code, above it
// when the caret is at its start; neither line changes.
TEST_F(GeneratorDialogsApp, MsgBoxPastedOnLinesOfItsOwnKeepsTheLinesAroundIt) {
    Set("Options", "sdfgsdf450gsdfgnM164", "True");
    const auto before = Snapshot();
    const fs::path module = dir_ / "Inventory" / "modInventory.bas";
    const std::string original = Read(module);
    const std::vector<std::string> steps = {
        "caret modInventory 32 26", "click \"Add-Ins/MsgBox Builder\"", "set txtCaption \"Valued\"", "press cmdPasteCode",
        "press cmdClose",           "caret modInventory 22 1",          "click \"Add-Ins/MsgBox Builder\"",
        "set txtCaption \"Item added\"", "press cmdPasteCode",            "press cmdClose"};
    const Result r = RunScript(dir_, store_, vbp_, steps);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string pasted = Read(module);
    EXPECT_NE(pasted, original);
    const fs::path golden = fs::path(QP_FIXTURES_DIR) / "generators" / "golden" / "modInventory_MsgBox.bas";
    if (std::getenv("QP_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << pasted;
    else EXPECT_EQ(pasted, Read(golden));
    auto after = Snapshot();
    for (auto& [name, text] : after)
        if (name == "modInventory.bas") text = original;
    EXPECT_EQ(after, before);

    // a read-only module: the warning, and the file stays as it is
    fs::permissions(module, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const Result refused = RunScript(dir_, store_, vbp_, steps);
    EXPECT_NE(refused.out.find("Either the file modInventory is readonly or it's checked in within Source Code control."),
              std::string::npos)
        << refused.out << refused.err;
    EXPECT_EQ(Read(module), pasted);
}

// Stored code for command buttons is written for a button added afterwards. The IDE adds a control under
// its default name and renames it; "Rename Control In Code" carries the new name into the procedure and
// the error handler's source, while the text the message shows keeps the name it was written with.
TEST_F(GeneratorDialogsApp, ControlCoderWritesTheStoredEventForANewButton) {
    Set("Options", "SCCo128ol168", "True");
    Set("Options", "gf3sdgsfg3sfg", "1");
    const auto before = Snapshot();
    const fs::path form = dir_ / "Inventory" / "frmItem.frm";
    const std::string original = Read(form);
    const std::vector<std::string> store = {
        "select frmItem", "controls frmItem cmdOK", "click \"Controls/Control Coder\"", "choose cboEvents \"Click()\"",
        "type txtCode 'MsgBox \"<Control Name> pressed\"'", "choose cboErrorHandler Show",
        "uncheck chkCreateHeader", "press cmdSave", "close"};
    std::vector<std::string> steps = store;
    steps.push_back("add-control frmItem VB.CommandButton cmdHelp");
    const Result r = RunScript(dir_, store_, vbp_, steps);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string written = Read(form);
    const fs::path golden = fs::path(QP_FIXTURES_DIR) / "generators" / "golden" / "frmItem_ControlCoder.frm";
    if (std::getenv("QP_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << written;
    else EXPECT_EQ(written, Read(golden));
    auto after = Snapshot();
    for (auto& [name, text] : after)
        if (name == "frmItem.frm") text = original;
    EXPECT_EQ(after, before);

    // with Confirm Code on, the developer is asked first; No writes nothing
    std::ofstream(form, std::ios::binary) << original;
    steps = store;
    steps[3] = "choose cboEvents \"* Click()\"";  // stored by the first run
    steps.insert(steps.end() - 2, "check chkConfirm");
    steps.push_back("add-control frmItem VB.CommandButton cmdHelp");
    steps.push_back("answer No");
    const Result asked = RunScript(dir_, store_, vbp_, steps);
    ASSERT_EQ(asked.status, 0) << asked.out << asked.err;
    EXPECT_NE(asked.out.find("Create event code for Command1_Click()?"), std::string::npos) << asked.out;
    EXPECT_EQ(Read(form).find("_Click()\r\n\r\nOn Error"), std::string::npos);
}

}  // namespace
