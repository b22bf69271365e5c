#include "qorvexplim/Conversation.h"

#include <iostream>

#include "qorvexplim/Changes.h"
#include "qorvexplim/Completion.h"
#include "qorvexplim/Help.h"
#include "qorvexplim/LineReader.h"
#include "qorvexplim/Preview.h"
#include "qorvexplim/Save.h"
#include "steps/Output.h"
#include "platform/os/System.h"
#include "platform/os/Terminal.h"
#include "platform/vb/Strings.h"

namespace qorvexplim {
namespace {

constexpr const char* kPrompt = "qorvexplim> ";

// How the session ends: saving what changed, leaving it, or not at all (back to the prompt).
enum class Ending { Save, Leave, GoOn };

class Conversation {
public:
    Conversation(Ide& ide, Screen& screen, Options& options)
        : ide_(ide), screen_(screen), options_(options), terminal_(os::InputIsTerminal()),
          reader_(terminal_ ? HistoryFile() : std::string()) {
        screen_.User().SetAsker([this](const std::string& prompt, const std::vector<std::string>& offers) {
            return Ask(prompt, offers);
        });
    }
    ~Conversation() { screen_.User().SetAsker(nullptr); }
    Conversation(const Conversation&) = delete;
    Conversation& operator=(const Conversation&) = delete;

    // Reads and runs the lines until the person ends the session; whether to save.
    bool Run() {
        Output().NoteAsIs("opened " + Shown(options_.projects.front()) +
                        ": type a step (Tab completes, help lists them), diff shows the change, save saves it; "
                        "Ctrl+C cancels a line, Ctrl+D ends");
        for (;;) {
            std::string line;
            switch (reader_.Read(kPrompt, line, steps_, true)) {
                case LineReader::Got::Cancelled: continue;
                case LineReader::Got::End:
                    switch (AskToEnd()) {
                        case Ending::Save: return true;
                        case Ending::Leave: return false;
                        case Ending::GoOn: continue;
                    }
                    continue;
                case LineReader::Got::Line: Take(vb::Trim(line)); break;
            }
        }
    }

private:
    // A line typed at the prompt: a word of the session, or a step.
    void Take(const std::string& line) {
        if (line.empty()) return;
        if (line == "diff") {
            const std::size_t changed = PrintPatch(*ide_.Vbe(), options_.projects.front(), Output(), false);
            Output().Note(changed == 0 ? "no file has changed since the last save"
                                     : std::to_string(changed) + " file(s) changed and not saved");
            return;
        }
        if (line == "save") {
            if (options_.dryRun) Output().Note("--dry-run: nothing is saved; diff shows what a save would write");
            else SaveChanges(*ide_.Vbe(), Output());
            return;
        }
        if (line == "help") {
            std::cout << SessionHelp() << std::flush;
            return;
        }
        steps::Step step;
        if (const auto problem = steps::ParseStep("step " + std::to_string(++count_), line, step); !problem.empty()) {
            Output().NoteAsIs(problem);
            return;
        }
        options_.steps.push_back(std::move(step));
        if (const auto failure = screen_.RunSteps(ide_, options_.steps); !failure.empty()) Output().Note(failure);
        options_.steps.clear();
    }

    // The input ended (Ctrl+D): with changes not saved, the person says what becomes of them first.
    Ending AskToEnd() {
        if (options_.dryRun) return Ending::Leave;
        const std::size_t changed = Changes(*ide_.Vbe()).size();
        if (changed == 0) return Ending::Leave;
        const std::vector<std::string> buttons = {"Yes", "No", "Cancel"};
        for (;;) {
            std::string line;
            const auto got = reader_.Read(std::to_string(changed) + " file(s) changed and not saved; save them? [Yes] [No] "
                                          "[Cancel] (Enter: Cancel)> ",
                                          line, Answers(buttons), false);
            // off a terminal, the input that ended is all there is: the changes are not saved
            if (got == LineReader::Got::End && !terminal_) {
                Output().Note("the input ended before the changes were saved");
                return Ending::Leave;
            }
            if (got != LineReader::Got::Line) return Ending::GoOn;
            const std::string answer = steps::Lower(vb::Trim(line));
            if (answer == "yes" || answer == "y") return Ending::Save;
            if (answer == "no" || answer == "n") return Ending::Leave;
            if (answer.empty() || answer == "cancel" || answer == "c") return Ending::GoOn;
        }
    }

    // A box or dialog that came without an answer, asked at the prompt; nullopt when the person gave none.
    std::optional<std::string> Ask(const std::string& prompt, const std::vector<std::string>& offers) {
        std::string line;
        for (;;) {
            const auto got = reader_.Read(vb::ToUtf8(prompt), line, offers.empty() ? steps_ : Answers(offers), false);
            if (got == LineReader::Got::Line) return line;
            if (got == LineReader::Got::End) return std::nullopt;
        }
    }

    const steps::Printer& Output() const { return screen_.User().Output(); }

    LineReader::Completer Answers(const std::vector<std::string>& offers) const {
        return [offers](const std::string& before) { return CompleteAnswer(offers, before); };
    }

    Ide& ide_;
    Screen& screen_;
    Options& options_;
    bool terminal_;
    LineReader reader_;
    LineReader::Completer steps_ = [this](const std::string& before) { return CompleteStep(ide_, before); };
    long count_ = 0;
};

}  // namespace

int Converse(Ide& ide, Screen& screen, vbide::AddInConnection& connection, Options& options) {
    bool save = false;
    {
        Conversation conversation(ide, screen, options);
        save = conversation.Run();
    }
    const std::string failure = screen.ShutDown(connection);
    if (!save) {
        if (!options.dryRun && !Changes(*ide.Vbe()).empty()) screen.User().Output().Note("the changes were not saved");
        return failure.empty() ? 0 : screen.Failed(failure);
    }
    if (!failure.empty()) return screen.Failed(failure);
    return SaveChanges(*ide.Vbe(), screen.User().Output());
}

}  // namespace qorvexplim
