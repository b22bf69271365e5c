// The Menu Copier: the list of forms with menus, the copy into the selected form's designer by
// structure (CR LF and LF files alike), the question before replacing menus, and the refusals.
#include "FormToolsFixture.h"

#include <fstream>
#include <functional>
#include <map>

#include "formtools/frmMenuCopier.h"
#include "platform/vb/Strings.h"
#include "support/Golden.h"

namespace formtools_test {
namespace {

// Runs the Menu Copier from the Add-Ins item to the saved file and checks which menus arrive,
// which files change and which questions are asked. The dialog's actions go into Script and the
// message-box answers into user before Launch, because the whole exchange plays out inside that
// call. Files takes a snapshot of the folder beforehand, and SaveAndCompare saves the project and
// names the files that differ from it. Two fixtures supply the projects: Inventory for a target
// without menus, and Copier for replacement, refusals and name clashes.
std::string WithLf(std::string text) { return vb::Replace(text, "\r\n", "\n"); }

class MenuCopier : public FormToolsTest {
protected:
    // Selects the target and clicks the Add-Ins item; the person's actions on the dialog are queued first.
    void Launch(std::string_view target) {
        Select(target);
        modConnect::Show_MenuCopier();
    }
    forms::FormScript& Script() { return user.OnForm("frmMenuCopier"); }
    // Every file of the copy, by name.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        // Reads the top level of the folder and keys each file by its bare name, which is also the
        // form in which the tests list changed files.
        for (const auto& entry : fs::directory_iterator(folder)) files[entry.path().filename().string()] = ReadFile(entry.path());
        return files;
    }
    // Saves the project and answers the files that changed, by name.
    std::vector<std::string> SaveAndCompare(const std::map<std::string, std::string>& before) {
        project->Save();
        std::vector<std::string> changed;
        for (const auto& [name, bytes] : Files()) {
            // The loop runs over the files present after the save, so a newly created file counts
            // as changed. The map yields names in sorted order, which fixes the order of the
            // answer.
            auto it = before.find(name);
            if (it == before.end() || it->second != bytes) changed.push_back(name);
        }
        return changed;
    }
};

class InventoryMenus : public MenuCopier {
protected:
    void SetUp() override {
        FormToolsTest::SetUp();
        OpenCopy(fs::path(QP_EXAMPLES_DIR) / "Inventory", "Inventory.vbp");
    }
};

TEST_F(InventoryMenus, CopiesTheMenusOfTheChosenFormIntoTheSelectedOne) {
    const auto before = Files();
    std::string menus;
    // The queued steps run in order, so the list is read before a form is chosen and the copy is
    // clicked. The lambda may capture locals by reference because Launch runs it before the test
    // body ends.
    Script()
        .Call([&](forms::Form& form) {
            auto& d = static_cast<frmMenuCopier&>(form);
            // A failed ASSERT leaves just this lambda; the empty menus string then fails the check
            // after Launch as well.
            ASSERT_EQ(d.lvwMenus.Items().Count(), 1);
            menus = d.lvwMenus.Items().Item(1L).SubItems(1);
        })
        .Choose("lvwMenus", "frmMain")
        .Click("cmdUpdate");
    user.AnswerMsgBox(forms::vbYes);
    Launch("frmItem");
    EXPECT_EQ(menus, "File,Add Item...,-,Exit,Help,About");
    EXPECT_EQ(Prompts(), std::vector<std::string>{"This option makes changes directly to the file on disk, are you sure?"});
    // The prompt speaks of changing the file on disk, but the copy goes into the designer, and the
    // save inside SaveAndCompare brings it to the file.
    EXPECT_EQ(SaveAndCompare(before), std::vector<std::string>{"frmItem.frm"});
    golden::Expect("formtools", FileBytes("frmItem.frm"), "menucopier-frmItem.frm");
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(InventoryMenus, AnLfOnlyTargetGetsLfLineEndsOnly) {
    // The open project is let go before its file is rewritten, so that OpenInIde reads the LF
    // version from disk instead of working on the text loaded earlier.
    project.reset();
    vbe.reset();
    const std::string lf = WithLf(FileBytes("frmItem.frm"));
    // Binary mode keeps the stream from turning LF back into CR LF on Windows. The temporary
    // stream closes at the end of the statement, so the bytes are on disk before the project is
    // opened.
    std::ofstream(folder / "frmItem.frm", std::ios::binary) << lf;
    OpenInIde("Inventory.vbp");
    Script().Choose("lvwMenus", "frmMain").Click("cmdUpdate");
    user.AnswerMsgBox(forms::vbYes);
    Launch("frmItem");
    project->Save();
    const std::string saved = FileBytes("frmItem.frm");
    EXPECT_EQ(saved.find('\r'), std::string::npos);
    golden::Expect("formtools", saved, "menucopier-frmItem-lf.frm");
    // Ties both line-end styles together: the LF result must equal the CR LF golden file once its
    // line ends are converted, so the two cannot drift apart.
    EXPECT_EQ(saved, WithLf(ReadFile(fs::path(QP_FIXTURES_DIR) / "formtools" / "golden" / "menucopier-frmItem.frm")));
}

TEST_F(InventoryMenus, OnlyTheSelectedFormHavingMenusOpensNoDialog) {
    bool shown = false;
    // This step would run as soon as the dialog opened, so the flag staying false proves that it
    // never did. The selected form is no source for itself, and no other form here has menus.
    Script().Call([&](forms::Form&) { shown = true; });
    Launch("frmMain");
    EXPECT_EQ(Prompts(), std::vector<std::string>{"No Menus available!"});
    EXPECT_FALSE(shown);
}

class CopierProject : public MenuCopier {
protected:
    void SetUp() override {
        FormToolsTest::SetUp();
        OpenCopy(fs::path(QP_FIXTURES_DIR) / "formtools" / "menucopier", "Copier.vbp");
    }
    // Queues the choice and the click; nothing happens until Launch opens the dialog.
    void PasteFrom(std::string_view source) { Script().Choose("lvwMenus", std::string(source)).Click("cmdUpdate"); }
};

TEST_F(CopierProject, ATargetsMenusAreReplacedOnYesAndItsOtherControlsKept) {
    const auto before = Files();
    PasteFrom("frmSource");
    // The first answer is for the warning about the disk, the second for the question about
    // replacing the existing menus.
    user.AnswerMsgBox(forms::vbYes).AnswerMsgBox(forms::vbYes);
    Launch("frmTarget");
    EXPECT_EQ(Prompts(), (std::vector<std::string>{
                             "This option makes changes directly to the file on disk, are you sure?",
                             "Form already has a menu structure, this will be replaced, continue?"}));
    EXPECT_EQ(SaveAndCompare(before), std::vector<std::string>{"frmTarget.frm"});
    const std::string saved = FileBytes("frmTarget.frm");
    golden::Expect("formtools", saved, "menucopier-frmTarget.frm");
    const std::string& old = before.at("frmTarget.frm");
    // Everything before the first old menu is cut out of the original and must reappear byte for
    // byte at the start of the saved file.
    const std::string kept = old.substr(0, old.find("   Begin VB.Menu mnuOld"));
    EXPECT_EQ(saved.substr(0, kept.size()), kept) << "the controls before the menus, their Font group included";
    EXPECT_EQ(saved.find("mnuOld"), std::string::npos);
    // Control arrays are copied with their indexes: element 1 of mnuEditRecent can be found in the
    // target by name and index.
    EXPECT_EQ(Designer("frmTarget").VBControls().Item("mnuEditRecent", 1)->Value("Caption").AsText(), "Recent &2");
}

TEST_F(CopierProject, AnsweringNoChangesNothing) {
    // Covers both places to back out. No to the first question ends after one prompt; Yes followed
    // by No ends after two, and the target stays unmodified either way.
    for (long first : {forms::vbNo, forms::vbYes}) {
        forms::ClearShownBoxes();
        PasteFrom("frmSource");
        user.AnswerMsgBox(first);
        if (first == forms::vbYes) user.AnswerMsgBox(forms::vbNo);
        Launch("frmTarget");
        EXPECT_EQ(Prompts().size(), first == forms::vbYes ? 2u : 1u);
        EXPECT_FALSE(Component("frmTarget").IsDirty());
    }
}

TEST_F(CopierProject, ARefusedTargetIsLeftAsItIs) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* target;
        std::string message;
    };
    const Case cases[] = {
        {"read-only", [this] { MakeReadOnly("frmTarget.frm"); }, "frmTarget",
         editingtest::ReadOnlyText("frmTarget")},
        {"checked in", [this] { Component("frmTarget").SetReadOnlyMark(true); }, "frmTarget",
         editingtest::ReadOnlyText("frmTarget")},
        {"name clash", [] {}, "frmClash",
         "The menu mnuEditCopy has the name of a control on frmClash. Rename that control, then copy the menus again."},
    };
    for (const Case& c : cases) {
        c.prepare();
        forms::ClearShownBoxes();
        // Taken after prepare, so the preparation itself does not count as a change to the target.
        const std::string text = Component(c.target).FileText();
        PasteFrom("frmSource");
        user.AnswerMsgBox(forms::vbYes);  // the refusal comes before the question about the old menus
        Launch(c.target);
        ASSERT_FALSE(Prompts().empty()) << c.name;
        // The disk warning comes first and is answered Yes, so the refusal is the last prompt.
        EXPECT_EQ(Prompts().back(), c.message) << c.name;
        EXPECT_EQ(Component(c.target).FileText(), text) << c.name;
        EXPECT_FALSE(Component(c.target).IsDirty()) << c.name;
        // Takes the checked-in mark off again so that it does not carry over into the next case.
        Component(c.target).SetReadOnlyMark(false);
    }
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(CopierProject, ASourceWhoseSavedFileHasNoMenusIsRefused) {
    // Menus added in the designer but never saved do not count: the copy reads the saved file.
    Designer("frmClash").VBControls().Add("VB.Menu");
    PasteFrom("frmClash");
    user.AnswerMsgBox(forms::vbYes);
    Launch("frmTarget");
    EXPECT_EQ(Prompts().back(), "You must save the form with the menu!");
    EXPECT_FALSE(Component("frmTarget").IsDirty());
}

TEST_F(CopierProject, TheListShowsCaptionsWithoutAccessKeysAndTheDialogMatchesItsFixture) {
    std::string rendering, menus;
    Script().Call([&](forms::Form& form) {
        auto& d = static_cast<frmMenuCopier&>(form);
        // Rendered before the Move below, so the fixture shows the dialog as it opens and not
        // after resizing.
        rendering = form.Render();
        menus = d.lvwMenus.Items().Item(1L).SubItems(1);
        d.Move(0, 0, 1000, 1000);
        // A move to 1000 by 1000 is raised to the minimum of 5900 by 3000.
        EXPECT_EQ(d.Width(), 5900);
        EXPECT_EQ(d.Height(), 3000);
    });
    Launch("frmClash");
    // Access-key marks are gone, but the ampersand that belongs to the text of Fish & Chips stays.
    EXPECT_EQ(menus, "Edit,Copy,Recent 1,Recent 2,More,Fish & Chips,View");
    golden::Expect("formtools", rendering, "frmMenuCopier.txt");
}

}  // namespace
}  // namespace formtools_test
