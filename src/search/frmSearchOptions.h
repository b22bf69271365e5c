// The Search Options dialog: the scope and boxes the Search window opens with, the lines listed above
// and below each match, left trimming of the code, and the result limit. Modal; OK stores the eleven
// values and hides the dialog, Cancel unloads it without storing anything; the opener unloads it.
#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmSearchOptions : public forms::Form {
public:
    frmSearchOptions();

    void Set_Options();
    void Update_Registry();

    forms::Frame fraOptions{*this, "fraOptions"};
    forms::Frame fraDefaults{fraOptions, "fraDefaults"};
    forms::Label lblDefaultScope{fraDefaults, "lblDefaultScope"};
    forms::ComboBox cboDefaultScope{fraDefaults, "cboDefaultScope"};
    forms::CheckBox chkPatternSearch{fraDefaults, "chkPatternSearch"};
    forms::CheckBox chkWholeWord{fraDefaults, "chkWholeWord"};
    forms::CheckBox chkMatchCase{fraDefaults, "chkMatchCase"};
    forms::CheckBox chkIgnoreComments{fraDefaults, "chkIgnoreComments"};
    forms::CheckBox chkLeftTrim{fraDefaults, "chkLeftTrim"};
    forms::CheckBox chkRegExp{fraDefaults, "chkRegExp"};
    forms::Label lblIncludeOtherLines{fraOptions, "lblIncludeOtherLines"};
    forms::Label lblAbove{fraOptions, "lblAbove"};
    forms::TextBox txtAbove{fraOptions, "txtAbove"};
    forms::Label lblBelow{fraOptions, "lblBelow"};
    forms::TextBox txtBelow{fraOptions, "txtBelow"};
    forms::CheckBox chkLimitSearch{fraOptions, "chkLimitSearch"};
    forms::TextBox txtMaxSearchResults{fraOptions, "txtMaxSearchResults"};
    forms::CommandButton cmdOK{*this, "cmdOK"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;

private:
    void chkPatternSearch_Click();
    void chkMatchCase_Click();
    void chkLimitSearch_Click();
    void cmdOK_Click();
    // A box left blank takes its value ("0" for the context lines, "100" for the maximum).
    static void FillBlank(forms::TextBox& box, const char* value);
};
