/*
 * Drives an IDE session from a list of steps: opens the projects, connects the add-in found
 * through the registry, runs the steps, shuts down, then saves or diffs the changed files.
 * RunSession and HostUser share one step queue: the main loop takes a step, and when that step
 * shows a box or dialog, HostUser takes the answers from the same front. Problems travel as
 * exceptions from RunStep or as text that HostUser keeps until TakeFailure; the first one ends the
 * loop and prevents saving. PrintMenus uses the same connection path to list created controls.
 */
#include "app/Session.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "app/UnifiedDiff.h"
#include "platform/forms/CommonControls.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/os/HotKeys.h"
#include "platform/os/Keys.h"
#include "platform/os/Timers.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Store.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "platform/vbide/CommandBars.h"
#include "platform/vbide/Designer.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBProject.h"

#ifndef QP_ADDIN_LIBRARY
#define QP_ADDIN_LIBRARY ""
#endif

namespace app {
namespace {

// Names both the add-in's entry under HKEY_CURRENT_USER and its class under HKEY_CLASSES_ROOT, so
// it has to match what the library writes when it registers itself.
constexpr const char* kProgId = "QorvexPlim.Connect";
// IClassFactory: what the host asks DllGetClassObject for.
constexpr const char* kClassFactoryIid = "{00000001-0000-0000-C000-000000000046}";

// Text of the system (Windows-1252) on the terminal.
void Out(const std::string& text) { std::cout << vb::ToUtf8(text) << std::flush; }
void Note(const std::string& text) { std::cerr << "qorvexplim: " << vb::ToUtf8(text) << "\n" << std::flush; }

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Turns CR LF and a lone CR into LF and starts each line with two blanks, so "a", CR LF, "b"
// becomes two indented lines. No blanks follow a final line break, and text without one gets it,
// so the next output starts on a fresh line. Empty text gives one line of two blanks.
std::string Indented(const std::string& text) {
    std::string out = "  ";
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i] == '\r' ? '\n' : text[i];
        if (out.back() == '\n' && i + 1 < text.size()) out += "  ";
    }
    if (out.back() != '\n') out += '\n';
    return out;
}

// ---- Message boxes --------------------------------------------------------------------------------------

struct ButtonName {
    long result;
    const char* name;
};
constexpr ButtonName kButtons[] = {{forms::vbOK, "OK"},       {forms::vbCancel, "Cancel"}, {forms::vbAbort, "Abort"},
                                   {forms::vbRetry, "Retry"}, {forms::vbIgnore, "Ignore"}, {forms::vbYes, "Yes"},
                                   {forms::vbNo, "No"}};

std::string NameOf(long result) {
    for (const auto& b : kButtons)
        if (b.result == result) return b.name;
    return std::to_string(result);
}

std::optional<long> ResultNamed(const std::string& name) {
    for (const auto& b : kButtons)
        if (Lower(b.name) == Lower(name)) return b.result;
    return std::nullopt;
}

// Lists the buttons the box offers in table order, then replaces that list when the button set is
// one of those in kSets. From the table, Yes, No and Cancel would come out as "[Cancel] [Yes]
// [No]"; set 3 gives "[Yes] [No] [Cancel]". A set outside kSets keeps the first list.
std::string ButtonsOf(const forms::MessageBoxRecord& box) {
    std::string list;
    for (const auto& b : kButtons)
        if (box.Offers(b.result)) list += (list.empty() ? "" : " ") + std::string("[") + b.name + "]";
    // Keep the platform's order of the buttons on the box.
    static const std::vector<std::vector<long>> kSets = {{forms::vbOK},
                                                         {forms::vbOK, forms::vbCancel},
                                                         {forms::vbAbort, forms::vbRetry, forms::vbIgnore},
                                                         {forms::vbYes, forms::vbNo, forms::vbCancel},
                                                         {forms::vbYes, forms::vbNo},
                                                         {forms::vbRetry, forms::vbCancel}};
    const long set = box.ButtonSet();
    if (set >= 0 && set < static_cast<long>(kSets.size())) {
        list.clear();
        for (long r : kSets[static_cast<std::size_t>(set)]) list += (list.empty() ? "" : " ") + std::string("[") + NameOf(r) + "]";
    }
    return list;
}

}  // namespace

// ---- HostUser -------------------------------------------------------------------------------------------

std::string HostUser::TakeFailure() {
    std::string f;
    f.swap(failure_);
    return f;
}

// Later messages are dropped until TakeFailure empties the field, so the report names what went
// wrong first.
void HostUser::Fail(const std::string& message) {
    if (failure_.empty()) failure_ = message;
}

