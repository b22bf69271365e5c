// The overview page of a component: seven tables of its members, its code, and the two script
// fragments that hide the empty sections and open the chosen ones.
#include <functional>

#include "documentor/AutoDocumentorReports.h"
#include "documentor/PageText.h"
#include "documentor/frmAutoDocumentor.h"
#include "documentor/modAutoDocumentor.h"
#include "documentor/modGeneralTables.h"
#include "documentor/modVBIDEFunctionsProperties.h"
#include "codereaders/modGeneral.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/project/VBComponent.h"

using documentor::pages::Html;
using documentor::pages::ReplaceTokens;
using documentor::pages::Tokens;

namespace {

// Gives a Boolean as the word used in the failure reports of this page, where the section flags
// are listed beside the template text.
const char* Flag(bool b) { return b ? "True" : "False"; }

// Called from the failure handlers, so the module's text is read for a report and not while a page
// is made normally.
std::string WholeCode(vbide::CodeModule& module) { return codereaders::ModuleCode(module); }

// How a table's rows are finished.
enum class Finish { Plain, Blanks, Cut, CutAndSort };

// Rows are cut at their ends either way; the option decides whether they are also put in name
// order. The constants, enums, UDTs and events don't come through here, so they stay in the order
// they were read whatever the option says.
Finish CutRows(bool sort) { return sort ? Finish::CutAndSort : Finish::Cut; }

// The rows cut after every "</TR>" (in any case), each written back with its "</TR>" and a line end,
// sorted by the member name of their links when `sort`; rows text without a "</TR>" stays as it is.
std::string CutAndSort(const std::string& rows, std::string_view kind, bool sort) {
    // Positions found in the lowered copy are used on the original text, so both must have the
    // same length. The copy serves the search alone; the pieces keep their own case.
    const std::string lower = vb::LCase(rows);
    std::vector<std::string> pieces;
    std::size_t at = 0;
    // The 5 is the length of "</tr>". For "<tr>a</tr>\n<TR>b</TR>" the first hit is at 5, so piece
    // one is characters 0 to 9 and `at` becomes 10. The second hit is at 16, and its piece begins
    // with the line feed at 10.
    for (std::size_t p = lower.find("</tr>"); p != std::string::npos; p = lower.find("</tr>", at)) {
        std::string piece = rows.substr(at, p + 5 - at);
        const std::size_t first = piece.find_first_not_of(" \t\r\n");
        // White space left over from the end of the previous row is dropped from the front,
        // because a line end is written after each piece below. Without this, blank lines would
        // pile up and would move about with the sorted rows.
        pieces.push_back(first == std::string::npos ? piece : piece.substr(first));
        at = p + 5;
    }
    if (pieces.empty()) return rows;
    // The bounds are inclusive, hence size minus one. The return above for no pieces keeps this
    // from being called with an upper bound of -1.
    if (sort) modGeneral::QuickSort_Table(pieces, 0, static_cast<long>(pieces.size()) - 1, kind);
    std::string out;
    for (const auto& piece : pieces) out += piece + "\r\n";
    // Text after the last row end has no "</TR>" to sort by, so it goes unsorted to the end. It is
    // dropped when nothing is left of it once its line ends are removed and it is trimmed.
    const std::string rest = rows.substr(at);
    if (!vb::Trim(vb::Replace(vb::Replace(rest, "\n", ""), "\r", "")).empty()) out += rest;
    return out;
}

// One table stage: the first block of the name expanded with a row per item that `rowFor` gives
// (nullopt: the item is left out); flag is set when a row was made. Raises 5 when the template lacks
// the block.
template <class Items, class RowFor>
std::string ExpandTable(const std::string& text, std::string_view name, const Items& items, RowFor&& rowFor,
                        const std::string& moduleName, Finish finish, std::string_view kind, bool& flag) {
    // Cleared before the block is looked for, so a template without the block leaves the section
    // marked as empty for the later script stages.
    flag = false;
    auto block = documentor::pages::SplitBlock(text, name);
    if (!block)
        vb::Raise(documentor::pages::kBadTemplate, {},
                  "The overview template has no {" + std::string(name) + "} ... {/" + std::string(name) + "} block.");
    std::string rows;
    for (const auto& item : items) {
        // An item without tokens adds neither a row nor the flag. A module whose members are all
        // filtered out therefore counts as an empty section, the same as one without members.
        std::optional<Tokens> tokens = rowFor(item);
        if (!tokens) continue;
        flag = true;
        tokens->emplace_back("{ModuleName}", Html(moduleName));
        rows += ReplaceTokens(block->row, *tokens);
    }
    // Carriage returns become blanks before the cut, which later writes its own line ends. A row
    // ending in "</TR>\r\n" turns into "</TR> \n"; the cutting modes strip that remainder from the
    // next piece, while Blanks leaves it in the page.
    if (finish != Finish::Plain) rows = vb::Replace(rows, "\r", " ");
    if (finish == Finish::Cut || finish == Finish::CutAndSort) rows = CutAndSort(rows, kind, finish == Finish::CutAndSort);
    // The row pattern is replaced by the finished rows. With no rows the head and tail are simply
    // joined, so the table's frame remains and hiding it is left to OverviewProcessRemoveTables.
    return block->head + rows + block->tail;
}

}  // namespace

