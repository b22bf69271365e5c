// Names resolved by scope: what each name of a small project's code names, as the language has it
// (locals over module names over public ones, members of other objects never ours, With targets, named
// arguments, the event procedures of any control of a designer).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/CodePage.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/Names.h"

namespace {

using namespace vbide::code_Names;

// One module of the sample project as plain text. Its lines are counted from 0, because the
// resolver's line callback indexes `lines` directly; the numbers in expectations such as
// "5:List=L" count the same way.
struct Module {
    std::string name;
    vbide::vbext_ComponentType kind;
    std::vector<std::string> lines;
    std::vector<std::string> controls = {};  // "Name" or "Name()" for an array
};

// Keeps the text the resolver reads through callbacks: each callback points at an element of
// `views`, whose string_views point into the strings of `modules`. Members are built in the order
// declared and destroyed in reverse, so `resolver` has to stay last: Make() reads `modules` and
// fills `views` while the resolver is being built. The addresses are raw, so they hold only while
// the elements of both vectors stay where they are.
struct Project {
    std::vector<Module> modules;
    std::vector<std::vector<std::string_view>> views;
    Resolver resolver;

    explicit Project(std::vector<Module> m) : modules(std::move(m)), resolver(Make()) {}

    std::vector<ModuleText> Texts() {
        std::vector<ModuleText> out;
        views.clear();
        // All views are filled before the second loop takes the address of one. In a single loop,
        // a later emplace_back could move the inner vectors and leave the earlier callbacks with
        // dangling pointers.
        for (const Module& m : modules) {
            views.emplace_back(m.lines.begin(), m.lines.end());
        }
        for (std::size_t i = 0; i < modules.size(); ++i) {
            ModuleText t;
            t.name = modules[i].name;
            t.kind = modules[i].kind;
            t.projectName = "Sample";
            t.count = static_cast<long>(modules[i].lines.size());
            // The pointer is captured by value and followed at each call, so a callback sees
            // whatever its view holds at that moment. A test can therefore swap the text by
            // assigning to views[m] in place, without handing the resolver a new callback.
            const auto* lines = &views[i];
            t.line = [lines](long l) { return (*lines)[l]; };
            for (const std::string& c : modules[i].controls) {
                Control control;
                // "Label1()" ends with the brackets, so isArray is true and the last two
                // characters are cut, leaving the name "Label1". "Text1" is taken as it stands.
                control.isArray = c.ends_with("()");
                control.name = control.isArray ? c.substr(0, c.size() - 2) : c;
                t.controls.push_back(control);
            }
            out.push_back(std::move(t));
        }
        return out;
    }
    Resolver Make() { return Resolver(Texts()); }

    // Each name of the module as "line:name=meaning": L local, D:Module.name declared, C:Module a module,
    // K:Module.control a control, M member, A named argument, B label, U unknown; "+" when it declares,
    // "T" in front where it names a type.
    std::vector<std::string> Names(std::size_t module, long first = 0, long last = -1) const {
        std::vector<std::string> out;
        resolver.Resolve(module, [&](const Use& u) {
            std::string s = std::to_string(u.token->line) + ":" + std::string(u.name) + "=";
            if (u.inType) s += "T";
            // u.declaration is followed only for Declared and u.control only for Control, so a use
            // of another meaning may leave them unset. u.module is an index into `modules`, and so
            // names the module that declares or holds the thing, which need not be the module
            // being read.
            switch (u.meaning) {
                case Meaning::Local: s += "L"; break;
                case Meaning::Declared: s += "D:" + modules[u.module].name + "." + u.declaration->name; break;
                case Meaning::Component: s += "C:" + modules[u.module].name; break;
                case Meaning::Project: s += "P"; break;
                case Meaning::Control: s += "K:" + modules[u.module].name + "." + u.control->name; break;
                case Meaning::Member: s += "M"; break;
                case Meaning::NamedArgument: s += "A"; break;
                case Meaning::Label: s += "B"; break;
                case Meaning::Unknown: s += "U"; break;
            }
            if (u.declares) s += "+";
            out.push_back(s);
        }, first, last);
        return out;
    }
};

// The blank after each entry marks its end. Searching for "5:List=L " finds the use of a local but
// not the declaring entry "5:List=L+ ".
std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += x + " ";
    return s;
}

