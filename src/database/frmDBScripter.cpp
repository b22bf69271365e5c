/*
 * Drives the window that turns chosen database tables into a data script. Choosing a data source
 * opens a connection, kept in listing_, and fills the left list; the move buttons carry entries
 * between the two lists, each with its schema and name in its Tag. Creating the script turns those
 * tags back into table references and writes them over a second connection opened for that run.
 * busy_ keeps a listing from being started again, or the window from being set up anew, while one
 * runs. The free functions at the end manage the single window through its slot.
 */
#include "database/frmDBScripter.h"

#include "database/frmDBScripterOptions.h"
#include "database/modDBScripter.h"
#include "platform/forms/User.h"
#include "platform/os/FileSystem.h"
#include "platform/os/System.h"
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

constexpr std::string_view kForm = "frmDBScripter";
using settings::kOptions;

// How a script whose keys no order of its rows suits is replayed on the engine: its keys checked at the
// end of its transaction, or not at all.
std::string WaysToLoadACycle(const modDatabase::Dialect& dialect) {
    // SET CONSTRAINTS works only inside a transaction and only on keys declared DEFERRABLE, hence
    // both steps and the place after BEGIN. The texts start in lower case because the callers
    // append them to "to replay it, ".
    if (dialect.postgres)
        return "make those keys DEFERRABLE and put SET CONSTRAINTS ALL DEFERRED; after the script's BEGIN;, or replay it "
               "as a superuser after SET session_replication_role = replica;, under which no key is checked.";
    if (dialect.sqlite)
        return "put PRAGMA defer_foreign_keys = ON; after the script's BEGIN;, or replay it with PRAGMA foreign_keys = OFF;.";
    // The answer for a dialect that is neither of the two above, in SQL Server's syntax. The
    // doubled CHECK is intended: WITH CHECK tests the rows already loaded, CHECK CONSTRAINT turns
    // the key on again.
    return "turn those keys off while it runs (ALTER TABLE ... NOCHECK CONSTRAINT ...) and on again after it "
           "(ALTER TABLE ... WITH CHECK CHECK CONSTRAINT ...).";
}
constexpr int kKeyF1 = 112;
constexpr long kMinWidth = 5550, kMinHeight = 7290;
constexpr std::string_view kClearAll = "Clear Down All Tables";
constexpr std::string_view kClearScript = "Clear Down Script Tables";

// The folder part of a path: up to and including its last separator ("\" or "/", which the file
// system takes alike), "" when there is none.
std::string FolderPart(std::string_view path) {
    // For "C:\out\a.sql" the result is "C:\out\", for "a.sql" it is "", and for "C:\out\" it is
    // the whole text. cmdCreateScript_Click relies on the last two to tell a missing folder from a
    // missing file name.
    const auto at = path.find_last_of("\\/");
    return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at + 1));
}

// extra is added to the button and icon flags, so it must be a flag not already among them, such
// as vbSystemModal.
void ShowWarning(std::string_view text, long extra = 0) { forms::Refuse(text, forms::vbExclamation + forms::vbOKOnly + extra); }

}  // namespace

// The controls are designed before the events are wired, so the texts and entries set during
// design reach no handler of this class.
frmDBScripter::frmDBScripter() : Form(std::string(kForm)) {
    DesignControls();
    WireEvents();
}

frmDBScripter::~frmDBScripter() = default;

