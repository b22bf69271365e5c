// The per-project defaults of both builders: what the dialogs store, what the builders read back, and the
// keys that Clear, Setup and Cancel touch.
#include "BuildersFixture.h"
#include "builders/frmProcedureBuilder.h"
#include "builders/frmProcedureBuilderOptions.h"
#include "builders/frmPropertyBuilder.h"
#include "builders/frmPropertyBuilderOptions.h"
#include "host/ToolEntryPoints.h"
#include "platform/registry/Registry.h"

namespace builderstest {
namespace {

constexpr std::string_view kPBO = "PBO36";
constexpr std::string_view kPrBO = "PrBO56";

// Every value of a set as stored, in order.
std::vector<std::pair<std::string, std::string>> SetValues(std::string_view store, std::string_view set) {
    std::vector<std::pair<std::string, std::string>> values;
    const std::string key = settings::SettingsSubKey(std::string(store) + "\\" + std::string(set));
    // Reads by index until the registry has no further value. The result keeps the registry's
    // order, so comparing it with a list also checks the order in which the dialog writes.
    for (long i = 0;; ++i) {
        auto v = modRegistry::ReadRegValueAt(modRegistry::HKEY_CURRENT_USER, key, i);
        if (!v) break;
        values.emplace_back(v->name, v->data);
    }
    return values;
}

// Tests for the key itself, not for values in it, so a set that was emptied but not deleted still
// counts as existing. The handle is closed only if the open succeeded.
bool SetExists(std::string_view store, std::string_view set) {
    registry::HKEY key = 0;
    const bool exists = registry::RegOpenKeyEx(registry::HKEY_CURRENT_USER,
                                               settings::SettingsSubKey(std::string(store) + "\\" + std::string(set)),
                                               key) == registry::ERROR_SUCCESS;
    if (exists) registry::RegCloseKey(key);
    return exists;
}

// Fixture that loads the two options dialogs directly, without the host. vbInstance is set before
// LoadForm so that the form has the IDE at hand while it fills itself, and the test owns the
// dialog through the unique_ptr. LoadForm("Shop") leaves Shop as the selected project, which is
// why tests that want another one must change cboProject.
class Defaults : public BuildersTest {
protected:
    std::unique_ptr<frmProcedureBuilderOptions> ProcedureOptions() {
        auto d = std::make_unique<frmProcedureBuilderOptions>();
        d->vbInstance = vbe;
        d->LoadForm("Shop");
        return d;
    }
    std::unique_ptr<frmPropertyBuilderOptions> PropertyOptions() {
        auto d = std::make_unique<frmPropertyBuilderOptions>();
        d->vbInstance = vbe;
        d->LoadForm("Shop");
        return d;
    }
};

TEST_F(Defaults, ProcedureDefaultsRoundTripExactly) {
    auto d = ProcedureOptions();
    ExpectBuildersGolden(d->Render(), "frmProcedureBuilderOptions.txt");
    // Scope and type are chosen by position. The builder further down shows what two of the
    // positions mean: scope 1 reads back as Public and error handler 2 as Raise.
    d->cboScope.SetListIndex(1);
    d->cboType.SetListIndex(1);
    d->cboReturns.SetText("Currency");
    d->cboErrorHandler.SetListIndex(2);
    d->txtName1.SetText("count");
    d->cboParameterType1.SetListIndex(1);
    d->cboDefaultPara1.SetText("Long");
    d->chkOptional1.SetValue(1);
    // The parentheses of an array parameter are part of the stored name and must come back
    // unchanged.
    d->txtName2.SetText("items()");
    d->chkMoveCursor.SetValue(0);
    ASSERT_TRUE(d->cmdApply_Click());
    const auto stored = SetValues(kPBO, "Shop");
    // The value names are the storage format, so they must stay exactly as they are, or defaults
    // already saved would no longer be found. Scope and type are stored as list positions, the
    // return type and the error handler as their text: position 2 of the handler list is saved as
    // Raise, not as 2.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"PBDS37", "1"}, {"PBDT38", "1"}, {"PBDR39", "Currency"}, {"PBDE40", "Raise"}, {"ee1", "count"},
        {"ceT2", "items()"}, {"otee1", "1"}, {"ttceT2", "0"}, {"tteufee3", "0"}, {"PBDP143", "Long"},
        {"oee1", "1"}, {"oceT2", "0"}, {"oeufee3", "0"}, {"PBLC42", "1"}, {"serg354sdfgsdgsr", "0"}};
    EXPECT_EQ(stored, expected);
    d->Release();

    // Loaded again and stored again without a change: the same values.
    auto again = ProcedureOptions();
    EXPECT_EQ(again->txtName2.Text(), "items()");
    // Applying an untouched dialog writes every control back. A value that LoadForm failed to fill
    // in would be overwritten with the control's initial state, and the comparison with the same
    // list would show it.
    ASSERT_TRUE(again->cmdApply_Click());
    EXPECT_EQ(SetValues(kPBO, "Shop"), expected);