constexpr auto kForm = vbide::vbext_ct_VBForm;
constexpr auto kBas = vbide::vbext_ct_StdModule;
constexpr auto kCls = vbide::vbext_ct_ClassModule;

// The modules are addressed by position: 0 Form1, 1 FrmOther, 2 Test, 3 clsOrder, 4 modWith, 5
// modTypes, 6 Tally. The tests also name lines by their position in each list, so a module or line
// put in the middle shifts the expectations after it; additions belong at the end. Several names
// clash on purpose: Text1 is a control of two forms, Test and Tally are both a module and a
// procedure, and Off is a public variable as well as a field of tPair.
std::vector<Module> Sample() {
    return {
        {"Form1", kForm,
         {"Option Explicit",
          "Private mCount As Long",
          "Private WithEvents sck As Winsock",
          "Private Sub Text1_Change()",
          "    Dim List As String",
          "    List = Text1.Text & Combo1.List(0)",
          "    Me.Text1.Text = \"Text1\" ' Text1 here",
          "    With Me",
          "        .Text1.SelStart = 0",
          "        With lblBig",
          "            .Left = .Top",
          "        End With",
          "    End With",
          "End Sub",
          "Private Sub cmd_OK_Click()",
          "    Connect h, p, UseTls:=IsSecure()",
          "    mCount = -Off + Test.Test",
          "    Label1(1).Caption = FrmOther.Text1.Text",
          "End Sub"},
         {"Text1", "Combo1", "lblBig", "cmd", "cmd_OK", "Label1()"}},
        {"FrmOther", kForm, {"Public Sub Refresh()", "End Sub"}, {"Text1"}},
        {"Test", kBas,
         {"Public Off As Long", "Public Function IsSecure() As Boolean", "End Function", "Public Sub Test()",
          "End Sub", "Public Sub Connect(h, p, Optional UseTls As Boolean)", "    Sample.Form1.Text1.Text = \"\"",
          "    With Form1", "        .Text1.Text = UseTls", "    End With", "End Sub", "Public Function Tally() As Long",
          "End Function"}},
        {"clsOrder", kCls,
         {"Public Event Refresh()", "Public Total As Currency", "Public Sub Post(ByVal o As clsOrder)",
          "    Dim other As clsOrder", "    other.Total = o.Total", "    RaiseEvent Refresh", "End Sub"}},
        {"modWith", kBas,
         {"Public Sub Fill(ByVal o As clsOrder, _", "    ByVal n As Long)", "    Dim t As Currency", "    With o",
          "        .Total = n", "        t = .Total + _", "            .Total", "    End With", "    With Form1",
          "        With .Text1", "            .Text = CStr(t)", "        End With", "        .Combo1.Tag = 1",
          "    End With", "    o.Post o", "End Sub"}},
        {"modTypes", kBas,
         {"Private Type tPair", "    Off As clsOrder", "End Type", "' eSize: Small, Large", "Public Enum eSize",
          "    Small = 1", "    Large = Small + 1", "End Enum", "Private mPair As tPair, _", "    mSize As eSize",
          "Public Sub Size()", "    mSize = Large", "    Tally.Tally", "End Sub", "' Off"}},
        {"Tally", kBas, {"Public Sub Tally()", "End Sub"}},
    };
}

