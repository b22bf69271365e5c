// The three reports on one code module of the Reports fixture, record by record.
#include "MaintenanceFixture.h"
#include "codereaders/colDeclarations.h"
#include "maintenance/modVBIDEFunctionsReports.h"

namespace maintenancetest {
namespace {

// Runs the variable prefix, unused variable and unused procedure reports on modules of the Reports
// project and compares what they return as plain lists of text. Each report fills a
// colDeclarations through a pointer that starts out null, and Records flattens it so that a
// mismatch shows whole records. The expected line numbers come from the code module itself through
// TitleOf and LineWith, so they follow the fixture's text when it changes. The last test calls the
// two event name checks directly and needs no project.
class ModuleReports : public MaintenanceTest {
protected:
    ModuleReports() : MaintenanceTest("Reports") {}

    // Each record as its nine fields: Original_Name, Updated_Name, Original_Prefix, Updated_Prefix,
    // Variable_Type, Scope, Project, Class, Just_Original_Prefix.
    static std::vector<std::vector<std::string>> Records(const colDeclarations& c) {
        std::vector<std::vector<std::string>> out;
        for (const auto& d : c)
            out.push_back({d->Original_Name, d->Updated_Name, d->Original_Prefix, d->Updated_Prefix, d->Variable_Type,
                           d->Scope, d->Project, d->Class, d->Just_Original_Prefix});
        return out;
    }
    std::string TitleOf(std::string_view module, std::string_view procedure) {
        // ProcBodyLine is the declaration line itself, whereas ProcStartLine would count the
        // comments above it. It is made text because the record's Scope field holds the line as
        // text.
        return std::to_string(Module(module).ProcBodyLine(procedure, vbide::vbext_pk_Proc));
    }
    // The code pane's line that holds the text: the Dim a variable's record names.
    std::string LineWith(std::string_view module, std::string_view text) {
        auto& m = Module(module);
        // Code module lines count from 1, and the first match wins. Callers therefore pass enough
        // text to be unique: "Dim x As" cannot match a longer name that begins with x.
        for (long l = 1; l <= m.CountOfLines(); ++l)
            if (m.Lines(l, 1).find(text) != std::string::npos) return std::to_string(l);
        // This can equal no line number, so the comparison fails and its output names the text
        // that was not found.
        return "no line holds " + std::string(text);
    }
};

TEST_F(ModuleReports, PrefixReportNamesTheFirstPrefixOfTheTypeAndSkipsTypesWithoutARow) {
    // a second prefix for Long: a variable that uses either one is right
    vb::SaveSetting(globals::AppName, "VIZ95", "i", "Long");
    std::unique_ptr<colDeclarations> result;
    // A name is split at its first capital letter: strTail becomes prefix "str" and name "Tail".
    // As it is declared Long, its Updated_Prefix is "lng".
    modVBIDEFunctions::ReportOnVariablePrefixes_CodeModule(Module("modMain"), result, "Reports");
    ASSERT_NE(result, nullptr);
    // each record names the line of its variable's Dim, not the procedure's title
    EXPECT_EQ(Records(*result), (std::vector<std::vector<std::string>>{
                                    // a name without a capital letter is the name, without a prefix
                                    {"counter", "Main", "", "vnt", "Variant", LineWith("modMain", "Dim counter"),
                                     "Reports", "modMain", ""},
                                    {"x", "Main", "", "lng", "Long", LineWith("modMain", "Dim x As"), "Reports",
                                     "modMain", ""},
                                    {"Tail", "LastOne", "str", "lng", "Long", LineWith("modMain", "Dim strTail"),
                                     "Reports", "modMain", ""},
                                }));
    EXPECT_TRUE(errors.errors.empty());
}

TEST_F(ModuleReports, PrefixReportWithTheFirstRunTable) {
    std::unique_ptr<colDeclarations> result;
    modVBIDEFunctions::ReportOnVariablePrefixes_CodeModule(Module("modMain"), result, "Reports");
    ASSERT_NE(result, nullptr);
    ASSERT_GE(result->Count(), 1);
    // Without the extra row for "i" the same iCount is reported: "i" is what it uses and "lng" is
    // what its type calls for.
    EXPECT_EQ(Records(*result)[0], (std::vector<std::string>{"Count", "Main", "i", "lng", "Long",
                                                             LineWith("modMain", "Dim iCount"), "Reports", "modMain", ""}));
}

TEST_F(ModuleReports, UnusedVariablesIncludeADimOnTheLastLineBeforeTheModulesEnd) {
    std::unique_ptr<colDeclarations> result;
    modVBIDEFunctions::ReportOnUnusedVariables_CodeModule(Module("modMain"), result, "Reports");
    ASSERT_NE(result, nullptr);
    // Here both prefix fields stay empty and the prefix found goes into the last field, so lngLast
    // gives "Last" and "lng".
    auto records = Records(*result);
    // lngSame, used only after the ":" on its own Dim line, is used; x is not, "ax = 2" names another
    EXPECT_EQ(records,
              (std::vector<std::vector<std::string>>{
                  {"Unused", "Main", "", "", "String", LineWith("modMain", "Dim strUnused"), "Reports", "modMain", "str"},
                  {"x", "Main", "", "", "Long", LineWith("modMain", "Dim x As"), "Reports", "modMain", ""},
                  {"Last", "Class_Initialize", "", "", "Long", LineWith("modMain", "Dim lngLast"), "Reports",
                   "modMain", "lng"},
                  {"Tail", "LastOne", "", "", "Long", LineWith("modMain", "Dim strTail"), "Reports", "modMain", "str"},
              }));
    EXPECT_TRUE(errors.errors.empty());
}

TEST_F(ModuleReports, UnusedProceduresLeaveOutEventsAndCalledOnes) {
    struct Case {
        std::string module;
        std::vector<std::vector<std::string>> records;
    };
    // The unused procedure report uses the fields in its own way: module, procedure, return type
    // ("Nothing" for a Sub), description, kind, title line and project. Class_Initialize is listed
    // for modMain because that name is an event in a class module but not in a standard one.
    const Case cases[] = {
        {"modMain",
         {{"modMain", "Uncalled", "Nothing", "", "Sub", TitleOf("modMain", "Uncalled"), "Reports", "", ""},
          {"modMain", "Uncalled2", "Nothing", "", "Sub", TitleOf("modMain", "Uncalled2"), "Reports", "", ""},
          {"modMain", "Class_Initialize", "Nothing", "", "Sub", TitleOf("modMain", "Class_Initialize"), "Reports", "",
           ""},
          {"modMain", "LastOne", "String", "", "Function", TitleOf("modMain", "LastOne"), "Reports", "", ""}}},
        {"clsThing", {{"clsThing", "NotCalled", "Nothing", "", "Sub", TitleOf("clsThing", "NotCalled"), "Reports", "", ""}}},
        // the interface's members and the WithEvents variable's handlers are never unused; a procedure
        // after a directive line is reported at its title
        {"clsWorker",
         {{"clsWorker", "OldWay", "Nothing", "", "Sub", TitleOf("clsWorker", "OldWay"), "Reports", "", ""},
          {"clsWorker", "AfterRegion", "Nothing", "", "Sub", TitleOf("clsWorker", "AfterRegion"), "Reports", "", ""}}},
        {"frmMain", {{"frmMain", "Late", "Nothing", "", "Sub", TitleOf("frmMain", "Late"), "Reports", "", ""}}},
        {"mdiMain", {{"mdiMain", "Orphan", "Nothing", "", "Sub", TitleOf("mdiMain", "Orphan"), "Reports", "", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module);
        std::unique_ptr<colDeclarations> result;
        modVBIDEFunctions::ReportOnUnusedProcedure_CodeModule(*project, *Component(c.module), Module(c.module), result);
        ASSERT_NE(result, nullptr);
        // Whole lists are compared, so an event handler or a called procedure that slipped in
        // would fail as surely as a missing record, and the order counts too.
        EXPECT_EQ(Records(*result), c.records);
    }
    EXPECT_TRUE(errors.errors.empty());
}

TEST_F(ModuleReports, AnUnusedProcedureShowsTheDescriptionOfItsHeader) {
    // Called is called from Main; take the call away and it is listed with its two-line description
    vbide::CodeModule& m = Module("modMain");
    // With this line gone the later lines move up by one, so this test looks at names and
    // descriptions and not at line numbers.
    m.DeleteLines(LineOf("modMain", "Called"));
    std::unique_ptr<colDeclarations> result;
    modVBIDEFunctions::ReportOnUnusedProcedure_CodeModule(*project, *Component("modMain"), m, result);
    ASSERT_NE(result, nullptr);
    ASSERT_GE(result->Count(), 1);
    // Item counts from 1, unlike the vector that Records returns. Called stands before the
    // module's other unused procedures, so it is the first record.
    EXPECT_EQ(result->Item(1)->Updated_Name, "Called");
    // The two description lines are joined as they stand, so the second keeps its "'*" mark.
    EXPECT_EQ(result->Item(1)->Updated_Prefix, "Works out the total of'* every line");
}

TEST(EventProcedures, StandardAndControlEventNames) {
    struct Case {
        long type;
        std::string name;
        bool standard;
    };
    // Letter case is ignored for a form's events but counts for a class's: form_unload passes and
    // class_initialize does not. The whole name must match, so Form_Loaded fails, and an MDI form
    // accepts both the Form_ and the MDIForm_ spelling.
    const Case cases[] = {
        {vbide::vbext_ct_VBForm, "Form_Load", true},          {vbide::vbext_ct_VBForm, "form_unload", true},
        {vbide::vbext_ct_VBForm, "Form_Loaded", false},       {vbide::vbext_ct_VBMDIForm, "MDIForm_Load", true},
        {vbide::vbext_ct_VBMDIForm, "Form_Load", true},       {vbide::vbext_ct_ClassModule, "Class_Initialize", true},
        {vbide::vbext_ct_ClassModule, "class_initialize", false}, {vbide::vbext_ct_StdModule, "Class_Initialize", false},
        {vbide::vbext_ct_PropPage, "PropertyPage_ApplyChanges", true}, {vbide::vbext_ct_UserControl, "UserControl_Show", true},
    };
    for (const auto& c : cases) EXPECT_EQ(modVBIDEFunctions::IsStandardEventProcedure(c.type, c.name), c.standard) << c.name;
    // The list holds the start of each control's handlers in capitals, up to and including the
    // underscore. The procedure name is matched without regard to its case.
    const std::string list = "PRIVATE SUB CMDOK_,PRIVATE SUB CMD_OK_,";
    EXPECT_TRUE(modVBIDEFunctions::IsControlEventProcedure("cmdOK_Refresh", list));
    // There is no entry for a control cmd, but "PRIVATE SUB CMD_" is also how the entry for CMD_OK
    // begins, and that is enough.
    EXPECT_TRUE(modVBIDEFunctions::IsControlEventProcedure("cmd_Clear", list));
    // The underscore closes the control's name: CMDOK_ does not occur in CMDOKAY_.
    EXPECT_FALSE(modVBIDEFunctions::IsControlEventProcedure("cmdOKAY_Click", list));
    EXPECT_FALSE(modVBIDEFunctions::IsControlEventProcedure("Helper", list));
    // A blank list has no controls, so even a name shaped like a handler is not one.
    EXPECT_FALSE(modVBIDEFunctions::IsControlEventProcedure("cmdOK_Click", "  "));
}

}  // namespace
}  // namespace maintenancetest
