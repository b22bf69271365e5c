// A synthetic VB6 project of a chosen size for the benchmarks: standard modules, classes and forms
// with declarations, commented procedures, property pairs, continued titles and member attributes,
// written with CR LF as the IDE writes them. Deterministic for a given size.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace vb6_corpus {

struct Shape {
    int components = 200;         // modules, classes and forms in turn
    int proceduresPerComponent = 285;  // about 17.5 lines each: ~1M lines in all
    // Calls between the procedures: each Public Function calls mod0's first one, each second Private Sub
    // the Sub before it, and the other Private Subs a method of the class cls1 through a typed local and
    // in a With block (about 19.5 lines a procedure then).
    bool calls = false;
    // Controls on each form beyond its OK button (labels, text boxes and buttons in turn, each with its
    // caption or text, place, size and tab index); 0 keeps the forms as small as they always were.
    int controlsPerForm = 0;
    // Each procedure's banner comment above it and its error handler; without them the Auto Coder has
    // both to write for every procedure.
    bool headersAndHandlers = true;
};

// The size of the real application the whole-project passes were first measured on: 539 components
// (540 files with the project file) of about 780 lines each, 420,000 lines in all, its procedures calling
// each other and its forms with a few dozen controls.
inline Shape Application() {
    Shape shape;
    shape.components = 539;
    shape.proceduresPerComponent = 36;
    shape.calls = true;
    shape.controlsPerForm = 40;
    return shape;
}

inline void Put(std::string& out, const std::string& line) {
    out += line;
    out += "\r\n";
}

inline std::string Procedures(int component, int count, bool calls = false, bool headersAndHandlers = true) {
    std::string out;
    for (int p = 0; p < count; ++p) {
        const std::string n = "Proc" + std::to_string(component) + "_" + std::to_string(p);
        Put(out, "");
        if (headersAndHandlers) {
            Put(out, "'*******************************************************************");
            Put(out, "' " + n + ": what it does, in a few words");
            Put(out, "'*******************************************************************");
        }
        switch (p % 4) {
            case 0:
                Put(out, "Public Function " + n + "(ByVal a As Long, _");
                Put(out, "                ByVal b As String) As Long");
                Put(out, "Attribute " + n + ".VB_Description = \"Computes " + n + "\"");
                break;
            case 1:
                Put(out, "Public Property Get " + n + "() As Long");
                Put(out, "    " + n + " = m_Value");
                Put(out, "End Property");
                Put(out, "");
                Put(out, "Public Property Let " + n + "(ByVal v As Long)");
                break;
            default:
                Put(out, "Private Sub " + n + "(ByRef items() As String)");
                break;
        }
        if (headersAndHandlers) Put(out, "    On Error GoTo ErrHandler");
        Put(out, "    Dim i As Long, s As String");
        if (calls) {
            const std::string previous = "Proc" + std::to_string(component) + "_" + std::to_string(p - 1);
            switch (p % 4) {
                case 0:
                    if (component != 0 || p != 0) Put(out, "    i = Proc0_0(i, s)");
                    break;
                case 2:
                    Put(out, "    Dim objWorker As New cls1");
                    Put(out, "    objWorker.Proc1_0 i, s");
                    Put(out, "    With objWorker");
                    Put(out, "        .Proc1_4 i, s");
                    Put(out, "    End With");
                    break;
                case 3: Put(out, "    " + previous + " items"); break;
                default: break;
            }
        }
        Put(out, "    For i = LBound(items) To UBound(items)");
        Put(out, "        s = s & items(i) & vbCrLf ' gather");
        Put(out, "        If Len(s) > 1000 Then Exit For");
        Put(out, "    Next i");
        Put(out, "    Debug.Print \"done: \" & s");
        if (headersAndHandlers) {
            Put(out, "    Exit " + std::string(p % 4 == 0 ? "Function" : p % 4 == 1 ? "Property" : "Sub"));
            Put(out, "ErrHandler:");
            Put(out, "    Err.Raise Err.Number, \"" + n + "\", Err.Description");
        }
        Put(out, std::string(p % 4 == 0 ? "End Function" : p % 4 == 1 ? "End Property" : "End Sub"));
    }
    return out;
}

// The extra controls of a form, as the IDE writes them.
inline std::string FormControls(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        const char* kinds[] = {"Label", "TextBox", "CommandButton"};
        const std::string kind = kinds[i % 3];
        const std::string name = (i % 3 == 0 ? "lbl" : i % 3 == 1 ? "txt" : "cmd") + std::string("Item") + n;
        Put(out, "   Begin VB." + kind + " " + name + " ");
        if (i % 3 == 1) Put(out, "      Text            =   \"Text " + n + "\"");
        else Put(out, "      Caption         =   \"Caption " + n + "\"");
        Put(out, "      Height          =   315");
        Put(out, "      Left            =   " + std::to_string(120 + (i % 10) * 1200));
        Put(out, "      TabIndex        =   " + std::to_string(i + 1));
        Put(out, "      Top             =   " + std::to_string(120 + (i / 10) * 400));
        Put(out, "      Width           =   1095");
        Put(out, "   End");
    }
    return out;
}

