/*
 * Opens the add-in's tools from the IDE's current state. A launcher with preconditions fetches the
 * selected component, gets its form designer, counts the controls and refuses with a message at
 * the first check that fails; the others go straight on. The hand-over is a Launch record that
 * carries the IDE and, where a tool needs it, a text, a list of texts or a control. Most launchers
 * use RunTool, which drops errors; those that must see the tool's error or result call
 * host::tools::Run themselves. No state is kept here: the IDE and the clipboard ring are read from
 * globals at each call.
 */
#include "host/modConnectLaunchers.h"

#include "host/ToolEntryPoints.h"
#include "host/frmTimerForm.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/forms/User.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "shared/Globals.h"

namespace modConnect {
namespace {

using host::tools::Launch;

// A reference to the global pointer itself, null while there is no connection, so callers test it
// before use or work inside vb::Quietly.
const std::shared_ptr<vbide::VBE>& Ide() { return globals::VBEInstance; }

// The launchers' refusals: a warning with the OK button and the default caption, which ends the command.
void Refuse(const std::string& text) { forms::Refuse(text); }

// Only the Yes button counts as consent; another answer is a no.
bool Ask(const std::string& question) {
    return forms::MsgBox(question, forms::vbYesNo + forms::vbQuestion) == forms::vbYes;
}

// Fills in the IDE when the caller left it null, which is why most launchers pass nullptr first.
// The record is taken by value and Run's answer is dropped, so a launcher that needs the result
// cannot go through here.
void RunTool(std::string_view name, Launch launch = {}) {
    if (!launch.vbe) launch.vbe = Ide();
    vb::Quietly([&] { host::tools::Run(name, launch); });
}

// The IDE's selected component, null when there is none (or no IDE).
std::shared_ptr<vbide::VBComponent> SelectedComponent() {
    // Stays null when the IDE raises an error, so callers see a failed read and an empty selection
    // alike.
    std::shared_ptr<vbide::VBComponent> component;
    vb::Quietly([&] {
        if (Ide()) component = Ide()->SelectedVBComponent();
    });
    return component;
}

// The component's form designer; null for a module, a class or a designer that is not a form designer.
std::shared_ptr<vbide::VBForm> FormDesigner(const std::shared_ptr<vbide::VBComponent>& component) {
    // Accepts a null component, so launchers can pass on what SelectedComponent gave and test only
    // the designer.
    if (!component) return nullptr;
    switch (component->Type()) {
        case vbide::vbext_ct_VBForm:
        case vbide::vbext_ct_VBMDIForm:
        case vbide::vbext_ct_PropPage:
        case vbide::vbext_ct_UserControl:
            return component->Designer();
        default:
            return nullptr;
    }
}

// Relies on the numeric order of the type constants: a type numbered from VBForm to UserControl,
// both included, counts.
bool IsDesignerType(const vbide::VBComponent& component) {
    const long type = component.Type();
    return type >= vbide::vbext_ct_VBForm && type <= vbide::vbext_ct_UserControl;
}

std::string TypeName(const vbide::VBComponent& component) {
    return modVBIDEFunctions::ComponentTypeNameInMessage(component.Type());
}

// The controls of the designer other than menus (0 when the count cannot be taken).
long RealControlCount(const std::shared_ptr<vbide::VBForm>& designer) {
    // A missing designer and an error while counting both give 0, so a caller's single test for 0
    // covers them along with a form that has only menus.
    if (!designer) return 0;
    long count = 0;
    vb::Quietly([&] {
        auto controls = designer->VBControls();
        count = modVBIDEFunctions::GetRealControlCount(&controls);
    });
    return count;
}

std::string NoControlsText(const std::string& typeName) { return "No controls on " + typeName + "!"; }

// The confirmation of the source-control commands: asked when the option is 1, missing or not a number.
bool Confirmed(std::string_view option, const std::string& question) {
    // The default is to ask, and only a successful conversion can change it. "1" asks; "0" gives
    // false and goes ahead without a question; for "abc" the conversion fails before the
    // assignment, so ask keeps its true.
    const std::string value = settings::OptionText(option);
    bool ask = true;
    vb::Quietly([&] { ask = vb::CDbl(value) == 1; });
    return !ask || Ask(question);
}

}  // namespace

// ---- Launchers without preconditions -------------------------------------------------------------------

void Show_DBScripter() { RunTool(tool::DBScripter); }
void Show_Stats(const std::string& caption) { RunTool(tool::Stats, Launch{nullptr, caption, nullptr, {}}); }
void Show_StringsWriter() { RunTool(tool::StringsWriter); }
void Show_GeneralOptions() { RunTool(tool::GeneralOptions); }
void Show_SQLFormatter() { RunTool(tool::SQLFormatter); }
void Show_CodeMaintenance() { RunTool(tool::CodeMaintenance); }
void Do_WordComplete() { RunTool(tool::WordComplete); }
void Show_WordCompleteSetup() { RunTool(tool::WordCompleteSetup); }
void Show_AutoCoder() { RunTool(tool::AutoCoder); }
void Show_SourceSafeOptions() { RunTool(tool::SourceSafeOptions); }
void Show_DBClassGenerator() { RunTool(tool::DBClassGenerator); }
void Show_AutoDocumentor() { RunTool(tool::AutoDocumentor); }
void Show_ClipboardRing() {
    Launch launch;
    // Skips the unused element 0, so slot 1, the newest, becomes the first text and slot 15 the
    // fifteenth. Empty slots are handed over too, which keeps the positions in step with the slot
    // numbers.
    launch.texts.assign(ClipboardRing.begin() + 1, ClipboardRing.end());
    RunTool(tool::ClipboardRing, std::move(launch));
}
void Show_ProjectBackupSetup() { RunTool(tool::ProjectBackupSetup); }
void Show_MsgBoxBuilder() { RunTool(tool::MsgBoxBuilder); }
void ShowHotKeySetup() { RunTool(tool::HotKeySetup); }

void Show_AutoAccessKeys() {
    // The dialog refuses by itself (its LoadControls); it appends " - " + the component's name to its
    // caption, handed over here.
    auto component = SelectedComponent();
    // Without a selected component the text is empty and the tool is still started, since the
    // refusal is left to the dialog.
    RunTool(tool::AutoAccessKeys, Launch{nullptr, component ? component->Name() : std::string(), nullptr, {}});
}

void Show_ProcedureBuilder() {
    std::string selected;
    // An error while reading the selection leaves the text empty and the builder opens all the
    // same.
    vb::Quietly([&] { selected = modVBIDEFunctions::GetSelectedText(*Ide()); });
    RunTool(tool::ProcedureBuilder, Launch{nullptr, selected, nullptr, {}});
}

void Show_PropertyBuilder() {
    std::string selected;
    vb::Quietly([&] { selected = modVBIDEFunctions::GetSelectedText(*Ide()); });
    RunTool(tool::PropertyBuilder, Launch{nullptr, selected, nullptr, {}});
}

void Show_GetLatestVersions() {
    if (!Confirmed(settings::option::kLatestVersionsConfirm, "Are you sure you want the latest versions?")) return;
    RunTool(tool::GetLatestVersions);
}

void Show_MultiCheckIn() {
    if (!Confirmed(settings::option::kCheckInConfirm, "Are you sure you want to do a multi check in?")) return;
    RunTool(tool::MultiCheckIn);
}

// ---- Launchers with preconditions -----------------------------------------------------------------------

void Show_MassPropertyUpdater() {
    auto component = SelectedComponent();
    auto designer = FormDesigner(component);
    // This test must come first: a null component gives a null designer, so the lines below may
    // dereference the component.
    if (!designer) return Refuse("Select a valid component type!");
    if (!IsDesignerType(*component)) return Refuse("Select a valid module type!");
    if (RealControlCount(designer) == 0) return Refuse(NoControlsText(TypeName(*component)));
    RunTool(tool::MassPropertyUpdater);
}

void Show_StandardsMonitor() {
    auto component = SelectedComponent();
    if (!component) return Refuse("Select a component!");
    // a user document's designer holds controls as a form's does
    auto designer = component->Type() == vbide::vbext_ct_DocObject ? component->Designer() : FormDesigner(component);
    // Starts at 0 so that a missing designer or a failed count leads to the refusal. A form with
    // three menus and nothing else counts 3 and passes here, while RealControlCount would give 0.
    long count = 0;  // menus count here
    if (designer) vb::Quietly([&] { count = designer->VBControls().Count(); });
    if (count == 0) return Refuse(NoControlsText(TypeName(*component)));
    RunTool(tool::StandardsMonitor);
}

void Show_TemplateCoder() {
    auto component = SelectedComponent();
    if (!component) return Refuse("Select a component!");
    auto designer = FormDesigner(component);
    // There is no refusal of its own for a wrong type: a module has no form designer, counts 0 and
    // gets the "No controls on" text.
    if (RealControlCount(designer) == 0) return Refuse(NoControlsText(TypeName(*component)));
    RunTool(tool::TemplateCoder);
}

void Show_ControlCoder() {
    // Declared outside the try because the handler reads it; while it is empty, the error came
    // before the type was known.
    std::string typeName;
    try {
        auto component = SelectedComponent();
        if (!component) return Refuse("Select a component!");
        // A designer of another kind than a form designer does not convert.
        if (component->HasDesigner() && !IsDesignerType(*component)) vb::Raise(13);
        auto designer = FormDesigner(component);
        typeName = TypeName(*component);
        if (!designer) return Refuse("Select a valid component type!");
        if (RealControlCount(designer) == 0) return Refuse(NoControlsText(typeName));
        auto selected = designer->SelectedVBControls();
        // Exactly one selected control is taken as it is; with none or several the choice falls to
        // the designer's first control. The selection is indexed from 0, the designer's controls
        // from 1.
        auto control = selected.Count() == 1 ? selected.Item(0) : designer->VBControls().Item(1);
        Launch launch{Ide(), control->ProgId(), nullptr, {}};
        // Called directly and not through RunTool, so that an error of the tool reaches the
        // handler below.
        host::tools::Run(tool::ControlCoder, launch);
    } catch (...) {
        vb::Error e = vb::ToError(std::current_exception());
        // Errors 91 (object not set) and 13 (type mismatch) are taken as a wrong selection and
        // become a refusal. The error 13 raised above comes before typeName is set, so it gives
        // the general text; a later one names the type. Other errors are reported.
        if (e.Number == 91 || e.Number == 13) {
            Refuse(typeName.empty() ? std::string("Select a valid component type!") : "Select a " + typeName + "!");
            return;
        }
        vb::AppendSource(e, "modConnect", "Show_ControlCoder");
        vb::ReportError(e);
    }
}

void Show_SearchAddin() {
    // Errors are reported here, a missing IDE included, so Run is called directly; RunTool would
    // hide them. Only a failure to read the selected text is passed over, and the search then
    // starts with an empty text.
    vb::Reported("modConnect", "Show_SearchAddin", [] {
        if (!Ide()) vb::Raise(91);
        if (!Ide()->ActiveCodePane()) return Refuse("You need to open a code window.");
        std::string selected;
        vb::Quietly([&] { selected = modVBIDEFunctions::GetSelectedText(*Ide()); });
        Launch launch{Ide(), selected, nullptr, {}};
        host::tools::Run(tool::Search, launch);
    });
}

void Show_TabController() {
    auto component = SelectedComponent();
    if (!component) return Refuse("Select a component!");
    // The dialog starts afresh.
    vb::Quietly([] { host::tools::Close(tool::TabController); });
    // The dialog has been closed by now, so a refusal from here on leaves no tab controller window
    // open.
    if (!IsDesignerType(*component)) return Refuse("Select a valid module type!");
    if (RealControlCount(FormDesigner(component)) == 0) return Refuse(NoControlsText(TypeName(*component)));
    RunTool(tool::TabController);
}

void Show_MenuCopier() {
    if (!SelectedComponent()) return Refuse("Select a component!");
    // The entry sets the dialog up and answers the result of its SetUpForm; it shows the dialog
    // (modally, unloading it afterwards) only for a result other than "False" and "Select Form".
    Launch launch{Ide(), {}, nullptr, {}};
    // Stays false when Run raises an error or answers false; the result is then not looked at and
    // nothing is closed.
    bool ran = false;
    vb::Quietly([&] { ran = host::tools::Run(tool::MenuCopier, launch); });
    if (!ran) return;
    if (launch.result == "False") {
        Refuse("No Menus available!");
        vb::Quietly([] { host::tools::Close(tool::MenuCopier); });
    } else if (launch.result == "Select Form") {
        vb::Quietly([] { host::tools::Close(tool::MenuCopier); });
    }
}

void Show_ControlDefaulter() {
    auto component = SelectedComponent();
    if (!component) return Refuse("Select a component!");
    auto designer = FormDesigner(component);
    if (!designer) return Refuse("Select a valid component type!");
    if (RealControlCount(designer) == 0) return Refuse(NoControlsText(TypeName(*component)));
    // Chosen as in Show_ControlCoder, but the control itself is handed over and not its ProgId. If
    // the choice fails, the pointer stays null and the tool is still started.
    std::shared_ptr<vbide::VBControl> control;
    vb::Quietly([&] {
        auto selected = designer->SelectedVBControls();
        control = selected.Count() == 1 ? selected.Item(0) : designer->VBControls().Item(1);
    });
    RunTool(tool::ControlDefaulter, Launch{nullptr, {}, control, {}});
}

}  // namespace modConnect