// Looks without taking, so a step of another kind stays for whoever handles it. Relies on a queued
// step having at least one word.
bool HostUser::NextIs(bool (*test)(std::string_view)) { return !steps_.empty() && test(steps_.front().words[0]); }

void HostUser::Print(const forms::Form& form, const char* how) {
    Out(std::string(how) + " " + form.Name() + " \"" + form.Caption() + "\"\n" + Indented(form.Render()));
}

// Must not return with the form still up, as a modal form has to end before its caller goes on.
// The scripted steps get their turn first; a form they leave open takes its Cancel, and if it is
// visible even then, it is hidden.
void HostUser::RunModal(forms::Form& form) {
    Print(form, "dialog");
    // Checked before ActOn changes current_, so the message names the step that raised the error
    // form, whatever the later steps do with it.
    if (vb::StrComp(form.Name(), "frmVBError", vb::CompareMethod::Text) == 0) Fail(current_ + ": " + "an error form was shown");
    ActOn(form);
    if (form.IsLoaded() && form.Visible()) {
        if (strict_) Fail(current_ + ": " + "the dialog " + form.Name() + " was left open without an answer (--answers)");
        Out("(no answer for the dialog " + form.Name() + ": it takes its Cancel)\n");
        forms::ScriptedUser::CancelForm(form);
        if (form.IsLoaded() && form.Visible()) form.Hide();
    }
}

// Stops at the first step that is not a dialog verb, or as soon as the form closes, and leaves the
// remaining steps in the queue for the next dialog or for RunSession.
void HostUser::ActOn(forms::Form& form) {
    auto shown = [&] { return form.IsLoaded() && form.Visible(); };
    while (shown() && NextIs(&IsDialogVerb)) {
        // Taken off the queue before it is performed: the action may open another box or dialog,
        // whose answers must then be at the front. Moving it into a local also keeps w and verb
        // valid meanwhile.
        Step step = std::move(steps_.front());
        steps_.pop_front();
        Out("> " + step.text + "\n");
        current_ = step.where + " (" + step.text + ")";
        const auto& w = step.words;
        forms::FormAction action;
        using K = forms::FormAction::Kind;
        const std::string& verb = w[0];
        if (verb == "close") {
            action.kind = K::Close;
        } else if (verb == "key") {
            action.kind = K::Key;
            action.keyCode = std::stoi(w[1]);
            action.shift = w.size() > 2 ? std::stoi(w[2]) : 0;
        } else {
            action.control = w[1];
            action.text = w.size() > 2 ? w[2] : std::string();
            action.kind = verb == "set"       ? K::Set
                          : verb == "type"    ? K::Type
                          : verb == "press"   ? K::Click
                          : verb == "dblclick" ? K::DblClick
                          : verb == "choose"  ? K::Choose
                          : verb == "check"   ? K::Check
                          : verb == "uncheck" ? K::Uncheck
                                              : K::Focus;
            // A name with a parenthesis, such as "cmdKey(2)", may mean one element of a control
            // array, so it is not looked up here and goes on to Perform.
            if (!form.FindControl(action.control) && action.control.find('(') == std::string::npos) {
                Fail(step.where + " (" + step.text + "): the dialog " + form.Name() + " has no control \"" +
                     action.control + "\"");
                break;
            }
        }
        try {
            // A vb::Error ends the work on this form but does not leave the method: it is kept as
            // a failure, and when RunModal is the caller, it still closes the form.
            forms::ScriptedUser::Perform(form, action);
        } catch (const vb::Error& e) {
            Fail(step.where + " (" + step.text + "): error " + std::to_string(e.Number) + ": " + e.Description);
            break;
        }
    }
}

long HostUser::AnswerMsgBox(const forms::MessageBoxRecord& box) {
    Out("message box \"" + box.Title + "\"\n" + Indented(box.Prompt) + "  " + ButtonsOf(box) + "\n");
    const long fallback = box.DefaultResult();
    if (NextIs([](std::string_view v) { return v == "answer"; })) {
        Step step = std::move(steps_.front());
        steps_.pop_front();
        const auto result = ResultNamed(step.words[1]);
        // The name must be known and on this box: "answer Yes" on a box with OK and Cancel fails
        // and returns the default, with the step already used up.
        if (!result || !box.Offers(*result)) {
            Fail(step.where + " (" + step.text + "): the message box has no button \"" + step.words[1] +
                 "\"; it offers " + ButtonsOf(box));
            return fallback;
        }
        Out("> " + NameOf(*result) + "\n");
        return *result;
    }
    if (strict_) Fail(current_ + ": " + "a message box came without an answer (--answers): \"" + box.Prompt + "\"");
    Out("(no answer: takes the default button " + NameOf(fallback) + ")\n");
    return fallback;
}

