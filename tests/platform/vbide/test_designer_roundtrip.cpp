/*
 * Tests that designer text survives being parsed and written back. Forms come from fixtures, from
 * the sample tree or from short literals, are turned into a VBForm, perhaps edited, and compared
 * with their source through form->Text(): byte for byte when no value has really changed, and as a
 * list of differing lines when one has. Two helpers serve that comparison, one by reducing two
 * texts to their changed lines and the other by turning CR LF into LF. Other tests check what the
 * parser builds on the way: nesting, control arrays, companion data, OCX groups and the errors for
 * broken blocks.
 */
#include <gtest/gtest.h>

#include "test_designer_support.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/vb/Error.h"
#include "platform/vbide/designer/Designer.h"

using namespace vbide;
using vbide_test::ErrorNumber;

namespace {

// The lines of `after` that differ from `before` (both CR LF texts), as "-old" / "+new" entries.
std::vector<std::string> ChangedLines(const std::string& before, const std::string& after) {
    // Cuts at CR LF and keeps a last line that has no line end. A text that ends in CR LF gives no
    // extra empty entry, so a difference in the final line end alone is not reported.
    auto split = [](const std::string& t) {
        std::vector<std::string> v;
        std::size_t start = 0;
        while (start < t.size()) {
            auto end = t.find("\r\n", start);
            if (end == std::string::npos) end = t.size();
            v.push_back(t.substr(start, end - start));
            start = end + 2;
        }
        return v;
    };
    auto a = split(before), b = split(after);
    std::vector<std::string> out;
    std::size_t i = 0, j = 0;
    // Runs until both texts are used up, so lines left over at the end of one side are reported
    // too.
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && a[i] == b[j]) {
            ++i, ++j;
            continue;
        }
        // Look ahead for a resynchronisation point (an inserted or removed line).
        bool synced = false;
        // Looks at most three lines ahead and takes the nearest match, trying an insertion before
        // a removal. With A, B against A, X, B the walk stops at B and X; k = 1 finds B again,
        // reports "+X" and goes on from B. Longer insertions may come out as pairs of old and new
        // lines, so this suits small edits and is not a minimal diff.
        for (std::size_t k = 1; k < 4 && !synced; ++k) {
            if (j + k < b.size() && i < a.size() && a[i] == b[j + k]) {
                for (std::size_t m = 0; m < k; ++m) out.push_back("+" + b[j + m]);
                j += k;
                synced = true;
            } else if (i + k < a.size() && j < b.size() && a[i + k] == b[j]) {
                for (std::size_t m = 0; m < k; ++m) out.push_back("-" + a[i + m]);
                i += k;
                synced = true;
            }
        }
        // Back to the comparison, since both positions now stand on equal lines that must not be
        // reported.
        if (synced) continue;
        // No match nearby means a line changed in place: it gives "-old" followed by "+new". Once
        // one side has run out, just the other is reported.
        if (i < a.size()) out.push_back("-" + a[i++]);
        if (j < b.size()) out.push_back("+" + b[j++]);
    }
    return out;
}

// Drops a CR only where an LF follows; a lone CR stays in the text.
std::string Lf(const std::string& crlf) {
    std::string out;
    for (std::size_t i = 0; i < crlf.size(); ++i) {
        if (crlf[i] == '\r' && i + 1 < crlf.size() && crlf[i + 1] == '\n') continue;
        out += crlf[i];
    }
    return out;
}

}  // namespace

TEST(DesignerRoundTrip, UnchangedFormsAreByteIdentical) {
    for (const char* name : {"mini.frm", "ocx.frm"}) {
        const std::string text = vbide_test::ReadFormFixture(name);
        ASSERT_FALSE(text.empty()) << name;
        auto form = VBForm::Parse(text);
        EXPECT_EQ(form->Text(), text) << name;
        // Neither parsing nor asking for the text may count as a change.
        EXPECT_FALSE(form->IsChanged());
    }
}

