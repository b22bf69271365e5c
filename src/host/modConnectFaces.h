// Button faces: the picture of every face key in the two looks ("2000" and "95"), put on the clipboard
// for a control's PasteFace.
//
// The pictures are drawn in memory (32 x 32, 24 bits a pixel, on the grey of their look); each key has
// its own pattern. PasteFaceOf is what the builders call: it puts the face on the clipboard, pastes it
// and gives the person's clipboard back exactly as it was (every format).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/os/Clipboard.h"
#include "platform/vbide/CommandBars.h"

namespace modConnect {

// The picture name of a face key in a look ("ProcedureBuilderImage2000"); nullopt for an unknown key.
// Keys match exactly (case and blanks count).
std::optional<std::string_view> FacePictureName(std::string_view key, bool use2000);
// The picture of a picture name (face or Dirty Project picture); an empty picture for an unknown name.
os::Picture PictureNamed(std::string_view pictureName);

// Puts the picture of the key, in the look of globals::FaceSet, on the clipboard. A busy clipboard (521)
// is retried with pending events processed, 6 attempts in all, then False without a message; another
// error is reported (".modConnect.PutImageIntoClipboard") and answers False. An unknown key leaves the
// clipboard as it is and answers True.
bool PutImageIntoClipboard(const std::string& key);

// Runs `place` (which puts a picture on the clipboard) and the control's PasteFace, then restores the
// clipboard content saved before. An error of PasteFace passes on to the caller after the restore.
template <class Place>
void PasteKeepingClipboard(vbide::CommandBarControl& control, Place&& place);
// The face of a key on a control, the clipboard kept.
void PasteFaceOf(vbide::CommandBarControl& control, const std::string& key);
// A picture on a control, the clipboard kept.
void PastePictureOf(vbide::CommandBarControl& control, const os::Picture& picture);

// ---- implementation -----------------------------------------------------------------------------------
namespace detail {
std::optional<os::Clipboard::Contents> SaveClipboard();
void RestoreClipboard(const std::optional<os::Clipboard::Contents>& saved);
}  // namespace detail

template <class Place>
void PasteKeepingClipboard(vbide::CommandBarControl& control, Place&& place) {
    auto saved = detail::SaveClipboard();
    try {
        place();
        control.PasteFace();
    } catch (...) {
        detail::RestoreClipboard(saved);
        throw;
    }
    detail::RestoreClipboard(saved);
}

}  // namespace modConnect