// nullopt stands for Cancel and differs from an empty string, which is a valid entry. The step's
// text is converted from UTF-8, since the forms work in the system's code page.
std::optional<std::string> HostUser::AnswerInputBox(const forms::InputBoxRecord& box) {
    Out("input box \"" + box.Title + "\"\n" + Indented(box.Prompt) + "  default: \"" + box.Default + "\"\n");
    if (NextIs([](std::string_view v) { return v == "input" || v == "input-cancel"; })) {
        Step step = std::move(steps_.front());
        steps_.pop_front();
        if (step.words[0] == "input-cancel") {
            Out("> Cancel\n");
            return std::nullopt;
        }
        Out("> \"" + step.words[1] + "\"\n");
        return vb::FromUtf8(step.words[1]);
    }
    if (strict_) Fail(current_ + ": " + "an input box came without an answer (--answers): \"" + box.Prompt + "\"");
    Out("(no answer: the input box is cancelled)\n");
    return std::nullopt;
}

bool HostUser::AnswerDialog(forms::FileDialogRequest& request) {
    Out("file dialog \"" + request.DialogTitle + "\" filter \"" + request.Filter + "\"\n");
    if (NextIs([](std::string_view v) { return v == "file" || v == "dialog-cancel"; })) {
        Step step = std::move(steps_.front());
        steps_.pop_front();
        if (step.words[0] == "dialog-cancel") {
            Out("> Cancel\n");
            return false;
        }
        Out("> " + step.words[1] + "\n");
        request.FileName = vb::FromUtf8(step.words[1]);
        return true;
    }
    if (strict_) Fail(current_ + ": " + "a file dialog came without an answer (--answers)");
    Out("(no answer: the dialog is cancelled)\n");
    return false;
}

// ---- The add-in library ---------------------------------------------------------------------------------

namespace {

// Gives nullopt for a missing key and for a key without a default value alike. The key is closed
// before the result is checked, so neither way out leaves it open; trailing NULs, which a registry
// string may carry, are cut off.
std::optional<std::string> DefaultValue(registry::HKEY root, const std::string& key) {
    registry::HKEY h = 0;
    if (registry::RegOpenKeyEx(root, key, h) != registry::ERROR_SUCCESS) return std::nullopt;
    registry::DWORD type = 0;
    std::string data;
    const long rc = registry::RegQueryValueEx(h, "", type, data);
    registry::RegCloseKey(h);
    if (rc != registry::ERROR_SUCCESS) return std::nullopt;
    while (!data.empty() && data.back() == '\0') data.pop_back();
    return data;
}

bool KeyExists(registry::HKEY root, const std::string& key) {
    registry::HKEY h = 0;
    if (registry::RegOpenKeyEx(root, key, h) != registry::ERROR_SUCCESS) return false;
    registry::RegCloseKey(h);
    return true;
}

void* OpenLibrary(const std::string& path) {
    // RTLD_NOW resolves undefined symbols at load time, so an incomplete library fails here with
    // dlerror's text and not later in a call.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw std::runtime_error("the add-in library \"" + path + "\" cannot be loaded: " + dlerror());
    return handle;  // kept loaded for the process, as the IDE keeps an add-in that cannot unload
}

}  // namespace

// Works on this build's library, not on one found in the registry. A std::exception inside becomes
// a note and status 1, so LoadAddIn has to check the status.
int RegisterAddIn(bool unregister) {
    const std::string library = QP_ADDIN_LIBRARY;
    try {
        if (library.empty() || !std::filesystem::exists(library))
            throw std::runtime_error("the add-in library of this build (\"" + library + "\") is not built");
        void* handle = OpenLibrary(library);
        const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
        auto fn = reinterpret_cast<com::DllRegisterServerFn>(dlsym(handle, entry));
        if (!fn) throw std::runtime_error(std::string("the add-in library has no ") + entry);
        const long rc = fn();
        if (rc != com::S_OK) throw std::runtime_error(std::string(entry) + " failed with code " + std::to_string(rc));
        std::cout << (unregister ? "unregistered " : "registered ") << library << " in "
                  << registry::CurrentStore()->Path() << "\n";
        return 0;
    } catch (const std::exception& e) {
        Note(e.what());
        return 1;
    }
}

