// The pages of a checked component's members: the dispatcher, and the procedure, property, module
// variable, enum, user-defined type and event pages.
#include "documentor/AutoDocumentorReports.h"
#include "documentor/PageText.h"
#include "documentor/frmAutoDocumentor.h"
#include "documentor/modAutoDocumentor.h"
#include "documentor/modVBIDEFunctionsProperties.h"
#include "codereaders/modGeneral.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/vb/CodePage.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "platform/os/Timers.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/project/VBComponent.h"

using documentor::pages::Html;
using documentor::pages::ReplaceTokens;
using documentor::pages::Tokens;

namespace {

// The page: the head and tail with the page's tokens, one row per item with the item's tokens first.
std::string ExpandPage(const documentor::pages::Block& block, const Tokens& page, const std::vector<Tokens>& items) {
    std::string rows;
    for (const Tokens& item : items) {
        // The page's tokens are added to each row as well, so a template's row may also name the
        // page's own values. Without items the page is its head and tail alone.
        Tokens all = item;
        all.insert(all.end(), page.begin(), page.end());
        rows += ReplaceTokens(block.row, all);
    }
    return ReplaceTokens(block.head, page) + rows + ReplaceTokens(block.tail, page);
}

// The module's whole source, attached to the failure reports below as context.
std::string ModuleText(vbide::CodeModule& module) { return codereaders::ModuleCode(module); }

}  // namespace

// Gate for names that are about to become part of a file name and a page. It returns false for a
// name that is no identifier in the project's code page, or in the ANSI one when there is no
// project, and the caller then skips that member and goes on.
bool frmAutoDocumentor::CheckPageName(std::string_view procedure, std::string_view name) {
    const auto project = vbInstance ? vbInstance->ActiveVBProject() : nullptr;
    if (documentor::pages::IsIdentifier(name, project ? project->CodePage() : vb::CodePage::Ansi())) return true;
    // The "name:" prefix keeps these keys apart from the template file names noted in the same
    // place. The key leaves out the calling procedure, so a bad name met again under another page
    // kind is skipped without a second report.
    if (!ReportedTemplate("name:" + std::string(name)))
        documentor::ReportFailure(vb::Error(5, vb::ProjectName(),
                                            "\"" + std::string(name) +
                                                "\" is not a name of the language, so no page is written for it."),
                                  procedure, 1);
    return false;
}

// Writes all pages of one component. Each kind runs in its own quiet call, so one that fails does
// not keep the others from being written. The overview has to come first, because the contents
// file nests the pages listed after an overview under it. The refreshes in between keep the form
// painted during a long run.
void frmAutoDocumentor::GenerateComponentFiles(vbide::VBComponent& component) {
    vb::Quietly([&] { GenerateOverview(component); });
    vb::Quietly([&] { Refresh(); });
    vb::Quietly([&] { GenerateProcedures(component); });
    vb::Quietly([&] { Refresh(); });
    vb::Quietly([&] { GenerateProperties(component); });
    vb::Quietly([&] { Refresh(); });
    vb::Quietly([&] { GenerateModuleVariables(component); });
    vb::Quietly([&] { Refresh(); });
    vb::Quietly([&] { GenerateEnums(component); });
    vb::Quietly([&] { Refresh(); });
    vb::Quietly([&] { GenerateUDTs(component); });
    vb::Quietly([&] { Refresh(); });
    vb::Quietly([&] { GenerateEvents(component); });
    vb::Quietly([&] { os::DoEvents(); });
}

namespace {

// A template without its block: reported once per run (the page kind is then skipped).
vb::Error MissingBlock(std::string_view file, std::string_view block) {
    return vb::Error(documentor::pages::kBadTemplate, vb::ProjectName(),
                     "The template " + std::string(file) + " has no {" + std::string(block) + "} ... {/" +
                         std::string(block) + "} block, so its pages are not written.");
}

}  // namespace