inline std::string Declarations() {
    std::string out;
    Put(out, "Option Explicit");
    Put(out, "Private m_Value As Long");
    Put(out, "Private m_Name As String, m_Items() As String");
    Put(out, "Private Const MODULE_NAME As String = \"x\"");
    Put(out, "Private Declare Function GetTickCount Lib \"kernel32\" () As Long");
    return out;
}

// Writes <dir>/Corpus.vbp and its components; gives the path of the project file and the number of
// code lines through `lines`.
inline std::string Generate(const std::filesystem::path& dir, const Shape& shape, long& lines) {
    std::filesystem::create_directories(dir);
    std::string vbp;
    Put(vbp, "Type=Exe");
    Put(vbp, "Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#..\\..\\..\\Windows\\System32\\stdole2.tlb#OLE Automation");
    lines = 0;
    for (int c = 0; c < shape.components; ++c) {
        std::string name, file, text;
        switch (c % 3) {
            case 0:
                name = "mod" + std::to_string(c);
                file = name + ".bas";
                Put(text, "Attribute VB_Name = \"" + name + "\"");
                Put(vbp, "Module=" + name + "; " + file);
                break;
            case 1:
                name = "cls" + std::to_string(c);
                file = name + ".cls";
                Put(text, "VERSION 1.0 CLASS");
                Put(text, "BEGIN");
                Put(text, "  MultiUse = -1  'True");
                Put(text, "END");
                Put(text, "Attribute VB_Name = \"" + name + "\"");
                Put(text, "Attribute VB_GlobalNameSpace = False");
                Put(text, "Attribute VB_Creatable = True");
                Put(text, "Attribute VB_PredeclaredId = False");
                Put(text, "Attribute VB_Exposed = False");
                Put(vbp, "Class=" + name + "; " + file);
                break;
            default:
                name = "frm" + std::to_string(c);
                file = name + ".frm";
                Put(text, "VERSION 5.00");
                Put(text, "Begin VB.Form " + name + " ");
                Put(text, "   Caption         =   \"" + name + "\"");
                Put(text, "   ClientHeight    =   3195");
                Put(text, "   Begin VB.CommandButton cmdOK ");
                Put(text, "      Caption         =   \"OK\"");
                Put(text, "   End");
                text += FormControls(shape.controlsPerForm);
                Put(text, "End");
                Put(text, "Attribute VB_Name = \"" + name + "\"");
                Put(text, "Attribute VB_GlobalNameSpace = False");
                Put(text, "Attribute VB_Creatable = False");
                Put(text, "Attribute VB_PredeclaredId = True");
                Put(text, "Attribute VB_Exposed = False");
                Put(vbp, "Form=" + file);
                break;
        }
        std::string code = Declarations() + Procedures(c, shape.proceduresPerComponent, shape.calls, shape.headersAndHandlers);
        for (char ch : code)
            if (ch == '\n') ++lines;
        text += code;
        std::ofstream(dir / file, std::ios::binary) << text;
    }
    Put(vbp, "Startup=\"Sub Main\"");
    Put(vbp, "Name=\"Corpus\"");
    std::string path = (dir / "Corpus.vbp").string();
    std::ofstream(path, std::ios::binary) << vbp;
    return path;
}

// The name and file of the project's component c, as Generate writes them.
inline std::string ComponentName(int c) { return (c % 3 == 0 ? "mod" : c % 3 == 1 ? "cls" : "frm") + std::to_string(c); }
inline std::string ComponentFile(int c) { return ComponentName(c) + (c % 3 == 0 ? ".bas" : c % 3 == 1 ? ".cls" : ".frm"); }

// The tasks of Code Maintenance, as its list names them.
inline const std::vector<std::string>& MaintenanceTasks() {
    static const std::vector<std::string> tasks = {"Indent Code",
                                                   "Comments",
                                                   "Sort Procedures",
                                                   "Invert LineNumbers",
                                                   "Report on Variable Prefixes",
                                                   "Report on Unused Variables",
                                                   "Update 'Called From' Header Field",
                                                   "Report on Unused Procedures"};
    return tasks;
}

// The script of Code Maintenance on the project with the tasks `checked` ticked and the others not.
inline std::vector<std::string> MaintenanceSteps(const std::vector<std::string>& checked) {
    std::vector<std::string> steps = {"click \"Add-Ins/Code Maintenance\"", "choose cboType Project"};
    for (const std::string& task : MaintenanceTasks()) {
        const bool on = std::find(checked.begin(), checked.end(), task) != checked.end();
        steps.push_back(std::string(on ? "check" : "uncheck") + " lvwOptions \"" + task + "\"");
    }
    steps.push_back("press cmdOK");
    return steps;
}

