/*
 * Builds the control class that instances of a project's user control get, by reading the
 * component's code and designer properties. FindUserControlClass resolves a ProgId to a component,
 * and UserControlClass copies its code lines, has DeclaredProperties scan them, and adds the shape
 * and size from the component's properties. The scan passes over the logical lines once, gathering
 * constants, ReadProperty defaults and Property procedures side by side. Defaults are matched to
 * properties only after that pass, because a ReadProperty call or a Const may stand below the
 * property it serves. Names are compared without regard to case throughout.
 */
#include "platform/vbide/designer/UserControlClass.h"

#include <optional>
#include <string>
#include <unordered_map>

#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/project/VBProject.h"
#include "platform/vbide/code/Scan.h"
#include "platform/vbide/Conventions.h"

namespace vbide {

namespace {

using code_Text::IEquals;
using code_Text::TakeWord;

// The type of a declared property's values by the name of its VB type, and the empty value of it.
PropertyType TypeOf(std::string_view vbType, PropertyValue& empty) {
    // Only the part behind the last dot counts, so stdole.StdFont and StdFont both become stdfont.
    const std::size_t dot = vbType.rfind('.');  // stdole.StdFont
    const std::string t = code_Text::Lower(dot == std::string_view::npos ? vbType : vbType.substr(dot + 1));
    if (t == "string") {
        empty = std::string();
        return PropertyType::String;
    }
    if (t == "boolean" || t == "ole_bool") {
        empty = false;
        return PropertyType::Boolean;
    }
    if (t == "integer" || t == "byte") {
        empty = 0L;
        return PropertyType::Integer;
    }
    // OLE_COLOR: a control of a user control writes its colours as numbers, as an OCX does.
    if (t == "long" || t == "ole_color") {
        empty = 0L;
        return PropertyType::Long;
    }
    if (t == "single" || t == "double" || t == "currency") {
        empty = 0.0;
        return PropertyType::Single;
    }
    if (t == "stdfont" || t == "font" || t == "ifontdisp") {
        empty = PropertyValue();
        return PropertyType::Font;
    }
    if (t == "stdpicture" || t == "picture" || t == "ipicturedisp") {
        empty = std::string();
        return PropertyType::Picture;
    }
    // A property for which no type was found comes here too, with an empty name, and is Raw with
    // an empty string.
    empty = std::string();
    return PropertyType::Raw;  // Variant, an enumeration, a date: kept as the text the file has
}

// A type name at the start of `text` ("Long", "stdole.StdFont"), after "As" and an optional "New".
std::string_view AsType(std::string_view text) {
    std::string_view rest = text;
    if (!IEquals(TakeWord(rest), "As")) return {};
    // save marks where the type begins while rest looks one word ahead. For "As New Collection" it
    // moves behind New; for "As stdole.StdFont" it stays put, and the loop below reads the dotted
    // name whole. That loop skips no blanks, so save has to stand right at the name.
    std::string_view save = rest;
    if (IEquals(TakeWord(rest), "New")) save = rest;
    std::size_t n = 0;
    while (n < save.size() && (code_Text::IsIdentChar(save[n]) || save[n] == '.')) ++n;
    return save.substr(0, n);
}

// The last parameter of a parameter list (outside parentheses and strings).
std::string_view LastParameter(std::string_view params) {
    int depth = 0;
    bool inString = false;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < params.size(); ++i) {
        const char c = params[i];
        // A doubled quote inside a string flips the flag twice, so the scan is still in the string
        // after it and a comma there does not split the list.
        if (c == '"') inString = !inString;
        if (inString) continue;
        if (c == '(') ++depth;
        else if (c == ')') --depth;
        else if (c == ',' && depth == 0) begin = i + 1;
    }
    return params.substr(begin);
}

// The type of "name As Type" in a parameter: the text from its "As".
std::string_view ParameterType(std::string_view parameter) {
    std::string_view rest = parameter;
    while (!rest.empty()) {
        // before keeps the text with its "As" still in front, since AsType expects to read that
        // word itself.
        std::string_view before = rest;
        std::string_view w = TakeWord(rest);
        // Without a word nothing was stepped over, so going on could loop forever.
        if (w.empty()) return {};
        if (IEquals(w, "As")) return AsType(before);
    }
    return {};
}

// A literal the code gives as a default: a string, True or False, a number; a constant of the module
// by its literal. nullopt for anything else (an expression, Ambient.Font, a built-in constant).
std::optional<PropertyValue> Literal(std::string_view text, const std::unordered_map<std::string, std::string>* consts) {
    text = code_Text::Trim(text);
    if (text.empty()) return std::nullopt;
    if (text.front() == '"') {
        // A doubled quote stands for one: "a""b" gives a"b. Text behind the closing quote, as in
        // "a" & "b", makes it an expression and gives nullopt, and so does a string that never
        // closes.
        std::string s;
        for (std::size_t i = 1; i < text.size(); ++i) {
            if (text[i] != '"') {
                s += text[i];
                continue;
            }
            if (i + 1 < text.size() && text[i + 1] == '"') {
                s += '"';
                ++i;
                continue;
            }
            if (i + 1 != text.size()) return std::nullopt;
            return PropertyValue(std::move(s));
        }
        return std::nullopt;
    }
    if (IEquals(text, "True")) return PropertyValue(true);
    if (IEquals(text, "False")) return PropertyValue(false);
    // A number stays text here; DeclaredProperties has it converted once the property's type is
    // known.
    if (vb::IsNumeric(text)) return PropertyValue(std::string(text));
    if (consts) {
        // The null table limits the lookup to one step: a constant defined by another constant's
        // name gives nullopt, and two constants that name each other cannot recurse without end.
        if (auto it = consts->find(code_Text::Lower(text)); it != consts->end()) return Literal(it->second, nullptr);
    }
    return std::nullopt;
}

// `Const name [As Type] = value` with an optional scope in front: the name and the value's text.
bool ParseConst(std::string_view line, std::string& name, std::string_view& value) {
    std::string_view rest = line;
    std::string_view w = TakeWord(rest);
    if (IEquals(w, "Public") || IEquals(w, "Private") || IEquals(w, "Global")) w = TakeWord(rest);
    if (!IEquals(w, "Const")) return false;
    name = code_Text::Lower(TakeWord(rest));
    // Looking for the equals sign steps over an "As Type" between the name and the value.
    const std::size_t eq = rest.find('=');
    if (name.empty() || eq == std::string_view::npos) return false;
    // value is a view into line, so the caller must copy it before the line's buffer goes.
    value = rest.substr(eq + 1);
    // one constant of a list: up to its comma outside strings
    bool inString = false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '"') inString = !inString;
        if (!inString && value[i] == ',') {
            value = value.substr(0, i);
            break;
        }
    }
    return true;
}

