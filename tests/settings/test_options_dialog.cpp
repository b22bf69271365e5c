// The General Options dialog on a first-run store, driven as a person would drive it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "OptionsTestSupport.h"
#include "platform/forms/User.h"
#include "platform/htmlhelp/HtmlHelp.h"
#include "platform/registry/Settings.h"
#include "settings/frmGeneralOptions.h"
#include "settings/modGeneral.h"
#include "support/TempFolder.h"
#include "settings/modRegistry.h"
#include "shared/Globals.h"

namespace {

using settings_test::Opt;
using settings_test::OptionsTest;
using DumpMap = std::map<std::pair<std::string, std::string>, std::string>;

// Adds helpers for comparing the store before and after a dialog session, so a test can show that
// nothing else changed.
class OptionsDialog : public OptionsTest {
protected:
    // The changes between two dumps: name -> (before, after).
    static std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>> Diff(const DumpMap& a,
                                                                                                    const DumpMap& b) {
        // Keys are (section, name) pairs. A side that lacks the entry is shown as "<missing>", so
        // created and removed settings appear next to changed ones.
        std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>> d;
        // The first pass finds entries that changed or vanished; the second adds only those that
        // are new in b, so no entry is handled twice.
        for (const auto& [k, v] : a)
            if (auto it = b.find(k); it == b.end() || it->second != v) d[k] = {v, it == b.end() ? "<missing>" : it->second};
        for (const auto& [k, v] : b)
            if (!a.contains(k)) d[k] = {"<missing>", v};
        return d;
    }
    // Returns the questions and notices in the order they were shown, so a comparison checks both
    // their wording and their sequence.
    std::vector<std::string> Prompts() const {
        std::vector<std::string> p;
        for (const auto& b : forms::ShownMessageBoxes()) p.push_back(b.Prompt);
        return p;
    }
};

// Makes one change on each page and presses OK once. Pages with their own Update button ask first,
// while the plain options are stored without a question, hence three prompts for six pages.
TEST_F(OptionsDialog, OkStoresExactlyTheChangesOfEachPage) {
    const DumpMap before = Dump();
    frmGeneralOptions& f = Open();
    // General
    f.chkMaxForms.UserClick();
    // Headers
    f.tabOptions.UserChoose("1");
    f.lvwHeaderFields.UserCheck("Note", true);
    // Add-ins Display
    f.tabOptions.UserChoose("2");
    f.lvwAddins.UserCheck("SPrB55nM164", false);
    // Variable Prefixes
    f.tabOptions.UserChoose("3");
    // Typed but not confirmed with the Update button, so the pair is still pending when OK is
    // pressed and leads to a question.
    f.txtVariablePrefix.UserSetValue("cur");
    f.txtVariableType.UserSetValue("Currency");
    // Proc. Recoder
    f.tabOptions.UserChoose("4");
    f.lvwVizaRizirur.UserCheck("JoinLines", true);
    // Module Headers
    f.tabOptions.UserChoose("5");
    // This switch is written as soon as it is clicked; only the template text below waits for OK.
    f.chkModuleHeader.UserClick();
    f.txtModuleHeader.UserSetValue("' <Project>");
    // The answers are queued before the click because the message boxes come up while the click is
    // being handled. They are used in the order of the prompts.
    user.AnswerMsgBox(forms::vbYes).AnswerMsgBox(forms::vbYes).AnswerMsgBox(forms::vbYes);
    f.cmdOK.UserClick();

    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(Prompts(), (std::vector<std::string>{
                             "You have made changes to Add-ins Display, do you want to save them?",
                             "You have made changes to Variable Prefixes, do you want to save them?",
                             "You have made changes to Module Headers, do you want to save them?"}));
    const auto diff = Diff(before, Dump());
    // Each entry gives the value before and after. Settings that did not exist at first run start
    // from "<missing>".
    const std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>> expected = {
        {{"Options", "VMM18"}, {"0", "1"}},
        {{"Options", "SN32"}, {"False", "True"}},
        {{"Options", "SPrB55nM164"}, {"True", "False"}},
        {{"VIZ95", "cur"}, {"<missing>", "Currency"}},
        {{"Options", "edfdfsdffgdfwwsdg"}, {"False", "True"}},
        {{"Options", "ouloi45lwefwd"}, {"<missing>", "1"}},
        {{"Options", "ghj456hgjsdfg"}, {"<missing>", "' <Project>"}},
    };
    // Checks one direction, that no unexpected setting changed; the loop after it checks the
    // other, that no expected change is absent.
    for (const auto& [k, v] : diff) {
        if (k.first == "Options" && (k.second == "Gn260t" || k.second == "Ge261p" || k.second == "Gn262h" ||
                                     k.second == "Gn263t"))
            continue;  // the window's place, when Save Window Location is on
        auto it = expected.find(k);
        EXPECT_TRUE(it != expected.end() && it->second == v)
            << k.first << "\\" << k.second << ": " << v.first << " -> " << v.second;
    }
    for (const auto& [k, v] : expected) EXPECT_TRUE(diff.contains(k)) << k.second;
    // This value belongs to the development environment's own key and is not in the expected list
    // above, so it is read directly.
    EXPECT_EQ(modRegistry::GetRegValue(modRegistry::HKEY_CURRENT_USER, "SOFTWARE\\Microsoft\\Visual Basic\\6.0",
                                       "MDIMaximized"),
              "1");
    EXPECT_TRUE(reported.empty());
}

TEST_F(OptionsDialog, CancelStoresNothingAndAsksNothing) {
    const DumpMap before = Dump();
    frmGeneralOptions& f = Open();
    f.chkMaxForms.UserClick();
    // A second option and a half-entered prefix are left pending as well, so the test covers both
    // kinds of edit that Cancel has to drop.
    f.chkConfirmCancel.UserClick();
    f.tabOptions.UserChoose("3");
    f.txtVariablePrefix.UserSetValue("cur");
    f.cmdCancel.UserClick();
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_TRUE(forms::ShownMessageBoxes().empty());
    EXPECT_EQ(Dump(), before);
}

TEST_F(OptionsDialog, OkWithoutChangesStoresNothingNew) {
    const DumpMap before = Dump();
    Open().cmdOK.UserClick();
    EXPECT_TRUE(forms::ShownMessageBoxes().empty());
    // Only the four values of the window's place may differ, as they are written on closing and
    // not by an edit.
    for (const auto& [k, v] : Diff(before, Dump()))
        EXPECT_TRUE(k.second == "Gn260t" || k.second == "Ge261p" || k.second == "Gn262h" || k.second == "Gn263t")
            << k.second;
}

TEST_F(OptionsDialog, RefusedPrefixAtOkKeepsTheDialogOpenOnThatPage) {
    const DumpMap before = Dump();
    frmGeneralOptions& f = Open();
    f.chkMaxForms.UserClick();
    f.tabOptions.UserChoose("3");
    // A type without a prefix cannot be stored, so this edit is bound to be refused.
    f.txtVariableType.UserSetValue("Currency");
    // Leaves the faulty page, so that OK has to bring it back to the front itself.
    f.tabOptions.UserChoose("0");
    // Only the question needs an answer here; the refusal that follows is a notice.
    user.AnswerMsgBox(forms::vbYes);
    f.cmdOK.UserClick();
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_EQ(f.tabOptions.CurrentTab(), 3);
    EXPECT_EQ(Prompts(), (std::vector<std::string>{
                             "You have made changes to Variable Prefixes, do you want to save them?",
                             "You need to enter a prefix!"}));
    EXPECT_EQ(forms::ShownMessageBoxes()[1].Icon(), forms::vbExclamation);
    EXPECT_TRUE(f.txtVariablePrefix.HasFocus());
    // The first page's change was valid, yet it is not stored either: a refusal on one page stops
    // OK before the ordinary options are written.
    EXPECT_EQ(Opt("VMM18"), before.at({"Options", "VMM18"}));
}

TEST_F(OptionsDialog, PendingPageAnsweredNoLosesOnlyThatEdit) {
    frmGeneralOptions& f = Open();
    f.chkRenameComponents.UserClick();
    // Types into the prefix box without pressing its Update button, which makes this the pending
    // edit that OK asks about.
    f.txtCompPrefix.UserType("x");
    f.chkMaxForms.UserClick();
    user.AnswerMsgBox(forms::vbNo);
    f.cmdOK.UserClick();
    EXPECT_EQ(Prompts(), (std::vector<std::string>{
                             "You have made changes to Rename New Components, do you want to save them?"}));
    // The refused prefix keeps its stored value, while the check box on the same page and the
    // option from another group are saved.
    EXPECT_EQ(Opt("e267m"), "frm");
    EXPECT_EQ(Opt("RComWA15"), "1");
    EXPECT_EQ(Opt("VMM18"), "1");
}

TEST_F(OptionsDialog, PrefixListKeepsOneRowAndRestoresTheDefaults) {
    frmGeneralOptions& f = Open();
    f.tabOptions.UserChoose("3");
    auto& rows = f.lvwVariablePrefixes.Items();
    ASSERT_EQ(rows.Count(), 12);
    // Deleting a row asks first, so the answer must be waiting before the Delete key (code 46) is
    // pressed.
    user.AnswerMsgBox(forms::vbYes);
    f.lvwVariablePrefixes.UserChoose("str");
    f.PressKey(46);
    EXPECT_EQ(rows.Count(), 11);
    EXPECT_EQ(Prompts().back(), "Are you sure you want to delete the type 'String'?");
    // Always removes the first remaining row, queueing a new answer for each round, until a single
    // row is left.
    while (rows.Count() > 1) {
        user.AnswerMsgBox(forms::vbYes);
        f.lvwVariablePrefixes.UserChoose(rows(1L).Text());
        f.PressKey(46);
    }
    // No answer is queued: for the last row the dialog gives a notice instead of a question and
    // keeps the row.
    f.PressKey(46);
    EXPECT_EQ(rows.Count(), 1);
    EXPECT_EQ(Prompts().back(), "Must have at least 1 prefix defined!");
    EXPECT_EQ(forms::ShownMessageBoxes().back().Icon(), forms::vbExclamation);

    // Plants an extra entry directly in the store. If restoring only added the defaults, the
    // section would hold 13 entries instead of 12.
    vb::SaveSetting("QorvexPlim", "VIZ95", "zzz", "Mine");
    user.AnswerMsgBox(forms::vbYes);
    f.cmdRestore.UserClick();
    EXPECT_EQ(Prompts().back(), "This will restore the default prefixes and types, are you sure?");
    EXPECT_EQ(rows.Count(), 12);
    const auto stored = Section("VIZ95");
    ASSERT_EQ(stored.size(), 12u);
    EXPECT_EQ(stored[0], (std::pair<std::string, std::string>{"str", "String"}));
    EXPECT_EQ(stored[11], (std::pair<std::string, std::string>{"col", "Collection"}));
    // Restoring writes to the store at once, so Cancel does not bring the earlier list back.
    f.cmdCancel.UserClick();
    EXPECT_EQ(Section("VIZ95").size(), 12u);
}

TEST_F(OptionsDialog, PrefixUpdateRenamesARowByTypeAndOkWritesTheList) {
    frmGeneralOptions& f = Open();
    f.tabOptions.UserChoose("3");
    // The row is found by its type without regard to case: "string" matches "String". Its prefix
    // changes from str to s, and the type keeps its own spelling.
    f.txtVariablePrefix.UserSetValue("s");
    f.txtVariableType.UserSetValue("string");
    f.cmdUpdate.UserClick();
    EXPECT_FALSE(f.cmdUpdate.Enabled());
    EXPECT_EQ(f.lvwVariablePrefixes.Items()(1L).Text(), "s");
    EXPECT_EQ(f.lvwVariablePrefixes.Items()(1L).SubItems(1), "String");
    // A single space counts as no prefix.
    f.txtVariablePrefix.UserSetValue(" ");
    f.txtVariableType.UserSetValue("Long");
    f.cmdUpdate.UserClick();
    EXPECT_EQ(Prompts().back(), "You need to enter a prefix!");
    // The failure stays readable after the notice and is cleared by the next update that succeeds,
    // as checked below.
    EXPECT_TRUE(f.PrefixUpdateFailed());
    f.txtVariablePrefix.UserSetValue("q");
    f.txtVariableType.UserSetValue("");
    f.cmdUpdate.UserClick();
    EXPECT_EQ(Prompts().back(), "You need to enter a type!");
    f.txtVariableType.UserSetValue("Long");
    f.cmdUpdate.UserClick();
    EXPECT_FALSE(f.PrefixUpdateFailed());
    f.cmdOK.UserClick();
    const auto stored = Section("VIZ95");
    ASSERT_EQ(stored.size(), 12u);
    EXPECT_EQ(stored[0], (std::pair<std::string, std::string>{"s", "String"}));
    // Long is still the fourth entry, so an update changes its row in place and the list stays at
    // 12.
    EXPECT_EQ(stored[3], (std::pair<std::string, std::string>{"q", "Long"}));
}

// Runs the dialog fixture once per page; the parameter is the page index, counted from 0.
class HelpKey : public OptionsDialog, public ::testing::WithParamInterface<int> {};

TEST_P(HelpKey, F1OpensThePageTopic) {
    const auto folder = tempfolder::Make("qp_options_help");
    // Puts a file of the expected name into a temporary add-in folder. Its content does not
    // matter, because only the recorded help request is examined.
    std::ofstream(folder / "QorvexPlim.chm") << "ITSF";
    // The add-in folder is global state, so the old value is kept and put back at the end for the
    // tests that follow.
    const std::string previousFolder = globals::AddInFolder();
    globals::SetAddInFolder(folder.string());
    htmlhelp::SetViewer({});
    htmlhelp::ClearHelpRequests();
    frmGeneralOptions& f = Open();
    f.tabOptions.UserChoose(std::to_string(GetParam()));
    // Code 112 is the F1 key.
    f.PressKey(112);
    ASSERT_EQ(htmlhelp::HelpRequests().size(), 1u);
    // Topics count from 1 and pages from 0, so page 0 asks for #Tab1 and page 5 for #Tab6.
    EXPECT_EQ(htmlhelp::HelpRequests()[0].Data, "Contents\\GeneralOptions.Html#Tab" + std::to_string(GetParam() + 1));
    htmlhelp::SetViewer(nullptr);
    globals::SetAddInFolder(previousFolder);
    std::filesystem::remove_all(folder);
}
// The end of the range is excluded, which gives the six pages 0 to 5.
INSTANTIATE_TEST_SUITE_P(Pages, HelpKey, ::testing::Range(0, 6));

TEST_F(OptionsDialog, ModalOpenWhileOpenModelessBringsTheOpenDialogForward) {
    frmGeneralOptions& f = Open();
    f.chkMaxForms.UserClick();
    // The dialog is already open, so this call returns without waiting for a user. It must not
    // reload the form, or the unsaved click would be lost.
    modGeneral::ShowGeneralOptions();
    EXPECT_EQ(modGeneral::GeneralOptionsDialog(), &f);
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.chkMaxForms.Value(), forms::vbChecked);
    f.tabOptions.UserChoose("3");
    // The modeless call follows the same rule and also leaves the chosen page alone.
    modGeneral::OpenGeneralOptions();
    EXPECT_EQ(f.chkMaxForms.Value(), forms::vbChecked);
    EXPECT_EQ(f.tabOptions.CurrentTab(), 3);
}

TEST_F(OptionsDialog, ModalOpenIsAnsweredByTheUserAndUnloads) {
    // The clicks are scripted beforehand, because a modal opening returns only after the form has
    // closed.
    user.OnForm("frmGeneralOptions").Click("chkMaxForms").Click("cmdOK");
    modGeneral::ShowGeneralOptions();
    EXPECT_EQ(Opt("VMM18"), "1");
    // The dialog object stays reachable after closing; only its loaded state ends.
    ASSERT_NE(modGeneral::GeneralOptionsDialog(), nullptr);
    EXPECT_FALSE(modGeneral::GeneralOptionsDialog()->IsLoaded());
    // A new opening starts again from the store.
    frmGeneralOptions& again = Open();
    EXPECT_EQ(again.chkMaxForms.Value(), forms::vbChecked);
    // Nine rows and not eighteen: a new opening fills the lists afresh instead of adding to the
    // old rows.
    EXPECT_EQ(again.lvwHeaderFields.Items().Count(), 9);
}

}  // namespace
