// The documentor's options dialog and its template editor.
#include <gtest/gtest.h>

#include "AutoDocFixture.h"
#include "documentor/frmAutoDocumentorOptions.h"
#include "platform/os/Clipboard.h"

namespace {

using doctest::AutoDocRun;
namespace fs = std::filesystem;
namespace o = documentor::option;

// Runs the options dialog and its template editor against the fixture's temporary add-in folder
// and fresh store. Option tests go through ShowDialog, where a script plays the user while the
// dialog is modal, and then compare what Stored finds. Template tests load the dialog without
// showing it and work its controls directly, because they need to look at it between steps.
// Answers to message boxes must be queued before the dialog is shown.
class Options : public AutoDocRun {
protected:
    // Every documentor option value stored in the store, by name.
    std::vector<std::pair<std::string, std::string>> Stored() const {
        // CoCh10 is stored by the fixture's SetUp, so it has to be left out for an untouched
        // dialog to read as empty; the other names are passed over likewise. Sorting makes the
        // result independent of the order of writing.
        std::vector<std::pair<std::string, std::string>> values;
        for (const auto& [name, value] : vb::GetAllSettings(globals::AppName, "Options"))
            if (name != "CoCh10" && name.find("srthsrtg500") == std::string::npos && name != "dsfgsdfg136sdfgsdfg" &&
                name != "sdfgsdfg318dfgsdfg" && name != "sdfsgfs278dfsdfsdf" && name != "sd279fdsdfsdfasdfasdf")
                values.emplace_back(name, value);
        std::sort(values.begin(), values.end());
        return values;
    }
    void ShowDialog(const std::function<void(forms::FormScript&)>& script) {
        frmAutoDocumentorOptions dialog;
        // The script is registered first, since a modal Show returns only when the dialog has been
        // closed. Each script must therefore end in a click that closes it.
        script(user.OnForm("frmAutoDocumentorOptions"));
        dialog.Show(forms::vbModal);
        dialog.Unload();
    }
};

TEST_F(Options, WithNothingStoredOkStoresTheDialogsDefaults) {
    // The path box is blank with nothing stored, so OK asks; Yes lets the saving go on.
    user.AnswerMsgBox(forms::vbYes);
    ShowDialog([](forms::FormScript& s) { s.Click("cmdOK"); });
    ASSERT_EQ(forms::ShownMessageBoxes().back().Prompt, "Without the path Auto Documentor can't function!, save anyway?");
    std::vector<std::pair<std::string, std::string>> on, off;
    // Splits the stored values by content: the compiler path must be empty, four options are 1 and
    // the remaining eleven 0. Adding an option to the dialog changes one of these counts.
    for (const auto& [name, value] : Stored()) {
        if (name == o::CompilerPath) EXPECT_EQ(value, "");
        else if (value == "1") on.emplace_back(name, value);
        else off.emplace_back(name, value);
    }
    std::vector<std::pair<std::string, std::string>> expected = {
        {o::ShowProgress, "1"}, {o::RemoveEmptyTables, "1"}, {o::IncludeSourceCode, "1"}, {o::DefaultProcedures, "1"}};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(on, expected);
    EXPECT_EQ(off.size(), 11u);
    for (const auto& [name, value] : off) EXPECT_EQ(value, "0") << name;
}

TEST_F(Options, ABlankPathAsksAndNoStoresNothingAndCancelStoresNothing) {
    user.AnswerMsgBox(forms::vbNo);
    // No keeps the dialog open, so the script needs the Cancel after it to end the modal Show.
    // Three blanks count as no path.
    ShowDialog([](forms::FormScript& s) { s.Set("txtFile", "   ").Click("cmdOK").Click("cmdCancel"); });
    EXPECT_TRUE(Stored().empty());
    ShowDialog([](forms::FormScript& s) { s.Set("txtFile", "C:\\hhc.exe").Check("chkSort").Click("cmdCancel"); });
    EXPECT_TRUE(Stored().empty());
    // With a path present OK asks nothing. The same edits as in the cancelled round now reach the
    // store, which shows that the button makes the difference.
    ShowDialog([](forms::FormScript& s) { s.Set("txtFile", "C:\\hhc.exe").Check("chkSort").Click("cmdOK"); });
    EXPECT_EQ(vb::GetSetting(globals::AppName, "Options", o::CompilerPath), "C:\\hhc.exe");
    EXPECT_EQ(vb::GetSetting(globals::AppName, "Options", o::SortTables), "1");
}

// Needs neither project nor dialog, hence a plain TEST. It pins the totals, so a new element must
// be counted here; an unknown type gives an empty list, not an error.
TEST(TemplateEditor, OffersTenTypesAndTheirHundredAndFiveElements) {
    ASSERT_EQ(documentor::TemplateTypes().size(), 10u);
    std::size_t elements = 0;
    for (const auto& type : documentor::TemplateTypes()) {
        EXPECT_FALSE(documentor::TemplateElements(type).empty()) << type;
        elements += documentor::TemplateElements(type).size();
    }
    EXPECT_EQ(elements, 105u);
    EXPECT_TRUE(documentor::TemplateElements("Nonsense").empty());
}

TEST_F(Options, AddInsertsTheElementAtTheCaretAndLeavesTheClipboardAlone) {
    // Seeds the clipboard so that an insertion done by way of it would show.
    os::Clipboard::SetText("the person's clipboard");
    frmAutoDocumentorOptions dialog;
    dialog.Load();
    dialog.tabOptions.SetTab(1);
    dialog.cboTypes.SetListIndex(4);  // Procedures
    EXPECT_EQ(dialog.cboElements.Text(), "{ProcedureScope}");
    EXPECT_FALSE(dialog.cmdUpdate.Enabled());
    dialog.txtTemplate.SetText("<B></B>");
    // The caret stands behind the three characters of the opening tag, so the element lands
    // between the tags.
    dialog.txtTemplate.SetSelStart(3);
    dialog.cmdAdd.Click();
    EXPECT_EQ(dialog.txtTemplate.Text(), "<B>{ProcedureScope}</B>");
    EXPECT_EQ(os::Clipboard::GetText(), "the person's clipboard");
    EXPECT_TRUE(dialog.cmdUpdate.Enabled());
    dialog.cmdUpdate.Click();
    // Update writes into the add-in folder's copy of the templates below the test's root, so the
    // resources themselves stay unchanged. Afterwards the button is off again until the next edit.
    EXPECT_EQ(doctest::ReadFile(root / "addin" / "Templates" / "Procedures.html"), "<B>{ProcedureScope}</B>");
    EXPECT_FALSE(dialog.cmdUpdate.Enabled());
    dialog.Unload();
}

TEST_F(Options, AMissingTemplateFolderIsSilentWhileOpeningAndNamesTheDownloadAfterwards) {
    fs::remove_all(root / "addin" / "Templates");
    // Boxes shown earlier are cleared, so the counts below belong to this dialog alone.
    forms::ClearShownBoxes();
    frmAutoDocumentorOptions dialog;
    dialog.Load();
    EXPECT_TRUE(forms::ShownMessageBoxes().empty());
    // Loading with the folder gone stays silent; choosing a type afterwards must report the
    // missing template exactly once.
    dialog.cboTypes.SetListIndex(2);
    ASSERT_EQ(forms::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(forms::ShownMessageBoxes()[0].Prompt,
              std::string("Template not found, you can download the supplied templates from the Qorvex website, ") +
                  documentor::kTemplatesAddress + ".");
    dialog.Unload();
}

}  // namespace
