// An interactive session: the projects open and the add-in connected, the steps are read at a prompt one
// at a time and run as they come, with the boxes and dialogs that come without an answer asked at the
// terminal; diff shows what a save would write, save saves it, and the end asks first when something is
// left unsaved.
#pragma once

#include "qorvexplim/Ide.h"
#include "qorvexplim/Screen.h"
#include "qorvexplim/Session.h"
#include "platform/vbide/AddIn.h"

namespace qorvexplim {

// Reads and runs steps until the input ends; then shuts down, and saves when the person asked it.
// Answers the exit status.
int Converse(Ide& ide, Screen& screen, vbide::AddInConnection& connection, Options& options);

}  // namespace qorvexplim
