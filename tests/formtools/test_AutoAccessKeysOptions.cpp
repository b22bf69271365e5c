// The Auto Access Keys options dialog: the option, the table of standard access keys it edits, the
// checks of Update, Delete, Clear, Save and Close, and the layout.
#include "OptionsFixture.h"

#include "formtools/frmAutoAccessKeysOptions.h"
#include "platform/os/Clipboard.h"
#include "support/Golden.h"

namespace formtools_test {
namespace {

// Checks the dialog that edits captions and their access keys, from the keystrokes in its boxes to
// the stored section. A test sets the option, stores rows, queues a script and then calls Open,
// which runs the dialog to its end. Expectations on the live form therefore sit in the script's
// Call steps, and those on the store follow Open. The dialog reads the table when the option is on
// or gets ticked, works on its list, and writes the list back on Save. The layout test alone
// creates the form directly, without a script.
constexpr std::string_view kDialog = "frmAutoAccessKeysOptions";
constexpr std::string_view kOption = "rthg5sdfgdfgsd";
// The table's own section: one value per caption, with the key as its data. The option above sits
// in the Options section instead.
constexpr std::string_view kKeys = "sdjeidjiewr43673fiewjd";

class AutoAccessKeysOptions : public OptionsTest {
protected:
    // Queues one script for one showing, so a test that opens the dialog again has to call this
    // again before Open.
    forms::FormScript& Script() { return user.OnForm(std::string(kDialog)); }
    // Valid for forms handed over by a script for kDialog; the cast itself checks nothing.
    static frmAutoAccessKeysOptions& Dialog(forms::Form& form) { return static_cast<frmAutoAccessKeysOptions&>(form); }
    static void Store(const Pairs& rows) {
        for (const auto& [caption, key] : rows) vb::SaveSetting(globals::AppName, kKeys, caption, key);
    }
    // The list's rows as (caption, key).
    static Pairs Rows(forms::Form& form) {
        // The same type as Section() returns, so the list and the store can be compared with the
        // same literals. The key is the item's first sub-item.
        Pairs rows;
        for (const auto& item : Dialog(form).lvwStandardAccessKeys.Items()) {
            rows.emplace_back(item->Text(), item->SubItems(1));
        }
        return rows;
    }
    // Enters a caption and key and presses Update.
    static void Enter(forms::FormScript& script, std::string caption, std::string key) {
        // Callers turn the option on first, which enables both boxes.
        script.Set("txtMenuItem", std::move(caption)).Set("txtAccessKey", std::move(key)).Click("cmdUpdate");
    }
};

TEST_F(AutoAccessKeysOptions, FirstOpeningShowsAnEmptyDisabledListAndNothingToSave) {
    // Stored although the option is off, so the empty list shows that the table is not displayed
    // then.
    Store({{"Save", "S"}});
    std::string rendering;
    Script().Call([&](forms::Form& form) { rendering = form.Render(); });
    Open(kDialog);
    golden::Expect("formtools", rendering, "frmAutoAccessKeysOptions.txt");
    EXPECT_EQ(Option(kOption), "0");
}

TEST_F(AutoAccessKeysOptions, OptionOnOpensTheStoredTableForEditing) {
    SetOption(kOption, "1");
    Store({{"Save", "v"}, {"Open", "O"}});
    Script().Call([](forms::Form& form) {
        auto& d = Dialog(form);
        // Rows come in stored order, not sorted, and a key need not be the first letter: v for
        // Save.
        EXPECT_EQ(Rows(form), (Pairs{{"Save", "v"}, {"Open", "O"}}));
        for (forms::Control* c : std::initializer_list<forms::Control*>{&d.lvwStandardAccessKeys, &d.txtMenuItem,
                                                                        &d.txtAccessKey, &d.cmdClear}) {
            EXPECT_TRUE(c->Enabled()) << c->Name();
        }
        EXPECT_FALSE(d.cmdUpdate.Enabled());
        EXPECT_FALSE(d.cmdSave.Enabled());
        EXPECT_EQ(d.Width(), 4950);
        EXPECT_EQ(d.Height(), 4920);
    });
    Open(kDialog);
}

TEST_F(AutoAccessKeysOptions, OptionOnWithoutATableShowsAnEmptyListWithoutAMessage) {
    SetOption(kOption, "1");
    Script().Call([](forms::Form& form) {
        EXPECT_TRUE(Rows(form).empty());
        EXPECT_TRUE(Dialog(form).lvwStandardAccessKeys.Enabled());
    });
    Open(kDialog);
    EXPECT_TRUE(forms::ShownMessageBoxes().empty());
}

TEST_F(AutoAccessKeysOptions, UpdateRefusesWhatCannotBeStored) {
    struct Case {
        const char* caption;
        const char* key;
        const char* message;
        const char* focus;
    };
    // Blanks count as missing in both boxes. The third case shows that the search for the key
    // minds the case: s is not in Save, although S is.
    const Case cases[] = {
        {"   ", "x", "You need to enter a menu caption!", "txtMenuItem"},
        {"Save", " ", "You need to enter an access key!", "txtAccessKey"},
        {"Save", "s", "Access key is not in the caption!", "txtAccessKey"},
    };
    SetOption(kOption, "1");
    Store({{"Open", "O"}});
    for (const Case& c : cases) {
        forms::ClearShownBoxes();
        forms::FormScript& script = Script();
        Enter(script, c.caption, c.key);
        script.Call([&](forms::Form& form) {
            EXPECT_EQ(Rows(form), (Pairs{{"Open", "O"}})) << c.message;
            EXPECT_EQ(form.ActiveControl()->Name(), c.focus) << c.message;
            EXPECT_FALSE(Dialog(form).cmdSave.Enabled()) << c.message;
        });
        Open(kDialog);
        ASSERT_EQ(forms::ShownMessageBoxes().size(), 1u) << c.message;
        EXPECT_EQ(forms::ShownMessageBoxes()[0].Prompt, c.message);
        EXPECT_EQ(forms::ShownMessageBoxes()[0].Buttons, forms::vbOKOnly + forms::vbExclamation);
    }
}

TEST_F(AutoAccessKeysOptions, UpdateAddsOrChangesRowsAndSaveStoresThemInListOrder) {
    SetOption(kOption, "1");
    Store({{"Save", "S"}});
    forms::FormScript& script = Script();
    Enter(script, "save", "v");    // same caption in other letters: the row keeps its own
    Enter(script, " Exit", "x");   // surrounding blanks are kept
    Enter(script, "Close", "C");
    Enter(script, "Next", "x");    // keys may repeat
    script
        .Call([](forms::Form& form) {
            auto& d = Dialog(form);
            EXPECT_EQ(d.txtMenuItem.Text(), "");
            // An accepted entry empties the caption box, and without a caption Update is off.
            EXPECT_FALSE(d.cmdUpdate.Enabled());
            EXPECT_TRUE(d.cmdSave.Enabled());
        })
        .Click("cmdSave")
        .Call([](forms::Form& form) {
            EXPECT_FALSE(Dialog(form).cmdSave.Enabled());
            // Save has just been disabled, so the focus cannot stay there; it goes to Close.
            EXPECT_EQ(form.ActiveControl()->Name(), "cmdClose");
        })
        .Click("cmdClose");
    Open(kDialog);
    // Four updates on a one-row table give four rows: "save" found the existing Save and changed
    // its key from S to v in place, and the other three were appended.
    EXPECT_EQ(Section(kKeys), (Pairs{{"Save", "v"}, {" Exit", "x"}, {"Close", "C"}, {"Next", "x"}}));
    EXPECT_EQ(Option(kOption), "1");
}

TEST_F(AutoAccessKeysOptions, ClearThenSaveDeletesTheTable) {
    SetOption(kOption, "1");
    Store({{"Save", "S"}, {"Open", "O"}});
    Script().Click("cmdClear").Call([](forms::Form& form) { EXPECT_TRUE(Rows(form).empty()); }).Click("cmdSave");
    Open(kDialog);
    EXPECT_TRUE(Section(kKeys).empty());
}

TEST_F(AutoAccessKeysOptions, AFailureHalfWayThroughSaveKeepsTheOldTableAndLeavesSaveEnabled) {
    settings_test::FailingStore store;
    // The failing store takes the place of the one opened in SetUp, so the first-run settings have
    // to be written again.
    modGeneral::CreateDefaultSettings();
    SetOption(kOption, "1");
    Store({{"Save", "S"}, {"Open", "O"}});
    // Set after the old rows are stored. In list order Save, Open and Print come before the
    // refused Exit, so the failure falls in the middle: the two old rows must survive and Print
    // must not stay.
    store.RefuseValue("Exit");
    forms::FormScript& script = Script();
    Enter(script, "Print", "P");
    Enter(script, "Exit", "x");
    Enter(script, "Help", "H");
    script.Click("cmdSave").Call([](forms::Form& form) { EXPECT_TRUE(Dialog(form).cmdSave.Enabled()); });
    Open(kDialog);
    EXPECT_EQ(Section(kKeys), (Pairs{{"Save", "S"}, {"Open", "O"}}));
    ASSERT_EQ(errors.errors.size(), 1u);
    EXPECT_TRUE(errors.errors[0].Source.ends_with(".frmAutoAccessKeysOptions.SaveAccessKeys")) << errors.errors[0].Source;
}

TEST_F(AutoAccessKeysOptions, SaveWithTheOptionOffLeavesATableThatWasNeverShown) {
    Store({{"Save", "S"}});
    // Ticking and unticking ends with the option off; saving then stores the option and must leave
    // the table as it is.
    Script().Check("chkStandardKeys").Uncheck("chkStandardKeys").Click("cmdSave");
    Open(kDialog);
    EXPECT_EQ(Section(kKeys), (Pairs{{"Save", "S"}}));
    EXPECT_EQ(Option(kOption), "0");
    Script().Check("chkStandardKeys").Call([](forms::Form& form) {
        EXPECT_EQ(Rows(form), (Pairs{{"Save", "S"}})) << "ticking the box reads the table";
    }).Click("cmdSave");
    Open(kDialog);
    EXPECT_EQ(Option(kOption), "1");
    EXPECT_EQ(Section(kKeys), (Pairs{{"Save", "S"}}));
}

TEST_F(AutoAccessKeysOptions, DeleteAsksAndRemovesTheRowOnYesOnly) {
    SetOption(kOption, "1");
    Store({{"Save", "S"}, {"Open", "O"}, {"Exit", "x"}});
    // The first press of Delete (key 46) gets No, the second Yes.
    user.AnswerMsgBox(forms::vbNo).AnswerMsgBox(forms::vbYes);
    Script()
        .Choose("lvwStandardAccessKeys", "Open")
        .Call([](forms::Form& form) {
            EXPECT_EQ(Dialog(form).txtMenuItem.Text(), "Open");
            EXPECT_EQ(Dialog(form).txtAccessKey.Text(), "O");
        })
        .Key(46)
        .Call([](forms::Form& form) { EXPECT_EQ(Rows(form).size(), 3u); })
        .Key(46)
        .Call([](forms::Form& form) {
            auto& d = Dialog(form);
            EXPECT_EQ(Rows(form), (Pairs{{"Save", "S"}, {"Exit", "x"}}));
            EXPECT_EQ(d.txtMenuItem.Text(), "");
            ASSERT_NE(d.lvwStandardAccessKeys.SelectedItem(), nullptr);
            // The row after the removed one takes over the selection.
            EXPECT_EQ(d.lvwStandardAccessKeys.SelectedItem()->Text(), "Exit");
            EXPECT_TRUE(d.cmdSave.Enabled());
        })
        .Click("cmdSave");
    Open(kDialog);
    ASSERT_EQ(forms::ShownMessageBoxes().size(), 2u);
    EXPECT_EQ(forms::ShownMessageBoxes()[0].Prompt, "Are you sure you want to delete the access key for the caption 'Open'?");
    EXPECT_EQ(forms::ShownMessageBoxes()[0].Buttons, forms::vbYesNo + forms::vbQuestion);
    EXPECT_EQ(Section(kKeys), (Pairs{{"Save", "S"}, {"Exit", "x"}}));
}

TEST_F(AutoAccessKeysOptions, CloseAsksAboutUnsavedChangesOnlyWhenTheGeneralOptionSays) {
    SetOption("CCAMC19", "1");
    user.AnswerMsgBox(forms::vbNo).AnswerMsgBox(forms::vbYes);
    Script()
        .Check("chkStandardKeys")
        .Click("cmdClose")
        .Call([](forms::Form& form) { EXPECT_TRUE(form.Visible()) << "No keeps the dialog open"; })
        .Click("cmdClose");
    Open(kDialog);
    ASSERT_EQ(forms::ShownMessageBoxes().size(), 2u);
    // The capital in "Are" is part of the check; the Word Complete Setup dialog asks the same with
    // a small letter.
    EXPECT_EQ(forms::ShownMessageBoxes()[0].Prompt, "You have made changes, Are you sure?");
    EXPECT_EQ(forms::ShownMessageBoxes()[0].Buttons, forms::vbYesNo + forms::vbExclamation);
    // Yes closes without storing, so the tick is lost.
    EXPECT_EQ(Option(kOption), "0");

    forms::ClearShownBoxes();
    SetOption("CCAMC19", "0");
    Script().Check("chkStandardKeys").Click("cmdClose");
    Open(kDialog);
    EXPECT_TRUE(forms::ShownMessageBoxes().empty());
}

TEST_F(AutoAccessKeysOptions, TypedCharactersAreFilteredPastedTextIsNot) {
    SetOption(kOption, "1");
    Script()
        .Type("txtMenuItem", "&Sa-v.e it")
        .Type("txtAccessKey", "&")
        .Call([](forms::Form& form) {
            // Of the typed text the ampersand and the hyphen are dropped while the dot and the
            // blank stay; the text pasted further down keeps its ampersand.
            EXPECT_EQ(Dialog(form).txtMenuItem.Text(), "Sav.e it");
            EXPECT_EQ(Dialog(form).txtAccessKey.Text(), "");
            // The caption alone enables Update; an empty key is refused on the click instead.
            EXPECT_TRUE(Dialog(form).cmdUpdate.Enabled());
        })
        .Set("txtMenuItem", "")
        .Call([](forms::Form&) { os::Clipboard::SetText("Save & Close"); })
        .Type("txtMenuItem", "^v")
        .Call([](forms::Form& form) { EXPECT_EQ(Dialog(form).txtMenuItem.Text(), "Save & Close"); })
        .Set("txtAccessKey", "S")
        .Click("cmdUpdate")
        .Call([](forms::Form& form) { EXPECT_EQ(Rows(form), (Pairs{{"Save & Close", "S"}})); });
    Open(kDialog);
}

TEST_F(AutoAccessKeysOptions, LayoutFollowsTheSizeAboveItsMinimum) {
    frmAutoAccessKeysOptions d;
    d.Load();
    // Above the minimum in both directions. The widths follow from the outside in: the frame is
    // 6000 - 195 = 5805, the list 5805 - 180 = 5625, and its first column 5625 - 1575 = 4050.
    d.Move(0, 0, 6000, 7000);
    EXPECT_EQ(d.fraDefaults.Width(), 5805);
    EXPECT_EQ(d.fraDefaults.Height(), 6110);
    EXPECT_EQ(d.lvwStandardAccessKeys.Width(), 5625);
    EXPECT_EQ(d.lvwStandardAccessKeys.Height(), 4710);
    EXPECT_EQ(d.lvwStandardAccessKeys.Columns().Item(1L).Width, 5625 - 1575);
    EXPECT_EQ(d.lblMenuItem.Top(), d.lvwStandardAccessKeys.Top() + 4710 + 30);
    EXPECT_EQ(d.txtMenuItem.Top(), d.lblMenuItem.Top() + 275);
    // Buttons are placed from the right edge: in the frame Clear at 4500 and Update at 3240, below
    // it Close at 4770 and Save at 3510.
    EXPECT_EQ(d.cmdClear.Left(), 5805 - 1305);
    EXPECT_EQ(d.cmdUpdate.Left(), 5805 - 1305 - 1260);
    EXPECT_EQ(d.txtMenuItem.Width(), 2188);  // 0.7 x 3125, rounded
    EXPECT_EQ(d.txtAccessKey.Left(), d.txtMenuItem.Left() + 2188 + 60);
    EXPECT_EQ(d.cmdClose.Left(), 6000 - 1230);
    EXPECT_EQ(d.cmdSave.Left(), 6000 - 1230 - 1260);
    EXPECT_EQ(d.cmdSave.Top(), d.fraDefaults.Top() + 6110 + 60);
    // Both measures are below the minimum, so the form goes back to 4950 by 4920, the size it also
    // opens with.
    d.Move(0, 0, 3000, 2000);
    EXPECT_EQ(d.Width(), 4950);
    EXPECT_EQ(d.Height(), 4920);
    d.Release();
}

}  // namespace
}  // namespace formtools_test
