/*
 * Applies one property value to the controls of one designer or of a whole project, and collects
 * the names of controls without that property. vbInstance must be set before LoadProps, which has
 * FillProperties list the names that GetUniqueProperties gathers. Choosing a name clears the value
 * fields and opens the size and style fields for Font alone. An update reads the fields once,
 * resets lacking_ and wholeProject_, then passes each component to UpdateControlProperty, which
 * reads the one and adds to the other. Errors in a component's update are handled there, so a
 * project run goes on to the next component.
 */
#include "formtools/frmMassPropertyUpdater.h"

#include <algorithm>

#include "codereaders/modFormProperties.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/forms/User.h"
#include "platform/os/Timers.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/frmGeneralOptions.h"
#include "shared/modGeneral.h"

namespace {

// Form_Resize holds the height at this value, while the width below is only a lower limit.
constexpr long kFixedHeight = 2820;
constexpr long kMinWidth = 3840;
constexpr long kHourglass = 11;
constexpr int kF1 = 112;
constexpr std::string_view kHelpTopic = "MassPropertyUpdater.html";

// Picks the component types a project-wide update visits. The rest, such as standard modules, are
// passed over here because UpdateControlProperty raises 91 when a component has no designer.
bool IsFormLike(const vbide::VBComponent& component) {
    switch (component.Type()) {
        case vbide::vbext_ct_VBForm: case vbide::vbext_ct_VBMDIForm: case vbide::vbext_ct_PropPage:
        case vbide::vbext_ct_UserControl:
            return true;
        default:
            return false;
    }
}

// The hourglass while the work runs, the default pointer on every way out.
class Hourglass {
public:
    Hourglass() { forms::Screen().SetMousePointer(kHourglass); }
    // The pointer goes back to 0, not to what it was before, so an inner Hourglass would end an
    // outer one early.
    ~Hourglass() { forms::Screen().SetMousePointer(0); }
    // A copy would reset the pointer in its own destructor while the first object's work was still
    // running.
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

// Sets the font of a Font property as the fields give it: the name first, then the size (text the font
// converts, so an empty size is a type mismatch after the name was set), then the style.
void SetFont(vbide::Property& property, const std::string& name, const std::string& size, const std::string& style) {
    vbide::StdFont font = *property.Object();
    font.Name = name;
    property.SetObject(font);
    font.Size = vb::CDbl(size);
    // The style is searched for the two words, case as written: "Italic Bold" turns both on,
    // "Bold" only the first, and "Regular" holds neither word and so turns both off.
    font.SetBold(style.find("Bold") != std::string::npos);
    font.Italic = style.find("Italic") != std::string::npos;
    property.SetObject(font);
}

}  // namespace

frmMassPropertyUpdater::frmMassPropertyUpdater() : Form("frmMassPropertyUpdater") {
    Design([&] {
        SetCaption("Mass Property Updater");
        SetMaxButton(false);
        // Key preview lets Form_KeyDown see F1 while a field has the focus.
        SetKeyPreview(true);
        Move(0, 0, kMinWidth, kFixedHeight);
        fraProperties.SetCaption("&Mass Property Updater");
        fraProperties.Move(60, 0, 3645, 1635);
        lblProperties.SetCaption("&Properties:");
        lblProperties.Move(120, 255, 975, 195);
        cboProps.SetStyle(forms::vbComboDropdownList);
        cboProps.Move(1140, 210, 2385, 315);
        chkIncludeForm.SetCaption("F&orm Props");
        chkIncludeForm.Move(120, 600, 1335, 255);
        chkApplyProject.SetCaption("App&ly to Project");
        chkApplyProject.Move(1980, 600, 1545, 255);
        lblValue.SetCaption("&Value:");
        lblValue.Move(120, 930, 975, 195);
        txtValue.Move(1140, 885, 2385, 315);
        lblSize.SetCaption("Si&ze:");
        lblSize.Move(120, 1290, 975, 195);
        // Two characters hold whole sizes up to 99.
        txtFontSize.SetMaxLength(2);
        txtFontSize.Move(1140, 1245, 645, 315);
        // Size and style start disabled; cboProps_Click enables them while Font is the chosen
        // property.
        txtFontSize.SetEnabled(false);
        lblStyle.SetCaption("St&yle:");
        lblStyle.Move(1875, 1290, 435, 195);
        cboFontStyle.SetStyle(forms::vbComboDropdownList);
        cboFontStyle.Move(2355, 1245, 1170, 315);
        // SetFont looks for "Bold" and "Italic" in these texts, so rewording them changes what it
        // sets. "Regular" must stay first, because LoadProps and cboProps_Click go back to index 0
        // as the plain style.
        for (const char* style : {"Regular", "Italic", "Bold", "Italic Bold"}) cboFontStyle.AddItem(style);
        cboFontStyle.SetEnabled(false);
        cmdUpdate.SetCaption("&Update");
        cmdUpdate.Move(1380, 1695, 1095, 345);
        cmdClose.SetCaption("&Close");
        cmdClose.SetCancel(true);
        cmdClose.Move(2610, 1695, 1095, 345);
        mnuFile.SetCaption("&File");
        mnuOptions.SetCaption("&Options");
        mnuGeneral.SetCaption("&General");
        mnuFileSep.SetCaption("-");
        mnuExit.SetCaption("E&xit");
        mnuHelp.SetCaption("&Help");
        mnuContents.SetCaption("&Contents...");
        mnuContents.SetShortcut("{F1}");
        mnuHelpSep.SetCaption("-");
        mnuAbout.SetCaption("&About");
    });
    // The handlers are attached after the Design block, once the controls have their starting
    // state.
    cboProps.Click = [this] { cboProps_Click(); };
    chkIncludeForm.Click = [this] { chkIncludeForm_Click(); };
    cmdUpdate.Click = [this] { cmdUpdate_Click(); };
    cmdClose.Click = [this] { vb::Quietly([&] { Unload(); }); };
    mnuExit.Click = [this] { vb::Quietly([&] { Unload(); }); };
    mnuGeneral.Click = [] { vb::Quietly([] { modGeneral::ShowGeneralOptions(); }); };
    mnuAbout.Click = [] { vb::Quietly([] { modGeneral::ShowAbout(); }); };
    mnuContents.Click = [this] { vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), kHelpTopic); }); };
    txtValue.GotFocus = [this] { vb::Quietly([&] { modGeneral::SelectTextOnFocus(*this, txtValue); }); };
    txtFontSize.GotFocus = [this] { vb::Quietly([&] { modGeneral::SelectTextOnFocus(*this, txtFontSize); }); };
    txtFontSize.KeyPress = [](int& keyAscii) { keyAscii = modGeneral::Numbers_Only(keyAscii, true, true); };
}

