/*
 * Shows the window where a developer picks a DSN and a table and edits how its columns become
 * properties of a class. Choosing a DSN lists its tables and loads the first; choosing a table
 * fills the column list, proposes a class name and puts the selected row into the editing boxes.
 * Update writes the boxes back to that row, so the list's cells hold the working state. Filling
 * the boxes raises the same change events as typing, which is why loading ends by disabling
 * Update. A window slot holds the single instance.
 */
#include "database/frmDBClassGenerator.h"

#include <algorithm>

#include "database/frmDBClassGeneratorOptions.h"
#include "platform/forms/User.h"
#include "platform/os/Timers.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "settings/SettingsTree.h"
#include "settings/frmGeneralOptions.h"
#include "shared/WindowSlot.h"
#include "shared/modGeneral.h"

namespace {

constexpr std::string_view kForm = "frmDBClassGenerator";
using settings::kOptions;
constexpr int kKeyF1 = 112;
constexpr int kKeyPageUp = 33, kKeyPageDown = 34, kKeyUp = 38, kKeyDown = 40;
// Both the opening size and the smallest size Form_Resize allows while the window is in its normal
// state.
constexpr long kMinWidth = 5370, kMinHeight = 8355;

}  // namespace

// The events are wired after the design, so nothing set in DesignControls reaches a handler.
frmDBClassGenerator::frmDBClassGenerator() : Form(std::string(kForm)) {
    DesignControls();
    WireEvents();
}

frmDBClassGenerator::~frmDBClassGenerator() = default;

void frmDBClassGenerator::DesignControls() {
    Design([&] {
        SetCaption("DB Class Generator");
        // Lets the form see keys before the focused control does. Form_KeyDown needs this to catch
        // F1 wherever the focus is.
        SetKeyPreview(true);
        SetWidth(kMinWidth);
        SetHeight(kMinHeight);
        fraClassGenerator.SetCaption("DB Cla&ss Generator");
        lblDSNs.SetCaption("&DSNs:");
        lblUsername.SetCaption("&Username:");
        lblPassword.SetCaption("Pass&word:");
        txtPassword.SetPasswordChar("*");
        lblTables.SetCaption("Ta&bles:");
        lblClassName.SetCaption("Class &Name:");
        txtClassName.SetMaxLength(255);
        // The class name, the editing boxes, Update and Create start disabled. They are enabled as
        // tables and columns arrive.
        txtClassName.SetEnabled(false);
        chkColCreateCollection.SetCaption("Create Collect&ion");
        chkColCreateCollection.SetEnabled(false);
        fraColumns.SetCaption("Colu&mns");
        lvwColumns.SetView(forms::lvwReport);
        lvwColumns.SetCheckboxes(true);
        lvwColumns.SetFullRowSelect(true);
        // Keeps the selected row visible while the focus is in the editing boxes, which work on
        // that row.
        lvwColumns.SetHideSelection(false);
        lvwColumns.SetLabelEdit(forms::lvwManual);
        // The order fixes the sub-item numbers used throughout: the column name is the row's own
        // text, then 1 is the property name, 2 the field type, 3 the property type, 4 the "Y" or
        // "N" flag and 5 the default value. Moving a heading means changing those numbers too.
        for (const char* heading : {"Column Name", "Prop. Name", "Field Type", "Prop. Type", "Default", "Default Value"})
            lvwColumns.Columns().Add(-1, {}, heading);
        fraClass.SetCaption("C&olumn");
        lblColName.SetCaption("Nam&e:");
        txtColName.SetMaxLength(255);
        txtColName.SetEnabled(false);
        lblColType.SetCaption("T&ype:");
        chkColHasDefault.SetCaption("Has Defaul&t");
        chkColHasDefault.SetEnabled(false);
        lblColDefault.SetCaption("&Value:");
        // The same 25 to which UpdateDefaultInfo cuts a default before showing it, so the two must
        // change together.
        txtColDefault.SetMaxLength(25);
        txtColDefault.SetEnabled(false);
        cmdUpdate.SetCaption("U&pdate");
        cmdUpdate.SetEnabled(false);
        cmdCreate.SetCaption("&Create");
        cmdCreate.SetDefault(true);
        cmdCreate.SetEnabled(false);
        cmdCancel.SetCaption("Cancel");
        cmdCancel.SetCancel(true);
        mnuFile.SetCaption("&File");
        mnuOptions.SetCaption("&Options");
        mnuClassGenerator.SetCaption("C&lass Generator");
        mnuGeneralOptions.SetCaption("&General");
        mnuFileSep.SetCaption("-");
        mnuExit.SetCaption("E&xit");
        mnuHelp.SetCaption("&Help");
        mnuContents.SetCaption("&Contents...");
        mnuContents.SetShortcut("{F1}");
        mnuHelpSep.SetCaption("-");
        mnuHelpAbout.SetCaption("&About");
    });
    // The controls get their places from Form_Resize alone, so it runs once here, after the form's
    // size is set.
    Design([&] { Form_Resize(); });
}