// Every ReadProperty("Name", default) of the line: the name (lower case) and the default's text.
void ReadPropertyDefaults(std::string_view line, std::unordered_map<std::string, std::string>& out) {
    static constexpr std::string_view kCall = "readproperty";
    // The lower-case copy serves only to find the call. The arguments are cut from line at the
    // same offsets, which keeps the case of a default string and needs Lower to leave the length
    // unchanged.
    const std::string lower = code_Text::Lower(line);
    std::size_t at = 0;
    while ((at = lower.find(kCall, at)) != std::string::npos) {
        // Moving past the word first lets each continue below resume the search behind this call.
        at += kCall.size();
        std::size_t i = at;
        while (i < line.size() && line[i] == ' ') ++i;
        if (i >= line.size() || line[i] != '(') continue;
        const std::size_t close = code_Text::ClosingParenthesis(line, i);
        if (close == std::string_view::npos) return;
        std::string_view args = line.substr(i + 1, close - i - 1);
        const std::size_t quote = args.find('"');
        // The property name must be a literal that opens the argument list; with anything but
        // blanks before the first quote the call is passed over.
        if (quote == std::string_view::npos || !code_Text::Trim(args.substr(0, quote)).empty()) continue;
        const std::size_t endQuote = args.find('"', quote + 1);
        if (endQuote == std::string_view::npos) continue;
        std::string_view rest = code_Text::TrimLeft(args.substr(endQuote + 1));
        if (rest.empty() || rest.front() != ',') continue;
        // ReadProperty("Caption", "Hi") stores caption with the text behind the comma, whose
        // leading blank Literal trims. emplace keeps the first default found for a name.
        out.emplace(code_Text::Lower(args.substr(quote + 1, endQuote - quote - 1)), std::string(rest.substr(1)));
    }
}

}  // namespace

