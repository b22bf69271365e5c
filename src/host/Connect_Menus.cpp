// The Add-Ins menu items and toolbar buttons of the catalogue, the Dirty Project button and the own
// top-level menu.
#include "host/Connect.h"
#include "host/ConnectSettings.h"
#include "host/HostCatalogue.h"
#include "host/HostGlobals.h"
#include "host/frmTimerForm.h"
#include "host/modConnectFaces.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vbide/VBE.h"
#include "settings/AddinCatalogue.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "settings/SettingsTree.h"

using namespace ConnectSettings;

namespace {
// The leading space is part of the value. The mode is compared whole, so a caller passing the text
// without the space matches neither branch of PutAddinIntoIDE and gets null with no report.
constexpr std::string_view kInMenu = " in Menu";
constexpr std::string_view kOnToolbar = " on Toolbar";

// Deletes a control that could not be finished and empties the slot that held it.
void Discard(Connect::ControlRef& slot) {
    // Runs inside catch blocks, so an error of Delete must not escape: it would take the place of
    // the error being handled, and the slot would keep its handle.
    if (slot) vb::Quietly([&] { slot->Delete(); });
    // The build passes take a filled slot as "already placed". Emptying it lets a later entry for
    // the same tool try again and keeps a removed control from being used.
    slot = nullptr;
}
}  // namespace

// Adds one control and returns it, with the same handle in `slot`. Null means the tool is switched
// off, the mode is unknown, or the attempt failed and was reported here; callers need not tell
// these apart. `blnBeginGroup` goes in and out: a pending group start is cleared once a control
// has taken it.
Connect::ControlRef Connect::PutAddinIntoIDE(const std::string& faceKey, const std::string& stem,
                                             const std::string& caption, ControlRef& slot,
                                             const std::string& toolbarIndex, bool& blnBeginGroup,
                                             const std::string& mode) {
    // Stands outside the try so that the catch can tell whether this call added a control. If Add
    // itself throws, it is still null and `slot` is left as it was.
    ControlRef created;
    try {
        if (mode == kInMenu) {
            // A tool that is switched off leaves before the group flag is touched, so a separator
            // ahead of it passes on to the next tool that is placed.
            if (!BoolTest(stem + std::string(AddinCatalogue::kMenuSuffix))) return nullptr;
            if (!mblnUseOwnMenu) {
                auto bar = vbInstance->CommandBars()->Item(std::string("Add-Ins"));
                created = slot = Keep(bar->Controls().Add());
                created->SetCaption(caption);
                if (blnBeginGroup) {
                    created->SetBeginGroup(true);
                    blnBeginGroup = false;
                }
            } else {
                // Error 91 is the runtime's "object variable not set". It is raised when the own
                // menu is in use but was not built, and the catch below reports it for this item.
                if (!mobjOwnMenu) vb::Raise(91);
                vbide::CommandBarControls::AddOptions options;
                options.Type = vbide::MsoControlType::Button;
                options.Id = 2;
                created = slot = Keep(mobjOwnMenu->CommandBar()->Controls().Add(options));
                created->SetCaption(caption);
            }
        } else if (mode == kOnToolbar) {
            if (!BoolTest(stem + std::string(AddinCatalogue::kToolbarSuffix))) return nullptr;
            // The cast to long picks the toolbar by position; the text itself would be looked up
            // as a toolbar name, as "Add-Ins" is above.
            auto bar = vbInstance->CommandBars()->Item(static_cast<long>(vb::CInt(toolbarIndex)));
            created = slot = Keep(bar->Controls().Add());
            created->SetTooltipText(caption);
            const bool group = blnBeginGroup;
            created->SetBeginGroup(group);
            // Cleared only after the button has accepted the group start. If SetBeginGroup throws,
            // the flag stays set for the next button.
            if (group) blnBeginGroup = false;
        } else {
            return nullptr;
        }
        // The control is already in the IDE here, so a failure to paste the face counts as a
        // failure of the whole item and the catch takes the control out again.
        modConnect::PasteFaceOf(*created, faceKey);
        return created;
    } catch (...) {
        if (created) Discard(slot);
        // Discard deals with its own errors before it returns, so the current exception here is
        // still the one that brought control into this catch.
        vb::Error e = vb::ToError(std::current_exception());
        vb::AppendSource(e, "Connect", "PutAddinIntoIDE");
        vb::ReportError(e);
        return nullptr;
    }
}

