// The Procedure Builder on every module of the sample project (the shapes real code bases have) and of our
// fixtures: the new procedure goes below the module's code, every line of the module
// stays as it was, and the procedures still pair up with their End lines.
#include "BuildersFixture.h"
#include "builders/frmProcedureBuilder.h"
#include "support/CodeShape.h"

namespace builderstest {
namespace {

// Opens each sample project in the IDE and uses the Procedure Builder on each of its code modules,
// once per error handler. Every pass takes a snapshot of the module, fills in and applies the
// dialog, and has codeshape::Check compare the module with that snapshot. The passes build on each
// other, so the second handler meets a module that already holds the first new procedure.
class CodeShape : public BuildersTest {};

TEST_F(CodeShape, TheNewProcedureGoesBelowTheModulesCodeAndChangesNoLine) {
    // The custom handler is stored before any dialog opens, so that it can be offered in the list
    // of error handlers.
    modRegistry::SaveRegValue(modRegistry::HKEY_CURRENT_USER, settings::SettingsSubKey(settings::kCustomErrorHandlers),
                              "LogIt", modRegistry::REG_SZ, "LogError Err, <Module Name> & \".<Procedure Name>\"");
    for (const char* vbp : {"builders/Shop/Shop.vbp", "vb6/sample/Quay.vbp"}) {
        SCOPED_TRACE(vbp);
        const fs::path source = fs::path(QP_FIXTURES_DIR) / vbp;
        const fs::path copy = FreshFolder("qp-builders-shape");
        fs::copy(source.parent_path(), copy, fs::copy_options::recursive);
        auto opened = vbe->Open((copy / source.filename()).string());
        vbe->SetActiveVBProject(opened);
        for (const auto& c : *opened->VBComponents()) {
            if (!c->CodeModule() || !modVBIDEFunctions::IsCodeComponentType(c->Type())) continue;
            vbide::CodeModule& m = *c->CodeModule();
            for (const char* handler : {"Show", "LogIt"}) {
                const codeshape::Snapshot before = codeshape::Take(m);
                // Counts the blank lines at the module's end. The comparison with CountOfLines
                // stops the loop in a module that is empty or holds only blank lines.
                long trailing = 0;
                while (trailing < m.CountOfLines() && vb::Trim(m.Lines(m.CountOfLines() - trailing, 1)).empty()) ++trailing;
                vbe->SetSelectedVBComponent(c);
                c->CodeModule()->CodePane()->Show();
                host::tools::Launch launch{vbe, {}, nullptr, {}};
                host::tools::Run("frmProcedureBuilder", launch);
                frmProcedureBuilder& d = *builders::ProcedureBuilder();
                // The handler's name is part of the procedure's name, giving ShapeShow and
                // ShapeLogIt, so the second pass doesn't add a duplicate to the same module.
                d.txtName.SetText(std::string("Shape") + handler);
                d.cboType.SetListIndex(1);
                d.cboReturns.SetText("Long");
                for (long i = 0; i < d.cboErrors.ListCount(); ++i)
                    if (d.cboErrors.List(i) == handler) d.cboErrors.SetListIndex(i);
                d.cmdApply_Click();
                EXPECT_FALSE(d.ApplyFailed()) << c->Name();
                const long count = static_cast<long>(before.lines.size());
                // The range passed is that of the trailing blank lines. With 50 lines of which 2
                // are blank it is 49 to 50; with none it is 51 to 50, which is empty.
                EXPECT_EQ(codeshape::Check(before, m, count - trailing + 1, count), "") << c->Name() << " " << handler;
                host::tools::Close("frmProcedureBuilder");
            }
        }
        // The project leaves the IDE before its folder is deleted.
        vbe->VBProjects()->Remove(opened);
        std::error_code ec;
        fs::remove_all(copy, ec);
    }
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(reported.errors.empty()) << reported.errors.front().Description;
    EXPECT_TRUE(Prompts().empty());
}

}  // namespace
}  // namespace builderstest