// Writes one page for each procedure that passes the filters. The template is cut into head,
// parameter row and tail once, then filled for each member from readers that go back to the
// module's source.
void frmAutoDocumentor::GenerateProcedures(vbide::VBComponent& component) {
    auto& module = *component.CodeModule();
    // Step reached, for the failure report; from 2 on the numbers repeat for each member.
    long step = 1;
    try {
        const std::string tmpl = ReadTemplate("\\Templates\\Procedures.html");
        auto block = documentor::pages::SplitBlock(tmpl, "ProcedureParameters");
        if (!block) {
            // This runs once per component, so without the check one broken template would be
            // reported again for every component in the project.
            if (!ReportedTemplate("Procedures.html"))
                documentor::ReportFailure(MissingBlock("Procedures.html", "ProcedureParameters"), "GenerateProcedures",
                                          step, {}, ModuleText(module), "strTemplate - " + tmpl);
            return;
        }
        const long declarations = module.CountOfDeclarationLines();
        for (const auto& member : *module.Members()) {
            step = 2;
            if (member->Type() != vbide::vbext_mt_Method || member->CodeLocation() <= declarations) continue;
            if (OnlyPublicMembers && member->Scope() != vbide::vbext_Public) continue;
            const std::string& name = member->Name();
            if (!CheckPageName("GenerateProcedures", name)) continue;
            step = 3;
            // The 0 is the kind for Sub and Function, as against the property kinds. ProcStartLine
            // counts the comments and blank lines above a procedure as part of it, so its result
            // is passed on to find the real start, which the readers below are given.
            const long start = modGeneral::GetProcedureRealStartLine(module, module.ProcStartLine(name, 0), true);
            const std::string code = modAutoDocumentor::GetProceduresCodeFromCodeModule(module, name);
            step = 4;
            // Values come from source code and comments and may hold "<" or "&", so each goes
            // through Html before it enters the page.
            const Tokens page = {
                {"{ProcedureName}", Html(name)},
                {"{ProcedureType}", Html(modVBIDEFunctions::Find_Procedure_Type(module, start, true))},
                {"{ProcedureScope}", Html(modAutoDocumentor::GetScopeText(member->Scope()))},
                {"{ProcedureReturns}", Html(modVBIDEFunctions::Find_Procedure_Return_Type(module, start, true))},
                {"{ProcedureAuthor}", Html(modAutoDocumentor::GetProceduresAuthor(module, name, start))},
                {"{ProcedureDate}", Html(modAutoDocumentor::GetProceduresDate(module, name, start))},
                {"{ProcedureDescription}", Html(modAutoDocumentor::GetProceduresDescription(module, name, start))},
                {"{ProcedureNote}", Html(modAutoDocumentor::GetProceduresNote(module, name, start, CommentCharacter()))},
                {"{ProcedureCalledFrom}", Html(modAutoDocumentor::GetProceduresCalledFrom(module, name, start))},
                {"{ProcedureHistory}", Html(modAutoDocumentor::GetProceduresHistory(module, name, start))},
                {"{ProcedureCode}", IncludeSourceCode ? Html(code) : std::string()},
            };
            step = 5;
            std::vector<Tokens> rows;
            // Parameters are read from the procedure's own code. A missing result is treated like
            // an empty one: the page is still written, with no parameter rows.
            if (auto parameters = modAutoDocumentor::GetProcedureParameters(code)) {
                for (const auto& p : *parameters)
                    rows.push_back({{"{ParametersName}", Html(p->ParameterName)},
                                    {"{ParametersType}", Html(p->ParameterType)},
                                    {"{ParametersOptional}", Html(p->ParameterOptional)},
                                    {"{ParametersPassingType}", Html(p->PassingType)}});
            }
            std::string text;
            // Compared as text, so only exactly "1" switches the removal on.
            const bool removeEmpty = RunOption(documentor::option::RemoveEmptyTables) == "1";
            const std::size_t p = tmpl.find("{ProcedureParameters}");
            // Searches backwards from just before the block for the nearest "<TABLE ". The tests
            // for npos and 0 keep p - 1 from wrapping round, which would search the whole
            // template. The match is case-sensitive and needs the blank after the word; when
            // nothing matches, the page keeps its table with no rows in it.
            const std::size_t t = p == std::string::npos || p == 0 ? std::string::npos : tmpl.rfind("<TABLE ", p - 1);
            if (removeEmpty && rows.empty() && t != std::string::npos) {
                // The table that holds the block goes whole: from its "<TABLE " through the first
                // "</TABLE>" after the block.
                const std::string closing = "{/ProcedureParameters}";
                const std::size_t e = tmpl.find(closing, p) + closing.size();
                // Joins what precedes the table to what follows the block, so the search for the
                // closing tag can start at t. With the table at 100, the block ending at 400 and
                // "</TABLE>" at 430, the tag is found at 130 in the joined text and the cut
                // resumes at 138.
                std::string rest = tmpl.substr(0, t) + tmpl.substr(e);
                const std::size_t end = rest.find("</TABLE>", t);
                // The 8 is the length of "</TABLE>". If no closing tag follows, only the part from
                // the table's start through the block is dropped.
                if (end != std::string::npos) rest = rest.substr(0, t) + rest.substr(end + 8);
                // The block went with the table, so what is left has no rows to expand and only
                // the page's tokens are replaced.
                text = ReplaceTokens(rest, page);
            } else {
                text = ExpandPage(*block, page, rows);
            }
            step = 6;
            // GetFriendlyName takes this form apart for the contents title: the component's name
            // must sit in the first pair of brackets, and the member's name must end in ").html".
            // A change here needs one there.
            const std::string file = "Module (" + component.Name() + ") Procedure (" + name + ").html";
            WritePage(file, text);
            // Listed after the write, so that the contents follow the pages in the order they were
            // made; the component's type is passed along for the choice of list.
            AddFiletoFileList(file, component.Type());
        }
    } catch (...) {
        // The try surrounds the whole loop, so an error in one procedure also ends the pages of
        // those after it in this component.
        documentor::ReportFailure(documentor::CurrentError(), "GenerateProcedures", step, {}, ModuleText(module));
    }
}

