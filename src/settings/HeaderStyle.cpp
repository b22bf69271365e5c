/*
 * Takes a snapshot of the six header options as text and turns them into typed values on request.
 * ReadHeaderStyle fills every field, and each accessor converts its own text again on every call,
 * with Indent building on two of them. Options changed later do not reach a HeaderStyle already
 * read; a caller has to read a new one.
 */
#include "settings/HeaderStyle.h"

#include <cstddef>

#include "platform/vb/Conversions.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "settings/SettingsTree.h"
#include "settings/modGeneral.h"

namespace settings {

HeaderStyle ReadHeaderStyle() {
    // a value that is not stored reads as the first run stores it
    const auto read = [](std::string_view name) { return OptionText(name, modGeneral::FirstRunValue(kOptions, name)); };
    HeaderStyle style;
    style.displayHeader_ = read(option::kDisplayHeader);
    style.lineAfterHeader_ = read(option::kLineAfterHeader);
    style.indentHeader_ = read(option::kIndentHeader);
    style.headerTabs_ = read(option::kHeaderTabs);
    style.commentCharacter_ = read(option::kCommentCharacter);
    style.borderWidth_ = read(option::kBorderWidth);
    return style;
}

bool HeaderStyle::DisplayHeader() const { return vb::CBool(displayHeader_); }

bool HeaderStyle::LineAfterHeader() const { return vb::CBool(lineAfterHeader_); }

bool HeaderStyle::IndentHeader() const { return vb::CBool(indentHeader_); }

long HeaderStyle::HeaderTabs() const { return vb::CLng(headerTabs_); }

std::string HeaderStyle::Indent() const {
    // The switch is tested first, so a tab count that does not convert raises nothing while
    // indenting is off.
    if (!IndentHeader()) return {};
    const long tabs = HeaderTabs();
    // The test has to come before the cast: a count of -1 would become a huge unsigned length. A
    // count of 2 gives two tabs.
    return tabs > 0 ? std::string(static_cast<std::size_t>(tabs), '\t') : std::string();
}

long HeaderStyle::BorderWidth() const { return vb::CLng(borderWidth_); }

}  // namespace settings
