// The Procedure Builder's generator: the header, the declaration, the error handling and the End line of
// the new procedure, built whole from the fields and the header options and written in one edit below
// the module's last non-blank line.
#include <vector>

#include "builders/BuilderOptions.h"
#include "builders/frmProcedureBuilder.h"
#include "builders/modVBIDEFunctionsProcedures.h"
#include "editing/modVBIDEFunctionsErrorHandlers.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/forms/User.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/HeaderStyle.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "settings/modGeneralCustomErrors.h"
#include "shared/frmVBError.h"

namespace {

// Builds the text of a new Sub or Function from the dialog's fields and writes it to the selected
// module in one insert. Create_Procedure reads the options, checks the name and the module, then
// collects header, declaration and error handling as a list of lines; TagVariable gives the
// parameter names their type prefix on the way. The caret is placed and the fields are emptied
// only after the insert, so a refused attempt leaves them filled.
constexpr char kTab = '\t';
const std::string kQuote = "\"";
// The blanks between the comment character and the colon of a continuation line.
const std::string kGap(15, ' ');

// Breaks a long header parameter text once, at its last comma.
std::string Format_Header_Parameter_String(const std::string& text, long width, const std::string& comment,
                                           const std::string& headerIndent) {
    // With width 80 the limit is 62: 61 characters stay whole, 62 are broken. The comma at the
    // break is dropped, and the rest lines up because kGap and the colon take the same 17 places
    // as the Parameters label.
    if (vb::Len(text) < width - 18) return text;
    const long comma = vb::InStrRev(text, ",");
    if (comma == 0) return text;
    return vb::Left(text, comma - 1) + "\r" + headerIndent + "'" + comment + kGap + ": " + vb::Trim(vb::Mid(text, comma + 1));
}

// These kinds have a Me object, so the generated code can ask TypeName(Me) for the module's name.
// A standard module has no Me and uses vb_module_name instead.
bool HasTypeNameSource(long type) {
    return type == vbide::vbext_ct_VBForm || type == vbide::vbext_ct_VBMDIForm || type == vbide::vbext_ct_ClassModule;
}

}  // namespace

// A name whose prefix already stands for a known type comes back unchanged. Otherwise its first
// letter is raised and the current types are tried before the fixed rules: if the list has no
// clsRow, the name rows of that type becomes objRows. A type that matches nothing adds only the
// capital.
std::string frmProcedureBuilder::TagVariable(std::string_view name, std::string_view typeName) const {
    std::string tagged(name);
    if (!modVBIDEFunctions::Get_Type_From_Prefix(modVBIDEFunctions::GetPossiblePrefix(tagged), "").empty()) return tagged;
    if (!tagged.empty()) tagged[0] = vb::UCaseChar(tagged[0]);
    const std::string type = vb::LCase(typeName);
    // The comma ends the search word, so int does not match the entry integer.
    if (vb::InStr(vb::LCase(modVBIDEFunctions::GetCurrentTypes()), type + ",") > 0)
        return modVBIDEFunctions::Get_Prefix_From_Type(typeName) + tagged;
    if (type == "object" || type == "class") return "obj" + tagged;
    if (type == "collection") return "col" + tagged;
    const std::string first = vb::Left(type, 3);
    if (first == "cls") return "obj" + tagged;
    if (first == "col") return "col" + tagged;
    return tagged;
}

// Searches upwards because the new procedure was inserted below the module's last code, so its
// closing line is met first. errorKind must already be upper case, as it is compared as it stands.
long frmProcedureBuilder::FindLineForCursor(vbide::CodeModule& module, const std::string& kindWord,
                                            const std::string& errorKind) const {
    const bool withLabel = !errorKind.empty() && errorKind != "NONE" && errorKind != "NEXT";
    const std::string target = (withLabel ? "Exit " : "End ") + vb::RTrim(kindWord);
    // Two lines up lands in the empty body. With a label, Exit Sub is the seventh line counted
    // from the title, so the caret goes to the fifth, the middle of three empty lines.
    for (long line = module.CountOfLines(); line >= 1; --line)
        if (vb::Trim(module.Lines(line, 1)) == target) return std::max(1L, line - 2);
    return 1;
}

