#include "qorvexplim/Conversation.h"

#include <iostream>
#include <sstream>

#include "qorvexplim/Changes.h"
#include "qorvexplim/Completion.h"
#include "qorvexplim/Help.h"
#include "qorvexplim/LineReader.h"
#include "qorvexplim/Preview.h"
#include "qorvexplim/Save.h"
#include "qorvexplim/StepRunner.h"
#include "steps/Output.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/User.h"
#include "platform/os/Interrupt.h"
#include "platform/os/System.h"
#include "platform/os/Terminal.h"
#include "platform/vb/Strings.h"

namespace qorvexplim {
namespace {

constexpr const char* kPrompt = "qorvexplim> ";

// How the session ends: saving what changed, leaving it, or not at all (back to the prompt).
enum class Ending { Save, Leave, GoOn };

// The tools whose Cancel stops the work under way, and the button that is that Cancel while they work:
// a Ctrl+C during a step presses it, and the step ends as the tool leaves it.
struct OwnCancel {
    const char* form;
    const char* button;
    const char* caption;  // the button's caption while the work goes on
};
constexpr OwnCancel kOwnCancels[] = {
    {"frmSearch", "cmdClose", "Cancel"},           // the project search
    {"frmCancelSearch", "cmdCancel", "&Cancel"},   // List My Callers' cancel window
};

bool PressOwnCancel() {
    for (forms::Form* form : steps::ShownForms())
        for (const auto& own : kOwnCancels) {
            if (vb::StrComp(form->Name(), own.form, vb::CompareMethod::Text) != 0) continue;
            auto* button = dynamic_cast<forms::CommandButton*>(form->FindControl(own.button));
            if (!button || button->Caption() != own.caption || !button->Enabled()) continue;
            button->UserClick();
            return true;
        }
    return false;
}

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
                        "Ctrl+C stops a step or cancels a line, Ctrl+D or quit ends");
        bool interruptedBefore = false;  // the line before was an empty one cancelled with Ctrl+C
        for (;;) {
            std::string line;
            const auto got = reader_.Read(kPrompt, line, steps_, true);
            const bool interrupted = got == LineReader::Got::Cancelled && vb::Trim(line).empty();
            std::optional<Ending> ending;
            if (got == LineReader::Got::End) ending = EndAsked();
            else if (interrupted && interruptedBefore) ending = AskToEnd();
            else if (interrupted) Output().Note("Ctrl+C again, Ctrl+D or quit ends the session");
            else if (got == LineReader::Got::Line) ending = Take(vb::Trim(line));
            interruptedBefore = interrupted && !ending;
            if (ending == Ending::Save) return true;
            if (ending == Ending::Leave) return false;
        }
    }

