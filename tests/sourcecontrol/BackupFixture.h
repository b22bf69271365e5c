// The Inventory copy of the source control tests without a SourceSafe database, a clock fixed at
// Friday 5 January 2024 10:30, the backup settings written per test, and a person at the screen who
// notes, at every message box, whether a progress window was on the screen.
#pragma once

#include <map>

#include "SourceControlFixture.h"
#include "platform/forms/Form.h"
#include "platform/vb/DateTime.h"
#include "platform/zip/ZipControl.h"
#include "settings/SettingsTree.h"
#include "shared/frmProgress.h"
#include "sourcecontrol/BackupSettings.h"
#include "sourcecontrol/frmProjectBackupSetup.h"
#include "sourcecontrol/modProjectBackup.h"
#include "support/ZipReader.h"

namespace sourcecontrol_test {

inline bool ProgressWindowShown() {
    for (forms::Form* f : forms::Screen().Forms())
        if (f->Name() == "frmProgress" && f->Visible()) return true;
    return false;
}

class WatchingUser : public forms::ScriptedUser {
public:
    using ScriptedUser::AnswerMsgBox;
    long AnswerMsgBox(const forms::MessageBoxRecord& box) override {
        progressAtBox.push_back(ProgressWindowShown());
        return ScriptedUser::AnswerMsgBox(box);
    }
    std::vector<bool> progressAtBox;
};

class BackupTest : public SourceControlTest {
protected:
    BackupTest() { withDatabase_ = false; }
    void SetUp() override {
        SourceControlTest::SetUp();
        vb::SetClock([] { return vb::DateTime(2024, 1, 5, 10, 30, 0); });
        out = root / "backups";
        fs::create_directories(out);
    }
    void TearDown() override {
        host::tools::Close("frmProjectBackupSetup");
        vbzip::testing::SetFault(vbzip::testing::Fault::None);
        vb::SetClock(nullptr);
        SourceControlTest::TearDown();
    }
    // Stores the project's sixteen values: every flag off, level Normal, no template, no folders, with
    // the changes given (by value name).
    void Configure(const std::map<std::string_view, std::string>& changes, const std::string& projectName = "Inventory") {
        std::vector<std::pair<std::string, std::string>> values;
        auto put = [&](std::string_view name, const std::string& standard) {
            auto it = changes.find(name);
            values.emplace_back(std::string(name), it == changes.end() ? standard : it->second);
        };
        for (auto name : {backup::kDoGroup, backup::kIncludeOtherFiles, backup::kIncludeAllSubfolders, backup::kShowProgress})
            put(name, "0");
        put(backup::kCompressLevel, "2");
        put(backup::kStorePath, "0");
        put(backup::kDefaultName, "0");
        put(backup::kNameTemplate, "");
        put(backup::kDifferentLocation, "0");
        for (auto name : backup::kDayFolders) put(name, "");
        settings::ReplaceSection(settings::ProjectKey(settings::kProjectBackupSetup, projectName), values);
    }
    // The usual run: template <Name>_<yyyymmdd> into `out`.
    void ConfigureUsual(std::map<std::string_view, std::string> changes = {}) {
        changes.emplace(backup::kNameTemplate, "<Name>_<yyyymmdd>");
        changes.emplace(backup::kDayFolders[0], out.string());
        Configure(changes);
    }
    void Backup() { modProjectBackup::DoZip(); }
    std::vector<std::string> Listing(const fs::path& dir) const {
        std::vector<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(dir)) names.push_back(fs::relative(e.path(), dir).string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::map<std::string, std::string> ProjectBytes() const {
        std::map<std::string, std::string> bytes;
        for (const auto& e : fs::directory_iterator(work)) bytes[e.path().filename().string()] = ReadFile(e.path());
        return bytes;
    }
    WatchingUser watcher;
    forms::UserScope watching{watcher};
    fs::path out;
};

}  // namespace sourcecontrol_test
