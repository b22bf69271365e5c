// A copy of the Inventory example put under source control in a fresh SourceSafe stand-in database
// (users joe and ann, each with a working folder of their own), the IDE with the copy open, the
// first-run options with the database's settings, a scripted user and the tools registered.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/ToolEntryPoints.h"
#include "platform/forms/User.h"
#include "platform/os/System.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Settings.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "platform/vss/VSSDatabase.h"
#include "settings/modGeneral.h"
#include "shared/Globals.h"
#include "shared/modEncryption.h"
#include "sourcecontrol/Tools.h"
#include "support/ErrorRecorder.h"
#include "support/Golden.h"
#include "support/IdeOnCopy.h"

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

// The test's folder (`root`) holds the copy of the Inventory example in root/Inventory (`work`), beside
// the SourceSafe database in root/db that is made before the project opens, and other users' folders.
class SourceControlTest : public testsupport::IdeOnCopy {
protected:
    SourceControlTest() : IdeOnCopy(sourcecontrol::RegisterTools, "qp-sc") {}

    void SetUp() override {
        IdeOnCopy::SetUp();
        MakeFolder();
        work = root / "Inventory";
        CopyProject(InventoryExample(), work);
        WriteFile(work / "frmMain.frx", kFrx);
        if (withDatabase_) MakeDatabase();
        OpenInIde("Inventory/Inventory.vbp");
    }
    void TearDown() override {
        os::SetUserNameForTests("");
        os::SetWritesHeld(false);
        vss::SetInstalledForTests(true);
        IdeOnCopy::TearDown();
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
    fs::path& root = folder;
    fs::path work;
    std::string ini;
    ErrorRecorder& errors = reported;
};

}  // namespace sourcecontrol_test
