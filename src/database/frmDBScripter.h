// The DB Data Scripter window: the developer picks a data source, gives a user name and password, moves
// tables into the "Script Tables" list, chooses the clear-down and the file, and Create Script writes
// the data script and closes the window.
//
// The script is built whole on a connection opened first, then written beside the file and renamed over
// it: a failed connection or query leaves the old script as it was, and the window stays open to try
// again. Under the host's --dry-run nothing is written and the window says so.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "database/modDataSources.h"
#include "platform/ado/Ado.h"
#include "platform/forms/CommonControls.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shared/WindowPositions.h"

class frmDBScripter : public forms::Form {
public:
    frmDBScripter();
    ~frmDBScripter() override;

    static constexpr std::string_view kPositionId = modGeneral::PositionOf("DB Data Scriptier").id;

    // The data sources and the stored defaults into the controls; the table lists stay as they are.
    void SetUpForm();
    // Lists the scriptable tables of the data source into "Database Tables" (empties "Script Tables").
    void Get_DB_Tables(const std::string& dsn);
    // Writes the script of the "Script Tables"; answers whether it was written.
    bool Do_Scripting(const std::string& dsn);
    void Enable_Create_Script();
    // True while a listing runs (a second start is refused meanwhile).
    bool Busy() const { return busy_; }

    void cboDsns_Click();
    void cmdMoveAllToScript_Click();
    void cmdMoveTableToScriptTables_Click();
    void cmdScriptTableToAllTables_Click();
    void cmdMoveToAllTables_Click();
    void cmdCreateScript_Click();
    void cmdCancel_Click();
    void cmdFile_Click();

    forms::Frame fraDBScriptier{*this, "fraDBScriptier"};
    forms::Frame fraSettings{fraDBScriptier, "fraSettings"};
    forms::Label lblDSNs{fraSettings, "lblDSNs"};
    forms::ImageCombo cboDsns{fraSettings, "cboDsns"};
    forms::Label lblUsername{fraSettings, "lblUsername"};
    forms::TextBox txtUsername{fraSettings, "txtUsername"};
    forms::Label lblPassword{fraSettings, "lblPassword"};
    forms::TextBox txtPassword{fraSettings, "txtPassword"};
    forms::Label lblName{fraSettings, "lblName"};
    forms::TextBox txtFile{fraSettings, "txtFile"};
    forms::CommandButton cmdFile{fraSettings, "cmdFile"};
    forms::Label lblClearDown{fraSettings, "lblClearDown"};
    forms::ComboBox cboClearDown{fraSettings, "cboClearDown"};
    forms::ListView lvwAllTables{fraDBScriptier, "lvwAllTables"};
    forms::CommandButton cmdMoveAllToScript{fraDBScriptier, "cmdMoveAllToScript"};
    forms::CommandButton cmdMoveTableToScriptTables{fraDBScriptier, "cmdMoveTableToScriptTables"};
    forms::CommandButton cmdScriptTableToAllTables{fraDBScriptier, "cmdScriptTableToAllTables"};
    forms::CommandButton cmdMoveToAllTables{fraDBScriptier, "cmdMoveToAllTables"};
    forms::ListView lvwScriptTables{fraDBScriptier, "lvwScriptTables"};
    forms::CommandButton cmdCreateScript{*this, "cmdCreateScript"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};
    forms::CommonDialog CommonDialog1{*this, "CommonDialog1"};

    forms::Menu mnuFile{*this, "mnuFile"};
    forms::Menu mnuOptions{mnuFile, "mnuOptions"};
    forms::Menu mnuDBScripter{mnuOptions, "mnuDBScripter"};
    forms::Menu mnuGeneral{mnuOptions, "mnuGeneral"};
    forms::Menu mnuFileSep{mnuFile, "mnuFileSep"};
    forms::Menu mnuExit{mnuFile, "mnuExit"};
    forms::Menu mnuHelp{*this, "mnuHelp"};
    forms::Menu mnuContents{mnuHelp, "mnuContents"};
    forms::Menu mnuHelpSep{mnuHelp, "mnuHelpSep"};
    forms::Menu mnuAbout{mnuHelp, "mnuAbout"};

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;
    void Form_Unload(int& cancel) override;

private:
    void DesignControls();
    void WireEvents();
    void MoveOne(forms::ListView& from, forms::ListView& to);
    void MoveAll(forms::ListView& from, forms::ListView& to);
    void AddTable(forms::ListView& list, const modDatabase::TableRef& table);
    modDatabase::TableRef TableOf(const forms::ListItem& item) const;

    // The listing connection: kept open for the table tests and the next choices.
    std::unique_ptr<ado::Connection> listing_;
    std::vector<modDatabase::TableRef> listed_;
    bool busy_ = false;
};

// The host's DB Data Scripter command: sets the window up (creating it on first use), restores its
// position and shows it without modality. Refused while a listing runs.
void ShowDBScripter();
frmDBScripter* DBScripterWindow();
void CloseDBScripter();