void frmDBScripter::DesignControls() {
    Design([&] {
        SetCaption("DB Data Scripter");
        SetMinButton(false);
        SetKeyPreview(true);
        SetWidth(kMinWidth);
        SetHeight(kMinHeight);
        fraDBScriptier.SetCaption("D&B Data Scripter");
        fraSettings.SetCaption("Sett&ings");
        lblDSNs.SetCaption("&DSNs:");
        lblUsername.SetCaption("&Username:");
        lblPassword.SetCaption("&Password:");
        txtPassword.SetPasswordChar("*");
        lblName.SetCaption("File&name:");
        cmdFile.SetCaption("...");
        lblClearDown.SetCaption("Clear D&own:");
        // A drop-down list takes no typed text, so the choice is read by its index. The order of
        // the next two entries is therefore a contract: 0 clears all tables, 1 only the script's,
        // as SetUpForm and Do_Scripting expect.
        cboClearDown.SetStyle(forms::vbComboDropdownList);
        cboClearDown.AddItem(std::string(kClearAll));
        cboClearDown.AddItem(std::string(kClearScript));
        for (forms::ListView* list : {&lvwAllTables, &lvwScriptTables}) {
            list->SetView(forms::lvwReport);
            list->SetHideSelection(false);
            list->SetFullRowSelect(true);
        }
        lvwAllTables.Columns().Add(-1, {}, "Database Tables");
        lvwScriptTables.Columns().Add(-1, {}, "Script Tables");
        lvwAllTables.SetLabelEdit(forms::lvwManual);
        const struct {
            forms::CommandButton* button;
            const char* caption;
            const char* tip;
        } moves[] = {{&cmdMoveAllToScript, ">>", "Move all tables to 'script tables'"},
                     {&cmdMoveTableToScriptTables, ">", "Move current table to 'script tables'"},
                     {&cmdScriptTableToAllTables, "<", "Remove current table from 'script tables'"},
                     {&cmdMoveToAllTables, "<<", "Remove all tables from 'script tables'"}};
        for (const auto& m : moves) {
            m.button->SetCaption(m.caption);
            m.button->SetToolTipText(m.tip);
            // Font() is copied into a local, so the bold flag reaches the button only through
            // SetFont.
            forms::StdFont bold = m.button->Font();
            bold.Bold = true;
            m.button->SetFont(bold);
        }
        cmdCreateScript.SetCaption("Create &Script");
        cmdCreateScript.SetDefault(true);
        // Starts disabled because both lists are empty; Enable_Create_Script decides from then on.
        cmdCreateScript.SetEnabled(false);
        cmdCancel.SetCaption("Cancel");
        cmdCancel.SetCancel(true);
        mnuFile.SetCaption("&File");
        mnuOptions.SetCaption("&Options");
        mnuDBScripter.SetCaption("&DB Data Scripter");
        mnuGeneral.SetCaption("&General");
        mnuFileSep.SetCaption("-");
        mnuExit.SetCaption("E&xit");
        mnuHelp.SetCaption("&Help");
        mnuContents.SetCaption("&Contents...");
        mnuContents.SetShortcut("{F1}");
        mnuHelpSep.SetCaption("-");
        mnuAbout.SetCaption("&About");
    });
    // Lays the controls out once, now that the lists have their columns, whose widths the layout
    // also sets.
    Design([&] { Form_Resize(); });
}

void frmDBScripter::WireEvents() {
    cboDsns.Click = [this] { cboDsns_Click(); };
    txtFile.Change = [this] { vb::Quietly([&] { Enable_Create_Script(); }); };
    // The handler captures the pointer box by value, so each of the three text boxes keeps its own
    // address after the loop has moved on.
    for (forms::TextBox* box : {&txtUsername, &txtPassword, &txtFile})
        box->GotFocus = [this, box] { vb::Quietly([&] { modGeneral::SelectTextOnFocus(*this, *box); }); };
    // Cancels editing of an entry's label: the text is what the person sees of the table, and
    // TableOf hands it on as the shown name.
    lvwAllTables.BeforeLabelEdit = [](int& cancel) { cancel = 1; };
    lvwAllTables.KeyPress = [](int& key) { key = 0; };
    cmdMoveAllToScript.Click = [this] { cmdMoveAllToScript_Click(); };
    cmdMoveTableToScriptTables.Click = [this] { cmdMoveTableToScriptTables_Click(); };
    cmdScriptTableToAllTables.Click = [this] { cmdScriptTableToAllTables_Click(); };
    cmdMoveToAllTables.Click = [this] { cmdMoveToAllTables_Click(); };
    cmdCreateScript.Click = [this] { cmdCreateScript_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    cmdFile.Click = [this] { cmdFile_Click(); };
    mnuExit.Click = [this] { cmdCancel_Click(); };
    mnuDBScripter.Click = [] { vb::Quietly([] { ShowDBScripterOptions(); }); };
    mnuGeneral.Click = [] { vb::Quietly([] { modGeneral::ShowGeneralOptions(); }); };
    mnuContents.Click = [this] { vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "PlimDBDataScripter.html"); }); };
    mnuAbout.Click = [] { vb::Quietly([] { modGeneral::ShowAbout(); }); };
}

