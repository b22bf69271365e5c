// The pages of a run: expanded from the templates, values escaped, tokens never taken from values, the
// blocks, tables and script fragments of each page kind.
#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>

#include "AutoDocFixture.h"
#include "documentor/PageText.h"
#include "platform/vb/CodePage.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/project/VBComponent.h"

namespace {

using doctest::AutoDocRun;
namespace fs = std::filesystem;
namespace pages = documentor::pages;
namespace o = documentor::option;

// The errors libxml2's HTML parser finds in the page ("" for none).
std::string HtmlErrors(const std::string& page) {
    std::string errors;
    htmlParserCtxtPtr ctxt = htmlNewParserCtxt();
    // libxml2 takes a plain function pointer, so the lambda captures nothing and gets the string
    // through the context argument. The level test drops warnings and keeps errors and fatal
    // errors.
    xmlSetStructuredErrorFunc(&errors, [](void* sink, xmlErrorPtr e) {
        if (e && e->level >= XML_ERR_ERROR) *static_cast<std::string*>(sink) += std::string(e->message ? e->message : "?");
    });
    // The encoding is given here, so single bytes above 127 are read as Windows-1252 whatever the
    // page declares. HTML_PARSE_NONET keeps the parser from fetching anything over the network.
    htmlDocPtr doc = htmlCtxtReadMemory(ctxt, page.data(), static_cast<int>(page.size()), "page.html", "windows-1252",
                                        HTML_PARSE_NONET);
    // A null document counts as an error, so a page that gave no tree can't return the empty
    // string that means none.
    if (!doc) errors += "no document";
    // The handler is libxml2's own state, not the context's, and it points at the local string. It
    // has to be reset before this function returns, or a later parse would write through a
    // dangling pointer.
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    // Freeing the parser context does not free the document, so each is released on its own.
    if (doc) xmlFreeDoc(doc);
    htmlFreeParserCtxt(ctxt);
    return errors;
}

// Text already written out is not scanned again. In "{A}{B}" the first token gives "{B}", which
// stays, and only the template's own {B} becomes "b". In "{{A}}" the first brace starts no token
// and is copied, then {A} matches, which leaves "{x}".
TEST(PageText, TokensAreReplacedInOnePassAndNeverInsideValues) {
    struct Case {
        const char* name;
        const char* text;
        pages::Tokens tokens;
        const char* expected;
    } cases[] = {
        {"every occurrence", "{A}-{A}", {{"{A}", "x"}}, "x-x"},
        {"a value holding a later token stays", "{A}{B}", {{"{A}", "{B}"}, {"{B}", "b"}}, "{B}b"},
        {"other case is no token", "{a}{A}", {{"{A}", "x"}}, "{a}x"},
        {"unknown braces stay", "{Z} { {A", {{"{A}", "x"}}, "{Z} { {A"},
        {"nested open brace", "{{A}}", {{"{A}", "x"}}, "{x}"},
    };
    for (const auto& c : cases) EXPECT_EQ(pages::ReplaceTokens(c.text, c.tokens), c.expected) << c.name;
}

TEST(PageText, ValuesAreEscapedAndBlocksSplit) {
    // The opening brace becomes a character reference, so an escaped value can't be taken for a
    // token by a later replacement. The closing brace can stay, as it starts nothing.
    EXPECT_EQ(pages::Html("a & b < c > \"d\" {E}"), "a &amp; b &lt; c &gt; &quot;d&quot; &#123;E}");
    // The split is at the first {R} and the {/R} after it, and both markers are dropped. The
    // second pair belongs to the tail as plain text.
    auto block = pages::SplitBlock("<T>{R}<tr>{X}</tr>{/R}</T>{R}again{/R}", "R");
    ASSERT_TRUE(block);
    EXPECT_EQ(block->head, "<T>");
    EXPECT_EQ(block->row, "<tr>{X}</tr>");
    EXPECT_EQ(block->tail, "</T>{R}again{/R}");
    // Both markers are needed, in order: a closing marker alone, or one that comes before the
    // opening one, gives no block.
    EXPECT_FALSE(pages::SplitBlock("no block {/R}", "R"));
    EXPECT_FALSE(pages::SplitBlock("{/R} closing first {R}", "R"));
    const auto& latin = vb::CodePage::Windows1252();
    // Names become part of page file names such as "Module (modEscapes) Procedure (Main).html", so
    // path characters, dots and parentheses are refused along with the empty name and a leading
    // digit.
    for (const char* bad : {"", "1abc", "a b", "a\\b", "..", "a(b)"}) EXPECT_FALSE(pages::IsIdentifier(bad, latin)) << bad;
    EXPECT_TRUE(pages::IsIdentifier("mod_Main2", latin));
    EXPECT_TRUE(pages::IsIdentifier("modA\xf1o", latin));
    // a name of the project's code page: Big5's 工程1 holds a trail byte that is '{' in Windows-1252
    EXPECT_TRUE(pages::IsIdentifier("\xa4u\xb5{1", *vb::CodePage::Find("950")));
    EXPECT_FALSE(pages::IsIdentifier("\xa4u\xb5{1", latin));
}

TEST(PageText, APageIsInTheProjectsCodePage) {
    const auto& big5 = *vb::CodePage::Find("950");
    const auto& latin = vb::CodePage::Windows1252();
    // the "{" of 程 is its second byte, kept; one of its own is a reference
    EXPECT_EQ(pages::Html("\xb5{ {x} <", big5), "\xb5{ &#123;x} &lt;");
    // The same two bytes are two characters in Windows-1252, so here the second is a real brace
    // and is escaped.
    EXPECT_EQ(pages::Html("\xb5{", latin), "\xb5&#123;");
    const std::string page = "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">";
    EXPECT_EQ(pages::InCharset(page, big5), "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=big5\">");
    // The page already names this charset, so it comes back byte for byte.
    EXPECT_EQ(pages::InCharset(page, latin), page);
    // Only an existing declaration is rewritten; none is added to a page without one.
    EXPECT_EQ(pages::InCharset("<p>no charset</p>", big5), "<p>no charset</p>");
    const std::string project = "[OPTIONS]\r\nLanguage=0x809 English (United Kingdom)\r\nTitle=P\r\n";
    // The whole value of the Language line is exchanged, number and name, while the lines around
    // it and their CRLF ends stay.
    EXPECT_EQ(pages::InLanguage(project, big5), "[OPTIONS]\r\nLanguage=0x404 Chinese (Taiwan)\r\nTitle=P\r\n");
    EXPECT_EQ(pages::InLanguage(project, latin), project);
    // With UTF-8 the Language line is left as it was.
    EXPECT_EQ(pages::InLanguage(project, *vb::CodePage::Find("utf-8")), project);
}

TEST_F(AutoDocRun, EveryPageOfAProjectHoldingAmpersandsAndLessThansParsesAsHtml) {
    Option(o::RemoveEmptyTables, "1");
    Option(o::SortTables, "1");
    Option(o::DefaultProcedures, "1");
    Option(o::DefaultConstants, "1");
    WriteAllPages();
    const auto names = PagesWritten();
    // Without a lower bound the loop below would pass on an empty folder, having checked nothing.
    ASSERT_GE(names.size(), 15u);
    for (const auto& name : names) {
        // The length is tested first because size() - 5 is unsigned: for a shorter name it would
        // wrap round and substr would throw.
        if (name.size() < 5 || name.substr(name.size() - 5) != ".html") continue;
        EXPECT_EQ(HtmlErrors(Page(name)), "") << name;
    }
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(reports.errors.empty()) << reports.errors.front().Description;
}

TEST_F(AutoDocRun, DescriptionPageEscapesTheProjectFileAndReadsItsLastLine) {
    WriteAllPages();
    const std::string page = Page("Description.html");
    EXPECT_NE(page.find("<TD>Pages for &lt;code&gt; &amp; &#123;Name}</TD>"), std::string::npos) << page;
    EXPECT_NE(page.find("<TD>2.5.17</TD>"), std::string::npos) << page;
    EXPECT_NE(page.find("<TD>Project</TD>"), std::string::npos);
    // The quotes around the path are part of the value shown, so they appear as &quot; inside the
    // cell.
    EXPECT_NE(page.find("<TD>&quot;C:\\Build\\Escapes &amp; Co.exe&quot;</TD>"), std::string::npos) << page;
}

TEST_F(AutoDocRun, ProcedurePageShowsHeaderFieldsEscapedAndTakesNoTokenFromThem) {
    Option(o::RemoveEmptyTables, "1");
    WriteAllPages();
    const std::string page = Page("Module (modEscapes) Procedure (Main).html");
    EXPECT_NE(page.find("<TD>Ann &lt;ann@example.com&gt;</TD>"), std::string::npos) << page;
    // The header comment itself holds "{ProcedureCode}". Had it been taken for the token, the code
    // would be on the page a second time, which the next check would notice.
    EXPECT_NE(page.find("Starts with a &lt; b &amp; c &gt; d and &#123;ProcedureCode}"), std::string::npos) << page;
    // The code is on the page once, escaped; the empty parameters table is gone, the others stay.
    EXPECT_EQ(page.find("Debug.Print"), page.rfind("Debug.Print"));
    // Equal find and rfind results also fit a text that is absent, so this line shows that the
    // code did reach the page.
    EXPECT_NE(page.find("If 1 &lt; 2 And 3 &gt; 2 Then mstrLast = &quot;a &amp; b&quot;"), std::string::npos);
    EXPECT_EQ(page.find("<TH>Passed</TH>"), std::string::npos);
    EXPECT_NE(page.find("<TD CLASS=\"Label\">History</TD>"), std::string::npos);
    EXPECT_NE(page.find("<H2>Code</H2>"), std::string::npos);

    Option(o::RemoveEmptyTables, "True");  // only "1" removes the table
    // Only this component's procedure pages are written again, over the earlier ones, so the
    // changed option shows in the same files.
    window->GenerateProcedures(Component("modEscapes"));
    EXPECT_NE(Page("Module (modEscapes) Procedure (Main).html").find("<TH>Passed</TH>"), std::string::npos);
    EXPECT_NE(Page("Module (modEscapes) Procedure (Compare).html").find("<TD>b</TD><TD>Long</TD><TD>ByRef</TD>"),
              std::string::npos);
}

TEST_F(AutoDocRun, OverviewListsConstantsOfTheLastDeclarationLineAndKeepsTableTokensOfTheCode) {
    Option(o::RemoveEmptyTables, "1");
    Option(o::DefaultProcedures, "1");
    Option(o::DefaultConstants, "1");
    Option(o::DefaultEvents, "1");
    WriteAllPages();
    const std::string page = Page("modEscapes Overview.html");
    EXPECT_NE(page.find("<TD>LIMIT</TD>"), std::string::npos);
    // The constant's value is <b>&amp;</b> in the code. Its ampersand is escaped like any other,
    // which gives &amp;amp; and lets a browser show the source text unchanged.
    EXPECT_NE(page.find("<TD>MARKUP</TD><TD>Public</TD><TD>&lt;b&gt;&amp;amp;&lt;/b&gt;</TD>"), std::string::npos) << page;
    // "{Enums}" inside the code is text of the code: the Enums table is the template's own.
    EXPECT_NE(page.find("Debug.Print &quot;&#123;Enums}&quot;"), std::string::npos);
    EXPECT_NE(page.find("Enum (ItemKind).html\">ItemKind</A></TD><TD>Public</TD>"), std::string::npos);
    EXPECT_NE(page.find("UDT (Pair).html\">Pair</A></TD><TD>Private</TD>"), std::string::npos);
    // No events and no properties here: their sections are hidden; procedures and constants open.
    EXPECT_NE(page.find("objViewEvents.className='HideTheLink';TDEvents.style.display='none';"), std::string::npos);
    EXPECT_EQ(page.find("TDProcedures.style.display='none'"), std::string::npos);
    EXPECT_NE(page.find("<!--\r\nSetDisplay(objProcedures,objViewProcedures, 'Procedures'); //--><!--\r\n"
                        "SetDisplay(objConstants,objViewConstants, 'Constants'); //-->"),
              std::string::npos)
        << page;
    // A section without rows gets no SetDisplay call, in contrast to the two calls checked above.
    EXPECT_EQ(page.find("SetDisplay(objEvents,objViewEvents"), std::string::npos);
    // Friend and private members only without Only Public Members.
    EXPECT_NE(page.find(">Hidden</A>"), std::string::npos);
    window->OnlyPublicMembers = true;
    // The page is read again after this call, because the string above still holds the earlier
    // version.
    window->GenerateOverview(Component("modEscapes"));
    const std::string publicOnly = Page("modEscapes Overview.html");
    EXPECT_EQ(publicOnly.find(">Hidden</A>"), std::string::npos);
    EXPECT_EQ(publicOnly.find(">Helper</A>"), std::string::npos);
    EXPECT_EQ(publicOnly.find("UDT (Pair)"), std::string::npos);
    // A public procedure is still listed, so the three absences above come from the filter and not
    // from an empty table.
    EXPECT_NE(publicOnly.find(">Compare</A>"), std::string::npos);
}

TEST_F(AutoDocRun, OverviewRowsAreCutAtClosingRowTagsOfAnyCaseAndWrittenBack) {
    const auto tmpl = root / "addin" / "Templates" / "Overview.html";
    std::string text = doctest::ReadFile(tmpl);
    // Only the closing tag of the procedures row changes case; the other tables of the template
    // keep theirs.
    text = vb::Replace(text, "<TD>{ProceduresReturn}</TD></TR>", "<TD>{ProceduresReturn}</TD></tr>");
    doctest::WriteFile(tmpl, text);
    Option(o::SortTables, "1");
    // WriteAllPages is not used here, so the test makes the work folder before a page is written
    // to it.
    fs::create_directories(WorkFolder());
    window->GenerateOverview(Component("modEscapes"));
    const std::string page = Page("modEscapes Overview.html");
    const std::size_t compare = page.find(">Compare</A>"), helper = page.find(">Helper</A>"),
                      hidden = page.find(">Hidden</A>"), main = page.find(">Main</A>");
    // This bound carries the three comparisons below: npos is the largest value, so if main was
    // found and each position is less than the next, all four were found.
    ASSERT_NE(main, std::string::npos) << page;
    EXPECT_LT(compare, helper);
    EXPECT_LT(helper, hidden);
    EXPECT_LT(hidden, main);
    // The lower-case tag is written back as the template has it, and the next row follows after a
    // CRLF. The Boolean cell ends Compare's row, since Helper's comes next in the sorted table.
    EXPECT_NE(page.find("<TD>Boolean</TD></tr>\r\n<TR><TD><A HREF=\"Module (modEscapes) Procedure (Helper).html\">"),
              std::string::npos)
        << page;
}

TEST_F(AutoDocRun, AFailedOverviewStageLeavesThePageToTheOtherStages) {
    const auto tmpl = root / "addin" / "Templates" / "Overview.html";
    // Taking out the {Enums} marker makes just that one stage of the overview fail.
    doctest::WriteFile(tmpl, vb::Replace(doctest::ReadFile(tmpl), "{Enums}", ""));
    fs::create_directories(WorkFolder());
    window->GenerateOverview(Component("modEscapes"));
    ASSERT_EQ(reports.errors.size(), 1u);
    // Number 5 is Visual Basic's "Invalid procedure call or argument".
    EXPECT_EQ(reports.errors[0].Number, 5);
    EXPECT_TRUE(reports.errors[0].Source.ends_with(".frmAutoDocumentor.OverviewProcessEnums")) << reports.errors[0].Source;
    const std::string page = Page("modEscapes Overview.html");
    EXPECT_NE(page.find("UDT (Pair).html"), std::string::npos);
    EXPECT_NE(page.find(">mstrLast</A>"), std::string::npos);
    // The page is still entered in the file list although one of its stages failed.
    EXPECT_EQ(window->ModulesFileList.Items[0], "modEscapes Overview.html");
}

TEST_F(AutoDocRun, ATemplateWithoutItsBlockIsReportedOnceAndWritesNoPage) {
    const auto tmpl = root / "addin" / "Templates" / "Enums.html";
    doctest::WriteFile(tmpl, vb::Replace(doctest::ReadFile(tmpl), "{EnumMembers}", ""));
    fs::create_directories(WorkFolder());
    window->GenerateEnums(Component("modEscapes"));
    // The second call meets the same broken template, and the count below stays at one because the
    // repeated error is not reported again.
    window->GenerateEnums(Component("modEscapes"));
    ASSERT_EQ(reports.errors.size(), 1u);
    EXPECT_EQ(reports.errors[0].Number, 5);
    EXPECT_FALSE(fs::exists(WorkFolder() / "Module (modEscapes) Enum (ItemKind).html"));
    // A page that was not written must not be listed either, or the list would name a file that
    // does not exist.
    EXPECT_EQ(window->ModulesFileList.Count, 0);
}

TEST_F(AutoDocRun, EventAndPropertyPagesOfAClass) {
    WriteAllPages();
    const std::string changed = Page("Module (clsEscapes) Event (Changed).html");
    EXPECT_NE(changed.find("<TD>strOld</TD><TD>String</TD><TD>ByVal</TD></TR>\r\n<TR><TD>strNew</TD>"), std::string::npos)
        << changed;
    const std::string cleared = Page("Module (clsEscapes) Event (Cleared).html");
    // An event without parameters keeps its table here, with the heading row directly followed by
    // the closing tag; this test does not set RemoveEmptyTables.
    EXPECT_NE(cleared.find("<TR><TH>Parameter</TH><TH>Type</TH><TH>Passed</TH></TR>\r\n</TABLE>"), std::string::npos);
    const std::string value = Page("Module (clsEscapes) Property (Value).html");
    // The Get and Let procedures of one property share a single page, which names both kinds in
    // one cell.
    EXPECT_NE(value.find("<TD>Get/Let</TD>"), std::string::npos);
    EXPECT_NE(value.find("The value, with &lt;markup&gt; &amp; more"), std::string::npos) << value;
    const std::string enumPage = Page("Module (modEscapes) Enum (ItemKind).html");
    // The value cell of this enum member is present but empty, so the row keeps its number of
    // columns.
    EXPECT_NE(enumPage.find("<TD>ikLast</TD><TD></TD>"), std::string::npos) << enumPage;
}

}  // namespace
