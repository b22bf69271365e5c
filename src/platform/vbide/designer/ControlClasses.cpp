/*
 * Builds the property descriptions a designer needs for each class of control: which properties a
 * class has, their types and defaults, and which are written whatever their value. Small helpers
 * make single properties, list builders join them into the set for a kind of control, and Make
 * turns a set into a sorted ControlClass. BuildTable runs these once for the root designers, the
 * intrinsic controls and the listed OCXs, and ControlClassTable keeps the result for the life of
 * the program. A class outside the table is built on request from its ControlShape and handed out
 * as a shared, constant object. Names are looked up without regard to case.
 */
#include "platform/vbide/designer/ControlClasses.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "platform/vb/Strings.h"
#include "platform/vbide/Conventions.h"

namespace vbide {

namespace {

using T = PropertyType;

// Each entry pairs the stored number with its display name. The property definitions hold only
// spans over these arrays, so the arrays need static storage: the control table outlives every
// function that builds it.
constexpr EnumName kAppearance[] = {{0, "Flat"}, {1, "3D"}};
constexpr EnumName kDragMode[] = {{0, "Manual"}, {1, "Automatic"}};
// Dropping and dragging number their modes differently: 1 is Manual for OLEDropMode but Automatic
// for OLEDragMode, so the two lists cannot be shared.
constexpr EnumName kOLEDropMode[] = {{0, "None"}, {1, "Manual"}, {2, "Automatic"}};
constexpr EnumName kOLEDragMode[] = {{0, "Manual"}, {1, "Automatic"}};
// The numbers jump from 15 to 99, so an entry must be found by its number and not by its position:
// Custom is the seventeenth entry.
constexpr EnumName kMousePointer[] = {{0, "Default"},        {1, "Arrow"},          {2, "Cross"},
                                      {3, "I-Beam"},         {4, "Icon"},           {5, "Size"},
                                      {6, "Size NE SW"},     {7, "Size N S"},       {8, "Size NW SE"},
                                      {9, "Size W E"},       {10, "Up Arrow"},      {11, "Hourglass"},
                                      {12, "No Drop"},       {13, "Arrow and Hourglass"},
                                      {14, "Arrow and Question"}, {15, "Size All"}, {99, "Custom"}};
// BorderStyle has three name lists. The value 1 reads Fixed Single on a form or an ordinary
// control but Solid on a Line or Shape, and only a form goes beyond 1 with window borders such as
// 2, Sizable.
constexpr EnumName kFormBorder[] = {{0, "None"},         {1, "Fixed Single"},       {2, "Sizable"},
                                    {3, "Fixed Dialog"}, {4, "Fixed ToolWindow"},   {5, "Sizable ToolWindow"}};
constexpr EnumName kBorder[] = {{0, "None"}, {1, "Fixed Single"}};
// Center is 2 and Right Justify is 1; the numbers do not run from left to right.
constexpr EnumName kAlignment[] = {{0, "Left Justify"}, {1, "Right Justify"}, {2, "Center"}};
// Style also has a list per kind of control: 1 is Graphical for a button, Simple Combo for a
// ComboBox and Checkbox for a ListBox.
constexpr EnumName kButtonStyle[] = {{0, "Standard"}, {1, "Graphical"}};
constexpr EnumName kScrollBars[] = {{0, "None"}, {1, "Horizontal"}, {2, "Vertical"}, {3, "Both"}};
constexpr EnumName kCheckValue[] = {{0, "Unchecked"}, {1, "Checked"}, {2, "Grayed"}};
constexpr EnumName kComboStyle[] = {{0, "Dropdown Combo"}, {1, "Simple Combo"}, {2, "Dropdown List"}};
constexpr EnumName kListStyle[] = {{0, "Standard"}, {1, "Checkbox"}};
constexpr EnumName kMultiSelect[] = {{0, "None"}, {1, "Simple"}, {2, "Extended"}};
constexpr EnumName kStartUp[] = {{0, "Manual"}, {1, "CenterOwner"}, {2, "CenterScreen"}, {3, "Windows Default"}};
constexpr EnumName kWindowState[] = {{0, "Normal"}, {1, "Minimized"}, {2, "Maximized"}};
constexpr EnumName kScaleMode[] = {{0, "User"},  {1, "Twip"},       {2, "Point"},      {3, "Pixel"},
                                   {4, "Character"}, {5, "Inch"}, {6, "Millimeter"}, {7, "Centimeter"}};
// Transparent is 0 here but 1 in the fill styles, so a default of 1 means Opaque for BackStyle and
// Transparent for FillStyle.
constexpr EnumName kBackStyle[] = {{0, "Transparent"}, {1, "Opaque"}};
constexpr EnumName kDrawStyle[] = {{0, "Solid"},     {1, "Dash"},         {2, "Dot"},         {3, "Dash-Dot"},
                                   {4, "Dash-Dot-Dot"}, {5, "Transparent"}, {6, "Inside Solid"}};
constexpr EnumName kFillStyle[] = {{0, "Solid"},          {1, "Transparent"},   {2, "Horizontal Line"},
                                   {3, "Vertical Line"},  {4, "Upward Diagonal"}, {5, "Downward Diagonal"},
                                   {6, "Cross"},          {7, "Diagonal Cross"}};
// The same patterns as the draw styles but numbered one higher, because 0 is Transparent here:
// Dash is 2 for a Line's border and 1 for DrawStyle.
constexpr EnumName kLineBorder[] = {{0, "Transparent"}, {1, "Solid"},        {2, "Dash"},        {3, "Dot"},
                                    {4, "Dash-Dot"},    {5, "Dash-Dot-Dot"}, {6, "Inside Solid"}};
constexpr EnumName kShape[] = {{0, "Rectangle"}, {1, "Square"}, {2, "Oval"},
                               {3, "Circle"},    {4, "Rounded Rectangle"}, {5, "Rounded Square"}};
constexpr EnumName kAlign[] = {{0, "None"}, {1, "Align Top"}, {2, "Align Bottom"}, {3, "Align Left"}, {4, "Align Right"}};
constexpr EnumName kNegotiate[] = {{0, "None"}, {1, "Left"}, {2, "Middle"}, {3, "Right"}};
constexpr EnumName kLinkMode[] = {{0, "None"}, {1, "Automatic"}, {2, "Manual"}, {3, "Notify"}};
// A form can only be the source of a link, so 1 means Source for it, where the same property of a
// TextBox or Label reads Automatic.
constexpr EnumName kFormLinkMode[] = {{0, "None"}, {1, "Source"}};

// A system colour as the designer files hold it: a negative 32-bit number (&H8000000F& = -2147483633).
constexpr long SystemColor(unsigned v) { return static_cast<long>(static_cast<std::int32_t>(v)); }

// The step through a 32-bit signed number matters where long has 64 bits: 0x80000005 must become
// -2147483643, and a direct cast would give the positive 2147483653 there.
constexpr long kButtonFace = SystemColor(0x8000000Fu);
constexpr long kWindow = SystemColor(0x80000005u);
constexpr long kWindowText = SystemColor(0x80000008u);
constexpr long kButtonText = SystemColor(0x80000012u);
constexpr long kAppWorkspace = SystemColor(0x8000000Cu);
// A plain colour without the high bit, so it needs no SystemColor and stays positive.
constexpr long kMaskColor = 0x00C0C0C0;

// The makers below fill a PropertyDef by position: name, type, default, enum names, and last
// whether the property is written even at its default. The extender and object marks are not given
// here; the builders that need them set them afterwards.
PropertyDef S(std::string name, std::string def = {}) { return {std::move(name), T::String, PropertyValue(def), {}, false}; }
PropertyDef B(std::string name, bool def) { return {std::move(name), T::Boolean, PropertyValue(def), {}, false}; }
PropertyDef L(std::string name, long def = 0) { return {std::move(name), T::Long, PropertyValue(def), {}, false}; }
PropertyDef I(std::string name, long def = 0) { return {std::move(name), T::Integer, PropertyValue(def), {}, false}; }
// The span is kept, not copied, so names must refer to an array that lives as long as the
// definition, as the constants above do.
PropertyDef E(std::string name, long def, std::span<const EnumName> names) {
    return {std::move(name), T::Enum, PropertyValue(def), names, false};
}
PropertyDef C(std::string name, long def) { return {std::move(name), T::Color, PropertyValue(def), {}, false}; }
// The default is an empty string, so a picture that is not set compares as text. The List and
// ItemData properties of the list controls are declared with this maker too.
PropertyDef P(std::string name) { return {std::move(name), T::Picture, PropertyValue(std::string()), {}, false}; }
// A font has a default-constructed value instead of an empty string or a zero.
PropertyDef F() { return {"Font", T::Font, PropertyValue(), {}, false}; }
PropertyDef Sng(std::string name) { return {std::move(name), T::Single, PropertyValue(0.0), {}, false}; }
// Left, Top, Width, Height and the like: written even when 0.
PropertyDef Geo(std::string name) { return {std::move(name), T::Single, PropertyValue(0.0), {}, true}; }
// Works on its own copy, so it can wrap any maker. Always(I("TabIndex")) yields a TabIndex that is
// written even when it is 0, a meaningful first place in the tab order.
PropertyDef Always(PropertyDef def) {
    def.alwaysWritten = true;
    return def;
}

using Defs = std::initializer_list<PropertyDef>;

// An object the extender gives: the container, the designer.
PropertyDef Obj(std::string name) {
    // The value is left default-constructed and the type Raw, since an object has no text or
    // number to hold. Both marks are set together, so a reader of the table can tell Container and
    // Parent from ordinary properties.
    PropertyDef def{std::move(name), T::Raw, PropertyValue(), {}, false};
    def.extender = def.object = true;
    return def;
}

// Extender properties that every intrinsic control on a form has.
std::vector<PropertyDef> Placed(Defs own, bool tabStop = true, bool geometry = true) {
    // Index defaults to -1 because 0 is a real index, the usual first element of a control array,
    // and has to differ from the default. Of the entries made here only Container and Parent carry
    // the extender mark; the rest count as the intrinsic control's own.
    std::vector<PropertyDef> v = {I("Index", -1), S("Tag"), B("Visible", true), Obj("Container"), Obj("Parent")};
    if (geometry) {
        v.push_back(Geo("Left"));
        v.push_back(Geo("Top"));
        v.push_back(Geo("Width"));
        v.push_back(Geo("Height"));
    }
    if (tabStop) v.push_back(B("TabStop", true));
    // The order of appending has no effect on the finished class, because Make sorts the whole
    // list. Duplicates are not removed, so a control's own list must not repeat a name added here.
    v.insert(v.end(), own.begin(), own.end());
    return v;
}

// Appends to an already built list, for controls that share everything but a property or two. It
// does not look for a name that is already present.
std::vector<PropertyDef> With(std::vector<PropertyDef> v, Defs more) {
    v.insert(v.end(), more.begin(), more.end());
    return v;
}

// Built on the first call and then shared. It must return a reference to one vector: Intrinsic
// takes begin() from one call and end() from another, and with a copy per call these would belong
// to different vectors.
const std::vector<PropertyDef>& CommonDefs() {
    static const std::vector<PropertyDef> common = {
        E("DragMode", 0, kDragMode), P("DragIcon"), B("Enabled", true), L("HelpContextID"),
        P("MouseIcon"), E("MousePointer", 0, kMousePointer), E("OLEDropMode", 0, kOLEDropMode),
        B("RightToLeft", false), S("ToolTipText"), L("WhatsThisHelpID"), F()};
    return common;
}

// The two flags are separate because a control can have a place in the tab order without being a
// stop in it: a Label passes false for tabStop and still gets a TabIndex. Data passes false for
// both.
std::vector<PropertyDef> Intrinsic(Defs own, bool tabStop = true, bool tabIndex = true) {
    auto v = Placed(own, tabStop);
    if (tabIndex) v.push_back(Always(I("TabIndex")));
    v.insert(v.end(), CommonDefs().begin(), CommonDefs().end());
    return v;
}

// Properties of a root designer (form, user control, property page, ...).
std::vector<PropertyDef> RootDefs(Defs own) {
    // A root designer has Client measures in place of Left, Top, Width and Height, and they are
    // written even when 0. It gets no Index, Container or Parent, as it does not sit on another
    // designer.
    std::vector<PropertyDef> v = {S("Caption"),          Always(Sng("ClientHeight")), Always(Sng("ClientLeft")),
                                  Always(Sng("ClientTop")), Always(Sng("ClientWidth")),
                                  B("Enabled", true),    L("HelpContextID"),         P("MouseIcon"),
                                  E("MousePointer", 0, kMousePointer), E("OLEDropMode", 0, kOLEDropMode),
                                  B("RightToLeft", false), S("Tag"),                 F()};
    v.insert(v.end(), own.begin(), own.end());
    return v;
}

std::vector<PropertyDef> Drawing() {
    // The drawing surface shared by the form, the picture box and the three user-made designers.
    // ScaleHeight and ScaleWidth are written whatever their value, while ScaleLeft and ScaleTop
    // may be left out at 0. The callers append this to a finished class and so must sort again.
    return {B("AutoRedraw", false), B("ClipControls", true), L("DrawMode", 13), E("DrawStyle", 0, kDrawStyle),
            L("DrawWidth", 1), C("FillColor", 0), E("FillStyle", 1, kFillStyle), B("FontTransparent", true),
            B("HasDC", true), P("Picture"), Always(Sng("ScaleHeight")), Sng("ScaleLeft"),
            E("ScaleMode", 1, kScaleMode), Sng("ScaleTop"), Always(Sng("ScaleWidth"))};
}

// The extender properties the container gives a control of that shape (other than an intrinsic one):
// every control has a name, an index, a place, a tag, a container and a parent; one visible at run
// time a size, Visible, help ids, a tool tip and drag settings; one in the tab order a TabIndex; one
// that takes the focus a TabStop and CausesValidation.
std::vector<PropertyDef> Extender(const ControlShape& shape) {
    // These six are given to every shape, a control that is invisible at run time included: it
    // still has a place on the designer, but no size.
    std::vector<PropertyDef> v = {I("Index", -1), Geo("Left"), S("Tag"), Geo("Top"), Obj("Container"), Obj("Parent")};
    if (shape.visible) {
        // The elements of an initializer list are constant, so the loop takes each one by value
        // and then moves that copy into the list.
        for (PropertyDef d : {P("DragIcon"), E("DragMode", 0, kDragMode), Geo("Height"), L("HelpContextID"),
                              S("ToolTipText"), B("Visible", true), L("WhatsThisHelpID"), Geo("Width")})
            v.push_back(std::move(d));
    }
    if (shape.tabIndex) v.push_back(Always(I("TabIndex")));
    if (shape.tabStop) {
        v.push_back(B("TabStop", true));
        v.push_back(B("CausesValidation", true));
    }
    // Marks everything gathered so far. A property that a caller appends after this call, such as
    // Enabled or Caption, stays unmarked and counts as the control's own.
    for (auto& d : v) d.extender = true;
    return v;
}

std::vector<PropertyDef> Sorted(std::vector<PropertyDef> v) {
    // The sort ignores case and is stable. Should two entries have the same name, the one added
    // first stays first, and that is the one Find returns.
    std::stable_sort(v.begin(), v.end(), [](const PropertyDef& a, const PropertyDef& b) {
        return vb::StrComp(a.name, b.name, vb::CompareMethod::Text) < 0;
    });
    return v;
}

// Every class passes through here, so the properties are sorted and hasTabIndex agrees with them
// on return. Code that adds properties later has to restore both itself.
ControlClass Make(std::string progId, std::string stem, vbext_ControlType kind, std::vector<PropertyDef> props) {
    ControlClass c;
    c.progId = std::move(progId);
    // Takes the part after the last dot: "VB.CommandButton" gives "CommandButton". Without a dot,
    // rfind answers npos, npos + 1 wraps to 0, and the whole id is used.
    c.className = c.progId.substr(c.progId.rfind('.') + 1);
    c.nameStem = std::move(stem);
    c.controlType = kind;
    // A search that may only match at position 0, which makes it a prefix test. Unlike the name
    // lookups it is case-sensitive.
    c.intrinsic = c.progId.rfind("VB.", 0) == 0;
    c.properties = Sorted(std::move(props));
    // Must follow the assignment of the properties, because Find searches them.
    c.hasTabIndex = c.Find("TabIndex") != nullptr;
    return c;
}

ControlClass Sized(ControlClass c, double width, double height) {
    c.width = width;
    c.height = height;
    return c;
}

// Lookups go by progId and take the first match, so the order of the groups matters only if an id
// occurs twice. Classes not passed through Sized keep the size a ControlClass starts with.
std::vector<ControlClass> BuildTable() {
    std::vector<ControlClass> t;
    auto add = [&](ControlClass c) { t.push_back(std::move(c)); };
    const auto St = vbext_ct_Standard;
    const auto Co = vbext_ct_Container;
    const auto Li = vbext_ct_Light;

    // Root designers.
    {
        auto form = Make("VB.Form", "Form", Co,
                         RootDefs({E("Appearance", 1, kAppearance), C("BackColor", kButtonFace),
                                             E("BorderStyle", 2, kFormBorder), B("ControlBox", true),
                                             C("ForeColor", kButtonText), P("Icon"), B("KeyPreview", false),
                                             E("LinkMode", 0, kFormLinkMode), S("LinkTopic"),
                                             B("MaxButton", true), B("MDIChild", false), B("MinButton", true),
                                             B("Moveable", true), B("NegotiateMenus", true), P("Palette"),
                                             L("PaletteMode", 0), B("ShowInTaskbar", true),
                                             E("StartUpPosition", 0, kStartUp), B("Visible", true),
                                             B("WhatsThisButton", false), B("WhatsThisHelp", false),
                                             E("WindowState", 0, kWindowState)}));
        for (auto& d : Drawing()) form.properties.push_back(d);
        // Make sorted the list before the drawing properties were appended, so it is sorted a
        // second time.
        form.properties = Sorted(std::move(form.properties));
        form.root = true;
        // The flag belongs to classes with a Caption; TextBox and ComboBox, which have a Text and
        // no Caption, set textIsName instead. The three designers built in the loop below have a
        // Caption from RootDefs but leave the flag unset.
        form.captionIsName = true;
        add(form);
        // An MDI form does not take the Drawing set, so it lists Picture itself and needs no
        // second sort. Its ScrollBars is a Boolean, whereas a TextBox has a choice of four values
        // under the same name.
        auto mdi = Make("VB.MDIForm", "MDIForm", Co,
                        RootDefs({E("Appearance", 1, kAppearance), B("AutoShowChildren", true),
                                  C("BackColor", kAppWorkspace), P("Icon"), E("LinkMode", 0, kFormLinkMode),
                                  S("LinkTopic"), B("Moveable", true), B("NegotiateToolbars", true), P("Picture"),
                                  B("ScrollBars", true), E("StartUpPosition", 0, kStartUp), B("Visible", true),
                                  B("WhatsThisHelp", false), E("WindowState", 0, kWindowState)}));
        mdi.root = true;
        mdi.captionIsName = true;
        add(mdi);
        // The three share one property list and differ only in their id. Their name stem is empty,
        // and their BorderStyle starts at 0, None, where a form's starts at 2, Sizable.
        for (const char* id : {"VB.UserControl", "VB.PropertyPage", "VB.UserDocument"}) {
            auto uc = Make(id, "", Co,
                           RootDefs({E("Appearance", 1, kAppearance), C("BackColor", kButtonFace),
                                     E("BackStyle", 1, kBackStyle), E("BorderStyle", 0, kBorder),
                                     C("ForeColor", kButtonText), B("KeyPreview", false), P("ToolboxBitmap")}));
            for (auto& d : Drawing()) uc.properties.push_back(d);
            uc.properties = Sorted(std::move(uc.properties));
            uc.root = true;
            add(uc);
        }
    }

    // Intrinsic controls.
    auto button = Make("VB.CommandButton", "Command", St,
                       Intrinsic({E("Appearance", 1, kAppearance), C("BackColor", kButtonFace), B("Cancel", false),
                                  S("Caption"), B("CausesValidation", true), B("Default", false),
                                  P("DisabledPicture"), P("DownPicture"), C("MaskColor", kMaskColor), P("Picture"),
                                  E("Style", 0, kButtonStyle), B("UseMaskColor", false)}));
    button.captionIsName = true;
    add(Sized(button, 1215, 495));

    auto text = Make("VB.TextBox", "Text", St,
                     Intrinsic({E("Alignment", 0, kAlignment), E("Appearance", 1, kAppearance),
                                C("BackColor", kWindow), E("BorderStyle", 1, kBorder), B("CausesValidation", true),
                                S("DataField"), S("DataMember"), S("DataSource"), C("ForeColor", kWindowText),
                                B("HideSelection", true), S("LinkItem"), E("LinkMode", 0, kLinkMode), I("LinkTimeout", 50),
                                S("LinkTopic"), B("Locked", false), L("MaxLength", 0), B("MultiLine", false),
                                E("OLEDragMode", 0, kOLEDragMode), S("PasswordChar"), E("ScrollBars", 0, kScrollBars),
                                S("Text")}));
    text.textIsName = true;
    add(Sized(text, 1215, 495));

    auto label = Make("VB.Label", "Label", Li,
                      Intrinsic({E("Alignment", 0, kAlignment), E("Appearance", 1, kAppearance), B("AutoSize", false),
                                 C("BackColor", kButtonFace), E("BackStyle", 1, kBackStyle),
                                 E("BorderStyle", 0, kBorder), S("Caption"), S("DataField"), S("DataMember"),
                                 S("DataSource"), C("ForeColor", kButtonText), S("LinkItem"),
                                 E("LinkMode", 0, kLinkMode), I("LinkTimeout", 50), S("LinkTopic"),
                                 B("UseMnemonic", true), B("WordWrap", false)},
                                false));
    label.captionIsName = true;
    add(Sized(label, 1215, 495));

    // A named initializer list keeps its elements alive as long as the variable, so both calls
    // below can read it. The builders copy the elements out, and nothing may hold on to the list
    // after this function.
    Defs checkOwn = {E("Alignment", 0, kAlignment), E("Appearance", 1, kAppearance), C("BackColor", kButtonFace),
                     S("Caption"), B("CausesValidation", true), P("DisabledPicture"), P("DownPicture"),
                     C("ForeColor", kButtonText), C("MaskColor", kMaskColor), P("Picture"),
                     E("Style", 0, kButtonStyle), B("UseMaskColor", false)};
    // Value is added apart from the shared list because its type differs: a check box has three
    // states, 0 to 2, and an option button is a Boolean.
    auto check = Make("VB.CheckBox", "Check", St, With(Intrinsic(checkOwn), {E("Value", 0, kCheckValue)}));
    check.captionIsName = true;
    add(Sized(check, 1215, 495));
    auto option = Make("VB.OptionButton", "Option", St, With(Intrinsic(checkOwn), {B("Value", false)}));
    option.captionIsName = true;
    add(Sized(option, 1215, 495));

    auto combo = Make("VB.ComboBox", "Combo", St,
                      Intrinsic({E("Appearance", 1, kAppearance), C("BackColor", kWindow),
                                 B("CausesValidation", true), S("DataField"), S("DataMember"), S("DataSource"),
                                 C("ForeColor", kWindowText), B("IntegralHeight", true), P("ItemData"), P("List"),
                                 B("Locked", false), E("OLEDragMode", 0, kOLEDragMode), B("Sorted", false),
                                 E("Style", 0, kComboStyle), S("Text")}));
    combo.textIsName = true;
    add(Sized(combo, 1215, 315));

    add(Sized(Make("VB.ListBox", "List", St,
                   Intrinsic({E("Appearance", 1, kAppearance), C("BackColor", kWindow), B("CausesValidation", true),
                              L("Columns", 0), S("DataField"), S("DataMember"), S("DataSource"),
                              C("ForeColor", kWindowText), B("IntegralHeight", true), P("ItemData"), P("List"),
                              E("MultiSelect", 0, kMultiSelect), E("OLEDragMode", 0, kOLEDragMode), B("Sorted", false),
                              E("Style", 0, kListStyle)})),
              1215, 450));

    auto frame = Make("VB.Frame", "Frame", Co,
                      Intrinsic({E("Appearance", 1, kAppearance), C("BackColor", kButtonFace),
                                 E("BorderStyle", 1, kBorder), S("Caption"), B("ClipControls", true),
                                 C("ForeColor", kButtonText)},
                                false));
    frame.captionIsName = true;
    add(Sized(frame, 1215, 1095));

    {
        auto picture = Make("VB.PictureBox", "Picture", Co,
                            Intrinsic({E("Align", 0, kAlign), E("Appearance", 1, kAppearance), B("AutoSize", false),
                                       C("BackColor", kButtonFace), E("BorderStyle", 1, kBorder),
                                       B("CausesValidation", true), S("DataField"), S("DataMember"),
                                       S("DataSource"), C("ForeColor", kButtonText), S("LinkItem"),
                                       E("LinkMode", 0, kLinkMode), I("LinkTimeout", 50), S("LinkTopic"),
                                       B("Negotiate", false), E("OLEDragMode", 0, kOLEDragMode)}));
        // Picture reaches this class through the drawing set, which is why the list above does not
        // name it; naming it there too would give two entries.
        for (auto& d : Drawing()) picture.properties.push_back(d);
        picture.properties = Sorted(std::move(picture.properties));
        add(Sized(picture, 1215, 1095));
    }

    // Both scroll bars use the same properties, and only the default size is turned: 1215 by 255
    // against 255 by 1215. Max starts at 32767, the top of a 16-bit Integer.
    Defs scrollOwn = {B("CausesValidation", true), I("LargeChange", 1), I("Max", 32767), I("Min", 0),
                      I("SmallChange", 1), I("Value", 0)};
    add(Sized(Make("VB.HScrollBar", "HScroll", St, Intrinsic(scrollOwn)), 1215, 255));
    add(Sized(Make("VB.VScrollBar", "VScroll", St, Intrinsic(scrollOwn)), 255, 1215));

    add(Sized(Make("VB.DriveListBox", "Drive", St,
                   Intrinsic({E("Appearance", 1, kAppearance), C("BackColor", kWindow), B("CausesValidation", true),
                              C("ForeColor", kWindowText)})),
              1215, 315));
    add(Sized(Make("VB.DirListBox", "Dir", St,
                   Intrinsic({E("Appearance", 1, kAppearance), C("BackColor", kWindow), B("CausesValidation", true),
                              C("ForeColor", kWindowText), E("OLEDragMode", 0, kOLEDragMode)})),
              1215, 1215));
    add(Sized(Make("VB.FileListBox", "File", St,
                   Intrinsic({E("Appearance", 1, kAppearance), B("Archive", true), C("BackColor", kWindow),
                              B("CausesValidation", true), C("ForeColor", kWindowText), B("Hidden", false),
                              E("MultiSelect", 0, kMultiSelect), B("Normal", true), E("OLEDragMode", 0, kOLEDragMode),
                              S("Pattern", "*.*"), B("ReadOnly", true), B("System", false)})),
              1215, 1215));

    {
        // Written out in full instead of using Placed, which would add Visible, Width and Height.
        // A timer has a position on the designer, but neither a size nor a Visible property.
        auto timer = Make("VB.Timer", "Timer", Li,
                          {I("Index", -1), B("Enabled", true), L("Interval", 0), Geo("Left"), S("Tag"), Geo("Top"),
                           Obj("Container"), Obj("Parent")});
        timer.invisibleAtRunTime = true;
        add(timer);
    }
    // Uses Placed and names its mouse and drag properties itself, because Intrinsic would also
    // bring TabIndex, Font, HelpContextID and RightToLeft, which an Image does not have.
    add(Sized(Make("VB.Image", "Image", Li,
                   Placed({E("Appearance", 1, kAppearance), E("BorderStyle", 0, kBorder), S("DataField"),
                           S("DataMember"), S("DataSource"), P("DragIcon"), E("DragMode", 0, kDragMode),
                           B("Enabled", true), P("MouseIcon"), E("MousePointer", 0, kMousePointer),
                           E("OLEDragMode", 0, kOLEDragMode), E("OLEDropMode", 0, kOLEDropMode), P("Picture"),
                           B("Stretch", false), S("ToolTipText"), L("WhatsThisHelpID")},
                          false)),
              1215, 1215));
    // A line is placed by its two end points, so it has X1, Y1, X2 and Y2 in place of Left, Top,
    // Width and Height, and no default size.
    add(Make("VB.Line", "Line", Li,
             {I("Index", -1), S("Tag"), B("Visible", true), Obj("Container"), Obj("Parent"), C("BorderColor", kWindowText),
              E("BorderStyle", 1, kLineBorder), I("BorderWidth", 1), L("DrawMode", 13), Geo("X1"), Geo("X2"),
              Geo("Y1"), Geo("Y2")}));
    add(Sized(Make("VB.Shape", "Shape", Li,
                   Placed({C("BackColor", kWindow), E("BackStyle", 0, kBackStyle), C("BorderColor", kWindowText),
                           E("BorderStyle", 1, kLineBorder), I("BorderWidth", 1), L("DrawMode", 13), C("FillColor", 0),
                           E("FillStyle", 1, kFillStyle), E("Shape", 0, kShape)},
                          false)),
              1215, 1215));
    {
        auto data = Make("VB.Data", "Data", St,
                         Intrinsic({E("Appearance", 1, kAppearance), C("BackColor", kWindow), S("Caption"),
                                    S("Connect", "Access"), S("DatabaseName"), C("ForeColor", kWindowText),
                                    S("RecordSource")},
                                   false, false));
        data.captionIsName = true;
        add(Sized(data, 1215, 345));
    }
    add(Sized(Make("VB.OLE", "OLE", St,
                   Intrinsic({E("Appearance", 1, kAppearance), C("BackColor", kButtonFace),
                              E("BorderStyle", 1, kBorder), B("CausesValidation", true), S("Class"),
                              C("ForeColor", kButtonText), S("SourceDoc"), S("SourceItem")})),
              1215, 1215));
    {
        // A menu has no place, Container or Parent. Its Caption is written even when empty.
        // Shortcut is spelled out by position because the only maker of a Raw property, Obj, would
        // mark it as an object of the extender.
        auto menu = Make("VB.Menu", "Menu", Li,
                         {Always(S("Caption")), B("Checked", false), B("Enabled", true), L("HelpContextID"),
                          I("Index", -1), E("NegotiatePosition", 0, kNegotiate),
                          {"Shortcut", T::Raw, PropertyValue(std::string()), {}, false}, S("Tag"), B("Visible", true),
                          B("WindowList", false)});
        menu.menu = true;
        menu.captionIsName = true;
        add(menu);
    }

    // Common controls and other OCXs the tools meet. A library's older name is an alias of the same class.
    struct OcxEntry {
        const char* progId;
        const char* stem;
        vbext_ControlType kind;
        bool visible;
        double width, height;
    };
    // The rows that are not visible have size 0 by 0. Both library names of a control get a full
    // row and become separate classes, so a lookup by either id succeeds and keeps the id the
    // designer file uses.
    const OcxEntry ocx[] = {
        {"MSComctlLib.ListView", "ListView", St, true, 2415, 1815},
        {"MSComctlLib.TreeView", "TreeView", St, true, 2415, 1815},
        {"MSComctlLib.Toolbar", "Toolbar", Co, true, 4680, 420},
        {"MSComctlLib.StatusBar", "StatusBar", St, true, 4680, 375},
        {"MSComctlLib.ProgressBar", "ProgressBar", St, true, 2415, 375},
        {"MSComctlLib.Slider", "Slider", St, true, 2415, 615},
        {"MSComctlLib.TabStrip", "TabStrip", St, true, 2415, 1815},
        {"MSComctlLib.ImageCombo", "ImageCombo", St, true, 2415, 330},
        {"MSComctlLib.ImageList", "ImageList", Li, false, 0, 0},
        {"ComctlLib.ListView", "ListView", St, true, 2415, 1815},
        {"ComctlLib.TreeView", "TreeView", St, true, 2415, 1815},
        {"ComctlLib.Toolbar", "Toolbar", Co, true, 4680, 420},
        {"ComctlLib.StatusBar", "StatusBar", St, true, 4680, 375},
        {"ComctlLib.ProgressBar", "ProgressBar", St, true, 2415, 375},
        {"ComctlLib.TabStrip", "TabStrip", St, true, 2415, 1815},
        {"ComctlLib.ImageList", "ImageList", Li, false, 0, 0},
        {"MSComCtl2.DTPicker", "DTPicker", St, true, 2415, 375},
        {"TabDlg.SSTab", "SSTab", Co, true, 4695, 2775},
        {"MSComDlg.CommonDialog", "CommonDialog", Li, false, 0, 0},
        {"RichTextLib.RichTextBox", "RichTextBox", St, true, 2415, 1815},
        {"MSFlexGridLib.MSFlexGrid", "MSFlexGrid", St, true, 2415, 1815},
        {"InetCtlsObjects.Inet", "Inet", Li, false, 0, 0},
        {"MSWinsockLib.Winsock", "Winsock", Li, false, 0, 0},
    };
    for (const OcxEntry& e : ocx) {
        // One visible flag fills the first three flags of the shape. A Toolbar row thus gets a
        // size, TabIndex, TabStop and CausesValidation, while an ImageList row is left with Index,
        // Left, Tag, Top, Container and Parent.
        auto props = Extender({e.visible, e.visible, e.visible, e.kind == Co});
        // Added after Extender has set its marks, so Enabled counts as the control's own property.
        if (e.visible) props.push_back(B("Enabled", true));
        auto c = Make(e.progId, e.stem, e.kind, std::move(props));
        c.intrinsic = false;
        c.invisibleAtRunTime = !e.visible;
        add(Sized(std::move(c), e.width, e.height));
    }
    return t;
}

}  // namespace

// Goes through the list from the start and ignores case, so it does not depend on the sort order.
// The pointer leads into this object's own vector: it ends with the object or with any change to
// its properties, and a copy of the class needs a new search. Null means there is no such
// property.
const PropertyDef* ControlClass::Find(std::string_view name) const {
    for (const auto& p : properties) {
        if (vb::StrComp(p.name, name, vb::CompareMethod::Text) == 0) return &p;
    }
    return nullptr;
}

std::span<const ControlClass> ControlClassTable() {
    // Initialised once, on first use, and never changed afterwards. Spans and pointers into it
    // therefore stay valid until the program ends.
    static const std::vector<ControlClass> table = BuildTable();
    return table;
}

// Null tells the caller that the id is not in the table, in which case a class can be made from
// the control's shape. The result points into the static table and must not be freed.
const ControlClass* FindControlClass(std::string_view progId) {
    for (const ControlClass& c : ControlClassTable()) {
        if (vb::StrComp(c.progId, progId, vb::CompareMethod::Text) == 0) return &c;
    }
    return nullptr;
}

namespace {

ControlClass MakeShaped(std::string_view progId, const ControlShape& shape, std::vector<PropertyDef> props) {
    const std::string id(progId);
    // The name stem is the part of the id after the last dot, as className is: "MSForms.Label"
    // gives "Label". The kind is either container or standard; a shape never leads to the light
    // kind.
    const std::string stem = id.substr(id.rfind('.') + 1);
    ControlClass c = Make(id, stem, shape.container ? vbext_ct_Container : vbext_ct_Standard, std::move(props));
    c.invisibleAtRunTime = !shape.visible;
    return c;
}

// The Forms 2.0 controls (FM20.DLL) that show a caption. Their blocks write the caption only when it is
// not empty, as every Forms 2.0 property is written only when it differs from its default; the control
// has the property all the same.
constexpr std::string_view kForms2Captioned[] = {"MSForms.Label", "MSForms.CommandButton", "MSForms.Frame",
                                                 "MSForms.CheckBox", "MSForms.OptionButton", "MSForms.ToggleButton"};

std::vector<PropertyDef> OcxProperties(std::string_view progId, const ControlShape& shape) {
    std::vector<PropertyDef> props = Extender(shape);
    // The whole id is compared, so one with a version at its end, such as "MSForms.Label.1", does
    // not match. Caption is added after Extender and stays without the extender mark.
    for (std::string_view captioned : kForms2Captioned)
        if (vb::StrComp(captioned, progId, vb::CompareMethod::Text) == 0) props.push_back(S("Caption"));
    return props;
}

}  // namespace

std::shared_ptr<const ControlClass> MakeOcxClass(std::string_view progId, const ControlShape& shape) {
    ControlClass c = MakeShaped(progId, shape, OcxProperties(progId, shape));
    // A control that is invisible at run time has no Width or Height property either, so it keeps
    // the size a ControlClass starts with.
    if (shape.visible) {
        c.width = Conventions::kNewOcxWidth;
        c.height = Conventions::kNewOcxHeight;
    }
    return std::make_shared<const ControlClass>(std::move(c));
}

// Works on a copy, since the class given may be an entry of the shared table. The class must not
// have a TabIndex yet: none is looked for here, and a second entry would be appended beside the
// first.
std::shared_ptr<const ControlClass> WithTabIndex(const ControlClass& c) {
    ControlClass out = c;
    PropertyDef tabIndex = Always(I("TabIndex"));
    // Extender sets this mark on its whole list, but this entry is made outside it and has to be
    // marked by hand. The new sort and hasTabIndex then restore what Make had set up.
    tabIndex.extender = true;
    out.properties.push_back(std::move(tabIndex));
    out.properties = Sorted(std::move(out.properties));
    out.hasTabIndex = true;
    return std::make_shared<const ControlClass>(std::move(out));
}

// The declared list is taken by value because the names and defaults are moved out of it. Extender
// properties come first and win over declared ones of the same name.
std::shared_ptr<const ControlClass> MakeUserControlClass(std::string_view progId, const ControlShape& shape,
                                                         std::vector<DeclaredProperty> declared, double width,
                                                         double height) {
    std::vector<PropertyDef> props = Extender(shape);
    for (DeclaredProperty& d : declared) {
        // The list searched grows with the loop, so it covers the extender's names as well as
        // those declared earlier. With a visible shape a declared "visible" is dropped; with an
        // invisible one the extender gives no Visible, and the declared one stays.
        const bool taken = std::any_of(props.begin(), props.end(), [&](const PropertyDef& p) {
            return vb::StrComp(p.name, d.name, vb::CompareMethod::Text) == 0;
        });
        if (taken) continue;  // the extender's, or declared twice
        // When the default is not known, a value cannot be recognised as the default and left out,
        // so the property is marked as always written. Declared properties carry no enum names.
        PropertyDef def{std::move(d.name), d.type, std::move(d.defaultValue), {}, !d.knownDefault};
        props.push_back(std::move(def));
    }
    ControlClass c = MakeShaped(progId, shape, std::move(props));
    // Make judges by the prefix alone, so a project named VB would turn its "VB.Meter" into an
    // intrinsic control. The mark is cleared here because a user control never is one.
    c.intrinsic = false;
    if (shape.visible) {
        c.width = width;
        c.height = height;
    }
    return std::make_shared<const ControlClass>(std::move(c));
}

}  // namespace vbide
