// Code Maintenance run again and again over every module of the fixture projects and of a project in
// the shapes real code bases have (tests/fixtures/vb6/sample): with every task but the line numbers a
// second run changes nothing; with the line numbers too every second run gives the same module, a
// module without numbers comes back byte for byte and no line is numbered twice; and whatever runs,
// every procedure stays in the directive region it began in and every title keeps its End line.
#include <map>

#include "CodeMaintenanceFixture.h"
#include "codereaders/SourceText.h"

namespace maintenancetest {
namespace {

// For each procedure title (in module order): its text and the directive lines outside procedures
// that come before it, as a stack of the regions it lies in ("#If False Then" ... "#Else" ...).
struct Outline {
    std::vector<std::string> titles;
    std::map<std::string, std::vector<std::string>> regions;  // title -> enclosing directive lines
    long ends = 0;                                             // End Sub / Function / Property lines
    bool operator==(const Outline&) const = default;
};

// The line number a line starts with (after any blanks): its digits when a blank or the line's end
// follows them; empty when there is none.
std::string_view NumberOf(std::string_view line) {
    std::string_view t = sourcetext::SkipBlanks(line);
    std::size_t digits = 0;
    while (digits < t.size() && t[digits] >= '0' && t[digits] <= '9') ++digits;
    if (digits < t.size() && t[digits] != ' ') digits = 0;
    return t.substr(0, digits);
}

std::string WithoutNumber(std::string_view line) {
    std::string_view t = sourcetext::SkipBlanks(line);
    return vb::Trim(t.substr(NumberOf(t).size()));
}

// The lines that begin a logical line (continuation lines can begin with a digit).
std::vector<std::string> FirstLines(const std::string& code) {
    std::vector<std::string> out;
    bool continued = false;
    for (const std::string& line : vb::Split(code, "\r\n")) {
        if (!continued) out.push_back(line);
        continued = sourcetext::IsContinued(line);
    }
    return out;
}

bool HasNumbers(const std::string& code) {
    for (const std::string& line : FirstLines(code))
        if (!NumberOf(line).empty()) return true;
    return false;
}

// A line numbered twice ("1       1       x = ...") does not compile.
std::string NumberedTwice(const std::string& code) {
    for (const std::string& line : FirstLines(code))
        if (!NumberOf(line).empty() && !NumberOf(WithoutNumber(line)).empty()) return line;
    return {};
}

Outline OutlineOf(vbide::CodeModule& m) {
    Outline o;
    std::vector<std::string> stack;
    bool inside = false;
    bool continued = false;
    // inside a procedure: the regions opened in it, and whether the region its title stands in went on
    // to its next branch (where the procedure's other title may stand: "#If VBA7 Then" ... "#Else")
    long nested = 0;
    bool nextBranch = false;
    for (long n = 1; n <= m.CountOfLines(); ++n) {
        const std::string code = WithoutNumber(m.Lines(n, 1));
        const bool continues = sourcetext::IsContinued(code);
        if (continued) {
            continued = continues;
            continue;
        }
        continued = continues;
        if (inside && code.starts_with("#")) {
            if (code.starts_with("#If")) ++nested;
            else if (code.starts_with("#End If") && nested > 0) --nested;
            else if (code.starts_with("#End If") && !stack.empty()) stack.pop_back();
            else if (code.starts_with("#Else") && nested == 0) nextBranch = true;
            continue;
        }
        if (auto title = sourcetext::ParseProcedureTitle(code); title && inside && nextBranch) {
            nextBranch = false;  // another title of the open procedure
            continue;
        }
        if (auto title = sourcetext::ParseProcedureTitle(code)) {
            nested = 0;
            nextBranch = false;
            EXPECT_FALSE(inside) << m.Name() << ": a title before the End of the one above, line " << n;
            const std::string key = code.substr(0, code.find('('));
            o.titles.push_back(key);
            o.regions[key] = stack;
            inside = true;
            // a procedure written on one line ends on it: "Public Sub Ping(ByVal a As Long): End Sub"
            if (const auto statements = sourcetext::SplitStatements(code); statements.size() > 1) {
                const std::string last = vb::Trim(statements.back());
                if (last == "End Sub" || last == "End Function" || last == "End Property") {
                    ++o.ends;
                    inside = false;
                }
            }
        } else if (code.starts_with("End Sub") || code.starts_with("End Function") || code.starts_with("End Property")) {
            EXPECT_TRUE(inside) << m.Name() << ": an End without its title, line " << n;
            ++o.ends;
            inside = false;
        } else if (!inside && code.starts_with("#")) {
            if (code.starts_with("#If")) stack.push_back(code);
            else if (code.starts_with("#Else") && !stack.empty()) stack.back() += " / " + code;
            else if (code.starts_with("#End If") && !stack.empty()) stack.pop_back();
        }
    }
    EXPECT_FALSE(inside) << m.Name() << ": the last procedure has no End";
    std::sort(o.titles.begin(), o.titles.end());
    return o;
}

struct Project {
    const char* folder;  // below tests/fixtures
    const char* vbp;
};

const Project kProjects[] = {
    {"maintenance/Maint", "Maint.vbp"},       {"maintenance/Reports", "Reports.vbp"},
    {"maintenance/Comments", "Comments.vbp"}, {"maintenance/Callers", "Callers.vbp"},
    {"editing2/Lines", "Lines.vbp"},          {"app/Compile", "Compile.vbp"},
    {"ide/Recognise", "Recognise.vbp"},       {"vb6/sample", "Quay.vbp"},
};

class RepeatedMaintenance : public CodeMaintenanceTest {
protected:
    // Opens a fresh copy of the fixture project as the IDE's only project.
    void OpenCopy(const Project& p) {
        const fs::path copy = dir_ / "copy";
        fs::remove_all(copy);
        fs::copy(fs::path(QP_FIXTURES_DIR) / p.folder, copy, fs::copy_options::recursive);
        vbe = vbide::VBE::Create();
        project = vbe->Open((copy / p.vbp).string());
        connected.emplace(vbe);
    }
    std::vector<std::shared_ptr<vbide::VBComponent>> CodeComponents() {
        std::vector<std::shared_ptr<vbide::VBComponent>> out;
        for (long i = 1; i <= project->VBComponents()->Count(); ++i) {
            auto c = project->VBComponents()->Item(i);
            if (c->CodeModule() && c->CodeModule()->CountOfLines() > 0) out.push_back(c);
        }
        return out;
    }
    // One module run with every task: line numbers as asked.
    std::string Run(const std::shared_ptr<vbide::VBComponent>& c, bool lineNumbers) {
        vbe->SetSelectedVBComponent(c);
        modCodeMaintainance::Format_Module(vbe, {.comments = true,
                                                 .sort = true,
                                                 .lineNumbers = lineNumbers,
                                                 .indent = true,
                                                 .variablePrefixes = true,
                                                 .unusedVariables = true,
                                                 .calledFrom = true,
                                                 .unusedProcedures = true});
        modCodeMaintainance::CloseReportWindows();
        vbide::CodeModule& m = *c->CodeModule();
        return m.Lines(1, m.CountOfLines());
    }
};

TEST_F(RepeatedMaintenance, ASecondRunChangesNothingAndProceduresKeepTheirRegionsAndEnds) {
    SetOption("CoCh10", "*");
    bool toggledAny = false;
    for (const Project& p : kProjects) {
        OpenCopy(p);
        for (const auto& c : CodeComponents()) {
            SCOPED_TRACE(std::string(p.folder) + "/" + c->Name());
            const Outline before = OutlineOf(*c->CodeModule());
            const std::string once = Run(c, false);
            EXPECT_EQ(OutlineOf(*c->CodeModule()), before);
            EXPECT_EQ(Run(c, false), once) << "the second run changed the module";
            // with the line numbers: the first toggle numbers the module (or takes its own numbers away),
            // and from then on every second toggle gives the same module
            std::vector<std::string> toggled;
            for (int run = 0; run < 4; ++run) {
                toggled.push_back(Run(c, true));
                EXPECT_EQ(OutlineOf(*c->CodeModule()), before) << "toggle " << run + 1;
                EXPECT_EQ(NumberedTwice(toggled.back()), "") << "toggle " << run + 1;
            }
            toggledAny = toggledAny || toggled[0] != once;
            if (!HasNumbers(once)) {
                EXPECT_EQ(toggled[1], once) << "taking the numbers away gave another module";
            }
            EXPECT_EQ(toggled[2], toggled[0]) << "the third toggle differs from the first";
            EXPECT_EQ(toggled[3], toggled[1]) << "the fourth toggle differs from the second";
        }
    }
    EXPECT_TRUE(toggledAny) << "the line numbers never came";
    EXPECT_TRUE(errors.errors.empty());
}

}  // namespace
}  // namespace maintenancetest