void frmDBClassGenerator::WireEvents() {
    cboDsns.Click = [this] { cboDsns_Click(); };
    cboTables.Click = [this] { cboTables_Click(); };
    // A change to the type, name or default makes Update available. Code that fills these boxes
    // itself has to disable the button afterwards.
    cboColType.Click = [this] { vb::Quietly([&] { cmdUpdate.SetEnabled(true); }); };
    txtColName.Change = [this] { vb::Quietly([&] { cmdUpdate.SetEnabled(true); }); };
    txtColDefault.Change = [this] { vb::Quietly([&] { cmdUpdate.SetEnabled(true); }); };
    txtClassName.Change = [this] { vb::Quietly([&] { EnableCreate(); }); };
    chkColHasDefault.Click = [this] {
        vb::Quietly([&] {
            cmdUpdate.SetEnabled(true);
            // Keeps the value box in step with the tick: it is enabled only while the column has a
            // default.
            SetHasDefault(chkColHasDefault.Value() == forms::vbChecked);
        });
    };
    lvwColumns.Click = [this] {
        UpdateDefaultInfo();
        vb::Quietly([&] {
            // Lets events still waiting from the filled boxes run first, since they could enable
            // Update again after it was disabled.
            os::DoEvents();
            cmdUpdate.SetEnabled(false);
        });
    };
    lvwColumns.KeyUp = [this](int& key, int) {
        // These keys can move the selection without a click. Reloading on other keys would throw
        // away edits not yet written to the row.
        if (key == kKeyUp || key == kKeyDown || key == kKeyPageUp || key == kKeyPageDown) UpdateDefaultInfo();
    };
    // Refuses editing in place: the row's text is the database's own column name and has to stay
    // as it was read.
    lvwColumns.BeforeLabelEdit = [](int& cancel) { cancel = 1; };
    for (forms::TextBox* box : {&txtUsername, &txtPassword, &txtClassName, &txtColName, &txtColDefault})
        box->GotFocus = [this, box] { vb::Quietly([&] { modGeneral::SelectTextOnFocus(*this, *box); }); };
    cmdUpdate.Click = [this] { cmdUpdate_Click(); };
    cmdCreate.Click = [this] { cmdCreate_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    mnuExit.Click = [this] { cmdCancel_Click(); };
    mnuClassGenerator.Click = [] { vb::Quietly([] { ShowDBClassGeneratorOptions(); }); };
    mnuGeneralOptions.Click = [] { vb::Quietly([] { modGeneral::ShowGeneralOptions(); }); };
    mnuContents.Click = [this] { vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "DBClassGenerator.html"); }); };
    mnuHelpAbout.Click = [] { vb::Quietly([] { modGeneral::ShowAbout(); }); };
}

// ---- set-up ------------------------------------------------------------------------------------------

void frmDBClassGenerator::Form_Load() {
    vb::Reported(kForm, "Form_Load", [&] {
        // The caption and the position each have their own quiet block, so a failure in either
        // doesn't keep SetUpForm from running.
        vb::Quietly([&] { mnuHelpAbout.SetCaption(modGeneral::GetAboutCaption()); });
        vb::Quietly([&] { modGeneral::LoadFormPosition(*this, kPositionId); });
        SetUpForm();
    });
}

