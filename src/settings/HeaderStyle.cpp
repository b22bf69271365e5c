#include "settings/HeaderStyle.h"

#include <cstddef>

#include "platform/vb/Conversions.h"
#include "settings/Options.h"

namespace settings {

HeaderStyle ReadHeaderStyle() {
    HeaderStyle style;
    style.displayHeader_ = OptionText("DH7", "1");
    style.lineAfterHeader_ = OptionText("LAH8", "1");
    style.indentHeader_ = OptionText("InHe4", "0");
    style.headerTabs_ = OptionText("TaHe5", "0");
    style.commentCharacter_ = OptionText("CoCh10", "*");
    style.borderWidth_ = OptionText("CoNu11", "75");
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
