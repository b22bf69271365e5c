// Texts kept in a designer's binary companion (tests/fixtures/vb6/frx: a 278-character caption and a
// 150-character one in string records, a multi-line TextBox text in a text record, and two pictures):
// written again they stay there, new long or multi-line texts go there, and the companion is rebuilt
// without the old records while every reference gets its new offset.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/FileReplace.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/designer/Companion.h"
#include "platform/vbide/project/VBProject.h"
#include "test_designer_support.h"
#include "test_project_Support.h"

using namespace vbide;
namespace companion = vbide::designer_Companion;
using vbide_test::Bytes;
using vbide_test::ErrorNumber;

namespace {

std::string Fixture(const std::string& name) { return Bytes(vbide_test::FixturePath("frx/" + name)); }

const std::string kFrm = Fixture("frmLong.frm");
const std::string kFrx = Fixture("frmLong.frx");
const std::string kNotes = "Line one\r\nLine two\r\nLine three";

// The form parsed with its companion `frx` (nullopt: the companion cannot be read).
std::shared_ptr<VBForm> Open(const std::string& text, std::optional<std::string> frx) {
    auto form = VBForm::Parse(text);
    form->SetCompanionName("frmLong.frx");
    form->SetFrxReader([frx](const std::string& name) -> std::optional<std::string> {
        return name == "frmLong.frx" ? frx : std::nullopt;
    });
    return form;
}

std::string Text(const std::shared_ptr<VBForm>& form, const char* control, const char* property = "Caption") {
    return form->VBControls().Item(control)->Value(property).AsText();
}

// The reference a control's property line holds in the designer text (read from the line: the
// property's value is the text the reference names).
companion::Reference ReferenceOf(const std::string& text, const char* control, const char* property) {
    std::optional<companion::Reference> r;
    const std::size_t block = text.find(" " + std::string(control) + " \r\n");
    const std::size_t line = block == std::string::npos ? block : text.find(" " + std::string(property) + " ", block);
    if (line != std::string::npos) {
        const std::size_t value = text.find("=   ", line) + 4, end = text.find("\r\n", line);
        r = companion::ParseReference(text.substr(value, end - value));
    }
    EXPECT_TRUE(r) << control << "." << property << " does not point into the companion";
    return r.value_or(companion::Reference{});
}

// The bytes of the record a reference names: a string record by its length, a text record by its
// length byte, a picture by its size field.
std::string Record(const std::string& frx, const companion::Reference& r, bool textRecord = false) {
    if (r.offset >= frx.size()) return {};
    if (textRecord) {
        // one length byte, or 0xFF and two more for a text of 255 bytes or longer
        const auto* b = reinterpret_cast<const unsigned char*>(frx.data()) + r.offset;
        if (b[0] != 0xFF) return frx.substr(r.offset, 1 + b[0]);
        if (frx.size() - r.offset < 3) return {};
        return frx.substr(r.offset, 3 + (b[1] | b[2] << 8));
    }
    const auto* b = reinterpret_cast<const unsigned char*>(frx.data()) + r.offset;
    const std::size_t n = b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::size_t>(b[3]) << 24;
    return frx.substr(r.offset, 4 + n);
}

// Every record the designer text names, with no byte of the companion left over: the records follow
// one another from offset 0 in the order of the lines, each as long as its own length says.
void ExpectCompact(const std::string& text, const std::string& frx) {
    std::size_t at = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 2;
        const std::size_t eq = line.find("=   ");
        if (eq == std::string::npos) continue;
        const auto r = companion::ParseReference(line.substr(eq + 4));
        if (!r) continue;
        EXPECT_EQ(r->offset, at) << line;
        const bool textRecord = line.find_first_not_of(' ') == line.find("Text ");
        at += Record(frx, *r, textRecord).size();
    }
    EXPECT_EQ(at, frx.size()) << "bytes after the last record";
}

