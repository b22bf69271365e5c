// A copy of the Inventory example put under source control in a fresh SourceSafe stand-in database
// (users joe and ann, each with a working folder of their own), the IDE with the copy open, the
// first-run options with the database's settings, a scripted user and the tools registered.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "host/ToolEntryPoints.h"
#include "platform/forms/User.h"
#include "platform/os/System.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Settings.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "platform/vss/VSSDatabase.h"
#include "settings/modGeneral.h"
#include "shared/Globals.h"
#include "shared/modEncryption.h"
#include "sourcecontrol/Tools.h"
#include "support/Connected.h"
#include "support/ErrorRecorder.h"
#include "support/Golden.h"

namespace sourcecontrol_test {

namespace fs = std::filesystem;

inline std::string Opt(const std::string& name, const std::string& missing = "<missing>") {
    return vb::GetSetting("QorvexPlim", "Options", name, missing);
}
inline void SetOpt(const std::string& name, const std::string& value) { vb::SaveSetting("QorvexPlim", "Options", name, value); }
inline std::string Enciphered(const std::string& text) { return modEncryption::Encrypt(modEncryption::CredentialKey(), text); }
inline std::string Deciphered(const std::string& text) { return modEncryption::Decrypt(modEncryption::CredentialKey(), text); }

inline std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline void WriteFile(const fs::path& p, const std::string& text) {
    std::error_code ec;
    fs::permissions(p, fs::perms::owner_write, fs::perm_options::add, ec);
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}
inline bool Writable(const fs::path& p) { return (fs::status(p).permissions() & fs::perms::owner_write) != fs::perms::none; }

inline std::string SccText(const std::string& project, const std::string& value) {
    return "SCC = This is a Source Code Control file\r\n\r\n[" + project + "]\r\nSCC_Aux_Path = \"\"\r\nSCC_Project_Name = " +
           value + "\r\n";
}

// A form's binary companion: bytes no text save may write.
inline const std::string kFrx = std::string{'\x01', '\x02'} + "frx bytes" + std::string(1, '\0') + "\xff";

class SourceControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        registry::UseStore(registry::OpenStore(":memory:"));
        modGeneral::CreateDefaultSettings();
        os::SetUserNameForTests("tester");
        forms::ClearShownBoxes();
        sourcecontrol::RegisterTools();
        root = fs::temp_directory_path() / ("qp-sc-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        work = root / "Inventory";
        fs::create_directories(work);
        for (const auto& e : fs::directory_iterator(fs::path(QP_EXAMPLES_DIR) / "Inventory"))
            fs::copy_file(e.path(), work / e.path().filename());
        WriteFile(work / "frmMain.frx", kFrx);
        if (withDatabase_) MakeDatabase();
        vbe = vbide::VBE::Create();
        project = vbe->Open((work / "Inventory.vbp").string());
        connected.emplace(vbe);
    }
    void TearDown() override {
        for (const char* tool : {"frmGetLatestVersions", "frmMultiCheckIn", "frmMSSourceSafeOptions"}) host::tools::Close(tool);
        connected.reset();
        project.reset();
        vbe.reset();
        os::SetUserNameForTests("");
        os::SetWritesHeld(false);
        vss::SetInstalledForTests(true);
        std::error_code ec;
        for (auto& e : fs::recursive_directory_iterator(root, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }

    // The database in root/db holding the project's files as "$/Inventory", the settings naming it with
    // user joe, and ann's working folder root/ann.
    void MakeDatabase() {
        vss::CreateDatabase((root / "db").string(), "joe", "secret");
        ini = (root / "db" / "srcsafe.ini").string();
        vss::AddUser(ini, "ann", "pw2");
        vss::SetWorkingFolder(ini, "$/Inventory", work.string());
        vss::SetWorkingFolder(ini, "$/Inventory", (root / "ann").string(), "ann");
        vss::VSSDatabase db;
        db.Open(ini, "joe", "secret");
        auto inventory = db.GetVSSItem("$/")->NewSubproject("Inventory");
        for (const char* name : {"Inventory.vbp", "clsItem.cls", "frmItem.frm", "frmMain.frm", "frmMain.frx", "modInventory.bas"})
            inventory->Add((work / name).string());
        WriteFile(work / "mssccprj.scc", SccText("Inventory.vbp", "\"$/Inventory\", BAAAAAAA"));
        SetOpt("GLVSSDB140", ini);
        SetOpt("GLVSSUCU141", "0");
        SetOpt("GeLaVnSSUs142", Enciphered("joe"));
        SetOpt("GeLtVeSoSD143", Enciphered("secret"));
    }
    std::unique_ptr<vss::VSSDatabase> As(const char* user, const char* password) {
        auto db = std::make_unique<vss::VSSDatabase>();
        db->Open(ini, user, password);
        return db;
    }
    // Another user changes the file in the database.
    void ChangeInDatabase(const std::string& name, const std::string& text) {
        auto db = As("ann", "pw2");
        auto item = db->GetVSSItem("$/Inventory/" + name);
        item->Checkout();
        WriteFile(root / "ann" / name, text);
        item->Checkin();
    }
    std::string DatabaseText(const std::string& name) {
        auto db = As("ann", "pw2");
        db->GetVSSItem("$/Inventory/" + name)->Get();
        return ReadFile(root / "ann" / name);
    }
    vbide::VBComponent& Component(const std::string& name) { return *vbe->VBProjects()->Item(1)->VBComponents()->Item(name); }
    std::vector<std::string> Prompts() const {
        std::vector<std::string> out;
        for (const auto& box : forms::ShownMessageBoxes()) out.push_back(box.Prompt);
        return out;
    }
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> out;
        std::size_t start = 0;
        for (;;) {
            const auto end = text.find("\r\n", start);
            out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) return out;
            start = end + 2;
        }
    }

    bool withDatabase_ = true;
    fs::path root, work;
    std::string ini;
    std::shared_ptr<vbide::VBE> vbe;
    std::optional<testsupport::Connected> connected;
    std::shared_ptr<vbide::VBProject> project;
    forms::ScriptedUser user;
    forms::UserScope scope{user};
    ErrorRecorder errors;
};

}  // namespace sourcecontrol_test