private:
    // A line typed at the prompt: a word of the session, or a step; how the session ends, if it does.
    std::optional<Ending> Take(const std::string& line) {
        if (line.empty()) return std::nullopt;
        if (line == "quit" || line == "exit") return AskToEnd();
        if (line == "diff") {
            std::ostringstream patch;
            const std::size_t changed = PrintPatch(*ide_.Vbe(), options_.projects.front(), Output(), false, patch);
            // a long diff goes through the person's pager, as git's does
            if (!os::ShowThroughPager(patch.str())) std::cout << patch.str() << std::flush;
            Output().Note(changed == 0 ? "no file has changed since the last save"
                                     : std::to_string(changed) + " file(s) changed and not saved");
            return std::nullopt;
        }
        if (line == "save") {
            if (options_.dryRun) Output().Note("--dry-run: nothing is saved; diff shows what a save would write");
            else Stoppably("save", [&] { SaveChanges(*ide_.Vbe(), Output()); });
            return std::nullopt;
        }
        if (line == "help") {
            std::cout << SessionHelp() << std::flush;
            return std::nullopt;
        }
        steps::Step step;
        if (const auto problem = steps::ParseStep("step " + std::to_string(++count_), line, step); !problem.empty()) {
            Output().NoteAsIs(problem);
            return std::nullopt;
        }
        const std::string label = step.where + " (" + step.text + ")";
        options_.steps.push_back(std::move(step));
        Stoppably(label, [&] {
            if (const auto failure = screen_.RunSteps(ide_, options_.steps); !failure.empty()) Output().Note(failure);
        });
        options_.steps.clear();
        return std::nullopt;
    }

    // Runs the work of a line (a step, the save) so that Ctrl+C stops it and leaves the session as it was
    // before it, every earlier change kept: the session goes on in a copy of itself made just before.
    template <class Work>
    void Stoppably(const std::string& label, Work&& work) {
        // the copy has no thread but the one that makes it
        screen_.SuspendWatch();
        os::StepCheckpoint checkpoint(&PressOwnCancel);
        screen_.ResumeWatch();
        if (checkpoint.Stopped()) {
            // here the work never ran: what the stopped one drew on the terminal ends first
            screen_.BeforePrompt(true);
            Output().Note(label + ": stopped by Ctrl+C and undone; every change before it is kept (diff shows them)");
            return;
        }
        checkpoint_ = &checkpoint;
        work();
        checkpoint_ = nullptr;
        if (checkpoint.Interrupted())
            Output().Note(label + ": Ctrl+C could not stop it, as no copy of the session could be kept (" +
                        checkpoint.NotKept() + "); it ran to its end");
    }

    // Ctrl+D at the prompt: a dialog left open is cancelled, as its own Ctrl+D would; with none, the
    // session ends (asking first while changes are unsaved).
    std::optional<Ending> EndAsked() {
        if (forms::Form* open = ShownDialog(); open && terminal_) {
            forms::ScriptedUser::CancelForm(*open);
            if (open->IsLoaded() && open->Visible()) open->Hide();
            Output().Note("cancelled the dialog " + open->Name() + " (Ctrl+D)");
            screen_.User().PrintChangedWindows();
            return std::nullopt;
        }
        return AskToEnd();
    }

    // The session is to end: with changes not saved, the person says what becomes of them first.
    Ending AskToEnd() {
        if (options_.dryRun) return Ending::Leave;
        const std::size_t changed = Changes(*ide_.Vbe()).size();
        if (changed == 0) return Ending::Leave;
        // off a terminal, the input that ended is all there is: nobody can be asked
        if (!terminal_) {
            unsavedAtEnd_ = changed;
            return Ending::Leave;
        }
        const std::vector<std::string> buttons = {"Yes", "No", "Cancel"};
        for (;;) {
            std::string line;
            const auto got = reader_.Read(std::to_string(changed) + " file(s) changed and not saved; save them? [Yes] [No] "
                                          "[Cancel] (Enter: Cancel)> ",
                                          line, Answers(buttons), false);
            if (got != LineReader::Got::Line) return Ending::GoOn;
            const std::string answer = steps::Lower(vb::Trim(line));
            if (answer == "yes" || answer == "y") return Ending::Save;
            if (answer == "no" || answer == "n") return Ending::Leave;
            if (answer.empty() || answer == "cancel" || answer == "c") return Ending::GoOn;
        }
    }

    // A box or dialog that came without an answer, asked at the prompt; nullopt when the person gave none.
    // Ctrl+C there stops the step.
    std::optional<std::string> Ask(const std::string& prompt, const std::vector<std::string>& offers) {
        screen_.BeforePrompt();
        std::string line;
        for (;;) {
            const auto got = reader_.Read(steps::Utf8(prompt), line, offers.empty() ? steps_ : Answers(offers), false);
            if (got == LineReader::Got::Line) return line;
            if (got == LineReader::Got::End) return std::nullopt;
            if (checkpoint_) checkpoint_->StopNow();
        }
    }

    const steps::Printer& Output() const { return screen_.User().Output(); }

    LineReader::Completer Answers(const std::vector<std::string>& offers) const {
        return [offers](const std::string& before) { return CompleteAnswer(offers, before); };
    }

public:
    // Off a terminal, how many changed files the input left unsaved when it ended (0 for none).
    std::size_t UnsavedAtEnd() const { return unsavedAtEnd_; }

private:
    Ide& ide_;
    Screen& screen_;
    Options& options_;
    bool terminal_;
    LineReader reader_;
    LineReader::Completer steps_ = [this](const std::string& before) { return CompleteStep(ide_, before); };
    long count_ = 0;
    os::StepCheckpoint* checkpoint_ = nullptr;
    std::size_t unsavedAtEnd_ = 0;
};

}  // namespace

int Converse(Ide& ide, Screen& screen, vbide::AddInConnection& connection, Options& options) {
    bool save = false;
    std::size_t unsaved = 0;
    {
        Conversation conversation(ide, screen, options);
        save = conversation.Run();
        unsaved = conversation.UnsavedAtEnd();
    }
    const std::string failure = screen.ShutDown(connection);
    if (unsaved > 0) {
        // the steps came from a pipe and nobody could be asked: the changes are not saved, and the run
        // says so in its status
        screen.User().Output().Note("the input ended with " + std::to_string(unsaved) +
                                    " file(s) changed and not saved: nothing was saved (a line \"save\" saves them; "
                                    "--script - runs the steps of a pipe and saves at the end)");
        return ExitStatus(Outcome::StepFailed, options.exitCode);
    }
    if (!save) {
        if (!options.dryRun && !Changes(*ide.Vbe()).empty()) screen.User().Output().Note("the changes were not saved");
        return failure.empty() ? 0 : screen.Failed(failure);
    }
    if (!failure.empty()) return screen.Failed(failure);
    return SaveChanges(*ide.Vbe(), screen.User().Output());
}

}  // namespace qorvexplim
