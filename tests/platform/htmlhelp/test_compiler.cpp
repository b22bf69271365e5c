// The stand-in of the help compiler: names matched in any case, absolute page paths inside the
// project's folder made relative, every file the pages need compiled, and the compiled file put in
// place, durably, only when chmcmd succeeded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/htmlhelp/HelpCompiler.h"
#include "platform/htmlhelp/Language.h"
#include "platform/vb/CodePage.h"
#include "support/DurabilityLog.h"
#include "support/SlowChmcmd.h"

namespace {

namespace fs = std::filesystem;

class Compiler : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qp_hhc_test_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "work");
        Write("work/Description.html", "<html><body>Description</body></html>");
        Write("work/Module (A) Procedure (B).html", "<html><body>B</body></html>");
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name, std::ios::binary) << text; }
    // The names chmls lists in the compiled file.
    std::string Listing(const fs::path& chm) {
        const fs::path out = dir / "listing.txt";
        const std::string command = "chmls -n list '" + chm.string() + "' >'" + out.string() + "' 2>/dev/null";
        if (std::system(command.c_str()) != 0) return {};
        std::ifstream in(out);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path dir;
};

TEST_F(Compiler, NamesOfAnyCaseAndAbsolutePagePathsReachTheCompiledFile) {
    const std::string page = (dir / "work").string() + "\\Module (A) Procedure (B).html";
    Write("work/P.hhp", "[OPTIONS]\r\nCompiled file=P.chm\r\nContents file=P.hhc\r\nDefault topic=Description.html\r\n"
                        "\r\n[FILES]\r\nDescription.HTML\r\n");
    Write("work/P.hhc", "<HTML><BODY><UL><LI> <OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"B\">"
                        "<param name=\"Local\" value=\"" + page + "\"></OBJECT></UL></BODY></HTML>");
    const std::string hhc = [&] {
        std::ifstream in(dir / "work" / "P.hhc", std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }();
    std::ostringstream log;
    {
        // the compiled file is made durable before its rename into the folder, and the folder after
        durability::Log disk;
        ASSERT_EQ(htmlhelp::CompileProject((dir / "work" / "P.hhp").string(), log), 0) << log.str();
        EXPECT_EQ(disk.Durable((dir / "work" / "P.chm").string()), "");
    }
    const std::string listing = Listing(dir / "work" / "P.chm");
    EXPECT_NE(listing.find("/Description.html"), std::string::npos) << listing;
    EXPECT_NE(listing.find("/Module (A) Procedure (B).html"), std::string::npos) << listing;
    // The project's own files stay as they were written.
    std::ifstream in(dir / "work" / "P.hhc", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), hhc);
}

TEST_F(Compiler, WhatThePagesLinkToAndWhatTheContentsNameIsCompiledAndTheProjectStaysAsWritten) {
    const std::string project = "[OPTIONS]\r\nCompiled file=P.chm\r\nContents file=P.hhc\r\n"
                                "Default topic=Description.html\r\n\r\n[FILES]\r\nDescription.html\r\n\r\n[INFOTYPES]\r\n";
    Write("work/P.hhp", project);
    Write("work/P.hhc", "<HTML><BODY><UL><LI> <OBJECT type=\"text/sitemap\"><param name=\"Local\" value=\"" +
                            (dir / "work").string() + "\\Module (A) Procedure (B).html#top\"></OBJECT>"
                            "<LI> <OBJECT type=\"text/sitemap\"><param name=\"Local\" value=\"http://x/y.html\">"
                            "</OBJECT></UL></BODY></HTML>");
    // Links of every form: quoted either way or not at all, another letter case, an anchor, and a
    // page that only a linked page names.
    Write("work/Description.html", "<html><head><LINK rel=stylesheet HREF=\"styles.css\"></head><body>"
                                   "<a href='Linked.html#part'>x</a><img src=Pic.png><a href=\"#here\">y</a>"
                                   "<a href=\"http://example.com/z.html\">z</a><a href=\"../Outside.html\">o</a></body></html>");
    Write("work/Styles.css", "body { margin: 0 }");
    Write("work/Pic.png", "PNG");
    Write("work/Linked.html", "<html><body><a href=\"Deeper.html\">d</a></body></html>");
    Write("work/Deeper.html", "<html><body>deeper</body></html>");
    Write("work/Unnamed.html", "<html><body>no page names this one</body></html>");
    Write("Outside.html", "<html><body>outside</body></html>");
    std::ostringstream log;
    ASSERT_EQ(htmlhelp::CompileProject((dir / "work" / "P.hhp").string(), log), 0) << log.str();
    const std::string listing = Listing(dir / "work" / "P.chm");
    for (const char* file : {"/Description.html", "/Module (A) Procedure (B).html", "/Styles.css", "/Pic.png",
                             "/Linked.html", "/Deeper.html"})
        EXPECT_NE(listing.find(file), std::string::npos) << file << "\n" << listing;
    EXPECT_EQ(listing.find("Unnamed.html"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("Outside.html"), std::string::npos) << listing;
    // The private copy's project lists more files; the project's own stays as it was written.
    std::ifstream in(dir / "work" / "P.hhp", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), project);
}

