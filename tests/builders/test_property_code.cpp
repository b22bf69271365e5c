// The property code generator: golden files of the written module, the names it derives, and a module
// that cannot be changed.
#include "BuildersFixture.h"
#include "builders/modVBIDEFunctionsProperties.h"
#include "editing/modVBIDEFunctionsErrorHandlers.h"

namespace builderstest {
namespace {

using modVBIDEFunctions::CreatePropertyCode;

using PropertyCode = BuildersTest;

TEST_F(PropertyCode, GetAndLetOfAStringWithTheirMemberVariable) {
    auto& m = Module("clsOrder");
    // The name is passed as a user might type it, with a leading blank and a space inside; the
    // generator normalises it itself, so callers need not.
    ASSERT_TRUE(CreatePropertyCode(m, " customer name", "the buyer", true, true, true, false, "String", true, false));
    ExpectBuildersGolden(Text(m), "property_get_let_string.cls");
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(PropertyCode, GetAndSetWithHandlingInAStandardModuleWriteTheModuleNameOnce) {
    auto& m = Module("modShop");
    ASSERT_TRUE(CreatePropertyCode(m, "customer", "", true, true, true, true, "clsCustomer", false, true));
    const std::string text = Text(m);
    ExpectBuildersGolden(text, "property_get_set_handling.bas");
    // Split returns one part more than there are separators, so 2 parts mean the constant occurs
    // exactly once, although two procedures with error handling were written.
    EXPECT_EQ(vb::Split(text, "Private Const VB_MODULE_NAME = ").size(), 2u);
}

TEST_F(PropertyCode, VariantGetAssignsWithSetOnlyForAnObject) {
    auto& m = Module("clsOrder");
    // A Variant can hold a plain value or an object, and the language assigns an object reference
    // only with Set. Which of the two it holds is known only at run time, so the generated Get has
    // to decide there.
    ASSERT_TRUE(CreatePropertyCode(m, "Value", "", false, false, true, false, "Variant", true, false));
    ExpectBuildersGolden(Text(m), "property_get_variant.cls");
}

TEST_F(PropertyCode, NamesAndMemberVariables) {
    struct Row {
        const char* name;
        const char* type;
        bool get, set;
        const char* property;
        const char* member;
    };
    // The names show the rules. A blank becomes an underscore and the letter after it a capital:
    // first name gives First_Name. An existing underscore also raises the letter after it, but the
    // first letter of colour_code stays small. The member's tag follows the type, lng for Long and
    // rec for ADODB.Recordset. Where type and name are both Customers, the tag is col if a Set is
    // wanted too, and is dropped if there is only a Get.
    const Row rows[] = {
        {"first name", "Long", true, false, "First_Name", "mlngFirst_Name"},
        {"colour_code", "Long", true, false, "colour_Code", "mlngcolour_Code"},
        {"objPrinter", "Printer", true, true, "objPrinter", "mobjobjPrinter"},
        {"Customer", "clsCustomer", true, false, "Customer", "mobjCustomer"},
        {"Customers", "Customers", true, true, "Customers", "mcolCustomers"},
        {"Customers", "Customers", true, false, "Customers", "mCustomers"},
        {"rs", "ADODB.Recordset", true, true, "Rs", "mrecRs"},
    };
    for (const Row& r : rows) {
        const std::string p = modVBIDEFunctions::PropertyName(r.name);
        EXPECT_EQ(p, r.property) << r.name;
        // TagVariable returns the tag and the name without the leading m, so it is added here:
        // lngFirst_Name becomes mlngFirst_Name.
        EXPECT_EQ("m" + modVBIDEFunctions::TagVariable(p, r.type, r.get, r.set), r.member) << r.name;
    }
}

TEST_F(PropertyCode, ModuleEndingInBlankLinesKeepsThemBelowTheProperty) {
    auto& m = Module("clsOrder");
    // Gives the module a tail of empty lines. The property must go in above it, so that the last
    // three lines are still empty and the fourth from the end is End Property.
    m.InsertLines(m.CountOfLines() + 1, "\r\n\r\n");
    const long before = m.CountOfLines();
    ASSERT_TRUE(CreatePropertyCode(m, "Note", "", false, true, false, false, "String", true, false));
    for (long l = m.CountOfLines() - 2; l <= m.CountOfLines(); ++l) EXPECT_EQ(m.Lines(l, 1), "") << l;
    EXPECT_EQ(m.Lines(m.CountOfLines() - 3, 1), "End Property");
    EXPECT_GT(m.CountOfLines(), before);
}

TEST_F(PropertyCode, ReadOnlyModuleShowsTheWarningAndWritesNothing) {
    auto& m = Module("modShop");
    Component("modShop").SetReadOnlyMark(true);
    const std::string before = Text(m);
    // A read-only module is not an error for the caller: the function returns false after showing
    // the warning itself, and the text stays as it was.
    EXPECT_FALSE(CreatePropertyCode(m, "Name", "", true, true, true, false, "String", true, true));
    EXPECT_EQ(Text(m), before);
    EXPECT_EQ(Prompts(), std::vector<std::string>{ReadOnlyText("modShop")});
}

TEST_F(PropertyCode, AnOptionThatDoesNotConvertIsReportedAndNothingIsWritten) {
    // A text that is no number makes the conversion fail with error 13, Type mismatch. The
    // unchanged module shows that the failure leaves no half-written property behind.
    vb::SaveSetting(globals::AppName, "Options", "CoNu11", "wide");
    auto& m = Module("clsOrder");
    const std::string before = Text(m);
    EXPECT_FALSE(CreatePropertyCode(m, "Note", "", true, true, true, false, "String", true, false));
    EXPECT_EQ(Text(m), before);
    ASSERT_EQ(reported.errors.size(), 1u);
    EXPECT_EQ(reported.errors[0].Number, 13);
    // The reported source must contain the module and procedure name, which is how the error is
    // traced to the generator.
    EXPECT_NE(reported.errors[0].Source.find(".modVBIDEFunctions.CreatePropertyCode"), std::string::npos);
}

TEST_F(PropertyCode, PropertyExistsComparesWithoutCaseAndOnlyProperties) {
    EXPECT_TRUE(modVBIDEFunctions::PropertyExists("total", Module("clsOrder")));
    // clsOrder does have a procedure called Clear, which the Procedure Builder tests rely on as a
    // taken name, but it is no property and must not count here.
    EXPECT_FALSE(modVBIDEFunctions::PropertyExists("clear", Module("clsOrder")));
}

}  // namespace
}  // namespace builderstest
