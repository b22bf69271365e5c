// The options dialogs opened through the tool table as their tools open them, on a fresh store holding
// the first-run settings, with a scripted person and the errors the code reports.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "formtools/Tools.h"
#include "host/ToolEntryPoints.h"
#include "platform/forms/User.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Settings.h"
#include "settings/modGeneral.h"
#include "settings/SettingsTestSupport.h"
#include "shared/Globals.h"
#include "support/ErrorRecorder.h"
#include "support/FirstRun.h"

namespace formtools_test {

using testsupport::SetOption;

using settings_test::Pairs;

class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        registry::UseStore(registry::OpenStore(":memory:"));
        modGeneral::CreateDefaultSettings();
        forms::ClearShownBoxes();
        formtools::RegisterTools();
    }

    // Opens the dialog as its tool's File > Options menu does; the person's actions are queued first.
    void Open(std::string_view dialog) {
        host::tools::Launch launch;
        ASSERT_TRUE(host::tools::Run(dialog, launch));
        EXPECT_TRUE(user.Exhausted()) << "the dialog closed before the script ended";
    }

    static std::string Option(std::string_view name) {
        return vb::GetSetting(globals::AppName, "Options", name, "<missing>");
    }
    static Pairs Section(std::string_view section) { return vb::GetAllSettings(globals::AppName, section); }

    globals::ConnectionScope connection;  // the state before any connection, whatever a test sets
    forms::ScriptedUser user;
    forms::UserScope scope{user};
    ErrorRecorder errors;
};

}  // namespace formtools_test
