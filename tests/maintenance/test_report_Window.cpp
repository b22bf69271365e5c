// The result window: set-up per report key, rows and counts, and the "Called From" field it writes,
// through the procedure header command and through its Update.
#include "MaintenanceFixture.h"
#include "editing/modVBIDEFunctionsHeaders.h"

namespace maintenancetest {
namespace {

// Checks the report grid first by itself and then as the source of the caller list written into a
// procedure's header. The ReportWindow tests call SetupReport with a key, add rows and read back
// headers, merged columns and the count. The CalledFrom tests write a header for DoWork, run the
// caller search and click Update, then read the comment lines back from the code module. A report
// needs its vbInstance before SetupReport, and the search needs the caret on the procedure first.
class ReportWindow : public MaintenanceTest {};

struct SetupCase {
    std::string_view key;
    std::string caption;
    std::vector<std::string> headers;
    std::vector<long> merged;
};

TEST_F(ReportWindow, EachKeyGetsItsCaptionHeadersAndMergeColumns) {
    // The selected component supplies the "modMain" that the two module reports show in their
    // captions; the prefix report shows the project, "Callers".
    vbe->SetSelectedVBComponent(Component("modMain"));
    const SetupCase cases[] = {
        {ReportKeys::ListMyCallers, "List My Callers", {"Project", "Module", "Procedure"}, {0, 1}},
        {ReportKeys::ModuUnusedVariables, "Unused variables report  - modMain", {"Procedure", "Name", "Type"}, {0}},
        {ReportKeys::ModuUnusedProcedures, "Unused Procedures report - modMain",
         {"Procedure", "Type", "Returns", "Description"}, {}},
        {ReportKeys::ProjVariablePrefixes, "Variable prefixes report  - Callers",
         {"Module", "Procedure", "Name", "Used Prefix", "Correct Prefix", "Type"}, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key));
        frmReport report;
        report.vbInstance = vbe;
        report.SetupReport(c.key);
        EXPECT_EQ(report.Caption(), c.caption);
        ASSERT_EQ(report.grdResults.Cols(), static_cast<long>(c.headers.size()));
        for (long col = 0; col < report.grdResults.Cols(); ++col) {
            EXPECT_EQ(report.grdResults.TextMatrix(0, col), c.headers[static_cast<std::size_t>(col)]);
            // Each column is checked, not just the listed ones, so a column missing from merged
            // must be unmerged.
            const bool merged = std::find(c.merged.begin(), c.merged.end(), col) != c.merged.end();
            EXPECT_EQ(report.grdResults.MergeCol(col), merged) << col;
        }
        EXPECT_EQ(report.mnuListMyCallers.Visible(), c.key == ReportKeys::ListMyCallers);
        report.Unload();
    }
}

TEST_F(ReportWindow, RowsKeepTheirOriginAndABlankFirstRowGivesWay) {
    vbe->SetSelectedVBComponent(Component("modMain"));
    frmReport report;
    report.vbInstance = vbe;
    report.SetupReport(ReportKeys::ModuUnusedVariables);
    report.ShowCount(" unused variables.");
    // With no rows added the count leaves no text; the panel itself may not exist yet, hence the
    // look at Count first.
    EXPECT_EQ(report.StatusBar1.AllPanels().Count() ? report.StatusBar1.AllPanels()(1).Text : "", "");
    report.Add_ReportUnusedVariables_CM_Item(" ", "", "", "", "", "");
    report.Add_ReportUnusedVariables_CM_Item("Main", "strName", "String", "7", "Callers", "modMain");
    report.Add_ReportUnusedVariables_CM_Item("Main", "lngCount", "Long", "9", "Callers", "modMain");
    // The header and two variables make three rows: strName has taken the place of the blank one.
    ASSERT_EQ(report.grdResults.Rows(), 3);
    EXPECT_EQ(report.grdResults.TextMatrix(1, 1), "strName");
    // grdLines runs one row behind grdResults: strName is in result row 1 and its line number, 7,
    // in row 2 here.
    EXPECT_EQ(report.grdLines.TextMatrix(2, 2), "7");
    EXPECT_EQ(report.grdLines.TextMatrix(3, 2), "9");
    report.ShowCount(" unused variables.");
    EXPECT_EQ(report.StatusBar1.AllPanels()(1).Text, "There are 2 unused variables.");
    report.Unload();
}

class CalledFrom : public MaintenanceTest {
protected:
    void SetUp() override {
        MaintenanceTest::SetUp();
        SetOption("SCF29", "True");
    }
    // The lines above the procedure's title that belong to it.
    std::vector<std::string> HeaderOf(std::string_view module, std::string_view procedure) {
        vbide::CodeModule& m = Module(module);
        std::vector<std::string> lines;
        for (long l = m.ProcStartLine(procedure, vbide::vbext_pk_Proc); l < m.ProcBodyLine(procedure, vbide::vbext_pk_Proc); ++l)
            lines.push_back(m.Lines(l, 1));
        return lines;
    }
    std::vector<std::string> CalledFromLines(std::string_view module, std::string_view procedure) {
        std::vector<std::string> out;
        bool in = false;
        for (const auto& l : HeaderOf(module, procedure)) {
            // InStr counts from 1 and gives 0 for no match. The title may stand anywhere in its
            // line, but a continuation must begin with its mark, and the first line that does not
            // ends the field.
            if (vb::InStr(l, "Called From  :") > 0) in = true;
            else if (in && vb::InStr(l, "'*               :") != 1) in = false;
            if (in) out.push_back(l);
        }
        return out;
    }
};

TEST_F(CalledFrom, TheProcedureHeaderCommandWritesTheCallers) {
    vbide::CodeModule& m = Module("modUtil");
    vbe->SetSelectedVBComponent(Component("modUtil"));
    const long title = m.ProcBodyLine("DoWork", vbide::vbext_pk_Proc);
    modVBIDEFunctions::Add_Procedure_Header(m, "DoWork", title, false);
    EXPECT_EQ(CalledFromLines("modUtil", "DoWork"),
              std::vector<std::string>({"'*  Called From  : modMain.Main, modMain.Main, modMain.Main, modMain.Main"}));
    EXPECT_TRUE(errors.errors.empty());
}

TEST_F(CalledFrom, ALongListWrapsIntoThreeLinesAndASecondUpdateLeavesNoOldContinuationLine) {
    vbide::CodeModule& m = Module("modUtil");
    vbe->SetSelectedVBComponent(Component("modUtil"));
    modVBIDEFunctions::Add_Procedure_Header(m, "DoWork", m.ProcBodyLine("DoWork", vbide::vbext_pk_Proc), false);
    // The search takes its procedure from the caret, so this has to come before ListMyCallers.
    CaretOn("modUtil", "DoWork");
    auto report = modVBIDEFunctions::ListMyCallers(Component("modUtil"), false, nullptr);
    ASSERT_NE(report, nullptr);
    // the four rows of the search, then eight of 10 characters and one of 6, with their separators: 158 in all
    for (int i = 0; i < 8; ++i) report->Add_ListMyCalllers_Item("Callers", "modUtil", "Procedure" + std::to_string(i), "1");
    report->Add_ListMyCalllers_Item("Callers", "modUtil", "Ending", "1");
    const std::string text = report->GetCallers();
    // Four times "modMain.Main" is 48, eight names of 10 are 80 and "Ending" is 6; twelve
    // separators of two characters add 24. The added callers count without a module name, being in
    // DoWork's own module.
    ASSERT_EQ(text.size(), 158u);
    // the caret has moved on since the search: Update still writes the searched procedure's header
    CaretOn("modUtil", "Helper");
    report->Show(forms::vbModeless);
    // The second pass starts from a header that already has two continuation lines; one left
    // behind or added again would break the match with exactly three lines.
    for (int update = 0; update < 2; ++update) {
        Act(*report, forms::FormAction::Kind::Click, "cmdUpdateHeaders");
        // The 158 characters are cut into 61, 61 and 36. A cut can fall beside a separator's
        // space, so the later pieces are compared trimmed.
        EXPECT_EQ(CalledFromLines("modUtil", "DoWork"),
                  std::vector<std::string>({"'*  Called From  : " + text.substr(0, 61),
                                            "'*               : " + vb::Trim(text.substr(61, 61)),
                                            "'*               : " + vb::Trim(text.substr(122))}))
            << update;
    }
    // Helper held the caret during both updates, so a header written there would show that Update
    // followed the caret.
    EXPECT_TRUE(CalledFromLines("modUtil", "Helper").empty());
    EXPECT_EQ(forms::Screen().MousePointer(), forms::vbDefault);
    EXPECT_TRUE(errors.errors.empty());
}

}  // namespace
}  // namespace maintenancetest
