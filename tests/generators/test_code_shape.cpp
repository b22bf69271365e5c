// The code commands and generators on every procedure of our fixtures and of the sample project (the
// shapes real code bases have): each leaves procedures that pair up with their End
// lines, keeps the member attribute lines, and changes no line outside the procedure it works on.
#include "GeneratorsFixture.h"
#include "codereaders/SourceText.h"
#include "editing/modVBIDEFunctionsEdit.h"
#include "editing/modVBIDEFunctionsRecoder.h"
#include "generators/ControlCoderStore.h"
#include "generators/frmAutoCoder.h"
#include "generators/frmMsgboxBuilder.h"
#include "host/modConnectLaunchers.h"
#include "platform/vbide/designer/Designer.h"
#include "support/CodeShape.h"

namespace generatorstest {
namespace {

// The projects, each copied with its folders.
const char* const kProjects[] = {"generators/Gen/Gen.vbp",        "generators/Hooks/Hooks.vbp",
                                 "maintenance/Callers/Callers.vbp", "app/Compile/Compile.vbp",
                                 "vb6/sample/Quay.vbp"};

// A template of two lines with the placeholders the procedure and module fill in.
constexpr std::string_view kTemplate = "LogError Err, <Module Name> & \".<Procedure Name>\"\r\nResume Next";

struct Procedure {
    std::string name;
    long kind;
};

class CodeShape : public GeneratorsTest {
protected:
    void SetUp() override {
        GeneratorsTest::SetUp();
        StoreTemplate("LogIt", std::string(kTemplate));
        vbe->VBProjects()->Remove(project);
    }
    void TearDown() override {
        host::tools::Close(modConnect::tool::MsgBoxBuilder);
        opened.reset();
        for (const auto& f : copies) {
            std::error_code ec;
            fs::remove_all(f, ec);
        }
        GeneratorsTest::TearDown();
    }

    // Opens a fresh copy of the project; its code components.
    std::vector<std::shared_ptr<vbide::VBComponent>> Open(std::string_view vbp) {
        if (opened) vbe->VBProjects()->Remove(opened);
        const fs::path source = fs::path(QP_FIXTURES_DIR) / std::string(vbp);
        const fs::path copy = FreshFolder("qp-code-shape");
        fs::copy(source.parent_path(), copy, fs::copy_options::recursive);
        copies.push_back(copy);
        opened = vbe->Open((copy / source.filename()).string());
        vbe->SetActiveVBProject(opened);
        std::vector<std::shared_ptr<vbide::VBComponent>> out;
        for (const auto& c : *opened->VBComponents())
            if (c->CodeModule() && modVBIDEFunctions::IsCodeComponentType(c->Type())) out.push_back(c);
        return out;
    }
    // The module's procedures (every kind of a property), a sample of them in a long module.
    static std::vector<Procedure> Procedures(vbide::CodeModule& m) {
        std::vector<Procedure> all;
        for (const auto& member : *m.Members()) {
            if (member->Type() != vbide::vbext_mt_Method && member->Type() != vbide::vbext_mt_Property) continue;
            for (long kind = 0; kind <= 3; ++kind) {
                try {
                    m.ProcBodyLine(member->Name(), kind);
                    all.push_back({member->Name(), kind});
                } catch (const vb::Error&) {
                }
            }
        }
        if (all.size() <= 60) return all;
        std::vector<Procedure> some;
        for (std::size_t i = 0; i < all.size(); i += 20) some.push_back(all[i]);
        return some;
    }
    // The procedure's block, read from the text: the comment and blank lines right above its title, the
    // title and the lines down to its End line.
    struct Block {
        long first, title, end;
    };
    // A title in the branches of a directive region has the region above it too, and the procedure's
    // other titles ("#If VBA7 Then" ... "#Else" ...).
    static Block BlockOf(vbide::CodeModule& m, const Procedure& p) {
        const long title = m.ProcBodyLine(p.name, p.kind);
        long first = title;
        auto above = [&](long l) {
            const std::string text = m.Lines(l, 1);
            long kind = 0;
            return modVBIDEFunctions::IsBlankText(text) || modVBIDEFunctions::IsCommentText(text) ||
                   (m.ProcOfLine(l, kind) == p.name && kind == p.kind && l >= m.ProcStartLine(p.name, p.kind) &&
                    !modVBIDEFunctions::IsProcedureEndText(text));
        };
        while (first > 1 && above(first - 1)) --first;
        long end = title;
        while (end < m.CountOfLines() && !modVBIDEFunctions::IsProcedureEndText(m.Lines(end, 1))) ++end;
        return {first, title, end};
    }
    void Caret(vbide::VBComponent& c, long line, long column) {
        vbe->SetSelectedVBComponent(vbe->ActiveVBProject()->VBComponents()->Item(c.Name()));
        auto pane = c.CodeModule()->CodePane();
        pane->Show();
        pane->SetSelection(line, column, line, column);
    }
    // Runs the command with the caret at (line, column) and checks the module against the block; whether
    // the command changed the module.
    template <class Command>
    bool Expect(vbide::VBComponent& c, const std::string& what, long line, long column, long first, long last,
                Command command) {
        vbide::CodeModule& m = *c.CodeModule();
        const codeshape::Snapshot before = codeshape::Take(m);
        Caret(c, line, column);
        command();
        const std::string wrong = codeshape::Check(before, m, first, last);
        EXPECT_EQ(wrong, "") << c.Name() << ": " << what;
        return codeshape::Take(m).lines != before.lines;
    }

