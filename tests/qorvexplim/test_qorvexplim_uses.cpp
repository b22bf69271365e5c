// End to end: what the search, the reports and the documentor of the built qorvexplim take for a use of a
// name, on copies of tests/fixtures/vb6/uses: a module whose names stand inside strings and comments,
// before a comma, a parenthesis or a colon, after AddressOf, in another letter case, on a Dim line after
// its colon; another with a Rem line above a procedure and a procedure named with a letter of the code
// page; and help compilers that fail after writing part of the help file.
//
// Every row runs its steps three times: under --dry-run (which must change no file), for real (which
// changes no file but the help file) and again (which must give what the first gave: the same rows, the
// same pages in the help file, or the same failure with the old help file kept).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "HostRun.h"

namespace {

namespace fs = std::filesystem;
using hostrun::Read;
using Files = std::map<std::string, std::string>;

// What a row expects after the run (hostrun::Expect): in "out" or "err" (the run's output and messages),
// in "help" (the names the help file stores, one a line) or in the page of the help file that "page:"
// names.
using hostrun::Expect;
using hostrun::Holds;
using hostrun::Lacks;

struct Row {
    const char* behaviour;
    std::vector<std::string> steps;
    std::vector<Expect> expects;
    int status = 0;
    const char* compiler = nullptr;  // a help compiler (a shell script given the help project) for the run
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.behaviour; }

const std::string kOldHelp = "the help file of the last run";

std::vector<std::string> Reports(const char* report) {
    return {"click \"Add-Ins/Code Maintenance\"", "choose cboType Project", "uncheck lvwOptions \"Indent Code\"",
            "uncheck lvwOptions Comments", std::string("check lvwOptions \"") + report + "\"", "press cmdOK"};
}
const std::vector<std::string> kDocument = {"click 'Add-Ins/Auto Documentor'", "press cmdGenerate"};

// The help compiler's first lines: the help project's path with forward slashes, and the help file it
// is to write.
std::string Compiler(const std::string& rest) {
    return "#!/bin/sh\np=$(printf '%s' \"$1\" | tr '\\\\' /)\nchm=\"${p%.hhp}.chm\"\n" + rest + "\n";
}

const Row kRows[] = {
    {"SearchIgnoringCommentsKeepsTheMatchesInStrings",
     {"caret modUses 1 1", "click 'Standard/Search'", "set txtFind WHERE", "uncheck chkPattern", "check chkIgnoreComments",
      "choose cboScope Project", "press cmdSearch"},
     {Holds("out", "\t    sql = \"SELECT * FROM Orders WHERE Paid = 0\"\n"),
      Holds("out", "\t    sql = sql & \" AND Note <> 'WHERE'\"\n"), Lacks("out", "WHERE the orders are read"),
      Lacks("out", "WHERE they are shipped")}},
    {"ListMyCallersSeesUsesAfterAStringAndBeforeACommaAParenthesisOrAColon",
     {"proc modUses Tally", "click \"Code Window/List My Callers\""},
     {Holds("out", "\tMain\tmodUses.bas\t12\n"), Holds("out", "\tMain\tmodUses.bas\t13\n"),
      Holds("out", "\tMain\tmodUses.bas\t14\n"), Holds("out", "\tMain\tmodUses.bas\t15\n"),
      Holds("out", "\tMain\tmodUses.bas\t16\n"), Lacks("out", "\tMain\tmodUses.bas\t17\n")}},
    {"ListMyCallersSeesANamedArgumentsValue",
     {"proc modShapes IsSecure", "click \"Code Window/List My Callers\""}, {Holds("out", "\tDial\tmodShapes.bas\t5\n")}},
    {"ListMyCallersSeesAUseAfterAUnaryMinus",
     {"proc modShapes Off", "click \"Code Window/List My Callers\""}, {Holds("out", "\tDial\tmodShapes.bas\t6\n")}},
    {"ListMyCallersSeesAProcedureThroughAModuleOfItsName",
     {"proc Test Test", "click \"Code Window/List My Callers\""}, {Holds("out", "\tDial\tmodShapes.bas\t6\n")}},
    {"ListMyCallersTakesNoEventOfTheSameNameForACaller",
     {"proc modShapes Changed", "click \"Code Window/List My Callers\""},
     {Holds("err", "No callers found!"), Lacks("out", "clsThing")}},
    {"UnusedProceduresSeeUsesAsANamedArgumentsValueAndAfterAUnaryMinus",
     Reports("Report on Unused Procedures"),
     {Holds("out", "\tSpare2\t"), Lacks("out", "\tSecure\t"), Lacks("out", "\tMargin\t")}},
    {"UnusedProceduresSeeUsesBeforeACommaAfterAddressOfAndAfterAString",
     Reports("Report on Unused Procedures"),
     {Holds("out", "\tSpare\t"), Lacks("out", "\tHalf\t"), Lacks("out", "\tTwice\t"), Lacks("out", "\tTimerProc\t")}},
    {"UnusedVariablesSeeAUseAfterTheColonOfADimLineAndInAnotherLetterCase",
     Reports("Report on Unused Variables"),
     {Holds("out", "\tspare\t"), Lacks("out", "\tcount\t"), Lacks("out", "\tTotal\t")}},
    {"UnusedVariablesTakeNoNamedArgumentsNameStringCommentOrMemberForAUse",
     Reports("Report on Unused Variables"),
     {Holds("out", "\tUseTls\t"), Holds("out", "\tNote\t"), Holds("out", "\tCaption\t"), Lacks("out", "\tUsed\t")}},
    {"TheHelpFileStoresAPageNamedWithALetterOfTheCodePageInUtf8",
     kDocument,
     {Holds("help", "Module (modDoc) Procedure (TotalA\xC3\xB1o).html\n"),
      Lacks("help", "Module (modDoc) Procedure (TotalA\xf1o).html\n"),
      Holds("page:modDoc Overview.html", "HREF=\"Module (modDoc) Procedure (TotalA\xf1o).html\"")}},
    {"TheDocumentorTakesTheDeclarationUnderARemLineForTheTitle",
     kDocument,
     {Holds("page:Module (modDoc) Procedure (Total).html", "<H1>Public Function Total</H1>"),
      Lacks("page:Module (modDoc) Procedure (Total).html", "Public Rem")}},
    {"AHelpCompilerThatFailsAfterWritingPartOfTheFileKeepsTheOldOne",
     kDocument,
     {Holds("out", "The help compiler failed (exit status 1); Uses.chm beside the project is kept as it was.")},
     1, "printf 'part of a help file' > \"$chm\"\nexit 1"},
    {"AHelpCompilerEndedByASignalAfterWritingPartOfTheFileKeepsTheOldOne",
     kDocument,
     {Holds("out", "The help compiler failed (ended by signal 9); Uses.chm beside the project is kept as it was.")},
     1, "printf 'part of a help file' > \"$chm\"\nkill -9 $$"},
    {"AHelpCompilerThatWritesAnEmptyFileKeepsTheOldOne",
     kDocument,
     {Holds("err", "refused: \"Help file was not created!\"")},
     1, ": > \"$chm\"\nexit 0"},
};

class UsesProgram : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override {
        const std::string name = "qp_app_uses_" + std::to_string(::getpid()) + "_" + GetParam().behaviour;
        dir_ = fs::temp_directory_path() / name;
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(fs::path(QP_FIXTURES_DIR) / "vb6" / "uses", dir_ / "Work", fs::copy_options::recursive);
        fs::copy(QP_RESOURCES_DIR, dir_ / "addin", fs::copy_options::recursive);
        std::ofstream(dir_ / "Work" / "Uses.chm", std::ios::binary) << kOldHelp;
        hostrun::MakeStore(dir_, Store(), Project());
        if (const char* compiler = GetParam().compiler) {
            const fs::path script = dir_ / "compiler.sh";
            std::ofstream(script, std::ios::binary) << Compiler(compiler);
            fs::permissions(script, fs::perms::owner_all);
            const auto set = hostrun::RunIn(dir_, Store(), {"settings", "set", "Options", "dszfsdfsdf295dsfgsdf", script.string()});
            ASSERT_EQ(set.status, 0) << set.err;
        }
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Store() const { return dir_ / "registry.db"; }
    fs::path Project() const { return dir_ / "Work" / "Uses.vbp"; }
    hostrun::Result Run(std::vector<std::string> options) {
        options.insert(options.end(), {"--addin-dir", (dir_ / "addin").string()});
        // from the project's folder, where the rows name its files by their names
        return hostrun::RunScript(dir_, Store(), Project(), GetParam().steps, std::move(options), "/dev/null",
                                  Project().parent_path());
    }
    // The project's files, the help file aside.
    Files Sources() const {
        Files files;
        for (const auto& e : fs::directory_iterator(dir_ / "Work"))
            if (e.path().filename() != "Uses.chm") files[e.path().filename().string()] = Read(e.path());
        return files;
    }
    // The files the help file stores, by the names it stores them under.
    Files Help(const std::string& run) const {
        const fs::path folder = dir_ / ("help-" + run);
        fs::create_directories(folder);
        const auto listed = hostrun::Spawn(dir_, {"chmls", "extractall", (dir_ / "Work" / "Uses.chm").string(), folder.string()});
        EXPECT_EQ(listed.status, 0) << listed.err;
        Files files;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string()[0] != '#' && e.path().filename().string()[0] != '$')
                files[e.path().filename().string()] = Read(e.path());
        return files;
    }
    static std::string Text(const std::string& where, const hostrun::Result& r, const Files& help) {
        if (where == "out") return r.out;
        if (where == "err") return r.err;
        if (where == "help") {
            std::string names;
            for (const auto& [name, bytes] : help) names += name + "\n";
            return names;
        }
        const auto page = help.find(where.substr(5));
        EXPECT_NE(page, help.end()) << "the help file stores no " << where;
        return page == help.end() ? std::string() : page->second;
    }