// Follows the registry as COM does: ProgID to CLSID, CLSID to InprocServer32, then that library's
// DllGetClassObject to a factory, which makes the object. The library loaded is therefore the
// registered one, which need not be this build's. A missing link in the chain throws with a text
// naming it.
LoadedAddIn LoadAddIn(bool quiet) {
    LoadedAddIn addIn;
    addIn.progId = kProgId;
    const std::string entry = std::string(com::kAddInsKey) + "\\" + kProgId;
    if (!KeyExists(registry::HKEY_CURRENT_USER, entry)) {
        if (!quiet) Note(std::string("the add-in is not registered in this store: registering ") + QP_ADDIN_LIBRARY);
        std::ostringstream ignored;
        // RegisterAddIn reports success on standard output, where the session's own text goes, so
        // that line is caught in a scratch buffer. Notes about a failure use standard error and
        // still appear. The old buffer must be back before ignored is destroyed.
        auto* old = std::cout.rdbuf(ignored.rdbuf());
        const int rc = RegisterAddIn(false);
        std::cout.rdbuf(old);
        if (rc != 0)
            throw std::runtime_error("the add-in is not registered; run \"qorvexplim register\" (or regsvr32 on the "
                                     "add-in library) with the same --registry");
    }
    const auto clsid = DefaultValue(registry::HKEY_CLASSES_ROOT, std::string(kProgId) + "\\CLSID");
    if (!clsid || clsid->empty())
        throw std::runtime_error(std::string("the class ") + kProgId + " is not registered (HKEY_CLASSES_ROOT\\" +
                                 kProgId + "\\CLSID); run \"qorvexplim register\"");
    addIn.clsid = *clsid;
    const auto library = DefaultValue(registry::HKEY_CLASSES_ROOT, "CLSID\\" + *clsid + "\\InprocServer32");
    if (!library || library->empty())
        throw std::runtime_error("the class " + *clsid + " has no InprocServer32 library; run \"qorvexplim register\"");
    addIn.library = *library;
    void* handle = OpenLibrary(*library);
    auto getClassObject = reinterpret_cast<com::DllGetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
    if (!getClassObject) throw std::runtime_error("the add-in library \"" + *library + "\" has no DllGetClassObject");
    void* factory = nullptr;
    const long rc = getClassObject(clsid->c_str(), kClassFactoryIid, &factory);
    if (rc != com::S_OK || !factory)
        throw std::runtime_error("the add-in library does not serve the class " + *clsid + " (code " +
                                 std::to_string(rc) + ")");
    // The pointer comes back as void*, so host and library have to agree on the com::ClassFactory
    // type.
    addIn.object = static_cast<com::ClassFactory*>(factory)->CreateAddIn();
    if (!addIn.object.designer && !addIn.object.older)
        throw std::runtime_error("the add-in library's factory made no add-in object");
    return addIn;
}

// ---- The session ----------------------------------------------------------------------------------------

namespace {

// Carries a message for the user. RunSession puts "expected" before the text of one thrown by a
// step, so a text like "a registered hot key Alt+F5" names what was wanted; one thrown outside a
// step is printed as it is.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Ide {
public:
    explicit Ide(const std::vector<std::string>& projects) : vbe_(vbide::VBE::Create()) {
        for (const auto& path : projects) {
            if (!std::filesystem::is_regular_file(path)) throw Failure("the project file \"" + path + "\" does not exist");
            try {
                vbe_->Open(path);
            } catch (const vb::Error& e) {
                throw Failure("the project \"" + path + "\" cannot be opened: error " + std::to_string(e.Number) + ": " +
                              e.Description);
            }
        }
    }
    const std::shared_ptr<vbide::VBE>& Vbe() const { return vbe_; }

    std::shared_ptr<vbide::VBComponent> Component(const std::string& name) const {
        // Splits at the first dot: "Shop.Main" looks for Main in project Shop only, plain "Main"
        // in the open projects in turn, where the first match wins.
        std::string project, component = name;
        if (const auto dot = name.find('.'); dot != std::string::npos) {
            project = name.substr(0, dot);
            component = name.substr(dot + 1);
        }
        for (const auto& p : *vbe_->VBProjects()) {
            if (!project.empty() && vb::StrComp(p->Name(), project, vb::CompareMethod::Text) != 0) continue;
            if (auto c = p->VBComponents()->Find(component)) return c;
        }
        throw Failure("no component \"" + name + "\" in the open projects");
    }

private:
    std::shared_ptr<vbide::VBE> vbe_;
};

long ParseLong(const std::string& s) { return std::stol(s); }

