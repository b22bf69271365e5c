// The List My Callers options dialog: loading, the width rule on leaving the box and on OK, Cancel.
#include "MaintenanceFixture.h"
#include "maintenance/frmListMyCallersOptions.h"

namespace maintenancetest {
namespace {

class OptionsDialog : public MaintenanceTest {
protected:
    std::string Stored(std::string_view name) { return vb::GetSetting(globals::AppName, "Options", name, "<none>"); }
};

TEST_F(OptionsDialog, WithoutStoredValuesTheBoxShows80AndTheCheckBoxIsClear) {
    frmListMyCallersOptions dialog;
    user.OnForm("frmListMyCallersOptions").Call([](forms::Form& f) {
        auto& d = static_cast<frmListMyCallersOptions&>(f);
        EXPECT_EQ(d.txtMaxWidth.Text(), "80");
        EXPECT_EQ(d.chkModuleDeclarations.Value(), forms::vbUnchecked);
    }).Click("cmdCancel");
    dialog.Show(forms::vbModal);
    EXPECT_EQ(Stored("etrertretre4fg405ertwrt"), "<none>");
}

TEST_F(OptionsDialog, TheWidthIsAtLeast50WhetherTheBoxIsLeftOrOKIsPressedWithEnter) {
    struct Case {
        std::string name, typed;
        bool leaveTheBox;
        std::string shown, stored;
    };
    const Case cases[] = {
        {"30 typed, box left", "30", true, "50", "50"},
        {"box emptied and left", "", true, "50", "50"},
        {"120 stays", "120", true, "120", "120"},
        {"5 and Enter in the box", "5", false, "50", "50"},
        {"letters and signs are refused", "1a-2.0", true, "120", "120"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmListMyCallersOptions dialog;
        auto& script = user.OnForm("frmListMyCallersOptions");
        // Home, then Shift+End, selects the whole text and Del clears it, so the typed keys start
        // from an empty box. Of "1a-2.0" the digits 1, 2 and 0 get through, giving 120.
        script.Type("txtMaxWidth", "{HOME}+{END}{DEL}" + c.typed);
        if (c.leaveTheBox) {
            script.Focus("chkModuleDeclarations").Call([&](forms::Form& f) {
                EXPECT_EQ(static_cast<frmListMyCallersOptions&>(f).txtMaxWidth.Text(), c.shown);
            });
            script.Click("cmdOK");
        } else {
            // Enter (13) is pressed with the focus still in the box, so the minimum must hold on
            // this path too: 5 is stored as 50.
            script.Key(13);
        }
        dialog.Show(forms::vbModal);
        EXPECT_FALSE(dialog.Visible());
        EXPECT_EQ(Stored("etrertretre4fg405ertwrt"), c.stored);
        dialog.Unload();
    }
}

TEST_F(OptionsDialog, OKStoresTheCheckBoxAsANumberAndCancelStoresNothing) {
    {
        frmListMyCallersOptions dialog;
        user.OnForm("frmListMyCallersOptions").Check("chkModuleDeclarations").Type("txtMaxWidth", "{END}0").Click("cmdCancel");
        dialog.Show(forms::vbModal);
    }
    // The ticked box would have stored "1"; after Cancel the setting still reads "0".
    EXPECT_EQ(Stored("srtgkhsdfjh46vsdfgshg"), "0");
    EXPECT_EQ(Stored("etrertretre4fg405ertwrt"), "<none>");
    frmListMyCallersOptions dialog;
    user.OnForm("frmListMyCallersOptions").Check("chkModuleDeclarations").Click("cmdOK");
    dialog.Show(forms::vbModal);
    EXPECT_EQ(Stored("srtgkhsdfjh46vsdfgshg"), "1");
}

}  // namespace
}  // namespace maintenancetest
