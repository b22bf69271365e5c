#include "generators/modVBIDEFunctionsCustomErrors.h"

#include "editing/modVBIDEFunctionsEdit.h"
#include "editing/modVBIDEFunctionsErrorHandlers.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/forms/User.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "settings/SettingsTree.h"
#include "settings/modGeneralCustomErrors.h"
#include "settings/modRegistry.h"
#include "shared/frmVBError.h"
#include "shared/modGeneral.h"

namespace modVBIDEFunctions {

namespace {

constexpr std::string_view kModule = "modVBIDEFunctions";

// fillProject false leaves "<Project Name>" in the text (the event procedures' form).
std::string FilledTemplate(std::string text, vbide::CodeModule& module, vbide::VBComponent& component,
                           std::string_view procName, std::string_view userName, bool fillProject = true) {
    text = vb::Replace(text, "<Procedure Name>", procName);
    text = vb::Replace(text, "<Module Name>", modGeneral::TemplateModuleName(component.Type(), "vb_Module_Name"));
    if (fillProject && text.find("<Project Name>") != std::string::npos) {
        std::string project;
        if (auto vbe = module.VBE())
            if (auto active = vbe->ActiveVBProject()) project = active->Name();
        text = vb::Replace(text, "<Project Name>", project);
    }
    text = vb::Replace(text, "<Username>", userName);
    const vb::Date now = vb::Now();
    text = vb::Replace(text, "<Date>", vb::Format(now, settings::OptionText(settings::option::kDateFormat)));
    text = vb::Replace(text, "<Time>", vb::Format(now, "hh:mm"));
    return text;
}

// The rewrite; 40198 and every other error go to the caller.
void RewriteProcedure(vbide::CodeModule& module, vbide::VBComponent& component, std::string_view procName,
                      long startLine, long endLine, std::string_view procType, std::string_view handlerName,
                      std::string_view userName) {
    const long blockCount = endLine - startLine - 1;
    if (blockCount < 1) return;
    std::vector<std::string> block = ReadCodeLines(module, startLine, startLine + blockCount - 1);
    if (JoinCodeLines(block).find("On Error GoTo ") != std::string::npos) return;
    const auto stored = modRegistry::ReadRegValue(modRegistry::HKEY_CURRENT_USER,
                                                  settings::SettingsSubKey(settings::kCustomErrorHandlers), handlerName);
    if (!stored) return;
    const std::string text = FilledTemplate(*stored, module, component, procName, userName);

    // the jump goes below the title's last line (the first line from the title on that holds ")")
    const long titleEnd = Procedure_Definition_End_Line(module, module.ProcBodyLine(procName, vbide::vbext_pk_Proc));
    const std::size_t split = titleEnd >= startLine && titleEnd < startLine + blockCount
                                  ? static_cast<std::size_t>(titleEnd - startLine + 1)
                                  : block.size();
    std::vector<std::string> lines(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(split));
    lines.emplace_back();
    lines.emplace_back("On Error Goto errHandler");
    lines.insert(lines.end(), block.begin() + static_cast<std::ptrdiff_t>(split), block.end());
    lines.push_back("Exit " + std::string(procType));
    lines.emplace_back(" ");
    lines.emplace_back("errHandler:");
    lines.emplace_back(" ");
    lines.push_back(text);
    // the End line stays as it was written, with its comment
    const std::string endText = module.Lines(startLine + blockCount, 1);
    lines.push_back(IsProcedureEndText(endText) ? endText : "End " + std::string(procType));
    const CodeEdit edit{startLine, endLine - startLine, JoinCodeLines(lines)};
    if (PushesPastLongestLine(module, {edit})) {
        ShowLinesLeftAsTheyAre(module.Name(), {titleEnd});
        return;
    }
    ReplaceCodeLines(module, edit.first, edit.count, edit.text);
    if (component.Type() == vbide::vbext_ct_StdModule) Ensure_VB_Module_Name_Is_Defined(module);
}

bool InsertAtCaret(vbide::VBComponent& component, vbide::CodePane& codePane, vbide::CodeModule& module,
                   std::string_view caption) {
    long startLine = 0, startColumn = 0, endLine = 0, endColumn = 0;
    codePane.GetSelection(startLine, startColumn, endLine, endColumn);
    if (Handler_Exists(module, startLine)) return true;
    const std::string name = vb::Replace(caption, "&", "");

    module.CodePane()->GetSelection(startLine, startColumn, endLine, endColumn);
    long kind = 0;
    const std::string procName = module.ProcOfLine(startLine, kind);
    std::shared_ptr<vbide::Member> member;
    for (const auto& m : *module.Members())
        if (m->Name() == procName && m->Type() == vbide::vbext_mt_Method) member = m;
    if (!member) return true;
    const std::string procType =
        ProcedureKindWord(module.Lines(module.ProcBodyLine(procName, vbide::vbext_pk_Proc), 1));
    if (procType.empty()) return true;

    if (modGeneral::ReturnCustomError(name).empty()) {
        forms::Refuse("Custom error '" + name + "' not found!", forms::vbExclamation);
        return false;
    }
    const std::string user = modGeneral::GetCurrentUser();
    // A procedure written on one line gets its lines first, as Standard Errors gives them.
    SplitOneLineProcedure(module, Procedure_Definition_End_Line(module, module.ProcBodyLine(procName, vbide::vbext_pk_Proc)));
    // The block ends with the procedure's End line: the last procedure's block also holds the lines after
    // it (blank lines, or a closing comment), which stay where they are.
    const long first = module.ProcStartLine(procName, vbide::vbext_pk_Proc);
    const long last = first + module.ProcCountLines(procName, vbide::vbext_pk_Proc) - 1;
    long end = module.ProcBodyLine(procName, vbide::vbext_pk_Proc);
    while (end <= last && !IsProcedureEndText(module.Lines(end, 1))) ++end;
    if (end > last) return true;  // no End line: nothing to put the handler before
    RewriteProcedure(module, component, procName, first, end + 1, procType, name, user);
    return true;
}

}  // namespace

std::string ProcedureKindWord(std::string_view titleLine) {
    for (const auto& word : vb::Split(vb::Trim(titleLine), " ")) {
        if (word.empty() || word == "Public" || word == "Private" || word == "Friend" || word == "Static") continue;
        return word == "Sub" || word == "Function" ? word : std::string();
    }
    return {};
}

void Create_Custom_Error(std::shared_ptr<vbide::CodeModule>& codeModule, vbide::VBComponent& component,
                         std::string_view procName, const std::shared_ptr<vbide::Member>&, long startLine,
                         long endLine, std::string_view procType, std::string_view handlerName,
                         std::string_view userName) {
    const std::string name = codeModule ? codeModule->Name() : std::string();
    ReportedModuleWrite(kModule, "Create_Custom_Error", name, [&] {
        RewriteProcedure(*codeModule, component, procName, startLine, endLine, procType, handlerName, userName);
    });
}

void Create_Custom_Error_For_Event(std::shared_ptr<vbide::CodeModule>& codeModule, vbide::VBComponent& component,
                                   std::string_view eventLine, std::string_view controlName, long firstBodyLine,
                                   long lastBodyLine, std::string_view procType, std::string_view handlerName,
                                   std::string_view userName) {
    vb::Reported(kModule, "Create_Custom_Error", [&] {
        vbide::CodeModule& module = *codeModule;
        // the registry's own lookup: value names do not regard letter case
        const auto stored = modRegistry::ReadRegValue(
            modRegistry::HKEY_CURRENT_USER, settings::SettingsSubKey(settings::kCustomErrorHandlers), handlerName);
        if (!stored) {
            forms::Refuse("Custom error '" + std::string(handlerName) + "' not found!", forms::vbExclamation);
            return;
        }
        const std::string procName = std::string(controlName) + "_" + std::string(eventLine);
        const std::string text = FilledTemplate(*stored, module, component, procName, userName, false);

        std::vector<std::string> lines{std::string(), "On Error Goto errHandler"};
        const auto body = ReadCodeLines(module, firstBodyLine, lastBodyLine);
        lines.insert(lines.end(), body.begin(), body.end());
        lines.push_back("Exit " + std::string(procType));
        lines.emplace_back(" ");
        lines.emplace_back("errHandler:");
        lines.emplace_back(" ");
        lines.push_back(text);
        const CodeEdit edit{firstBodyLine, lastBodyLine - firstBodyLine + 1, JoinCodeLines(lines)};
        if (PushesPastLongestLine(module, {edit})) {
            ShowLinesLeftAsTheyAre(module.Name(), {firstBodyLine - 1});
            return;
        }
        ReplaceCodeLines(module, edit.first, edit.count, edit.text);
        if (component.Type() == vbide::vbext_ct_StdModule) Ensure_VB_Module_Name_Is_Defined(module);
    });
}

bool CreateCustomErrorHandlerOrRaise(vbide::VBComponent& component, vbide::CodePane& codePane,
                                     std::shared_ptr<vbide::CodeModule>& codeModule, std::string_view caption) {
    try {
        return InsertAtCaret(component, codePane, *codeModule, caption);
    } catch (...) {
        vb::Error e = vb::ToError(std::current_exception());
        if (e.Number == vbErrModuleReadOnly) RaiseModuleReadOnly(codeModule->Name());
        vb::AppendSource(e, kModule, "CreateCustomErrorHandler");
        vb::ReportError(e);
        return true;
    }
}

bool CreateCustomErrorHandler(vbide::VBComponent& component, vbide::CodePane& codePane,
                              std::shared_ptr<vbide::CodeModule>& codeModule, std::string_view caption) {
    try {
        return CreateCustomErrorHandlerOrRaise(component, codePane, codeModule, caption);
    } catch (const vb::Error& e) {
        if (e.Number != vbErrModuleReadOnly) throw;
        ShowModuleReadOnlyWarning(codeModule->Name());
        return true;
    }
}

}  // namespace modVBIDEFunctions
