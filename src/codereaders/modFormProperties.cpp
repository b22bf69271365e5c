/*
 * Splits one comma-separated literal into a vector on the first call and hands that same vector to
 * later callers.
 */
#include "codereaders/modFormProperties.h"

#include "platform/vb/Strings.h"

namespace modFormProperties {

// The reference stays valid until static objects are destroyed at program exit, so callers need no
// copy.
const std::vector<std::string>& FormPropertyNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        // Adjacent literals join with nothing between them: without the comma after "DrawStyle",
        // the list would hold "DrawStyleDrawWidth" as one name.
        for (const auto& name : vb::Split(
                 "Appearance,AutoRedraw,BackColor,BorderStyle,Caption,ClipControls,ControlBox,DrawMode,DrawStyle,"
                 "DrawWidth,Enabled,FillColor,FillStyle,Font,FontTransparent,ForeColor,HasDC,Height,HelpContextID,"
                 "Icon,KeyPreview,Left,LinkMode,LinkTopic,MaxButton,MDIChild,MinButton,MouseIcon,MousePointer,"
                 "Moveable,Name,NegotiateMenus,OLEDropMode,Palette,PaletteMode,Picture,RightToLeft,ScaleHeight,"
                 "ScaleLeft,ScaleMode,ScaleTop,ScaleWidth,ShowInTaskbar,StartUpPosition,Tag,Top,Visible,"
                 "WhatsThisButton,WhatsThisHelp,Width,WindowState",
                 ","))
            list.push_back(vb::Trim(name));
        return list;
    }();
    return names;
}

}  // namespace modFormProperties
