// The DB Class Generator window: the developer picks a data source and a table, corrects the rows of
// its column list, and Create adds a class module (and optionally its collection class) to the active
// project.
//
// Tables are listed with their schema, so two tables of one name in two schemas stay two. The modules
// are added to the IDE's model and saved with the project (the host's save); a run checks every name
// first, refuses a project that was never saved, asks before a module would replace a file, and on a
// failure removes what it added.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "database/modDBClassGenerator.h"
#include "database/modDataSources.h"
#include "platform/forms/CommonControls.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shared/WindowPositions.h"

namespace vbide {
class VBE;
class VBComponent;
}

class frmDBClassGenerator : public forms::Form {
public:
    frmDBClassGenerator();
    ~frmDBClassGenerator() override;

    static constexpr std::string_view kPositionId = modGeneral::PositionOf("DB Class Generator").id;
    // The Tag of a column row whose default the project's code page cannot hold.
    static constexpr std::string_view kUnheldDefault = "default not in the code page";

    std::shared_ptr<vbide::VBE> vbInstance;

    void SetUpForm();
    // Reads the table's columns into the list (the catalog, the table an argument).
    void GetDBTableColumns(const std::string& dsn, const modDatabase::TableRef& table, forms::ListView& list);
    void Get_DB_Tables(const std::string& dsn);
    void UpdateClassName();
    void UpdateDefaultInfo();
    bool Busy() const { return busy_; }

    void cboDsns_Click();
    void cboTables_Click();
    void cmdUpdate_Click();
    void cmdCreate_Click();
    void cmdCancel_Click();

    const std::string& ClassPrefix() const { return classPrefix_; }
    void SetClassPrefix(std::string v) { classPrefix_ = std::move(v); }
    bool QuotedDefault() const { return quotedDefault_; }
    void SetQuotedDefault(bool v) { quotedDefault_ = v; }

    forms::Frame fraClassGenerator{*this, "fraClassGenerator"};
    forms::Label lblDSNs{fraClassGenerator, "lblDSNs"};
    forms::ImageCombo cboDsns{fraClassGenerator, "cboDsns"};
    forms::Label lblUsername{fraClassGenerator, "lblUsername"};
    forms::TextBox txtUsername{fraClassGenerator, "txtUsername"};
    forms::Label lblPassword{fraClassGenerator, "lblPassword"};
    forms::TextBox txtPassword{fraClassGenerator, "txtPassword"};
    forms::Label lblTables{fraClassGenerator, "lblTables"};
    forms::ImageCombo cboTables{fraClassGenerator, "cboTables"};
    forms::Label lblClassName{fraClassGenerator, "lblClassName"};
    forms::TextBox txtClassName{fraClassGenerator, "txtClassName"};
    forms::CheckBox chkColCreateCollection{fraClassGenerator, "chkColCreateCollection"};
    forms::Frame fraColumns{fraClassGenerator, "fraColumns"};
    forms::ListView lvwColumns{fraColumns, "lvwColumns"};
    forms::Frame fraClass{fraColumns, "fraClass"};
    forms::Label lblColName{fraClass, "lblColName"};
    forms::TextBox txtColName{fraClass, "txtColName"};
    forms::Label lblColType{fraClass, "lblColType"};
    forms::ImageCombo cboColType{fraClass, "cboColType"};
    forms::CheckBox chkColHasDefault{fraClass, "chkColHasDefault"};
    forms::Label lblColDefault{fraClass, "lblColDefault"};
    forms::TextBox txtColDefault{fraClass, "txtColDefault"};
    forms::CommandButton cmdUpdate{fraClass, "cmdUpdate"};
    forms::CommandButton cmdCreate{*this, "cmdCreate"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

    forms::Menu mnuFile{*this, "mnuFile"};
    forms::Menu mnuOptions{mnuFile, "mnuOptions"};
    forms::Menu mnuClassGenerator{mnuOptions, "mnuClassGenerator"};
    forms::Menu mnuGeneralOptions{mnuOptions, "mnuGeneralOptions"};
    forms::Menu mnuFileSep{mnuFile, "mnuFileSep"};
    forms::Menu mnuExit{mnuFile, "mnuExit"};
    forms::Menu mnuHelp{*this, "mnuHelp"};
    forms::Menu mnuContents{mnuHelp, "mnuContents"};
    forms::Menu mnuHelpSep{mnuHelp, "mnuHelpSep"};
    forms::Menu mnuHelpAbout{mnuHelp, "mnuHelpAbout"};

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;

private:
    void DesignControls();
    void WireEvents();
    void EnableCreate();
    void SetHasDefault(bool ticked);
    std::vector<modDBClassGenerator::ColumnRow> TickedRows() const;
    modDatabase::TableRef SelectedTable() const;
    std::unique_ptr<ado::Connection> Connect(bool withConnectionTimeout);
    // The run of Create after its checks; the components it adds are listed in `added`.
    void Generate(const std::vector<modDBClassGenerator::ColumnRow>& rows, const std::string& className, bool collection,
                  std::vector<std::shared_ptr<vbide::VBComponent>>& added);

    std::string classPrefix_;
    bool quotedDefault_ = false;
    bool busy_ = false;
};

// The host's DB Class Generator command: sets vbInstance and shows the window without modality (it sets
// itself up when it loads). Refused while a listing runs.
void ShowDBClassGenerator(const std::shared_ptr<vbide::VBE>& vbe);
frmDBClassGenerator* DBClassGeneratorWindow();
void CloseDBClassGenerator();