// Ctrl+Shift+H, Alt+F5, Ctrl+Win+1: the modifiers and the virtual key.
std::pair<long, long> ParseHotKey(const std::string& text) {
    // The loop takes one modifier off the front per turn: "Ctrl+Shift+H" leaves "Shift+H", then
    // "H", with both bits set in mods.
    long mods = 0;
    std::string rest = text;
    while (true) {
        const auto plus = rest.find('+');
        // A plus sign at the very end is not a separator, so "Ctrl++" leaves "+" as the key, which
        // is then refused as unknown.
        if (plus == std::string::npos || plus + 1 == rest.size()) break;
        const std::string mod = Lower(rest.substr(0, plus));
        if (mod == "ctrl" || mod == "control") mods |= os::MOD_CONTROL;
        else if (mod == "shift") mods |= os::MOD_SHIFT;
        else if (mod == "alt") mods |= os::MOD_ALT;
        else if (mod == "win") mods |= os::MOD_WIN;
        else throw Failure("a hot key like Ctrl+Shift+H (\"" + mod + "\" is not Ctrl, Shift, Alt or Win)");
        rest = rest.substr(plus + 1);
    }
    if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0])))
        return {mods, std::toupper(static_cast<unsigned char>(rest[0]))};
    const std::string key = Lower(rest);
    // Needs two characters, as a lone F is a letter and was handled above. F5 gives 0x6F + 5 =
    // 0x74; F25 is out of range and ends in the Failure below.
    if (key.size() >= 2 && key[0] == 'f' && std::all_of(key.begin() + 1, key.end(), ::isdigit)) {
        const long n = std::stol(key.substr(1));
        if (n >= 1 && n <= 24) return {mods, 0x6F + n};
    }
    static const std::pair<const char*, long> kNamed[] = {{"space", 0x20}, {"enter", 0x0D}, {"tab", 0x09},
                                                          {"esc", 0x1B},   {"home", 0x24},  {"end", 0x23},
                                                          {"insert", 0x2D}, {"delete", 0x2E}};
    for (const auto& [name, vk] : kNamed)
        if (key == name) return {mods, vk};
    throw Failure("a hot key like Ctrl+Shift+H (the key \"" + rest + "\" is not known)");
}

// A vertical bar anywhere in the path makes it the separator, so captions that contain a slash can
// be written: "Tools|Import/Export" gives the parts "Tools" and "Import/Export".
std::vector<std::string> SplitPath(const std::string& path) {
    const char sep = path.find('|') != std::string::npos ? '|' : '/';
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(path);
    while (std::getline(in, part, sep)) parts.push_back(part);
    return parts;
}

// Tries the path as given, with a bar's name first, and only when that finds nothing puts the menu
// bar's name in front. The result is null when both fail, which the caller has to check.
std::shared_ptr<vbide::CommandBarControl> FindByPath(const vbide::VBE& vbe, const std::string& path) {
    auto bars = vbe.CommandBars();
    auto parts = SplitPath(vb::FromUtf8(path));
    if (auto c = bars->FindControlByPath(parts)) return c;
    // "Add-Ins/&Procedure Builder": a menu of the menu bar.
    parts.insert(parts.begin(), bars->ActiveMenuBar()->Name());
    return bars->FindControlByPath(parts);
}

// Carries out one step outside a dialog. It has no result: a step that cannot be done throws a
// Failure, and a vb::Error that is not handled here passes through for RunSession to report. Modal
// boxes opened on the way are answered through HostUser before the call returns.
void RunStep(const Ide& ide, const Step& step) {
    const auto& w = step.words;
    const std::string& verb = w[0];
    auto& vbe = *ide.Vbe();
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
        const long l1 = ParseLong(w[2]), c1 = ParseLong(w[3]);
        // A caret is a selection whose end equals its start: "caret Main 5 3" gives 5, 3, 5, 3.
        const long l2 = verb == "caret" ? l1 : ParseLong(w[4]), c2 = verb == "caret" ? c1 : ParseLong(w[5]);
        if (l1 < 1 || l2 < 1 || l1 > module->CountOfLines() || l2 > module->CountOfLines())
            throw Failure("a line from 1 to " + std::to_string(module->CountOfLines()) + " in " + w[1]);
        pane->SetSelection(l1, c1, l2, c2);
    } else if (verb == "proc") {
        auto [module, pane] = codePane(w[1]);
        // ProcBodyLine needs a kind as well as the name. The kinds are tried in this order, a
        // vb::Error leads on to the next, and the first one found gets the caret at column 1.
        for (long kind : {0L, 3L, 1L, 2L}) {
            try {
                const long line = module->ProcBodyLine(vb::FromUtf8(w[2]), kind);
                pane->SetSelection(line, 1, line, 1);
                return;
            } catch (const vb::Error&) {
            }
        }
        throw Failure("a procedure \"" + w[2] + "\" in " + w[1]);
    } else if (verb == "controls") {
        auto component = ide.Component(w[1]);
        if (!component->HasDesigner()) throw Failure("the component \"" + w[1] + "\" has no designer");
        component->Activate();
        auto designer = component->Designer();
        std::vector<std::shared_ptr<vbide::VBControl>> chosen;
        for (std::size_t k = 2; k < w.size(); ++k) {
            std::shared_ptr<vbide::VBControl> found;
            for (const auto& c : designer->VBControls().Items()) {
                std::string name = c->Name();
                const long index = c->Index();
                // A control matches by name or, when its index is not negative, by name and index:
                // "cmdKey(2)" picks that element, while plain "cmdKey" picks the first one listed.
                if (vb::StrComp(name, w[k], vb::CompareMethod::Text) == 0 ||
                    (index >= 0 && vb::StrComp(name + "(" + std::to_string(index) + ")", w[k], vb::CompareMethod::Text) == 0)) {
                    found = c;
                    break;
                }
            }
            if (!found) throw Failure("a control \"" + w[k] + "\" on " + w[1]);
            chosen.push_back(found);
        }
        // The names have all been found by now, so an unknown one fails before the selection
        // changes. The first control goes through Select, the others are added to it. Relies on
        // the step naming at least one.
        designer->Select(chosen.front());
        for (std::size_t k = 1; k < chosen.size(); ++k) chosen[k]->SetInSelection(true);
    } else if (verb == "click") {
        auto control = FindByPath(vbe, w[1]);
        if (!control) throw Failure("a command bar control at the caption path \"" + w[1] + "\"");
        if (!control->Execute().Clicked) throw Failure("\"" + w[1] + "\" to be visible and enabled");
    } else if (verb == "hotkey") {
        const auto [mods, vk] = ParseHotKey(w[1]);
        if (!os::PressHotKey(mods, vk)) throw Failure("a registered hot key " + w[1]);
    } else if (verb == "timer") {
        os::Advance(w.size() > 1 ? ParseLong(w[1]) : 1000);
    } else if (IsDialogVerb(verb)) {
        // Reached when no form is shown, as RunSession otherwise hands a dialog verb to ActOn.
        throw Failure("an open dialog for \"" + verb + "\" (give it after the step that opens the dialog)");
    } else {
        // Verbs such as "answer" or "file" are taken by HostUser's Answer methods while a box is
        // up; one that arrives here found no box.
        throw Failure("a box for \"" + verb + "\" to answer (give it after the step that shows the box)");
    }
    // Lets work posted by the step run now, so that its effects, new windows included, belong to
    // this step when RunSession looks for them.
    os::DoEvents();
}