void frmMassPropertyUpdater::Form_Load() {
    vb::Quietly([&] { mnuAbout.SetCaption(modGeneral::GetAboutCaption()); });
}

void frmMassPropertyUpdater::Form_KeyDown(int& keyCode, int /*shift*/) {
    if (keyCode == kF1) vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), kHelpTopic); });
}

// Gathers names class by class, adds the form's names on request, sorts, then drops repeats.
// Sorting comes before the repeats are removed, and the removal keeps the order, so the result
// needs no second sort.
std::vector<std::string> frmMassPropertyUpdater::GetUniqueProperties(
    const std::shared_ptr<vbide::VBComponent>& objVBComp, bool blnIncludeForm) {
    return vb::Reported(Name(), "GetUniqueProperties", [&] {
        if (!objVBComp) vb::Raise(91);
        auto designer = objVBComp->Designer();
        if (!designer) vb::Raise(91);
        modGeneral::StringArray names;
        std::vector<std::string> classes;
        for (const auto& control : designer->VBControls()) {
            // One control stands for its class: three text boxes and a label add two lists of
            // names, not four. This relies on controls of a class having the same property names.
            if (std::find(classes.begin(), classes.end(), control->ClassName()) != classes.end()) continue;
            classes.push_back(control->ClassName());
            for (const auto& property : control->Properties()) names.push_back(property->Name());
        }
        if (blnIncludeForm) {
            const auto& form = modFormProperties::FormPropertyNames();
            names.insert(names.end(), form.begin(), form.end());
        }
        // The sort takes inclusive bounds, so five names are sorted from 0 to 4. An empty list is
        // left out because its upper bound would be -1.
        if (!names.empty()) modGeneral::QuickInsensitiveSort(names, 0, static_cast<long>(names.size()) - 1);
        std::vector<std::string> unique;
        for (const auto& name : names) {
            if (vb::Trim(name).empty()) continue;
            // The comparison is exact: Left, found on several classes, is kept once, but two
            // spellings that differ in case would both stay.
            if (std::find(unique.begin(), unique.end(), name) == unique.end()) unique.push_back(name);
        }
        return unique;
    });
}

