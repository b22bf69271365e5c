/*
 * Turns one property description into Visual Basic source text and inserts it into a code module.
 * CreatePropertyCode drives the work: it reads the options into a Format, settles the property and
 * variable names, and has PropertyText render the requested blocks into a list of lines. The
 * module is edited after that, in a fixed order: the member declaration, the module name constant
 * if the handlers need it, then the blocks. A failure while reading options or naming therefore
 * happens before the first edit.
 */
#include "builders/modVBIDEFunctionsProperties.h"

#include <vector>

#include "builders/BuilderOptions.h"
#include "editing/modVBIDEFunctionsErrorHandlers.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/project/VBComponent.h"
#include "settings/HeaderStyle.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "shared/frmVBError.h"

namespace modVBIDEFunctions {

namespace {

constexpr std::string_view kModule = "modVBIDEFunctions";
constexpr char kTab = '\t';
const std::string kQuote = "\"";

// The letter after every "_" upper-cased; the underscores stay.
std::string Cap(std::string_view text) {
    return vb::Reported(kModule, "Cap", [&] {
        std::string out(text);
        // Stopping one short of the end leaves a trailing "_" alone, and i + 1 < size() also holds
        // off the empty string, where size() - 1 would wrap. "unit_price" becomes "unit_Price".
        for (std::size_t i = 0; i + 1 < out.size(); ++i)
            if (out[i] == '_') out[i + 1] = vb::UCaseChar(out[i + 1]);
        return out;
    }, std::string(text));
}

std::string FirstUpper(std::string text) {
    if (!text.empty()) text[0] = vb::UCaseChar(text[0]);
    return text;
}

// The comparison is exact, so the caller passes the type trimmed and in lower case.
bool TakesPrefixFromTable(const std::string& lowerType) {
    for (const char* t : {"string", "integer", "long", "date", "double", "boolean", "single", "byte", "variant",
                          "adodb.recordset", "object"})
        if (lowerType == t) return true;
    return false;
}

// The options of one call, read before anything is written.
struct Format {
    bool header = false, lineAfterHeader = false;
    std::string codeIndent, headerIndent, comment, border;

    static Format Read() {
        Format f;
        const settings::HeaderStyle style = settings::ReadHeaderStyle();
        f.header = style.DisplayHeader();
        f.lineAfterHeader = style.LineAfterHeader();
        const bool indentCode = settings::OptionFlag(settings::option::kIndentCode);
        // The tab count is an argument and so is read even when indenting is off; a missing option
        // stops the property either way.
        f.codeIndent = builders::Tabs(indentCode, settings::OptionNumber(settings::option::kCodeTabs));
        f.headerIndent = style.Indent();
        f.comment = style.CommentCharacter();
        // Built even when headers are off, so a border that cannot be built also stops a property
        // without a header.
        f.border = builders::Border(f.comment, style.BorderWidth());
        return f;
    }
};

// The lines of the Get, Let and Set blocks asked for, in that order.
class PropertyText {
public:
    PropertyText(const Format& format, std::string property, std::string description, std::string type,
                 std::string variable, bool isPublic, bool handling, bool standardModule)
        : f_(format), p_(std::move(property)), d_(std::move(description)), type_(std::move(type)),
          var_(std::move(variable)), scope_(isPublic ? "Public " : "Private "), handling_(handling),
          standard_(standardModule) {}

    // Moves the collected lines out, so an instance serves one call. Get is told about setFlag
    // because the presence of a Set block decides how Get hands back its value.
    std::vector<std::string> Blocks(bool letFlag, bool getFlag, bool setFlag) {
        if (getFlag) Get(setFlag);
        if (letFlag) Let();
        if (setFlag) Set();
        return std::move(lines_);
    }

private:
    void Add(std::string line) { lines_.push_back(std::move(line)); }

