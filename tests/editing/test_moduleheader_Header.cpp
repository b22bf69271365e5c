// The module header inserted at the top of a component's code.
#include "editing/modModuleHeader.h"
#include "test_indenter_Fixture.h"

namespace linestest {
namespace {

using modConnect::AddModuleHeader;

class ModuleHeaderTest : public LinesTest {};

TEST_F(ModuleHeaderTest, ExpandsThePlaceholdersAboveEverything) {
    SetOption("ouloi45lwefwd", "1");
    SetOption("sfdgyu65kdsfgdf", "' <Author>, <author>, <Author>\r\n' <Project> <Date>");
    AddModuleHeader(ComponentPtr("modSort"));
    const auto lines = LinesOf(Module("modSort"));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "' tester, <author>, tester");
    EXPECT_EQ(lines[1], "' Lines 15 Dec 2026");
    EXPECT_EQ(lines[2], "Option Explicit");
}

TEST_F(ModuleHeaderTest, FormsShareTheirTemplateAndEachRunAddsOneMore) {
    SetOption("ouloi45lwefwd", "1");
    SetOption("ghj456hgjsdfg", "' form header");
    AddModuleHeader(ComponentPtr("frmMain"));
    AddModuleHeader(ComponentPtr("frmMain"));
    EXPECT_EQ(Module("frmMain").Lines(1, 3), "' form header\r\n' form header\r\nOption Explicit");
}

TEST_F(ModuleHeaderTest, NothingIsInsertedWhileTheSwitchIsOffOrTheTemplateIsBlank) {
    const std::string before = Text(Module("modSort"));
    SetOption("sfdgyu65kdsfgdf", "' header");
    AddModuleHeader(ComponentPtr("modSort"));
    SetOption("ouloi45lwefwd", "0");
    AddModuleHeader(ComponentPtr("modSort"));
    SetOption("ouloi45lwefwd", "1");
    SetOption("sfdgyu65kdsfgdf", "   ");
    AddModuleHeader(ComponentPtr("modSort"));
    EXPECT_EQ(Text(Module("modSort")), before);
}

}  // namespace
}  // namespace linestest