// Shared by LoadProps and the check box. The list is emptied before anything can fail, so an error
// leaves no names of an earlier component behind.
void frmMassPropertyUpdater::FillProperties() {
    vb::Reported(Name(), "LoadProps", [&] {
        cboProps.Clear();
        if (!vbInstance) vb::Raise(91);
        const auto names =
            GetUniqueProperties(vbInstance->SelectedVBComponent(), chkIncludeForm.Value() == forms::vbChecked);
        for (const auto& name : names) cboProps.AddItem(name);
        // The first name is chosen so that an update has a property to work on; an empty list is
        // left without a choice.
        if (cboProps.ListCount() > 0) cboProps.SetListIndex(0);
    });
}

void frmMassPropertyUpdater::LoadProps() {
    vb::Quietly([&] { cboFontStyle.SetListIndex(0); });
    FillProperties();
}

void frmMassPropertyUpdater::chkIncludeForm_Click() {
    Hourglass pointer;
    // The list is built anew, so the property chosen before gives way to the first name.
    FillProperties();
}

// A value typed for one property is cleared when another is chosen, so it cannot be applied there
// by mistake. The steps are separate so that a failure in one does not hold back the others.
void frmMassPropertyUpdater::cboProps_Click() {
    vb::ResumeNext step;
    step([&] { txtValue.SetText(""); });
    step([&] { txtFontSize.SetText(""); });
    step([&] { cboFontStyle.SetListIndex(0); });
    const bool font = cboProps.Text() == "Font";
    step([&] { txtFontSize.SetEnabled(font); });
    step([&] { cboFontStyle.SetEnabled(font); });
}

// Errors are sorted by number and end inside this method, so the caller's loop carries on after a
// refusal. Controls are set in the designer's order up to the first one that refuses.
void frmMassPropertyUpdater::UpdateControlProperty(const std::shared_ptr<vbide::VBComponent>& objVBComp,
                                                   const std::string& strProp, const std::string& strValue,
                                                   const std::string& strSize, const std::string& strStyle) {
    try {
        if (!objVBComp) vb::Raise(91);
        auto designer = objVBComp->Designer();
        if (!designer) vb::Raise(91);
        const bool font = strProp == "Font";
        // Font is an object built from three fields; any other property is given the text of the
        // value field and has to convert it, or raise the error that is told below.
        auto apply = [&](vbide::Property& property) {
            if (font) {
                SetFont(property, strValue, strSize, strStyle);
            } else {
                property.SetValue(strValue);
            }
        };
        // The designer's text is written once for all its controls; what was set before a refusal stays.
        vbide::VBForm::ChangeGroup change(designer);
        try {
            for (const auto& control : designer->VBControls()) {
                // Menus are neither set nor listed as lacking the property.
                if (control->ClassName() == "Menu") continue;
                bool has = false;
                for (const auto& property : control->Properties()) {
                    if (property->Name() != strProp) continue;
                    has = true;
                    apply(*property);
                }
                if (!has) {
                    const std::string name = modVBIDEFunctions::ListedControlName(*control);
                    // A name alone is ambiguous across a project, so there the component goes in
                    // front: Form1.Text1 in a project run, Text1 for a single designer.
                    lacking_.push_back(wholeProject_ ? objVBComp->Name() + "." + name : name);
                }
            }
            // The designer itself comes after its controls, so a control's refusal leaves the
            // designer's own property as it was.
            if (chkIncludeForm.Value() == forms::vbChecked) apply(*designer->Properties().Item(strProp));
        } catch (...) {
            // The group is committed on failure too, so the controls already set keep their value;
            // the error then goes on to the outer handler, which chooses the message.
            change.Commit();
            throw;
        }
        change.Commit();
    } catch (...) {
        const vb::Error e = vb::ToError(std::current_exception());
        switch (e.Number) {
            // A value the property will not take, whether it does not convert (13) or is out of the
            // property's range (380), is the developer's to correct.
            case 13: case 380:
                forms::Refuse("Error setting value for property!", forms::vbOKOnly + forms::vbExclamation);
                // The focus goes back to the value field, whose GotFocus handler selects the text
                // for retyping.
                vb::Quietly([&] { txtValue.SetFocus(); });
                break;
            // A text that needs a record of the companion, which is missing or does not fit the form's
            // references: the form is left as it was, and the developer is told why.
            case vbide::kDesignerFileInvalid:
                forms::Refuse(e.Description, forms::vbOKOnly + forms::vbExclamation);
                break;
            case 50140: case 40198:
                forms::Refuse("Either the file " + (objVBComp ? objVBComp->Name() : std::string()) +
                                  " is readonly or it's checked in within Source Code control.",
                              forms::vbOKOnly + forms::vbExclamation);
                break;
            default:
                break;
        }
    }
}