// Binary mode keeps the line ends, as the text is compared byte for byte. A file that cannot be
// read gives an empty string, so it counts as changed unless the new text is empty too.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Change {
    std::shared_ptr<vbide::VBProject> project;
    std::string path, before, after;
};

// Compares the text each component and project would write with what is on disk, so an edit that
// was taken back is no change, and such a component also loses its dirty flag. Items without a
// file path are left out.
std::vector<Change> Changes(const vbide::VBE& vbe) {
    std::vector<Change> changes;
    for (const auto& project : *vbe.VBProjects()) {
        for (const auto& component : *project->VBComponents()) {
            const std::string path = component->FileNames(1);
            if (path.empty()) continue;
            std::string after = component->FileText();
            std::string before = ReadFile(path);
            if (after != before) changes.push_back({project, path, std::move(before), std::move(after)});
            else component->SetIsDirty(false);
        }
        if (!project->FileName().empty()) {
            std::string after = project->FileText();
            std::string before = ReadFile(project->FileName());
            if (after != before) changes.push_back({project, project->FileName(), std::move(before), std::move(after)});
        }
    }
    return changes;
}

std::string Shown(const std::string& path) {
    std::error_code ec;
    // From /w, the path /w/src/a.bas shows as src/a.bas. /x/a.bas would become ../x/a.bas, so a
    // path outside the current directory is shown as it was given.
    const auto rel = std::filesystem::proximate(path, ec).generic_string();
    return ec || rel.rfind("..", 0) == 0 ? path : rel;
}

// The forms a person sees: visible, without the progress form (a line of its own) and hidden helpers.
std::vector<forms::Form*> ShownForms() {
    std::vector<forms::Form*> shown;
    for (forms::Form* f : forms::Screen().Forms())
        if (f->Visible() && vb::StrComp(f->Name(), "frmProgress", vb::CompareMethod::Text) != 0) shown.push_back(f);
    return shown;
}

// Prefers the active form and falls back to the last shown one in the Screen's list; null when
// nothing but the progress form is up.
forms::Form* ShownDialog() {
    forms::Form* active = forms::Screen().ActiveForm();
    if (active && active->Visible() && vb::StrComp(active->Name(), "frmProgress", vb::CompareMethod::Text) != 0)
        return active;
    const auto shown = ShownForms();
    return shown.empty() ? nullptr : shown.back();
}

