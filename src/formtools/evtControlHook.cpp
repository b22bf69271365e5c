/*
 * Applies stored defaults to a control just added to a designer. evtControlHook_ItemAdded makes
 * one DefaultsCall and runs its Pass for the active project's key, then for "Any Project" only if
 * the first pass found no type key and was not declined. Pass reads the stored values, asks if the
 * flag wants it, and hands each value to Apply, which treats Name and Font specially. Failures are
 * swallowed per step, so one bad value does not cost the others.
 */
#include "formtools/evtControlHook.h"

#include <string>
#include <utility>
#include <vector>

#include "formtools/ControlDefaulterStore.h"
#include "formtools/modConnectControlNames.h"
#include "host/ToolEntryPoints.h"
#include "platform/forms/Form.h"
#include "platform/forms/User.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/SettingsTree.h"

namespace formtools {

namespace {

// The state of one added control across its passes: whether the fallback is still open and which
// property names the current defaults contain. It holds a reference, so the control must outlive
// it.
class DefaultsCall {
public:
    explicit DefaultsCall(vbide::VBControl& control) : control_(control) {}

    // One project key's pass; false when the developer declined the defaults (the call ends).
    bool Pass(const std::string& projectKey, const std::string& question) {
        std::optional<std::vector<std::pair<std::string, std::string>>> stored;
        vb::Quietly([&] { stored = controldefaulter::store::StoredDefaults(projectKey, control_.ProgId()); });
        // Nothing stored, or a failed read, returns true so that the caller can go on to "Any
        // Project".
        if (!stored) return true;
        // Closed as soon as the type key exists, before the question, so even an empty key rules
        // out the shared defaults.
        useAnyProject_ = false;
        if (!confirmed_) {
            bool ask = false;
            vb::Quietly([&] { ask = controldefaulter::store::ConfirmSet(projectKey, control_.ProgId()); });
            if (ask && forms::MsgBox(question, forms::vbYesNo + forms::vbExclamation) != forms::vbYes) return false;
            confirmed_ = true;
        }
        // All names are gathered before the first value is set, because Apply needs to know
        // whether an Index is among them even if it is stored after the Name.
        names_.clear();
        for (const auto& value : *stored) names_.push_back(value.first);
        for (const auto& [name, text] : *stored) vb::Quietly([&] { Apply(name, text); });
        return true;
    }

    bool UseAnyProject() const { return useAnyProject_; }

private:
    void Apply(const std::string& name, std::string text) {
        if (vb::UCase(name) == "NAME") {
            // An element of a control array keeps its array's name unless the defaults set its Index.
            bool element = true;
            // An Index of -1 marks a control outside any array. If the Index cannot be read,
            // element stays true and the control is treated as part of an array.
            vb::Quietly([&] { element = control_.Properties()("Index")->Value().AsLong() != -1; });
            if (element && !modConnect::IsIndexInProperties(names_)) return;
            // The stored name gets the next number: with a stored "txt" and a count of 2 the
            // control becomes "txt3".
            text += std::to_string(modConnect::GetControlCount(text) + 1);
            control_.Properties()(name)->SetValue(text);
            return;
        }
        if (name == "Font") {
            auto property = control_.Properties()("Font");
            auto current = property->Object();
            if (!current) vb::Raise(438);
            // A copy of the current font is changed and set back, so attributes such as bold stay
            // as they were. If the size is no number, CDbl raises before SetObject and the control
            // keeps its font.
            vbide::StdFont font = *current;
            // "Arial - 8.25" has the separator at 5, so the name is "Arial" and the size text
            // starts at 8.
            const auto dash = text.find(" - ");
            font.Name = dash == std::string::npos ? std::string() : vb::Trim(std::string_view(text).substr(0, dash));
            if (dash != std::string::npos) font.Size = vb::CDbl(vb::Trim(std::string_view(text).substr(dash + 3)));
            property->SetObject(font);
            return;
        }
        control_.Properties()(name)->SetValue(text);
    }

    vbide::VBControl& control_;
    bool confirmed_ = false;
    bool useAnyProject_ = true;
    std::vector<std::string> names_;
};

}  // namespace

void evtControlHook_ItemAdded(const std::shared_ptr<vbide::VBE>& vbe, const std::shared_ptr<vbide::VBControl>& control) {
    if (!vbe || !control) return;
    std::string project;
    vb::Quietly([&] { project = vbe->ActiveVBProject()->Name(); });
    const std::string className = control->ClassName();
    DefaultsCall call(*control);
    bool go = true;
    vb::Quietly([&] {
        // If this raises before a type key was found, go and UseAnyProject both stay true and the
        // shared defaults still get their turn.
        go = call.Pass(controldefaulter::store::ProjectKeyName(project),
                       "Do you want the defaults for " + project + " applied to this " + className + "?");
    });
    if (go && call.UseAnyProject()) {
        const std::string any(settings::kAnyProject);
        vb::Quietly([&] {
            call.Pass(any, "Do you want the defaults for '" + any + "' applied to this " + className + "?");
        });
    }
    vb::Quietly([] { forms::Screen().SetMousePointer(forms::vbDefault); });
}

}  // namespace formtools

namespace formtools {

void ControlDefaulterItemAdded(host::tools::Launch& launch) { evtControlHook_ItemAdded(launch.vbe, launch.control); }

}  // namespace formtools