// Only the exact text "1" switches sorting on; a missing option reads as "0".
bool frmAutoDocumentor::SortsTables() const { return RunOption(documentor::option::SortTables, "0") == "1"; }

void frmAutoDocumentor::GenerateOverview(vbide::VBComponent& component) {
    // Taken before the try block because the handler below needs the module to put its code into
    // the report.
    auto& module = *component.CodeModule();
    // Tells the failure report how far the page got: 1 reading the template, 2 filling in the
    // name, 3 the sections and scripts, 4 writing the page, 5 listing it.
    long step = 1;
    try {
        const std::string name = component.Name();
        // The component's name becomes part of a file name, so it is checked before anything is
        // read or written. A refused name ends the page here.
        if (!CheckPageName("GenerateOverview", name)) return;
        std::string text = ReadTemplate("\\Templates\\Overview.html");
        step = 2;
        // The name goes in while the text is still nothing but the template, before member names
        // and source code are added to it.
        text = ReplaceTokens(text, {{"{ModuleName}", Html(name)}});
        step = 3;
        // One flag for a section, set by the stage that fills it. They start as false, so a stage
        // that fails before making a row leaves its section counted as empty.
        bool blnProcedures = false, blnProperties = false, blnEvents = false, blnEnums = false, blnUDTs = false,
             blnConstants = false, blnSourceCode = false, blnModuleVariables = false;
        // The page text is handed from stage to stage, each replacing its own part. A stage that
        // fails returns the text it was given, so the chain goes on and that section keeps its raw
        // template marks.
        text = OverviewProcessProcedures(component, text, blnProcedures);
        text = OverviewProcessProperties(component, text, blnProperties);
        // The window is repainted between the slower stages. A failed repaint is ignored, since it
        // must not cost the page.
        vb::Quietly([&] { Refresh(); });
        text = OverviewProcessSourceCode(component, text, blnSourceCode);
        text = OverviewProcessConstants(component, text, blnConstants);
        vb::Quietly([&] { Refresh(); });
        text = OverviewProcessEnums(component, text, blnEnums);
        text = OverviewProcessUDTs(component, text, blnUDTs);
        text = OverviewProcessModuleVariables(component, text, blnModuleVariables);
        text = OverviewProcessEvents(component, text, blnEvents);
        // Must follow all the section stages, because it and the next call read the flags those
        // stages set.
        text = OverviewProcessRemoveTables(text, blnProcedures, blnProperties, blnEvents, blnEnums, blnUDTs,
                                           blnConstants, blnSourceCode, blnModuleVariables);
        text = OverviewProcessDefaultSelections(text, blnProcedures, blnProperties, blnEvents, blnEnums, blnUDTs,
                                                blnConstants, blnSourceCode, blnModuleVariables);
        vb::Quietly([&] { Refresh(); });
        step = 4;
        // SortLists recognises an overview by exactly this ending, blank included, and uses it to
        // find where a component's pages begin. A change here must be made there too.
        const std::string file = name + " Overview.html";
        WritePage(file, text);
        step = 5;
        // Comes after the write, so an overview that could not be written doesn't get into the
        // list of pages.
        AddFiletoFileList(file, component.Type());
    } catch (...) {
        // The failure is reported and not passed on, so the caller sees a normal return even
        // though the page is missing or unlisted.
        documentor::ReportFailure(documentor::CurrentError(), "GenerateOverview", step, {}, WholeCode(module));
    }
}

