// The one entry point of the code-window commands: the command bar entries, the hot keys and the Auto
// Coder call Get_Name_Of_Current_Procedure with a command key; it finds the active code pane, the
// selection and the procedure at the cursor and runs the one command the key names.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vbide {
class CodeModule;
}

namespace modVBIDEFunctions {

// The command keys, compared exactly (letter case counts).
namespace RecoderKey {
inline constexpr std::string_view ShowError = "CPRShErHaCo76";
inline constexpr std::string_view RaiseError = "CPRRaErHaC77";
inline constexpr std::string_view NextError = "CPRNeErHanC78";
inline constexpr std::string_view BlankError = "CPRBlaErrHaCo79";
inline constexpr std::string_view ProcedureHeader = "CPRProHe80";
inline constexpr std::string_view ThreeLineComment = "CPRLineComB81";
inline constexpr std::string_view SplitLine = "sdfgsdfgsdfg431sgsdf";
inline constexpr std::string_view JoinLines = "rdfyilf567cdrtrtf";
inline constexpr std::string_view AutoWith = "sdfg351sfghbyh4";
inline constexpr std::string_view SortLines = "ewrqwrfdggfdg397gdsfgsfdgsf";
inline constexpr std::string_view RemoveLineNumbers = "sdfgsdfgsdfg430esrgesrgse";
inline constexpr std::string_view AddLineNumbers = "rgweggsdf56gfds";
inline constexpr std::string_view FiveLineComment = "CPRLiComBlk82";
inline constexpr std::string_view CommentBlock = "CPRCoBlo83";
inline constexpr std::string_view UncommentBlock = "CPRUncBl84";
inline constexpr std::string_view UpperCase = "CPRUCTx85";
inline constexpr std::string_view LowerCase = "CPRLCet86";
inline constexpr std::string_view ProperCase = "sdfgsdfg355eafgesfg";
}  // namespace RecoderKey

// Runs the command of commandKey. line -1 works at the cursor of CodeVBInstance's active code pane:
// the selection's start line, the procedure there (procedureName is replaced) and the pane's code
// module, which is stored into codeModule. Any other line is used with the caller's procedureName and
// codeModule as given. Nothing happens while the IDE has no active code pane, nor for a key that is
// not one of the eighteen. The error handler commands write with `indent` when given (a pass that
// runs them on every procedure of a module reads it once), else with the one read now (Set_Tabs).
//
// Errors: 40198 (a module that cannot be changed) is raised again to the caller with the read-only text
// and ".Get_Name_Of_Current_Procedure" added to its source; every other error is shown on the error
// form (".modVBIDEFunctions.Get_Name_Of_Current_Procedure") and the call returns normally.
void Get_Name_Of_Current_Procedure(std::string_view commandKey, long line, std::string procedureName,
                                   std::shared_ptr<vbide::CodeModule>& codeModule, const std::string* indent = nullptr);

// The line splitter and joiner the dispatcher hands two of its keys to: (code module, selection start
// line, start column). They hold modGeneral::LineSplitter and modGeneral::JoinLines; a caller may put
// another command in their place (an empty entry does nothing).
struct LineToolCommands {
    std::function<void(vbide::CodeModule&, long, long)> LineSplitter;
    std::function<void(vbide::CodeModule&, long, long)> JoinLines;
};
LineToolCommands& LineTools();

}  // namespace modVBIDEFunctions
