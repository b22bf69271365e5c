// The IDE's own command bars, in the order (and so with the index numbers) of the IDE's list. This
// table is the one place that fixes them: the names come from the IDE's string table, the positions of
// the context menus are laid out so that 15 is "Code Window", 21 "Controls" and 30 to 32 the project
// window's popups; the menus of the menu bar follow at 34 onwards and are reached by name ("Add-Ins",
// "Window").
#include <span>
#include <string_view>

#include "platform/vbide/CommandBars.h"

namespace vbide {

namespace {

// A row of the table of bars below. The views own no text: they point into the constant arrays and
// literals of this file, which live as long as the program, and CreateIdeCommandBars copies what
// it needs into std::string.
struct BuiltInBar {
    std::string_view name;
    MsoBarType type;
    // Copied to the bar's visible_. "Standard" is the one row that sets it; the other toolbars and
    // the context menus start hidden.
    bool visible;
    // The order here is the order of the controls on the bar and of their ids. An empty list ({})
    // still gives a bar, one without controls, so it keeps its place in the numbering.
    std::span<const std::string_view> controls;
};

// Built-in control ids start here; each control gets the next one.
constexpr long kFirstBuiltInId = 30000;

// The first captions to get ids: 19 of them, 30000 to 30018, so "Start" here is 30011. Adding or
// removing one shifts the id of every built-in control made after it.
constexpr std::string_view kStandard[] = {
    "Add Standard EXE Project", "Add Form", "Menu Editor", "Open Project", "Save Project", "Cut", "Copy", "Paste",
    "Find", "Undo", "Redo", "Start", "Break", "End", "Project Explorer", "Properties Window", "Form Layout Window",
    "Object Browser", "Toolbox"};
// These belong to the toolbar "Edit", index 3; the menu of the same name takes kEditMenu. A lookup
// by the name "Edit" stops at the first bar so called, which is this toolbar.
constexpr std::string_view kEditBar[] = {"List Properties/Methods", "List Constants", "Quick Info", "Parameter Info",
                                         "Complete Word", "Indent", "Outdent", "Toggle Breakpoint", "Comment Block",
                                         "Uncomment Block", "Toggle Bookmark"};
// Ids are counted per control, not per command: "Start" is 30030 here and 30011 on "Standard".
// FindControl with one of these ids therefore reaches a single copy of a command.
constexpr std::string_view kDebugBar[] = {"Start", "Break", "End", "Toggle Breakpoint", "Step Into", "Step Over",
                                          "Step Out", "Locals Window", "Immediate Window", "Watch Window",
                                          "Quick Watch", "Call Stack"};
constexpr std::string_view kFormEditor[] = {"Bring to Front", "Send to Back", "Align", "Center", "Make Same Size",
                                            "Lock Controls"};
// From here on the captions carry access-key ampersands, which caption matching skips: "Bookmark"
// finds "B&ookmark".
constexpr std::string_view kToggle[] = {"&Breakpoint", "B&ookmark"};
constexpr std::string_view kOrder[] = {"&Bring to Front", "&Send to Back"};
constexpr std::string_view kCodeWindow[] = {
    "Cu&t", "&Copy", "&Paste", "List Properties/Met&hods", "List Co&nstants", "&Quick Info", "Parameter Inf&o",
    "Complete &Word", "&Definition", "&Last Position", "Object Bro&wser", "Add &Watch...", "&Hide"};
constexpr std::string_view kCodeWindowBreak[] = {"Cu&t", "&Copy", "&Paste", "Run To &Cursor", "Add &Watch...",
                                                 "&Quick Watch...", "&Definition", "&Hide"};
constexpr std::string_view kImmediate[] = {"Cu&t", "&Copy", "&Paste", "&Hide"};
constexpr std::string_view kForms[] = {"View &Code", "&Paste", "&Menu Editor...", "&Lock Controls", "P&roperties"};
constexpr std::string_view kControls[] = {"View &Code", "Cu&t", "&Copy", "&Paste", "&Delete", "&Bring to Front",
                                          "&Send to Back", "&Menu Editor...", "&Lock Controls", "P&roperties"};
// Two rows of the table share this list, at index 22 and 23. Each bar still gets controls of its
// own, with ids 30092 to 30096 and 30097 to 30101.
constexpr std::string_view kProjectWindow[] = {"View &Code", "View &Object", "&Properties...", "&Dockable", "&Hide"};
constexpr std::string_view kProjectWindowProject[] = {"View &Code",       "View &Object",     "&Save Project",
                                                      "Save Project &As...", "Project P&roperties...",
                                                      "Set as Start &Up", "Remo&ve Project", "&Print...",
                                                      "&Dockable",        "&Hide"};
constexpr std::string_view kProjectWindowFormFolder[] = {"View &Code", "View &Object", "P&roperties...", "&Save",
                                                         "Save &As...", "&Print...", "&Dockable", "&Hide"};
constexpr std::string_view kProjectWindowModuleFolder[] = {"View &Code", "P&roperties...", "&Save", "Save &As...",
                                                           "&Print...", "&Dockable", "&Hide"};
constexpr std::string_view kFile[] = {"&New Project", "&Open Project...", "A&dd Project...", "Re&move Project",
                                      "Sa&ve Project", "Sav&e Project As...", "&Save", "Save &As...", "&Print...",
                                      "Ma&ke...", "E&xit"};
constexpr std::string_view kEditMenu[] = {"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "&Delete", "Select &All",
                                          "&Find...", "Find &Next", "R&eplace..."};
constexpr std::string_view kView[] = {"&Code", "Obj&ect", "Defi&nition", "Object &Browser", "&Immediate Window",
                                      "Loc&als Window", "Watc&h Window", "Pro&ject Explorer", "Properties &Window",
                                      "Tool&box"};
constexpr std::string_view kProject[] = {"Add &Form", "Add &MDI Form", "Add &Module", "Add &Class Module",
                                         "Add &User Control", "Add Propert&y Page", "&Add File...",
                                         "&Remove", "Re&ferences...", "Compo&nents...", "Project Prop&erties..."};
// Items are added as plain buttons, so "&Align" and "&Order" open nothing: asking one for Controls
// raises 438. The context menus "Align" and "Order" are separate bars with no link to these items.
constexpr std::string_view kFormat[] = {"&Align", "Make &Same Size", "&Horizontal Spacing", "&Vertical Spacing",
                                        "Center in F&orm", "&Order", "&Lock Controls"};
constexpr std::string_view kDebugMenu[] = {"Step &Into", "Step &Over", "Step Ou&t", "Run To &Cursor",
                                           "&Add Watch...", "&Toggle Breakpoint", "&Clear All Breakpoints"};
constexpr std::string_view kRun[] = {"&Start", "Start With &Full Compile", "&Break", "&End", "&Restart"};
constexpr std::string_view kTools[] = {"&Add Procedure...", "Procedure Attri&butes...", "&Menu Editor...",
                                       "&Options..."};
// Matching ignores case and ampersands but not the dots, so a path must spell the item "Add-In
// Manager...".
constexpr std::string_view kAddIns[] = {"&Visual Data Manager...", "&Add-In Manager..."};
constexpr std::string_view kWindow[] = {"&Split", "Tile &Horizontally", "Tile &Vertically", "&Cascade",
                                        "&Arrange Icons"};
constexpr std::string_view kHelp[] = {"&Contents", "&Index", "&Search...", "&About Visual Basic..."};

// Short names for the rows below. This is the bar type; the menus further down are made with
// MsoControlType::Popup, a different enum with a different value.
constexpr auto Popup = MsoBarType::Popup;
constexpr auto Normal = MsoBarType::Normal;

// Index n of the IDE's CommandBars is entry n (1-based) of this table; entry 1, the menu bar, is built
// apart from it.
const BuiltInBar kBars[] = {
    {"Standard", Normal, true, kStandard},
    {"Edit", Normal, false, kEditBar},
    {"Debug", Normal, false, kDebugBar},
    {"Form Editor", Normal, false, kFormEditor},
    {"New Object Insert", Popup, false, {}},
    {"New Project", Popup, false, {}},
    {"Align", Popup, false, {}},
    {"Center", Popup, false, {}},
    {"Project Window Insert", Popup, false, {}},
    {"Toggle", Popup, false, kToggle},
    {"Order", Popup, false, kOrder},
    {"ActiveX Designer", Popup, false, {}},
    {"Toolbars", Popup, false, {}},
    {"Code Window", Popup, false, kCodeWindow},
    {"Code Window (Break)", Popup, false, kCodeWindowBreak},
    {"Watch Window", Popup, false, {}},
    {"Immediate Window", Popup, false, kImmediate},
    {"Locals Window", Popup, false, {}},
    {"Forms", Popup, false, kForms},
    {"Controls", Popup, false, kControls},
    {"Project Window", Popup, false, kProjectWindow},
    {"Project Window (Break)", Popup, false, kProjectWindow},
    {"Object Browser", Popup, false, {}},
    {"Toolbox", Popup, false, {}},
    {"Toolbox Group", Popup, false, {}},
    {"Property Browser", Popup, false, {}},
    {"Color Palette", Popup, false, {}},
    {"Toolbar", Popup, false, {}},
    {"Project Window Project", Popup, false, kProjectWindowProject},
    {"Project Window Form Folder", Popup, false, kProjectWindowFormFolder},
    {"Project Window Module/Class Folder", Popup, false, kProjectWindowModuleFolder},
    {"Project Window Related Documents Folder", Popup, false, {}},
};

// The menus of the menu bar: caption on the menu bar, name of the menu's bar, its items.
struct BuiltInMenu {
    std::string_view caption;
    // Kept without an ampersand, because bars are looked up by name with regard to case dropped,
    // not ampersands.
    std::string_view name;
    // May be empty, as for "Query" and "Diagram": the menu and its bar exist, but hold nothing.
    std::span<const std::string_view> items;
};
// The order gives both the place on the menu bar and the index in CommandBars: "File" is 34,
// "Add-Ins" 44 and "Help" 46. A row added to the table above would move them all up by one.
const BuiltInMenu kMenus[] = {
    {"&File", "File", kFile},          {"&Edit", "Edit", kEditMenu},    {"&View", "View", kView},
    {"&Project", "Project", kProject}, {"F&ormat", "Format", kFormat},  {"&Debug", "Debug", kDebugMenu},
    {"&Run", "Run", kRun},             {"Q&uery", "Query", {}},         {"D&iagram", "Diagram", {}},
    {"&Tools", "Tools", kTools},       {"&Add-Ins", "Add-Ins", kAddIns}, {"&Window", "Window", kWindow},
    {"&Help", "Help", kHelp},
};

}  // namespace

std::shared_ptr<CommandBars> CreateIdeCommandBars() {
    auto bars = std::make_shared<CommandBars>();
    // One counter for bars and menus alike, captured by reference in fill, so ids run on from bar
    // to bar and no two controls made here share one.
    long nextId = kFirstBuiltInId;
    auto fill = [&](CommandBar& bar, std::span<const std::string_view> captions) {
        for (std::string_view caption : captions) {
            // Skipped before the id is taken, so a blank caption leaves no gap in the ids.
            if (caption.empty()) continue;
            CommandBarControls::AddOptions options;
            options.Id = nextId++;
            // Type and Before keep their defaults, so the control is a button appended after those
            // already there.
            auto control = bar.Controls().Add(options);
            // AddOptions has no field for this, so the flag is set on the finished control,
            // through the friend access this function has.
            control->builtIn_ = true;
            control->caption_ = std::string(caption);
        }
    };

    // Must come before the loop: being first is what makes the menu bar index 1 and "Standard"
    // index 2.
    auto menuBar = bars->AddBar("Menu Bar", MsoBarType::MenuBar, true, false);
    menuBar->visible_ = true;
    menuBar->position_ = MsoBarPosition::MenuBar;
    for (const BuiltInBar& entry : kBars) {
        auto bar = bars->AddBar(std::string(entry.name), entry.type, true, false);
        bar->visible_ = entry.visible;
        // Toolbars are docked at the top in row 1; context menus keep the position their
        // constructor gave them and row 0.
        if (entry.type == MsoBarType::Normal) {
            bar->position_ = MsoBarPosition::Top;
            bar->rowIndex_ = 1;
        }
        fill(*bar, entry.controls);
    }
    // Each menu is a popup on the menu bar whose bar is also one of CommandBars.
    for (const BuiltInMenu& menu : kMenus) {
        CommandBarControls::AddOptions options;
        options.Type = MsoControlType::Popup;
        // The popup takes an id ahead of its own items: "File" is 30127, its items 30128 to 30138,
        // and "Edit" follows with 30139.
        options.Id = nextId++;
        auto control = menuBar->Controls().Add(options);
        control->builtIn_ = true;
        control->caption_ = std::string(menu.caption);
        // The popup already has a bar of its own, so that bar is named and marked here instead of
        // making another with AddBar.
        auto popupBar = control->CommandBar();
        popupBar->name_ = std::string(menu.name);
        popupBar->builtIn_ = true;
        // The collection and the popup now share one bar object, so a control added to
        // CommandBars("Add-Ins") shows up in the menu on the menu bar as well.
        bars->bars_.push_back(popupBar);
        fill(*popupBar, menu.items);
    }
    // The caller must hold on to this pointer: the bars refer back to their collection through a
    // weak_ptr, which does not keep it alive.
    return bars;
}

}  // namespace vbide