// Fills the DSN and type lists and restores the saved login and choices. It makes no connection:
// that waits until a DSN is chosen.
void frmDBClassGenerator::SetUpForm() {
    vb::Reported(kForm, "SetUpForm", [&] {
        cboDsns.Items().Clear();
        modGeneral::Put_SQL_Server_DSN_Datasources_Into_Combo(cboDsns);
        txtUsername.SetText(settings::OptionText(settings::option::kClassGenUserName, ""));
        txtPassword.SetText(modDatabase::ReadPassword(settings::option::kClassGenPassword));
        cboColType.Items().Clear();
        for (const char* type : {"String", "Boolean", "Integer", "Long", "Single", "Double", "Date", "Variant", "Currency", "Byte"})
            cboColType.Items().Add(-1, {}, type);
        // Kept for UpdateClassName, with "cls" as the fallback. A prefix changed in the options is
        // picked up when SetUpForm runs again.
        classPrefix_ = settings::OptionText(settings::option::kPrefixClass, "cls");
        // The setting holds the check box's value as text, and "1", ticked, is the fallback.
        chkColCreateCollection.SetValue(vb::CInt(settings::OptionText(settings::option::kClassGenCollection, "1")));
    });
}

// Opens a connection with the login in the boxes and hands its ownership to the caller. A failure
// to open is thrown on, and Get_DB_Tables turns it into a message. Without withConnectionTimeout,
// the connection keeps its own default for that limit.
std::unique_ptr<ado::Connection> frmDBClassGenerator::Connect(bool withConnectionTimeout) {
    auto connection = std::make_unique<ado::Connection>();
    if (withConnectionTimeout) connection->ConnectionTimeout = modDatabase::ReadTimeout(settings::option::kClassGenConnectionTimeout);
    connection->CommandTimeout = modDatabase::ReadTimeout(settings::option::kClassGenCommandTimeout);
    // The selected DSN comes first. Text typed into the box counts only when no item is selected.
    connection->Open(ado::DsnConnectionString(cboDsns.SelectedItem() ? cboDsns.SelectedItem()->Text : cboDsns.Text()),
                     txtUsername.Text(), txtPassword.Text());
    return connection;
}

// ---- tables and columns ------------------------------------------------------------------------------

void frmDBClassGenerator::cboDsns_Click() {
    // Get_DB_Tables lets events run while it checks tables, so another click can arrive in the
    // middle. It is dropped here, or two runs would fill the same list.
    if (busy_) return;
    busy_ = true;
    vb::Quietly([&] {
        SetMousePointer(forms::vbHourglass);
        if (cboDsns.SelectedItem()) Get_DB_Tables(cboDsns.SelectedItem()->Text);
    });
    // Stands apart from the block above, so the pointer and busy_ are reset even when the listing
    // failed.
    vb::Quietly([&] { SetMousePointer(forms::vbDefault); });
    busy_ = false;
}

