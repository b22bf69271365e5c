// The Tab Controller's options dialog: its one stored value, OK and Cancel, its fixed size.
#include "OptionsFixture.h"

#include "formtools/frmTabControllerOptions.h"
#include "formtools/modFormToolsStore.h"
#include "support/Golden.h"

namespace formtools_test {
namespace {

// Opens the Tab Controller's options dialog with scripted actions and checks what it leaves in the
// settings. Script queues the person's steps, Open shows the dialog by name and plays them, and
// Option then reads the raw stored text, giving <missing> when nothing was stored. The last test
// skips the script and resizes a form object directly.
constexpr std::string_view kDialog = "frmTabControllerOptions";
constexpr std::string_view kOption = "ertervtreb400teyrtyerty";

class TabControllerOptions : public OptionsTest {
protected:
    forms::FormScript& Script() { return user.OnForm(std::string(kDialog)); }
    static frmTabControllerOptions& Dialog(forms::Form& form) { return static_cast<frmTabControllerOptions&>(form); }
};

TEST_F(TabControllerOptions, FirstOpeningShowsTheBoxUntickedAndOkStoresZero) {
    EXPECT_EQ(Option(kOption), "<missing>");
    std::string rendering;
    // The rendering is taken before OK closes the dialog, so it shows the box as it first appears.
    Script().Call([&](forms::Form& form) { rendering = form.Render(); }).Click("cmdOK");
    Open(kDialog);
    golden::Expect("formtools", rendering, "frmTabControllerOptions.txt");
    EXPECT_EQ(Option(kOption), "0");
}

TEST_F(TabControllerOptions, OkStoresTheTickAndTheToolReadsItAsTrue) {
    Script().Check("chkUseCurrentTabOrder").Click("cmdOK");
    Open(kDialog);
    EXPECT_EQ(Option(kOption), "1");
    EXPECT_TRUE(modFormToolsStore::UseCurrentTabOrder());
    // The second opening starts from the stored 1 with the box ticked. Key 13 is Enter, which here
    // does the work of OK and stores 0.
    Script()
        .Call([](forms::Form& form) { EXPECT_EQ(Dialog(form).chkUseCurrentTabOrder.Value(), 1); })
        .Uncheck("chkUseCurrentTabOrder")
        .Key(13);
    Open(kDialog);
    EXPECT_EQ(Option(kOption), "0");
}

TEST_F(TabControllerOptions, CancelAndEscStoreNothing) {
    Script().Check("chkUseCurrentTabOrder").Click("cmdCancel");
    Open(kDialog);
    // Key 27 is Esc and must discard the tick just as the Cancel button did.
    Script().Check("chkUseCurrentTabOrder").Key(27);
    Open(kDialog);
    EXPECT_EQ(Option(kOption), "<missing>");
    Script()
        .Call([](forms::Form& form) { EXPECT_EQ(Dialog(form).chkUseCurrentTabOrder.Value(), 0); })
        .Click("cmdCancel");
    Open(kDialog);
}

TEST_F(TabControllerOptions, AStoredValueThatIsNoNumberIsReportedAndLeavesTheBoxUnticked) {
    SetOption(kOption, "yes");
    Script()
        .Call([](forms::Form& form) { EXPECT_EQ(Dialog(form).chkUseCurrentTabOrder.Value(), 0); })
        .Check("chkUseCurrentTabOrder")
        .Click("cmdOK");
    Open(kDialog);
    ASSERT_EQ(errors.errors.size(), 1u);
    // Compares the end of Source alone, leaving open what stands before the form and method name.
    EXPECT_TRUE(errors.errors[0].Source.ends_with(".frmTabControllerOptions.Set_Options")) << errors.errors[0].Source;
    EXPECT_EQ(Option(kOption), "1") << "the dialog stays usable";
}

TEST_F(TabControllerOptions, ItsSizeStaysFixed) {
    SetOption("werwerwer398ewrweqrqwer", "100");
    SetOption("sdfgsdfgsdfgsdfg402ewrwercdgrfsdg", "200");
    SetOption("rrrrerrtrefderf410eferfewrf", "9000");
    SetOption("fdgsdfgsdfg408dfgsdfg", "700");
    frmTabControllerOptions d;
    d.Load();
    // The stored 100 is taken over as the left position, while 9000 and 700 show up in neither
    // width nor height.
    EXPECT_EQ(d.Left(), 100);
    EXPECT_EQ(d.Width(), 3210);
    EXPECT_EQ(d.Height(), 1920);
    // The sizes are larger in both directions, smaller in both, and right in width but too high;
    // each ends at 3210 by 1920.
    for (auto [width, height] : {std::pair{5000L, 2000L}, {1000L, 500L}, {3210L, 4000L}}) {
        d.Move(0, 0, width, height);
        EXPECT_EQ(d.Width(), 3210);
        EXPECT_EQ(d.Height(), 1920);
    }
    d.Release();
}

}  // namespace
}  // namespace formtools_test