namespace usercontrol_Code {

std::vector<DeclaredProperty> DeclaredProperties(long count, const std::function<std::string_view(long)>& line) {
    struct Found {
        std::string name, type;
        bool typeFromGet = false;
        bool isPublic = false;
    };
    std::vector<Found> found;
    // Holds positions in found rather than pointers, which would dangle when the vector grows.
    std::unordered_map<std::string, std::size_t> byName;
    std::unordered_map<std::string, std::string> consts, defaults;
    code_Scan::ForEachLogicalLine(count, line, [&](long first, long last, code_Text::LineKind kind) {
        if (kind != code_Text::LineKind::Code) return;
        // joined owns the characters that text, title.name and type look into, so whatever
        // outlives this callback is copied into a std::string.
        std::string joined;
        for (long i = first; i <= last; ++i) {
            std::string_view piece = code_Text::TrimRight(line(i));
            if (i < last && !piece.empty()) piece.remove_suffix(1);  // the continuation's "_"
            joined.append(piece);
        }
        const std::string_view text = code_Text::StripComment(joined);
        // Runs before the tests that leave early, because ReadProperty calls stand on ordinary
        // statement lines, not on Property titles.
        ReadPropertyDefaults(text, defaults);
        std::string constName;
        std::string_view constValue;
        if (ParseConst(text, constName, constValue)) {
            consts.emplace(constName, std::string(code_Text::Trim(constValue)));
            return;
        }
        code_Scan::Title title;
        if (!code_Scan::ParseTitle(text, title) || !title.isProperty) return;
        // The parameters follow the name; a Get's type follows them.
        const std::size_t nameEnd = static_cast<std::size_t>(title.name.data() - text.data()) + title.name.size();
        const std::size_t open = text.find('(', nameEnd);
        const std::size_t close = open == std::string_view::npos ? open : code_Text::ClosingParenthesis(text, open);
        // In Property Let Item(Index As Long, NewItem As String) the last parameter carries the
        // property's type, String; a Get has it behind the closing parenthesis. Without
        // parentheses the type stays empty.
        std::string_view type;
        if (close != std::string_view::npos) {
            type = title.kind == vbext_pk_Get ? AsType(code_Text::TrimLeft(text.substr(close + 1)))
                                              : ParameterType(LastParameter(text.substr(open + 1, close - open - 1)));
        }
        const std::string key = code_Text::Lower(title.name);
        auto it = byName.find(key);
        if (it == byName.end()) {
            // The entry is made at the first procedure of the name, which fixes the property's
            // place in the result and its spelling.
            it = byName.emplace(key, found.size()).first;
            found.push_back({std::string(title.name), {}, false, false});
        }
        Found& f = found[it->second];
        // One public procedure is enough: a public Get with a private Let still counts.
        f.isPublic = f.isPublic || title.scope == vbext_Public;
        // A Get's type takes precedence wherever it stands. With Let As Variant first and Get As
        // String later the result is String, and a Set after that changes nothing; a Let or Set
        // only fills an empty type.
        if (!type.empty() && (title.kind == vbext_pk_Get || (!f.typeFromGet && f.type.empty()))) {
            f.type = std::string(type);
            f.typeFromGet = title.kind == vbext_pk_Get;
        }
    });
    std::vector<DeclaredProperty> out;
    for (Found& f : found) {
        if (!f.isPublic) continue;
        DeclaredProperty d;
        d.name = std::move(f.name);
        PropertyValue empty;
        d.type = TypeOf(f.type, empty);
        d.defaultValue = empty;
        // A font keeps its empty value whatever default the code reads.
        if (auto it = defaults.find(code_Text::Lower(d.name)); it != defaults.end() && d.type != PropertyType::Font) {
            // With Const kMax = 100 and ReadProperty("Max", kMax), the text kMax is looked up as
            // kmax, yields "100", and goes to Convert with the type of Max.
            if (auto literal = Literal(it->second, &consts)) {
                try {
                    d.defaultValue = designer_PropertyValue::Convert(d.type, *literal);
                    // Reached only when Convert has not thrown; after a throw defaultValue still
                    // holds the type's empty value.
                    d.knownDefault = true;
                } catch (const vb::Error&) {
                    // a default of another type than the property's: none known
                }
            }
        }
        out.push_back(std::move(d));
    }
    return out;
}

}  // namespace usercontrol_Code