TEST(DesignerCompanion, TheFixtureReadsItsTextsFromTheCompanion) {
    auto form = Open(kFrm, kFrx);
    EXPECT_EQ(Text(form, "lblNotice").size(), 278u);
    EXPECT_EQ(Text(form, "lblNotice").substr(0, 29), "Before you close the quarter,");
    EXPECT_EQ(Text(form, "lblFooter").size(), 150u);
    EXPECT_EQ(Text(form, "txtNotes", "Text"), kNotes);
    EXPECT_EQ(Text(form, "imgLogo", "Picture"), "\"frmLong.frx\":01EF");  // a picture stays its reference
    ExpectCompact(kFrm, kFrx);
}

TEST(DesignerCompanion, ARewrittenLongCaptionStaysInTheCompanionAndTheOtherRecordsMove) {
    auto form = Open(kFrm, kFrx);
    const std::string caption = "&" + Text(form, "lblNotice");
    form->VBControls().Item("lblNotice")->SetValue("Caption", caption);
    const VBForm::Saved saved = form->SavedFiles();
    ASSERT_TRUE(saved.companion);

    // only the offsets after the caption's record change, and only in those lines
    std::string expected = kFrm;
    for (auto [from, to] : {std::pair{"\"frmLong.frx\":0136", "\"frmLong.frx\":0137"},
                            std::pair{"$\"frmLong.frx\":0155", "$\"frmLong.frx\":0156"},
                            std::pair{"\"frmLong.frx\":01EF", "\"frmLong.frx\":01F0"}}) {
        const std::size_t at = expected.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        expected.replace(at, std::string(from).size(), to);
    }
    EXPECT_EQ(saved.text, expected);

    // the caption's record holds its length and the new text; the old one is gone; the pictures keep
    // their bytes
    const std::string& frx = *saved.companion;
    EXPECT_EQ(frx.size(), kFrx.size() + 1);
    EXPECT_EQ(Record(frx, ReferenceOf(saved.text, "lblNotice", "Caption")), companion::StringRecord(caption));
    EXPECT_EQ(frx.substr(0, 0x1C), kFrx.substr(0, 0x1C));
    EXPECT_EQ(frx.substr(0x1F0), kFrx.substr(0x1EF));
    ExpectCompact(saved.text, frx);

    // opened again, every text reads as it was set, and nothing would change
    auto again = Open(saved.text, frx);
    EXPECT_EQ(Text(again, "lblNotice"), caption);
    EXPECT_EQ(Text(again, "txtNotes", "Text"), kNotes);
    EXPECT_EQ(Text(again, "lblFooter"), Text(form, "lblFooter"));
    EXPECT_EQ(again->SavedFiles().text, saved.text);
}

