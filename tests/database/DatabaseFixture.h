// The database tools on a fresh first-run store, registered with the host's tool table, with a scripted
// user and a recorder of reported errors.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "database/DatabaseTools.h"
#include "database/frmDBScripter.h"
#include "database/frmSQLFormatter.h"
#include "database/frmSQLFormatterOptions.h"
#include "host/ToolEntryPoints.h"
#include "host/frmTimerForm.h"
#include "platform/forms/User.h"
#include "platform/os/Clipboard.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Settings.h"
#include "settings/modGeneral.h"
#include "shared/Globals.h"
#include "support/ErrorRecorder.h"
#include "support/OdbcSandbox.h"

namespace database_test {

inline std::string Opt(const std::string& name, const std::string& missing = "<missing>") {
    return vb::GetSetting("QorvexPlim", "Options", name, missing);
}
inline void SetOpt(const std::string& name, const std::string& value) { vb::SaveSetting("QorvexPlim", "Options", name, value); }

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        odbc_test::Sandbox();
        registry::UseStore(registry::OpenStore(":memory:"));
        if (firstRun_) modGeneral::CreateDefaultSettings();
        forms::ClearShownBoxes();
        os::Clipboard::Clear();
        database::RegisterTools();
    }
    void TearDown() override {
        host::tools::Close("frmSQLFormatter");
        host::tools::Close("frmDBScripter");
        host::tools::Close("frmDBClassGenerator");
        frmTimerForm::ReleaseDefault();
    }
    // The window as the host's SQL Formatter command opens it.
    frmSQLFormatter& Launch() {
        host::tools::Run("frmSQLFormatter", nullptr);
        return *SQLFormatterWindow();
    }

    bool firstRun_ = true;
    globals::ConnectionScope connection;  // the state before any connection, whatever a test sets
    forms::ScriptedUser user;
    forms::UserScope scope{user};
    ErrorRecorder errors;
};

}  // namespace database_test