namespace {

// Runs a stage; on a failure reports it and gives the page text back unchanged, so the other
// sections of the page are still made.
std::string Stage(std::string_view procedure, vbide::CodeModule& module, const std::string& strTemplate,
                  std::string_view flagName, const bool& flag, const std::function<std::string()>& body) {
    try {
        return body();
    } catch (...) {
        // The flag came in by reference, so the report shows its value at the moment of the
        // failure and not the one it had when the stage began.
        documentor::ReportFailure(documentor::CurrentError(), procedure, 1, {}, WholeCode(module),
                                  "strTemplate - " + strTemplate + " " + std::string(flagName) + " - " + Flag(flag));
        // The bodies build a new string and leave the template text alone, so what goes back here
        // is exactly what came in.
        return strTemplate;
    }
}

// With the option off any scope passes. With it on, just Public does, so Private and Friend
// members are both left out.
bool TakeScope(bool onlyPublic, long scope) { return !onlyPublic || scope == vbide::vbext_Public; }

}  // namespace

// Walks the module's members and makes a row for each method that lies below the declarations
// section. The row's type and return type are read from the source line of the procedure, since
// the member object supplies just its name, scope and place.
std::string frmAutoDocumentor::OverviewProcessProcedures(vbide::VBComponent& c, std::string strTemplate,
                                                         bool& blnProcedures) {
    auto& module = *c.CodeModule();
    return Stage("OverviewProcessProcedures", module, strTemplate, "blnProcedures", blnProcedures, [&] {
        const long declarations = module.CountOfDeclarationLines();
        return ExpandTable(
            strTemplate, "Procedures", *module.Members(),
            [&](const std::shared_ptr<vbide::Member>& m) -> std::optional<Tokens> {
                if (m->Type() != vbide::vbext_mt_Method || m->CodeLocation() <= declarations) return std::nullopt;
                if (!TakeScope(OnlyPublicMembers, m->Scope())) return std::nullopt;
                // In the VBIDE model a procedure's start line takes in the comments and blank
                // lines above it. The helper moves on to the line of the declaration itself, which
                // the two lookups below have to read.
                const long line = modGeneral::GetProcedureRealStartLine(module, module.ProcStartLine(m->Name(), 0), true);
                return Tokens{{"{ProceduresName}", Html(m->Name())},
                              {"{ProceduresType}", Html(modVBIDEFunctions::Find_Procedure_Type(module, line, true))},
                              {"{ProceduresScope}", Html(modAutoDocumentor::GetScopeText(m->Scope()))},
                              {"{ProceduresReturn}", Html(modVBIDEFunctions::Find_Procedure_Return_Type(module, line, true))}};
            },
            c.Name(), CutRows(SortsTables()), "Procedure", blnProcedures);
    });
}

// Follows the same path as the procedures, with property members and a start line found by name.
// The definition column is also looked up by name, not by that line.
std::string frmAutoDocumentor::OverviewProcessProperties(vbide::VBComponent& c, std::string strTemplate,
                                                         bool& blnProperties) {
    auto& module = *c.CodeModule();
    return Stage("OverviewProcessProperties", module, strTemplate, "blnProperties", blnProperties, [&] {
        const long declarations = module.CountOfDeclarationLines();
        return ExpandTable(
            strTemplate, "Properties", *module.Members(),
            [&](const std::shared_ptr<vbide::Member>& m) -> std::optional<Tokens> {
                if (m->Type() != vbide::vbext_mt_Property || m->CodeLocation() <= declarations) return std::nullopt;
                if (!TakeScope(OnlyPublicMembers, m->Scope())) return std::nullopt;
                // ProcStartLine needs to be told the kind of procedure, and a property may exist
                // as Get, Let or Set. The fixed kind used for procedures would not find it, so a
                // helper works out the line from the name.
                const long line = modAutoDocumentor::GetPropertyRealStartLine(module, m->Name());
                return Tokens{{"{PropertiesName}", Html(m->Name())},
                              {"{PropertiesType}", Html(modVBIDEFunctions::FindPropertiesType(module, line, true))},
                              {"{PropertiesScope}", Html(modAutoDocumentor::GetScopeText(m->Scope()))},
                              {"{PropertiesDefinition}",
                               Html(modVBIDEFunctions::GetPropertyDeclarations(module, m->Name(), true))}};
            },
            c.Name(), CutRows(SortsTables()), "Property", blnProperties);
    });
}

