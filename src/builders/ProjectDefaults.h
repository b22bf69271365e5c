// The per-project defaults of the two builders (stores PBO36 and PrBO56): one key per IDE project below
// the store's key, and "Any Project" for the projects without a key of their own. Every value is text.
//
// A set is addressed by the name of its key, composed by settings::ProjectKey and AnyProjectKey, so no
// name, blank or odd, can reach the store's own key or another project's.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace forms {
class ComboBox;
class Control;
}  // namespace forms

namespace vbide {
class VBE;
}

namespace builders {

class DefaultsSet {
public:
    static DefaultsSet OfProject(std::string_view store, std::string_view projectName);
    static DefaultsSet AnyProject(std::string_view store);
    // A set by the key name the store lists it under (StoredSets).
    static DefaultsSet Listed(std::string_view store, std::string keyName);

    const std::string& KeyName() const { return keyName_; }
    // The value as stored; nullopt when it (or the set) is missing.
    std::optional<std::string> Read(std::string_view value) const;
    // Deletes this set's key and nothing else.
    void Delete() const;
    // Replaces the set with the values, written in their order in one store transaction: a failure
    // leaves the set as it was.
    void Replace(const std::vector<std::pair<std::string, std::string>>& values) const;

private:
    DefaultsSet(std::string store, std::string keyName) : store_(std::move(store)), keyName_(std::move(keyName)) {}
    std::string Path() const;
    std::string store_, keyName_;
};

// The key names of the sets in the store, in the registry's order.
std::vector<std::string> StoredSets(std::string_view store);

// The defaults dialogs' project list: "Any Project", then the names of the open projects of kind
// standard EXE, ActiveX EXE, ActiveX DLL and ActiveX control, sorted by character codes.
std::vector<std::string> DefaultsProjectNames(vbide::VBE& vbe);

// Fills the project list with DefaultsProjectNames, selects entry 1 (the first project), then the entry of
// the named project; each selection raises the list's Click. Raises 380 when no open project qualifies.
void ChooseProject(forms::ComboBox& projects, vbide::VBE& vbe, std::string_view projectName);

// The set a project list entry stands for: entry 0 is "Any Project"; nullopt for no entry or a blank one.
std::optional<DefaultsSet> SelectedSet(std::string_view store, const forms::ComboBox& projects);

// Fills the other-projects list with the stored sets other than `selected` and enables it and its
// Setup button when it has entries (its first entry selected).
void FillOtherProjects(std::string_view store, const std::optional<DefaultsSet>& selected, forms::ComboBox& others,
                       forms::Control& setup);

// The warning of Apply, Clear and Setup without a project chosen.
void RefuseWithoutProject();

}  // namespace builders
