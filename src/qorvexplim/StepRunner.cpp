/*
 * Carries out one script step, a verb followed by its words, against the IDE. RunStep chooses a
 * branch by the verb, uses the helpers above it to turn names in the words into modules, controls,
 * menu items or keys, acts on what they find, and then lets the queued work run. A name that
 * matches nothing ends in a Failure, in several branches with the nearest existing names. Word
 * counts and numbers must have been checked before a step gets here, since the words are indexed
 * and converted directly. ShownDialog stands apart and tells a caller which form is in front.
 */
#include "qorvexplim/StepRunner.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "steps/HostUser.h"
#include "steps/Output.h"
#include "steps/Steps.h"
#include "qorvexplim/Changes.h"
#include "qorvexplim/Ide.h"
#include "qorvexplim/Menus.h"
#include "platform/forms/Form.h"
#include "platform/os/HotKeys.h"
#include "platform/os/Timers.h"
#include "platform/vb/Error.h"
#include "platform/vb/Nearest.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/CommandBars.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"

namespace qorvexplim {
namespace {

// The words were checked to be whole numbers in range (CheckStep).
long ParseLong(const std::string& s) { return std::stol(s); }

// The title line of a procedure: "Name" is the first in the module of its procedure and its property
// Get, Let and Set; "Property Let Name" is that one. 0 when there is none.
long TitleLine(const vbide::CodeModule& module, const std::string& procedure) {
    // Without a prefix all four kinds are tried under the whole text. With one, the text is cut:
    // "Property Let Width" loses its first 13 characters, leaving the name "Width" and the single
    // kind Let.
    std::string name = procedure;
    std::vector<long> kinds = {vbide::vbext_pk_Proc, vbide::vbext_pk_Get, vbide::vbext_pk_Let, vbide::vbext_pk_Set};
    for (const auto& [word, kind] : {std::pair{"property get ", vbide::vbext_pk_Get}, std::pair{"property let ", vbide::vbext_pk_Let},
                                     std::pair{"property set ", vbide::vbext_pk_Set}}) {
        if (steps::Lower(procedure).rfind(word, 0) == 0) {
            name = vb::Trim(procedure.substr(std::string_view(word).size()));
            kinds = {kind};
        }
    }
    long first = 0;
    for (long kind : kinds) {
        // ProcBodyLine raises for a kind the module does not have under this name. That only rules
        // out the one kind, so the error is dropped and the next is tried.
        try {
            const long line = module.ProcBodyLine(name, kind);
            if (first == 0 || line < first) first = line;
        } catch (const vb::Error&) {
        }
    }
    return first;
}

// The longest stretch one Advance covers in a timer step: 2500 ms runs as 1000, 1000 and 500. A
// step without a number advances by 1000 ms, one stretch.
constexpr long kTimerStepMs = 1000;

// Ctrl+Shift+H, Alt+F5, Ctrl+Win+1: the modifiers and the virtual key.
std::pair<long, long> ParseHotKey(const std::string& text) {
    // The modifiers gather as bits, so their order does not matter and a repeated one changes
    // nothing.
    long mods = 0;
    std::string rest = text;
    while (true) {
        // Modifiers are taken off the front until no plus is left or the plus is the last
        // character. "Ctrl+Shift+H" leaves "H"; "Ctrl++" leaves "+", which is then refused as an
        // unknown key rather than read as an empty one.
        const auto plus = rest.find('+');
        if (plus == std::string::npos || plus + 1 == rest.size()) break;
        const std::string mod = steps::Lower(rest.substr(0, plus));
        if (mod == "ctrl" || mod == "control") mods |= os::MOD_CONTROL;
        else if (mod == "shift") mods |= os::MOD_SHIFT;
        else if (mod == "alt") mods |= os::MOD_ALT;
        else if (mod == "win") mods |= os::MOD_WIN;
        else throw Failure("\"" + mod + "\" is not a modifier of a hot key: give Ctrl, Shift, Alt or Win, as in Ctrl+Shift+H");
        rest = rest.substr(plus + 1);
    }
    // The virtual key of a letter or digit is its upper-case ASCII code, so "h" gives 0x48. The
    // cast matters because isalnum and toupper are undefined for negative char values.
    if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0])))
        return {mods, std::toupper(static_cast<unsigned char>(rest[0]))};
    const std::string key = steps::Lower(rest);
    // F1 is 0x70, so F5 is 0x6F + 5 = 0x74. A lone "f" was already taken as a letter above, and F0
    // or F25 falls through to the failure at the end.
    if (key.size() >= 2 && key[0] == 'f' && std::all_of(key.begin() + 1, key.end(), ::isdigit)) {
        const long n = std::stol(key.substr(1));
        if (n >= 1 && n <= 24) return {mods, 0x6F + n};
    }
    static const std::pair<const char*, long> kNamed[] = {{"space", 0x20}, {"enter", 0x0D}, {"tab", 0x09},
                                                          {"esc", 0x1B},   {"home", 0x24},  {"end", 0x23},
                                                          {"insert", 0x2D}, {"delete", 0x2E}};
    for (const auto& [name, vk] : kNamed)
        if (key == name) return {mods, vk};
    throw Failure("the key \"" + rest + "\" is not known: give a letter, a digit, F1 to F24 or a named key, as in Ctrl+Shift+H");
}