// Every designer file of the repository's samples and fixtures: parsed and written back unchanged, and
// rewritten in full (every control touched) to the same bytes.
TEST(DesignerRoundTrip, EveryDesignerFileOfTheTreeRoundTrips) {
    namespace fs = std::filesystem;
    // Counted so that the check at the end fails if the directories yield too few designer files;
    // without it, an empty tree would pass.
    int files = 0;
    for (const char* root : {QP_FIXTURES_DIR, QP_EXAMPLES_DIR, QP_RESOURCES_DIR}) {
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            std::string ext = entry.path().extension().string();
            // Lets .FRM match as well as .frm. The cast is needed because tolower is undefined for
            // negative char values.
            for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (ext != ".frm" && ext != ".ctl" && ext != ".pag" && ext != ".dob" && ext != ".dsr") continue;
            if (entry.path().parent_path().filename() == "refused") continue;  // files made to be refused
            // Binary mode keeps CR LF from being translated on Windows, which the byte comparison
            // depends on.
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            SCOPED_TRACE(entry.path().string());
            auto form = VBForm::Parse(text);
            EXPECT_EQ(form->Text(), text);
            // a no-op rename, of a name with a letter of the code page too (the sample's form has one)
            for (const auto& c : form->VBControls()) c->SetName(c->Name());
            // Assigning a value to itself goes through the normal write path without altering the
            // content. A form without controls has nothing to assign to, so it is skipped here.
            if (!form->VBControls().Items().empty()) {
                auto first = form->VBControls().Item(1L);
                first->SetValue("Tag", first->Value("Tag"));
            }
            // Equal counts of LF and CR are taken to mean CR LF throughout. A file with LF ends or
            // mixed ends is still compared untouched above, but not after the edits.
            const bool crlf = std::count(text.begin(), text.end(), '\n') == std::count(text.begin(), text.end(), '\r');
            if (crlf) {
                EXPECT_EQ(form->Text(), text);
            }
            ++files;
        }
    }
    EXPECT_GE(files, 10);
}

TEST(DesignerRoundTrip, ChangedAndRevertedFormWritesTheSameBytes) {
    const std::string text = vbide_test::ReadFormFixture("mini.frm");
    auto form = VBForm::Parse(text);
    auto ok = form->VBControls().Item("cmdOK");
    ok->SetValue("Left", 999);
    ok->SetValue("Left", 3360);
    // The flag records that edits took place, not whether the content differs: it stays set
    // although Left is back at the value the file had.
    EXPECT_TRUE(form->IsChanged());
    EXPECT_EQ(form->Text(), text);  // every line is regenerated from what it kept
}

TEST(DesignerRoundTrip, MovingAControlRewritesOnlyItsLeftAndTop) {
    const std::string text = vbide_test::ReadFormFixture("mini.frm");
    auto form = VBForm::Parse(text);
    // The second argument is the Index within a control array, needed because several controls
    // share the name optChoice.
    auto option = form->VBControls().Item("optChoice", 0);
    // One value is passed as a floating-point number and one as an integer; both must be written
    // as plain whole numbers, 240 and not 240.0.
    option->SetValue("Left", 240.0);
    option->SetValue("Top", 480);
    EXPECT_EQ(ChangedLines(text, form->Text()),
              (std::vector<std::string>{"-         Left            =   120", "+         Left            =   240",
                                        "-         Top             =   360", "+         Top             =   480"}));
}