void frmDBClassGenerator::Get_DB_Tables(const std::string& dsn) {
    try {
        auto connection = Connect(true);
        std::vector<modDatabase::TableRef> tables = modDatabase::ListTables(*connection);
        // Sorts by name and uses the schema for equal names, so sales.Orders follows dbo.Orders
        // directly.
        std::stable_sort(tables.begin(), tables.end(), [](const auto& a, const auto& b) {
            return a.name != b.name ? a.name < b.name : a.schema < b.schema;
        });
        // Cleared only once the connection and the table listing have succeeded: a refused login
        // leaves the former tables in place.
        cboTables.Items().Clear();
        txtClassName.SetEnabled(false);
        chkColCreateCollection.SetEnabled(false);
        for (const auto& t : tables) {
            if (modDatabase::ValidTableForDBScripter(*connection, t, false)) {
                // Names come in the database's UTF-8: shown in the project's code page, queried as they are.
                forms::ComboItem& item = cboTables.Items().Add(-1, {}, vb::FromUtf8(t.shown));
                // Schema and name are kept as the database wrote them, parted by a line feed, for
                // SelectedTable to split. The shown text can't serve for queries, since the code
                // page may have lost characters.
                item.Tag = t.schema + "\n" + t.name;
            }
            // Keeps the window alive during the check of each table, and makes the busy_ guard in
            // cboDsns_Click necessary.
            os::DoEvents();
        }
        // Released before cboTables_Click opens a connection of its own for the columns.
        connection.reset();
        // With no usable table, the class name and collection boxes stay disabled as set above.
        if (cboTables.Items().Count() == 0) return;
        forms::ComboItem& first = cboTables.Items().Item(1L);
        cboTables.SetSelectedItem(&first);
        cboTables.SetText(first.Text);
        cboTables_Click();
        UpdateClassName();
        txtClassName.SetEnabled(true);
        chkColCreateCollection.SetEnabled(true);
    } catch (...) {
        vb::Error e = vb::ToError(std::current_exception());
        // These two errors have an everyday cause and get a plain message. Others are reported
        // with this method's name added to their source.
        if (e.Number == ado::kUnspecifiedError || e.Number == ado::kAuthenticationFailed) {
            // The hourglass set by cboDsns_Click is taken away before the message waits for the
            // user.
            SetMousePointer(forms::vbDefault);
            forms::Refuse(e.Number == ado::kAuthenticationFailed
                              ? "Can't connect to the SQL Server, username or password may be incorrect."
                              : "Can't connect to the SQL Server, the service may not be running.",
                          forms::vbExclamation + forms::vbSystemModal);
            vb::Quietly([&] { cboDsns.SetText(""); });
            return;
        }
        vb::AppendSource(e, kForm, "Get_DB_Tables");
        vb::ReportError(e);
    }
}

// Gives the table's schema, its name in UTF-8 and the text shown. A tag of "dbo", line feed,
// "Orders" splits into schema "dbo" and name "Orders". Without a selected item the typed text is
// the name, and without a line feed in the tag the item's text is; both leave the schema empty.
modDatabase::TableRef frmDBClassGenerator::SelectedTable() const {
    const forms::ComboItem* item = cboTables.SelectedItem();
    if (!item) return {"", vb::ToUtf8(vb::Trim(cboTables.Text())), vb::Trim(cboTables.Text())};
    const auto at = item->Tag.find('\n');
    if (at == std::string::npos) return {"", vb::ToUtf8(item->Text), item->Text};
    return {item->Tag.substr(0, at), item->Tag.substr(at + 1), item->Text};
}

void frmDBClassGenerator::cboTables_Click() {
    vb::Reported(kForm, "cboTables_Click", [&] {
        SetMousePointer(forms::vbHourglass);
        // The columns come first: UpdateDefaultInfo shows the row selected here, and the Change
        // event of the class name runs EnableCreate, which counts these rows.
        GetDBTableColumns(cboDsns.SelectedItem() ? cboDsns.SelectedItem()->Text : std::string(), SelectedTable(), lvwColumns);
        UpdateClassName();
        UpdateDefaultInfo();
        cmdUpdate.SetEnabled(false);
        SetMousePointer(forms::vbDefault);
    });
}

