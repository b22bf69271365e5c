// The per-project defaults of the two builders (stores PBO36 and PrBO56): one key per IDE project below
// the store's key, and "Any Project" for the projects without a key of their own. Every value is text.
//
// A set is addressed by the name of its key, composed by settings::ProjectKey and AnyProjectKey, so no
// name, blank or odd, can reach the store's own key or another project's.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace forms {
class ComboBox;
class CommandButton;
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

// The set a project list entry stands for; without one, the warning of RefuseWithoutProject and nullopt.
std::optional<DefaultsSet> SelectedOrRefuse(std::string_view store, const forms::ComboBox& projects);

// Clear: asks `question` (Yes and No, the exclamation icon) and on Yes deletes the selected set. True when
// it was deleted; without a project chosen, the warning of RefuseWithoutProject.
bool ClearSelected(std::string_view store, const forms::ComboBox& projects, std::string_view question);

// Setup: copies the set of the project chosen in `others` into the dialog for the project selected in
// `projects`. Asks "Are you sure you want to setup <project> to match <other>?" and on Yes runs `fill` with
// the other project's set under the hourglass, which returns to the default pointer whatever fill raises
// (errors pass on). Nothing is written: the selected set is rewritten by Apply or OK. Without both
// projects chosen, the warning of RefuseWithoutProject.
void CopyOtherProject(std::string_view store, const forms::ComboBox& projects, const forms::ComboBox& others,
                      const std::function<void(const DefaultsSet&)>& fill);

// The OK, Cancel and Apply buttons of a defaults dialog in a row from `okLeft`: OK the default button, Cancel
// the cancel button, Apply disabled until a field changes.
void DesignOkCancelApply(forms::CommandButton& ok, forms::CommandButton& cancel, forms::CommandButton& apply,
                         long okLeft, long top, long applyWidth);

// The clicks of the buttons every defaults dialog has, to its handlers of the same names.
template <class Dialog>
void WireDefaultsButtons(Dialog& dialog) {
    dialog.cmdApply.Click = [&dialog] { dialog.cmdApply_Click(); };
    dialog.cmdOK.Click = [&dialog] { dialog.cmdOK_Click(); };
    dialog.cmdCancel.Click = [&dialog] { dialog.cmdCancel_Click(); };
    dialog.cmdClear.Click = [&dialog] { dialog.cmdClear_Click(); };
    dialog.cmdProjectSetup.Click = [&dialog] { dialog.cmdProjectSetup_Click(); };
}

}  // namespace builders