// A help file stores its names in UTF-8: a page named on disk in the code page (as the documentor names
// a member's page) goes in under its UTF-8 spelling however the project reaches it, a name that is UTF-8
// already goes in as it is, and the contents file keeps the spelling its links have.
TEST_F(Compiler, NamesOfTheCodePageAreStoredInUtf8) {
    struct Case {
        const char* onDisk;
        const char* stored;
    };
    const Case cases[] = {
        {"Listed (A\xf1o).html", "/Listed (A\xC3\xB1o).html"},        // in [FILES]
        {"Contents (A\xf1o).html", "/Contents (A\xC3\xB1o).html"},    // named by the contents file alone
        {"Linked (A\xf1o).html", "/Linked (A\xC3\xB1o).html"},        // a page links to it
        {"Greek (\xCE\xA9).html", "/Greek (\xCE\xA9).html"},          // UTF-8 on disk
    };
    for (const Case& c : cases) Write(std::string("work/") + c.onDisk, "<html><body>page</body></html>");
    Write("work/Description.html", "<html><body><a href=\"Linked (A\xf1o).html\">x</a></body></html>");
    Write("work/P.hhp", "[OPTIONS]\r\nCompiled file=P.chm\r\nContents file=P.hhc\r\nDefault topic=Description.html\r\n"
                        "\r\n[FILES]\r\nDescription.html\r\nListed (A\xf1o).html\r\nGreek (\xCE\xA9).html\r\n");
    const std::string hhc = "<HTML><BODY><UL><LI> <OBJECT type=\"text/sitemap\"><param name=\"Local\" "
                            "value=\"Contents (A\xf1o).html\"></OBJECT></UL></BODY></HTML>";
    Write("work/P.hhc", hhc);
    std::ostringstream log;
    ASSERT_EQ(htmlhelp::CompileProject((dir / "work" / "P.hhp").string(), log), 0) << log.str();
    const std::string listing = Listing(dir / "work" / "P.chm");
    for (const Case& c : cases) {
        EXPECT_NE(listing.find(std::string(c.stored) + "\n"), std::string::npos) << c.onDisk << "\n" << listing;
        if (std::string("/") + c.onDisk != c.stored) {
            EXPECT_EQ(listing.find(std::string("/") + c.onDisk + "\n"), std::string::npos) << c.onDisk << "\n" << listing;
        }
    }
    const fs::path extracted = dir / "P.hhc";
    ASSERT_EQ(std::system(("chmls extract '" + (dir / "work" / "P.chm").string() + "' /P.hhc '" + extracted.string() +
                           "' >/dev/null 2>&1").c_str()),
              0);
    std::ifstream in(extracted, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), hhc);
}

// A project whose Language is of a Windows of another code page has its pages named in that one: Big5's
// 程 is the name "\xb5{" on disk, and a viewer finds it as 程.
TEST_F(Compiler, NamesAreReadInTheCodePageOfTheProjectsLanguage) {
    Write("work/Module (\xb5{).html", "<html><body>page</body></html>");
    Write("work/P.hhp", "[OPTIONS]\r\nCompiled file=P.chm\r\nDefault topic=Description.html\r\nLanguage=0x404 Chinese (Taiwan)\r\n"
                        "\r\n[FILES]\r\nDescription.html\r\nModule (\xb5{).html\r\n");
    std::ostringstream log;
    ASSERT_EQ(htmlhelp::CompileProject((dir / "work" / "P.hhp").string(), log), 0) << log.str();
    const std::string listing = Listing(dir / "work" / "P.chm");
    EXPECT_NE(listing.find("/Module (\u7a0b).html\n"), std::string::npos) << listing;
}

