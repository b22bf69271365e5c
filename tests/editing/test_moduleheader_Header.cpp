// The module header inserted at the top of a component's code.
#include "editing/modModuleHeader.h"
#include "test_indenter_Fixture.h"

namespace linestest {
namespace {

using modConnect::AddModuleHeader;

// Inserts headers with AddModuleHeader and reads the top of the module back. One option switches
// the header on, and modSort and frmMain take their templates from two different options, so each
// test sets the switch and the template before the call. Placeholders are filled in at insertion,
// and a header already at the top stops a second one.
class ModuleHeaderTest : public LinesTest {};

TEST_F(ModuleHeaderTest, ExpandsThePlaceholdersAboveEverything) {
    SetOption("ouloi45lwefwd", "1");
    // Placeholders match by case: both <Author> are replaced, while <author> stays as it is
    // written.
    SetOption("sfdgyu65kdsfgdf", "' <Author>, <author>, <Author>\r\n' <Project> <Date>");
    AddModuleHeader(ComponentPtr("modSort"));
    const auto lines = LinesOf(Module("modSort"));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "' tester, <author>, tester");
    EXPECT_EQ(lines[1], "' Lines 15 Dec 2026");
    EXPECT_EQ(lines[2], "Option Explicit");
}

TEST_F(ModuleHeaderTest, FormsShareTheirTemplateAndASecondRunAddsNoSecondHeader) {
    SetOption("ouloi45lwefwd", "1");
    SetOption("ghj456hgjsdfg", "' form header");
    AddModuleHeader(ComponentPtr("frmMain"));
    AddModuleHeader(ComponentPtr("frmMain"));
    EXPECT_EQ(Module("frmMain").Lines(1, 2), "' form header\r\nOption Explicit");
}

TEST_F(ModuleHeaderTest, AHeaderWrittenByAnotherAuthorOnAnotherDayIsTheHeaderAlready) {
    SetOption("ouloi45lwefwd", "1");
    SetOption("sfdgyu65kdsfgdf", "'* <Project> by <Author>\r\n'* written <Date>\r\n");
    vbide::CodeModule& m = Module("modSort");
    // The header differs from the template only where <Author> and <Date> stand, so it must be
    // recognised by the fixed text around them.
    m.InsertLines(1, "'* Lines by ann\r\n'* written 02 Jan 1999\r\n");
    const std::string before = Text(m);
    AddModuleHeader(ComponentPtr("modSort"));
    EXPECT_EQ(Text(m), before);
    // a header that stands lower, below other lines, is not the module's header
    m.InsertLines(1, "' a note");
    AddModuleHeader(ComponentPtr("modSort"));
    // The template ends in a line break of its own, which gives the empty line between the header
    // and the note.
    EXPECT_EQ(m.Lines(1, 4), "'* Lines by tester\r\n'* written " + vb::Format(vb::Now(), "dd mmm yyyy") +
                                 "\r\n\r\n' a note");
}

TEST_F(ModuleHeaderTest, NothingIsInsertedWhileTheSwitchIsOffOrTheTemplateIsBlank) {
    const std::string before = Text(Module("modSort"));
    SetOption("sfdgyu65kdsfgdf", "' header");
    // The switch has not been set yet, and that counts as off, just like the 0 below.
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