void frmDBClassGenerator::GetDBTableColumns(const std::string& dsn, const modDatabase::TableRef& table, forms::ListView& list) {
    vb::Reported(kForm, "GetDBTableColumns", [&] {
        // Emptied before connecting, so a failure can't leave another table's columns under the
        // new table's name.
        list.Items().Clear();
        auto connection = std::make_unique<ado::Connection>();
        connection->CommandTimeout = modDatabase::ReadTimeout(settings::option::kClassGenCommandTimeout);
        connection->Open(ado::DsnConnectionString(dsn), txtUsername.Text(), txtPassword.Text());
        const bool removeDash = settings::OptionText(settings::option::kClassGenRemoveDash, "0") == "1";
        double nextUpper = 0;
        // Has its own quiet block: a setting that isn't a number leaves 0, which means off, and
        // the columns still load.
        vb::Quietly([&] { nextUpper = vb::CDbl(settings::OptionText(settings::option::kClassGenNextCharUpper, "0")); });
        for (auto rs = connection->Columns(table.schema, table.name); !rs->Eof(); rs->MoveNext()) {
            const auto& f = rs->Fields();
            // The database's UTF-8 in the project's code page. A default that the code page cannot hold
            // is shown with "?" for what it lacks and marked: Create refuses it until it is changed.
            const std::string name = vb::FromUtf8(f.Item("COLUMN_NAME").value.ToString());
            const std::string type = vb::FromUtf8(f.Item("DATA_TYPE").value.ToString());
            const std::string utf8Default = f.Item("COLUMN_DEF").value.ToString();
            const std::optional<std::string> held = vb::FromUtf8Exactly(utf8Default);
            const std::string def = held ? *held : vb::FromUtf8(utf8Default);
            forms::ListItem& row = list.Items().Add(-1, {}, name);
            // The mark stays on the row until cmdUpdate_Click stores a different default.
            if (!held) row.Tag = std::string(kUnheldDefault);
            // The property name is a proposal derived from the column name. The row's text keeps
            // the original beside it.
            row.SetSubItems(1, modDBClassGenerator::ProcessColumnName(name, removeDash, nextUpper != 0));
            row.SetSubItems(2, type);
            row.SetSubItems(3, modDBClassGenerator::ProcessDataType(type));
            row.SetSubItems(4, modDBClassGenerator::HasDefaultFlag(def));
            row.SetSubItems(5, modDBClassGenerator::ProcessDefaultValue(def));
            row.SetChecked(true);
        }
        if (list.Items().Count() > 0) list.SetSelectedItem(&list.Items().Item(1L));
        // A table without columns disables the list and the editing boxes together. Where there
        // are columns, Update is enabled here too, and cboTables_Click turns it off again once the
        // boxes are filled.
        const bool any = list.Items().Count() > 0;
        for (forms::Control* c : std::initializer_list<forms::Control*>{&list, &cmdUpdate, &txtColName, &cboColType,
                                                                         &chkColHasDefault, &txtColDefault})
            c->SetEnabled(any);
    });
}

void frmDBClassGenerator::UpdateClassName() {
    vb::Reported(kForm, "UpdateClassName", [&] {
        const modDatabase::TableRef table = SelectedTable();
        // A blank table name leaves the class name as it stands.
        if (vb::Trim(table.name).empty()) return;
        txtClassName.SetText(modDBClassGenerator::ClassNameFor(vb::FromUtf8(table.name), classPrefix_));
    });
}

// ---- the editing boxes -------------------------------------------------------------------------------

void frmDBClassGenerator::SetHasDefault(bool ticked) {
    txtColDefault.SetEnabled(ticked);
    if (!ticked) txtColDefault.SetText("");
}

void frmDBClassGenerator::UpdateDefaultInfo() {
    vb::Reported(kForm, "UpdateDefaultInfo", [&] {
        // The boxes are emptied first, so they stay blank when no row is selected.
        txtColName.SetText("");
        cboColType.SetText("");
        chkColHasDefault.SetValue(forms::vbUnchecked);
        SetHasDefault(false);
        txtColDefault.SetText("");
        forms::ListItem* row = lvwColumns.SelectedItem();
        if (lvwColumns.Items().Count() > 0 && row) {
            txtColName.SetText(row->SubItems(1));
            cboColType.SetText(row->SubItems(3));
            const bool has = row->SubItems(4) == "Y";
            chkColHasDefault.SetValue(has ? forms::vbChecked : forms::vbUnchecked);
            SetHasDefault(has);
            txtColDefault.SetText(vb::Left(row->SubItems(5), 25));
            const std::string v = txtColDefault.Text();
            // Remembers that the default came in single quotes, as 'N/A' does, so that
            // cmdUpdate_Click can put them back whatever is typed.
            quotedDefault_ = !vb::Trim(v).empty() && v.front() == '\'' && v.back() == '\'';
        }
        // Must come last, because filling the boxes above raises the change events that enable
        // Update.
        cmdUpdate.SetEnabled(false);
    });
}