// The path is tried as given first, so the menu bar is only a fallback. The answer is null when
// both tries fail, and the caller has to test for it.
std::shared_ptr<vbide::CommandBarControl> FindByPath(const vbide::VBE& vbe, const std::string& path) {
    auto bars = vbe.CommandBars();
    auto parts = steps::SplitPath(path);
    if (auto c = bars->FindControlByPath(parts)) return c;
    // "Add-Ins/&Procedure Builder": a menu of the menu bar.
    parts.insert(parts.begin(), bars->ActiveMenuBar()->Name());
    return bars->FindControlByPath(parts);
}

// " (the nearest: ...)": the controls of the designer nearest to a name that is none of them.
std::string NearestControls(vbide::VBForm& designer, const std::string& given) {
    // An index below 0 marks a control outside any control array. Array members are listed as
    // name(index), the form NamedControl accepts, so a suggestion can be typed back as it stands.
    // A form without controls adds nothing to the message.
    std::vector<std::string> names;
    for (const auto& c : designer.VBControls().Items())
        names.push_back(c->Index() >= 0 ? c->Name() + "(" + std::to_string(c->Index()) + ")" : c->Name());
    return names.empty() ? "" : " (the nearest: " + vb::Join(vb::Nearest(given, names), ", ") + ")";
}

// The designer of a form the step names, shown as a click on the form shows it.
std::shared_ptr<vbide::VBForm> DesignerOf(const Ide& ide, const std::string& form) {
    // The designer test comes before Activate, so a step refused for a component without one
    // leaves the active component as it was.
    auto component = ide.Component(form);
    if (!component->HasDesigner()) throw Failure("the component \"" + form + "\" has no designer");
    component->Activate();
    auto designer = component->Designer();
    if (!designer) throw Failure("the designer of \"" + form + "\" cannot be read");
    return designer;
}

// The control a step names on a designer: name(index) for a member of a control array, a name alone
// for a control that is none, or for a control array's first member (`meant` then says which it is).
std::shared_ptr<vbide::VBControl> NamedControl(vbide::VBForm& designer, const std::string& form, const std::string& text,
                                               std::string* meant = nullptr) {
    // An exact name(index) is returned at once; a name alone has to wait for the whole list,
    // because the members are counted on the way. With cmdKey(0) and cmdKey(1) on the form,
    // "cmdKey" yields the one listed first and a count of 2.
    std::shared_ptr<vbide::VBControl> bare;
    long members = 0;
    for (const auto& c : designer.VBControls().Items()) {
        const long index = c->Index();
        if (index >= 0 && vb::SameText(c->Name() + "(" + std::to_string(index) + ")", text)) return c;
        if (!vb::SameText(c->Name(), text)) continue;
        if (!bare) bare = c;
        if (index >= 0) ++members;
    }
    if (!bare) throw Failure("there is no control \"" + text + "\" on " + form + NearestControls(designer, text));
    // An array of a single member leaves no doubt, so nothing is said of it. Callers that pass no
    // `meant` get the first member without a note.
    if (meant && members > 1)
        *meant = text + " is a control array of " + std::to_string(members) + " members on " + form + ": the step takes " +
                 bare->Name() + "(" + std::to_string(bare->Index()) + "), its first; name another as " + bare->Name() +
                 "(INDEX)";
    return bare;
}