// A tool's progress form as one live line on a terminal's standard error: redrawn whenever the tool lets
// the message loop run, cleared when the form goes. Nothing at all when standard error is not a terminal.
class ProgressLine {
public:
    ProgressLine() : active_(isatty(STDERR_FILENO) == 1) {
        if (active_) Schedule();
    }
    ~ProgressLine() {
        *alive_ = false;
        Clear();
    }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

private:
    void Schedule() {
        // A run draws once and posts the next, so the line moves on with the message loop. The
        // alive_ flag is shared by value: a task that runs after the destructor sees false and
        // leaves before using this.
        os::Post([this, alive = alive_] {
            if (!*alive) return;
            Draw();
            Schedule();
        });
    }
    static std::string Bar(const forms::Form& form, const char* label, const char* bar) {
        auto* l = dynamic_cast<forms::Label*>(form.FindControl(label));
        auto* b = dynamic_cast<forms::ProgressBar*>(form.FindControl(bar));
        if (!l || !b || !b->Visible()) return {};
        const double span = b->Max() - b->Min();
        // With Min 10, Max 30 and Value 15, 100 * 5 / 20 gives 25; the cast cuts fractions off.
        const int percent = span > 0 ? static_cast<int>(100 * (b->Value() - b->Min()) / span) : 0;
        return vb::ToUtf8(l->Caption()) + " " + std::to_string(percent) + "%";
    }
    void Draw() {
        forms::Form* progress = nullptr;
        for (forms::Form* f : forms::Screen().Forms())
            if (f->Visible() && vb::StrComp(f->Name(), "frmProgress", vb::CompareMethod::Text) == 0) progress = f;
        if (!progress) return Clear();
        std::string line = Bar(*progress, "lblProject", "prgProject");
        const std::string module = Bar(*progress, "lblModule", "prgModule");
        if (!module.empty()) line += (line.empty() ? "" : "  |  ") + module;
        if (line == last_) return;
        // The codes return to the first column and erase the line, so a shorter text leaves no
        // remains of a longer one.
        std::cerr << "\r\x1b[K" << line << std::flush;
        last_ = line;
    }
    void Clear() {
        if (last_.empty()) return;
        std::cerr << "\r\x1b[K" << std::flush;
        last_.clear();
    }
    bool active_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::string last_;
};

// Connects the add-in as an IDE that starts with it; the connection and any failure during it.
std::unique_ptr<vbide::AddInConnection> ConnectAddIn(const std::shared_ptr<vbide::VBE>& vbe, HostUser& user,
                                                     std::string& failure) {
    user.SetCurrent("connection");
    LoadedAddIn addIn = LoadAddIn(false);
    auto instance = std::make_shared<vbide::AddIn>(addIn.progId, addIn.clsid);
    auto connection =
        std::make_unique<vbide::AddInConnection>(vbe, instance, addIn.object.designer, addIn.object.older);
    // An error from Connect takes precedence over what HostUser noted, but TakeFailure is called
    // either way, so the note does not turn up under a later step. The connection is returned even
    // after an error, and the caller can still shut it down.
    if (auto error = connection->Connect(vbide::ext_cm_Startup))
        failure = "connection: error " + std::to_string(error->Number) + ": " + error->Description;
    if (auto f = user.TakeFailure(); !f.empty() && failure.empty()) failure = f;
    return connection;
}

}  // namespace