TEST(DesignerRoundTrip, LineEndsOtherThanCrLfParseTheSame) {
    const std::string text = vbide_test::ReadFormFixture("mini.frm");
    auto lf = VBForm::Parse(Lf(text));
    EXPECT_EQ(lf->Text(), Lf(text));  // untouched: as read
    EXPECT_EQ(lf->VBControls().Count(), VBForm::Parse(text)->VBControls().Count());
    lf->VBControls().Item("txtName")->SetValue("Text", "x");
    const std::string saved = lf->Text();
    EXPECT_NE(saved.find("      Text            =   \"x\"\n"), std::string::npos);
    // Written back with the text's own line end throughout, as the rest of its file keeps it.
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\r'), 0);
    // Equal offsets show that the text ahead of the changed line kept its length, so nothing
    // before it was added or dropped.
    EXPECT_EQ(Lf(saved).find("Text            =   \"x\""), Lf(text).find("Text            =   \"txtName\""));
}

TEST(DesignerRoundTrip, NestedContainersArraysMenusAndGroupsAreModelled) {
    auto form = VBForm::Parse(vbide_test::ReadFormFixture("mini.frm"));
    EXPECT_EQ(form->Name(), "frmMini");
    EXPECT_EQ(form->ClassName(), "Form");
    std::vector<std::string> names;
    // Index is -1 for a control outside any array. The expected order puts a container directly
    // before its contents, and the array elements come as 1 and then 0, so the list isn't sorted
    // by Index.
    for (const auto& c : form->VBControls()) names.push_back(c->Name() + ":" + std::to_string(c->Index()));
    EXPECT_EQ(names, (std::vector<std::string>{"fraChoice:-1", "optChoice:1", "optChoice:0", "tmrTick:-1",
                                               "cmdOK:-1", "txtName:-1", "lblLong:-1", "linSplit:-1", "mnuFile:-1",
                                               "mnuFileOpen:-1", "mnuFileSep:-1", "mnuFileExit:-1"}));
    // Counts direct children alone: of the 12 controls, two options sit in the frame and three
    // items under mnuFile, which leaves 7.
    EXPECT_EQ(form->ContainedVBControls().Count(), 7);
    auto frame = form->VBControls().Item("fraChoice");
    EXPECT_EQ(frame->ContainedVBControls().Count(), 2);
    EXPECT_EQ(frame->ControlType(), vbext_ct_Container);
    EXPECT_EQ(form->VBControls().Item("optChoice", 1)->Container(), frame);
    // A control placed directly on the form has the form's Root() as its container, not the
    // VBForm.
    EXPECT_EQ(frame->Container(), form->Root());
    auto file = form->VBControls().Item("mnuFile");
    EXPECT_EQ(file->ClassName(), "Menu");
    EXPECT_EQ(file->ProgId(), "VB.Menu");
    EXPECT_EQ(file->ContainedVBControls().Count(), 3);
    EXPECT_EQ(form->VBControls().Item("mnuFileOpen")->Value("Shortcut").AsText(), "^O");
    EXPECT_EQ(form->VBControls().Item(1L)->Name(), "fraChoice");

    // The form's font is Tahoma; the button keeps its own bold MS Sans Serif; the others inherit.
    EXPECT_EQ(form->Properties().Item("Font")->Object()->Name, "Tahoma");
    EXPECT_TRUE(form->VBControls().Item("cmdOK")->Properties().Item("Font")->Object()->Bold());
    EXPECT_EQ(form->VBControls().Item("optChoice", 0)->Properties().Item("Font")->Object()->Name, "Tahoma");
    // A picture in the companion is kept as its reference.
    EXPECT_EQ(form->Properties().Item("Icon")->Value().AsText(), "\"mini.frx\":0000");
}

TEST(DesignerRoundTrip, LongCaptionComesFromTheCompanion) {
    auto form = VBForm::Parse(vbide_test::ReadFormFixture("mini.frm"));
    auto caption = form->VBControls().Item("lblLong")->Properties().Item("Caption");
    // no companion reader: no text, and never the reference read as one
    EXPECT_EQ(vbide_test::ErrorNumber([&] { caption->Value(); }), kDesignerFileInvalid);
    // The reader is given the file name from the reference and returns that file's content, or
    // nullopt for a name it doesn't know.
    form->SetFrxReader([](const std::string& file) -> std::optional<std::string> {
        if (file != "mini.frx") return std::nullopt;
        return vbide_test::ReadFormFixture(file);
    });
    // The same property object now succeeds without a new parse, so the companion is consulted
    // when the value is read and the earlier failure isn't remembered.
    EXPECT_EQ(caption->Value().AsText(), vbide_test::ReadFormFixture("mini_caption.txt"));
}