// add-control, rename-control, remove-control: the designer's own changes, which raise its control events.
void DesignerStep(const Ide& ide, const std::vector<std::string>& w, const steps::Printer& printer) {
    auto designer = DesignerOf(ide, w[1]);
    try {
        if (w[0] == "add-control") {
            auto control = designer->VBControls().Add(w[2]);
            // Add has already named the control, so it is renamed only when that name differs from
            // the wanted one.
            if (control->Name() != w[3]) control->SetName(w[3]);
            return;
        }
        // The note on which array member is meant is printed before the change, so it appears even
        // when the designer then refuses.
        std::string meant;
        auto found = NamedControl(*designer, w[1], w[2], &meant);
        if (!meant.empty()) printer.Note(meant);
        if (w[0] == "rename-control")
            found->SetName(w[3]);
        else
            designer->VBControls().Remove(found);
    } catch (const vb::Error& e) {
        // The designer's own error is turned into a Failure that names the form and the verb,
        // keeping its description.
        throw Failure("the designer of " + w[1] + " refuses " + w[0] + ": " + e.Description);
    }
}

}  // namespace

void RunStep(const Ide& ide, const steps::HostUser& user, const steps::Step& step) {
    const auto& w = step.words;
    const std::string& verb = w[0];
    auto& vbe = *ide.Vbe();
    // Shared by the steps on code: finds the module, brings its component and pane to the front
    // and returns both. A component without a module is refused before anything is activated.
    auto codePane = [&](const std::string& name) {
        auto component = ide.Component(name);
        auto module = component->CodeModule();
        if (!module) throw Failure("the component \"" + name + "\" has no code module");
        component->Activate();
        auto pane = module->CodePane();
        pane->Show();
        return std::make_pair(module, pane);
    };
    if (verb == "select") {
        ide.Component(w[1])->Activate();
    } else if (verb == "caret" || verb == "selection") {
        auto [module, pane] = codePane(w[1]);
        // A caret is a selection whose two ends are the same, so both verbs share the checks and
        // the SetSelection call below.
        const long l1 = ParseLong(w[2]), c1 = ParseLong(w[3]);
        const long l2 = verb == "caret" ? l1 : ParseLong(w[4]), c2 = verb == "caret" ? c1 : ParseLong(w[5]);
        // an empty code window has its caret on line 1 all the same
        const long last = std::max(1L, module->CountOfLines());
        if ((l1 < 1 || l2 < 1 || l1 > last || l2 > last) && module->CountOfLines() == 0)
            throw Failure(w[1] + " has no code; its caret stands on line 1");
        // The message names the first end that is out of range: with 10 lines, a selection from 3
        // to 99 reports 99.
        if (l1 < 1 || l2 < 1 || l1 > last || l2 > last)
            throw Failure(w[1] + " has lines 1 to " + std::to_string(module->CountOfLines()) + "; there is no line " +
                          std::to_string(l1 < 1 || l1 > last ? l1 : l2));
        // Only the lower bound of the columns is checked here; a column past the end of the line
        // goes on to the pane.
        if (c1 < 1 || c2 < 1) throw Failure("columns start at 1; there is no column 0 in " + w[1]);
        pane->SetSelection(l1, c1, l2, c2);
    } else if (verb == "add-line") {
        auto [module, pane] = codePane(w[1]);
        const long line = ParseLong(w[2]), count = module->CountOfLines();
        if (line < 1 || line > count + 1)
            throw Failure("a new line of " + w[1] + " goes before one of its lines 1 to " + std::to_string(count) +
                          ", or at " + std::to_string(count + 1) + " after the last; there is no line " + w[2]);
        module->InsertLines(line, w[3]);
        // Columns start at 1, so the caret after the last character stands at the length plus one:
        // after "End Sub", 7 characters, at column 8.
        const long end = static_cast<long>(w[3].size()) + 1;
        pane->SetSelection(line, end, line, end);
    } else if (verb == "proc") {
        auto [module, pane] = codePane(w[1]);
        const long line = TitleLine(*module, w[2]);
        // The member names are gathered only for the message, and only methods and properties,
        // since a variable is nothing this step could go to.
        if (line == 0) {
            std::vector<std::string> procedures;
            for (const auto& member : *module->Members())
                if (member->Type() == vbide::vbext_mt_Method || member->Type() == vbide::vbext_mt_Property)
                    procedures.push_back(member->Name());
            throw Failure("there is no procedure \"" + w[2] + "\" in " + w[1] +
                          (procedures.empty() ? " (it has none)"
                                              : " (the nearest: " + vb::Join(vb::Nearest(w[2], procedures), ", ") + ")"));
        }
        pane->SetSelection(line, 1, line, 1);
    } else if (verb == "controls") {
        auto designer = DesignerOf(ide, w[1]);
        // Every name is resolved before the selection is touched, so a wrong one fails the step
        // with the old selection still in place. At least one control name is needed, as front()
        // below has no meaning on an empty list.
        std::vector<std::shared_ptr<vbide::VBControl>> chosen;
        for (std::size_t k = 2; k < w.size(); ++k) chosen.push_back(NamedControl(*designer, w[1], w[k]));
        designer->Select(chosen.front());
        for (std::size_t k = 1; k < chosen.size(); ++k) chosen[k]->SetInSelection(true);
    } else if (verb == "add-control" || verb == "rename-control" || verb == "remove-control") {
        DesignerStep(ide, w, user.Output());
    } else if (verb == "add-file") {
        auto project = vbe.ActiveVBProject();
        if (!project) throw Failure("a project to add the file to: none is open");
        namespace fs = std::filesystem;
        // With an error code the file calls do not throw: a path that cannot be looked at counts
        // as no file and gets the message below.
        std::error_code ec;
        const std::string path = fs::absolute(w[1], ec).lexically_normal().string();
        if (!fs::is_regular_file(path, ec)) throw Failure("there is no file \"" + w[1] + "\" to add");
        // A file of the add-in's own folder (the error form) lies where no other machine has it: the project
        // takes a copy in its own folder, which the save writes.
        const fs::path addIn = fs::path(AddInFolder()).lexically_normal();
        // For a file inside the add-in's folder this is the path below it, such as Forms/a.frm;
        // for one outside it starts with "..", and it is empty when no relative path can be
        // formed. The emptiness test below must come before begin() is read.
        const fs::path below = fs::path(path).lexically_relative(addIn);
        const bool ofTheAddIn = !AddInFolder().empty() && !below.empty() && *below.begin() != "..";
        // The copy goes directly into the project's folder under the file's own name; subfolders
        // of the add-in are not kept.
        const fs::path copy = fs::path(project->Folder()) / fs::path(path).filename();
        if (ofTheAddIn)
            for (const auto& member : *project->VBComponents())
                if (member->FileCount() > 0 && fs::path(member->FileNames(1)).lexically_normal() == copy.lexically_normal())
                    throw Failure("the project " + project->Name() + " has its copy " +
                                  vb::FromUtf8(Shown(copy.string())) + " already");
        // The members were checked first, because a copy added earlier may not be on disk until
        // the save. A file found here belongs to no member by its first file name, and the save
        // would write the copy to the same path.
        if (ofTheAddIn && fs::exists(copy, ec))
            throw Failure("the project's folder has a " + copy.filename().string() +
                          " of its own already: add-file that one (" + vb::FromUtf8(Shown(copy.string())) +
                          "), or move it away");
        try {
            if (ofTheAddIn) {
                project->VBComponents()->AddFileAs(path, copy.string());
                user.Output().SummaryAsIs("add-file: the add-in's file " + vb::ToUtf8(below.generic_string()) +
                                          " is the project's as a copy, " + Shown(copy.string()) +
                                          ", which the save writes (the add-in's folder is this machine's only)");
            } else {
                project->VBComponents()->AddFile(path);
            }
        } catch (const vb::Error& e) {
            throw Failure("the project " + project->Name() + " did not take " + w[1] + ": " + e.Description);
        }
    } else if (verb == "click") {
        // Looked up by caption path, with the menu bar's name put in front when the path alone
        // finds nothing.
        auto control = FindByPath(vbe, w[1]);
        if (!control) {
            // An item of the add-in that is off answers with the setting that turns it on.
            if (const auto off = OffItemAt(vbe, ide.IdeControls(), steps::SplitPath(w[1])))
                throw Failure("'" + w[1] + "' is off; turn it on with: qorvexplim settings set Options " + off->setting +
                              " True");
            std::string given = w[1];
            // The typed path is brought to plain captions split by slashes before it is compared,
            // so "&File|Sa&ve" is matched as "File/Save".
            given.erase(std::remove(given.begin(), given.end(), '&'), given.end());
            std::replace(given.begin(), given.end(), '|', '/');
            throw Failure("there is no command bar control at the caption path \"" + w[1] + "\" (the nearest: " +
                          vb::Join(vb::Nearest(given, ClickPaths(vbe, ide.IdeControls())), ", ") + ")");
        }
        if (control->Type() == vbide::MsoControlType::Popup)
            throw Failure("\"" + w[1] + "\" is a menu; give the caption path of one of its items");
        // The click answers two questions: whether the control took it, and whether anything heard
        // it. Taken but unheard goes to NothingToDo; not taken is a Failure, with the setting to
        // change when the item is one that is off.
        const auto click = control->Execute();
        if (click.Clicked && !click.Heard) forms::NothingToDo("nothing answers a click on \"" + w[1] + "\": it has no command");
        if (!click.Clicked) {
            // a hidden item of the code window's popup is shown by its setting
            if (const auto off = OffItemAt(vbe, ide.IdeControls(), steps::SplitPath(w[1])))
                throw Failure("'" + w[1] + "' is hidden; show it with: qorvexplim settings set Options " + off->setting +
                              " True");
            throw Failure("\"" + w[1] + "\" cannot be clicked: it is hidden or disabled");
        }
    } else if (verb == "hotkey") {
        const auto [mods, vk] = ParseHotKey(w[1]);
        if (!os::PressHotKey(mods, vk)) throw Failure("no hot key " + w[1] + " is registered");
    } else if (verb == "timer") {
        // In steps of at most a second, each followed by the work it queued, as a message loop would.
        for (long left = w.size() > 1 ? ParseLong(w[1]) : 1000; left > 0; left -= kTimerStepMs)
            os::Advance(std::min(left, kTimerStepMs));
    } else if (verb == "clipboard") {
        // The presence of the word decides, not its content: an empty word still replaces the
        // clipboard, while no word prints what is there.
        if (w.size() > 1) {
            // Text copied in another program.
            os::Clipboard::Clear();
            os::Clipboard::SetText(w[1]);
        } else {
            user.PrintText("clipboard", os::Clipboard::GetText());
        }
    } else if (steps::IsDialogVerb(verb)) {
        throw Failure("no dialog is open for \"" + verb + "\": give it after the step that opens the dialog");
    } else {
        throw Failure("no box is shown for \"" + verb + "\" to answer: give it after the step that shows the box");
    }
    // Work the step queued runs before the next step begins. A step that failed has thrown and
    // does not get here.
    os::DoEvents();
}

// The active form counts when it is visible and is not frmProgress, compared without regard to
// case. Otherwise the last of the shown forms is taken, and null means there is none.
forms::Form* ShownDialog() {
    forms::Form* active = forms::Screen().ActiveForm();
    if (active && active->Visible() && vb::StrComp(active->Name(), "frmProgress", vb::CompareMethod::Text) != 0)
        return active;
    const auto shown = steps::ShownForms();
    return shown.empty() ? nullptr : shown.back();
}

}  // namespace qorvexplim