// Module variables need no test against the declarations section, because the language allows them
// nowhere else. The type isn't a property read from the member; it is worked out from the module
// and the member together.
std::string frmAutoDocumentor::OverviewProcessModuleVariables(vbide::VBComponent& c, std::string strTemplate,
                                                              bool& blnModuleVariables) {
    auto& module = *c.CodeModule();
    return Stage("OverviewProcessModuleVariables", module, strTemplate, "blnModuleVariables", blnModuleVariables, [&] {
        return ExpandTable(
            strTemplate, "ModuleVariables", *module.Members(),
            [&](const std::shared_ptr<vbide::Member>& m) -> std::optional<Tokens> {
                if (m->Type() != vbide::vbext_mt_Variable || !TakeScope(OnlyPublicMembers, m->Scope())) return std::nullopt;
                return Tokens{{"{ModuleVariableName}", Html(m->Name())},
                              {"{ModuleVariableType}", Html(modVBIDEFunctions::GetModuleVariableType(module, *m, false))},
                              {"{ModuleVariableScope}", Html(modAutoDocumentor::GetScopeText(m->Scope()))}};
            },
            c.Name(), CutRows(SortsTables()), "Module", blnModuleVariables);
    });
}

// The row's scope and value are both read from the source at the member's line. The member's own
// scope is used for the public filter alone, not for what the table shows.
std::string frmAutoDocumentor::OverviewProcessConstants(vbide::VBComponent& c, std::string strTemplate,
                                                        bool& blnConstants) {
    auto& module = *c.CodeModule();
    return Stage("OverviewProcessConstants", module, strTemplate, "blnConstants", blnConstants, [&] {
        const long declarations = module.CountOfDeclarationLines();
        return ExpandTable(
            strTemplate, "Constants", *module.Members(),
            [&](const std::shared_ptr<vbide::Member>& m) -> std::optional<Tokens> {
                // A constant on the last line of the declarations section belongs to it too.
                if (m->Type() != vbide::vbext_mt_Const || m->CodeLocation() > declarations) return std::nullopt;
                if (!TakeScope(OnlyPublicMembers, m->Scope())) return std::nullopt;
                return Tokens{{"{ConstantsName}", Html(m->Name())},
                              {"{ConstantsScope}", Html(modAutoDocumentor::GetConstantsScope(module, m->CodeLocation()))},
                              {"{ConstantsValue}", Html(modAutoDocumentor::GetConstantsValue(module, m->CodeLocation()))}};
            },
            c.Name(), Finish::Blanks, "", blnConstants);
    });
}

// Enums don't come from the member list but from records that modAutoDocumentor reads out of the
// module.
std::string frmAutoDocumentor::OverviewProcessEnums(vbide::VBComponent& c, std::string strTemplate, bool& blnEnums) {
    auto& module = *c.CodeModule();
    return Stage("OverviewProcessEnums", module, strTemplate, "blnEnums", blnEnums, [&] {
        auto records = modAutoDocumentor::GetEnums(module);
        // No collection at all is treated as an error, 91 (object variable not set), which Stage
        // reports. An empty collection is fine and gives a table without rows.
        if (!records) vb::Raise(91);
        return ExpandTable(
            strTemplate, "Enums", *records,
            [&](const std::shared_ptr<documentor::clsEnum>& r) -> std::optional<Tokens> {
                // The record holds its scope as a word, so the filter compares text here where the
                // member tables compare a number. The match is exact, in case as well.
                if (OnlyPublicMembers && r->Scope != "Public") return std::nullopt;
                return Tokens{{"{EnumsName}", Html(r->Name)}, {"{EnumsScope}", Html(r->Scope)}};
            },
            c.Name(), Finish::Plain, "", blnEnums);
    });
}

