// The IDE's project and component events, the control sinks of the control coder and the control
// defaulter, and the defaults applied to new projects and new components.
#include <string>

#include "editing/modModuleHeader.h"
#include "host/Connect.h"
#include "host/ConnectSettings.h"
#include "host/ToolEntryPoints.h"
#include "host/modConnectLaunchers.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/forms/User.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "shared/Globals.h"
#include "shared/frmAbout.h"

namespace {

// How a new component of each kind is named: the IDE's default stem and the settings value of the
// standard prefix with its default.
struct NamingRule {
    long type;
    // Compared with the start of the component's name, case included, so "Form1" matches "Form"
    // and a name chosen by the user normally does not.
    std::string_view stem;
    std::string_view prefixValue;
    std::string_view defaultPrefix;
};
// A component type without a row here is not renamed. Forms and MDI forms share the default prefix
// "frm", so with the defaults both take their number from the same count.
constexpr NamingRule kNamingRules[] = {
    {vbide::vbext_ct_StdModule, "Module", settings::option::kPrefixModule, "mod"},
    {vbide::vbext_ct_ClassModule, "Class", settings::option::kPrefixClass, "cls"},
    {vbide::vbext_ct_VBForm, "Form", settings::option::kPrefixForm, "frm"},
    {vbide::vbext_ct_VBMDIForm, "MDIForm", settings::option::kPrefixMdiForm, "frm"},
    {vbide::vbext_ct_PropPage, "PropertyPage", settings::option::kPrefixPropertyPage, "ppg"},
    {vbide::vbext_ct_UserControl, "UserControl", settings::option::kPrefixUserControl, "uct"},
};

const NamingRule* RuleOf(long type) {
    for (const auto& rule : kNamingRules)
        if (rule.type == type) return &rule;
    // Tells the caller that this type has no naming rule.
    return nullptr;
}

// Renaming new components: on when the value starts with a number other than 0.
bool RenamingOn() { return vb::Val(settings::OptionText(settings::option::kRenameComponents)) != 0; }

// The component's first file, "" for a component that was never saved.
std::string FirstFileName(const vbide::VBComponent& component) {
    // The count is tested first because a component without files has no first entry to read;
    // entries count from 1.
    return component.FileCount() > 0 ? component.FileNames(1) : std::string();
}

// Runs a handler of a tool that receives the IDE's control events, when that tool is built.
void ToolControlEvent(std::string_view name, const std::shared_ptr<vbide::VBE>& vbe, const vbide::ControlRef& control,
                      std::string oldName = {}, std::string oldIndex = {}) {
    // An event for a tool that is not there is dropped without an error.
    if (!host::tools::Exists(name)) return;
    host::tools::Launch launch{vbe, std::move(oldName), control, std::move(oldIndex)};
    host::tools::Run(name, launch);
}

}  // namespace

// ---- The control hooks of the control defaulter and the control coder ------------------------------------

void Connect::OnConnection_For_ControlDefaulter(const std::shared_ptr<vbide::VBE>& application,
                                                vbide::ext_ConnectMode, bool blnBeginGroup) {
    vb::Reported("Connect", "OnConnection_For_ControlDefaulter", [&] {
        // Set before the hooks are connected, since the handlers read vbInstance when an event
        // arrives and not when they are connected.
        vbInstance = application;
        // The events object is kept in a member so that it stays alive as long as the connections
        // are wanted.
        evtControlHook = vbInstance->Events()->VBControlsEvents();
        evtControlHook->ItemAdded.Connect([this](const vbide::ControlRef& control) {
            ToolControlEvent(modConnect::tool::ControlDefaulterItemAdded, vbInstance, control);
        });
        evtControlHook->ItemRenamed.Connect([this](const vbide::ControlRef& control, const std::string& oldName,
                                                   long oldIndex) { evtControlHook_ItemRenamed(control, oldName, oldIndex); });
        // The component events are connected here as well. The naming of new components, their
        // module header and the reset of the control selection therefore depend on this method
        // having run, even when the Control Defaulter item is switched off.
        evtComponentsHook = vbInstance->Events()->VBComponentsEvents();
        evtComponentsHook->ItemAdded.Connect([this](const vbide::ComponentRef& c) { evtComponentsHook_ItemAdded(c); });
        evtComponentsHook->ItemSelected.Connect(
            [this](const vbide::ComponentRef& c) { evtComponentsHook_ItemSelected(c); });
        // The option governs the menu item only; the events above are connected either way.
        if (ConnectSettings::BoolTest(settings::option::ControlMenuFlag<settings::code::kControlDefaulter>)) AddToControlWindowMenu("Control De&faulter", blnBeginGroup);
    });
}