void frmDBScripter::Form_Load() {
    vb::Quietly([&] { mnuAbout.SetCaption(modGeneral::GetAboutCaption()); });
}

// Lets go of the listing connection as the window unloads, without waiting for the form object
// itself to be destroyed.
void frmDBScripter::Form_Unload(int&) { listing_.reset(); }

// ---- set-up ------------------------------------------------------------------------------------------

void frmDBScripter::SetUpForm() {
    vb::Reported(kForm, "SetUpForm", [&] {
        cboDsns.Items().Clear();
        cboDsns.SetText("");
        modGeneral::Put_SQL_Server_DSN_Datasources_Into_Combo(cboDsns);
        txtFile.SetText(settings::OptionText(settings::option::kScripterFile, ""));
        // Only a stored 1 selects the second entry; another number falls back to the first, which
        // clears all tables.
        cboClearDown.SetListIndex(vb::CLng(settings::OptionText(settings::option::kScripterClearDown, "")) == 1 ? 1 : 0);
        txtUsername.SetText(settings::OptionText(settings::option::kScripterUserName, ""));
        txtPassword.SetText(modDatabase::ReadPassword(settings::option::kScripterPassword));
    });
}

// ---- listing -----------------------------------------------------------------------------------------

void frmDBScripter::AddTable(forms::ListView& list, const modDatabase::TableRef& table) {
    forms::ListItem& item = list.Items().Add(-1, {}, table.shown);
    // The schema and name travel in the Tag, as the shown text alone need not tell them apart. For
    // schema "dbo" and name "Orders" the Tag is "dbo", a line feed, "Orders"; the move methods
    // must copy it along with the text.
    item.Tag = table.schema + "\n" + table.name;
}

modDatabase::TableRef frmDBScripter::TableOf(const forms::ListItem& item) const {
    // Splits at the first line feed, so an empty schema comes back as "" and a line feed in the
    // name would survive. An entry without one uses its text as the name, with no schema.
    const auto at = item.Tag.find('\n');
    if (at == std::string::npos) return {"", item.Text(), item.Text()};
    return {item.Tag.substr(0, at), item.Tag.substr(at + 1), item.Text()};
}

void frmDBScripter::Get_DB_Tables(const std::string& dsn) {
    try {
        // The new connection stays local until it has opened and listed its tables. If either step
        // fails, listing_ and both lists still hold the previous data source.
        auto connection = std::make_unique<ado::Connection>();
        connection->ConnectionTimeout = modDatabase::ReadTimeout(settings::option::kScripterConnectionTimeout);
        connection->CommandTimeout = modDatabase::ReadTimeout(settings::option::kScripterCommandTimeout);
        connection->Open(ado::DsnConnectionString(dsn), txtUsername.Text(), txtPassword.Text());
        const std::vector<modDatabase::TableRef> tables = modDatabase::ListTables(*connection);
        listing_ = std::move(connection);
        listed_ = tables;
        // Both lists are emptied, since script tables chosen from the former data source must not
        // be scripted from the new one.
        lvwAllTables.Items().Clear();
        lvwScriptTables.Items().Clear();
        for (const auto& t : tables)
            if (modDatabase::ValidTableForDBScripter(*listing_, t, true)) AddTable(lvwAllTables, t);
    } catch (...) {
        vb::Error e = vb::ToError(std::current_exception());
        // These two errors get a plain warning and an emptied data source box; the others are
        // reported with their source. No error leaves this method, so cboDsns_Click goes on to
        // refresh the Create Script button.
        if (e.Number == ado::kUnspecifiedError || e.Number == ado::kAuthenticationFailed) {
            // The hourglass set by cboDsns_Click is taken down first, so it does not stay up while
            // the message waits for an answer.
            SetMousePointer(forms::vbDefault);
            ShowWarning(e.Number == ado::kAuthenticationFailed
                            ? "Can't connect to the SQL Server, username or password may be incorrect."
                            : "Can't connect to the SQL Server, the service may not be running.",
                        forms::vbSystemModal);
            // Should emptying the box raise Click again, busy_ is still set when the listing came
            // from cboDsns_Click, and the nested call returns at once.
            vb::Quietly([&] { cboDsns.SetText(""); });
            return;
        }
        vb::AppendSource(e, kForm, "Get_DB_Tables");
        vb::ReportError(e);
    }
}