TEST(CodeNames, EachNameNamesWhatTheLanguageSays) {
    const Project p(Sample());
    const struct {
        const char* behaviour;
        std::size_t module;
        std::vector<std::string> holds;
        std::vector<std::string> lacks = {};
    } cases[] = {
        {"ALocalShadowsAControlsMember", 0, {"4:List=L+", "5:List=L", "5:Text1=K:Form1.Text1", "5:Text=M", "5:Combo1=K:Form1.Combo1"},
         {"5:List=K"}},
        {"AMemberOfAnotherControlIsNoneOfOurs", 0, {"5:List=M"}},
        {"MeReachesTheFormsControlsAndNoStringOrCommentIsAName", 0, {"6:Text1=K:Form1.Text1"}, {"6:Text1=K:Form1.Text1 6:Text1"}},
        {"AWithOnTheFormReachesItsControls", 0, {"8:Text1=K:Form1.Text1", "8:SelStart=M"}},
        {"ANestedWithReachesItsOwnTarget", 0, {"9:lblBig=K:Form1.lblBig", "10:Left=M", "10:Top=M"}},
        {"ANamedArgumentsNameIsNoVariableAndItsValueIsAUse", 0, {"15:UseTls=A", "15:IsSecure=D:Test.IsSecure", "15:Connect=D:Test.Connect"}},
        {"AUnaryMinusAndAModuleOfItsProceduresName", 0, {"16:Off=D:Test.Off", "16:Test=C:Test", "16:Test=D:Test.Test"}},
        {"AModuleOfAValueFunctionsNameBeforeADot", 5, {"12:Tally=C:Tally", "12:Tally=D:Tally.Tally"}},
        {"AnArraysElementAndAnotherFormsControl", 0,
         {"17:Label1=K:Form1.Label1", "17:Caption=M", "17:FrmOther=C:FrmOther", "17:Text1=K:FrmOther.Text1"}},
        {"AWithEventsVariableIsDeclared", 0, {"2:sck=D:Form1.sck+", "2:Winsock=TU"}},
        {"AnotherModuleReachesTheFormsControl", 2, {"6:Sample=P", "6:Form1=C:Form1", "6:Text1=K:Form1.Text1", "8:Text1=K:Form1.Text1", "8:UseTls=L"}},
        {"AParameterDeclares", 2, {"5:UseTls=L+", "5:Connect=D:Test.Connect+"}},
        {"AVariableOfOurClassReachesItsPublicMembers", 3,
         {"2:o=L+", "2:clsOrder=TC:clsOrder", "4:other=L", "4:Total=D:clsOrder.Total", "5:Refresh=D:clsOrder.Refresh"}},
        {"AnEventsDeclarationDeclares", 3, {"0:Refresh=D:clsOrder.Refresh+"}},
    };
    for (const auto& c : cases) {
        const std::string names = Joined(p.Names(c.module));
        // An expected entry is searched with its closing blank, so its meaning must match to the
        // end. A forbidden one is searched as a bare prefix: "5:List=K" rules out a control of any
        // module. A failure prints the full list of entries, which shows what the name resolved to
        // instead.
        for (const auto& h : c.holds) EXPECT_NE(names.find(h + " "), std::string::npos) << c.behaviour << ": " << h << "\n" << names;
        for (const auto& l : c.lacks) EXPECT_EQ(names.find(l), std::string::npos) << c.behaviour << ": " << l << "\n" << names;
    }
}

// A line read alone (with its logical line, from the With block or the title it needs and no further)
// names what it names in a reading of the whole module.
TEST(CodeNames, ALineReadAloneNamesWhatTheWholeModuleReadNames) {
    // Compares two ways of asking for the same line. Names(m, l, l) has to find the enclosing
    // title, With block or Type by itself, whereas the whole reading has passed them on its way.
    // Every line of every sample module goes through this, so a new sample line is covered as soon
    // as it is added.
    const Project p(Sample());
    for (std::size_t m = 0; m < p.modules.size(); ++m) {
        const std::vector<std::string> whole = p.Names(m);
        for (long l = 0; l < static_cast<long>(p.modules[m].lines.size()); ++l) {
            const auto onLine = [&](const std::vector<std::string>& names) {
                std::vector<std::string> out;
                for (const std::string& n : names)
                    if (n.starts_with(std::to_string(l) + ":")) out.push_back(n);
                return out;
            };
            EXPECT_EQ(Joined(onLine(p.Names(m, l, l))), Joined(onLine(whole))) << p.modules[m].name << " line " << l;
        }
    }
    EXPECT_NE(Joined(p.Names(4, 6, 6)).find("6:Total=D:clsOrder.Total "), std::string::npos);
    EXPECT_NE(Joined(p.Names(4, 10, 10)).find("10:Text=M "), std::string::npos);
    // Off stands inside a Type block, so it declares a field ("M+") and does not name the public
    // variable Off of module Test. Read alone, the line can tell this only from the `Private Type`
    // line above it.
    EXPECT_NE(Joined(p.Names(5, 1, 1)).find("1:Off=M+ "), std::string::npos);
    EXPECT_NE(Joined(p.Names(5, 6, 6)).find("6:Small=D:modTypes.Small "), std::string::npos);
    // mSize is on the second physical line of the declaration that starts with `Private mPair As
    // tPair, _`. Without the line before it, nothing would show that it declares a module
    // variable.
    EXPECT_NE(Joined(p.Names(5, 9, 9)).find("9:mSize=D:modTypes.mSize+ "), std::string::npos);
}