void frmProcedureBuilder::ClearFields() {
    for (forms::TextBox* box : {&txtName, &txtDesc, &txtParaName1, &txtParaName2, &txtParaName3}) box->SetText("");
    // String remains only where the list is empty; a filled list selects its first entry below.
    for (forms::ComboBox* box : {&cboPara1, &cboPara2, &cboPara3, &cboReturns}) box->SetText("String");
    for (int r = 1; r <= 3; ++r) RowOf(r).passing.SetListIndex(0);
    for (forms::ComboBox* box : {&cboPara1, &cboPara2, &cboPara3, &cboReturns})
        if (box->ListCount() > 0) box->SetListIndex(0);
    vb::Quietly([&] { txtName.SetFocus(); });
}

bool frmProcedureBuilder::Create_Procedure(bool isFunction, bool isPrivate, const std::string& returnType,
                                           const std::string& errorKind) {
    // Declared outside the try so that the catch can name the component; it is still empty when
    // the error came earlier.
    std::string componentName;
    try {
        // 1-2. The options, read before anything changes.
        const settings::HeaderStyle style = settings::ReadHeaderStyle();
        const bool displayHeader = style.DisplayHeader();
        const bool lineAfterHeader = style.LineAfterHeader();
        const bool indentCode = settings::OptionFlag(settings::option::kIndentCode);
        const long codeTabs = settings::OptionNumber(settings::option::kCodeTabs);
        const bool spacers = settings::OptionFlag(settings::option::kBlankLinesInHeader);
        const std::string c = style.CommentCharacter();
        const long width = style.BorderWidth();
        const std::string dateFormat = settings::OptionText(settings::option::kDateFormat);
        bool field[9];
        // The index ties this array to kHeaderFields and the fieldLine calls, from 0 for Name to 8
        // for History, so all three must keep the same order.
        for (int i = 0; i < 9; ++i) field[i] = settings::OptionFlag(settings::option::kHeaderFields[i]);
        const std::string i1 = builders::Tabs(indentCode, codeTabs);
        const std::string h = style.Indent();
        const std::string border = builders::Border(c, width);
        const std::string t(1, kTab);

        // 3. The name.
        txtName.SetText(vb::Trim(txtName.Text()));
        if (txtName.Text().empty()) {
            forms::Refuse("Please type in a procedure name.", forms::vbOKOnly + forms::vbExclamation);
            vb::Quietly([&] { txtName.SetFocus(); });
            return false;
        }
        auto component = vbInstance->SelectedVBComponent();
        // Visual Basic's error for an unset object; it goes to the catch below, which reports it
        // and returns false.
        if (!component || !component->CodeModule()) vb::Raise(91);
        componentName = component->Name();
        vbide::CodeModule& module = *component->CodeModule();
        // Nothing of the dialog or the module changes for a module that cannot be changed.
        if (builders::RefusedAsReadOnly(module)) return false;

        // 4, 5, 7. The name and the description as they are written.
        txtName.SetText(NormalisedProcedureName(txtName.Text()));
        std::string description = txtDesc.Text();
        if (!description.empty()) description[0] = vb::UCaseChar(description[0]);
        description = vb::Trim(description);
        txtDesc.SetText(description);
        std::string d = description;
        // Apostrophe, gap and colon take 18 places besides c. Width 80 and a one-character c give
        // 60 characters for each piece.
        const long wrap = width - vb::Len(c) - 19;
        // A width below 1 would never end: the description then stays on one line.
        if (vb::Len(description) > width && wrap >= 1) {
            d = vb::Left(description, wrap);
            // With wrap 60, a description of 130 characters is cut at 61 and 121, and the last
            // piece has 10. The cut ignores word ends.
            for (long at = wrap + 1; at <= vb::Len(description); at += wrap)
                d += "\r" + h + "'" + c + kGap + ": " + vb::Mid(description, at, wrap);
        }
        const std::string n = txtName.Text();

        // 8. Kind word and returns.
        const std::string k = isFunction ? "Function " : "Sub ";
        const std::string returns = isFunction ? returnType : "Nothing";

        // 9. The parameter names with their prefixes.
        std::string p[3];
        for (int r = 0; r < 3; ++r) {
            Row row = RowOf(r + 1);
            p[r] = row.name.Text();
            if (!vb::Trim(p[r]).empty()) p[r] = TagVariable(vb::Trim(p[r]), row.type.Text());
            // Drops a blank in second place: "n Count" becomes "nCount".
            p[r] = vb::Trim(vb::Left(p[r], 2)) + vb::Mid(p[r], 3);
        }

        // 10, 11. The header's parameter text and the declaration title.
        std::string parameters = "None";
        std::string title = (isPrivate ? "Private " : "Public ") + k + n;
        for (int r = 0; r < 3; ++r) {
            Row row = RowOf(r + 1);
            // The first row without a name ends the list, so a filled row 3 below an empty row 2
            // is not written. For row 1 the bracket opened here gives the empty pair.
            if (vb::Trim(p[r]).empty() || vb::Trim(row.name.Text()).empty()) {
                if (r == 0) title += "(";
                break;
            }
            const bool optional = row.optional.Value() == forms::vbChecked;
            const std::string lead = r == 0 ? "" : ", ";
            parameters = (r == 0 ? std::string() : parameters) + lead + (optional ? "Optional " : "") + vb::Trim(p[r]) +
                         " - " + row.type.Text();
            title += (r == 0 ? "(" : ", ") + std::string(optional ? "Optional " : "") + row.passing.Text() + " " + p[r] +
                     " AS " + row.type.Text();
        }
        title += ")";
        if (isFunction) title += " AS " + cboReturns.Text();
        title = modVBIDEFunctions::Format_Procedure_Title(title);
        parameters = Format_Header_Parameter_String(parameters, width, c, h);

        // 13. The header block.
        std::vector<std::string> lines;
        const std::string lead = h + "'";
        auto fieldLine = [&](int index, const std::string& text) {
            if (!field[index]) return;
            // The text may hold its own line breaks, so one entry can become several module lines
            // and the entries cannot be counted to find a line number.
            lines.push_back(lead + c + text);
            if (spacers && index != 8) lines.push_back(lead + c + " ");
        };
        if (displayHeader) {
            lines.push_back(lead + border);
            fieldLine(0, "  Name         : " + n);
            fieldLine(1, "  Description  : " + d);
            fieldLine(2, "  Parameters   : " + parameters);
            fieldLine(3, "  Returns      : " + returns);
            fieldLine(4, "  Called From  : ");
            fieldLine(5, "  Author       : " + userName_);
            fieldLine(6, "  Date         : " + vb::Format(vb::Now(), dateFormat));
            fieldLine(7, "  Note         : ");
            fieldLine(8, "  History      : ");
            lines.push_back(lead + border);
            if (lineAfterHeader) lines.push_back(h);
        }

        // 14. The declaration and the body.
        const std::string kind = vb::UCase(vb::Trim(errorKind));
        // Must stay the same test as in FindLineForCursor, which searches for the Exit line only
        // when this one writes it.
        const bool withLabel = !kind.empty() && kind != "NONE" && kind != "NEXT";
        const long componentType = component->Type();
        const bool standard = componentType == vbide::vbext_ct_StdModule;
        bool needsModuleName = false;
        // Stays empty for other component types; SHOW and RAISE then leave the source line out.
        std::string source;
        if (HasTypeNameSource(componentType)) {
            source = "Err.Source = Err.Source & " + kQuote + "." + kQuote + "& " + "TypeName(Me)" + " & " + kQuote + "." +
                     n + kQuote + " ";
        } else if (standard) {
            source = "Err.Source = Err.Source  & vb_module_name & " + kQuote + "." + n + kQuote;
        }
        lines.push_back(title);
        lines.push_back("");
        if (withLabel) {
            lines.push_back("On Error Goto errHandler");
            lines.insert(lines.end(), {"", "", ""});
        }
        if (kind == "NEXT") lines.push_back("On Error Resume Next");
        // Keeps a run without errors from falling into the handler.
        if (withLabel) lines.push_back("Exit " + k);
        lines.push_back("");
        if (withLabel) lines.push_back("errHandler:");
        lines.push_back("");
        if (kind == "SHOW") {
            lines.push_back(i1 + "With frmVBError");
            if (!source.empty()) lines.push_back(i1 + t + source);
            lines.push_back(i1 + t + "Set .Error = Err");
            lines.push_back("");
            lines.push_back(i1 + t + ".Show vbModal");
            lines.push_back(i1 + t + "Set frmVBError = NOTHING");
            lines.push_back(i1 + "End With");
            lines.push_back("");
            // The source line written above uses vb_module_name in a standard module, so the
            // constant has to exist there.
            needsModuleName = standard;
        } else if (kind == "RAISE") {
            if (!source.empty()) lines.push_back(i1 + source);
            lines.push_back("");
            lines.push_back(i1 + "Err.Raise Err.Number, Err.Source, Err.Description");
            lines.push_back("");
            needsModuleName = standard;
        } else if (kind == "BLANK") {
            lines.insert(lines.end(), {"", ""});
        }

        // 15. The custom template of the chosen handler, when one is stored.
        if (std::string text = cboErrors.Text().empty() ? std::string() : modGeneral::ReturnCustomError(cboErrors.Text());
            !text.empty()) {
            text = vb::Replace(text, "<Procedure Name>", n);
            // Has to be tested before the next line replaces the marker.
            if (standard && vb::InStr(text, "<Module Name>") > 0) needsModuleName = true;
            text = vb::Replace(text, "<Module Name>", modGeneral::TemplateModuleName(componentType, "VB_Module_Name"));
            text = vb::Replace(text, "<Project Name>", vbInstance->ActiveVBProject()->Name());
            text = vb::Replace(text, "<Username>", userName_);
            text = vb::Replace(text, "<Date>", vb::Format(vb::Now(), dateFormat));
            text = vb::Replace(text, "<Time>", vb::Format(vb::Now(), "hh:mm"));
            lines.push_back(text);
        }
        lines.push_back("End " + k);

        // 6, 12, 16. The module gets one empty line more at its end; the procedure goes below the first
        // empty line after the last non-blank one, so that the other trailing lines and the added one
        // stay below it (a module that ended in code: one empty line above and one below).
        if (needsModuleName) modVBIDEFunctions::Ensure_VB_Module_Name_Is_Defined(module);
        const long trailing = builders::TrailingBlankLines(module);
        const long count = module.CountOfLines();
        if (trailing == 0) lines.insert(lines.begin(), "");
        lines.push_back("");
        module.InsertLines(count - trailing + (trailing == 0 ? 1 : 2), vb::Join(lines, vb::vbCrLf));

        // 17. The caret into the new body.
        if (moveCursor_) {
            const long line = FindLineForCursor(module, k, kind);
            vb::Quietly([&] { module.CodePane()->SetSelection(line, 1, line, 1); });
        }
        // 18. Ready for the next procedure.
        ClearFields();
        return true;
    } catch (...) {
        ReportModuleWriteError(vb::ToError(std::current_exception()), Name(), "Create_Procedure", componentName);
        return false;
    }
}