TEST(DesignerRoundTrip, OcxControlsKeepTheirOwnLinesAndGroups) {
    const std::string text = vbide_test::ReadFormFixture("ocx.frm");
    auto form = VBForm::Parse(text);
    auto list = form->VBControls().Item("lvwItems");
    // ProgId is the full name from the Begin line, while ClassName is the part after the dot.
    EXPECT_EQ(list->ProgId(), "MSComctlLib.ListView");
    EXPECT_EQ(list->ClassName(), "ListView");
    EXPECT_TRUE(list->Value("LabelWrap").AsBoolean());
    EXPECT_EQ(list->Value("_Version").AsLong(), 393217);
    EXPECT_EQ(list->Index(), -1);
    // A control class from an arbitrary library still parses, here even without a VERSION line or
    // padded names. Left comes from its line, and Index, which has none, still reads as -1.
    auto unknown = VBForm::Parse("Begin VB.Form F \r\n   Begin Lib.Thing Thing1 \r\n      Left = 10\r\n   End\r\nEnd\r\n");
    EXPECT_EQ(unknown->VBControls().Item(1L)->Value("Index").AsLong(), -1);
    EXPECT_EQ(unknown->VBControls().Item(1L)->Value("Left").AsLong(), 10);
    auto header = list->Properties().Item("ColumnHeader(1)");
    auto members = header->Value().AsObject();
    // ASSERT, because the next line uses the group's members and can't go on without them.
    ASSERT_TRUE(members);
    // The dot belongs to the member's name: Object.Width is looked up as one key, not as a path.
    EXPECT_EQ(members->Item("Object.Width")->Value().AsLong(), 2540);
    EXPECT_THROW(header->Value().AsText(), vb::Error);

    list->SetValue("Top", 240);
    // Moving the control must leave its groups and its own property lines as they were, so the two
    // Top lines are the whole difference.
    auto changed = ChangedLines(text, form->Text());
    EXPECT_EQ(changed, (std::vector<std::string>{"-      Top             =   120", "+      Top             =   240"}));

    // An OCX extender property the file omits goes among the extender lines, in order.
    list->SetValue("TabStop", false);
    // Top already shows 240 from the edit above; the new TabStop line has to fall between TabIndex
    // and Top.
    EXPECT_NE(form->Text().find("      TabIndex        =   0\r\n      TabStop         =   0   'False\r\n"
                                "      Top             =   240\r\n"),
              std::string::npos);
}

TEST(DesignerRoundTrip, MalformedBlocksRaise321) {
    // Each text breaks one rule of the block structure. In the last one End arrives while the Font
    // group still waits for its EndProperty.
    const char* bad[] = {
        "VERSION 5.00\r\nBegin VB.Form Form1 \r\n   Caption = \"x\"\r\n",                  // no End
        "VERSION 5.00\r\n",                                                                // no Begin
        "Begin VB.Form \r\nEnd\r\n",                                                       // no name
        "Begin VB.Form F \r\n   BeginProperty Font \r\n      Name = \"x\"\r\nEnd\r\n",    // open group
    };
    for (const char* text : bad) {
        try {
            VBForm::Parse(text);
            // Reached only when Parse accepts the text. It records a failure and lets the loop go
            // on, so the remaining texts are tried too.
            ADD_FAILURE() << text;
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number, kDesignerFileInvalid) << text;
            // The message must mention a line besides carrying the number, so that a user can find
            // the broken place.
            EXPECT_NE(e.Description.find("line"), std::string::npos);
        }
    }
}
