// The SQL Formatter Options dialog: the defaults with which the SQL Formatter window sets itself up,
// and the left-align and capitalisation options that every Format reads. OK stores them all and closes;
// Cancel closes and stores nothing.
#pragma once

#include <string_view>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shared/WindowPositions.h"

class frmSQLFormatterOptions : public forms::Form {
public:
    frmSQLFormatterOptions();

    static constexpr std::string_view kPositionId = modGeneral::PositionOf("SFO121").id;

    // The stored settings into the controls. A stored value that the controls cannot show is reported
    // and ends the loading there.
    void Set_Options();
    // The controls into the store, in a fixed order. An error is reported; what was written stays.
    void Update_Registry();

    void cmdOK_Click();
    void cmdCancel_Click();
    void cboTableName_Click();

    forms::Frame fraDefaults{*this, "fraDefaults"};
    forms::Frame fraGeneral{fraDefaults, "fraGeneral"};
    forms::Label lblVariableName{fraGeneral, "lblVariableName"};
    forms::TextBox txtVariableName{fraGeneral, "txtVariableName"};
    forms::Label lblLineLen{fraGeneral, "lblLineLen"};
    forms::TextBox txtLineLen{fraGeneral, "txtLineLen"};
    forms::CheckBox chkDoubleQuotes{fraGeneral, "chkDoubleQuotes"};
    forms::CheckBox chkContinuation{fraGeneral, "chkContinuation"};
    forms::CheckBox chkUseVariable{fraGeneral, "chkUseVariable"};
    forms::CheckBox chkLeftAlignSQL{fraGeneral, "chkLeftAlignSQL"};
    forms::Frame fraCapitalisation{fraDefaults, "fraCapitalisation"};
    forms::Label lblReservedWords{fraCapitalisation, "lblReservedWords"};
    forms::ComboBox cboReservedWords{fraCapitalisation, "cboReservedWords"};
    forms::Label lblTableName{fraCapitalisation, "lblTableName"};
    forms::ComboBox cboTableName{fraCapitalisation, "cboTableName"};
    forms::Label lblChar{fraCapitalisation, "lblChar"};
    forms::ComboBox cboChar{fraCapitalisation, "cboChar"};
    forms::CommandButton cmdOK{*this, "cmdOK"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;

private:
    void DesignControls();
    void WireEvents();
};

// The formatter window's File > Options > SQL Formatter: opens the dialog without modality, reading the
// settings afresh, or brings the open one forward.
void ShowSQLFormatterOptions();
frmSQLFormatterOptions* SQLFormatterOptionsDialog();
void CloseSQLFormatterOptions();