int RunSession(Options options) {
    try {
        Ide ide(options.projects);
        // Keys go to this session's IDE from before the add-in connects. IdeKeyboard is given the
        // earlier target, which is put back after Shutdown.
        vbide::IdeKeyboard keyboard(ide.Vbe(), os::CurrentKeyTarget());
        os::KeyTarget* previousKeys = os::SetKeyTarget(&keyboard);
        // HostUser refers to options.steps itself, not to a copy, so the steps it takes for a
        // dialog are gone from the loop below.
        HostUser user(options.steps, options.strictAnswers);
        forms::UserScope scope(user);
        ProgressLine progress;
        std::string failure;
        auto connection = ConnectAddIn(ide.Vbe(), user, failure);
        while (failure.empty() && !options.steps.empty()) {
            if (IsDialogVerb(options.steps.front().words[0])) {
                // Dialog steps after a step that left a modeless dialog open act on it.
                if (forms::Form* open = ShownDialog()) {
                    // While the form is loaded, ActOn takes the step at the front, so the loop
                    // gets on. With no form shown, the step falls through to RunStep, which
                    // refuses it.
                    user.ActOn(*open);
                    if (auto f = user.TakeFailure(); !f.empty()) failure = f;
                    continue;
                }
            }
            Step step = std::move(options.steps.front());
            options.steps.pop_front();
            std::cerr << "> " << step.text << "\n";
            user.SetCurrent(step.where + " (" + step.text + ")");
            // Remembered so that only forms which this step brought up and left open are printed.
            const auto before = ShownForms();
            try {
                RunStep(ide, step);
                for (forms::Form* f : ShownForms())
                    if (std::find(before.begin(), before.end(), f) == before.end()) HostUser::Print(*f, "window");
            } catch (const Failure& f) {
                failure = step.where + " (" + step.text + "): expected " + f.what();
            } catch (const vb::Error& e) {
                failure = step.where + " (" + step.text + "): error " + std::to_string(e.Number) + ": " + e.Description;
            }
            if (auto f = user.TakeFailure(); !f.empty() && failure.empty()) failure = f;
        }
        user.SetCurrent("shutdown");
        // Runs after a failed step too, so the add-in still gets its disconnection; a failure here
        // is reported only when nothing failed before.
        connection->Shutdown();
        if (auto f = user.TakeFailure(); !f.empty() && failure.empty()) failure = f;
        os::SetKeyTarget(previousKeys);
        if (!failure.empty()) {
            Note(failure);
            Note("nothing was saved");
            return 1;
        }
        auto changes = Changes(*ide.Vbe());
        // Changes are worked out after Shutdown, so edits made while disconnecting are included. A
        // dry run returns before Save is reached.
        if (options.dryRun) {
            for (const auto& c : changes) Out(UnifiedDiff(c.before, c.after, Shown(c.path)));
            Note(changes.empty() ? "--dry-run: nothing would change"
                                 : "--dry-run: " + std::to_string(changes.size()) + " file(s) would change; nothing saved");
            return 0;
        }
        std::set<vbide::VBProject*> saved;
        for (const auto& c : changes) {
            // Save works on a whole project, so the set lets it run once for each: three changed
            // files in one project give one Save and three notes.
            if (saved.insert(c.project.get()).second) c.project->Save();
            Note("saved " + Shown(c.path));
        }
        return 0;
    } catch (const Failure& f) {
        Note(f.what());
        return 1;
    } catch (const vb::Error& e) {
        Note("error " + std::to_string(e.Number) + ": " + e.Description);
        return 1;
    } catch (const std::exception& e) {
        Note(e.what());
        return 1;
    }
}

// ---- menus ------------------------------------------------------------------------------------------------

namespace {

using Visit = std::function<void(const std::string& bar, const std::string& path, const vbide::CommandBarControl&)>;

void Walk(const vbide::CommandBar& bar, const std::string& barName, const std::string& prefix, const Visit& visit) {
    for (const auto& control : bar.Controls()) {
        const std::string path = prefix.empty() ? control->Caption() : prefix + "/" + control->Caption();
        visit(barName, path, *control);
        if (control->Type() == vbide::MsoControlType::Popup) Walk(*control->CommandBar(), barName, path, visit);
    }
}

// Every control once: a popup's bar that is also in the collection is seen under the popup first.
void WalkAll(const vbide::VBE& vbe, const Visit& visit) {
    std::set<const vbide::CommandBarControl*> seen;
    const Visit once = [&](const std::string& bar, const std::string& path, const vbide::CommandBarControl& c) {
        // insert reports true only for a new address, so the first path found for a control is the
        // one that is visited.
        if (seen.insert(&c).second) visit(bar, path, c);
    };
    for (const auto& bar : *vbe.CommandBars()) Walk(*bar, bar->Name(), "", once);
}

}  // namespace

int PrintMenus(const std::vector<std::string>& projects) {
    try {
        Ide ide(projects);
        std::deque<Step> none;
        HostUser user(none, false);
        forms::UserScope scope(user);
        std::set<const vbide::CommandBarControl*> before;
        // Records the controls that exist before the connection; what the later walk finds beyond
        // them is printed as the add-in's.
        WalkAll(*ide.Vbe(), [&](const std::string&, const std::string&, const vbide::CommandBarControl& c) { before.insert(&c); });
        std::string failure;
        auto connection = ConnectAddIn(ide.Vbe(), user, failure);
        Out("BAR\tPATH\tTOOLTIP\tGROUP\tVISIBLE\tENABLED\n");
        auto yes = [](bool b) { return std::string(b ? "yes" : "no"); };
        WalkAll(*ide.Vbe(), [&](const std::string& bar, const std::string& path, const vbide::CommandBarControl& c) {
            if (before.count(&c)) return;
            Out(bar + "\t" + path + "\t" + c.TooltipText() + "\t" + yes(c.BeginGroup()) + "\t" + yes(c.Visible()) + "\t" +
                yes(c.Enabled()) + "\n");
        });
        // Comes after the table, so the rows are read from the controls while the add-in is still
        // connected.
        connection->Shutdown();
        if (!failure.empty()) {
            Note(failure);
            return 1;
        }
        return 0;
    } catch (const Failure& f) {
        Note(f.what());
        return 1;
    } catch (const std::exception& e) {
        Note(e.what());
        return 1;
    }
}

}  // namespace app
