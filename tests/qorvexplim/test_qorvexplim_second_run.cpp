// End to end: the sample project in the shapes real code bases have (tests/fixtures/vb6/sample, written
// untidy by vb6-sample-project: a continued #If, a continued comment, declared names that are built-in
// names, titles in the branches of "#If VBA7", a procedure of 1,200 lines), one of its modules read-only,
// through the code tools of the built qorvexplim twice: every run ends 0 and the second changes nothing;
// the line-number toggle twice gives a module without numbers back byte for byte. Its form (a control
// array, a caption "R & D", a Forms 2.0 label without a caption, a control named txtAño) through the form
// tools twice: the second run changes nothing.
#include <unistd.h>

#include <fstream>
#include <map>

#include "HostRun.h"

namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

class SecondRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qp_app_second_run_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(fs::path(QP_FIXTURES_DIR) / "vb6" / "sample", dir_ / "Quay", fs::copy_options::recursive);
        fs::permissions(dir_ / "Quay" / "modQuay02.bas", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        vbp_ = dir_ / "Quay" / "Quay.vbp";
        ASSERT_EQ(hostrun::RunIn(dir_, Store(), {"menus", vbp_.string()}).status, 0);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir_ / "Quay" / "modQuay02.bas", fs::perms::owner_write, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    fs::path Store() const { return dir_ / "registry.db"; }
    Files Snapshot() const {
        Files out;
        for (const auto& e : fs::recursive_directory_iterator(dir_ / "Quay"))
            if (e.is_regular_file()) out[fs::relative(e.path(), dir_).string()] = hostrun::Read(e.path());
        return out;
    }
    // Runs the steps once (status 0 expected) and gives the project's files after it.
    Files Run(const std::vector<std::string>& steps) {
        const hostrun::Result r = hostrun::RunScript(dir_, Store(), vbp_, steps, {"--quiet"});
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        return Snapshot();
    }

    fs::path dir_, vbp_;
};

TEST_F(SecondRun, EveryCodeToolRunAgainOnTheSampleProjectChangesNothing) {
    const Files original = Snapshot();
    const std::vector<std::string> maintenance = {
        "click \"Add-Ins/Code Maintenance\"", "choose cboType Project", "check lvwOptions \"Indent Code\"",
        "check lvwOptions Comments", "check lvwOptions \"Sort Procedures\"",
        "check lvwOptions \"Update 'Called From' Header Field\"", "check lvwOptions \"Report on Variable Prefixes\"",
        "check lvwOptions \"Report on Unused Variables\"", "check lvwOptions \"Report on Unused Procedures\"",
        "press cmdOK"};
    const Files maintained = Run(maintenance);
    EXPECT_NE(maintained, original);
    EXPECT_EQ(maintained.at("Quay/modQuay02.bas"), original.at("Quay/modQuay02.bas")) << "the read-only module";
    EXPECT_EQ(Run(maintenance), maintained) << "Code Maintenance";

    const std::vector<std::string> invert = {"click \"Add-Ins/Code Maintenance\"", "choose cboType Project",
                                             "check lvwOptions \"Invert LineNumbers\"", "press cmdOK"};
    const Files once = Run(invert), twice = Run(invert);
    EXPECT_NE(once.at("Quay/modLf.bas"), maintained.at("Quay/modLf.bas"));
    EXPECT_EQ(twice.at("Quay/modLf.bas"), maintained.at("Quay/modLf.bas")) << "Invert twice gives the bytes back";
    EXPECT_EQ(Run(invert), once) << "every second toggle gives the same project";
    const Files numbersOff = Run(invert);

    const std::vector<std::string> headers = {"proc modLf PtrOf",     "hotkey Ctrl+Alt+H", "proc modLf StepDown",
                                              "hotkey Ctrl+Alt+H",    "proc modQuay00 LongTally",
                                              "hotkey Ctrl+Alt+H"};
    const Files headed = Run(headers);
    EXPECT_NE(headed, numbersOff);
    EXPECT_EQ(Run(headers), headed) << "Procedure Header";

    std::vector<std::string> autoCoder;
    for (const char* module : {"modLf", "modQuay00"})
        autoCoder.insert(autoCoder.end(), {std::string("caret ") + module + " 1 1", "click \"Add-Ins/Auto Coder\"",
                                           "check chkErrorHandlers", "check chkProcedureHeaders", "choose cboErrors Show",
                                           "press cmdCreate"});
    const Files coded = Run(autoCoder);
    EXPECT_NE(coded, headed);
    EXPECT_EQ(Run(autoCoder), coded) << "Auto Coder";
}

