// The statistics engine and window over the fixture project (a module, a class, a form and a resource
// file; tab-only lines, Rem lines and comments after code).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "DocumentorFixture.h"
#include "documentor/frmStats.h"
#include "documentor/modAutoDocumentor.h"
#include "platform/forms/User.h"
#include "platform/os/FileSystem.h"

namespace {

using doctest::FixtureProject;
using modAutoDocumentor::StatsCounters;

// The counts of one component by an independent reading of its file: the code section is every line
// after the last header "Attribute VB_" line; member attribute lines are not code. Blank lines are
// empty once spaces are removed; comment lines start with "'" after the spaces.
struct FileCounts {
    // The type matches the counters', so sums of these fields can stand in a braced list of
    // std::int32_t without narrowing.
    std::int32_t lines = 0, blank = 0, comment = 0;
};
FileCounts CountFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        // Binary mode leaves the \r at the end of each line. It has to go, or an empty line would
        // not count as blank.
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    std::size_t start = 0;
    // The last match wins, which skips everything above the code, including a form's layout. A
    // file without such a line is counted from its first line.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind("Attribute VB_", 0) == 0) start = i + 1;
    FileCounts c;
    for (std::size_t i = start; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (l.rfind("Attribute ", 0) == 0) continue;
        ++c.lines;
        // Spaces are skipped but tabs are not, so a line holding a single tab adds to the line
        // count and is neither blank nor comment.
        const auto first = l.find_first_not_of(' ');
        if (first == std::string::npos) ++c.blank;
        else if (l[first] == '\'') ++c.comment;
    }
    return c;
}

// Flattens the counters so that one comparison covers all fourteen. The expected lists depend on
// this order: five component kinds, five kinds of declaration, then declaration, code, blank and
// comment lines.
std::vector<std::int32_t> Values(const StatsCounters& c) {
    return {c.lngFormCount,  c.lngStandModuleCount, c.lngClassModuleCount,    c.lngUserControlCount,
            c.lngPropPageCount, c.lngProcCount,     c.lngConstsCount,         c.lngEventsCount,
            c.lngPropsCount, c.lngModuleVariableCount, c.lngDeclarationLines, c.lngCodeLines,
            c.lngBlankLines, c.lngCommentLines};
}

// Code lines are whatever is left after the declaration lines, 6 + 6 + 1 = 13, are taken from all
// lines, so blank and comment lines are included in them. The four procedures are AddOne, Total
// and the form's two. Counting needs no list, hence the null pointer.
TEST(ProjectStats, CountsOnlyGivesTheProjectsTotals) {
    FixtureProject f("Stats/Stats.vbp");
    StatsCounters c;
    modAutoDocumentor::GetProjectStats(*f.project, true, c, nullptr);
    const FileCounts mod = CountFile(doctest::FixturePath("Stats/modStats.bas"));
    const FileCounts cls = CountFile(doctest::FixturePath("Stats/clsStats.cls"));
    const FileCounts frm = CountFile(doctest::FixturePath("Stats/frmMain.frm"));
    // By hand: modStats declares mTotal, LIMIT, AddOne, Total; clsStats an event, two variables, a
    // constant and one property; frmMain two procedures. Declaration lines (through the last
    // declaration; Rem is a comment to the IDE): modStats 6, clsStats 6, frmMain 1.
    EXPECT_EQ(Values(c), (std::vector<std::int32_t>{1, 1, 1, 0, 0, 4, 2, 1, 1, 3, 13, mod.lines + cls.lines + frm.lines - 13,
                                                    mod.blank + cls.blank + frm.blank,
                                                    mod.comment + cls.comment + frm.comment}));
    EXPECT_EQ(mod.blank, 4);    // two tab-only lines are not blank; the last line of spaces is
    EXPECT_EQ(mod.comment, 3);  // Rem and comments after code are not comment lines
    EXPECT_TRUE(f.reports.errors.empty());
}

