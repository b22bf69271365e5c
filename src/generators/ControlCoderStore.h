// The Control Coder's store: for each project (and "Any Project", for projects without data of their own
// for a control type) one key per control type, four string values per event, created together in this
// order: E (the code), E_CreateHeader ("1"/"0"), E_ErrorHandler, E_ConfirmCode ("1"/"0"), where E is
// the event line ("Click()"). Overwriting keeps a value's place, so an event's values stay together.
//
// A project name reaches the key through settings::ProjectKey, so no name can reach another key; a
// ProgID must be a dotted name. Operations with a blank or unsafe name do nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace controlcoder::store {

struct StoredEvent {
    std::string code;
    bool createHeader = false;
    std::string errorHandler;
    bool confirmCode = false;
};

// A ProgID names a library and a class ("VB.CommandButton").
bool ValidProgId(std::string_view progId);

// The key below the settings root of project (settings::kAnyProject for the defaults) and, when given,
// the control type; nullopt for a blank project or an unsafe ProgID.
std::optional<std::string> Key(std::string_view project, std::string_view progId = {});

// An event's three options as stored, each missing one empty.
struct StoredOptions {
    std::optional<std::string> errorHandler;
    std::optional<bool> createHeader;
    std::optional<bool> confirmCode;
};

bool IsStored(std::string_view project, std::string_view progId, std::string_view eventLine);
// The event's values, each read by name; nullopt when the code value is missing.
std::optional<StoredEvent> Read(std::string_view project, std::string_view progId, std::string_view eventLine);
StoredOptions ReadOptions(std::string_view project, std::string_view progId, std::string_view eventLine);
void Save(std::string_view project, std::string_view progId, std::string_view eventLine, const StoredEvent& event);
// Deletes the event's four values, and the control type's key when it is left empty.
void ClearEvent(std::string_view project, std::string_view progId, std::string_view eventLine);
void ClearControlType(std::string_view project, std::string_view progId);
void ClearProject(std::string_view project);
// The key names of the store's projects other than project, in the store's order.
std::vector<std::string> OtherProjects(std::string_view project);
// Makes project an exact copy of source.
void CopySetup(std::string_view source, std::string_view project);

// The control types of the project's key, in the store's order.
std::vector<std::string> ControlTypes(std::string_view project);
// The stored events of a control type, in the store's order: { event line, values }.
std::vector<std::pair<std::string, StoredEvent>> Events(std::string_view project, std::string_view progId);

}  // namespace controlcoder::store