TEST_F(SecondRun, EveryFormToolRunAgainOnTheSampleProjectsFormChangesNothing) {
    // the Tab Controller, Auto Access Keys and the Standards Monitor on the Add-Ins menu, and Name rules
    // that rename the control array Label1 and the text box txtAño
    for (const char* flag : {"tsrjh294ernM164", "wjg7sfg323fsdgsdfgnM164", "SStMoi150nM164"})
        ASSERT_EQ(hostrun::RunIn(dir_, Store(), {"settings", "set", "Options", flag, "True"}).status, 0);
    const std::string key = "[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\QorvexPlim\\Starxcn\\Quay\\";
    std::ofstream(dir_ / "rules.reg", std::ios::binary)
        << "REGEDIT4\r\n\r\n" << key << "Label]\r\n\"Name\"=\"lbl\"\r\n\r\n" << key << "TextBox]\r\n\"Name\"=\"edt\"\r\n";
    ASSERT_EQ(hostrun::RunIn(dir_, Store(), {"settings", "import", (dir_ / "rules.reg").string()}).status, 0);

    const Files original = Snapshot();
    std::vector<std::string> standards = {"select frmQuay", "click 'Add-Ins/Standards Monitor'", "press cmdReport",
                                          "choose lvwReport #1"};
    for (int k = 0; k < 8; ++k) standards.push_back("key 40 1");  // Shift+Down: every row selected
    standards.push_back("press cmdSetToStandards");
    const Files renamed = Run(standards);
    const std::string form = renamed.at("Quay/frmQuay.frm");
    for (const char* begin : {"   Begin VB.Label lblLabel1 \r\n", "   Begin VB.TextBox edtA\xF1o \r\n", "      Begin VB.TextBox edtName \r\n"})
        EXPECT_NE(form.find(begin), std::string::npos) << begin << form;
    EXPECT_EQ(form.find("Begin VB.Label Label1 "), std::string::npos) << form;
    // run again, the report finds the form as the rules want it: nothing to set
    const hostrun::Result again =
        hostrun::RunScript(dir_, Store(), vbp_, {"select frmQuay", "click 'Add-Ins/Standards Monitor'", "press cmdReport"},
                           {"--quiet"});
    EXPECT_EQ(again.status, 0) << again.out << again.err;
    EXPECT_NE(again.err.find("Form matches your standards!"), std::string::npos) << again.err;
    EXPECT_EQ(Snapshot(), renamed) << "Set to Standards";

    const std::vector<std::string> keys = {"select frmQuay", "click 'Add-Ins/Auto Access Keys'", "press cmdAutoAccessKeys",
                                           "press cmdSet"};
    const Files keyed = Run(keys);
    EXPECT_NE(keyed.at("Quay/frmQuay.frm").find("Caption         =   \"&R & D\"\r\n"), std::string::npos);
    EXPECT_EQ(Run(keys), keyed) << "Auto Access Keys";

    const std::vector<std::string> tabs = {"select frmQuay", "click 'Add-Ins/Tab Controller'", "press cmdSet"};
    const Files ordered = Run(tabs);
    EXPECT_EQ(Run(tabs), ordered) << "Tab Controller";
    EXPECT_NE(ordered, original);
}

}  // namespace
