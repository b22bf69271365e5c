// The Module Headers page: the switch and one header template per kind of module, both stored by the
// page itself at once.
#include "platform/registry/Settings.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "settings/SettingsTree.h"
#include "settings/frmGeneralOptions.h"
#include "shared/Globals.h"
#include "shared/modGeneral.h"

namespace {
namespace option = settings::option;
constexpr std::string_view kForm = "frmGeneralOptions";
constexpr std::string_view kSwitch = settings::option::kModuleHeader;
// The template value of each entry of the type list, by list position.
constexpr std::string_view kTemplates[] = {option::kModuleHeaderForm, option::kModuleHeaderStandard,
                                           option::kModuleHeaderClass, option::kModuleHeaderPropertyPage,
                                           option::kModuleHeaderUserControl};

std::string_view TemplateOf(long listIndex) {
    return listIndex >= 0 && listIndex < 5 ? kTemplates[listIndex] : std::string_view();
}
}  // namespace

void frmGeneralOptions::ModuleHeaderRule() {
    const bool on = chkModuleHeader.Value() == forms::vbChecked;
    txtModuleHeader.SetLocked(!on);
    cmdAdd.SetEnabled(on);
    cboStandardElements.SetEnabled(on);
    lblModuleType.SetEnabled(on);
    cboModuleType.SetEnabled(on);
    if (on) {
        if (cboModuleType.ListIndex() == 0) LoadModuleTemplate();
        else cboModuleType.SetListIndex(0);  // its Click loads the template
    } else {
        txtModuleHeader.SetText("");
        cmdUpdateModuleHeaders.SetEnabled(false);
    }
    vb::SaveSetting(globals::AppName, settings::kOptions, kSwitch, on ? "1" : "0");
}

void frmGeneralOptions::chkModuleHeader_Click() {
    vb::Reported(kForm, "chkModuleHeader_Click", [&] { ModuleHeaderRule(); });
}

void frmGeneralOptions::LoadModuleTemplate() {
    const std::string_view name = TemplateOf(cboModuleType.ListIndex());
    if (!name.empty()) {
        std::string text;
        vb::Quietly([&] { text = settings::OptionText(name, ""); });
        txtModuleHeader.SetText(text);
    }
    cmdUpdateModuleHeaders.SetEnabled(false);
}

void frmGeneralOptions::cboModuleType_Click() {
    vb::Quietly([&] { LoadModuleTemplate(); });
}

void frmGeneralOptions::txtModuleHeader_KeyDown(int& keyCode, int shift) {
    modGeneral::TypeTabAsSpaces(txtModuleHeader, keyCode, shift, tabSpaces_);
}

// Inserts the chosen placeholder at the editor's caret, over any selected text; the clipboard is not
// used.
void frmGeneralOptions::cmdAdd_Click() {
    vb::Quietly([&] {
        const forms::ComboItem* item = cboStandardElements.SelectedItem();
        if (!item || txtModuleHeader.Locked()) return;
        const std::string placeholder = item->Text;
        vb::Quietly([&] { txtModuleHeader.SetFocus(); });
        txtModuleHeader.SetSelText(placeholder);
    });
}

void frmGeneralOptions::cmdUpdateModuleHeaders_Click() {
    vb::Quietly([&] { SaveWindowPosition(); });
    vb::Quietly([&] {
        const std::string_view name = TemplateOf(cboModuleType.ListIndex());
        if (!name.empty()) vb::SaveSetting(globals::AppName, settings::kOptions, name, txtModuleHeader.Text());
    });
    vb::Quietly([&] { cmdUpdateModuleHeaders.SetEnabled(false); });
}