void Connect::OnConnection_For_ControlCoder(const std::shared_ptr<vbide::VBE>& application, vbide::ext_ConnectMode,
                                            bool& blnBeginGroup) {
    vb::Reported("Connect", vb::ProcedureAtLine("OnConnection_For_ControlCoder", 0), [&] {
        vbInstance = application;
        // A hook of its own, separate from evtControlHook, so that each tool receives the control
        // events independently of the other.
        evtControlCoderHook = vbInstance->Events()->VBControlsEvents();
        evtControlCoderHook->ItemAdded.Connect([this](const vbide::ControlRef& control) {
            ToolControlEvent(modConnect::tool::ControlCoderItemAdded, vbInstance, control);
        });
        evtControlCoderHook->ItemRemoved.Connect([this](const vbide::ControlRef& control) {
            ToolControlEvent(modConnect::tool::ControlCoderItemRemoved, vbInstance, control);
        });
        evtControlCoderHook->ItemRenamed.Connect(
            [this](const vbide::ControlRef& control, const std::string& oldName, long oldIndex) {
                // The old index travels as text, because the launch data holds it as a string.
                ToolControlEvent(modConnect::tool::ControlCoderItemRenamed, vbInstance, control, oldName,
                                 std::to_string(oldIndex));
            });
        if (ConnectSettings::BoolTest(settings::option::ControlMenuFlag<settings::code::kControlCoder>)) AddToControlWindowMenu("Cont&rol Coder", blnBeginGroup);
    });
}

// Renaming a control needs no action from the control defaulter.
void Connect::evtControlHook_ItemRenamed(const vbide::ControlRef&, const std::string&, long) {}

// ---- Projects ---------------------------------------------------------------------------------------------

void Connect::evtProjectsHook_ItemAdded(const vbide::ProjectRef&) {
    try {
        long addErrorForm = 0;
        // If the stored value cannot be converted, the number stays 0 and the form is not added.
        vb::Quietly([&] { addErrorForm = vb::CLng(settings::OptionText(settings::option::kAddErrorForm, "False")); });
        const bool isNew = modVBIDEFunctions::IsProjectNew(*vbInstance);
        // An existing project that is opened also raises this event; only a new one gets the error
        // form.
        if (addErrorForm == 0 || !isNew) return;
        const std::string file = globals::AddInFolder() + "/Show Form/frmVBError.frm";
        try {
            // Errors 53 and 76, file not found and path not found, lead to the message below. Any
            // other vb::Error from this call is dropped silently by the same catch block.
            vbInstance->ActiveVBProject()->VBComponents()->AddFile(file);
        } catch (const vb::Error& e) {
            // The form's file is not where the add-in keeps it.
            if (e.Number == 76 || e.Number == 53)
                forms::Refuse("Form frmVBError not found, please re-extract from the Qorvex Zip file or download from " +
                                  frmAbout::WebHost() + ".",
                              forms::vbOKOnly + forms::vbExclamation);
        }
    } catch (...) {
        // Any other failure ends the handler without a message.
        vb::RethrowFault();
    }
}

// ---- Components -------------------------------------------------------------------------------------------

void Connect::evtComponentsHook_ItemAdded(const vbide::ComponentRef& component) {
    vb::Quietly([&] {
        // Components reported while the add-in is still starting are left alone.
        if (!mblnStartupComplete || !component) return;
        // A component that came from an existing file keeps its name and its code.
        if (!vb::Trim(FirstFileName(*component)).empty()) return;
        if (RenamingOn()) {
            const NamingRule* rule = RuleOf(component->Type());
            // The rule is chosen by type and then checked against the name, so a component that no
            // longer has its default name keeps the one it has.
            if (rule && component->Name().compare(0, rule->stem.size(), rule->stem) == 0) {
                // This leaves the whole handler, not only the renaming: a module that does not
                // have exactly two lines gets no header either. With renaming switched off, or a
                // name that does not match, the test is not reached.
                if (component->CodeModule()->CountOfLines() != 2) return;
                const std::string prefix = settings::OptionText(rule->prefixValue, rule->defaultPrefix);
                // The number follows the count for the prefix: with a count of 2 for "mod", the
                // new module becomes "mod3".
                component->SetName(prefix + std::to_string(modConnect::GetComponentCount(prefix) + 1));
            }
        }
        // Comes after the renaming, so the header is added to a component that already has its
        // final name.
        modConnect::AddModuleHeader(component);
    });
}

// The remembered controls belong to the component selected before, so the list and the items built
// from it are dropped.
void Connect::evtComponentsHook_ItemSelected(const vbide::ComponentRef&) { ResetControlSelection(); }

// ---- New projects -----------------------------------------------------------------------------------------

void Connect::SetUpNewProjectDefaults() {
    vb::Quietly([&] {
        bool isNew = false;
        // A failed check counts as not new, which leaves the project unchanged.
        vb::Quietly([&] { isNew = modVBIDEFunctions::IsProjectNew(*vbInstance); });
        auto project = vbInstance->ActiveVBProject();
        if (!project) return;  // no project open: nothing to set up
        // Components count from 1, so this is the project's first one.
        auto first = project->VBComponents()->Item(1);
        vb::Quietly([&] {
            // Guarded on its own, so that a failure in the caption or the name does not keep the
            // header from being added. The caption is set first; if that fails, the name stays
            // "Form1" too.
            if (RenamingOn() && first->Name() == "Form1" && isNew) {
                first->Designer()->Root()->SetValue("Caption", std::string());
                first->SetName(settings::OptionText(settings::option::kPrefixForm, "frm") + "1");
            }
        });
        // An existing project keeps its code as it is and gets no header.
        if (!isNew) return;
        modConnect::AddModuleHeader(first);
    });
}