// Writes one page for each property below the declarations. The template has no repeating block,
// so the whole text goes through a single token replacement and no block test is needed.
void frmAutoDocumentor::GenerateProperties(vbide::VBComponent& component) {
    auto& module = *component.CodeModule();
    long step = 1;
    try {
        const std::string tmpl = ReadTemplate("\\Templates\\Properties.html");
        const long declarations = module.CountOfDeclarationLines();
        for (const auto& member : *module.Members()) {
            step = 2;
            if (member->Type() != vbide::vbext_mt_Property || member->CodeLocation() <= declarations) continue;
            // The filter uses the scope held by the member, while the scope printed on the page is
            // read from the code by GetPropertiesScope.
            if (OnlyPublicMembers && member->Scope() != vbide::vbext_Public) continue;
            const std::string& name = member->Name();
            if (!CheckPageName("GenerateProperties", name)) continue;
            step = 3;
            // Properties have a start-line reader of their own, since ProcStartLine would need to
            // be told which of Get, Let or Set is meant.
            const long start = modAutoDocumentor::GetPropertyRealStartLine(module, name);
            const std::string text = ReplaceTokens(
                tmpl,
                {
                    {"{PropertyName}", Html(name)},
                    {"{PropertyType}", Html(modVBIDEFunctions::FindPropertiesType(module, start, true))},
                    {"{PropertyScope}", Html(modVBIDEFunctions::GetPropertiesScope(module, name, true))},
                    {"{PropertyUsesErrorHandler}",
                     modVBIDEFunctions::DoesPropertyUseErrorHandler(module, name, true) ? "True" : "False"},
                    {"{PropertyDefinition}", Html(modVBIDEFunctions::GetPropertyDeclarations(module, name, true))},
                    {"{PropertyDescription}", Html(modVBIDEFunctions::GetPropertiesDescription(module, name, true, CommentCharacter()))},
                });
            step = 4;
            const std::string file = "Module (" + component.Name() + ") Property (" + name + ").html";
            WritePage(file, text);
            AddFiletoFileList(file, component.Type());
        }
    } catch (...) {
        documentor::ReportFailure(documentor::CurrentError(), "GenerateProperties", step, {}, ModuleText(module));
    }
}

