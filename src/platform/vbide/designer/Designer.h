// Form designers: the `Begin VB.Form ... End` block of a .frm, .ctl, .pag or .dob file as the IDE's
// designer objects. VBForm is the designer (designer/VBForm.h), VBControl one control on it (menus and every
// element of a control array included; designer/VBControl.h), Properties the design-time properties of a control
// or of the designer itself (designer/Property.h), VBControls / SelectedVBControls the collections (designer/VBControls.h).
//
// Parsing keeps every line of the block: writing back an unchanged designer gives the same bytes, and a
// change rewrites only the lines it concerns (a moved control its Left and Top lines). A property the
// file omits reads as its class's default; setting a property to its default removes its line (except
// the lines the IDE always writes), setting it otherwise writes the line where the IDE puts it.
// A text kept in the binary companion (.frx) reads as the text stored there; written again, it stays in
// the companion, and a new text with a line break or longer than the IDE keeps inline goes there too.
// The companion is then rebuilt compactly: records no line names any more go, the others keep their
// bytes, and every reference of the file gets its new offset (SavedFiles gives text and companion).
//
// Index bases, as the tools read them: VBControls and ContainedVBControls count from 1,
// SelectedVBControls from 0.
#pragma once

#include <memory>

#include "platform/vbide/designer/Errors.h"
#include "platform/vbide/designer/Property.h"
#include "platform/vbide/designer/VBControl.h"
#include "platform/vbide/designer/VBControls.h"
#include "platform/vbide/designer/VBForm.h"

namespace vbide {

class VBComponent;

// The designer of a component, parsed from its designer text and bound to it: every change goes back
// into the component's designer text, the control events go to the component's IDE, a read-only file
// refuses changes (40198), and long texts are read from the companion beside the component's file.
// nullptr for a component without designer text, or one whose text does not parse.
std::shared_ptr<VBForm> BindDesigner(const std::shared_ptr<VBComponent>& component);

}  // namespace vbide