std::shared_ptr<const ControlClass> UserControlClass(const VBComponent& control, std::string_view progId) {
    // The scan works on views, so these copies must stay alive and unmoved until
    // DeclaredProperties returns. A component without a code module leaves the list empty and
    // declares no properties.
    std::vector<std::string> lines;
    if (auto code = control.CodeModule()) {
        lines.reserve(static_cast<std::size_t>(code->CountOfLines()));
        // The module counts its lines from 1, the vector and the scan from 0.
        for (long i = 1; i <= code->CountOfLines(); ++i) lines.push_back(code->Lines(i, 1));
    }
    auto declared = usercontrol_Code::DeclaredProperties(static_cast<long>(lines.size()),
                                                         [&](long i) -> std::string_view { return lines[static_cast<std::size_t>(i)]; });
    const ComponentProperties properties = control.Properties();
    // The fallback applies only to a property that is absent; one that is present goes through
    // Val, which gives 0 for text that does not start with a number.
    auto number = [&](std::string_view name, double otherwise) {
        return properties.Exists(name) ? vb::Val(properties.Item(name).Value) : otherwise;
    };
    ControlShape shape;
    // One that cannot take the focus is out of the tab order: the IDE gives it no TabIndex either.
    if (number("CanGetFocus", -1) == 0) shape.tabIndex = shape.tabStop = false;
    // Being invisible at run time also takes the control out of the tab order, whatever
    // CanGetFocus says.
    if (number("InvisibleAtRuntime", 0) != 0) shape.visible = shape.tabIndex = shape.tabStop = false;
    if (number("ControlContainer", 0) != 0) shape.container = true;
    return MakeUserControlClass(progId, shape, std::move(declared), number("ClientWidth", Conventions::kNewOcxWidth),
                                number("ClientHeight", Conventions::kNewOcxHeight));
}

std::shared_ptr<const ControlClass> FindUserControlClass(const std::shared_ptr<VBProject>& own, std::string_view progId) {
    const std::size_t dot = progId.find('.');
    // Exactly one dot with a library in front is accepted: Mixed.ctlBadge splits into Mixed and
    // ctlBadge, while .ctlBadge and A.B.C give nullptr.
    if (dot == std::string_view::npos || dot == 0 || progId.find('.', dot + 1) != std::string_view::npos) return nullptr;
    const std::string_view library = progId.substr(0, dot), name = progId.substr(dot + 1);
    auto lookIn = [&](const VBProject& project) -> std::shared_ptr<const ControlClass> {
        if (!IEquals(project.Name(), library)) return nullptr;
        auto component = project.VBComponents()->Find(name);
        // A form or class module that bears the name does not match.
        if (!component || component->Type() != vbext_ct_UserControl) return nullptr;
        return UserControlClass(*component, progId);
    };
    // The other projects are reached through own's collection, so without own there is nothing to
    // search.
    if (!own) return nullptr;
    if (auto c = lookIn(*own)) return c;
    if (auto projects = own->Collection()) {
        // A project with the right name but no such control does not end the search; the first
        // project that has both wins.
        for (const auto& p : *projects) {
            if (p == own) continue;
            if (auto c = lookIn(*p)) return c;
        }
    }
    return nullptr;
}

}  // namespace vbide
