#include "generators/modVBIDEFunctionsControlEvents.h"

#include <algorithm>
#include <map>

#include "codereaders/ControlCode.h"
#include "codereaders/ProjectNames.h"
#include "editing/modVBIDEFunctionsEdit.h"
#include "generators/ControlCoderStore.h"
#include "platform/forms/User.h"
#include "platform/os/FileSystem.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/code/Text.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "shared/Globals.h"
#include "shared/frmVBError.h"

namespace modVBIDEFunctions {

std::vector<std::string> GetControlEvents(std::string_view progId, bool& found) {
    found = false;
    std::vector<std::string> events;
    vb::Reported("modVBIDEFunctions", "GetControlEvents", [&] {
        if (!controlcoder::store::ValidProgId(progId)) return;  // nothing else may reach the file name
        const std::filesystem::path folder = os::ToNativePath(globals::AddInFolder()) / "Events";
        const std::filesystem::path file = (folder / (std::string(progId) + ".txt")).lexically_normal();
        const auto relative = file.lexically_relative(folder.lexically_normal());
        if (relative.empty() || *relative.begin() == "..") return;
        const std::string path = file.string();
        if (!os::PathExists(path)) return;
        const std::string text = os::ReadAllBytes(path);
        std::size_t at = 0;
        while (at <= text.size()) {
            std::size_t end = text.find_first_of("\r\n", at);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(at, end - at);
            if (!vb::Trim(line).empty()) events.push_back(std::move(line));
            if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
            at = end + 1;
        }
        found = true;
    });
    if (!found) events.clear();
    return events;
}

}  // namespace modVBIDEFunctions

namespace controlcoder {

namespace {

constexpr std::string_view kConnect = "Connect";

bool OptionOn(std::string_view name) {
    bool on = false;
    vb::Quietly([&] { on = vb::CBool(settings::OptionText(name)); });
    return on;
}

// The code of the form that holds the control (the selected component's when the control has none):
// a control renamed or removed on another form than the selected one is that form's.
std::shared_ptr<vbide::CodeModule> ModuleOf(vbide::VBE& vbe, vbide::VBControl& control) {
    if (auto designer = control.Designer())
        if (auto component = designer->Parent()) return component->CodeModule();
    auto component = vbe.SelectedVBComponent();
    return component ? component->CodeModule() : nullptr;
}

// How many other controls of the control's designer have the name (the other members of an array).
long MembersOfName(vbide::VBControl& control, std::string_view name) {
    auto designer = control.Designer();
    if (!designer) return 0;
    long count = 0;
    for (const auto& other : designer->VBControls().Items())
        if (other.get() != &control && vb::SameText(other->Name(), name)) ++count;
    return count;
}

bool OtherArrayMembersRemain(vbide::VBControl& control) {
    return control.Index() >= 0 && MembersOfName(control, control.Name()) > 0;
}

}  // namespace

std::string ReplaceWord(std::string_view text, std::string_view from, std::string_view to, const WordReplace& how) {
    using vbide::code_Text::IsIdentChar;
    std::string out;
    if (from.empty()) return std::string(text);
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        const bool starts = !(at > 0 && IsIdentChar(text[at - 1])) && text.size() - at >= from.size() &&
                            vbide::code_Text::IEquals(text.substr(at, from.size()), from);
        if (!starts) {
            out += c;
            ++at;
            continue;
        }
        const std::size_t end = at + from.size();
        bool whole = true;
        if (end < text.size() && IsIdentChar(text[end])) {
            // Name_Event: the name of one of the control's event procedures
            whole = false;
            if (text[end] == '_' && how.eventTail) {
                std::size_t tailEnd = end + 1;
                while (tailEnd < text.size() && IsIdentChar(text[tailEnd])) ++tailEnd;
                const std::string_view tail = text.substr(end + 1, tailEnd - end - 1);
                whole = !tail.empty() && how.eventTail(tail);
            }
        }
        if (whole) {
            out.append(to);
            at = end;
        } else {
            // the rest of this longer word is no start of one
            while (at < text.size() && IsIdentChar(text[at])) out += text[at++];
        }
    }
    return out;
}