TEST(Language, EachCodePageHasTheLanguageOfItsWindowsAndTheCharsetOfItsPages) {
    const auto& big5 = *vb::CodePage::Find("950");
    EXPECT_EQ(htmlhelp::LanguageOf(big5), "0x404 Chinese (Taiwan)");
    EXPECT_EQ(&htmlhelp::CodePageOfLanguage("0x404 Chinese (Taiwan)"), &big5);
    EXPECT_EQ(htmlhelp::CharsetOf(big5), "big5");
    EXPECT_EQ(&htmlhelp::CodePageOfLanguage("0x809 English (United Kingdom)"), &vb::CodePage::Windows1252());
    EXPECT_EQ(&htmlhelp::CodePageOfLanguage("0x804 Chinese (PRC)"), vb::CodePage::Find("936"));
    EXPECT_EQ(&htmlhelp::CodePageOfLanguage("0x41f Turkish"), vb::CodePage::Find("1254"));
    EXPECT_EQ(&htmlhelp::CodePageOfLanguage("English"), &vb::CodePage::Windows1252());
    // every code page a Windows has comes back from the language named for it; UTF-8 has none
    for (const vb::CodePage* cp : vb::CodePage::All()) {
        if (cp->Type() == vb::CodePage::Kind::Utf8) {
            EXPECT_EQ(htmlhelp::LanguageOf(*cp), "");
            continue;
        }
        EXPECT_EQ(&htmlhelp::CodePageOfLanguage(htmlhelp::LanguageOf(*cp)), cp) << cp->Name();
        EXPECT_EQ(vb::CodePage::Find(htmlhelp::CharsetOf(*cp)), cp) << cp->Name();
    }
}

TEST_F(Compiler, AFailedCompileLeavesNoCompiledFile) {
    Write("work/P.hhp", "[OPTIONS]\r\nCompiled file=P.chm\r\n\r\n[FILES]\r\nMissing.html\r\n");
    std::ostringstream log;
    EXPECT_NE(htmlhelp::CompileProject((dir / "work" / "P.hhp").string(), log), 0);
    EXPECT_FALSE(fs::exists(dir / "work" / "P.chm"));
    EXPECT_NE(htmlhelp::CompileProject((dir / "work" / "None.hhp").string(), log), 0);
}

// A chmcmd that never finishes: at the time limit, or when the stand-in is asked to end, chmcmd is ended
// with the program it started, and the private copy is gone.
TEST_F(Compiler, AChmcmdEndedAtTheLimitOrOnRequestLeavesNoProcessAndNoCopy) {
    Write("work/P.hhp", "[OPTIONS]\r\nCompiled file=P.chm\r\n\r\n[FILES]\r\nDescription.html\r\n");
    struct Case {
        const char* name;
        long timeLimit;
        bool endWhenStarted;
        int status;
        const char* logged;
    };
    const Case cases[] = {
        {"the time limit", 1, false, htmlhelp::kTimedOut, "chmcmd did not finish within 1 seconds and was ended"},
        {"asked to end", 0, true, htmlhelp::kEnded, "asked to end; chmcmd was ended"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        slowchmcmd::SlowChmcmd chmcmd(dir / c.name);
        slowchmcmd::ScopedVariable path("PATH", chmcmd.Path());
        htmlhelp::CompileOptions options;
        options.timeLimitSeconds = c.timeLimit;
        if (c.endWhenStarted) options.endRequested = [&] { return chmcmd.Started(); };
        std::ostringstream log;
        EXPECT_EQ(htmlhelp::CompileProject((dir / "work" / "P.hhp").string(), log, options), c.status);
        EXPECT_NE(log.str().find(c.logged), std::string::npos) << log.str();
        ASSERT_TRUE(chmcmd.Started());
        EXPECT_FALSE(chmcmd.Copy().empty());
        EXPECT_FALSE(fs::exists(chmcmd.Copy())) << chmcmd.Copy();
        EXPECT_EQ(chmcmd.Processes().size(), 2u);
        EXPECT_TRUE(slowchmcmd::SlowChmcmd::AllEnded(chmcmd.Processes()));
        EXPECT_FALSE(fs::exists(dir / "work" / "P.chm"));
    }
}

TEST(CompilerProgram, AMissingHhcExeOfAnyCaseStartsTheStandIn) {
    EXPECT_EQ(htmlhelp::CompilerProgram("C:\\Program Files\\HTML Help Workshop\\hhc.exe"), QP_HHC_PROGRAM_OF_TEST);
    EXPECT_EQ(htmlhelp::CompilerProgram("C:\\Nowhere\\HHC.EXE"), QP_HHC_PROGRAM_OF_TEST);
    EXPECT_EQ(htmlhelp::CompilerProgram("C:\\Nowhere\\other.exe"), "C:\\Nowhere\\other.exe");
    EXPECT_EQ(htmlhelp::CompilerProgram("/bin/sh"), "/bin/sh");
}

}  // namespace