    // The builder reads them.
    Select("clsOrder");
    // The launch carries no project name; the builder has to find the Shop defaults through vbe.
    host::tools::Launch launch{vbe, "", nullptr, {}};
    host::tools::Run("frmProcedureBuilder", launch);
    frmProcedureBuilder& b = *builders::ProcedureBuilder();
    EXPECT_EQ(b.cboScope.Text(), "Public");
    EXPECT_EQ(b.cboReturns.Text(), "Currency");
    EXPECT_EQ(b.cboErrors.Text(), "Raise");
    // Position 1 of cboParameterType1 comes back as ByRef, so the two dialogs must keep their
    // lists in the same order.
    EXPECT_EQ(b.cboParaByVal1.Text(), "ByRef");
    EXPECT_EQ(b.cboPara1.Text(), "Long");
    EXPECT_FALSE(b.MoveCursor());
}

TEST_F(Defaults, PropertyDefaultsRoundTripExactly) {
    auto d = PropertyOptions();
    ExpectBuildersGolden(d->Render(), "frmPropertyBuilderOptions.txt");
    d->cboScope.SetListIndex(1);
    d->cboReturns.SetText("Collection");
    d->chkClasses.SetValue(0);
    d->chkUseErrorHandling.SetValue(1);
    ASSERT_TRUE(d->cmdApply_Click());
    // Four values, again compared with names and order. Scope is stored as its list position, the
    // return type as its text and the two check boxes as 0 or 1.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"PrBDS58", "1"}, {"PrBDT59", "Collection"}, {"PrBLC60", "0"}, {"PrBUEH57", "1"}};
    EXPECT_EQ(SetValues(kPrBO, "Shop"), expected);
    d->Release();
    auto again = PropertyOptions();
    EXPECT_EQ(again->cboReturns.Text(), "Collection");
    ASSERT_TRUE(again->cmdApply_Click());
    EXPECT_EQ(SetValues(kPrBO, "Shop"), expected);
}

TEST_F(Defaults, SetupThenCancelKeepsTheKeyAndClearDeletesOnlyIt) {
    // Stores two sets that differ in scope: Shop gets position 1 and Any Project, the first entry
    // of cboProject, gets position 0. The difference lets the later checks tell which set is on
    // screen.
    for (std::string_view project : {"Shop", "Any Project"}) {
        auto d = ProcedureOptions();
        if (project != "Shop") d->cboProject.SetListIndex(0);
        d->cboScope.SetListIndex(project == "Shop" ? 1 : 0);
        ASSERT_TRUE(d->cmdApply_Click());
    }
    auto d = ProcedureOptions();
    // Guards the setup step: Any Project must already be the chosen source, or the button would
    // copy from somewhere else.
    ASSERT_EQ(d->cboOtherProjects.Text(), "Any Project");
    user.AnswerMsgBox(forms::vbYes);
    // Setup, once confirmed, copies the other project's values into the controls only. The screen
    // shows Private while the stored value for Shop is still 1, and Cancel must leave it so.
    d->cmdProjectSetup_Click();
    EXPECT_EQ(d->cboScope.Text(), "Private");
    d->cmdCancel_Click();
    EXPECT_EQ(Stored(kPBO, "Shop", "PBDS37"), "1");

    user.AnswerMsgBox(forms::vbYes);
    // The test still owns the dialog after Cancel, so Clear can be called on it. It has to delete
    // the selected project's key and leave the neighbouring one alone.
    d->cmdClear_Click();
    EXPECT_FALSE(SetExists(kPBO, "Shop"));
    EXPECT_TRUE(SetExists(kPBO, "Any Project"));
}

TEST_F(Defaults, BlankSelectionDeletesNothing) {
    auto d = ProcedureOptions();
    ASSERT_TRUE(d->cmdApply_Click());
    auto p = PropertyOptions();
    ASSERT_TRUE(p->cmdApply_Click());
    // Position -1 means no project is selected. A key path built from an empty project name would
    // end at the store itself, so deleting there could take every project's defaults along.
    d->cboProject.SetListIndex(-1);
    p->cboProject.SetListIndex(-1);
    // Drops the boxes shown so far, so that the loop at the end sees only the prompts of the four
    // refused clicks.
    forms::ClearShownBoxes();
    // With Yes waiting, a confirmation asked by mistake would be granted, and the missing key
    // would then show up in the checks below.
    user.AnswerMsgBox(forms::vbYes).AnswerMsgBox(forms::vbYes);
    d->cmdClear_Click();
    EXPECT_FALSE(d->cmdApply_Click());
    p->cmdClear_Click();
    EXPECT_FALSE(p->cmdApply_Click());
    EXPECT_TRUE(SetExists(kPBO, "Shop"));
    EXPECT_TRUE(SetExists(kPrBO, "Shop"));
    for (const auto& prompt : Prompts()) EXPECT_EQ(prompt, "Select a project!");
}

TEST_F(Defaults, PropertySetupThenCancelKeepsTheKey) {
    // The first round stores Date for Shop, the second Long for Any Project, so the return type
    // tells the two sets apart.
    for (bool any : {false, true}) {
        auto d = PropertyOptions();
        if (any) d->cboProject.SetListIndex(0);
        d->cboReturns.SetText(any ? "Long" : "Date");
        ASSERT_TRUE(d->cmdApply_Click());
    }
    auto d = PropertyOptions();
    user.AnswerMsgBox(forms::vbYes);
    d->cmdProjectSetup_Click();
    // Long comes from Any Project and is only on screen; after Cancel the value stored for Shop
    // must still be Date.
    EXPECT_EQ(d->cboReturns.Text(), "Long");
    d->cmdCancel_Click();
    EXPECT_EQ(Stored(kPrBO, "Shop", "PrBDT59"), "Date");
    user.AnswerMsgBox(forms::vbYes);
    d->cmdClear_Click();
    EXPECT_FALSE(SetExists(kPrBO, "Shop"));
}

}  // namespace
}  // namespace builderstest
