/*
 * Checks the host's code page setting when it is given and applies it when projects are to be
 * read. CheckHostSetting judges the section, name and value of a settings command, while
 * ChooseCodePage fills the options from the stored value. Both look the name up with
 * vb::CodePage::Find and word a failure through UnknownCodePage.
 */
#include "qorvexplim/CodePageSetting.h"

#include "qorvexplim/Help.h"
#include "qorvexplim/Session.h"
#include "steps/Output.h"
#include "platform/registry/Settings.h"
#include "platform/vb/CodePage.h"
#include "platform/vb/Strings.h"

namespace qorvexplim {

std::string UnknownCodePage(std::string_view where, std::string_view name) {
    std::string known;
    for (const vb::CodePage* cp : vb::CodePage::All()) known += (known.empty() ? "" : ", ") + std::to_string(cp->Number());
    return std::string(where) + ": \"" + std::string(name) + "\" is no code page this program knows (" + known +
           ", or their names: cp950, big5, gbk, shift_jis, windows-1251, utf-8 ...)";
}

int CheckHostSetting(const std::string& section, const std::string& name, const std::string& value, bool& host) {
    // Set before any return, so the caller learns whose setting it is even when the answer is an
    // error.
    host = vb::SameText(section, kHostSection);
    if (!host) return 0;
    if (!vb::SameText(name, kCodePageSetting))
        return UsageError("settings set: the host reads no value \"" + name + "\" in " + section + " (it reads " +
                              std::string(kCodePageSetting) + ")",
                          "settings");
    if (!vb::CodePage::Find(vb::Trim(value))) return UsageError("settings set: " + UnknownCodePage(section + " " + name, value), "settings");
    return 0;
}

// An empty result means the run can go on, with or without a code page chosen; a number is the
// exit status to end with.
std::optional<int> ChooseCodePage(Options& options, const steps::Printer& printer) {
    if (options.codePage) return std::nullopt;
    // Trimmed first, so a value of blanks alone counts as not set.
    const std::string named = vb::Trim(vb::GetSetting(kSettingsApp, kHostSection, kCodePageSetting));
    if (named.empty()) return std::nullopt;
    options.codePage = vb::CodePage::Find(named);
    if (options.codePage) return std::nullopt;
    printer.NoteAsIs(UnknownCodePage("the setting " + std::string(kHostSection) + " " + std::string(kCodePageSetting),
                                     vb::ToUtf8(named)) + "; qorvexplim settings set " + std::string(kHostSection) + " " +
                     std::string(kCodePageSetting) + " NAME changes it");
    return 1;
}

}  // namespace qorvexplim
