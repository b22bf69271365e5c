// The Auto Access Keys rows: building them from the designer, the key rules, the choice in the keys
// box, the automatic assignment, the standard keys, clearing, and writing the captions back.
#include "formtools/frmAutoAccessKeys.h"
#include "formtools/modFormToolsStore.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/forms/User.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "shared/Pictures.h"
#include "shared/modGeneral.h"

namespace {

constexpr std::string_view kForm = "frmAutoAccessKeys";
// Stands in for each "&&" while the single marks of a caption are taken out.
constexpr std::string_view kPlaceholder = "\xF3\xF2\xF1\xF0\xEF\xEE\xED\xEC\xEB\xEA\xE9\xE8\xE7\xAC";

std::string ReadOnlyText(const std::string& component) {
    return "Either the file " + component + " is readonly or it's checked in within Source Code control.";
}

std::string CaptionOf(const forms::ListItem& row) { return row.SubItems(frmAutoAccessKeys::kCaptionColumn); }

// Gives the row the key and marks it in the caption before the character at `position` (from 1).
void MarkKey(forms::ListItem& row, const std::string& caption, long position, std::string key) {
    // Position 1 turns Save into &Save, and position 3 gives Sa&ve. The position must lie between
    // 1 and one past the length: insert throws beyond the end, and 0 would wrap to a huge index.
    std::string marked = caption;
    marked.insert(static_cast<std::size_t>(position - 1), "&");
    row.SetSubItems(frmAutoAccessKeys::kCaptionColumn, marked);
    // The text must follow the caption, because accessKeyNotUsed looks for taken keys in the rows'
    // texts alone.
    row.SetText(std::move(key));
}

}  // namespace

// ---- building the list -------------------------------------------------------------------------------

bool frmAutoAccessKeys::LoadControls() {
    return vb::Reported(kForm, "LoadControls", [&] {
        auto component = vbInstance ? vbInstance->SelectedVBComponent() : nullptr;
        if (!component) {
            forms::Refuse("Select a component!");
            return false;
        }
        const long type = component->Type();
        if (type < vbide::vbext_ct_VBForm || type > vbide::vbext_ct_UserControl) {
            forms::Refuse("Select a valid component type!");
            return false;
        }
        listed_ = component;
        auto designer = component->Designer();
        if (!designer) vb::Raise(91);
        const std::string typeName = modVBIDEFunctions::GetComponentTypeName(type);
        lvwControls.Items().Clear();
        // Keys of the controls handled so far, without the star, so a third use is recognized as
        // well as the second.
        std::vector<std::string> keysSeen;
        for (const auto& control : designer->VBControls()) {
            if (!DoesControlHaveCaptionProperty(*control)) continue;
            const std::string caption = control->Value("Caption").AsText();
            const std::string key = ExtractAccessKey(caption);
            // The first holder of a letter stays plain and later ones get a star: &Save and &Stop
            // are listed as S and S*. A repeated digit gets none.
            const bool duplicate = modGeneral::IsLetter(key) && DuplicateUsed(keysSeen, key);
            auto& row = lvwControls.Items().Add(-1, {}, duplicate ? key + "*" : key, 0L, FindImageListKey(control->ClassName()));
            row.SetSubItems(kCaptionColumn, caption);
            row.SetSubItems(kNameColumn, modVBIDEFunctions::ListedControlName(*control));
            row.SetSubItems(kTypeColumn, control->ClassName());
            keysSeen.push_back(key);
        }
        if (lvwControls.Items().Count() == 0) {
            forms::Refuse("No suitable controls on " + typeName + "!");
            return false;
        }
        // Fresh rows hold nothing unapplied.
        cmdApply.SetEnabled(false);
        FillKeysCombo();
        return true;
    }, false);
}

bool frmAutoAccessKeys::DoesControlHaveCaptionProperty(vbide::VBControl& control) {
    try {
        auto caption = control.Properties().Find("Caption");
        if (!caption) return false;
        // The text is thrown away; the call tests whether the value can be read as text, which
        // LoadControls does next.
        caption->Value().AsText();
        return true;
    } catch (const vb::Error& e) {
        // A caption kept in a companion record that cannot be read is no caption without one: given a
        // key, it would be written back without its text.
        if (e.Number == vbide::kDesignerFileInvalid) throw;
        return false;
    }
}