void frmDBScripter::cboDsns_Click() {
    // Refuses a second listing while the first runs, as both would replace listing_ and refill the
    // same lists.
    if (busy_) return;
    busy_ = true;
    vb::Quietly([&] {
        SetMousePointer(forms::vbHourglass);
        if (cboDsns.SelectedItem()) Get_DB_Tables(cboDsns.SelectedItem()->Text);
        // A successful listing has just emptied the script list, so this disables the button until
        // a table is moved over.
        Enable_Create_Script();
    });
    // The pointer is restored in a step of its own, apart from the listing, and busy_ is cleared
    // last; left set, it would block every later choice and ShowDBScripter as well.
    vb::Quietly([&] { SetMousePointer(forms::vbDefault); });
    busy_ = false;
}

void frmDBScripter::Enable_Create_Script() {
    // Needs a file name that is not just blanks and at least one script table. Whatever changes
    // either must call this again. The path itself is checked only when the button is clicked.
    cmdCreateScript.SetEnabled(!vb::Trim(txtFile.Text()).empty() && lvwScriptTables.Items().Count() > 0);
}

// ---- moves ---------------------------------------------------------------------------------------------

void frmDBScripter::MoveAll(forms::ListView& from, forms::ListView& to) {
    vb::Quietly([&] {
        // Copies all entries first and clears the source afterwards, because removing them inside
        // the loop would disturb the collection being walked. Moved entries go to the end of the
        // other list.
        for (const auto& item : from.Items()) {
            forms::ListItem& moved = to.Items().Add(-1, {}, item->Text());
            moved.Tag = item->Tag;
        }
        from.Items().Clear();
    });
    vb::Quietly([&] { Enable_Create_Script(); });
}

void frmDBScripter::MoveOne(forms::ListView& from, forms::ListView& to) {
    forms::ListItem* current = from.SelectedItem();
    if (current) {
        // Index, text and Tag are read before Remove, after which current must not be used.
        const long index = current->Index;
        forms::ListItem& moved = to.Items().Add(-1, {}, current->Text());
        moved.Tag = current->Tag;
        from.Items().Remove(index);
        // Indexes count from 1. Removing entry 2 of 5 selects the new entry 2, formerly the third;
        // removing entry 3 of 3 leaves two, and min(3, 2) selects the new last one. An emptied
        // list gets no selection.
        const long count = from.Items().Count();
        // The entry that took the removed one's place is next, so that the button moves table after table.
        if (count > 0) from.SetSelectedItem(&from.Items().Item(std::min(index, count)));
    }
    Enable_Create_Script();
}

void frmDBScripter::cmdMoveAllToScript_Click() { MoveAll(lvwAllTables, lvwScriptTables); }
void frmDBScripter::cmdMoveToAllTables_Click() { MoveAll(lvwScriptTables, lvwAllTables); }
void frmDBScripter::cmdMoveTableToScriptTables_Click() {
    vb::Reported(kForm, "cmdMoveTableToScriptTables_Click", [&] { MoveOne(lvwAllTables, lvwScriptTables); });
}
void frmDBScripter::cmdScriptTableToAllTables_Click() {
    vb::Reported(kForm, "cmdScriptTableToAllTables_Click", [&] { MoveOne(lvwScriptTables, lvwAllTables); });
}

// ---- the script ----------------------------------------------------------------------------------------

