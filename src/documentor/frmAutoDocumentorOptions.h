// The documentor's options dialog, "Auto Documentor Setup": the help compiler's location and the
// documentor's option check boxes on its General page, the template editor on its Templates page.
//
// Opened modally from the documentor window (File > Options > Auto Documentor) and unloaded when it
// returns; OK stores every option, Cancel and the close box store nothing. The editor writes a
// template only with its Update button.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/CommonControls.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "settings/OptionNames.h"
#include "shared/WindowPositions.h"

class frmAutoDocumentorOptions : public forms::Form {
public:
    frmAutoDocumentorOptions();

    static constexpr std::string_view kPositionId = modGeneral::PositionOf("srthsrtg500sfrgjnsreg").id;

    // True while the dialog opens.
    bool Loading = false;

    void Load_Options_From_Registry();
    void Update_Registry();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdFile_Click();
    void tabOptions_Click(int previousTab);

    // ---- the template editor
    void Load_Template_Types();
    void Load_Template_Code();
    void LoadElements();
    void cboTypes_Click();
    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdClear_Click();

    forms::SSTab tabOptions{*this, "tabOptions"};
    forms::Frame fraSetup{tabOptions, 0, "fraSetup"};
    forms::Label lblCompiler{fraSetup, "lblCompiler"};
    forms::TextBox txtFile{fraSetup, "txtFile"};
    forms::CommandButton cmdFile{fraSetup, "cmdFile"};
    forms::Frame fraOptions{tabOptions, 0, "fraOptions"};
    forms::CheckBox chkIncludeSourceCode{fraOptions, "chkIncludeSourceCode"};
    forms::CheckBox chkOnlyPublicMembers{fraOptions, "chkOnlyPublicMembers"};
    forms::CheckBox chkStats{fraOptions, "chkStats"};
    forms::CheckBox chkShowProgress{fraOptions, "chkShowProgress"};
    forms::CheckBox chkRemoveEmptyTables{fraOptions, "chkRemoveEmptyTables"};
    forms::CheckBox chkSort{fraOptions, "chkSort"};
    forms::CheckBox chkSelections{fraOptions, "chkSelections"};
    forms::Frame fraDefault{tabOptions, 0, "fraDefault"};
    forms::CheckBox chkProcedures{fraDefault, "chkProcedures"};
    forms::CheckBox chkSourceCode{fraDefault, "chkSourceCode"};
    forms::CheckBox chkProperties{fraDefault, "chkProperties"};
    forms::CheckBox chkEvents{fraDefault, "chkEvents"};
    forms::CheckBox chkModuleVariables{fraDefault, "chkModuleVariables"};
    forms::CheckBox chkConstants{fraDefault, "chkConstants"};
    forms::CheckBox chkEnums{fraDefault, "chkEnums"};
    forms::CheckBox chkUDTs{fraDefault, "chkUDTs"};

    forms::Label lblTypes{tabOptions, 1, "lblTypes"};
    forms::ComboBox cboTypes{tabOptions, 1, "cboTypes"};
    forms::TextBox txtTemplate{tabOptions, 1, "txtTemplate"};
    forms::ImageCombo cboElements{tabOptions, 1, "cboElements"};
    forms::CommandButton cmdAdd{tabOptions, 1, "cmdAdd"};
    forms::CommandButton cmdUpdate{tabOptions, 1, "cmdUpdate"};
    forms::CommandButton cmdClear{tabOptions, 1, "cmdClear"};

    forms::CommandButton cmdOK{*this, "cmdOK"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};
    forms::CommonDialog CommonDialog1{*this, "CommonDialog1"};

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;

private:
    std::string TemplatePath() const;
};

namespace documentor {

// The ten template types in the editor's order, and the elements the editor offers for one of them
// (compared without regard to case; an unknown type offers none).
const std::vector<std::string>& TemplateTypes();
const std::vector<std::string>& TemplateElements(std::string_view type);

// The option value naming where the supplied templates can be downloaded, and its first-run value.
// (The name is a literal's, so the pointer ends in a null character.)
inline constexpr const char* kTemplatesAddressOption = settings::option::kTemplatesAddress.data();
inline constexpr const char* kTemplatesAddress = "https://qorvexplim.example/downloads/Templates.zip";

}  // namespace documentor