namespace {

namespace cn = vbide::code_Names;

// The events of the control's type as its list gives them: none when the type has no list (an ActiveX or
// user control), and then any event procedure of the control's name is its.
std::function<bool(std::string_view)> EventsOfType(const std::string& progId) {
    bool listed = false;
    std::vector<std::string> events;
    vb::Quietly([&] { events = modVBIDEFunctions::GetControlEvents(progId, listed); });
    if (!listed) return {};
    return [events = std::move(events)](std::string_view event) {
        return std::any_of(events.begin(), events.end(), [&](const std::string& line) {
            return vb::SameText(std::string_view(line).substr(0, line.find('(')), event);
        });
    };
}

// The control of the designer's names read by `open` that has the name, nullptr when none has.
const cn::Control* ControlNamed(const projectnames::OpenProjects& open, std::size_t designer, std::string_view name) {
    const cn::Resolver& resolver = open.Resolver();
    const std::string folded = cn::Folded(resolver.CodePageOf(designer), name);
    for (const cn::Control& k : resolver.Modules()[designer].controls)
        if (k.folded == folded) return &k;
    return nullptr;
}

// Changes the lines of the modules, a module that cannot be changed first: it raises before any module
// has changed.
void ApplyNameEdits(const projectnames::OpenProjects& open,
                    const std::vector<std::map<long, std::vector<projectnames::NameEdit>>>& edits) {
    std::vector<std::size_t> order;
    for (std::size_t m = 0; m < edits.size(); ++m)
        if (!edits[m].empty()) order.push_back(m);
    std::stable_partition(order.begin(), order.end(),
                          [&](std::size_t m) { return open.Component(m)->CodeModule()->IsReadOnly(); });
    for (std::size_t m : order) {
        vbide::CodeModule& code = *open.Component(m)->CodeModule();
        std::vector<modVBIDEFunctions::CodeEdit> lines;
        for (const auto& [line, names] : edits[m])
            lines.push_back({line + 1, 1, projectnames::Edited(code.Line(line + 1), names)});
        modVBIDEFunctions::ApplyCodeEdits(code, std::move(lines));
    }
}

// The names in the code of the open projects that the rename of the control changes, by module and line
// (0-based): the control wherever the code names it (in its form, through the form's name in other
// modules, in a With on the form), and the event procedures of the control with every call of them. In
// the form's string literals, an event procedure's whole name (an error handler's source names its
// procedure) changes too; no other text of a string or a comment does, and no member of another object.
using Renames = std::vector<std::map<long, std::vector<projectnames::NameEdit>>>;

Renames NamesToRename(const projectnames::OpenProjects& open, std::size_t designer, const cn::Control& control,
                      const std::vector<const cn::Declaration*>& procedures, std::string_view oldName,
                      const std::string& newName, std::vector<std::string>& unsure) {
    const cn::Resolver& resolver = open.Resolver();
    Renames renames(open.Count());
    for (std::size_t m = 0; m < open.Count(); ++m) {
        if (m != designer && !projectnames::MayHold(*open.Component(m)->CodeModule(), oldName)) continue;
        controlcode::LateBound lateBound(resolver.CodePageOf(m), oldName);
        long said = -1;  // a line is said once
        resolver.Resolve(m, [&](const cn::Use& u) {
            if (auto edit = controlcode::RenameOf(u, designer, control, procedures, oldName.size(), newName))
                renames[m][u.token->line].push_back(std::move(*edit));
            else if (lateBound.Unsure(u) && static_cast<long>(u.token->line) != said) {
                said = static_cast<long>(u.token->line);
                unsure.push_back(resolver.Modules()[m].name + " line " + std::to_string(said + 1) + ": " +
                                 std::string(vbide::code_Text::Trim(u.reader->Line(said))));
            }
        });
    }
    const cn::ModuleText& text = resolver.Modules()[designer];
    const vb::CodePage& cp = resolver.CodePageOf(designer);
    vbide::code_Reader::Reader reader(cp, text.count, text.line);
    std::vector<vbide::code_Reader::Token> words;
    while (reader.Next())
        for (const auto& t : reader.Tokens()) {
            if (t.kind != vbide::code_Reader::TokenKind::String) continue;
            const std::string_view inside = reader.StringOf(t);
            vbide::code_Reader::ReadLine(cp, inside, words);
            for (const auto& w : words) {
                if (w.kind != vbide::code_Reader::TokenKind::Name || w.Bracketed()) continue;
                const std::string folded = cn::Folded(cp, inside.substr(w.column, w.size));
                if (std::any_of(procedures.begin(), procedures.end(), [&](const cn::Declaration* d) { return d->folded == folded; }))
                    renames[designer][t.line].push_back({t.column + 1 + w.column, oldName.size(), newName});
            }
        }
    return renames;
}

}  // namespace