bool frmDBScripter::Do_Scripting(const std::string& dsn) {
    // The trailing false is the answer for a run that ends in an error, which
    // cmdCreateScript_Click takes as a reason to keep the window open.
    return vb::Reported(kForm, "Do_Scripting", [&] {
        const std::string file = os::TypedPathOnDisk(txtFile.Text());
        // Tested before anything is opened, so a dry run touches neither the database nor the
        // file. Answering false also keeps the window open.
        if (os::WritesHeld()) {
            forms::MsgBox("--dry-run: the script is written at once, so it was not made: " + os::ToNativePath(file).string(),
                          forms::vbInformation + forms::vbOKOnly);
            return false;
        }
        // Opens its own connection with the user name and password as they stand now, which may
        // differ from those the listing used.
        ado::Connection connection;
        connection.Open(ado::DsnConnectionString(dsn), txtUsername.Text(), txtPassword.Text());
        const modDatabase::Dialect dialect = modDatabase::DialectOf(connection, dsn);
        modDBScripter::ScriptRequest request;
        for (const auto& item : lvwScriptTables.Items()) request.tables.push_back(TableOf(*item));
        // With "Clear Down All Tables" the list is read afresh from the database and holds tables
        // the script does not fill. Otherwise only the script's own tables are cleared.
        if (cboClearDown.ListIndex() == 0) request.clearDown = modDatabase::ListTables(connection);
        else request.clearDown = request.tables;
        // Written beside and renamed over the old script once it is whole: a failure leaves the old one.
        os::FileWriter script(file);
        // WriteScript hands over the text in pieces, which go straight to the writer, so the
        // script need not be held in memory here as one string.
        const modDBScripter::ScriptResult result =
            modDBScripter::WriteScript(connection, dialect, request, [&](std::string_view piece) { script.Write(piece); });
        // Closed before Commit, so an error on closing still comes while the old script is in
        // place.
        connection.Close();
        script.Commit();
        os::NoteFileWritten(file);
        // Cycles are warnings, not failures: the script is already committed, and the method still
        // answers true. Each cycle among tables gets its own message, with the way to replay it on
        // the connected engine.
        for (const auto& cycle : result.cycles)
            forms::MsgBox("The foreign keys of the tables " + vb::Join(cycle, ", ") +
                              " refer to each other in a cycle, so no order of theirs suits every key: the script "
                              "was written; to replay it, " + WaysToLoadACycle(dialect),
                          forms::vbExclamation + forms::vbOKOnly);
        // The counterpart for one table whose rows point at each other, as when row A names B as
        // its parent and B names A. Here it is the order of rows, not of tables, that cannot be
        // settled.
        for (const auto& table : result.rowCycles)
            forms::MsgBox("The rows of the table " + table +
                              " refer to each other through its own foreign key in a cycle, so no order of theirs suits "
                              "the key: the script was written, those rows in the source's order; to replay it, " +
                              WaysToLoadACycle(dialect),
                          forms::vbExclamation + forms::vbOKOnly);
        return true;
    }, false);
}

void frmDBScripter::cmdCreateScript_Click() {
    vb::Reported(kForm, "cmdCreateScript_Click", [&] {
        SetMousePointer(forms::vbHourglass);
        // Resolved the same way as in Do_Scripting, so the folder checked here is that of the file
        // written there.
        const std::string text = os::TypedPathOnDisk(txtFile.Text());
        const std::string folder = FolderPart(text);
        if (folder.empty() || !os::PathExists(folder)) {
            SetMousePointer(forms::vbDefault);
            ShowWarning("You have used an invalid path!");
            vb::Quietly([&] { txtFile.SetFocus(); });
            return;
        }
        // A path equal to its own folder part ends in a separator, as in "C:\out\", and so names
        // no file.
        if (vb::Trim(folder) == vb::Trim(text)) {
            SetMousePointer(forms::vbDefault);
            ShowWarning("You need to provide a filename!");
            vb::Quietly([&] { txtFile.SetFocus(); });
            return;
        }
        if (!cboDsns.SelectedItem()) vb::Raise(91, {}, "No data source is chosen.");
        const bool written = Do_Scripting(cboDsns.SelectedItem()->Text);
        SetMousePointer(forms::vbDefault);
        // After a failure the window stays, so the person can put it right and try again.
        if (!written) return;
        // Saved only from the normal state, so a minimized or maximized window does not replace
        // the stored position. It must come before Unload, while the window still has one.
        if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
        Unload();
    });
}

void frmDBScripter::cmdCancel_Click() {
    vb::Quietly([&] { Unload(); });
}

void frmDBScripter::cmdFile_Click() {
    vb::Reported(kForm, "cmdFile_Click", [&] { modDatabase::ChooseScriptFile(CommonDialog1, txtFile); });
}

// ---- window events -------------------------------------------------------------------------------------

void frmDBScripter::Form_KeyDown(int& keyCode, int) {
    if (keyCode != kKeyF1) return;
    // Clears the key so that the F1 press counts as handled and is not passed on to the focused
    // control.
    keyCode = 0;
    vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "PlimDBDataScripter.html"); });
}