std::string frmAutoAccessKeys::FindImageListKey(std::string_view key) {
    std::string found = "Unknown";
    vb::Quietly([&] { found = modGeneral::ControlClassPictureKey(ilsControlIcons, key); });
    return found;
}

// ---- the key rules -----------------------------------------------------------------------------------

std::string frmAutoAccessKeys::ExtractAccessKey(std::string_view caption) {
    // The last mark that stands before a character: one before a blank (as in "R & D") or at the end
    // marks no key, so a key given to such a caption is found again.
    const std::string rest = vb::Replace(caption, "&&", "");
    // Walks from the last character down to the second, so a character before it exists; shorter
    // texts skip the loop. In Save &As the s has A before it and is passed over, then A has the
    // mark before it and is returned.
    for (std::size_t at = rest.size(); at-- > 1;) {
        if (rest[at - 1] == '&' && rest[at] != ' ' && rest[at] != '\t') return rest.substr(at, 1);
    }
    return {};
}

bool frmAutoAccessKeys::DuplicateUsed(const std::vector<std::string>& keysSeen, std::string_view key) {
    if (key.empty()) return false;
    for (const auto& seen : keysSeen)
        if (vb::StrComp(seen, key, vb::CompareMethod::Text) == 0) return true;
    return false;
}

bool frmAutoAccessKeys::KeyValid(std::string_view character) {
    if (character.empty()) return false;
    // Looks at the first byte alone. As unsigned, bytes above 127 fall outside the three ranges,
    // so accented letters are refused.
    const unsigned char c = static_cast<unsigned char>(character[0]);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Compares without case against the text of each row, so s is taken when a row holds S. A starred
// text such as S* does not match S; the first holder, listed plain, does.
bool frmAutoAccessKeys::accessKeyNotUsed(std::string_view character) {
    if (character == ":") return false;
    const std::string key = vb::Trim(character);
    for (const auto& row : lvwControls.Items())
        if (vb::StrComp(row->Text(), key, vb::CompareMethod::Text) == 0) return false;
    return true;
}

// A rough test that leaves out KeyValid: punctuation can make it true, and cmdAutoAccessKeys_Click
// then finds no usable character and leaves the row as it is.
bool frmAutoAccessKeys::AccessKeysAvailable(std::string_view caption) {
    const std::string trimmed = vb::Trim(caption);
    for (char c : trimmed) {
        if (c != '&' && accessKeyNotUsed(std::string(1, c))) return true;
    }
    return false;
}

std::string frmAutoAccessKeys::StripAccessKey(std::string_view caption) {
    // Hides the pairs before single marks are erased, so &Drag && Drop becomes Drag && Drop.
    // Erasing directly would take the pair too, and the control would lose the ampersand it shows.
    std::string text = vb::Replace(caption, "&&", kPlaceholder);
    std::erase(text, '&');
    return vb::Replace(text, kPlaceholder, "&&");
}

void frmAutoAccessKeys::FillKeysCombo() {
    vb::Reported(kForm, "FillKeysCombo", [&] {
        cboKeys.Clear();
        forms::ListItem* row = lvwControls.SelectedItem();
        if (!row) return;
        // The blank entry at index 0 stands for no key; cboKeys_Click clears the row on it.
        cboKeys.AddItem(" ");
        for (char c : vb::Trim(CaptionOf(*row))) {
            const std::string entry(1, c);
            // A repeated character is entered once per occurrence, which lets cboKeys_Click tell
            // the places apart. The row's present key counts as taken and is not offered.
            if (c != '&' && KeyValid(entry) && accessKeyNotUsed(entry)) cboKeys.AddItem(entry);
        }
    });
}

// Turns the number of equal entries above the chosen one into the place where the search begins.
// For Access and c, 0 entries above gives 1, and 1 gives 3, just past the first c at 2.
long frmAutoAccessKeys::FindStartPosition(std::string_view caption, std::string_view character, long entriesAbove) {
    const std::string text(caption), c(character);
    if (modVBIDEFunctions::CountOccurrences(text, c) < 2) {
        // With a single occurrence the entry count does not matter. An absent character gives 1,
        // and the caller's own search then reports it missing.
        const long first = vb::InStr(text, c);
        return first == 0 ? 1 : first;
    }
    if (entriesAbove == 0) return 1;
    long position = 0;
    for (long n = 0; n < entriesAbove; ++n) {
        position = vb::InStr(position + 1, text, c);
        // Fewer occurrences than entries: a start past the end makes the caller's search find
        // nothing.
        if (position == 0) return static_cast<long>(text.size()) + 1;
    }
    return position + 1;
}

// ---- the operations on the rows ----------------------------------------------------------------------

void frmAutoAccessKeys::cboKeys_Click() {
    vb::Reported(kForm, "cboKeys_Click", [&] {
        forms::ListItem* row = lvwControls.SelectedItem();
        const long chosen = cboKeys.ListIndex();
        if (!row || chosen < 0) return;
        const std::string entry = cboKeys.List(chosen);
        // The old mark goes first, so the positions below are counted in the unmarked caption and
        // the new mark is the single one.
        const std::string caption = StripAccessKey(CaptionOf(*row));
        row->SetSubItems(kCaptionColumn, caption);
        // Every choice changes the row, the blank one included.
        cmdApply.SetEnabled(true);
        if (vb::Trim(entry).empty() || !accessKeyNotUsed(entry)) {
            row->SetText({});
            return;
        }
        long above = 0;
        for (long i = 0; i < chosen; ++i)
            if (cboKeys.List(i) == entry) ++above;
        // Picking the second c of Access has one equal entry above: the search starts at 3, finds
        // 3, and the caption becomes Ac&cess.
        const long found = vb::InStr(FindStartPosition(caption, entry, above), caption, entry);
        if (found == 0) {
            row->SetText({});
            return;
        }
        MarkKey(*row, caption, found, entry);
    });
}

void frmAutoAccessKeys::cmdAutoAccessKeys_Click() {
    forms::Screen().SetMousePointer(forms::vbHourglass);
    vb::Reported(kForm, "cmdAutoAccessKeys_Click", [&] {
        try {
            for (auto& item : lvwControls.Items()) {
                forms::ListItem& row = *item;
                row.SetText(vb::Trim(row.Text()));
                const std::string caption = CaptionOf(row);
                if (vb::Trim(caption).empty() || !row.Text().empty() || row.Checked() || !AccessKeysAvailable(caption))
                    continue;
                // Takes the first usable character. Rows are served in list order, and MarkKey
                // makes each key count as taken at once: Save gets S, so a following Stop becomes
                // S&top.
                for (std::size_t i = 0; i < caption.size(); ++i) {
                    const std::string c(1, caption[i]);
                    if (!KeyValid(c) || !accessKeyNotUsed(c)) continue;
                    MarkKey(row, caption, static_cast<long>(i + 1), c);
                    Refresh();
                    break;
                }
            }
            FillKeysCombo();
        } catch (...) {
            // Restored before the error travels on to Reported, or the hourglass would stay.
            forms::Screen().SetMousePointer(forms::vbDefault);
            throw;
        }
        forms::Screen().SetMousePointer(forms::vbDefault);
        cmdApply.SetEnabled(true);
    });
}

void frmAutoAccessKeys::cmdStandardKeys_Click() {
    vb::Reported(kForm, "cmdStandardKeys_Click", [&] {
        const auto table = modFormToolsStore::LoadStandardAccessKeys();
        if (table.empty()) {
            forms::Refuse("No standard access keys found!");
            return;
        }
        for (auto& item : lvwControls.Items()) {
            forms::ListItem& row = *item;
            const std::string caption = CaptionOf(row);
            if (vb::Trim(caption).empty() || !vb::Trim(row.Text()).empty() || row.Checked()) continue;
            for (const auto& [storedCaption, key] : table) {
                if (vb::StrComp(vb::Trim(caption), vb::Trim(storedCaption), vb::CompareMethod::Text) != 0) continue;
                // A stored key is applied as stored, even one another row uses.
                const long found = key.empty() ? 0 : vb::InStr(caption, key, vb::CompareMethod::Text);
                // The key is searched without case yet stored as written in the table: Save with
                // the key a becomes S&ave. A key that is not in the caption leaves the row alone.
                if (found > 0) {
                    MarkKey(row, caption, found, key);
                    Refresh();
                }
                // The first table entry with this caption decides, even when its key could not be
                // placed.
                break;
            }
        }
        // Like every other change of the rows.
        cmdApply.SetEnabled(true);
    });
}

void frmAutoAccessKeys::ClearKeys(bool uncheckedOnly) {
    for (auto& item : lvwControls.Items()) {
        if (uncheckedOnly && item->Checked()) continue;
        item->SetText({});
        // Text and caption change together; clearing the text alone would free the key while the
        // control kept its mark.
        item->SetSubItems(kCaptionColumn, StripAccessKey(CaptionOf(*item)));
    }
    cmdApply.SetEnabled(true);
}

void frmAutoAccessKeys::cmdClearAll_Click() {
    vb::Reported(kForm, "cmdClearAll_Click", [&] { ClearKeys(false); });
}

void frmAutoAccessKeys::cmdClearUnchecked_Click() {
    vb::Reported(kForm, "cmdClearUnchecked_Click", [&] { ClearKeys(true); });
}

// ---- writing back ------------------------------------------------------------------------------------

bool frmAutoAccessKeys::IsListedFileReadOnly() {
    const long count = listed_->FileCount();
    if (count == 0 || listed_->FileNames(count).empty()) return false;  // never saved
    for (long i = 1; i <= count; ++i) {
        const std::string file = vb::Trim(listed_->FileNames(i));
        // Four characters cover the point and three letters. Companion files with other extensions
        // are passed over, and the first designer file decides the result.
        const std::string extension = vb::LCase(vb::Right(file, 4));
        if (extension != ".frm" && extension != ".ctl" && extension != ".pag") continue;
        if (!modGeneral::IsFileReadOnly(file)) return false;
        forms::Refuse(ReadOnlyText(listed_->Name()));
        return true;
    }
    return false;
}

bool frmAutoAccessKeys::UpdateAccessKeys() {
    if (!listed_) return false;
    auto designer = listed_->Designer();
    if (!designer) vb::Raise(91);
    // Every row's control first: a control renamed or deleted since the list was built leaves every
    // caption unwritten rather than half of them.
    auto controls = designer->VBControls();
    std::vector<std::pair<std::shared_ptr<vbide::VBControl>, std::string>> writes;
    for (const auto& row : lvwControls.Items()) {
        const std::string name = row->SubItems(kNameColumn);
        const long position = modVBIDEFunctions::FindListedControlIndex(name, controls);
        if (position == 0) {
            forms::Refuse("The control " + name + " is no longer on " + listed_->Name() +
                          "; no caption was written. Close the window and open it again.");
            return false;
        }
        writes.emplace_back(controls.Item(position), CaptionOf(*row));
    }
    // Opened after the last lookup, so the refusal above leaves no group behind.
    vbide::VBForm::ChangeGroup group(designer);
    try {
        for (const auto& [control, caption] : writes) control->SetValue("Caption", vbide::PropertyValue(caption));
        group.Commit();
        return true;
    } catch (...) {
        // Undoes the captions already written before the error is examined, so the message and the
        // rethrow both follow a rolled-back group.
        group.Rollback();
        vb::Error e = vb::ToError(std::current_exception());
        // A read-only designer gets a message and false; other errors go up to the Reported call
        // in cmdApply_Click.
        if (e.Number != vbide::kDesignerReadOnly) vb::Throw(e);
        forms::Refuse(ReadOnlyText(listed_->Name()));
        return false;
    }
}

void frmAutoAccessKeys::cmdApply_Click() {
    vb::Reported(kForm, "cmdApply_Click", [&] {
        if (!listed_ || IsListedFileReadOnly()) return;
        // After a refusal Apply stays enabled, so the same rows can be applied again.
        if (!UpdateAccessKeys()) return;
        if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
        cmdApply.SetEnabled(false);
    });
}
