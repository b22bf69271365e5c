#include "maintenance/modCodeMaintainance.h"

#include <array>

#include "editing/modIndentCode.h"
#include "editing/modLineNumbers.h"
#include "editing/modSortProcedures.h"
#include "codereaders/SourceText.h"
#include "codereaders/colDeclarations.h"
#include "codereaders/modGeneral.h"
#include "codereaders/modVBIDEFunctions.h"
#include "maintenance/CallerIndex.h"
#include "maintenance/frmReport.h"
#include "maintenance/modGeneralTasks.h"
#include "maintenance/modVBIDEFunctionsCallers.h"
#include "maintenance/modVBIDEFunctionsReports.h"
#include "platform/forms/User.h"
#include "platform/os/Timers.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/code/Scan.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/HeaderStyle.h"
#include "shared/frmProgress.h"
#include "shared/modGeneral.h"

namespace modCodeMaintainance {

namespace {

using CodeMaintenanceTasks::Ignoring380;

constexpr std::string_view kModule = "modCodeMaintenance";
constexpr std::string_view kCaption = "Code Maintenance";
// Every procedure header border and every banner written with "*" holds it.
constexpr std::string_view kStarMarker = "'*****************";
constexpr long kErrReadOnly = 40198;
constexpr long kErrInvalidValue = 380;
constexpr long kErrInvalidArgument = -2147024809;  // 0x80070057

// The report windows a pass showed: they stay open after it, as the IDE's windows do, until the person
// or the disconnection closes them.
std::vector<std::shared_ptr<frmReport>>& Windows() {
    static std::vector<std::shared_ptr<frmReport>> windows;
    return windows;
}

std::string ReadOnlyText(const std::string& name) {
    return "Either the file " + name + " is readonly or it's checked in within Source Code control.";
}

// ---- comment text ----------------------------------------------------------------------------------

using sourcetext::CommentStart;

bool HasComment(std::string_view text) { return CommentStart(text) != std::string_view::npos; }

// Nothing but spaces (vb::Trim(text) is empty).
bool IsBlankLine(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// Its first character that is not a space is an apostrophe.
bool IsCommentLine(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first != std::string_view::npos && text[first] == '\'';
}

// The apostrophe that opens the comment, followed by a blank, becomes "'* "; an apostrophe inside the
// comment's text ("ol' DIB", "name='Exif'") is the developer's and stays, as do the code and its strings
// before the comment. False when the line has no such comment.
bool Mark(std::string_view text, std::string& marked) {
    const std::size_t start = CommentStart(text);
    if (start == std::string::npos || text.compare(start, 2, "' ") != 0) return false;
    marked.assign(text.substr(0, start)).append("'* ").append(text.substr(start + 2));
    return true;
}

struct Banner {
    std::string text;                  // "'" + 66 comment characters
    std::vector<std::string> markers;  // a line holding one of them is never framed
    bool Marks(std::string_view line) const {
        for (const auto& m : markers)
            if (line.find(m) != std::string_view::npos) return true;
        return false;
    }
};

Banner MakeBanner() {
    const std::string cc = settings::ReadHeaderStyle().CommentCharacter();
    Banner b;
    b.text = "'";
    for (int i = 0; i < 66; ++i) b.text += cc;
    b.markers.emplace_back(kStarMarker);
    if (!cc.empty() && cc != "*") {
        std::string own = "'";
        for (int i = 0; i < 17; ++i) own += cc;
        b.markers.push_back(std::move(own));
    }
    return b;
}

// ---- the passes' pieces ----------------------------------------------------------------------------

void StepBar(frmProgress* progress) {
    if (!progress) return;
    Ignoring380([&] { progress->prgModule.SetValue(progress->prgModule.Value() + 1); });
}

void SetDialogCaption(const FormatOptions& options, const std::string& caption) {
    if (options.dialog) options.dialog->SetCaption(caption);
}

// The progress form the pass writes to: none unless it shows its progress.
frmProgress* ShownProgress(const FormatOptions& options) { return options.showProgress ? options.progress : nullptr; }

void PointIdeAt(const std::shared_ptr<vbide::VBE>& vbe) {
    modVBIDEFunctions::CodeVBInstance = vbe;
}

bool TakesProcedureReport(long type) {
    switch (type) {
        case vbide::vbext_ct_StdModule:
        case vbide::vbext_ct_ClassModule:
        case vbide::vbext_ct_VBForm:
        case vbide::vbext_ct_VBMDIForm:
        case vbide::vbext_ct_PropPage:
        case vbide::vbext_ct_UserControl: return true;
        default: return false;
    }
}

std::string Extension(const std::string& fileName) {
    const long dot = vb::InStrRev(fileName, ".");
    return dot > 0 ? vb::Mid(fileName, dot, 4) : std::string{};
}

// The module's text when a pass started on it, to put it back when a step fails.
class ModuleSnapshot {
public:
    explicit ModuleSnapshot(vbide::CodeModule& module)
        : module_(module), text_(module.CountOfLines() > 0 ? module.Lines(1, module.CountOfLines()) : ""),
          lines_(module.CountOfLines()) {}
    bool Changed() const {
        return module_.CountOfLines() != lines_ || (lines_ > 0 && module_.Lines(1, lines_) != text_);
    }
    void Restore() {
        if (!Changed()) return;
        if (module_.CountOfLines() > 0) module_.DeleteLines(1, module_.CountOfLines());
        if (lines_ > 0) module_.InsertLines(1, text_);
    }

private:
    vbide::CodeModule& module_;
    std::string text_;
    long lines_;
};

// The report windows of one pass, loaded hidden until the pass has gone through.
struct PassReports {
    std::shared_ptr<frmReport> prefixes, unusedVariables, unusedProcedures;

    static std::shared_ptr<frmReport> Open(const std::shared_ptr<vbide::VBE>& vbe, std::string_view key) {
        auto report = std::make_shared<frmReport>();
        report->Load();
        report->vbInstance = vbe;
        report->SetupReport(key);
        return report;
    }
    static void Show(const std::shared_ptr<frmReport>& report, const std::string& countText) {
        if (!report) return;
        report->ShowCount(countText);
        report->Show(forms::vbModeless);
        Windows().push_back(report);
    }
    // Never shown: an early end closes them.
    void Discard() {
        for (auto* r : {&prefixes, &unusedVariables, &unusedProcedures})
            if (*r) {
                vb::Quietly([&] { (*r)->Release(); });
                r->reset();
            }
    }
};

void AddPrefixRows(frmReport& report, const colDeclarations* rows, bool project) {
    if (!rows) return;
    for (const auto& r : *rows) {
        if (project)
            report.Add_ReportVariablePrefixes_Proj_Item(r->Updated_Name, r->Original_Name, r->Original_Prefix,
                                                        r->Updated_Prefix, r->Variable_Type, r->Scope, r->Project,
                                                        r->Class);
        else
            report.Add_ReportVariablePrefixes_CM_Item(r->Updated_Name, r->Original_Name, r->Original_Prefix,
                                                      r->Updated_Prefix, r->Variable_Type, r->Scope, r->Project,
                                                      r->Class);
    }
}

void AddUnusedVariableRows(frmReport& report, const colDeclarations* rows, bool project) {
    if (!rows) return;
    for (const auto& r : *rows) {
        if (project)
            report.Add_ReportUnusedVariables_Proj_Item(r->Updated_Name, r->Just_Original_Prefix + r->Original_Name,
                                                       r->Variable_Type, r->Scope, r->Project, r->Class);
        else
            report.Add_ReportUnusedVariables_CM_Item(r->Updated_Name, r->Just_Original_Prefix + r->Original_Name,
                                                     r->Variable_Type, r->Scope, r->Project, r->Class);
    }
}

void AddUnusedProcedureRows(frmReport& report, const colDeclarations* rows, const std::string* projectName) {
    if (!rows) return;
    for (const auto& r : *rows) {
        if (projectName)
            report.Add_ReportUnusedProcedures_Proj_Item(r->Updated_Name, r->Variable_Type, r->Original_Prefix,
                                                        r->Updated_Prefix, r->Scope, *projectName, r->Original_Name);
        else
            report.Add_ReportUnusedProcedures_CM_Item(r->Updated_Name, r->Variable_Type, r->Original_Prefix,
                                                      r->Updated_Prefix, r->Scope, r->Project, r->Original_Name);
    }
}

// The Called From update of a project run: the code window is opened for the update when it was not
// open, and closed again.
bool CalledFromWithPane(const std::shared_ptr<vbide::VBE>& vbe, vbide::VBComponent& component,
                        vbide::CodeModule& module) {
    PointIdeAt(vbe);
    const std::string caption = component.Name() + " (Code)";
    const bool wasOpen = modVBIDEFunctions::IsCodePaneOpen(caption);
    if (!wasOpen) module.CodePane()->Show();
    const bool result = UpdateCalledFrom_CM(module);
    if (!wasOpen) modVBIDEFunctions::CloseIDEWindow(caption);
    return result;
}

// Runs one step of a pass on a component: the label before, the bar after; 380 is passed over.
class StepRunner {
public:
    StepRunner(vbide::VBComponent& component, const FormatOptions& options, bool refresh)
        : component_(component), progress_(ShownProgress(options)), observer_(options.observer), refresh_(refresh) {}

    template <class F>
    void operator()(std::string_view label, F&& body) {
        if (progress_) {
            Ignoring380([&] {
                progress_->lblModule.SetCaption(component_.Name() + std::string(label));
                if (refresh_) {
                    progress_->Refresh();
                    os::DoEvents();
                }
            });
        }
        Ignoring380(body);
        if (observer_) observer_(component_, label);
        StepBar(progress_);
    }

private:
    vbide::VBComponent& component_;
    frmProgress* progress_;
    const StepObserver& observer_;
    bool refresh_;
};

// The caller index that the searches of a pass build (every module's words) is of no use once the pass
// is over, and the pass has changed the modules it indexed: it goes with the pass, however the pass ends.
class IndexRelease {
public:
    IndexRelease(std::shared_ptr<vbide::VBE> vbe, const FormatOptions& options)
        : vbe_(options.calledFrom || options.unusedProcedures ? std::move(vbe) : nullptr) {}
    ~IndexRelease() {
        if (vbe_) CallerIndex::Clear(*vbe_);
    }
    IndexRelease(const IndexRelease&) = delete;
    IndexRelease& operator=(const IndexRelease&) = delete;

private:
    std::shared_ptr<vbide::VBE> vbe_;  // the IDE whose index the pass's searches build; null when none
};

// Runs the steps of one component; a failing step puts the module back and names it in the error.
template <class F>
bool Atomically(vbide::CodeModule& module, const std::string& name, F&& steps) {
    const vbide::CodeModule::EditPass pass(module);
    ModuleSnapshot before(module);
    bool carryOn = true;
    try {
        carryOn = steps();
    } catch (...) {
        vb::Error e = vb::ToError(std::current_exception());
        vb::Quietly([&] { before.Restore(); });
        e.Description += " (" + name + " was left as it was)";
        vb::Throw(e);
    }
    // a step that answered False has shown its own message; what it changed is taken back
    if (!carryOn) vb::Quietly([&] { before.Restore(); });
    return carryOn;
}

}  // namespace

// ---- comments -----------------------------------------------------------------------------------------

std::string Num_Of_Tabs(std::string_view text) {
    return vb::Reported(kModule, "Num_Of_Tabs", [&] {
        std::size_t n = 0;
        while (n < text.size() && text[n] == ' ') ++n;
        return std::string(n, ' ');
    });
}

bool No_Code_Change_Selected(bool comments, bool sort, bool lineNumbers, bool indent, bool calledFrom) {
    return !(comments || sort || lineNumbers || indent || calledFrom);
}

bool Format_Comments(vbide::CodeModule& module, long firstLine, long& lastLine) {
    try {
        const Banner banner = MakeBanner();
        if (lastLine < firstLine) return true;
        os::DoEvents();
        // The rules read logical lines: a comment continued with " _" is one comment, and a statement's
        // lines are one statement, whichever of them holds its comment. The lines are read in place, each
        // view used before the next edit.
        auto line = [&](long n) { return module.Line(n); };
        auto logicalEnd = [&](long n) {
            while (n < module.CountOfLines() && sourcetext::GoesOnTo(line(n), line(n + 1))) ++n;
            return n;
        };
        auto hasComment = [&](long first, long last) {
            for (long k = first; k <= last; ++k)
                if (HasComment(line(k))) return true;
            return false;
        };
        auto marked = [&](long first, long last) {
            for (long k = first; k <= last; ++k)
                if (banner.Marks(line(k))) return true;
            return false;
        };
        // the logical line before line n holds a comment; the line before line 1 counts as code
        auto previousHasComment = [&](long n) {
            if (n <= 1) return false;
            long first = n - 1;
            while (first > 1 && sourcetext::GoesOnTo(line(first - 1), line(first))) --first;
            return hasComment(first, n - 1);
        };
        auto previousBlank = [&](long n) { return n > 1 && IsBlankLine(line(n - 1)); };
        // the comment line at n stands under the comment of a line of code above it, through the comment
        // lines between them that stand there too
        auto goesOnUnderCode = [&](long n) {
            for (long k = n; k > 1 && sourcetext::ContinuesCommentAbove(line(k - 1), line(k)); --k)
                if (!IsCommentLine(line(k - 1))) return true;
            return false;
        };
        // past the module's last line stands no comment: a block that ends there is closed as any other
        auto nextHasComment = [&](long e) { return e < module.CountOfLines() && hasComment(e + 1, logicalEnd(e + 1)); };
        auto isTitle = [](std::string_view text) {
            return bool(sourcetext::ParseProcedureTitle(sourcetext::SkipBlanks(text), true));
        };
        // Outside a procedure, the logical line at n is a declaration, or comment, blank and directive
        // lines that a declaration follows before the next title: the declarations an "#Else" puts after a
        // procedure ("End Sub", "#Else", "Private fY As Boolean   ' = False") are the module's, and stay as
        // the declarations section does, their comments and the comments above them included.
        auto declarationAt = [&](long n) {
            for (long k = n; k <= module.CountOfLines(); k = logicalEnd(k) + 1)
                if (sourcetext::KindOf(line(k)) == sourcetext::LineKind::Code) return !isTitle(line(k));
            return false;
        };
        bool inside = false;  // between a procedure's title and its End line
        std::string m;
        long n = firstLine;
        // the module's last line too: a run after a sort that moves it up finds it marked already
        while (n <= module.CountOfLines()) {
            long e = n;
            try {
                e = logicalEnd(n);
                if (isTitle(line(n))) inside = true;
                if (!inside && declarationAt(n)) {
                    n = e + 1;
                    continue;
                }
                if (vbide::code_Scan::IsProcEnd(line(n))) inside = false;
                // the opening apostrophe of the statement's comment; what follows it is the comment's text
                for (long k = n; k <= e; ++k) {
                    const std::string_view text = line(k);
                    const bool commented = HasComment(text);
                    if (Mark(text, m) && m != text) {
                        const bool commentLine = k == n && IsCommentLine(text);
                        module.ReplaceLine(k, m);
                        // the lines a comment line goes on to keep their place under its text
                        if (commentLine)
                            for (long c = k + 1; c <= e; ++c) module.ReplaceLine(c, " " + std::string(line(c)));
                    }
                    if (commented) break;
                }
                const bool commentLine = IsCommentLine(line(n));
                if (commentLine && nextHasComment(e) && !previousHasComment(n) && !marked(n, e)) {
                    long inserted = 1;
                    if (!previousBlank(n)) {
                        module.InsertLines(n, "");
                        ++n;
                        ++inserted;
                    }
                    module.InsertLines(n, Num_Of_Tabs(line(n)) + banner.text);
                    n += 1;
                    e += inserted;
                }
                // a block of comments ends at a comment line: a statement's trailing comment closes none,
                // nor does a comment line that goes on with it under its text ("Dim x As Long   ' the
                // distance back," with "' in twips to the left" below it)
                if (commentLine && n > 1 && previousHasComment(n) && !nextHasComment(e) && !marked(n, e) &&
                    !goesOnUnderCode(n)) {
                    module.InsertLines(e + 1, Num_Of_Tabs(line(n)) + banner.text);
                    ++e;
                    if (e < module.CountOfLines() && !IsBlankLine(line(e + 1))) {
                        module.InsertLines(e + 1, "");
                        ++e;
                    }
                }
            } catch (const vb::Error& err) {
                if (err.Number != kErrInvalidValue && err.Number != kErrInvalidArgument) throw;
            }
            n = e + 1;
            os::DoEvents();
        }
        return true;
    } catch (...) {
        vb::Error e = vb::ToError(std::current_exception());
        if (e.Number == kErrReadOnly) {
            const auto component = module.Parent();
            forms::Refuse(ReadOnlyText(component ? component->Name() : module.Name()), forms::vbExclamation, "");
            forms::Refuse("Code formatting will now stop.", forms::vbExclamation, "");
            return false;
        }
        vb::AppendSource(e, kModule, "Format_Comments");
        vb::ReportError(e);
        return false;
    }
}

// ---- Called From ----------------------------------------------------------------------------------------

bool UpdateCalledFrom_CM(vbide::CodeModule& module) {
    try {
        auto pane = module.CodePane();
        long startLine = 0, startColumn = 0, endLine = 0, endColumn = 0;
        pane->GetSelection(startLine, startColumn, endLine, endColumn);
        auto component = module.Parent();
        // a header rewrite can move the lines below it: each procedure's title is found again by name
        std::vector<std::string> procedures;
        for (const auto& member : *module.Members())
            if (member->Type() == vbide::vbext_mt_Method && member->CodeLocation() > module.CountOfDeclarationLines())
                procedures.push_back(member->Name());
        auto self = module.shared_from_this();
        // the settings the searches and the rewrites read, once for the module's headers
        const modVBIDEFunctions::CallerSearchSettings searching = modVBIDEFunctions::ReadCallerSearchSettings();
        CalledFromSettings kept;
        // Every search first, in one run, then every rewrite: a rewrite changes only comment lines of a
        // header, which no search counts as a call, so the module searched from keeps its text (and the
        // index its entry) through all of its procedures' searches. A procedure without the field is not
        // searched for. Each is searched from the procedure at its first line, as the caret there would.
        std::vector<std::string> searched;
        for (const auto& name : procedures) {
            if (!frmReport::HasCalledFromField(module, name, kept)) continue;
            const long location = module.ProcBodyLine(name, vbide::vbext_pk_Proc);
            const long first = modGeneral::GetProcedureRealStartLine(module, location, false);
            long kind = 0;
            const std::string origin = module.ProcOfLine(first, kind);
            if (!vb::Trim(origin).empty()) searched.push_back(origin);
        }
        const auto found = modVBIDEFunctions::SearchCallersOf(component, self, searched, &searching);
        for (const auto& search : found)
            if (search) {
                const std::string list = modVBIDEFunctions::CallerList(*search);
                frmReport::UpdateCalledFrom(module, search->procedure, [&list] { return list; }, kept);
            }
        pane->SetSelection(startLine, startColumn, startLine, startColumn);
        return true;
    } catch (...) {
        vb::Error e = vb::ToError(std::current_exception());
        vb::AppendSource(e, kModule, "UpdateCalledFrom_CM");
        vb::ReportError(e);
        return false;
    }
}

// ---- the passes -----------------------------------------------------------------------------------------

bool IsNonCodeComponent(const vbide::VBComponent& component) {
    if (component.FileCount() != 1) return false;
    const std::string file = component.FileNames(1);
    if (vb::Trim(file).empty()) return false;
    return !modGeneral::IsVBComponentFile(Extension(file));
}

bool IsComponentReadOnly(const vbide::VBComponent& component) {
    // a form is refused when its .frm is read-only as well as when its .frx is
    for (long i = 1; i <= component.FileCount(); ++i) {
        const std::string file = component.FileNames(i);
        if (!vb::Trim(file).empty() && modGeneral::IsFileReadOnly(file)) return true;
    }
    return component.ReadOnlyMark();
}

bool ContinueAfterReadOnly(const std::string& name) {
    return forms::MsgBox(ReadOnlyText(name) + " Continue with operation?", forms::vbYesNo + forms::vbQuestion, "") ==
           forms::vbYes;
}

const std::vector<std::shared_ptr<frmReport>>& ReportWindows() {
    auto& windows = Windows();
    std::erase_if(windows, [](const std::shared_ptr<frmReport>& w) { return !w->IsLoaded(); });
    return windows;
}

void CloseReportWindows() {
    for (auto& w : Windows()) vb::Quietly([&] { w->Release(); });
    Windows().clear();
}

bool Format_Project(std::shared_ptr<vbide::VBE>& vbe, const FormatOptions& options) {
    frmProgress* const progress = ShownProgress(options);
    const IndexRelease release(vbe, options);
    PassReports reports;
    try {
        if (progress) Ignoring380([&] { progress->prgModule.SetValue(0); });
        PointIdeAt(vbe);
        if (options.variablePrefixes) reports.prefixes = PassReports::Open(vbe, ReportKeys::ProjVariablePrefixes);
        if (options.unusedVariables) reports.unusedVariables = PassReports::Open(vbe, ReportKeys::ProjUnusedVariables);
        if (options.unusedProcedures)
            reports.unusedProcedures = PassReports::Open(vbe, ReportKeys::ProjUnusedProcedures);
        const bool changesCode =
            !No_Code_Change_Selected(options.comments, false, options.lineNumbers, options.indent, options.calledFrom);

        auto project = vbe->ActiveVBProject();
        if (!project) vb::Raise(91);
        const std::string projectName = project->Name();
        bool carryOn = true;
        if (options.indent) {
            std::string message;
            carryOn = modIndentCode::CodeIndentProjectLevel(*project, message, progress != nullptr, progress);
            // a warning: the other modules are indented, and the question below decides about this one
            if (!vb::Trim(message).empty()) forms::MsgBox(message, forms::vbExclamation, "");
            StepBar(progress);
        }
        auto components = project->VBComponents();
        for (long c = 1; carryOn && components && c <= components->Count(); ++c) {
            std::shared_ptr<vbide::VBComponent> component = components->Item(c);
            if (IsNonCodeComponent(*component)) continue;
            const std::string name = component->Name();
            if (changesCode && IsComponentReadOnly(*component)) {
                if (ContinueAfterReadOnly(name)) continue;
                reports.Discard();
                return false;
            }
            SetDialogCaption(options, std::string(kCaption) + " - " + name);
            os::DoEvents();
            auto module = component->CodeModule();
            if (!module) continue;
            carryOn = Atomically(*module, name, [&] {
                bool ok = true;
                StepRunner step(*component, options, true);
                modVBIDEFunctions::ProcedureDeclarations declarations;  // the two variable reports read them once
                // Comments takes the module's first and last code lines itself: after Indent Code, asking for
                // them finds the module's procedures again, which no other pass needs.
                if (options.comments && ok)
                    step(" - Formatting Comments", [&] {
                        const long firstLine = module->CountOfDeclarationLines() + 1;
                        long lastLine = module->CountOfLines();
                        ok = Format_Comments(*module, firstLine, lastLine);
                    });
                if (options.lineNumbers && ok)
                    step(" - Line Numbers", [&] { ok = modVBIDEFunctions::Invert_LineNumbers_Mod(vbe, component); });
                if (options.variablePrefixes && ok)
                    step(" - Reporting on Variable Prefixes", [&] {
                        std::unique_ptr<colDeclarations> rows;
                        modVBIDEFunctions::ReportOnVariablePrefixes_CodeModule(*module, rows, projectName, &declarations);
                        AddPrefixRows(*reports.prefixes, rows.get(), true);
                    });
                if (options.unusedVariables && ok)
                    step(" - Reporting on Unused Variables", [&] {
                        std::unique_ptr<colDeclarations> rows;
                        modVBIDEFunctions::ReportOnUnusedVariables_CodeModule(*module, rows, projectName, &declarations);
                        AddUnusedVariableRows(*reports.unusedVariables, rows.get(), true);
                    });
                if (options.unusedProcedures && ok && TakesProcedureReport(component->Type()))
                    step(" - Reporting on Unused Procedures", [&] {
                        std::unique_ptr<colDeclarations> rows;
                        modVBIDEFunctions::ReportOnUnusedProcedure_CodeModule(*project, *component, *module, rows);
                        AddUnusedProcedureRows(*reports.unusedProcedures, rows.get(), &projectName);
                    });
                if (options.calledFrom && ok)
                    step(" - Updating 'Called From' field", [&] { ok = CalledFromWithPane(vbe, *component, *module); });
                return ok;
            });
        }
        if (!carryOn) {
            reports.Discard();
            return true;
        }
        PassReports::Show(reports.prefixes, " incorrect prefixes.");
        PassReports::Show(reports.unusedVariables, " unused variables.");
        PassReports::Show(reports.unusedProcedures, " unused procedures.");
        SetDialogCaption(options, std::string(kCaption));
        os::DoEvents();
        return true;
    } catch (...) {
        vb::Error e = vb::ToError(std::current_exception());
        reports.Discard();
        vb::AppendSource(e, kModule, "Format_Project");
        vb::Throw(e);
    }
}

bool Format_Module(std::shared_ptr<vbide::VBE>& vbe, const FormatOptions& options) {
    const IndexRelease release(vbe, options);
    try {
        std::shared_ptr<vbide::VBComponent> component = vbe->SelectedVBComponent();
        if (!component) vb::Raise(91);
        auto module = component->CodeModule();
        if (!module) vb::Raise(91);
        auto project = vbe->ActiveVBProject();
        if (!project) vb::Raise(91);
        const std::string projectName = project->Name();
        const long firstLine = module->CountOfDeclarationLines() + 1;
        long lastLine = module->CountOfLines();
        // nothing after the declarations: nothing to do
        if (firstLine > lastLine) return false;
        os::DoEvents();
        if (IsNonCodeComponent(*component)) return true;
        const std::string name = component->Name();
        if (!No_Code_Change_Selected(options.comments, options.sort, options.lineNumbers, options.indent,
                                     options.calledFrom) &&
            IsComponentReadOnly(*component)) {
            forms::Refuse(ReadOnlyText(name), forms::vbOKOnly + forms::vbExclamation, "");
            return true;
        }
        // the windows are shown once the module's changes stand; a failure closes them unshown
        struct Pending {
            std::vector<std::pair<std::shared_ptr<frmReport>, std::string>> windows;
            ~Pending() {
                for (auto& w : windows) vb::Quietly([&] { w.first->Release(); });
            }
        } pending;
        auto& shown = pending.windows;
        Atomically(*module, name, [&] {
            bool ok = true;
            StepRunner step(*component, options, false);
            auto report = [&](std::string_view key) { return PassReports::Open(vbe, key); };
            if (options.indent && ok)
                step(" - Indenting Code", [&] { ok = modIndentCode::CodeIndentModuleLevel(*module); });
            if (options.comments && ok)
                step(" - Formatting Comments", [&] { ok = Format_Comments(*module, firstLine, lastLine); });
            if (options.lineNumbers && ok)
                step(" - Line Numbers", [&] { ok = modVBIDEFunctions::Invert_LineNumbers_Mod(vbe, component); });
            if (options.sort && ok) step(" - Sort Procedures", [&] { modSortProcedures::Do_Procedure_Sort(*module); });
            if (options.variablePrefixes && ok)
                step(" - Reporting on Variable Prefixes", [&] {
                    PointIdeAt(vbe);
                    std::unique_ptr<colDeclarations> rows;
                    modVBIDEFunctions::ReportOnVariablePrefixes_CodeModule(*module, rows, projectName);
                    auto window = report(ReportKeys::ModuVariablePrefixes);
                    AddPrefixRows(*window, rows.get(), false);
                    shown.emplace_back(window, " incorrect prefixes.");
                });
            if (options.unusedProcedures && ok && TakesProcedureReport(component->Type()))
                step(" - Unused Procedures", [&] {
                    PointIdeAt(vbe);
                    std::unique_ptr<colDeclarations> rows;
                    modVBIDEFunctions::ReportOnUnusedProcedure_CodeModule(*project, *component, *module, rows);
                    auto window = report(ReportKeys::ModuUnusedProcedures);
                    AddUnusedProcedureRows(*window, rows.get(), nullptr);
                    shown.emplace_back(window, " unused procedures.");
                });
            if (options.unusedVariables && ok)
                step(" - Unused Variables", [&] {
                    PointIdeAt(vbe);
                    std::unique_ptr<colDeclarations> rows;
                    modVBIDEFunctions::ReportOnUnusedVariables_CodeModule(*module, rows, projectName);
                    auto window = report(ReportKeys::ModuUnusedVariables);
                    AddUnusedVariableRows(*window, rows.get(), false);
                    shown.emplace_back(window, " unused variables.");
                });
            if (options.calledFrom && ok)
                step(" - Updating Called From Header Field", [&] {
                    PointIdeAt(vbe);
                    ok = UpdateCalledFrom_CM(*module);
                });
            return ok;
        });
        for (auto& [window, count] : shown) PassReports::Show(window, count);
        shown.clear();
        forms::Screen().SetMousePointer(forms::vbDefault);
        os::DoEvents();
        return true;
    } catch (...) {
        vb::Error e = vb::ToError(std::current_exception());
        vb::AppendSource(e, kModule, "Format_Module");
        vb::Throw(e);
    }
}

}  // namespace modCodeMaintainance
