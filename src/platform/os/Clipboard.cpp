/*
 * Keeps one in-memory store of texts and pictures by format number. The calls that read or change
 * it go through Open, which refuses while the held flag is set; only SetHeldByOtherProgram
 * bypasses it, so the flag can be cleared again. Open comes before the format check, so a held
 * clipboard raises 521 even for a wrong format, which otherwise raises 461.
 */
#include "platform/os/Clipboard.h"

#include "platform/os/Immortal.h"
#include "platform/vb/Error.h"

namespace os::Clipboard {
namespace {

struct Store {
    Contents contents;
    bool held = false;
};

Store& S() {
    return os::Immortal<Store>();
}

// Every call opens the clipboard first; another program holding it makes that fail.
Contents& Open() {
    if (S().held) vb::Raise(521, {}, "Can't open Clipboard");
    return S().contents;
}

bool IsPictureFormat(long format) {
    return format == vbCFBitmap || format == vbCFMetafile || format == vbCFDIB || format == vbCFPalette ||
           format == vbCFEMetafile;
}

// vbCFFiles is in neither list, so GetText, SetText, GetData and SetData raise 461 for it.
bool IsTextFormat(long format) { return format == vbCFText || format == vbCFRTF || format == vbCFLink; }

// The format a picture is stored under: the one asked for, else the one its type implies.
long PictureFormat(const Picture& p, long format) {
    if (format != 0) return format;
    switch (p.Type) {
    case 2: return vbCFMetafile;
    case 4: return vbCFEMetafile;
    // An icon (Type 3) given with format 0 lands here and is stored as vbCFBitmap.
    default: return vbCFBitmap;
    }
}

}  // namespace

void Clear() { Open() = Contents{}; }

std::string GetText(long format) {
    auto& c = Open();
    if (!IsTextFormat(format)) vb::Raise(461, {}, "Specified format doesn't match format of data");
    auto it = c.text.find(format);
    // find, not operator[], so that asking adds no empty entry, which GetFormat would count as
    // held text.
    return it == c.text.end() ? std::string() : it->second;
}

void SetText(std::string_view text, long format) {
    auto& c = Open();
    if (!IsTextFormat(format)) vb::Raise(461, {}, "Specified format doesn't match format of data");
    c.text[format] = std::string(text);
}

Picture GetData(long format) {
    auto& c = Open();
    if (format != 0 && !IsPictureFormat(format)) vb::Raise(461, {}, "Specified format doesn't match format of data");
    // The map is ordered by number: with vbCFDIB (8) and vbCFBitmap (2) both held, format 0 gives
    // the bitmap.
    if (format == 0) return c.pictures.empty() ? Picture{} : c.pictures.begin()->second;
    auto it = c.pictures.find(format);
    if (it != c.pictures.end()) return it->second;
    // A bitmap is offered as a device-independent bitmap as well, and the other way round.
    if (format == vbCFDIB || format == vbCFBitmap) {
        auto other = c.pictures.find(format == vbCFDIB ? vbCFBitmap : vbCFDIB);
        if (other != c.pictures.end()) return other->second;
    }
    return Picture{};
}

void SetData(const Picture& picture, long format) {
    auto& c = Open();
    long f = PictureFormat(picture, format);
    if (!IsPictureFormat(f)) vb::Raise(461, {}, "Specified format doesn't match format of data");
    c.pictures[f] = picture;
}

bool GetFormat(long format) {
    auto& c = Open();
    if (IsTextFormat(format)) return c.text.count(format) > 0;
    if (c.pictures.count(format)) return true;
    // Follows GetData's exchange of bitmap and DIB, so a yes here means GetData finds an entry.
    if (format == vbCFDIB) return c.pictures.count(vbCFBitmap) > 0;
    if (format == vbCFBitmap) return c.pictures.count(vbCFDIB) > 0;
    return false;
}

Contents Save() { return Open(); }

void Restore(const Contents& contents) { Open() = contents; }

void SetHeldByOtherProgram(bool held) { S().held = held; }

}  // namespace os::Clipboard