// Names are resolved across modules, so a change in Test must show in Form1 too. The first check
// establishes that IsSecure resolves before the rename; otherwise the later "U" would prove
// nothing.
TEST(CodeNames, AChangedModuleIsReadAgainWithItsPublicNames) {
    Project p(Sample());
    EXPECT_NE(Joined(p.Names(0)).find("15:IsSecure=D:Test.IsSecure "), std::string::npos);
    // Test's function is renamed: the form's call names nothing of ours now, and the new name is public
    p.modules[2].lines[1] = "Public Function IsSafe() As Boolean";
    p.modules[0].lines[15] = "    Connect h, p, UseTls:=IsSecure() Or IsSafe()";
    for (std::size_t m : {0U, 2U}) {
        // Assigning a string can move or shorten its characters, so the old string_views may no
        // longer be used. They are taken again before CodeChanged, since the resolver may read
        // through the callback from then on. assign() works on the inner vector and leaves it at
        // its address, which the callback holds.
        p.views[m].assign(p.modules[m].lines.begin(), p.modules[m].lines.end());
        p.resolver.CodeChanged(m, static_cast<long>(p.modules[m].lines.size()));
    }
    const std::string names = Joined(p.Names(0));
    EXPECT_NE(names.find("15:IsSecure=U "), std::string::npos) << names;
    EXPECT_NE(names.find("15:IsSafe=D:Test.IsSafe "), std::string::npos) << names;
    // a control the designer loses is none of its names
    p.resolver.SetControls(0, {Control{"Combo1", "", false}});
    const std::string after = Joined(p.Names(0));
    EXPECT_NE(after.find("5:Text1=U "), std::string::npos) << after;
    EXPECT_NE(after.find("5:Combo1=K:Form1.Combo1 "), std::string::npos) << after;
}

// The split is at the last underscore: "cmd_OK_Click" belongs to cmd_OK, although the form also
// has a control named cmd. The match ignores case and gives the control's own spelling, so
// "text1_KeyPress" answers "Text1". There is no control for sck, a WithEvents variable, nor for
// the form's own Form_Load.
TEST(CodeNames, AnEventProcedureBelongsToTheControlBeforeItsLastUnderscore) {
    const Project p(Sample());
    const struct {
        std::string_view procedure;
        const char* control;
    } cases[] = {
        {"Text1_Change", "Text1"}, {"cmd_OK_Click", "cmd_OK"}, {"sck_DataArrival", nullptr},
        {"Form_Load", nullptr},    {"Label1_Click", "Label1"}, {"text1_KeyPress", "Text1"},
    };
    for (const auto& c : cases) {
        const Control* control = p.resolver.EventControlOf(0, c.procedure);
        // A null answer is compared as an empty name, so a case with nullptr expects that no
        // control was found.
        EXPECT_EQ(control ? control->name : "", c.control ? c.control : "") << c.procedure;
    }
}

// Reads one module straight through ModuleNames, with no resolver. A Type is listed but its field
// x is not, while the members of an Enum are listed beside it. Property Get and Let give two
// entries called Name, and mDebug appears twice because both branches of the #If are read.
TEST(CodeNames, TheModulesDeclarationsAreReadWithTheirProcedures) {
    const std::vector<std::string_view> lines = {
        "Private Type tPoint", "    x As Long", "End Type", "Public Enum eColour", "    Red = 1", "    Green", "End Enum",
        "Private Declare Function GetTickCount Lib \"kernel32\" () As Long", "Dim a As Long, b(1 To 2) As String, c",
        "Public Property Get Name() As String", "    Static n As Long", "End Property",
        "Public Property Let Name(ByVal v As String)", "End Property", "Private Sub lbl\xa6\x57_Click()", "End Sub",
        "#If DEBUG Then", "Private mDebug As Boolean", "#Else", "Private mDebug As Long", "#End If"};
    // In code page 950 the byte pair \xa6\x57 is one character, so the second byte must not be
    // read as a letter W of its own. With the right page, `lbl\xa6\x57_Click` comes out as a
    // single name.
    const ModuleNames names(*vb::CodePage::Find("950"), static_cast<long>(lines.size()), [&](long i) { return lines[i]; });
    std::string all;
    for (const Declaration& d : names.Declarations()) all += d.name + "/" + std::to_string(static_cast<int>(d.kind)) + " ";
    // The number after the slash is the numeric value of the declaration's kind. Reordering that
    // enum changes this text even when the reading is right.
    EXPECT_EQ(all,
              "tPoint/5 eColour/6 Red/7 Green/7 GetTickCount/3 a/0 b/0 c/0 Name/2 Name/2 lbl\xa6\x57_Click/2 mDebug/0 "
              "mDebug/0 ");
    ASSERT_EQ(names.Procedures().size(), 3U);
    EXPECT_EQ(names.Procedures()[0].title, 9);
    EXPECT_EQ(names.Procedures()[0].end, 11);
    ASSERT_EQ(names.Procedures()[0].locals.size(), 1U);
    EXPECT_EQ(names.Procedures()[0].locals[0].name, "n");
    // A parameter counts among the locals: the Let has no Dim, and its one local is `ByVal v As
    // String`.
    EXPECT_EQ(names.Procedures()[1].locals[0].type, "String");
    EXPECT_EQ(names.ProcedureAt(10), &names.Procedures()[0]);
    EXPECT_EQ(names.ProcedureAt(8), nullptr);
}