// Writes one page for each module-level variable. Such variables live in the declarations section,
// so the line test that procedures and properties go through is left out here; it would drop them
// all.
void frmAutoDocumentor::GenerateModuleVariables(vbide::VBComponent& component) {
    auto& module = *component.CodeModule();
    long step = 1;
    try {
        const std::string tmpl = ReadTemplate("\\Templates\\Module Variables.html");
        for (const auto& member : *module.Members()) {
            step = 2;
            if (member->Type() != vbide::vbext_mt_Variable) continue;
            if (OnlyPublicMembers && member->Scope() != vbide::vbext_Public) continue;
            const std::string& name = member->Name();
            if (!CheckPageName("GenerateModuleVariables", name)) continue;
            step = 3;
            const std::string text = ReplaceTokens(
                tmpl, {
                          {"{ModuleVariableName}", Html(name)},
                          {"{ModuleVariableType}", Html(modVBIDEFunctions::GetModuleVariableType(module, *member, false))},
                          {"{ModuleVariableScope}", Html(modAutoDocumentor::GetScopeText(member->Scope()))},
                      });
            step = 4;
            const std::string file = "Module (" + component.Name() + ") Module Variable (" + name + ").html";
            WritePage(file, text);
            AddFiletoFileList(file, component.Type());
        }
    } catch (...) {
        documentor::ReportFailure(documentor::CurrentError(), "GenerateModuleVariables", step, {}, ModuleText(module));
    }
}

// Writes one page for each enum. The enums come as records from modAutoDocumentor::GetEnums and
// not from the module's member list, so scope and member values are already text when they arrive.
void frmAutoDocumentor::GenerateEnums(vbide::VBComponent& component) {
    auto& module = *component.CodeModule();
    long step = 1;
    try {
        const std::string tmpl = ReadTemplate("\\Templates\\Enums.html");
        // The block is checked before the module is read, so a template that cannot be used costs
        // no parsing.
        auto block = documentor::pages::SplitBlock(tmpl, "EnumMembers");
        if (!block) {
            if (!ReportedTemplate("Enums.html"))
                documentor::ReportFailure(MissingBlock("Enums.html", "EnumMembers"), "GenerateEnumMembers", step, {},
                                          ModuleText(module), "strTemplate - " + tmpl);
            return;
        }
        step = 2;
        auto records = modAutoDocumentor::GetEnums(module);
        if (!records) return;  // the reader reported its failure
        for (const auto& record : *records) {
            step = 3;
            // The record's scope is a word and not a constant, so it is compared with the exact
            // text "Public".
            if (OnlyPublicMembers && record->Scope != "Public") continue;
            if (!CheckPageName("GenerateEnums", record->Name)) continue;
            std::vector<Tokens> rows;
            // An enum without a member list still gets its page, with no rows between head and
            // tail.
            if (record->Members)
                for (const auto& m : *record->Members)
                    rows.push_back({{"{EnumMembersName}", Html(m->Name)}, {"{EnumMembersValue}", Html(m->MemberValue)}});
            step = 4;
            const std::string file = "Module (" + component.Name() + ") Enum (" + record->Name + ").html";
            // The enum's own tokens go in as page tokens, which makes them available in head, tail
            // and each member row.
            WritePage(file, ExpandPage(*block, {{"{EnumName}", Html(record->Name)}, {"{EnumScope}", Html(record->Scope)}},
                                       rows));
            AddFiletoFileList(file, component.Type());
        }
    } catch (...) {
        documentor::ReportFailure(documentor::CurrentError(), "GenerateEnums", step, {}, ModuleText(module));
    }
}

