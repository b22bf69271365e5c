// The re-coder dispatcher.
#include "editing/modVBIDEFunctionsRecoder.h"

#include "editing/modVBIDEFunctionsCase.h"
#include "editing/modVBIDEFunctionsComments.h"
#include "editing/modVBIDEFunctionsErrorHandlers.h"
#include "editing/modLineJoiner.h"
#include "editing/modLineNumbers.h"
#include "editing/modLineSplitter.h"
#include "editing/modVBIDEFunctionsHeaders.h"
#include "editing/modVBIDEFunctionsWith.h"
#include "codereaders/IdeObjects.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/vb/Error.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/VBE.h"
#include "shared/frmVBError.h"

namespace modVBIDEFunctions {

namespace {

// Turns a command key into one editing action on a code module. Get_Name_Of_Current_Procedure
// settles the target first, either from the caller's arguments or from the selection in the active
// pane, then reads the indent if none was given and hands everything to RunCommand, which compares
// the key with the known ones and calls the matching tool. The splitter and joiner are reached
// through the replaceable entries of LineTools. Errors from any of these steps come back to the
// one catch block, which either raises them again or reports them.
constexpr std::string_view kModule = "modVBIDEFunctions";
constexpr std::string_view kProcedure = "Get_Name_Of_Current_Procedure";

void RunCommand(std::string_view key, long line, const std::string& procedureName, long startColumn, long endLine,
                std::shared_ptr<vbide::CodeModule>& codeModule, const std::string& indent) {
    namespace K = RecoderKey;
    // Both lookups run only when called, so the pane is asked for just by the commands that work
    // on it.
    auto module = [&]() -> vbide::CodeModule& { return codereaders::Require(codeModule); };
    auto pane = [&]() -> vbide::CodePane& { return codereaders::Require(module().CodePane()); };
    const bool oneLine = line == endLine;
    LineToolCommands& tools = LineTools();
    // An empty code window has its caret on line 1 all the same: the commands on the lines of code find
    // nothing to do there (the comment boxes are written at the caret).
    if (module().CountOfLines() == 0 && key != K::ThreeLineComment && key != K::FiveLineComment) return;
    if (key == K::ShowError) {
        Add_Show_Error_Code(module(), procedureName, line, &indent);
    } else if (key == K::RaiseError) {
        Add_Raise_Error_Code(module(), procedureName, line, &indent);
    } else if (key == K::NextError) {
        Add_Next_Error_Code(module(), procedureName, line, &indent);
    } else if (key == K::BlankError) {
        Add_Blank_Error_Code(module(), procedureName, line, &indent);
    } else if (key == K::ProcedureHeader) {
        Add_Procedure_Header(module(), procedureName, line, false);
    } else if (key == K::ThreeLineComment) {
        Write_3Line_Comment_Block(module(), line);
    } else if (key == K::SplitLine) {
        // The test matters because calling an empty std::function throws. startColumn is 0 when
        // the caller gave the line, since only the cursor path reads a selection.
        if (tools.LineSplitter) tools.LineSplitter(module(), line, startColumn);
    } else if (key == K::JoinLines) {
        if (tools.JoinLines) tools.JoinLines(module(), line, startColumn);
    } else if (key == K::AutoWith) {
        if (!oneLine) Auto_With(module(), line, endLine);
    } else if (key == K::SortLines) {
        if (!oneLine) SortCodeModLines(module(), line, endLine);
    } else if (key == K::RemoveLineNumbers) {
        if (!oneLine) RemoveLineNumbersFromSelectedCode(module(), line, endLine);
    } else if (key == K::AddLineNumbers) {
        if (!oneLine) AddLineNumbersToSelectedCode(module(), line, endLine);
    } else if (key == K::FiveLineComment) {
        Write_5Line_Comment_Block(module(), line);
    } else if (key == K::CommentBlock) {
        // This command and the four below get the pane and no line, so a line given by the caller
        // does not reach them.
        Write_Comment_Block(pane());
    } else if (key == K::UncommentBlock) {
        Write_Uncomment_Block(pane());
    } else if (key == K::UpperCase) {
        MakeSelectionCase(pane(), "UCASE");
    } else if (key == K::LowerCase) {
        MakeSelectionCase(pane(), "LCASE");
    } else if (key == K::ProperCase) {
        MakeSelectionCase(pane(), "PROPER");
    }
}

}  // namespace

// A registry: the commands are put in at start-up (a caller may replace them) and serve the process.
LineToolCommands& LineTools() {
    // Built on the first call and returned by reference, so a replaced entry stays in place for
    // later calls.
    static LineToolCommands tools{modGeneral::LineSplitter, modGeneral::JoinLines};
    return tools;
}

void Get_Name_Of_Current_Procedure(std::string_view commandKey, long line, std::string procedureName,
                                   std::shared_ptr<vbide::CodeModule>& codeModule, const std::string* indent) {
    try {
        // The active pane is needed even when the caller gives the line and module; without one
        // the call ends before anything is changed.
        auto activePane = codereaders::Require(CodeVBInstance).ActiveCodePane();
        if (!activePane) return;
        long startColumn = 0, endLine = 0;
        if (line == -1) {
            std::shared_ptr<vbide::CodeModule> active = activePane->CodeModule();
            vbide::CodeModule& module = codereaders::Require(active);
            long startLine = 0, endColumn = 0;
            codereaders::Require(module.CodePane()).GetSelection(startLine, startColumn, endLine, endColumn);
            line = startLine;
            long kind = 0;
            procedureName = line <= module.CountOfLines() ? module.ProcOfLine(line, kind) : std::string{};
            // Stored only after the reads above succeeded, yet before the command runs, so the
            // catch block can name this module if the command fails.
            codeModule = active;
        }
        const std::string read = indent ? std::string{} : Set_Tabs();
        RunCommand(commandKey, line, procedureName, startColumn, endLine, codeModule, indent ? *indent : read);
    } catch (...) {
        vb::Error e = vb::ToError(std::current_exception());
        // Throwing from here leaves the function, so this error is not also shown by ReportError
        // below. The module name is empty when no module was set.
        if (e.Number == vbErrModuleReadOnly) {
            const std::string name = codeModule ? codeModule->Name() : std::string{};
            throw vb::Error(vbErrModuleReadOnly, e.Source + "." + std::string(kProcedure), ModuleReadOnlyText(name));
        }
        vb::AppendSource(e, kModule, kProcedure);
        vb::ReportError(e);
    }
}

}  // namespace modVBIDEFunctions
