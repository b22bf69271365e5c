// What Tab offers at the prompt of an interactive session, as the bash completion offers it on the
// command line: the steps and the session's own words, the components of the open projects and their
// procedures, the caption paths a click takes, the controls of a form's designer, and the controls and
// entries of the window that is open. It reads the IDE as it is and changes nothing.
#pragma once

#include <string>
#include <vector>

#include "qorvexplim/Ide.h"

namespace qorvexplim {

// The words of the session itself, beside the steps.
inline constexpr const char* kSessionWords[] = {"diff", "save", "help"};

// The whole lines (UTF-8) that the text before the cursor can become: its words but the last kept as
// they are, the last one completed (in single quotes when it holds a blank, in the quote it opened).
std::vector<std::string> CompleteStep(const Ide& ide, const std::string& before);

// The same for an answer among `offers` (the buttons of a box).
std::vector<std::string> CompleteAnswer(const std::vector<std::string>& offers, const std::string& before);

}  // namespace qorvexplim