    fs::path dir_;
};

TEST_P(UsesProgram, RunsAsTheRowSaysAndTheSecondRunGivesTheSame) {
    const Row& row = GetParam();
    const Files sources = Sources();
    const auto dry = Run({"-q", "--dry-run"});
    EXPECT_EQ(dry.status, 0) << dry.out << dry.err;
    EXPECT_EQ(dry.out.find("diff --git"), std::string::npos) << dry.out;
    EXPECT_EQ(Sources(), sources);
    EXPECT_EQ(Read(dir_ / "Work" / "Uses.chm"), kOldHelp);

    const auto r = Run({"-q"});
    ASSERT_EQ(r.status, row.status) << r.out << r.err;
    EXPECT_EQ(Sources(), sources);
    const bool compiled = Read(dir_ / "Work" / "Uses.chm") != kOldHelp;
    if (row.status != 0) {
        EXPECT_FALSE(compiled) << "a run that failed replaced the help file";
    }
    const Files help = compiled ? Help("first") : Files();
    for (const Expect& e : row.expects) {
        const std::string text = Text(e.where, r, help);
        EXPECT_EQ(text.find(e.text) != std::string::npos, e.holds)
            << (e.holds ? "missing in " : "found in ") << e.where << ": " << e.text << "\n---\n" << text;
    }

    const auto again = Run({"-q"});
    EXPECT_EQ(again.status, r.status) << again.out << again.err;
    EXPECT_EQ(Sources(), sources);
    if (compiled) {
        EXPECT_EQ(Help("second"), help);
    } else {
        EXPECT_EQ(again.out, r.out);
        EXPECT_EQ(Read(dir_ / "Work" / "Uses.chm"), kOldHelp);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, UsesProgram, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.behaviour); });

}  // namespace
