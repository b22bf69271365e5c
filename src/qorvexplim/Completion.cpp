/*
 * Offers completions for a step line being typed, each one the whole line with its last word
 * replaced. Split cuts the text before the cursor into finished words and the one under way.
 * CompleteStep then picks a source of names by the verb and the word's position: the verbs, the
 * menus, the open projects or the window now shown. Offer keeps the names that the typed part
 * begins and quotes them where needed. CompleteAnswer uses the same Split and Offer on a list its
 * caller supplies.
 */
#include "qorvexplim/Completion.h"

#include <algorithm>

#include "qorvexplim/Menus.h"
#include "qorvexplim/StepRunner.h"
#include "platform/forms/CommonControls.h"
#include "platform/forms/Controls.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/project/VBProject.h"
#include "steps/Output.h"
#include "steps/Steps.h"

namespace qorvexplim {
namespace {

// The line before the cursor as words: those ended by a blank, and the one under way with where it
// starts and the quote it opened (0 when none).
struct Typed {
    std::vector<std::string> words;
    std::string last;
    // A byte offset into the line, at the opening quote when the word has one, so that Offer
    // replaces the quote too.
    std::size_t lastStart = 0;
    char quote = 0;
};

// Goes through the line once, with blanks inside quotes belonging to the word. For click "Add In
// it gives the finished word click, the last word Add In without its quote, lastStart 6 and the
// double quote.
Typed Split(const std::string& line) {
    Typed typed;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quote) {
            if (c == quote) quote = 0;
            else word += c;
        } else if (c == ' ' || c == '\t') {
            // Tests inWord and not the text, so a quoted empty word still counts and later words
            // keep their positions.
            if (inWord) typed.words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            if (!inWord) typed.lastStart = i;
            inWord = true;
            if (c == '"' || c == '\'') {
                quote = c;
                // Only a quote that opens the word is kept; one after other characters leaves the
                // choice of quotes to Offer.
                if (word.empty()) typed.quote = c;
            } else {
                word += c;
            }
        }
        if (!inWord) typed.quote = 0;
    }
    // After a blank, or on an empty line, the word under way is empty and begins at the line's
    // end, so Offer appends to the line.
    if (!inWord) typed.lastStart = line.size();
    typed.last = word;
    return typed;
}

// An empty `given` matches every name, which is how a fresh word gets the full list.
bool StartsWith(const std::string& name, const std::string& given) {
    return name.size() >= given.size() && vb::StrComp(name.substr(0, given.size()), given, vb::CompareMethod::Text) == 0;
}

// The line with its last word replaced by each name (of the system's code page) that the word begins.
std::vector<std::string> Offer(const std::string& line, const Typed& typed, const std::vector<std::string>& names) {
    std::vector<std::string> lines;
    const std::string head = line.substr(0, typed.lastStart);
    // The line is UTF-8 and the names are not, so the typed part is converted for the comparison
    // and each name is converted back before it joins the line.
    const std::string given = steps::FromUtf8(typed.last);
    for (const auto& name : names) {
        if (!StartsWith(name, given)) continue;
        std::string word = steps::Utf8(name);
        char quote = typed.quote;
        // A quote the person opened is kept. Otherwise a name with a blank or a quote in it gets
        // apostrophes, or double quotes when it holds an apostrophe: Add In becomes 'Add In', and
        // Don't Save becomes "Don't Save".
        if (!quote && word.find_first_of(" \t'\"") != std::string::npos) quote = word.find('\'') == std::string::npos ? '\'' : '"';
        if (quote) word = std::string(1, quote) + word + std::string(1, quote);
        std::string offered = head + word;
        // Components of the same name in two projects would give the same line twice; the first
        // one stays in its place.
        if (std::find(lines.begin(), lines.end(), offered) == lines.end()) lines.push_back(std::move(offered));
    }
    return lines;
}

std::vector<std::string> Components(const Ide& ide) {
    std::vector<std::string> names;
    for (const auto& project : *ide.Vbe()->VBProjects())
        for (const auto& component : *project->VBComponents()) names.push_back(component->Name());
    return names;
}

// A failure on the way, such as a component name that cannot be resolved, ends the list with what
// it has so far, so a half-typed line never raises an error at the prompt.
std::vector<std::string> Procedures(const Ide& ide, const std::string& componentName) {
    std::vector<std::string> names;
    try {
        auto module = ide.Component(componentName)->CodeModule();
        if (!module) return names;
        for (const auto& member : *module->Members())
            if (member->Type() == vbide::vbext_mt_Method || member->Type() == vbide::vbext_mt_Property)
                names.push_back(member->Name());
    } catch (const std::exception&) {
    }
    return names;
}