void frmMassPropertyUpdater::cmdUpdate_Click() {
    vb::Reported(Name(), "cmdUpdate_Click", [&] {
        Hourglass pointer;
        os::DoEvents();
        if (!vbInstance) vb::Raise(91);
        // The fields are copied before the loop, so all components of a run get the same property
        // and value whatever happens to the controls meanwhile.
        const std::string prop = cboProps.Text(), value = txtValue.Text(), size = txtFontSize.Text(),
                          style = cboFontStyle.Text();
        // Both members belong to one run and must be set before the first UpdateControlProperty
        // call; names left from an earlier update would otherwise show up in this one's message.
        lacking_.clear();
        wholeProject_ = chkApplyProject.Value() == forms::vbChecked;
        if (wholeProject_) {
            auto project = vbInstance->ActiveVBProject();
            if (!project) vb::Raise(91);
            for (const auto& component : *project->VBComponents()) {
                if (IsFormLike(*component)) UpdateControlProperty(component, prop, value, size, style);
            }
        } else {
            UpdateControlProperty(vbInstance->SelectedVBComponent(), prop, value, size, style);
        }
        // The position is stored only in the normal state, so a minimized or maximized window does
        // not replace it.
        if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
        os::DoEvents();
        // Every control that has the property took the value; those that have none are named, so that a
        // control left as it was is never passed over in silence.
        if (!lacking_.empty()) {
            forms::MsgBox(prop + " was set on every control that has it; these have no " + prop + ": " +
                              vb::Join(lacking_, ", ") + ".",
                          forms::vbOKOnly + forms::vbInformation);
        }
    });
}

// The height is fixed and the width flexes. The minimum width is applied before the layout,
// because the layout reads Width.
void frmMassPropertyUpdater::Form_Resize() {
    if (WindowState() == forms::vbMinimized) return;
    vb::ResumeNext step;
    step([&] {
        if (Height() != kFixedHeight) SetHeight(kFixedHeight);
    });
    step([&] { KeepMinimumSize(kMinWidth); });
    vb::Quietly([&] { modGeneral::LockRedraw(static_cast<long>(hWnd()), true); });
    step([&] {
        // The offsets reproduce the design at the minimum width: 3840 gives a frame of 3645, lists
        // and value field of 2385, and the project check box at 1980.
        const long frameWidth = Width() - 195;
        fraProperties.SetWidth(frameWidth);
        cboProps.SetWidth(frameWidth - 1260);
        txtValue.SetWidth(frameWidth - 1260);
        chkApplyProject.SetLeft(frameWidth - 1665);
        // The size field takes up the spare width and the style label and list move right with it.
        // At a frame of 3645 it is 645 wide, the label stands at 1140 + 645 + 90 = 1875 and the
        // list at 2355. The order matters, since each position is read from the control placed
        // before it.
        const long sizeWidth = frameWidth - 3000;
        txtFontSize.SetWidth(sizeWidth);
        lblStyle.SetLeft(txtFontSize.Left() + sizeWidth + 90);
        cboFontStyle.SetLeft(lblStyle.Left() + 480);
        cmdClose.SetLeft(Width() - 1230);
        cmdUpdate.SetLeft(Width() - 2460);
    });
    // Redrawing is released outside the layout step, so an error in the layout does not leave the
    // window locked.
    vb::Quietly([&] { modGeneral::LockRedraw(static_cast<long>(hWnd()), false); });
}