void frmDBScripter::Form_Resize() {
    vb::Quietly([&] {
        // Leaves before the redraw lock is taken, so a minimized window is never left locked.
        if (WindowState() == forms::vbMinimized) return;
        // Must precede the reading of Width and Height below, so that the layout works from the
        // corrected size.
        if (WindowState() == forms::vbNormal) KeepMinimumSize(kMinWidth, kMinHeight);
        modGeneral::LockRedraw(fraDBScriptier, true);
        // At the minimum size of 5550 by 7290 this gives w = 5310 and h = 5895; the examples below
        // go on from there.
        const long w = Width() - 240, h = Height() - 1395;
        fraDBScriptier.Move(60, 0, w, h);
        fraSettings.Move(105, 225, w - 210, 2340);
        const long inner = w - 450;
        lblDSNs.Move(120, 270, 1200, 195);
        cboDsns.Move(120, 465, inner, 330);
        // Two equal columns with 120 between them: inner is 4860 and half 2370, so the password
        // column starts at 2610.
        const long half = (inner - 120) / 2;
        lblUsername.Move(120, 870, half, 195);
        txtUsername.Move(120, 1065, half, 315);
        txtPassword.Move(240 + half, 1065, half, 315);
        lblPassword.Move(240 + half, 870, half, 195);
        lblName.Move(120, 1440, 1200, 195);
        txtFile.Move(120, 1635, inner - 480, 315);
        cmdFile.Move(120 + inner - 420, 1635, 420, 315);
        lblClearDown.Move(120, 2010, 1200, 195);
        cboClearDown.Move(1320, 1950, inner - 1200, 315);
        // At the minimum height the lists get 5895 - 2670 - 120 = 3105. The floor of 600 keeps the
        // height from turning negative should the window be smaller after all.
        const long listTop = 2670, listHeight = std::max(h - listTop - 120, 600L);
        // The 210 is the margin on both sides, the 720 the button column: 120 gap, 480 button, 120
        // gap. With w = 5310 each list is 2190 wide; the second starts at 3015 and ends at 5205,
        // 105 short of the frame's edge.
        const long listWidth = (w - 210 - 720) / 2;
        lvwAllTables.Move(105, listTop, listWidth, listHeight);
        const long gap = 105 + listWidth + 120;
        const long step = 480;
        // Starts two steps above the middle of the lists, which places two of the four buttons
        // above it and two below.
        const long top = listTop + listHeight / 2 - 2 * step;
        cmdMoveAllToScript.Move(gap, top, 480, 375);
        cmdMoveTableToScriptTables.Move(gap, top + step, 480, 375);
        cmdScriptTableToAllTables.Move(gap, top + 2 * step, 480, 375);
        cmdMoveToAllTables.Move(gap, top + 3 * step, 480, 375);
        lvwScriptTables.Move(gap + 600, listTop, listWidth, listHeight);
        for (forms::ListView* list : {&lvwAllTables, &lvwScriptTables})
            if (list->Columns().Count() > 0) list->Columns().Item(1L).Width = list->Width() - 120;
        cmdCreateScript.Move(Width() - 2655, h + 90, 1215, 375);
        cmdCancel.Move(Width() - 1380, h + 90, 1215, 375);
        modGeneral::LockRedraw(fraDBScriptier, false);
    });
}

// ---- the single window ---------------------------------------------------------------------------------

namespace {
using Slot = modGeneral::WindowSlot<frmDBScripter>;
}  // namespace

// Answers whatever the slot holds without creating a window, so callers must allow for null.
frmDBScripter* DBScripterWindow() { return Slot::Get(); }

void ShowDBScripter() {
    // Setting the window up during a listing would empty the data source box that the listing
    // started from. Get is tested first because there may be no window yet.
    if (Slot::Get() && Slot::Get()->Busy()) return;
    frmDBScripter& window = Slot::Current();
    // Filled and positioned before it is shown, so the window appears complete and in place. The
    // steps are wrapped one by one so that trouble in one need not keep the window from showing.
    vb::Quietly([&] { window.SetUpForm(); });
    vb::Quietly([&] { modGeneral::LoadFormPosition(window, frmDBScripter::kPositionId); });
    vb::Quietly([&] { window.Show(forms::vbModeless); });
}

void CloseDBScripter() {
    // The options window opened from this one's menu is closed first, so it does not outlast the
    // window it belongs to.
    CloseDBScripterOptions();
    Slot::Release();
}