// Reads the form's designer, not a running window. A control with an index of 0 or more is offered
// with it, as in Name(2), and others by name alone.
std::vector<std::string> DesignerControls(const Ide& ide, const std::string& formName) {
    std::vector<std::string> names;
    try {
        auto component = ide.Component(formName);
        if (!component->HasDesigner()) return names;
        if (auto designer = component->Designer())
            for (const auto& control : designer->VBControls().Items())
                names.push_back(control->Index() >= 0 ? control->Name() + "(" + std::to_string(control->Index()) + ")"
                                                      : control->Name());
    } catch (const std::exception&) {
    }
    return names;
}

// Lists the controls of the dialog now shown, and nothing when there is none.
std::vector<std::string> WindowControls() {
    std::vector<std::string> names;
    if (const forms::Form* window = ShownDialog())
        for (const forms::Control* control : window->Controls())
            names.push_back(control->Index() >= 0 ? control->Name() + "(" + std::to_string(control->Index()) + ")"
                                                  : control->Name());
    return names;
}

// The entries a choose or check step takes on the control of the open window.
std::vector<std::string> Entries(const std::string& controlName) {
    const forms::Form* window = ShownDialog();
    // With no window or no such control this is null, both casts below then give null, and the
    // list stays empty.
    const forms::Control* control = window ? window->FindControl(controlName) : nullptr;
    if (const auto* list = dynamic_cast<const forms::ListControl*>(control)) return list->Entries();
    std::vector<std::string> names;
    if (const auto* view = dynamic_cast<const forms::ListView*>(control))
        for (const auto& item : view->Items()) names.push_back(item->Text());
    return names;
}

bool Among(const std::string& verb, std::initializer_list<const char*> verbs) {
    return std::any_of(verbs.begin(), verbs.end(), [&](const char* v) { return verb == v; });
}

}  // namespace

// Each branch tests both the verb and the position, and a place that no branch covers gets no
// offers.
std::vector<std::string> CompleteStep(const Ide& ide, const std::string& before) {
    const Typed typed = Split(before);
    if (typed.words.empty()) {
        std::vector<std::string> words;
        for (const auto& verb : steps::Verbs()) words.emplace_back(verb.name);
        words.insert(words.end(), std::begin(kSessionWords), std::end(kSessionWords));
        return Offer(before, typed, words);
    }
    const std::string verb = steps::Lower(typed.words[0]);
    // After "proc Main " two words are finished, so this is 2 and the procedures of Main are
    // offered.
    const std::size_t at = typed.words.size();  // the word under way is this one of the step
    if (verb == "click" && at == 1) return Offer(before, typed, ClickPaths(*ide.Vbe(), ide.IdeControls()));
    if (at == 1 && Among(verb, {"select", "caret", "selection", "add-line", "proc", "controls", "add-control", "rename-control",
                                "remove-control"}))
        return Offer(before, typed, Components(ide));
    // The finished words are still UTF-8 as typed and are converted before a component or control
    // is looked up by them.
    if (verb == "proc" && at == 2) return Offer(before, typed, Procedures(ide, steps::FromUtf8(typed.words[1])));
    if ((verb == "controls" && at >= 2) || (Among(verb, {"rename-control", "remove-control"}) && at == 2))
        return Offer(before, typed, DesignerControls(ide, steps::FromUtf8(typed.words[1])));
    // Dialog verbs take a control of the open window as their first word, except key and close,
    // which get no offers here.
    if (at == 1 && steps::IsDialogVerb(verb) && verb != "key" && verb != "close") return Offer(before, typed, WindowControls());
    if (at == 2 && Among(verb, {"choose", "check", "uncheck"})) return Offer(before, typed, Entries(steps::FromUtf8(typed.words[1])));
    if (verb == "answer" && at == 1)
        return Offer(before, typed, {"Yes", "No", "OK", "Cancel", "Abort", "Retry", "Ignore"});
    return {};
}

// Only the last word is matched and replaced; earlier words of the answer stay as typed.
std::vector<std::string> CompleteAnswer(const std::vector<std::string>& offers, const std::string& before) {
    return Offer(before, Split(before), offers);
}

}  // namespace qorvexplim
