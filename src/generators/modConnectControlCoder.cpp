/*
 * Writes the stored event procedures of a control into the selected component's code module.
 * ItemAdded finds the project whose data applies to the control's ProgID, skips events already
 * coded, fills the placeholders and asks first where the event demands it. CreateControlEvent then
 * appends the procedure to the module and adds the error handler and the header, in that order.
 * Both steps need the procedure in place, because they find it by name.
 */
#include "generators/modConnectControlCoder.h"

#include "editing/modVBIDEFunctionsErrorHandlers.h"
#include "editing/modVBIDEFunctionsHeaders.h"
#include "generators/ControlCoderStore.h"
#include "generators/modVBIDEFunctionsCustomErrors.h"
#include "platform/forms/User.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/SettingsTree.h"
#include "shared/modGeneral.h"

namespace modConnect {

namespace {

// The line just above the procedure's End Sub.
long LineAboveEnd(vbide::CodeModule& module, const std::string& procedure) {
    return module.ProcStartLine(procedure, vbide::vbext_pk_Proc) + module.ProcCountLines(procedure, vbide::vbext_pk_Proc) - 2;
}

}  // namespace

void CreateControlEvent(vbide::VBControl& control, std::shared_ptr<vbide::CodeModule>& module,
                        std::string_view eventLine, std::string_view code, bool createHeader,
                        std::string_view errorHandler) {
    vb::Reported("modConnect", "CreateControlEvent", [&] {
        if (!module) vb::Raise(91, {}, "Object variable or With block variable not set");
        const std::string name = control.Name();
        module->InsertLines(module->CountOfLines() + 1, "\r\nPrivate Sub " + name + "_" + std::string(eventLine));
        const long title = module->CountOfLines();
        module->InsertLines(module->CountOfLines() + 1, "\r\n" + std::string(code) + "\r\n");
        const long bodyEnd = module->CountOfLines();
        module->InsertLines(module->CountOfLines() + 1, "End Sub");
        const bool handler = !vb::Trim(errorHandler).empty();
        if (!handler && !createHeader) return;
        const std::size_t open = eventLine.find('(');
        if (open == std::string_view::npos) vb::Raise(5);
        // "KeyDown(KeyCode As Integer, Shift As Integer)" for cmdOK gives "cmdOK_KeyDown". The
        // parenthesis is required only when a handler or header is wanted; without it error 5 is
        // raised.
        const std::string procedure = name + "_" + std::string(eventLine.substr(0, open));
        if (handler) {
            const long line = LineAboveEnd(*module, procedure);
            // The four fixed names are compared exactly, case included; any other non-blank text
            // is taken as the name of a custom handler.
            if (errorHandler == "Show") modVBIDEFunctions::Add_Show_Error_Code(*module, procedure, line);
            else if (errorHandler == "Raise") modVBIDEFunctions::Add_Raise_Error_Code(*module, procedure, line);
            else if (errorHandler == "Next") modVBIDEFunctions::Add_Next_Error_Code(*module, procedure, line);
            else if (errorHandler == "Blank") modVBIDEFunctions::Add_Blank_Error_Code(*module, procedure, line);
            else {
                auto component = module->Parent();
                if (!component) vb::Raise(91, {}, "Object variable or With block variable not set");
                // The body is passed as lines title + 1 to bodyEnd, numbers that hold only while
                // nothing else has been inserted. That is why the header comes afterwards.
                modVBIDEFunctions::Create_Custom_Error_For_Event(module, *component, eventLine, name, title + 1, bodyEnd,
                                                                 "Sub", errorHandler, modGeneral::GetCurrentUser());
            }
        }
        // The line is worked out afresh, as a handler may have lengthened the procedure.
        if (createHeader)
            modVBIDEFunctions::Add_Procedure_Header(*module, procedure, LineAboveEnd(*module, procedure), true);
    });
}

}  // namespace modConnect

namespace controlcoder {

namespace {

// The project whose data the control gets: the active project when it has a key for the ProgID (even an
// empty one), else "Any Project" when that has one.
std::optional<std::string> ChosenProject(const std::string& project, const std::string& progId) {
    for (const std::string& candidate : {project, std::string(settings::kAnyProject)}) {
        // The name is empty when no project is active; the search then goes straight to the
        // fallback.
        if (candidate.empty()) continue;
        for (const auto& type : store::ControlTypes(candidate))
            if (type == progId) return candidate;
    }
    return std::nullopt;
}

// Compares without regard to case, as VB does for identifiers, and counts only methods, so a
// variable of the same name does not block the event.
bool HasProcedure(vbide::CodeModule& module, const std::string& name) {
    for (const auto& member : *module.Members())
        if (member->Type() == vbide::vbext_mt_Method && vb::StrComp(member->Name(), name, vb::CompareMethod::Text) == 0)
            return true;
    return false;
}

}  // namespace

std::string FilledEventCode(std::string code, vbide::VBE& vbe, vbide::VBControl& control) {
    // Read once, so that date and time belong to the same moment even around midnight.
    const vb::Date now = vb::Now();
    std::string project;
    if (auto active = vbe.ActiveVBProject()) project = active->Name();
    code = vb::Replace(code, "<Username>", modGeneral::GetCurrentUser());
    code = vb::Replace(code, "<Date>", vb::Format(now, "dd mmm yyyy"));
    // In VB formats "nn" stands for minutes, since "mm" is the month.
    code = vb::Replace(code, "<Time>", vb::Format(now, "hh:nn"));
    code = vb::Replace(code, "<Project Name>", project);
    // Inserts an expression, not a name: the generated code works out the module name when it
    // runs.
    code = vb::Replace(code, "<Module Name>", "TypeName(Me)");
    code = vb::Replace(code, "<Control Name>", control.Name());
    return code;
}

void ItemAdded(vbide::VBE& vbe, vbide::VBControl& control) {
    std::shared_ptr<vbide::CodeModule> module;
    std::string project;
    // Each lookup is guarded on its own. If the project name cannot be read it stays empty, and
    // the "Any Project" data can still be found.
    vb::Quietly([&] {
        if (auto component = vbe.SelectedVBComponent()) module = component->CodeModule();
    });
    vb::Quietly([&] {
        if (auto active = vbe.ActiveVBProject()) project = active->Name();
    });
    std::optional<std::string> chosen;
    vb::Quietly([&] { chosen = ChosenProject(project, control.ProgId()); });
    if (!chosen) return;
    std::vector<std::pair<std::string, store::StoredEvent>> events;
    vb::Quietly([&] { events = store::Events(*chosen, control.ProgId()); });
    for (auto& [eventLine, event] : events) {
        // Guarded per event, so one that fails does not keep the following ones from being
        // created.
        vb::Quietly([&] {
            const std::string procedure = control.Name() + "_" + eventLine.substr(0, eventLine.find('('));
            // Tested before the question, so the user is not asked about a procedure that exists.
            if (module && HasProcedure(*module, procedure)) return;
            const std::string code = FilledEventCode(event.code, vbe, control);
            // Any answer but Yes skips this event only; the loop goes on to the next.
            if (event.confirmCode &&
                forms::MsgBox("Create event code for " + control.Name() + "_" + eventLine + "?",
                              forms::vbQuestion | forms::vbYesNo) != forms::vbYes)
                return;
            modConnect::CreateControlEvent(control, module, eventLine, code, event.createHeader, event.errorHandler);
        });
    }
}

}  // namespace controlcoder