// Writes the editing boxes to the selected row. A blank name or type is refused before anything is
// stored, so the row is never left half changed by a refusal.
void frmDBClassGenerator::cmdUpdate_Click() {
    vb::Reported(kForm, "cmdUpdate_Click", [&] {
        if (vb::Trim(txtColName.Text()).empty()) {
            forms::Refuse("You need to enter a name!");
            return;
        }
        if (vb::Trim(cboColType.Text()).empty()) {
            forms::Refuse("You need to enter a type!");
            return;
        }
        forms::ListItem* row = lvwColumns.SelectedItem();
        if (!row) return;
        row->SetSubItems(1, txtColName.Text());
        row->SetSubItems(3, cboColType.Text());
        const bool has = chkColHasDefault.Value() == forms::vbChecked;
        row->SetSubItems(4, has ? "Y" : "N");
        std::string value = txtColDefault.Text();
        // For a default that came quoted, the quotes in the box are removed and one pair is put
        // around the rest: both new and 'new' give 'new'. Otherwise only the type String adds
        // quotes, so a Long default of 5 stays 5.
        if (quotedDefault_) value = "'" + vb::Replace(value, "'", "") + "'";
        else if (cboColType.Text() == "String") value = "'" + value + "'";
        // Comes after the quoting, which would turn an empty text into a pair of quotes even for a
        // column without a default.
        if (!has) value.clear();
        // A default typed anew is the developer's: the mark of one the code page could not hold goes.
        if (value != row->SubItems(5)) row->Tag.clear();
        // Stored only after the comparison above, which needs the old value.
        row->SetSubItems(5, value);
        // Shows the default in the form now stored. This raises Change, so Update is disabled
        // after it.
        txtColDefault.SetText(value);
        cmdUpdate.SetEnabled(false);
    });
}

// Create needs a class name and at least one column in the list, ticked or not.
void frmDBClassGenerator::EnableCreate() {
    cmdCreate.SetEnabled(!txtClassName.Text().empty() && lvwColumns.Items().Count() > 0);
}

// ---- window events -------------------------------------------------------------------------------------

void frmDBClassGenerator::Form_Activate() {
    // Each part has its own quiet block, so a failure with the tables doesn't keep the DSN text or
    // the editing boxes from being refreshed.
    vb::Quietly([&] {
        if (cboTables.Items().Count() > 0 && cboTables.SelectedItem()) {
            cboTables.SetText(cboTables.SelectedItem()->Text);
            UpdateClassName();
        }
    });
    vb::Quietly([&] {
        if (cboDsns.Items().Count() > 0 && cboDsns.SelectedItem()) cboDsns.SetText(cboDsns.SelectedItem()->Text);
    });
    vb::Quietly([&] {
        if (lvwColumns.Items().Count() > 0) UpdateDefaultInfo();
    });
}

void frmDBClassGenerator::cmdCancel_Click() {
    vb::Quietly([&] { Unload(); });
}

void frmDBClassGenerator::Form_KeyDown(int& keyCode, int) {
    if (keyCode != kKeyF1) return;
    // Setting the key to 0 marks it as handled, so the focused control doesn't act on F1 as well.
    keyCode = 0;
    vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "DBClassGenerator.html"); });
}

