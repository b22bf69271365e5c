// Simple questions to the IDE's object model and simple edits through it.
#include <algorithm>
#include <string>

#include "codereaders/IdeObjects.h"
#include "codereaders/ProjectNames.h"
#include "codereaders/SourceText.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/forms/Form.h"
#include "platform/forms/User.h"
#include "platform/vb/CodePage.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/code/MemberList.h"
#include "platform/vbide/code/Names.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "platform/vbide/Window.h"
#include "platform/vbide/code/Text.h"

namespace modVBIDEFunctions {

namespace {

constexpr std::string_view kModule = "modVBIDEFunctions";

// The module of the component selected in the Project window.
vbide::CodeModule& SelectedCodeModule(vbide::VBE& vbe) {
    return codereaders::Require(codereaders::Require(vbe.SelectedVBComponent()).CodeModule());
}

// The member is an event procedure of the control: its name's part before the last "_" is the control's
// name as the language compares names (TxtName_Change is txtName's; cmd_OK_Click is cmd_OK's, not cmd's).
bool IsEventProcedureOf(const vbide::Member& member, std::string_view controlName, const vb::CodePage& codePage) {
    if (member.Type() != vbide::vbext_mt_Method) return false;
    const std::string_view part = vbide::code_Names::EventControlPart(member.Name());
    return !part.empty() && vbide::code_Names::SameName(codePage, part, controlName);
}

const vb::CodePage& CodePageOf(const vbide::CodeModule& module) {
    if (const auto component = module.Parent())
        if (const auto project = component->Project()) return projectnames::CodePageOf(*project);
    return vb::CodePage::Windows1252();
}

// The first IDE window of CodeVBInstance captioned exactly `caption`, or null.
std::shared_ptr<vbide::Window> WindowCaptioned(std::string_view caption) {
    auto windows = codereaders::Require(CodeVBInstance).Windows();
    for (const auto& window : codereaders::Require(windows))
        if (window->Caption() == caption) return window;
    return nullptr;
}

}  // namespace

std::string GetComponentTypeName(long componentType) {
    switch (componentType) {
        case vbide::vbext_ct_StdModule: return "Standard Module";
        case vbide::vbext_ct_ClassModule: return "Class";
        case vbide::vbext_ct_VBForm:
        case vbide::vbext_ct_VBMDIForm: return "Form";
        case vbide::vbext_ct_PropPage: return "Property Page";
        case vbide::vbext_ct_UserControl: return "User Control";
        case vbide::vbext_ct_ActiveXDesigner: return "ActiveX Designer";
        default: return {};
    }
}

std::string ComponentTypeNameInMessage(long componentType) {
    return componentType == vbide::vbext_ct_DocObject ? "User Document" : GetComponentTypeName(componentType);
}

bool IsCodeComponentType(long componentType) { return !GetComponentTypeName(componentType).empty(); }

bool IsComponentObjectType(const std::shared_ptr<vbide::VBComponent>& component) {
    return vb::Reported(kModule, "IsComponentObjectType", [&] {
        if (!component) return false;
        switch (component->Type()) {
            case vbide::vbext_ct_UserControl:
            case vbide::vbext_ct_ClassModule:
            case vbide::vbext_ct_VBForm:
            case vbide::vbext_ct_VBMDIForm:
            case vbide::vbext_ct_ActiveXDesigner: return true;
            default: return false;
        }
    }, false);
}

bool IsProjectNew(vbide::VBE& vbe) {
    return vb::PassedOn(kModule, "IsProjectNew", [&] {
        auto& project = codereaders::Require(vbe.ActiveVBProject());
        if (!project.FileName().empty() || project.Name() != "Project1") return false;
        auto& components = codereaders::Require(project.VBComponents());
        // A project without components is not the one the IDE opens with (that one holds Form1).
        if (components.Count() == 0 || components.Count() > 1 || components.Item(1)->Name() != "Form1") return false;
        return codereaders::Require(project.References()).Count() <= 4;
    });
}

std::string GetSelectedText(vbide::VBE& vbe) {
    long startLine = 0, startColumn = 0, endLine = 0, endColumn = 0;
    std::string line;
    std::string selected;
    vb::ResumeNext next;
    next([&] { codereaders::Require(vbe.ActiveCodePane()).GetSelection(startLine, startColumn, endLine, endColumn); });
    next([&] { line = codereaders::Require(codereaders::Require(vbe.ActiveCodePane()).CodeModule()).Lines(startLine, 1); });
    selected = line;
    next([&] { selected = vb::Mid(line, startColumn, endColumn - startColumn); });
    return selected;
}

std::vector<std::string> GetEventProcedureNamesForControl(vbide::CodeModule& module, std::string_view controlName) {
    return vb::Reported(kModule, "GetEventProcedureNamesForControl", [&] {
        std::vector<std::string> names;
        auto members = module.Members();
        const vb::CodePage& codePage = CodePageOf(module);
        for (const auto& member : codereaders::Require(members))
            if (IsEventProcedureOf(*member, controlName, codePage)) names.push_back(member->Name());
        if (names.empty()) names.emplace_back();
        return names;
    });
}

bool ControlHasEventProcedures(vbide::CodeModule& module, std::string_view controlName) {
    auto members = module.Members();
    const vb::CodePage& codePage = CodePageOf(module);
    for (const auto& member : codereaders::Require(members))
        if (IsEventProcedureOf(*member, controlName, codePage)) return true;
    return false;
}

std::string GetProcedureCode(vbide::VBE& vbe, std::string_view procedureName) {
    return vb::Reported(kModule, "GetProcedureCode", [&] {
        auto& module = SelectedCodeModule(vbe);
        long start = module.ProcStartLine(procedureName, vbide::vbext_pk_Proc);
        long last = std::min(start + module.ProcCountLines(procedureName, vbide::vbext_pk_Proc) - 1, module.CountOfLines());
        // The comment lines above the title through the End line: the blank lines that part it from the
        // procedure before it, and those after the module's last End line, are not its text. (One line
        // after the start line would lose the title of a procedure that follows another directly, and
        // take the next one's title along.)
        const auto blank = [&](long line) { return vb::Trim(module.Lines(line, 1)).empty(); };
        while (start < last && blank(start)) ++start;
        while (last > start && blank(last)) --last;
        return module.Lines(start, last - start + 1);
    });
}

void CreateEventProcedure(vbide::VBE& vbe, std::string_view procedureName, std::string_view procedureText,
                          std::string& skippedProcedures) {
    std::shared_ptr<vbide::CodeModule> target;
    try {
        target = codereaders::Require(vbe.SelectedVBComponent()).CodeModule();
        auto& module = codereaders::Require(target);
        long count = module.CountOfLines();
        for (long line = 1; line <= count; ++line) {
            // Any procedure of that name, whatever its scope or kind: a second one would not compile.
            auto title = sourcetext::ParseProcedureTitle(sourcetext::SkipBlanks(module.Lines(line, 1)), true);
            if (title && vb::StrComp(title.name, procedureName, vb::CompareMethod::Text) == 0) {
                skippedProcedures += std::string(procedureName) + "\r\n\r\n";
                return;
            }
        }
        if (IsLastLineBlank(module)) module.InsertLines(count + 1, procedureText);
        else module.InsertLines(count + 1, std::string(vb::vbCrLf) + std::string(procedureText));
    } catch (...) {
        vb::Error e = vb::ToError(std::current_exception());
        if (e.Number == 40198) {
            forms::Screen().SetMousePointer(forms::vbDefault);
            forms::Refuse("Either the file " + (target ? target->Name() : std::string()) +
                              " is readonly or it's checked in within Source Code control.",
                          forms::vbExclamation + forms::vbOKOnly);
            return;
        }
        vb::AppendSource(e, kModule, "CreateEventProcedure");
        vb::ReportError(e);
    }
}

bool IsCodePaneOpen(std::string_view caption) {
    bool found = false;
    vb::Reported(kModule, "IsCodePaneOpen", [&] { found = WindowCaptioned(caption) != nullptr; });
    return found;
}

bool CloseIDEWindow(std::string_view caption) {
    bool found = false;
    vb::Reported(kModule, "CloseIDEWindow", [&] {
        if (auto window = WindowCaptioned(caption)) {
            found = true;
            window->Close();
        }
    });
    return found;
}

}  // namespace modVBIDEFunctions
