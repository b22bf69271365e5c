// List My Callers on the Callers fixture: which lines are calls, the rows of the result window, the
// interactive window and its jump to the code, and the identifier index against the IDE's Find.
#include <algorithm>
#include <filesystem>
#include <random>
#include <set>

#include "../bench/vb6_corpus.h"
#include "MaintenanceFixture.h"
#include "platform/forms/CommonControls.h"
#include "platform/os/Timers.h"

namespace maintenancetest {
namespace {

struct CallerRow {
    std::string module, procedure, line;  // the line as its trimmed text
};

struct CallerCase {
    std::string name;
    std::string module, procedure;
    std::string useModuleDeclarations;
    std::vector<CallerRow> rows;  // in the order of the window
};

class CallerSearch : public MaintenanceTest {};

TEST_F(CallerSearch, ListsEveryCallingLineOnceAndNothingElse) {
    const CallerCase cases[] = {
        {"public Sub: with Call and parentheses, as a statement, qualified by its module, after a Dim statement's "
         "\":\"; not in a comment",
         "modUtil", "DoWork", "0",
         {{"modMain", "Main", "Call DoWork(1)"}, {"modMain", "Main", "DoWork 2"}, {"modMain", "Main", "modUtil.DoWork 3"},
          {"modMain", "Main", "Dim lngDone As Long: DoWork 5"}}},
        {"public Function inside expressions: qualified by its module or by project and module; not through a "
         "variable of another type",
         "modUtil", "Twice", "0",
         {{"modMain", "Main", "lngTwice = modUtil.Twice(3) + 1"},
          {"modMain", "Main", "lngTwice = Callers.modUtil.Twice(4)"},
          {"modMain", "Main", "lngTwice = Twice(5)"}}},
        {"private Sub called three times in its own module, once qualified by it", "modUtil", "Helper", "0",
         {{"modUtil", "UsesHelper", "Helper"}, {"modUtil", "UsesHelper", "modUtil.Helper"},
          {"modUtil", "UsesHelper", "Call Helper()"}}},
        {"a procedure that only calls itself", "modUtil", "SelfOnly", "0", {}},
        {"class method: typed locals (with New), after Call, a With block, a module-level variable of the class "
         "(the language reads it without the option), a function that gives the class; not another type",
         "clsWorker", "Run", "0",
         {{"modMain", "UseWorker", "objWorker.Run"}, {"modMain", "UseWorker", "Call objWorker.Run"},
          {"modMain", "UseWorker", "objMade.Run"}, {"modMain", "UseWorker", ".Run"},
          {"modMain", "UseWorker", "mobjWorker.Run"}, {"modMain", "UseWorker", "MakeWorker.Layer(2).Run"}}},
        {"class method with Use Module Declarations: the same", "clsWorker", "Run", "1",
         {{"modMain", "UseWorker", "objWorker.Run"}, {"modMain", "UseWorker", "Call objWorker.Run"},
          {"modMain", "UseWorker", "objMade.Run"}, {"modMain", "UseWorker", ".Run"},
          {"modMain", "UseWorker", "mobjWorker.Run"}, {"modMain", "UseWorker", "MakeWorker.Layer(2).Run"}}},
        {"Friend method: called from another module of the project", "clsWorker", "Prepare", "0",
         {{"modMain", "UseWorker", "objWorker.Prepare"}}},
        {"class method inside an expression through a typed variable; not through a variable of the other class "
         "that has the name",
         "clsWorker", "Init", "0", {{"modMain", "UseWorker", "If Not objWorker.Init(1) Then Exit Sub"}}},
        {"a method no other module has: through an expression, and through a With on an expression",
         "clsWorker", "IsVisible", "0",
         {{"modMain", "UseWorker", "If MakeWorker.Layer(1).IsVisible Then Exit Sub"},
          {"modMain", "UseWorker", "Debug.Print .IsVisible"}}},
        {"form method: through its default instance anywhere on the line, once each; the form's own calls",
         "frmMain", "ShowTotals", "0",
         {{"modMain", "UseForm", "Call frmMain.ShowTotals"}, {"modMain", "UseForm", "frmMain.ShowTotals"},
          {"modMain", "UseForm", "If frmMain.Visible Then frmMain.ShowTotals"},
          {"frmMain", "cmdOK_Click", "ShowTotals"}, {"frmMain", "cmdOK_Click", "Me.ShowTotals"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetOption("srtgkhsdfjh46vsdfgshg", c.useModuleDeclarations);
        CaretOn(c.module, c.procedure);
        auto report = modVBIDEFunctions::ListMyCallers(Component(c.module), false, nullptr);
        ASSERT_NE(report, nullptr);
        std::vector<std::vector<std::string>> expected;
        for (const auto& r : c.rows)
            expected.push_back({"Callers", r.module, r.procedure, std::to_string(LineOf(r.module, r.line))});
        EXPECT_EQ(Rows(*report), expected);
        EXPECT_FALSE(report->Visible());
        EXPECT_TRUE(errors.errors.empty());
    }
}

// A scan that adds its rows to the window of a search lists only the lines that search did not: the
// window knows what it lists, whichever search or scan put it there.
TEST_F(CallerSearch, AScanIntoTheWindowListsNoLineItListsAlready) {
    CaretOn("frmMain", "ShowTotals");
    auto report = modVBIDEFunctions::ListMyCallers(Component("frmMain"), false, nullptr);
    ASSERT_NE(report, nullptr);
    const auto rows = Rows(*report);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_FALSE(modVBIDEFunctions::FindCallers(*project, Module("modMain"), "ShowTotals", false, "frmMain", true, false,
                                                nullptr));
    EXPECT_EQ(Rows(*report), rows);
    // a new search starts the window's list anew
    auto again = modVBIDEFunctions::ListMyCallers(Component("frmMain"), false, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Rows(*again), rows);
    EXPECT_TRUE(errors.errors.empty());
}

TEST_F(CallerSearch, AProcedureWithoutCallersSaysSoAndLeavesNoWindow) {
    CaretOn("modUtil", "SelfOnly");
    EXPECT_EQ(modVBIDEFunctions::ListMyCallers(Component("modUtil"), true, nullptr), nullptr);
    ASSERT_EQ(user.Boxes().size(), 1u);
    EXPECT_EQ(user.Boxes()[0].Prompt, "No callers found!");
    EXPECT_EQ(user.Boxes()[0].Buttons, forms::vbExclamation);
    EXPECT_EQ(modVBIDEFunctions::ListMyCallersWindow(), nullptr);
}

TEST_F(CallerSearch, TheShownWindowCountsTheCallersAndJumpsToTheLineOfARow) {
    CaretOn("modUtil", "DoWork");
    modVBIDEFunctions::ListMyCallers(Component("modUtil"), true, nullptr);
    auto report = modVBIDEFunctions::ListMyCallersWindow();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->Visible());
    EXPECT_EQ(report->StatusBar1.AllPanels()(1).Text, "Procedure DoWork called 4 time(s).");
    Act(*report, forms::FormAction::Kind::Choose, "grdResults", "2,0");
    Act(*report, forms::FormAction::Kind::DblClick, "grdResults");
    const long line = LineOf("modMain", "DoWork 2");
    auto pane = vbe->ActiveCodePane();  // the jump showed the module's pane
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->CodeModule().get(), &Module("modMain"));
    EXPECT_EQ(pane->TopLine(), line);
    long l1 = 0, c1 = 0, l2 = 0, c2 = 0;
    pane->GetSelection(l1, c1, l2, c2);
    EXPECT_EQ(std::vector<long>({l1, c1, l2, c2}), std::vector<long>({line, 1, line, 1}));
}

// Clicks the cancel window's button as soon as the result window holds a row (the search lets pending work
// run between its scans).
void CancelAfterTheFirstRow() {
    os::Post([] {
        auto report = modVBIDEFunctions::ListMyCallersWindow();
        forms::Form* cancel = nullptr;
        for (forms::Form* f : forms::Screen().Forms())
            if (f->Name() == "frmCancelSearch" && f->Visible()) cancel = f;
        if (!report || report->grdResults.Rows() < 2 || !cancel) return CancelAfterTheFirstRow();
        forms::FormAction click;
        click.control = "cmdCancel";
        forms::ScriptedUser::Perform(*cancel, click);
    });
}

TEST_F(CallerSearch, ACancelledSearchShowsTheRowsFoundSoFar) {
    CaretOn("frmMain", "ShowTotals");
    const auto all = Rows(*modVBIDEFunctions::ListMyCallers(Component("frmMain"), false, nullptr));
    CancelAfterTheFirstRow();
    modVBIDEFunctions::ListMyCallers(Component("frmMain"), true, nullptr);
    auto report = modVBIDEFunctions::ListMyCallersWindow();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->Visible());
    // the rows of the scans that ran before the cancel, as the whole search lists them
    const auto rows = Rows(*report);
    ASSERT_FALSE(rows.empty());
    ASSERT_LT(rows.size(), all.size());
    EXPECT_EQ(rows, std::vector<std::vector<std::string>>(all.begin(), all.begin() + static_cast<long>(rows.size())));
    EXPECT_EQ(report->StatusBar1.AllPanels()(1).Text,
              "Procedure ShowTotals called " + std::to_string(rows.size()) + " time(s).");
}

TEST_F(CallerSearch, TheCallerListIsQualifiedAgainstTheSearchedModuleWhereverTheSelectionIsNow) {
    CaretOn("modUtil", "DoWork");
    auto report = modVBIDEFunctions::ListMyCallers(Component("modUtil"), false, nullptr);
    ASSERT_NE(report, nullptr);
    vbe->SetSelectedVBComponent(Component("modMain"));
    report->Add_ListMyCalllers_Item("Callers", "modUtil", "UsesHelper", "13");
    report->Add_ListMyCalllers_Item("Other", "modUtil", "FromOther", "1");
    report->Add_ListMyCalllers_Item("Other", "modOther", "Elsewhere", "1");
    EXPECT_EQ(report->GetCallers(),
              "modMain.Main, modMain.Main, modMain.Main, modMain.Main, UsesHelper, Other.FromOther, modOther.Elsewhere");
}

// The lines the IDE's Find reaches when it is run from hit to hit, whole word and case-sensitive.
std::vector<std::pair<long, long>> FindLoop(const vbide::CodeModule& module, const std::string& target) {
    std::vector<std::pair<long, long>> hits;
    long line = 1;
    while (line <= module.CountOfLines()) {
        long sl = line, sc = 1, el = -1, ec = -1;
        if (!module.Find(target, sl, sc, el, ec, true, true, false)) break;
        hits.emplace_back(sl, sc);
        line = sl + 1;
    }
    return hits;
}

void ExpectIndexAgreesWithFind(const vbide::VBProject& project, std::size_t namesPerModule) {
    const auto vbe = project.VBE();
    for (const auto& component : *project.VBComponents()) {
        const auto& module = *component->CodeModule();
        std::set<std::string> names = {"frmMain.ShowTotals", "modUtil.DoWork", "Me.Uncalled2"};
        for (long l = 1; l <= module.CountOfLines() && names.size() < namesPerModule; ++l)
            for (const auto& word : vb::Split(module.Lines(l, 1), " "))
                if (!word.empty()) names.insert(vb::Replace(vb::Replace(word, "(", ""), ")", ""));
        for (const auto& name : names) {
            std::vector<std::pair<long, long>> indexed;
            for (const auto& h : CallerIndex::WholeWordHits(*vbe, module, name))
                indexed.emplace_back(static_cast<long>(h.line), static_cast<long>(h.column));
            ASSERT_EQ(indexed, FindLoop(module, name)) << component->Name() << ": " << name;
        }
    }
}

TEST_F(CallerSearch, TheIndexReachesTheLinesOfTheFindLoopOnTheFixturesAndTheCorpus) {
    ExpectIndexAgreesWithFind(*project, 400);
    auto reports = vbe->Open(std::string(QP_FIXTURES_DIR) + "/maintenance/Reports/Reports.vbp");
    ExpectIndexAgreesWithFind(*reports, 400);
    const auto dir = std::filesystem::temp_directory_path() / ("qp-maintenance-corpus-" + std::to_string(::getpid()));
    long lines = 0;
    auto corpus = vbe->Open(vb6_corpus::Generate(dir, {6, 8}, lines));
    ExpectIndexAgreesWithFind(*corpus, 150);
    std::filesystem::remove_all(dir);
}

TEST_F(CallerSearch, TheIndexFollowsAChangedModule) {
    vbide::CodeModule& m = Module("modMain");
    // the two calls, the qualified one, the Dim line, the comment
    ASSERT_EQ(CallerIndex::WholeWordHits(*vbe, m, "DoWork").size(), 5u);
    m.InsertLines(LineOf("modMain", "DoWork 2"), "    x = 1: DoWork 4");
    const auto hits = CallerIndex::WholeWordHits(*vbe, m, "DoWork");
    ASSERT_EQ(hits.size(), 6u);
    EXPECT_EQ(hits[1].column, 12u);
    m.ReplaceLine(LineOf("modMain", "x = 1: DoWork 4"), "    x = 1");
    EXPECT_EQ(CallerIndex::WholeWordHits(*vbe, m, "DoWork").size(), 5u);
}

// The index keeps each word's lines as distances and columns packed in bytes: a word far down a long
// module, after a long run of blanks, or next to a longer word of the same letters is found where Find
// finds it.
TEST_F(CallerSearch, TheIndexKeepsFarLinesAndLongColumnsAsFindReachesThem) {
    vbide::CodeModule& m = Module("modUtil");
    std::string text = "Public Sub FarAway()\r\n    Target = Targets + Target_\r\n";
    for (int i = 0; i < 20000; ++i) text += i % 7000 == 0 ? "    ' Target in a comment\r\n" : "    x = x + 1\r\n";
    text += std::string(300, ' ') + "Target = Target: frmMain.Target = 1: Target.Member = 2\r\n";
    text += std::string(130, ' ') + "ReTarget Target" + std::string(20000, 'a') + " Target\r\nEnd Sub";
    m.InsertLines(m.CountOfLines() + 1, text);
    for (const char* name : {"Target", "Targets", "Target_", "x", "FarAway", "frmMain.Target", "Target.Member",
                             "Member", "ReTarget"}) {
        std::vector<std::pair<long, long>> indexed;
        for (const auto& h : CallerIndex::WholeWordHits(*vbe, m, name))
            indexed.emplace_back(static_cast<long>(h.line), static_cast<long>(h.column));
        EXPECT_EQ(indexed, FindLoop(m, name)) << name;
        EXPECT_FALSE(indexed.empty()) << name;
    }
    // "Target" run into the a's is no whole word: the last hit is the one after them
    EXPECT_EQ(CallerIndex::WholeWordHits(*vbe, m, "Target").back().column, 131u + 15u + 20000u + 1u);
}

// A module written between every two questions answers them from its text until it stands still and is
// indexed again: after each random edit of one of two modules, a random part of the questions (in a
// random order, so that some come while the module's entry is stale and some after it is rebuilt) is
// asked of the index and checked against Find run over the modules as they stand.
TEST_F(CallerSearch, TheIndexAnswersForAModuleThatKeepsChangingAsFindReadsIt) {
    auto addModule = [&](const char* text) -> vbide::CodeModule& {
        auto c = project->VBComponents()->Add(vbide::vbext_ct_StdModule);
        c->CodeModule()->AddFromString(text);
        return *c->CodeModule();
    };
    vbide::CodeModule& first = addModule("Public Sub Alpha()\r\n    Beta = AlphaBeta(x)\r\nEnd Sub");
    vbide::CodeModule& second = addModule("Private Sub Gamma1()\r\n    ' Alpha.Beta\r\nEnd Sub");
    vbide::CodeModule* const modules[] = {&first, &Module("modUtil"), &second};
    CallerIndex::ModuleSet set(*vbe, {modules[0], modules[1], modules[2]});

    const std::vector<std::string> words = {"Alpha", "AlphaBeta", "Beta", "beta", "Beta_", "Gamma1", "x", "DoWork"};
    const std::vector<std::string> separators = {" ", ".", "(", ")", ", ", " = ", " '", ":", "\"", "_"};
    std::vector<std::string> targets = words;
    for (const char* t : {"Alpha.Beta", "frmMain.Alpha", "Me.Gamma1", "Nowhere"}) targets.push_back(t);

    std::mt19937 random(20261217);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    auto line = [&] {
        std::string text(pick(3) * 4, ' ');
        for (std::size_t k = pick(7); k > 0; --k)
            text += words[pick(words.size())] + separators[pick(separators.size())];
        return text;
    };
    auto indexed = [&](const vbide::CodeModule& m, const std::string& target) {
        std::vector<std::pair<long, long>> hits;
        for (const auto& h : CallerIndex::WholeWordHits(*vbe, m, target))
            hits.emplace_back(static_cast<long>(h.line), static_cast<long>(h.column));
        return hits;
    };
    enum class Ask { Hits, MayHold, Holding };
    for (int edit = 0; edit < 400; ++edit) {
        vbide::CodeModule& m = pick(2) == 0 ? first : second;
        const long n = m.CountOfLines();
        const long at = static_cast<long>(pick(static_cast<std::size_t>(n) + 1)) + 1;  // up to n + 1
        switch (n == 0 ? 0 : pick(4)) {
            case 0: m.InsertLines(at, line() + "\r\n" + line()); break;
            case 1: m.DeleteLines(std::min(at, n), 1); break;
            case 2: m.ReplaceLine(std::min(at, n), line()); break;
            default: {
                const long start = std::min(at, n);
                m.ReplaceLines(start, std::min<long>(2, n - start + 1), line() + "\r\n" + line() + "\r\n" + line());
            }
        }
        // what was derived from the module's code before the edit is gone, and stands until the next one
        EXPECT_EQ(CallerIndex::Derived(*vbe, m, "Alpha"), nullptr) << "edit " << edit;
        CallerIndex::Derived(*vbe, m, "Alpha") = std::make_shared<int>(edit);

        std::vector<std::pair<Ask, std::string>> questions;
        for (const auto& t : targets) questions.push_back({Ask::Hits, t});
        for (const auto& w : words) questions.push_back({Ask::MayHold, w}), questions.push_back({Ask::Holding, w});
        std::shuffle(questions.begin(), questions.end(), random);
        questions.resize(1 + pick(questions.size()));
        for (const auto& [ask, target] : questions) {
            switch (ask) {
                case Ask::Hits:
                    for (const vbide::CodeModule* module : {&first, &second})
                        ASSERT_EQ(indexed(*module, target), FindLoop(*module, target))
                            << "edit " << edit << ": " << target;
                    break;
                case Ask::MayHold:
                    for (const vbide::CodeModule* module : {&first, &second})
                        ASSERT_EQ(CallerIndex::MayHold(*vbe, *module, target), !FindLoop(*module, target).empty())
                            << "edit " << edit << ": " << target;
                    break;
                case Ask::Holding: {
                    std::vector<std::size_t> holding;
                    for (std::size_t i = 0; i < std::size(modules); ++i)
                        if (!FindLoop(*modules[i], target).empty()) holding.push_back(i);
                    ASSERT_EQ(set.Holding(target), holding) << "edit " << edit << ": " << target;
                    break;
                }
            }
        }
        const auto kept = CallerIndex::Derived(*vbe, m, "Alpha");
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(*std::static_pointer_cast<int>(kept), edit);
    }
}

// Each IDE keeps the index of its own modules: with the same project open in two IDEs, a pass that ends
// in one (clearing its index) leaves what the other derived from its own, and an IDE that goes takes its
// index, and what was kept beside its entries, with it.
TEST_F(CallerSearch, EachIdeKeepsItsOwnIndex) {
    auto other = vbide::VBE::Create();
    auto otherProject = other->Open(std::string(QP_FIXTURES_DIR) + "/maintenance/Callers/Callers.vbp");
    vbide::CodeModule& mine = Module("modMain");
    vbide::CodeModule& theirs = *otherProject->VBComponents()->Item("modMain")->CodeModule();
    CallerIndex::Derived(*vbe, mine, "DoWork") = std::make_shared<int>(1);
    auto kept = std::make_shared<int>(2);
    const std::weak_ptr<int> watched = kept;
    CallerIndex::Derived(*other, theirs, "DoWork") = std::move(kept);

    CallerIndex::Clear(*vbe);
    EXPECT_EQ(CallerIndex::Derived(*vbe, mine, "DoWork"), nullptr);
    ASSERT_NE(CallerIndex::Derived(*other, theirs, "DoWork"), nullptr);
    EXPECT_EQ(*std::static_pointer_cast<int>(CallerIndex::Derived(*other, theirs, "DoWork")), 2);
    EXPECT_EQ(CallerIndex::WholeWordHits(*other, theirs, "DoWork").size(), 5u);

    otherProject.reset();
    other.reset();
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(CallerIndex::WholeWordHits(*vbe, mine, "DoWork").size(), 5u);
}

// What a search found, as one text: where it searched from, then its rows.
std::string Found(const std::optional<modVBIDEFunctions::CallerSearch>& search) {
    if (!search) return "(failed)";
    std::string text = search->project + "." + search->module + "." + search->procedure + ":";
    for (const auto& r : search->rows)
        text += " " + r.project + "." + r.module + "." + r.procedure + "@" + std::to_string(r.line);
    return text;
}

// A tool that heads every procedure of a module finds all of their callers in one run: each procedure's
// are those its own search from the caret finds, whatever else the run looks for (Public, Private and
// Friend procedures, a form's and a class's, a procedure sought twice), on the fixtures and a corpus
// whose procedures call each other across modules and within them.
TEST_F(CallerSearch, OneRunForAModulesProceduresFindsWhatEachSearchFromTheCaretFinds) {
    vbe->Open(std::string(QP_FIXTURES_DIR) + "/maintenance/Reports/Reports.vbp");
    const auto dir = std::filesystem::temp_directory_path() / ("qp-maintenance-callers-" + std::to_string(::getpid()));
    long lines = 0;
    vb6_corpus::Shape shape{6, 8};
    shape.calls = true;
    vbe->Open(vb6_corpus::Generate(dir, shape, lines));
    std::size_t rows = 0;
    for (const char* declarations : {"0", "1"}) {
        SetOption("srtgkhsdfjh46vsdfgshg", declarations);
        for (const auto& p : *vbe->VBProjects())
            for (const auto& component : *p->VBComponents()) {
                const auto code = component->CodeModule();
                if (!code) continue;
                // the module's procedures in the order of their lines, each with its first line
                std::vector<std::string> names;
                std::vector<long> starts;
                for (long l = 1; l <= code->CountOfLines(); ++l) {
                    long kind = 0;
                    const std::string name = code->ProcOfLine(l, kind);
                    if (!name.empty() && (names.empty() || names.back() != name)) {
                        names.push_back(name);
                        starts.push_back(l);
                    }
                }
                if (names.empty()) continue;
                vbe->SetSelectedVBComponent(component);
                std::vector<std::string> alone;
                for (const long start : starts) {
                    code->CodePane()->SetSelection(start, 1, start, 1);
                    alone.push_back(Found(modVBIDEFunctions::SearchCallers(component, nullptr)));
                }
                names.push_back(names.front());
                alone.push_back(alone.front());
                const auto together = modVBIDEFunctions::SearchCallersOf(component, nullptr, names);
                ASSERT_EQ(together.size(), names.size());
                for (std::size_t i = 0; i < names.size(); ++i) {
                    EXPECT_EQ(Found(together[i]), alone[i]) << p->Name() << "." << component->Name() << "." << names[i];
                    if (together[i]) rows += together[i]->rows.size();
                }
            }
    }
    EXPECT_GT(rows, 100u);  // the runs found callers to agree on
    EXPECT_TRUE(errors.errors.empty());
    std::filesystem::remove_all(dir);
}

// A report over a module's procedures asks in one run whether the module calls each: each answer is the
// one FindCallers gives for that procedure alone (any scope, a procedure asked twice, a name no procedure
// has), on the fixtures and a corpus whose procedures call each other within their modules.
TEST_F(CallerSearch, OneRunOverAModulesProceduresAnswersAsEachScanAlone) {
    vbe->Open(std::string(QP_FIXTURES_DIR) + "/maintenance/Reports/Reports.vbp");
    vbe->Open(std::string(QP_FIXTURES_DIR) + "/maintenance/Callers/Callers.vbp");
    const auto dir = std::filesystem::temp_directory_path() / ("qp-maintenance-calledin-" + std::to_string(::getpid()));
    long lines = 0;
    vb6_corpus::Shape shape{6, 8};
    shape.calls = true;
    vbe->Open(vb6_corpus::Generate(dir, shape, lines));
    std::size_t called = 0, uncalled = 0;
    for (const auto& p : *vbe->VBProjects())
        for (const auto& component : *p->VBComponents()) {
            const auto code = component->CodeModule();
            if (!code) continue;
            std::vector<std::string> names;
            for (const auto& m : *code->Members()) names.push_back(m->Name());
            if (names.empty()) continue;
            names.push_back(names.front());
            names.push_back("NoProcedureHasThisName");
            std::vector<bool> alone;
            for (const std::string& name : names)
                alone.push_back(
                    modVBIDEFunctions::FindCallers(*p, *code, name, false, component->Name(), false, true, nullptr));
            const std::vector<bool> together = modVBIDEFunctions::CalledIn(*p, *code, names, component->Name());
            ASSERT_EQ(together.size(), names.size());
            for (std::size_t i = 0; i < names.size(); ++i) {
                EXPECT_EQ(together[i], alone[i]) << p->Name() << "." << component->Name() << "." << names[i];
                ++(alone[i] ? called : uncalled);
            }
        }
    EXPECT_GT(called, 20u);  // answers of both kinds to agree on
    EXPECT_GT(uncalled, 20u);
    EXPECT_TRUE(errors.errors.empty());
    std::filesystem::remove_all(dir);
}

// A project pass searches once per procedure and keeps what it knows of the projects' modules between
// searches: a module that changes, and one that comes or goes, is searched as it stands.
TEST_F(CallerSearch, ASearchSeesTheModulesAsTheyStandNow) {
    auto modulesOf = [&] {
        CaretOn("modUtil", "DoWork");
        auto search = modVBIDEFunctions::SearchCallers(Component("modUtil"), nullptr);
        std::vector<std::string> rows;
        if (search)
            for (const auto& r : search->rows) rows.push_back(r.module + "." + r.procedure);
        return rows;
    };
    const std::vector<std::string> before = {"modMain.Main", "modMain.Main", "modMain.Main", "modMain.Main"};
    ASSERT_EQ(modulesOf(), before);
    // a module that did not hold the name now calls it
    vbide::CodeModule& worker = Module("clsWorker");
    const long run = worker.ProcBodyLine("Run", vbide::vbext_pk_Proc);
    worker.InsertLines(run + 1, "    DoWork 7");
    std::vector<std::string> changed = before;
    changed.push_back("clsWorker.Run");
    EXPECT_EQ(modulesOf(), changed);
    // a module that comes, and goes again
    auto added = project->VBComponents()->Add(vbide::vbext_ct_StdModule);
    added->CodeModule()->AddFromString("Public Sub Extra()\r\n    DoWork 8\r\nEnd Sub");
    std::vector<std::string> more = changed;
    more.push_back(added->Name() + ".Extra");
    EXPECT_EQ(modulesOf(), more);
    project->VBComponents()->Remove(added);
    added.reset();
    EXPECT_EQ(modulesOf(), changed);
    EXPECT_EQ(modVBIDEFunctions::CallerList(*modVBIDEFunctions::SearchCallers(Component("modUtil"), nullptr)),
              "modMain.Main, modMain.Main, modMain.Main, modMain.Main, clsWorker.Run");
    EXPECT_TRUE(errors.errors.empty());
}

}  // namespace
}  // namespace maintenancetest