TEST(DesignerCompanion, NewTextsGoWhereTheIdeWritesThem) {
    const std::string multi = "First line\r\nSecond line";
    struct Case {
        const char* control;
        const char* property;
        std::string value;
        bool inCompanion;
        const char* reference;  // the value the line then holds
    };
    const std::vector<Case> cases = {
        // before the record of the next line that names one
        {"cmdOK", "Caption", multi, true, "$\"frmLong.frx\":0136"},
        {"cmdOK", "Caption", std::string(128, 'x'), true, "$\"frmLong.frx\":0136"},
        {"cmdOK", "Caption", std::string(127, 'x'), false, nullptr},
        // after the last record
        {"cmdCancel", "Caption", multi, true, "$\"frmLong.frx\":0207"},
        // a text box's text in a text record, without the $
        {"txtNotes", "Text", "One\r\nTwo", true, "\"frmLong.frx\":0136"},
        // a text record's length: one byte up to 254, three (0xFF and two) from 255 on
        {"txtNotes", "Text", std::string(254, 'n'), true, "\"frmLong.frx\":0136"},
        {"txtNotes", "Text", std::string(255, 'n'), true, "\"frmLong.frx\":0136"},
        {"txtNotes", "Text", std::string(256, 'n'), true, "\"frmLong.frx\":0136"},
        {"lblFooter", "Caption", "Short now", true, "$\"frmLong.frx\":0155"},
        {"lblFooter", "ToolTipText", std::string(200, 't'), true, "$\"frmLong.frx\":01EF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.control) + "." + c.property + " = " + c.value.substr(0, 12));
        auto form = Open(kFrm, kFrx);
        form->VBControls().Item(c.control)->SetValue(c.property, c.value);
        const VBForm::Saved saved = form->SavedFiles();
        auto again = Open(saved.text, saved.companion);
        EXPECT_EQ(Text(again, c.control, c.property), c.value);
        auto line = VBForm::Parse(saved.text)->VBControls().Item(c.control)->Properties().Item(c.property);
        if (!c.inCompanion) {
            EXPECT_NE(saved.text.find("\"" + c.value + "\"\r\n"), std::string::npos);
            EXPECT_TRUE(!saved.companion || *saved.companion == kFrx);
            continue;
        }
        EXPECT_EQ(line->Value().AsText(), c.reference);
        ExpectCompact(saved.text, *saved.companion);
        // the other texts read as before
        for (auto [control, property] : {std::pair{"lblNotice", "Caption"}, std::pair{"txtNotes", "Text"},
                                         std::pair{"lblFooter", "Caption"}}) {
            if (std::string(control) == c.control && std::string(property) == c.property) continue;
            EXPECT_EQ(Text(again, control, property), Text(Open(kFrm, kFrx), control, property)) << control;
        }
    }
}

TEST(DesignerCompanion, TheSameTextOrAnUntouchedFormChangesNothing) {
    auto form = Open(kFrm, kFrx);
    auto notice = form->VBControls().Item("lblNotice");
    notice->SetValue("Caption", Text(form, "lblNotice"));
    form->VBControls().Item("txtNotes")->SetValue("Text", kNotes);
    EXPECT_EQ(form->SavedFiles().text, kFrm);
    EXPECT_EQ(form->SavedFiles().companion, kFrx);
    // a change elsewhere leaves the companion and its references alone
    form->VBControls().Item("cmdOK")->SetValue("Caption", "&OK");
    const VBForm::Saved saved = form->SavedFiles();
    EXPECT_EQ(saved.companion, kFrx);
    EXPECT_NE(saved.text.find("$\"frmLong.frx\":001C\r\n"), std::string::npos);
    EXPECT_NE(saved.text.find("\"&OK\""), std::string::npos);
    // a form that never read its companion does not give one
    auto fresh = Open(kFrm, kFrx);
    fresh->VBControls().Item("cmdOK")->SetValue("Left", 100);
    EXPECT_FALSE(fresh->SavedFiles().companion);
}

TEST(DesignerCompanion, ARemovedControlTakesItsRecordsAlong) {
    auto form = Open(kFrm, kFrx);
    form->VBControls().Remove(form->VBControls().Item("lblFooter"));
    const VBForm::Saved saved = form->SavedFiles();
    ASSERT_TRUE(saved.companion);
    EXPECT_EQ(saved.companion->size(), kFrx.size() - (4 + 150));
    EXPECT_EQ(ReferenceOf(saved.text, "imgLogo", "Picture").offset, 0x155u);
    ExpectCompact(saved.text, *saved.companion);
}

TEST(DesignerCompanion, ACompanionThatCannotTakeTheTextRefusesItAndNothingChanges) {
    // missing while lines name it
    auto missing = Open(kFrm, std::nullopt);
    EXPECT_EQ(ErrorNumber([&] { missing->VBControls().Item("lblNotice")->SetValue("Caption", "&Short"); }),
              kDesignerFileInvalid);
    EXPECT_EQ(ErrorNumber([&] { missing->VBControls().Item("cmdOK")->SetValue("Caption", "a\r\nb"); }),
              kDesignerFileInvalid);
    EXPECT_EQ(missing->Text(), kFrm);
    // a string record that runs into the next record
    std::string broken = kFrx;
    broken[0x1C] = '\x40';
    broken[0x1D] = '\x01';
    auto overlapping = Open(kFrm, broken);
    EXPECT_EQ(ErrorNumber([&] { overlapping->VBControls().Item("cmdOK")->SetValue("Caption", "a\r\nb"); }),
              kDesignerFileInvalid);
    EXPECT_EQ(overlapping->VBControls().Item("cmdOK")->Value("Caption").AsText(), "OK");
    EXPECT_EQ(overlapping->Text(), kFrm);
}

TEST(DesignerCompanion, AFormWithoutACompanionGetsOneForItsFirstLongText) {
    const std::string frm = "VERSION 5.00\r\nBegin VB.Form frmLong \r\n   Caption         =   \"Plain\"\r\n"
                            "   Begin VB.Label lblOne \r\n      Caption         =   \"One\"\r\n   End\r\nEnd\r\n";
    auto form = Open(frm, std::nullopt);
    form->VBControls().Item("lblOne")->SetValue("Caption", "One\r\nTwo");
    const VBForm::Saved saved = form->SavedFiles();
    ASSERT_TRUE(saved.companion);
    EXPECT_EQ(*saved.companion, companion::StringRecord("One\r\nTwo"));
    EXPECT_NE(saved.text.find("      Caption         =   $\"frmLong.frx\":0000\r\n"), std::string::npos);
    // back to a short text on its line: the companion holds nothing and is not made
    form->VBControls().Item("lblOne")->SetValue("Caption", "One");
    EXPECT_EQ(form->SavedFiles().text, frm);
    EXPECT_FALSE(form->SavedFiles().companion);
}

// A project copy: the designer's text and companion are saved together and read back.
TEST(DesignerCompanion, TheProjectSavesTheFormAndItsCompanionTogether) {
    vbide_test::TempDir dir;
    vbide_test::CopyProject(dir, "frx");
    auto vbe = VBE::Create();
    auto project = vbe->Open(dir / "Frx.vbp");
    ASSERT_TRUE(project);
    auto component = project->VBComponents()->Item("frmLong");
    auto label = component->Designer()->VBControls().Item("lblNotice");
    const std::string caption = "&" + label->Value("Caption").AsText();
    label->SetValue("Caption", caption);
    const auto report = SaveProjects({project});
    ASSERT_EQ(report.saved.size(), 2u);
    EXPECT_EQ(report.saved[0], dir / "frmLong.frx");
    const std::string frx = Bytes(dir / "frmLong.frx");
    EXPECT_EQ(frx.size(), kFrx.size() + 1);
    ExpectCompact(Bytes(dir / "frmLong.frm"), frx);

    auto reopened = VBE::Create()->Open(dir / "Frx.vbp");
    auto form = reopened->VBComponents()->Item("frmLong")->Designer();
    EXPECT_EQ(form->VBControls().Item("lblNotice")->Value("Caption").AsText(), caption);
    EXPECT_EQ(form->VBControls().Item("txtNotes")->Value("Text").AsText(), kNotes);

    // saved again without a change, nothing is written; a second change is checked against the
    // companion as saved
    label->SetValue("Caption", caption.substr(1));
    EXPECT_EQ(SaveProjects({project}).saved.size(), 2u);
    EXPECT_EQ(Bytes(dir / "frmLong.frx"), kFrx);
    EXPECT_EQ(Bytes(dir / "frmLong.frm"), kFrm);
}

// The check-in tools save one component where it lives (SaveAs its own file) or by itself (Save).
TEST(DesignerCompanion, AComponentSavedByItselfTakesItsCompanionAlong) {
    for (const bool saveAs : {true, false}) {
        SCOPED_TRACE(saveAs ? "SaveAs" : "Save");
        vbide_test::TempDir dir;
        vbide_test::CopyProject(dir, "frx");
        auto project = VBE::Create()->Open(dir / "Frx.vbp");
        auto component = project->VBComponents()->Item("frmLong");
        auto label = component->Designer()->VBControls().Item("lblNotice");
        label->SetValue("Caption", "&" + label->Value("Caption").AsText());
        if (saveAs) EXPECT_TRUE(component->SaveAs(component->FileNames(1)));
        else EXPECT_TRUE(component->Save());
        EXPECT_FALSE(component->IsDirty());
        const std::string frx = Bytes(dir / "frmLong.frx");
        EXPECT_EQ(frx.size(), kFrx.size() + 1);
        ExpectCompact(Bytes(dir / "frmLong.frm"), frx);
        // a later save of the whole project has nothing of the form left to write
        for (const auto& path : SaveProjects({project}).saved) EXPECT_EQ(path.find("frmLong"), std::string::npos) << path;
    }
}

TEST(DesignerCompanion, TheTemporaryOfAFirstCompanionIsRemovedAtTheNextOpen) {
    vbide_test::TempDir dir;
    vbide_test::CopyProject(dir, "frx");
    std::filesystem::remove(dir / "frmLong.frx");
    vbide_test::WriteBytes(dir / "frmLong.frx.qpsave~", "half a companion");
    auto vbe = VBE::Create();
    vbe->Open(dir / "Frx.vbp");
    EXPECT_EQ(vbe->VBProjects()->StaleTemporaries(), std::vector<std::string>{dir / "frmLong.frx.qpsave~"});
    EXPECT_FALSE(std::filesystem::exists(dir / "frmLong.frx.qpsave~"));
}

TEST(DesignerCompanion, AReadOnlyCompanionRefusesTheSaveOfBoth) {
    vbide_test::TempDir dir;
    vbide_test::CopyProject(dir, "frx");
    std::filesystem::permissions(dir / "frmLong.frx", std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::group_read |
                                                          std::filesystem::perms::others_read);
    auto project = VBE::Create()->Open(dir / "Frx.vbp");
    auto label = project->VBComponents()->Item("frmLong")->Designer()->VBControls().Item("lblNotice");
    label->SetValue("Caption", "&" + label->Value("Caption").AsText());
    EXPECT_EQ(ErrorNumber([&] { SaveProjects({project}); }), 40198);
    EXPECT_EQ(Bytes(dir / "frmLong.frm"), kFrm);
    EXPECT_EQ(Bytes(dir / "frmLong.frx"), kFrx);
}

}  // namespace