    void Header() {
        if (!f_.header) return;
        // The apostrophe makes the line a Visual Basic comment whatever the comment character
        // option holds.
        const std::string lead = f_.headerIndent + "'";
        Add(lead + f_.border);
        Add(lead + f_.comment);
        Add(lead + f_.comment + "  Name         : " + p_);
        Add(lead + f_.comment + "  Description  : " + d_);
        Add(lead + f_.comment);
        Add(lead + f_.border);
        if (f_.lineAfterHeader) Add("");
    }

    // Pairs with Closing under the same handling_ flag: the errHandler label that On Error names
    // is written there, and the generated procedure would not compile without it.
    void Opening() {
        Add("");
        if (handling_) {
            Add("On Error Goto errHandler");
            Add("");
        }
    }

    void Closing() {
        if (handling_) {
            Add("");
            // Keeps a successful run from falling through the label into the handler, which would
            // raise an error with nothing wrong.
            Add("Exit Property");
            Add("");
            Add("errHandler:");
            Add("");
            // A standard module has no Me, so typename(me) would not compile there. Its handler
            // uses vb_module_name instead, which CreatePropertyCode has defined before inserting
            // the blocks.
            if (standard_)
                Add(std::string(1, kTab) + "err.source = err.source " + " & vb_module_name " + " & " + kQuote + "." + p_ +
                    kQuote);
            else
                Add(std::string(1, kTab) + "err.source = err.source " + " & " + kQuote + "." + kQuote + " & " +
                    " typename(me) " + " & " + kQuote + "." + p_ + kQuote);
            Add(" ");
            Add(std::string(1, kTab) + "Err.raise err.number, err.source, err.description");
        }
        Add("");
        Add("End Property");
    }

    void Get(bool setFlag) {
        if (f_.header) Add("");
        Header();
        Add(scope_ + "Property Get " + p_ + "( ) AS " + type_);
        Opening();
        const std::string& ci = f_.codeIndent;
        // Object references need Set in Visual Basic and plain values must not have it. A typed
        // property is taken for an object when it has a Set block; a Variant may hold either at
        // run time, so the generated code asks IsObject.
        if (vb::LCase(type_) != "variant") {
            Add(setFlag ? ci + "Set " + p_ + " = m" + var_ : ci + p_ + "= m" + var_);
        } else {
            Add(ci + "If IsObject(m" + var_ + ") Then");
            Add(ci + kTab + "Set " + p_ + " = m" + var_);
            Add(ci + "else");
            Add(ci + kTab + p_ + "= m" + var_);
            Add(ci + "end if");
        }
        Closing();
    }

    void Let() {
        Add(" ");
        Header();
        Add(scope_ + "Property Let " + p_ + "(Byval NewValue" + " AS " + type_ + ")");
        Opening();
        Add(f_.codeIndent + "m" + var_ + " = " + "NewValue ");
        Closing();
    }

    void Set() {
        Add(" ");
        Header();
        Add(scope_ + "Property Set " + p_ + "(ByVal NewValue" + " AS " + type_ + ")");
        Opening();
        // Without the Set keyword, Visual Basic would assign to the object's default member
        // instead of storing the reference.
        Add(f_.codeIndent + "Set m" + var_ + " = " + "NewValue ");
        Closing();
    }