// Places every control from the window's current size. At the minimum width of 5370, w is 5130,
// inner 4890 and half 2385, so two half-width boxes with 120 between them fill the inner width
// exactly.
void frmDBClassGenerator::Form_Resize() {
    vb::Quietly([&] {
        // A minimized window has no size worth laying out, and the widths worked out below could
        // turn negative.
        if (WindowState() == forms::vbMinimized) return;
        if (WindowState() == forms::vbNormal) KeepMinimumSize(kMinWidth, kMinHeight);
        // Holds back painting while the controls move. The matching call at the end must be
        // reached, or the frame stays unpainted.
        modGeneral::LockRedraw(fraClassGenerator, true);
        const long w = Width() - 240, h = Height() - 1395;
        fraClassGenerator.Move(60, 0, w, h);
        const long inner = w - 240;
        lblDSNs.Move(120, 270, 1200, 195);
        cboDsns.Move(120, 465, inner, 330);
        const long half = (inner - 120) / 2;
        lblUsername.Move(120, 870, half, 195);
        txtUsername.Move(120, 1065, half, 315);
        lblPassword.Move(240 + half, 870, half, 195);
        txtPassword.Move(240 + half, 1065, half, 315);
        lblTables.Move(120, 1440, 1200, 195);
        cboTables.Move(120, 1635, inner, 330);
        lblClassName.Move(120, 2040, 1200, 195);
        txtClassName.Move(120, 2235, half, 315);
        chkColCreateCollection.Move(120 + inner - 1815, 2265, 1815, 255);
        // The columns frame takes the height left over, but at least 2400. At the minimum height
        // of 8355, h is 6960 and the frame gets 4170.
        const long columnsTop = 2670, columnsHeight = std::max(h - columnsTop - 120, 2400L);
        fraColumns.Move(120, columnsTop, inner, columnsHeight);
        // 1665 is what the list leaves free in its frame: 270 above it, 60 below it, 1215 for the
        // editing frame and 120 at the bottom. Changing one of these means changing the sum.
        const long listHeight = columnsHeight - 1665;
        lvwColumns.Move(120, 270, inner - 240, listHeight);
        fraClass.Move(120, 270 + listHeight + 60, inner - 240, 1215);
        // Two boxes and three gaps of 120 fill the editing frame: at the minimum width it is 4650
        // wide, and each box gets 2145.
        const long boxes = (inner - 240 - 360) / 2;
        lblColName.Move(120, 240, boxes, 195);
        txtColName.Move(120, 435, boxes, 315);
        lblColType.Move(240 + boxes, 240, boxes, 195);
        cboColType.Move(240 + boxes, 435, boxes, 330);
        chkColHasDefault.Move(120, 840, 1335, 255);
        lblColDefault.Move(1500, 870, 615, 195);
        // Ends 120 short of the Update button, but is kept at least 600 wide.
        txtColDefault.Move(2115, 810, std::max(inner - 240 - 2115 - 1215, 600L), 315);
        cmdUpdate.Move(inner - 240 - 1095, 780, 975, 375);
        // The six columns share the list's width once the window is wide enough.
        const long listWidth = lvwColumns.Width() - 140;
        const double shares[] = {0.18, 0.18, 0.152, 0.152, 0.11, 0.23};
        const long fixed[] = {1170, 1170, 990, 990, 700, 1500};
        // The limit of 6 keeps the index inside the two arrays. At a width of 8000 the list is
        // 7280 wide, listWidth is 7140 and the first column gets 1285. Up to 7250 the fixed widths
        // apply; they add up to 6520, so a narrow list scrolls sideways.
        for (long i = 1; i <= lvwColumns.Columns().Count() && i <= 6; ++i)
            lvwColumns.Columns().Item(i).Width =
                Width() > 7250 ? static_cast<long>(listWidth * shares[i - 1]) : fixed[i - 1];
        cmdCreate.Move(Width() - 2655, h + 90, 1215, 375);
        cmdCancel.Move(Width() - 1380, h + 90, 1215, 375);
        modGeneral::LockRedraw(fraClassGenerator, false);
    });
}

// ---- the single window ---------------------------------------------------------------------------------

namespace {
using Slot = modGeneral::WindowSlot<frmDBClassGenerator>;
}  // namespace

// Null while no window exists, so callers must test the result.
frmDBClassGenerator* DBClassGeneratorWindow() { return Slot::Get(); }

void ShowDBClassGenerator(const std::shared_ptr<vbide::VBE>& vbe) {
    // A request that arrives while the window is busy is dropped, leaving the running work and its
    // VBE alone.
    if (Slot::Get() && Slot::Get()->Busy()) return;
    frmDBClassGenerator& window = Slot::Current();
    // Set before Show, so code run by the window's opening already finds the VBE.
    window.vbInstance = vbe;
    vb::Quietly([&] { window.Show(forms::vbModeless); });
}

void CloseDBClassGenerator() {
    // The options window is opened from the generator's menu, so it is closed before the generator
    // is released.
    CloseDBClassGeneratorOptions();
    Slot::Release();
}