// tests/fixtures/vb6/frxpaths: frmPaths keeps its label's caption in $"sub\texts.frx":0000 (the file is
// Sub/Texts.frx), frmTorn in a record of frmTorn.frx whose length runs past the file's end.
TEST(DesignerCompanion, AReferenceIsFoundAsTheIdeFindsItAndAnUnreadableOneIsNoText) {
    vbide_test::TempDir dir;
    vbide_test::CopyProject(dir, "frxpaths");
    auto project = VBE::Create()->Open(dir / "Paths.vbp");
    ASSERT_TRUE(project);
    auto paths = project->VBComponents()->Item("frmPaths")->Designer();
    EXPECT_EQ(paths->VBControls().Item("lblTotal")->Value("Caption").AsText(), "Totals of the week");

    auto torn = project->VBComponents()->Item("frmTorn")->Designer();
    const std::string before = torn->Text();
    auto label = torn->VBControls().Item("lblTotal");
    EXPECT_EQ(ErrorNumber([&] { label->Value("Caption"); }), kDesignerFileInvalid);
    EXPECT_EQ(torn->Text(), before);
    EXPECT_FALSE(project->VBComponents()->Item("frmTorn")->IsDirty());
    // A text that only looks like a reference is the text its line quotes.
    EXPECT_EQ(paths->VBControls().Item("cmdClose")->Value("Caption").AsText(), "$\"&sub\\v.frx\":0000");
}