    std::shared_ptr<vbide::VBProject> opened;
    std::vector<fs::path> copies;
};

TEST_F(CodeShape, EveryCommandOnEveryProcedureLeavesTheRestOfTheModuleAsItWas) {
    long procedures = 0, headers = 0, handlers = 0, pastes = 0, pasted = 0;
    for (const char* vbp : kProjects) {
        SCOPED_TRACE(vbp);
        for (const auto& c : Open(vbp)) {
            vbide::CodeModule& m = *c->CodeModule();
            ASSERT_EQ(codeshape::Unbalanced(codeshape::Take(m).lines), "") << c->Name() << " before any command";
            for (const Procedure& p : Procedures(m)) {
                const std::string name = p.name + " (" + std::to_string(p.kind) + ")";
                ++procedures;
                Block b = BlockOf(m, p);
                headers += Expect(*c, "Procedure Header on " + name, b.title, 1, b.first, b.title - 1, [&] {
                    std::shared_ptr<vbide::CodeModule> out;
                    modVBIDEFunctions::Get_Name_Of_Current_Procedure(modVBIDEFunctions::RecoderKey::ProcedureHeader, -1,
                                                                     "", out);
                });
                b = BlockOf(m, p);
                handlers +=
                    Expect(*c, "custom handler on " + name, b.title, 1, b.first, b.end, [&] { ClickCustomError("LogIt"); });
                // past the title's code, at the start of the line below it, past the End line
                for (int where = 0; where < 3; ++where) {
                    b = BlockOf(m, p);
                    const long line = where == 0 ? b.title : where == 1 ? b.title + 1 : b.end;
                    const long column = where == 1 ? 1 : 300;
                    ++pastes;
                    pasted += Expect(*c, "MsgBox Paste on " + name + " at " + std::to_string(line), line, column, b.first,
                                     b.end, [&] {
                               host::tools::Launch launch{vbe, {}, nullptr, {}};
                               ASSERT_TRUE(host::tools::Run(modConnect::tool::MsgBoxBuilder, launch));
                               frmMsgboxBuilder& d = *generators::MsgBoxBuilderDialog();
                               d.txtCaption.SetText("Done");
                               d.cboOptions.SetText(column == 1 ? "Use If" : "Select Case");
                               d.cmdPasteCode.Click();
                           });
                }
            }
        }
    }
    // every procedure got a header and every paste wrote its statement; most procedures took the handler
    EXPECT_GT(procedures, 100);
    EXPECT_EQ(headers, procedures);
    EXPECT_EQ(pasted, pastes);
    EXPECT_GT(handlers, procedures / 2);
    EXPECT_TRUE(reported.errors.empty()) << reported.errors.front().Description;
}

// The Auto Coder with a custom handler and headers: every line of code of the module stays, in its order.
TEST_F(CodeShape, TheAutoCoderKeepsEveryLineOfCode) {
    long modules = 0, changed = 0;
    for (const char* vbp : kProjects) {
        SCOPED_TRACE(vbp);
        for (const auto& c : Open(vbp)) {
            vbide::CodeModule& m = *c->CodeModule();
            const codeshape::Snapshot before = codeshape::Take(m);
            Caret(*c, 1, 1);
            host::tools::Launch launch{vbe, {}, nullptr, {}};
            ASSERT_TRUE(host::tools::Run(modConnect::tool::AutoCoder, launch));
            frmAutoCoder& d = *generators::AutoCoderDialog();
            d.chkErrorHandlers.SetValue(forms::vbChecked);
            for (long i = 0; i < d.cboErrors.ListCount(); ++i)
                if (d.cboErrors.List(i) == "LogIt") d.cboErrors.SetListIndex(i);
            d.chkProcedureHeaders.SetValue(forms::vbChecked);
            d.cmdCreate_Click();
            const codeshape::Snapshot after = codeshape::Take(m);
            ++modules;
            changed += after.lines != before.lines;
            EXPECT_EQ(codeshape::Unbalanced(after.lines), "") << c->Name();
            EXPECT_EQ(after.attributes, before.attributes) << c->Name();
            std::size_t at = 0;
            for (const std::string& line : before.lines) {
                if (modVBIDEFunctions::IsBlankText(line) || modVBIDEFunctions::IsCommentText(line)) continue;
                // a procedure written on one line is split before its handler goes in: its title stays
                std::string wanted = line;
                if (const auto statements = sourcetext::SplitStatements(line);
                    statements.size() > 1 && modVBIDEFunctions::IsProcedureEndText(statements.back()))
                    wanted = modVBIDEFunctions::TrimBlanks(statements.front());
                while (at < after.lines.size() && after.lines[at] != wanted) ++at;
                EXPECT_LT(at, after.lines.size()) << c->Name() << ": lost " << line;
                if (at == after.lines.size()) break;
                ++at;
            }
        }
    }
    EXPECT_GT(changed, modules / 2);
    EXPECT_TRUE(reported.errors.empty()) << reported.errors.front().Description;
}

// A control added to each form gets its stored event with a custom handler and a header, below all of
// the module's lines.
TEST_F(CodeShape, AStoredEventForANewControlGoesBelowTheModulesLines) {
    controlcoder::store::Save(settings::kAnyProject, "VB.CommandButton", "Click()", {"    Beep", true, "LogIt", false});
    for (const char* vbp : kProjects) {
        SCOPED_TRACE(vbp);
        for (const auto& c : Open(vbp)) {
            auto designer = c->Designer();
            if (!designer || (c->Type() != vbide::vbext_ct_VBForm && c->Type() != vbide::vbext_ct_UserControl)) continue;
            vbide::CodeModule& m = *c->CodeModule();
            const long count = m.CountOfLines();
            Expect(*c, "a new button", 1, 1, count + 1, count, [&] {
                auto control = designer->VBControls().Add("VB.CommandButton");
                control->SetName("cmdShapeCheck");
                host::tools::Launch launch{vbe, {}, control, {}};
                EXPECT_TRUE(host::tools::Run("evtControlCoderHook_ItemAdded", launch));
            });
            EXPECT_NE(codeshape::Take(m).lines.size(), static_cast<std::size_t>(count)) << c->Name();
        }
    }
    EXPECT_TRUE(reported.errors.empty()) << reported.errors.front().Description;
}

}  // namespace
}  // namespace generatorstest
