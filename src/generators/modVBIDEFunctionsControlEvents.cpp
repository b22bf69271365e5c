#include "generators/modVBIDEFunctionsControlEvents.h"

#include <algorithm>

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
#include "platform/vbide/code/EventSignatures.h"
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

// The member is one of the control's procedures: its name is the control's, "_", and a tail.
bool BelongsTo(std::string_view member, std::string_view control) {
    return member.size() > control.size() + 1 && member[control.size()] == '_' &&
           vbide::code_Text::IStartsWith(member, control);
}

// The event part of a member name is an event of the control's type.
bool IsEventOf(std::string_view event, const std::vector<std::string>& list, bool listed) {
    if (listed) {
        for (const auto& line : list)
            if (line.substr(0, line.find('(')) == event) return true;
        return false;
    }
    std::string parameters;
    return vbide::code_EventSignatures::Parameters(event, parameters);
}

bool OtherArrayMembersRemain(vbide::VBControl& control) {
    if (control.Index() < 0) return false;
    auto designer = control.Designer();
    if (!designer) return false;
    for (const auto& other : designer->VBControls().Items())
        if (other.get() != &control && vb::StrComp(other->Name(), control.Name(), vb::CompareMethod::Text) == 0)
            return true;
    return false;
}

}  // namespace

std::string ReplaceWord(std::string_view text, std::string_view from, std::string_view to, const WordReplace& how) {
    using vbide::code_Text::IsIdentChar;
    std::string out;
    if (from.empty()) return std::string(text);
    bool inString = false, inComment = false;
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (!inComment && c == '"') inString = !inString;
        if (!inString && c == '\'') inComment = true;
        const bool starts = !(at > 0 && IsIdentChar(text[at - 1])) && text.size() - at >= from.size() &&
                            vbide::code_Text::IEquals(text.substr(at, from.size()), from);
        if (!starts) {
            out += c;
            ++at;
            continue;
        }
        const std::size_t end = at + from.size();
        bool whole = true, procedure = false;
        if (end < text.size() && IsIdentChar(text[end])) {
            // Name_Event: the name of one of the control's event procedures
            whole = false;
            if (text[end] == '_' && how.eventTail) {
                std::size_t tailEnd = end + 1;
                while (tailEnd < text.size() && IsIdentChar(text[tailEnd])) ++tailEnd;
                const std::string_view tail = text.substr(end + 1, tailEnd - end - 1);
                whole = procedure = !tail.empty() && how.eventTail(tail);
            }
        }
        // a string literal's text is the program's, but for a procedure's name (an error handler's source)
        if (inString && !how.inStrings && !procedure) whole = false;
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

void ItemRemoved(vbide::VBE& vbe, vbide::VBControl& control) {
    vb::Reported(kConnect, "evtControlCoderHook_ItemRemoved", [&] {
        if (!OptionOn(settings::option::kDeleteCodeWithControl)) return;
        auto module = ModuleOf(vbe, control);
        if (!module) return;
        if (OtherArrayMembersRemain(control)) return;
        bool listed = false;
        const auto events = modVBIDEFunctions::GetControlEvents(control.ProgId(), listed);
        const std::size_t prefix = control.Name().size() + 1;
        std::vector<std::string> procedures;
        for (const auto& m : *module->Members()) {
            if (m->Type() != vbide::vbext_mt_Method || !BelongsTo(m->Name(), control.Name())) continue;
            if (IsEventOf(std::string_view(m->Name()).substr(prefix), events, listed)) procedures.push_back(m->Name());
        }
        if (procedures.empty()) return;
        if (OptionOn(settings::option::kConfirmDeleteCode) &&
            forms::MsgBox("Remove the event procedures of control " + control.Name() + "?",
                          forms::vbExclamation | forms::vbYesNo, "Delete Event Code") != forms::vbYes)
            return;
        std::vector<modVBIDEFunctions::CodeEdit> edits;
        for (const auto& name : procedures)
            edits.push_back({module->ProcStartLine(name, vbide::vbext_pk_Proc),
                             module->ProcCountLines(name, vbide::vbext_pk_Proc), std::nullopt});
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
        bool listed = false;
        std::vector<std::string> events;
        vb::Quietly([&] { events = modVBIDEFunctions::GetControlEvents(control.ProgId(), listed); });
        WordReplace how;
        how.inStrings = false;  // a text the program shows is no name of the control
        how.eventTail = [&](std::string_view tail) {
            return tail.find('_') == std::string_view::npos && IsEventOf(tail, events, listed);
        };
        const std::string& newName = control.Name();
        std::vector<modVBIDEFunctions::CodeEdit> edits;
        for (long line = 1; line <= module->CountOfLines(); ++line) {
            const std::string text = module->Lines(line, 1);
            std::string renamed = ReplaceWord(text, oldName, newName, how);
            if (renamed != text) edits.push_back({line, 1, std::move(renamed)});
        }
        if (edits.empty()) return;  // nothing names the old name (a member of an array renamed before it)
        if (!vb::SameText(oldName, newName)) {
            // An event procedure of the new name (left from a control deleted before) would be the second
            // procedure of its name once the old name's procedure of that event is renamed.
            std::vector<std::string> procedures, taken;
            for (const auto& m : *module->Members())
                if (m->Type() == vbide::vbext_mt_Method) procedures.push_back(m->Name());
            const auto has = [&](std::string_view name) {
                return std::any_of(procedures.begin(), procedures.end(),
                                   [&](const std::string& p) { return vb::SameText(p, name); });
            };
            for (const std::string& p : procedures) {
                if (!BelongsTo(p, newName)) continue;
                const std::string_view tail = std::string_view(p).substr(newName.size() + 1);
                if (how.eventTail(tail) && has(std::string(oldName) + "_" + std::string(tail))) taken.push_back(p);
            }
            if (!taken.empty()) {
                std::string form;
                vb::Quietly([&] { form = module->Parent()->Name(); });
                forms::Refuse("The code of " + form + " is not renamed: it holds event procedures of " + newName +
                                  " already (" + vb::Join(taken, ", ") + "), and the code that names " +
                                  std::string(oldName) + " would give a second procedure of one name.",
                              forms::vbOKOnly + forms::vbExclamation);
                return;
            }
        }
        modVBIDEFunctions::ApplyCodeEdits(*module, std::move(edits));
    });
}

}  // namespace controlcoder