void Connect::Put_DirtyProject_Into_IDE(const std::string& toolbarIndex, const std::string& mode, bool& blnBeginGroup) {
    vb::Reported("Connect", "Put_DirtyProject_Into_IDE", [&] {
        if (mode != kOnToolbar || !BoolTest(settings::option::ToolbarFlag<settings::code::kDirtyProject>)) return;
        auto bar = vbInstance->CommandBars()->Item(static_cast<long>(vb::CInt(toolbarIndex)));
        mobjDirtyProject_Tool = Keep(bar->Controls().Add());
        try {
            mobjDirtyProject_Tool->SetTooltipText("Dirty Project");
            const bool group = blnBeginGroup;
            mobjDirtyProject_Tool->SetBeginGroup(group);
            if (group) blnBeginGroup = false;
            globals::DirtyProjectIndex = std::to_string(mobjDirtyProject_Tool->Index());
            const os::Picture face = globals::Uses2000Look(mlngOSVersion) ? frmTimerForm::Image2000DirtyPictureNotDirty()
                                                                          : frmTimerForm::Image95DirtyPictureNotDirty();
            modConnect::PastePictureOf(*mobjDirtyProject_Tool, face);
        } catch (...) {
            // Takes the half-built button out, then passes the original error on to Reported. The
            // rethrow also skips the timer form call below, which is thus made only for a finished
            // button.
            Discard(mobjDirtyProject_Tool);
            throw;
        }
        frmTimerForm::Default().SetUsingDirtyProject("True");
    });
}

void Connect::CreateQorvexMenu(std::int32_t lngLocation) {
    vb::Reported("Connect", "CreateQorvexMenu", [&] {
        mobjMenuBar = vbInstance->CommandBars()->ActiveMenuBar();
        vbide::CommandBarControls::AddOptions options;
        options.Type = vbide::MsoControlType::Popup;
        options.Before = lngLocation;
        // A temporary control is dropped by the host when it closes, so the menu does not outlast
        // the session even if the disconnection never deletes it.
        options.Temporary = true;
        mobjOwnMenu = mobjMenuBar->Controls().Add(options);
        try {
            const std::string word = "Qorvex";
            // The ampersand goes before the last letter and makes it the access key: a six-letter
            // word gives its first five letters, "&", then the sixth. With version numbers 3 and 1
            // the caption ends in " V3.1".
            mobjOwnMenu->SetCaption(word.substr(0, word.size() - 1) + "&" + word.back() + " V" +
                                    std::to_string(globals::VersionMajor) + "." + std::to_string(globals::VersionMinor));
        } catch (...) {
            // With the member empty again, PutAddinIntoIDE raises error 91 for its items instead
            // of filling a menu that was never finished.
            Discard(mobjOwnMenu);
            throw;
        }
    });
}

namespace {
// The pass over one order section: every entry that names a catalogue row is placed, a separator entry
// sets the pending group start.
template <class Place>
void WalkOrder(std::string_view section, std::string_view suffix, bool& blnBeginGroup, Place&& place) {
    // The stored values decide what is placed; the setting names are not used.
    const auto pairs = vb::GetAllSettings(globals::AppName, section);
    const std::string separator = std::string(AddinCatalogue::kSeparatorCode) + std::string(suffix);
    for (const auto& [name, entry] : pairs) {
        if (entry == separator) {
            // Setting a flag instead of adding a control makes two separators in a row count as
            // one, and one at the end of the section has no effect.
            blnBeginGroup = true;
            continue;
        }
        place(entry);
    }
}

std::size_t RowIndex(const HostCatalogue::Row& row) {
    // Pointer subtraction holds only for an element of the Rows() storage itself. Loop with `const
    // auto&`: a copied row would give a meaningless index.
    return static_cast<std::size_t>(&row - HostCatalogue::Rows().data());
}
}  // namespace