void ItemRemoved(vbide::VBE& vbe, vbide::VBControl& control) {
    vb::Reported(kConnect, "evtControlCoderHook_ItemRemoved", [&] {
        if (!OptionOn(settings::option::kDeleteCodeWithControl)) return;
        auto module = ModuleOf(vbe, control);
        if (!module) return;
        if (OtherArrayMembersRemain(control)) return;
        const auto component = module->Parent();
        const std::string& name = control.Name();
        // the control has left its designer: the code is read as it was written, with the control there
        const projectnames::OpenProjects open(vbe, [&](const vbide::VBComponent& c, std::vector<cn::Control>& controls) {
            if (&c != component.get() ||
                std::any_of(controls.begin(), controls.end(), [&](const cn::Control& k) { return vb::SameText(k.name, name); }))
                return;
            cn::Control k;
            k.name = name;
            k.isArray = control.Index() >= 0;
            controls.push_back(std::move(k));
        });
        const std::size_t designer = open.IndexOf(*component);
        if (designer == static_cast<std::size_t>(-1)) return;
        const cn::Control* removed = ControlNamed(open, designer, name);
        if (!removed) return;
        const auto procedures =
            controlcode::EventProcedures(open.Resolver(), designer, *removed, EventsOfType(control.ProgId()));
        if (procedures.empty()) return;
        if (OptionOn(settings::option::kConfirmDeleteCode) &&
            forms::MsgBox("Remove the event procedures of control " + name + "?",
                          forms::vbExclamation | forms::vbYesNo, "Delete Event Code") != forms::vbYes)
            return;
        std::vector<modVBIDEFunctions::CodeEdit> edits;
        for (const cn::Declaration* d : procedures)
            edits.push_back({module->ProcStartLine(d->name, vbide::vbext_pk_Proc),
                             module->ProcCountLines(d->name, vbide::vbext_pk_Proc), std::nullopt});
        modVBIDEFunctions::ApplyCodeEdits(*module, std::move(edits));
    });
}

void ItemRenamed(vbide::VBE& vbe, vbide::VBControl& control, std::string_view oldName) {
    vb::Reported(kConnect, "evtControlCoderHook_ItemRenamed", [&] {
        long on = 0;
        vb::Quietly([&] { on = vb::CLng(settings::OptionText(settings::option::kRenameControlInCode, "0")); });
        if (on == 0) return;
        auto module = ModuleOf(vbe, control);
        if (!module || oldName.empty()) return;
        // other members of its array keep the old name, and the code that names it is theirs
        if (MembersOfName(control, oldName) > 0) return;
        const std::string& newName = control.Name();
        const auto component = module->Parent();
        // the code was written for the control's old name: the names are read with it
        const projectnames::OpenProjects open(vbe, [&](const vbide::VBComponent& c, std::vector<cn::Control>& controls) {
            if (&c != component.get()) return;
            for (cn::Control& k : controls)
                if (vb::SameText(k.name, newName)) {
                    k.name = std::string(oldName);
                    k.folded.clear();
                }
        });
        const std::size_t designer = open.IndexOf(*component);
        if (designer == static_cast<std::size_t>(-1)) return;
        const cn::Resolver& resolver = open.Resolver();
        const cn::Control* renamed = ControlNamed(open, designer, oldName);
        if (!renamed) return;
        const auto procedures = controlcode::EventProcedures(resolver, designer, *renamed, EventsOfType(control.ProgId()));
        if (!vb::SameText(oldName, newName)) {
            // An event procedure of the new name (left from a control deleted before) would be the second
            // procedure of its name once the old name's procedure of that event is renamed.
            std::vector<std::string> taken;
            const cn::ModuleNames& names = resolver.NamesOf(designer);
            for (const cn::Declaration* p : procedures) {
                const std::string tail = p->name.substr(oldName.size());
                const cn::Declaration* other = names.Find(cn::Folded(resolver.CodePageOf(designer), newName + tail));
                if (other && other->kind == cn::DeclKind::Procedure) taken.push_back(other->name);
            }
            if (!taken.empty()) {
                forms::Refuse("The code of " + component->Name() + " is not renamed: it holds event procedures of " +
                                  newName + " already (" + vb::Join(taken, ", ") + "), and the code that names " +
                                  std::string(oldName) + " would give a second procedure of one name.",
                              forms::vbOKOnly + forms::vbExclamation);
                return;
            }
        }
        std::vector<std::string> unsure;
        ApplyNameEdits(open, NamesToRename(open, designer, *renamed, procedures, oldName, newName, unsure));
        if (!unsure.empty())
            forms::MsgBox("These places may name " + std::string(oldName) + " in a way the code does not tell (an "
                              "object of no known type, a name in a string), and keep the name it had:\r\n\r\n" +
                              vb::Join(unsure, "\r\n"),
                          forms::vbOKOnly + forms::vbInformation);
    });
}

}  // namespace controlcoder