// Works as the enums do: records in place of members, error 91 when there is no collection, and
// the scope compared as a word.
std::string frmAutoDocumentor::OverviewProcessUDTs(vbide::VBComponent& c, std::string strTemplate, bool& blnUDTs) {
    auto& module = *c.CodeModule();
    return Stage("OverviewProcessUDTs", module, strTemplate, "blnUDTs", blnUDTs, [&] {
        auto records = modAutoDocumentor::GetUDTs(module);
        if (!records) vb::Raise(91);
        return ExpandTable(
            strTemplate, "UDTs", *records,
            [&](const std::shared_ptr<documentor::clsUDT>& r) -> std::optional<Tokens> {
                if (OnlyPublicMembers && r->Scope != "Public") return std::nullopt;
                return Tokens{{"{UDTsName}", Html(r->Name)}, {"{UDTsScope}", Html(r->Scope)}};
            },
            c.Name(), Finish::Plain, "", blnUDTs);
    });
}

// An event's row carries just its name. Its scope still decides whether the row is made.
std::string frmAutoDocumentor::OverviewProcessEvents(vbide::VBComponent& c, std::string strTemplate, bool& blnEvents) {
    auto& module = *c.CodeModule();
    return Stage("OverviewProcessEvents", module, strTemplate, "blnEvents", blnEvents, [&] {
        return ExpandTable(
            strTemplate, "Events", *module.Members(),
            [&](const std::shared_ptr<vbide::Member>& m) -> std::optional<Tokens> {
                if (m->Type() != vbide::vbext_mt_Event || !TakeScope(OnlyPublicMembers, m->Scope())) return std::nullopt;
                return Tokens{{"{EventsName}", Html(m->Name())}};
            },
            c.Name(), Finish::Plain, "", blnEvents);
    });
}

// There is no row block here, just one placeholder, so the text is cut at it and joined again
// around the code. The code is thus put in without being searched for tokens at this stage.
std::string frmAutoDocumentor::OverviewProcessSourceCode(vbide::VBComponent& c, std::string strTemplate,
                                                         bool& blnSourceCode) {
    auto& module = *c.CodeModule();
    return Stage("OverviewProcessSourceCode", module, strTemplate, "blnSourceCode", blnSourceCode, [&] {
        const std::size_t p = strTemplate.find("{SourceCode}");
        // Checked before the option is looked at, so a template without the placeholder is
        // reported even when source code is switched off.
        if (p == std::string::npos)
            vb::Raise(documentor::pages::kBadTemplate, {}, "The overview template has no {SourceCode}.");
        std::string code;
        if (IncludeSourceCode) {
            // Lines are counted from 1, and a module without lines is not asked for any. The flag
            // follows the option and not the content, so an empty module still shows its code
            // section when the option is on.
            code = Html(vb::Trim(module.CountOfLines() > 0 ? module.Lines(1, module.CountOfLines()) : std::string()));
            blnSourceCode = true;
        } else {
            blnSourceCode = false;
        }
        // The 12 is the length of "{SourceCode}". With the option off, the placeholder is replaced
        // by nothing, so it doesn't show on the page.
        return strTemplate.substr(0, p) + code + strTemplate.substr(p + 12);
    });
}