// What a module's names hold, line numbers and all.
std::string Described(const ModuleNames& names) {
    std::string out;
    for (const Declaration& d : names.Declarations())
        out += d.name + "/" + std::to_string(static_cast<int>(d.kind)) + "@" + std::to_string(d.line) + ":" +
               std::to_string(d.column) + " ";
    for (const Procedure& p : names.Procedures()) {
        out += "[" + std::to_string(p.title) + "-" + std::to_string(p.titleLast) + "-" + std::to_string(p.end);
        for (const Span& b : p.withs) out += " w" + std::to_string(b.first) + "-" + std::to_string(b.last);
        for (const Declaration& d : p.locals) out += " " + d.name + "@" + std::to_string(d.line) + ":" + std::to_string(d.column);
        out += "] ";
    }
    return out;
}

// A tool's edits, one after another: the resolver follows the lines that move (a header above a title,
// a statement in a body, a comment replaced) with the names it read, and reads again after any other
// edit; either way its names are those a fresh reading of the module gives.
TEST(CodeNames, LinesThatMoveKeepTheNamesAsReadingAgainWould) {
    // CodeModule counts lines from 1 and the resolver from 0, so each crossing between them adds
    // or takes away one. The text is inserted before the resolver is built, and `seen` is taken
    // after that, so the first move asked for is that of the first edit.
    vbide::CodeModule module;
    module.InsertLines(1, "Option Explicit\r\nPrivate mlngCount As Long\r\nPublic Enum eColour\r\n    Red = 1\r\n"
                          "End Enum\r\n\r\nPublic Sub Add(ByVal n As Long)\r\n    Dim i As Long\r\n    i = n\r\n"
                          "    mlngCount = mlngCount + _\r\n        i\r\nEnd Sub\r\n\r\n' Total\r\n"
                          "Public Function Total() As Long\r\n    Total = mlngCount\r\nEnd Function");
    std::vector<ModuleText> texts(1);
    texts[0].name = "modCount";
    texts[0].count = module.CountOfLines();
    texts[0].line = [&module](long l) { return module.Line(l + 1); };
    Resolver resolver(std::move(texts));
    (void)resolver.NamesOf(0);
    std::uint64_t seen = module.ChangeCount();

    // the line that is `text` after its blanks given other blanks in front
    const auto indent = [&](std::string_view text, std::string_view blanks) {
        for (long l = 1; l <= module.CountOfLines(); ++l) {
            const std::string line = module.Lines(l, 1);
            const std::size_t at = line.find_first_not_of(' ');
            // A line of blanks has no first character and is passed over. The rest must match in
            // full, so "i" finds the continuation line that holds just `i` and not `i = n`.
            if (at == std::string::npos || line.compare(at, std::string::npos, text) != 0) continue;
            module.ReplaceLine(l, std::string(blanks) + line.substr(at));
            return;
        }
        // Without this, a text that matches nothing would leave the module as it was, and the case
        // would pass without testing an edit.
        ADD_FAILURE() << "no line " << text;
    };
    const struct {
        const char* behaviour;
        std::function<void()> edit;
        bool followed;  // the names read before move with the lines
    } edits[] = {
        {"AHeaderAboveATitle", [&] { module.InsertLines(7, "'****\r\n'* Called From : Main\r\n'****"); }, true},
        {"AStatementInABody", [&] { module.InsertLines(12, "    On Error GoTo Failed"); }, true},
        {"AStatementRightAboveTheEnd", [&] { module.InsertLines(16, "Failed:\r\n    Err.Raise 5"); }, true},
        {"ACommentReplacedByTwo", [&] { module.ReplaceLine(8, "'* Called From : Main\r\n'*               Other"); }, true},
        {"AStatementReplacedInABody", [&] { module.ReplaceLine(13, "    If n = 0 Then Exit Sub"); }, true},
        {"HeaderLinesTakenOut", [&] { module.DeleteLines(7, 2); }, true},
        {"AStatementTakenOutOfABody", [&] { module.DeleteLines(11, 1); }, true},
        {"ACommentAtTheEnd", [&] { module.InsertLines(module.CountOfLines() + 1, "' the end"); }, false},
        {"ADeclaration", [&] { module.InsertLines(3, "Private mstrName As String"); }, false},
        {"AnEnumMember", [&] { module.InsertLines(6, "    Green"); }, false},
        {"ALocal", [&] { module.InsertLines(13, "    Dim j As Long"); }, false},
        {"AWith", [&] { module.InsertLines(13, "    With Me"); }, false},
        {"AStatementBelowTheWith", [&] { module.InsertLines(14, "        .Tag = 1"); }, true},
        {"ItsEnd", [&] { module.InsertLines(15, "    End With"); }, false},
        {"TheWithBlockTakenOut", [&] { module.DeleteLines(13, 3); }, false},
        {"ACommentInAContinuedStatement", [&] { module.InsertLines(16, "' inside"); }, false},
        {"ATitleTakenOut", [&] { module.DeleteLines(11, 1); }, false},
        {"ACommentAboveTheTitleAgain", [&] { module.InsertLines(1, "' first"); }, true},
        {"ADeclarationIndented", [&] { indent("Private mlngCount As Long", "  "); }, true},
        {"ATitleIndented", [&] { indent("Public Function Total() As Long", "    "); }, true},
        {"ATitleOutdented", [&] { indent("Public Function Total() As Long", ""); }, true},
        {"ALocalIndented", [&] { indent("Dim i As Long", "            "); }, true},
        {"TheLineAfterAContinuationIndented", [&] { indent("i", ""); }, true},
    };
    for (const auto& e : edits) {
        e.edit();
        std::vector<vbide::CodeModule::LinesMove> moves;
        std::vector<LineMove> lineMoves;
        // MovesSince gives false when the log cannot account for the changes since `seen`; the
        // resolver is then told of the change without moves. A list of moves is no promise that
        // they are followed: the cases marked false expect a new reading either way.
        if (module.MovesSince(seen, moves)) {
            for (const auto& m : moves) lineMoves.push_back({m.line - 1, m.count, m.anywhere, m.shift});
            resolver.CodeChanged(0, module.CountOfLines(), &lineMoves);
        } else {
            resolver.CodeChanged(0, module.CountOfLines());
        }
        seen = module.ChangeCount();
        const ModuleNames fresh(vb::CodePage::Windows1252(), module.CountOfLines(),
                                [&](long l) { return module.Line(l + 1); });
        // The count is taken after CodeChanged and before NamesOf, because a module that needs
        // reading again is read when its names are asked for. Taken after NamesOf, it would
        // already include that reading and `followed` would look true for each edit.
        const std::size_t read = resolver.ModulesRead();
        EXPECT_EQ(Described(resolver.NamesOf(0)), Described(fresh)) << e.behaviour;
        EXPECT_EQ(resolver.ModulesRead() == read, e.followed) << e.behaviour;
    }
    // a change the log no longer holds is none to follow
    std::vector<vbide::CodeModule::LinesMove> moves;
    for (int k = 0; k < 600; ++k) module.InsertLines(1, "'");
    EXPECT_FALSE(module.MovesSince(seen, moves));
    EXPECT_TRUE(module.MovesSince(module.ChangeCount() - 1, moves));
    ASSERT_EQ(moves.size(), 1U);
    EXPECT_EQ(moves[0].line, 1);
    EXPECT_EQ(moves[0].count, 1);
}

}  // namespace
