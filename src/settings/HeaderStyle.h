// The style of the headers the tools write above procedures and modules, as the General Options
// dialog keeps it: whether a header is written, a blank line after it, its indent, its comment
// character and the width of its border. Every tool reads it through ReadHeaderStyle, so a value
// that is not stored reads alike everywhere: as the value the first run stores.
#pragma once

#include <string>

namespace settings {

class HeaderStyle {
public:
    // Each value converts when it is asked for, so a stored value that does not convert raises 13
    // only in a tool that uses it.
    bool DisplayHeader() const;
    bool LineAfterHeader() const;
    bool IndentHeader() const;
    long HeaderTabs() const;
    // HeaderTabs() tab characters when IndentHeader(); "" when it is off or the count is below one.
    std::string Indent() const;
    const std::string& CommentCharacter() const { return commentCharacter_; }
    long BorderWidth() const;

private:
    friend HeaderStyle ReadHeaderStyle();
    std::string displayHeader_, lineAfterHeader_, indentHeader_, headerTabs_, commentCharacter_, borderWidth_;
};

// The stored style, each value not stored read as its first-run value.
HeaderStyle ReadHeaderStyle();

}  // namespace settings