void Connect::BuildMenuItems() {
    bool blnBeginGroup = BoolOr(settings::option::kBeginGroup, "0", false);
    const std::string toolbarIndex = std::to_string(globals::ToolbarIndex);
    WalkOrder(settings::kMenuOrder, AddinCatalogue::kMenuSuffix, blnBeginGroup, [&](const std::string& entry) {
        for (const auto& row : HostCatalogue::Rows()) {
            if (entry != std::string(row.stem) + std::string(AddinCatalogue::kMenuSuffix)) continue;
            ControlRef& slot = mobjMenuItems[RowIndex(row)];
            if (slot) return;  // a repeated entry: the first one holds the item
            ControlRef item = PutAddinIntoIDE(std::string(row.faceKey), std::string(row.stem),
                                              std::string(row.menuCaption), slot, toolbarIndex, blnBeginGroup,
                                              std::string(kInMenu));
            // The entry text doubles as the name of the option that switches the tool on. The test
            // does not look at `item`, so the option alone decides, even when the control could
            // not be made.
            if (row.stem == settings::code::kClipboardRing && BoolOr(entry, {}, false))
                frmTimerForm::Default().SetUsingClipboardRing(true);
            if (item) {
                vb::Reported("Connect", "PutAddinIntoIDE", [&] {
                    try {
                        BindClick(row.menuSink, row.menuHandler, item);
                    } catch (...) {
                        // An item without its click handler would do nothing, so it is removed.
                        // Reported then takes the rethrown error, and the walk goes on with the
                        // next entry.
                        Discard(slot);
                        throw;
                    }
                });
            }
            return;
        }
    });
}

void Connect::BuildToolbarButtons() {
    bool blnBeginGroup = BoolOr(settings::option::kToolbarSeparator, "0", false);
    const std::string toolbarIndex = std::to_string(globals::ToolbarIndex);
    const std::string dirtyEntry(settings::option::ToolbarFlag<settings::code::kDirtyProject>);
    WalkOrder(settings::kToolbarOrder, AddinCatalogue::kToolbarSuffix, blnBeginGroup, [&](const std::string& entry) {
        if (entry == dirtyEntry) {
            if (mobjDirtyProject_Tool) return;
            // A local flag stands in for the pending group start, so this button begins no group
            // and a separator before it is kept for the next catalogue button.
            bool noGroup = false;
            Put_DirtyProject_Into_IDE(toolbarIndex, std::string(kOnToolbar), noGroup);
            return;
        }
        for (const auto& row : HostCatalogue::Rows()) {
            if (entry != std::string(row.stem) + std::string(AddinCatalogue::kToolbarSuffix)) continue;
            ControlRef& slot = mobjToolbarItems[RowIndex(row)];
            // Menu and toolbar slots share the row index but are separate arrays, so a tool may
            // have one of each, while a repeated toolbar entry stops here.
            if (slot) return;
            ControlRef item = PutAddinIntoIDE(std::string(row.faceKey), std::string(row.stem),
                                              std::string(row.toolbarTooltip), slot, toolbarIndex, blnBeginGroup,
                                              std::string(kOnToolbar));
            if (row.stem == settings::code::kClipboardRing && BoolOr(entry, {}, false))
                frmTimerForm::Default().SetUsingClipboardRing(true);
            if (item) {
                vb::Reported("Connect", "PutAddinIntoIDE", [&] {
                    try {
                        BindClick(row.toolbarSink, row.toolbarHandler, item);
                    } catch (...) {
                        Discard(slot);
                        throw;
                    }
                });
            }
            return;
        }
    });
}