// Writes one page for each user-defined type, along the same path as the enums: split the
// template, read the records, filter, expand one row per member, then write and list the page.
void frmAutoDocumentor::GenerateUDTs(vbide::VBComponent& component) {
    auto& module = *component.CodeModule();
    long step = 1;
    try {
        const std::string tmpl = ReadTemplate("\\Templates\\UDTs.html");
        auto block = documentor::pages::SplitBlock(tmpl, "UDTMembers");
        if (!block) {
            if (!ReportedTemplate("UDTs.html"))
                documentor::ReportFailure(MissingBlock("UDTs.html", "UDTMembers"), "GenerateUDTMembers", step, {},
                                          ModuleText(module), "strTemplate - " + tmpl);
            return;
        }
        step = 2;
        auto records = modAutoDocumentor::GetUDTs(module);
        // No records at all ends the work without a page; an empty set does the same by way of the
        // loop.
        if (!records) return;
        for (const auto& record : *records) {
            step = 3;
            if (OnlyPublicMembers && record->Scope != "Public") continue;
            if (!CheckPageName("GenerateUDTs", record->Name)) continue;
            std::vector<Tokens> rows;
            // The member list may be absent; the page then shows the type's name and scope alone.
            if (record->UDTMembers)
                for (const auto& m : *record->UDTMembers)
                    rows.push_back({{"{UDTMembersName}", Html(m->Name)}, {"{UDTMembersType}", Html(m->MemberType)}});
            step = 4;
            const std::string file = "Module (" + component.Name() + ") UDT (" + record->Name + ").html";
            WritePage(file, ExpandPage(*block, {{"{UDTName}", Html(record->Name)}, {"{UDTScope}", Html(record->Scope)}},
                                       rows));
            AddFiletoFileList(file, component.Type());
        }
    } catch (...) {
        documentor::ReportFailure(documentor::CurrentError(), "GenerateUDTs", step, {}, ModuleText(module));
    }
}

// Writes one page for each event, with a row per parameter. OnlyPublicMembers is not consulted, as
// events in the language are public by nature.
void frmAutoDocumentor::GenerateEvents(vbide::VBComponent& component) {
    auto& module = *component.CodeModule();
    long step = 1;
    try {
        const std::string tmpl = ReadTemplate("\\Templates\\Events.html");
        auto block = documentor::pages::SplitBlock(tmpl, "EventParameters");
        if (!block) {
            if (!ReportedTemplate("Events.html"))
                documentor::ReportFailure(MissingBlock("Events.html", "EventParameters"), "GenerateEventParameters",
                                          step, {}, ModuleText(module), "strTemplate - " + tmpl);
            return;
        }
        step = 2;
        auto records = modAutoDocumentor::GetEvents(module);
        if (!records) return;
        for (const auto& record : *records) {
            step = 3;
            if (!CheckPageName("GenerateEvents", record->Name)) continue;
            std::vector<Tokens> rows;
            // An event declared without parameters may have no list here, and its page is then
            // written without rows.
            if (record->Parameters)
                for (const auto& p : *record->Parameters)
                    rows.push_back({{"{EventParametersName}", Html(p->ParameterName)},
                                    {"{EventParametersType}", Html(p->ParameterType)},
                                    {"{EventParametersPassingType}", Html(p->PassingType)}});
            step = 4;
            const std::string file = "Module (" + component.Name() + ") Event (" + record->Name + ").html";
            // The name is the only value at page level; name, type and passing type of the
            // parameters belong to the rows.
            WritePage(file, ExpandPage(*block, {{"{EventName}", Html(record->Name)}}, rows));
            AddFiletoFileList(file, component.Type());
        }
    } catch (...) {
        // Reports with the module's source attached and returns normally, so the caller's next
        // component is not affected.
        documentor::ReportFailure(documentor::CurrentError(), "GenerateEvents", step, {}, ModuleText(module));
    }
}