// The script of the Auto Coder's handlers and headers for each of the components, one after the other.
inline std::vector<std::string> AutoCoderSteps(const std::vector<std::string>& components) {
    std::vector<std::string> steps;
    for (const auto& c : components)
        steps.insert(steps.end(), {"caret " + c + " 1 1", "click \"Add-Ins/Auto Coder\"", "check chkErrorHandlers",
                                   "check chkProcedureHeaders", "choose cboErrors \"Raise\"", "press cmdCreate"});
    return steps;
}

// Takes the indentation off the lines of procedures in the first components of a project Generate wrote
// in `dir` with `shape`, as many lines as `lines` at most (but those of the titles' continuations); gives
// the number taken: a project with that much for Indent Code to do.
inline long Unindent(const std::filesystem::path& dir, const Shape& shape, long lines) {
    long changed = 0;
    for (int c = 0; c < shape.components && changed < lines; ++c) {
        const std::filesystem::path file = dir / ComponentFile(c);
        std::string text;
        {
            std::ifstream in(file, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        std::string out;
        bool code = false;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = std::min(text.find('\n', at), text.size());
            std::string line = text.substr(at, end - at);
            at = end + 1;
            if (line.rfind("Attribute VB_Name", 0) == 0) code = true;
            if (code && changed < lines && line.rfind("    ", 0) == 0 && line.find("ByVal b") == std::string::npos) {
                line.erase(0, line.find_first_not_of(' '));
                ++changed;
            }
            out += line + "\n";
        }
        std::ofstream(file, std::ios::binary) << out;
    }
    return changed;
}

// ---- projects of forms only, for the form tools

// A control as the IDE writes it; the caption only when it has one.
struct Control {
    std::string kind{}, name{}, caption{};
    long height = 375, left = 120, tabIndex = 0, top = 120, width = 1095;
};

// The control's lines but its End, which EndControl writes after the controls it holds.
inline void BeginControl(std::string& out, const std::string& indent, const Control& c) {
    Put(out, indent + "Begin VB." + c.kind + " " + c.name + " ");
    if (!c.caption.empty()) Put(out, indent + "   Caption         =   \"" + c.caption + "\"");
    Put(out, indent + "   Height          =   " + std::to_string(c.height));
    Put(out, indent + "   Left            =   " + std::to_string(c.left));
    Put(out, indent + "   TabIndex        =   " + std::to_string(c.tabIndex));
    Put(out, indent + "   Top             =   " + std::to_string(c.top));
    Put(out, indent + "   Width           =   " + std::to_string(c.width));
}

inline void EndControl(std::string& out, const std::string& indent) { Put(out, indent + "End"); }

// A form of 8000 x 6000 twips around the text of its controls.
inline std::string FormFile(const std::string& name, const std::string& caption, const std::string& controls) {
    std::string out;
    Put(out, "VERSION 5.00");
    Put(out, "Begin VB.Form " + name + " ");
    Put(out, "   Caption         =   \"" + caption + "\"");
    Put(out, "   ClientHeight    =   6000");
    Put(out, "   ClientWidth     =   8000");
    out += controls;
    Put(out, "End");
    Put(out, "Attribute VB_Name = \"" + name + "\"");
    return out;
}

// Writes <dir>/Big.vbp, a project of one form, frmBig, of `count` buttons, their tab indexes the reverse
// of their order; gives the project file's path.
inline std::filesystem::path ReversedTabOrderProject(const std::filesystem::path& dir, int count) {
    std::filesystem::create_directories(dir);
    std::string controls;
    for (int i = 0; i < count; ++i) {
        Control c{"CommandButton", "cmd" + std::to_string(i), "Button " + std::to_string(i)};
        c.tabIndex = count - 1 - i;
        c.left = 120 + (i % 20) * 390;
        c.top = 120 + (i / 20) * 70;
        BeginControl(controls, "   ", c);
        EndControl(controls, "   ");
    }
    std::ofstream(dir / "frmBig.frm", std::ios::binary) << FormFile("frmBig", "Big", controls);
    std::ofstream(dir / "Big.vbp", std::ios::binary) << "Type=Exe\r\nForm=frmBig.frm\r\nName=\"Big\"\r\n";
    return dir / "Big.vbp";
}

// Writes the forms (each its name and text, saved as <name>.frm) and Bench.vbp listing them in order
// into a fresh temporary folder named for the benchmark and its size; gives the project file's path.
// The folder may go once the project is open: the IDE holds the text.
inline std::filesystem::path WriteFormsProject(const std::string& bench, int size,
                                               const std::vector<std::pair<std::string, std::string>>& forms) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("qp-bench-" + bench + "-" + std::to_string(::getpid()) + "-" + std::to_string(size));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string vbp;
    Put(vbp, "Type=Exe");
    for (const auto& [name, text] : forms) {
        std::ofstream(dir / (name + ".frm"), std::ios::binary) << text;
        Put(vbp, "Form=" + name + ".frm");
    }
    Put(vbp, "Name=\"Bench\"");
    std::ofstream(dir / "Bench.vbp", std::ios::binary) << vbp;
    return dir / "Bench.vbp";
}

}  // namespace vb6_corpus