    // Held by reference: the Format must outlive this object, as the local in CreatePropertyCode
    // does.
    const Format& f_;
    std::string p_, d_, type_, var_, scope_;
    bool handling_, standard_;
    std::vector<std::string> lines_;
};

}  // namespace

std::string PropertyName(std::string_view name) {
    std::string p = vb::Trim(name);
    if (!p.starts_with("col") && !p.starts_with("obj")) p = FirstUpper(std::move(p));
    // Blanks are replaced before Cap runs, so that words separated by blanks are capitalised too:
    // "unit price" becomes "Unit price", "Unit_price" and then "Unit_Price".
    return Cap(vb::Replace(p, " ", "_"));
}

std::string TagVariable(std::string_view name, std::string_view typeName, bool getFlag, bool setFlag) {
    return vb::Reported(kModule, "TagVariable", [&] {
        const std::string lower = vb::LCase(vb::Trim(typeName));
        if (TakesPrefixFromTable(lower)) return Get_Prefix_From_Type(typeName) + std::string(name);
        std::string type(typeName);
        // Changes a local copy that merely steers the tests below; the declared type stays as
        // given. With Get and Set on, "Order" becomes "objOrder" and yields "obj" + name, while
        // "Orders" becomes "colOrders" and yields "col" + name. With Get alone, "Order" matches no
        // prefix and the name stays bare.
        if (getFlag && setFlag) type = (type.ends_with('s') ? "col" : "obj") + type;
        const std::string first = vb::Trim(vb::Left(type, 3));
        if (first == "cls" || first == "obj") return "obj" + std::string(name);
        if (first == "col") return "col" + std::string(name);
        return std::string(name);
    }, std::string(name));
}

bool CreatePropertyCode(vbide::CodeModule& module, std::string_view name, std::string_view description,
                        bool addMemberVariable, bool letFlag, bool getFlag, bool setFlag, std::string_view typeName,
                        bool isPublic, bool useErrorHandling, std::string_view memberVariable) {
    // Declared outside the try so that the error report can name the module; it is still empty if
    // reading the name is what failed.
    std::string moduleName;
    try {
        moduleName = module.Name();
        const Format format = Format::Read();
        const std::string p = PropertyName(name);
        const std::string d = FirstUpper(vb::Trim(description));
        const std::string v = TagVariable(p, typeName, getFlag, setFlag);
        // A module without a parent component counts as non-standard, and its handlers use
        // typename(me).
        const bool standard = module.Parent() && module.Parent()->Type() == vbide::vbext_ct_StdModule;
        // The variable the procedures use, without its "m".
        const std::string used = memberVariable.empty() ? v : std::string(memberVariable.substr(1));
        // PropertyText puts the "m" back in front of the variable. A given memberVariable has lost
        // its first character whatever it was, so it must start with "m": "mlngTotal" is passed on
        // as "lngTotal".
        PropertyText text(format, p, d, std::string(typeName), used, isPublic, useErrorHandling, standard);
        const std::vector<std::string> lines = text.Blocks(letFlag, getFlag, setFlag);

        // Comes before the first insertion, so a module refused here is left untouched.
        if (builders::RefusedAsReadOnly(module)) return false;
        if (addMemberVariable) {
            long last = module.CountOfDeclarationLines();
            while (last >= 1 && vb::Trim(module.Lines(last, 1)).empty()) --last;
            module.InsertLines(last + 1,
                               "Private m" + v + " AS " + std::string(typeName) + "    '* Private Property Variable");
        }
        if (useErrorHandling && standard && (getFlag || letFlag || setFlag)) Ensure_VB_Module_Name_Is_Defined(module);
        // No block was asked for; the declaration alone, if wanted, counts as success.
        if (lines.empty()) return true;
        const long trailing = builders::TrailingBlankLines(module);
        module.InsertLines(module.CountOfLines() - trailing + 1, vb::Join(lines, vb::vbCrLf));
        return true;
    } catch (...) {
        ReportModuleWriteError(vb::ToError(std::current_exception()), kModule, "CreatePropertyCode", moduleName);
        return false;
    }
}

bool PropertyExists(std::string_view name, vbide::CodeModule& module) {
    return vb::Reported(kModule, "PropertyExists", [&] {
        const std::string wanted = vb::UCase(name);
        // The member type is checked as well, so a method or variable of the same name does not
        // count as the property.
        for (const auto& member : *module.Members())
            if (member->Type() == vbide::vbext_mt_Property && vb::UCase(member->Name()) == wanted) return true;
        return false;
    }, false);
}

}  // namespace modVBIDEFunctions
