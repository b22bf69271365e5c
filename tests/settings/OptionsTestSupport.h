// The General Options dialog on a first-run store, with a scripted user answering its boxes.
#pragma once

#include <string>

#include "SettingsTestSupport.h"
#include "platform/forms/User.h"
#include "platform/registry/Settings.h"
#include "settings/frmGeneralOptions.h"
#include "settings/modGeneral.h"

namespace settings_test {

// An option of the add-in as stored, `missing` when there is none.
inline std::string Opt(const std::string& name, const std::string& missing = "<missing>") {
    return vb::GetSetting("QorvexPlim", "Options", name, missing);
}

class OptionsTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        forms::ClearShownBoxes();
        modGeneral::CreateDefaultSettings();
    }
    void TearDown() override {
        modGeneral::UnloadGeneralOptions();
        SettingsTest::TearDown();
    }
    frmGeneralOptions& Open() {
        modGeneral::OpenGeneralOptions();
        return *modGeneral::GeneralOptionsDialog();
    }
    forms::ScriptedUser user;
    forms::UserScope scope{user};
};

}  // namespace settings_test