TEST(DesignerCompanion, ASecondLineOfAPropertyReadsItsTextFromTheCompanionAsTheFirstDoes) {
    // a text box whose block names its Text twice, as a hand edit or a merge can leave it
    const std::string frm =
        "VERSION 5.00\r\nBegin VB.Form frmTwice\r\n   Caption         =   \"Twice\"\r\n"
        "   Begin VB.TextBox txtTwice\r\n      Text            =   \"first\"\r\n"
        "      Text            =   \"second\"\r\n   End\r\nEnd\r\n";
    auto form = Open(frm, std::nullopt);
    auto& properties = form->VBControls().Item("txtTwice")->Properties();
    std::vector<long> texts;
    for (long p = 1; p <= properties.Count(); ++p)
        if (properties.Item(p)->Name() == "Text") texts.push_back(p);
    ASSERT_EQ(texts.size(), 2u);
    for (long p : texts) properties.Item(p)->SetValue(properties.Item(p)->Value().AsText() + "\r\nmore");
    const VBForm::Saved saved = form->SavedFiles();
    ASSERT_TRUE(saved.companion);
    auto again = Open(saved.text, saved.companion);
    auto& read = again->VBControls().Item("txtTwice")->Properties();
    EXPECT_EQ(read.Item(texts[0])->Value().AsText(), "first\r\nmore");
    EXPECT_EQ(read.Item(texts[1])->Value().AsText(), "second\r\nmore");
}
