// The code model on text alone: a module with no owner reads, edits and answers about its procedures;
// a module with an owner asks it (and only it) for what the text depends on and tells it of each change.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/vb/CodePage.h"
#include "platform/vb/Error.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/CodeOwner.h"
#include "platform/vbide/code/CodePane.h"
#include "test_designer_support.h"

using namespace vbide;
using vbide_test::ErrorNumber;
using vbide_test::ErrorOf;

namespace {

// Builds a module from bare lines. The owner passes to the module, which is null-owned by default.
// Load takes the lines as they are given, without going through the editing calls.
std::shared_ptr<CodeModule> Loaded(std::vector<std::string> texts, std::unique_ptr<CodeOwner> owner = nullptr) {
    auto code = std::make_shared<CodeModule>(std::move(owner));
    std::vector<CodeModule::CodeLine> lines(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) lines[i].text = texts[i];
    code->Load(std::move(lines), CodeModule::LineEnd::CrLf);
    return code;
}

// An owner that answers from its fields and counts what it was told.
struct RecordingOwner final : CodeOwner {
    std::string name = "modTide";
    bool readOnly = false;
    std::string otherSpelling;  // what another module declares "left" as
    code_Directives::Constants constants;
    // Counts of the calls received, which let a test tell that a notification came once, or not at
    // all.
    int changes = 0, opened = 0, closed = 0, shown = 0;

    std::string Name() const override { return name; }
    void SetName(std::string n) override { name = std::move(n); }
    bool IsReadOnly() const override { return readOnly; }
    // The name asked for arrives in lower case, so the key compared is "left" however the code
    // spells it. Any other name gets an empty answer.
    std::string DeclaredSpelling(const CodeModule&, const std::string& lower) const override {
        return lower == "left" ? otherSpelling : std::string{};
    }
    code_Directives::Constants Constants() const override { return constants; }
    const vb::CodePage& CodePage() const override { return vb::CodePage::Windows1252(); }
    // Ignores the path and answers one fixed line, so no file is needed on disk and the test can
    // recognise the text.
    std::string ReadFile(const std::string&) const override { return "Private Const kDepth = 3"; }
    void TextChanged() override { ++changes; }
    std::shared_ptr<VBComponent> Component() const override { return nullptr; }
    std::shared_ptr<vbide::VBE> VBE() const override { return nullptr; }
    std::shared_ptr<Window> CodeWindow() const override { return nullptr; }
    void PaneOpened(const std::shared_ptr<CodePane>&) override { ++opened; }
    void PaneClosed(const CodePane&) override { ++closed; }
    void ShowPane(const std::shared_ptr<CodePane>&) override { ++shown; }
};

TEST(CodeOnItsOwn, ReadsEditsAndAnswersAboutItsProceduresWithNoProject) {
    auto code = Loaded({"Option Explicit", "", "Private Sub Fill()", "    x = 1", "End Sub", "Sub Drain()", "End Sub"});
    EXPECT_EQ(code->Parent(), nullptr);
    EXPECT_EQ(code->VBE(), nullptr);
    EXPECT_EQ(code->Name(), "");
    EXPECT_FALSE(code->IsReadOnly());
    EXPECT_EQ(code->ProcBodyLine("Drain", vbext_pk_Proc), 6);
    code->InsertLines(4, "    dim y as long");
    EXPECT_EQ(code->Lines(4, 1), "    Dim y As Long") << "the language's own spellings need no project";
    EXPECT_EQ(code->ProcCountLines("Fill", vbext_pk_Proc), 5) << "from the blank line above its title";
    EXPECT_EQ(code->ProcBodyLine("Drain", vbext_pk_Proc), 7);
    long kind = -1;
    EXPECT_EQ(code->ProcOfLine(5, kind), "Fill");
    long line = 1, column = 1, endLine = -1, endColumn = -1;
    EXPECT_TRUE(code->Find("x = 1", line, column, endLine, endColumn));
    EXPECT_EQ(line, 5);
    EXPECT_EQ(code->Members()->Count(), 2);
    // 53 is VB's "File not found": without an owner there is nobody to read the file, and the call
    // raises instead of adding nothing.
    EXPECT_EQ(ErrorNumber([&] { code->AddFromFile("/nowhere/modTide.bas"); }), 53) << "no project's files to read";
    auto pane = code->CodePane();
    EXPECT_EQ(pane->Window(), nullptr);
    pane->SetSelection(3, 1, 3, 5);
    pane->Show();  // shown nowhere, and nothing raised
    std::string written;
    code->AppendTo(written);
    EXPECT_NE(written.find("    Dim y As Long\r\n    x = 1\r\n"), std::string::npos);
}

TEST(CodeWithAnOwner, AsksItWhatTheTextDependsOnAndTellsItOfEachChange) {
    auto owner = std::make_unique<RecordingOwner>();
    // The reference is taken before the owner is moved into the module. Moving a unique_ptr leaves
    // the object at its address, so `o` stays usable for as long as `code` lives, and the test can
    // change its answers and read its counts through it.
    RecordingOwner& o = *owner;
    o.otherSpelling = "LEFT";
    o.constants = code_Directives::ParseConstants("VBA7 = -1");
    auto code = Loaded({"#If VBA7 Then", "Public Function PtrOf(ByVal lngA As LongPtr) As LongPtr", "#Else",
                        "Public Function PtrOf(ByVal lngA As Long) As Long", "#End If", "    x = 1", "End Function"},
                       std::move(owner));
    EXPECT_EQ(code->ProcBodyLine("PtrOf", vbext_pk_Proc), 2) << "the owner's constants choose the title";
    EXPECT_EQ(o.changes, 0) << "a load is no change to save";

    code->ReplaceLine(6, "    x = Left(s, 1)");
    EXPECT_EQ(code->Lines(6, 1), "    x = LEFT(s, 1)") << "another module's spelling, through the owner";
    EXPECT_EQ(o.changes, 1);
    code->AddFromFile("modDepth.bas");
    EXPECT_EQ(code->Lines(1, 1), "Private Const kDepth = 3") << "the owner reads the file";
    EXPECT_EQ(o.changes, 2);

    code->SetName("modEbb");
    EXPECT_EQ(code->Name(), "modEbb");
    // The owner is asked at the time of the edit, so changing its answer now is enough to refuse
    // the next one. The message carries "modEbb", the name set just before.
    o.readOnly = true;
    const vb::Error refused = ErrorOf([&] { code->InsertLines(1, "' ebb"); });
    EXPECT_EQ(refused.Number, 40198);
    EXPECT_NE(refused.Description.find("modEbb"), std::string::npos) << refused.Description;
    // Still 2 after the AddFromFile: neither the new name nor the refused insertion counts as a
    // change of the text.
    EXPECT_EQ(o.changes, 2);

    auto pane = code->CodePane();
    pane->Show();
    code->ClosePane();
    // Compares the three counts at once: getting the pane and showing it opens it a single time,
    // and ClosePane reports one closing.
    EXPECT_EQ((std::vector<int>{o.opened, o.shown, o.closed}), (std::vector<int>{1, 1, 1}));
}

}  // namespace
