// The clipboard, in-process: one store of formats shared by the whole session.
//
// The calls follow the language's Clipboard object. While another program holds the clipboard
// (SetHeldByOtherProgram, a test hook) every call raises 521 "Can't open Clipboard", as the platform's
// object does when OpenClipboard fails.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace os {

// Clipboard formats (the language's ClipBoardConstants).
inline constexpr long vbCFText = 1;
inline constexpr long vbCFBitmap = 2;
inline constexpr long vbCFMetafile = 3;
inline constexpr long vbCFDIB = 8;
inline constexpr long vbCFPalette = 9;
inline constexpr long vbCFEMetafile = 14;
inline constexpr long vbCFFiles = 15;
inline constexpr long vbCFRTF = -16639;
inline constexpr long vbCFLink = -16640;

// A picture as far as this system needs one: its kind (vbPicType...), size in pixels and bytes.
struct Picture {
    long Type = 0;  // 0 none, 1 bitmap, 2 metafile, 3 icon, 4 enhanced metafile
    long Width = 0;
    long Height = 0;
    std::string Data;
    bool Empty() const { return Type == 0 && Data.empty(); }
    bool operator==(const Picture&) const = default;
};

namespace Clipboard {

void Clear();
// Text of the format (vbCFText, vbCFRTF, vbCFLink); "" when the clipboard holds none.
std::string GetText(long format = vbCFText);
// Replaces the clipboard's text of that format; other formats stay, as with the language's object.
void SetText(std::string_view text, long format = vbCFText);
// A picture format (vbCFBitmap, vbCFDIB, vbCFMetafile, ...); an empty picture when none.
Picture GetData(long format = 0);
void SetData(const Picture& picture, long format = 0);
// True when the clipboard holds that format (a picture format is met by any picture).
bool GetFormat(long format);

// Everything the clipboard holds, to put back later (saving and restoring it around a paste).
struct Contents {
    std::map<long, std::string> text;
    std::map<long, Picture> pictures;
    bool operator==(const Contents&) const = default;
};
Contents Save();
void Restore(const Contents& contents);

// Test hook: while held, every call above raises 521.
void SetHeldByOtherProgram(bool held);

}  // namespace Clipboard
}  // namespace os