// Writes script and leaves the tables in the page: for a section with a false flag, its link gets
// another class and its cell is hidden when the page runs. It has no module at hand, so it catches
// its own failures and doesn't go through Stage.
std::string frmAutoDocumentor::OverviewProcessRemoveTables(std::string strTemplate, bool blnProcedures,
                                                           bool blnProperties, bool blnEvents, bool blnEnums,
                                                           bool blnUDTs, bool blnConstants, bool blnSourceCode,
                                                           bool blnModuleVariables) {
    try {
        std::string script;
        // Any value other than "0" switches this on, unlike the options of this page that must be
        // exactly "1".
        if (RunOption(documentor::option::RemoveEmptyTables, "0") != "0") {
            // The second part of a pair is the ending of the page's element names, which is why
            // source code is called "Code". With no procedures, the script gets
            // "objViewProcedures.className='HideTheLink';TDProcedures.style.display='none';".
            const std::pair<bool, const char*> sections[] = {
                {blnProcedures, "Procedures"}, {blnProperties, "Properties"}, {blnEvents, "Events"},
                {blnEnums, "Enums"},           {blnUDTs, "UDTs"},             {blnConstants, "Constants"},
                {blnSourceCode, "Code"},       {blnModuleVariables, "ModuleVariables"}};
            for (const auto& [filled, name] : sections)
                if (!filled)
                    script += std::string("objView") + name + ".className='HideTheLink';TD" + name +
                              ".style.display='none';";
        }
        // Done with an empty script too; otherwise the placeholder itself would stay in the page.
        return ReplaceTokens(strTemplate, {{"{RemoveTables}", script}});
    } catch (...) {
        documentor::ReportFailure(documentor::CurrentError(), "OverviewProcessRemoveTables", 1, {}, {},
                                  "strTemplate - " + strTemplate + "blnProcedures - " + Flag(blnProcedures) +
                                      "blnProperties - " + Flag(blnProperties) + "blnEvents - " + Flag(blnEvents) +
                                      " blnEnums - " + Flag(blnEnums) + "blnUDTs - " + Flag(blnUDTs) +
                                      "blnConstants - " + Flag(blnConstants) + "blnSourceCode - " +
                                      Flag(blnSourceCode) + "blnModuleVariables - " + Flag(blnModuleVariables));
        return strTemplate;
    }
}

// Adds the script calls that open the chosen sections when the page loads. A section is opened
// when it has content and its option is "1", so one that the removal script hides is not opened as
// well.
std::string frmAutoDocumentor::OverviewProcessDefaultSelections(std::string strTemplate, bool blnProcedures,
                                                                bool blnProperties, bool blnEvents, bool blnEnums,
                                                                bool blnUDTs, bool blnConstants, bool blnSourceCode,
                                                                bool blnModuleVariables) {
    try {
        struct Section {
            bool filled;
            const char* option;
            const char* call;
        };
        // The order of this table is the order of the calls in the page. The object names must
        // match those that the removal script builds.
        const Section sections[] = {
            {blnProcedures, documentor::option::DefaultProcedures,
             "SetDisplay(objProcedures,objViewProcedures, 'Procedures'); //-->"},
            {blnProperties, documentor::option::DefaultProperties,
             "SetDisplay(objProperties,objViewProperties, 'Properties'); //-->"},
            {blnModuleVariables, documentor::option::DefaultModuleVariables,
             "SetDisplay(objModuleVariables,objViewModuleVariables, 'ModuleVariables'); //-->"},
            {blnEnums, documentor::option::DefaultEnums, "SetDisplay(objEnums,objViewEnums, 'Enums'); //-->"},
            {blnEvents, documentor::option::DefaultEvents, "SetDisplay(objEvents,objViewEvents, 'Events'); //-->"},
            {blnUDTs, documentor::option::DefaultUDTs, "SetDisplay(objUDTs,objViewUDTs, 'UDTs'); //-->"},
            {blnConstants, documentor::option::DefaultConstants,
             "SetDisplay(objConstants,objViewConstants, 'Constants'); //-->"},
            {blnSourceCode, documentor::option::DefaultSourceCode, "SetDisplay(objCode,objViewCode, 'Source Code'); //-->"},
        };
        std::string calls;
        // The line break after "<!--" matters. With two sections open, the second opener follows
        // the first call's "//-->" on the same line and is part of that script comment; the break
        // ends the comment so that the second call runs.
        for (const Section& s : sections)
            if (s.filled && RunOption(s.option, "0") == "1") calls += std::string("<!--\r\n") + s.call;
        return ReplaceTokens(strTemplate, {{"{DefaultSelections}", calls}});
    } catch (...) {
        documentor::ReportFailure(documentor::CurrentError(), "OverviewProcessDefaultSelections", 1, {}, {},
                                  "strTemplate - " + strTemplate);
        // The page goes on without its opening calls, and the placeholder stays in the text.
        return strTemplate;
    }
}
