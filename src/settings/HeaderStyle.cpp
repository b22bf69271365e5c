#include "settings/HeaderStyle.h"

#include <cstddef>

#include "platform/vb/Conversions.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"

namespace settings {

HeaderStyle ReadHeaderStyle() {
    HeaderStyle style;
    style.displayHeader_ = OptionText(settings::option::kDisplayHeader, "1");
    style.lineAfterHeader_ = OptionText(settings::option::kLineAfterHeader, "1");
    style.indentHeader_ = OptionText(settings::option::kIndentHeader, "0");
    style.headerTabs_ = OptionText(settings::option::kHeaderTabs, "0");
    style.commentCharacter_ = OptionText(settings::option::kCommentCharacter, "*");
    style.borderWidth_ = OptionText(settings::option::kBorderWidth, "75");
    return style;
}

bool HeaderStyle::DisplayHeader() const { return vb::CBool(displayHeader_); }

bool HeaderStyle::LineAfterHeader() const { return vb::CBool(lineAfterHeader_); }

bool HeaderStyle::IndentHeader() const { return vb::CBool(indentHeader_); }

long HeaderStyle::HeaderTabs() const { return vb::CLng(headerTabs_); }

std::string HeaderStyle::Indent() const {
    if (!IndentHeader()) return {};
    const long tabs = HeaderTabs();
    return tabs > 0 ? std::string(static_cast<std::size_t>(tabs), '\t') : std::string();
}

long HeaderStyle::BorderWidth() const { return vb::CLng(borderWidth_); }

}  // namespace settings