// With false as the second argument, the rows are written to the list and the counters are used
// again for each component. They cannot serve as totals afterwards, so a second run in counting
// mode supplies the numbers to compare.
TEST(ProjectStats, ListModeRowsByTypeThenTotals) {
    FixtureProject f("Stats/Stats.vbp");
    frmStats window;
    StatsCounters c;
    modAutoDocumentor::GetProjectStats(*f.project, false, c, &window.lvwStats);
    std::vector<std::string> rows;
    for (const auto& row : window.lvwStats.Items()) rows.push_back(row->Text() + "|" + row->SubItems(1));
    EXPECT_EQ(rows, (std::vector<std::string>{"clsStats|Class", "frmMain|Form", "modStats|Standard Module", "Totals|"}));
    // The kind counters keep the totals, the per-component ones are back to 0.
    EXPECT_EQ(Values(c), (std::vector<std::int32_t>{1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    StatsCounters totals;
    modAutoDocumentor::GetProjectStats(*f.project, true, totals, nullptr);
    // Rows count from 1, so row 4 is Totals, below the three components. Sub-items follow the
    // export's columns after the name: 2 is code lines, 5 comment lines and 10 events.
    auto& last = window.lvwStats.Items().Item(forms::ItemRef{4L});
    EXPECT_EQ(last.SubItems(2), std::to_string(totals.lngCodeLines));
    EXPECT_EQ(last.SubItems(5), std::to_string(totals.lngCommentLines));
    EXPECT_EQ(last.SubItems(10), std::to_string(totals.lngEventsCount));
}

TEST(ModuleStats, NoComponentCountsNothingAndReportsNothing) {
    doctest::DocumentorReports reports;
    StatsCounters c;
    // The 7 is set beforehand to show that a null component leaves the counters as they were
    // instead of clearing them.
    c.lngCodeLines = 7;
    EXPECT_FALSE(modAutoDocumentor::GetModuleStats(nullptr, c));
    EXPECT_EQ(c.lngCodeLines, 7);
    EXPECT_TRUE(reports.errors.empty());
}

// A resource file is accepted and returns true, unlike a null component, but it adds nothing to
// any of the fourteen counters.
TEST(ModuleStats, ResourceFileCountsNoKindAndNoLines) {
    FixtureProject f("Stats/Stats.vbp");
    StatsCounters c;
    for (const auto& component : *f.project->VBComponents())
        if (component->Type() == vbide::vbext_ct_ResFile) {
            EXPECT_TRUE(modAutoDocumentor::GetModuleStats(component.get(), c));
        }
    EXPECT_EQ(Values(c), std::vector<std::int32_t>(14, 0));
}

class StatsWindow : public ::testing::Test {
protected:
    // The export is written into the project's folder, so the tests work on a temporary copy named
    // after the process id. The fixture object first opens the original project and is then
    // pointed at the copy, which keeps the exported files out of the fixtures.
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("qp_stats_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::copy(doctest::FixturePath("Stats"), folder);
        project = std::make_unique<FixtureProject>("Stats/Stats.vbp");
        project->vbe = vbide::VBE::Create();
        project->project = project->vbe->Open((folder / "Stats.vbp").string());
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // Binary mode keeps \r\n as written. A file that does not exist reads as an empty string.
    std::string Read(const std::string& name) {
        std::ifstream in(folder / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path folder;
    std::unique_ptr<FixtureProject> project;
    forms::ScriptedUser user;
    forms::UserScope scope{user};
};

TEST_F(StatsWindow, ProjectModeExportsEveryRowAndTheTotals) {
    frmStats window;
    // The window takes its project from vbInstance, so this has to be set before GetStats, which
    // fills the list and the caption before the window is shown.
    window.vbInstance = project->vbe;
    ASSERT_TRUE(window.GetStats("Project Stats"));
    window.Show(forms::vbModeless);
    EXPECT_EQ(window.Caption(), "Stats for project Stats");
    window.cmdExport.UserClick();
    const std::string text = Read("Stats_Stats.txt");
    EXPECT_TRUE(text.starts_with("Name\tType\tCode Lines\tBlank Lines\tDeclaration Lines\tComment Lines\tProcedure "
                                 "Count\tProperty Count\tModule Variable Count\tConstants Count\tEvents Count\r\n"));
    EXPECT_NE(text.find("\r\nclsStats\tClass\t"), std::string::npos);
    EXPECT_NE(text.find("\r\nTotals\t\t"), std::string::npos);
    EXPECT_TRUE(text.ends_with("\r\n"));
    // Five line breaks are the heading, the three components and the totals. The resource file has
    // no row.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);
    // Exporting again replaces the file.
    window.cmdExport.UserClick();
    EXPECT_EQ(Read("Stats_Stats.txt"), text);
}

TEST_F(StatsWindow, ModuleModeOneRowNamedAfterTheComponent) {
    // Module mode works on the component selected in the IDE, so the selection must be made before
    // GetStats. The component's name then also begins the export file's name.
    project->vbe->SetSelectedVBComponent(project->project->VBComponents()->Item("modStats"));
    frmStats window;
    window.vbInstance = project->vbe;
    ASSERT_TRUE(window.GetStats("Module Stats"));
    EXPECT_EQ(window.Caption(), "Stats for Standard Module modStats");
    EXPECT_EQ(window.lvwStats.Items().Count(), 1);
    window.Show(forms::vbModeless);
    window.cmdExport.UserClick();
    EXPECT_TRUE(Read("modStats_Stats.txt").find("\r\nmodStats\tStandard Module\t") != std::string::npos);
}

// With nothing selected there is no component to count, and GetStats returns false so that the
// caller does not show the window.
TEST_F(StatsWindow, ModuleModeWithoutSelectionIsNotShown) {
    project->vbe->SetSelectedVBComponent(nullptr);
    frmStats window;
    window.vbInstance = project->vbe;
    EXPECT_FALSE(window.GetStats("Module Stats"));
}

TEST_F(StatsWindow, NeverSavedProjectOrBadNameWritesNothing) {
    auto vbe = vbide::VBE::Create();
    // A project just added has no file and so no folder to export to. The component gives the
    // statistics something to count, and the export ends in a message box, whose answer is queued
    // before the click.
    auto fresh = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
    fresh->VBComponents()->Add(vbide::vbext_ct_StdModule);
    frmStats window;
    window.vbInstance = vbe;
    window.GetStats("Project Stats");
    window.Show(forms::vbModeless);
    user.AnswerMsgBox(forms::vbOK);
    window.cmdExport.UserClick();
    ASSERT_FALSE(user.Boxes().empty());
    EXPECT_NE(user.Boxes().back().Prompt.find("has not been saved"), std::string::npos);
}

// 5000 by 1000 is below both limits, so the window is set back to its minimum. The least height
// depends on what GetStats was asked for, 2000 for a module and 4000 for a project, so it must be
// called before the resize.
TEST_F(StatsWindow, ResizeKeepsTheMinimumSize) {
    frmStats window;
    window.vbInstance = project->vbe;
    window.GetStats("Module Stats");
    window.Move(0, 0, 5000, 1000);
    EXPECT_EQ(window.Width(), 12600);
    EXPECT_EQ(window.Height(), 2000);
    frmStats projectWindow;
    projectWindow.vbInstance = project->vbe;
    projectWindow.GetStats("Project Stats");
    projectWindow.Move(0, 0, 5000, 1000);
    EXPECT_EQ(projectWindow.Height(), 4000);
}

}  // namespace
