/*
 * Maps an event's name to the text of its parameter list through a fixed table that Parameters
 * searches from the top. The table and its strings are compile-time constants, so a lookup shares
 * no changing state and needs no setup.
 */
#include "platform/vbide/code/EventSignatures.h"

#include "platform/vbide/code/Text.h"

namespace vbide::code_EventSignatures {
namespace {

// Both views point at string literals, which live as long as the program.
struct Signature {
    std::string_view event;
    std::string_view parameters;
};

// Shared by the three mouse button and move events, so a change here alters all of them.
constexpr std::string_view kMouse = "Button As Integer, Shift As Integer, X As Single, Y As Single";
constexpr std::string_view kKey = "KeyCode As Integer, Shift As Integer";
constexpr std::string_view kOle = "Data As DataObject, Effect As Long, Button As Integer, Shift As Integer, "
                                  "X As Single, Y As Single";

// The order carries no meaning for the search, but a name should stand once, as the first match
// wins. OLEDragOver spells out its list because kOle is a view, which cannot be joined to a
// further literal at compile time.
constexpr Signature kEvents[] = {
    {"Activate", ""},
    {"Change", ""},
    {"Click", ""},
    {"DblClick", ""},
    {"Deactivate", ""},
    {"DragDrop", "Source As Control, X As Single, Y As Single"},
    {"DragOver", "Source As Control, X As Single, Y As Single, State As Integer"},
    {"DropDown", ""},
    {"GotFocus", ""},
    {"Initialize", ""},
    {"InitProperties", ""},
    {"KeyDown", kKey},
    {"KeyPress", "KeyAscii As Integer"},
    {"KeyUp", kKey},
    {"LinkClose", ""},
    {"LinkError", "LinkErr As Integer"},
    {"LinkExecute", "CmdStr As String, Cancel As Integer"},
    {"LinkOpen", "Cancel As Integer"},
    {"Load", ""},
    {"LostFocus", ""},
    {"MouseDown", kMouse},
    {"MouseMove", kMouse},
    {"MouseUp", kMouse},
    {"OLECompleteDrag", "Effect As Long"},
    {"OLEDragDrop", kOle},
    {"OLEDragOver", "Data As DataObject, Effect As Long, Button As Integer, Shift As Integer, X As Single, "
                    "Y As Single, State As Integer"},
    {"OLEGiveFeedback", "Effect As Long, DefaultCursors As Boolean"},
    {"OLESetData", "Data As DataObject, DataFormat As Integer"},
    {"OLEStartDrag", "Data As DataObject, AllowedEffects As Long"},
    {"Paint", ""},
    {"PathChange", ""},
    {"PatternChange", ""},
    {"QueryUnload", "Cancel As Integer, UnloadMode As Integer"},
    {"ReadProperties", "PropBag As PropertyBag"},
    {"Resize", ""},
    {"Scroll", ""},
    {"Terminate", ""},
    {"Timer", ""},
    {"Unload", "Cancel As Integer"},
    {"Validate", "Cancel As Boolean"},
    {"WriteProperties", "PropBag As PropertyBag"},
};

}  // namespace

// Callers must go by the result and not by an empty list: "Click" gives true with an empty text,
// while an unknown name gives false and leaves parameters as it was.
bool Parameters(std::string_view eventName, std::string& parameters) {
    for (const Signature& s : kEvents)
        if (code_Text::IEquals(s.event, eventName)) {
            parameters = s.parameters;
            return true;
        }
    return false;
}

}  // namespace vbide::code_EventSignatures
