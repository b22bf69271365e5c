// The conversions of a name selected in the code window: a module variable into a property that uses it,
// an upper-case name into a constant declared in the module.
#include "builders/frmPropertyBuilder.h"
#include "builders/modVBIDEFunctionsProperties.h"
#include "codereaders/modVBIDEFunctions.h"
#include "codereaders/modDeclarations.h"
#include "platform/forms/User.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "shared/frmVBError.h"

namespace {

constexpr std::string_view kForm = "frmPropertyBuilder";

bool Asked(const std::string& question) {
    return forms::MsgBox(question, forms::vbYesNo + forms::vbQuestion) == forms::vbYes;
}

// Kind and name must both match, so a method called Name does not count as a property called Name.
bool HasMember(vbide::CodeModule& module, std::string_view name, vbide::vbext_MemberType type) {
    for (const auto& member : *module.Members())
        if (member->Type() == type && member->Name() == name) return true;
    return false;
}

}  // namespace

namespace modVBIDEFunctions {

std::string ExtractElementFromVariable(std::string_view text, std::string_view element) {
    return vb::Reported("modVBIDEFunctions", "ExtractElementFromVariable", [&] {
        std::string name = vb::Trim(text);
        // Removes a single lower-case "m". "mstrName" becomes "strName" with its first capital at
        // index 3, giving type "str" and name "Name". "mName" gives an empty type, and "mcount"
        // has no capital, so both parts are empty.
        if (!name.empty() && name[0] == 'm') name.erase(0, 1);
        std::size_t capital = 0;
        while (capital < name.size() && !(name[capital] >= 'A' && name[capital] <= 'Z')) ++capital;
        const std::string which = vb::LCase(element);
        if (which == "name") return capital < name.size() ? name.substr(capital) : std::string();
        if (which == "type") return capital < name.size() ? name.substr(0, capital) : std::string();
        return std::string();
    });
}

}  // namespace modVBIDEFunctions

namespace modGeneral {

bool Create_Constant(vbide::CodeModule& module, std::string_view name, std::string_view value, std::string_view scope) {
    bool written = false;
    ReportedModuleWrite("modGeneral", "Create_Constant", module.Name(), [&] {
        const bool numeric = vb::IsNumeric(value);
        // A value of 10 stays bare, as in Private Const MAX_ROWS = 10, while say "hi" becomes "say
        // ""hi""" so that the inner quotes do not end the literal.
        const std::string text = numeric ? std::string(value) : "\"" + vb::Replace(value, "\"", "\"\"") + "\"";
        module.InsertLines(modVBIDEFunctions::DeclarationInsertLine(module),
                           std::string(scope) + " Const " + std::string(name) + " = " + text);
        // Reached only if InsertLines did not throw, so a failed write returns false.
        written = true;
    });
    return written;
}

}  // namespace modGeneral

// The selected component also serves when the active pane yields no module. The result is null
// without an IDE instance or a component, and both conversions then give up.
std::shared_ptr<vbide::CodeModule> frmPropertyBuilder::ConversionModule() const {
    if (!vbInstance) return nullptr;
    if (auto pane = vbInstance->ActiveCodePane())
        if (auto module = pane->CodeModule()) return module;
    auto component = vbInstance->SelectedVBComponent();
    return component ? component->CodeModule() : nullptr;
}

// Splits the name into prefix and rest, looks for a declaration with the same two parts, and asks
// before writing. The flag lives outside the reported block, so its early returns and errors
// before a first conversion give false.
bool frmPropertyBuilder::ConvertVariableToProperty() {
    bool converted = false;
    vb::Reported(kForm, "ConvertVariableToProperty", [&] {
        // The trimmed text is put back into the box, where it stays if nothing is converted.
        txtName.SetText(vb::Trim(txtName.Text()));
        const std::string text = txtName.Text();
        if (text.empty()) return;
        const std::string n = modVBIDEFunctions::ExtractElementFromVariable(text, "name");
        const std::string r = modVBIDEFunctions::ExtractElementFromVariable(text, "type");
        if (text[0] != 'm') return;
        // The declarations are read from the module the property goes into.
        auto module = ConversionModule();
        if (!module) return;
        auto declarations = modDeclarations::Get_Module_Declarations(*module);
        if (!declarations) return;
        for (const auto& record : *declarations) {
            // Both parts are compared without regard to case, as Visual Basic treats identifiers.
            // For "mstrName" the record needs prefix "str" and name "Name".
            if (vb::UCase(record->Just_Original_Prefix) != vb::UCase(r) || vb::UCase(record->Original_Name) != vb::UCase(n))
                continue;
            // An existing property of that name ends the whole search, before any question is
            // asked.
            if (HasMember(*module, n, vbide::vbext_mt_Property)) return;
            // Answering No skips only this declaration; a later match would ask again.
            if (!Asked("Convert to property?")) continue;
            // The answer travels through the combo box: index 1 is public and is read back in the
            // call below.
            cboScope.SetListIndex(Asked("Make it public?") ? 1 : 0);
            cboTypes.SetText(record->Variable_Type);
            // Run by hand after the type is set and before the Let, Get and Set boxes are read for
            // the call below.
            cboTypes_Click();
            // The property reads and sets the declared variable, whatever its prefix.
            modVBIDEFunctions::CreatePropertyCode(*module, n, "", false, chkLet.Value() == forms::vbChecked,
                                                  chkGet.Value() == forms::vbChecked, chkSet.Value() == forms::vbChecked,
                                                  cboTypes.Text(), cboScope.ListIndex() == 1, false,
                                                  record->Original_Prefix + record->Original_Name);
            converted = true;
        }
    });
    return converted;
}

// Does not check the letter case of the name itself: any non-empty name that is not already a
// constant of the module leads to the question.
bool frmPropertyBuilder::ConvertVariableToConstant() {
    return vb::Reported(kForm, "ConvertVariableToConstant", [&] {
        const std::string name = vb::Trim(txtName.Text());
        if (name.empty()) return false;
        auto module = ConversionModule();
        if (!module) return false;
        if (HasMember(*module, name, vbide::vbext_mt_Const)) return false;
        if (!Asked("Convert to Constant?")) return false;
        std::string scope = "Private";
        // Visual Basic allows public constants only in standard modules, so in other components
        // the question is skipped and the scope stays Private.
        if (module->Parent() && module->Parent()->Type() == vbide::vbext_ct_StdModule && Asked("Make it public?"))
            scope = "Public";
        // Cancel in the value box writes nothing.
        const auto value = forms::InputBoxAnswer("Enter Value.", "Value for constant - " + name, "");
        if (!value) return false;
        // The result is passed on, so a constant that could not be inserted counts as not
        // converted.
        return modGeneral::Create_Constant(*module, name, *value, scope);
    }, false);
}
