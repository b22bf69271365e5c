/*
 * Turns a face key into a drawn picture and gets it onto a command bar control by way of the
 * clipboard. The key is looked up in a constant table for the picture name of the look in use, the
 * name is drawn in memory, and the picture is set on the clipboard with retries while that is
 * busy. The two paste functions wrap this step in PasteKeepingClipboard, which relies on the save
 * and restore helpers at the end. The clipboard is shared with the whole desktop, so the order
 * save, place, paste, restore must hold.
 */
#include "host/modConnectFaces.h"

#include <array>
#include <cstdint>

#include "host/HostGlobals.h"
#include "platform/os/Timers.h"
#include "platform/vb/Error.h"
#include "shared/Pictures.h"

namespace modConnect {
namespace {

// One key with its picture name in each look. The views point at string literals, so names handed
// out from the table stay valid for the life of the program.
struct FaceRow {
    std::string_view key;
    std::string_view picture2000;
    std::string_view picture95;
};

// In the order the keys are tested.
constexpr std::array<FaceRow, 65> kFaces{{
    {"Procedure Builder", "ProcedureBuilderImage2000", "ProcedureBuilderImage95"},
    {"Property Builder", "PropertyBuilderImage2000", "PropertyBuilderImage95"},
    {"Auto Coder", "AutoCoderImage2000", "AutoCoderImage95"},
    {"Search", "SearchImage2000", "SearchImage95"},
    {"Code Maintenance", "CodeMaintenanceImage2000", "CodeMaintenanceImage95"},
    {"Close Inactive Windows", "CloseWindowsImage2000", "CloseWindowsImage95"},
    {"Clear Immediate Window", "Image2000ClearImmediate", "Image95ClearImmediate"},
    {"DB Data Scriptier", "DBScriptierImage2000", "DBScriptierImage95"},
    {"SQL Formatter", "SQLFormatterImage2000", "SQLFormatterImage95"},
    {"Auto Documentor", "AutoDocumentorImage2000", "AutoDocumentorImage95"},
    {"DB Class Generator", "imgClassGenerator2000", "imgClassGenerator95"},
    {"Strings Writer", "CaptionsWriterImage2000", "CaptionsWriterImage95"},
    {"Template Coder", "TemplateCoderImage2000", "TemplateCoderImage95"},
    {"Standards Monitor", "StandardsMonitorImage2000", "StandardsMonitorImage95"},
    {"General Options", "GeneralOptionsImage2000", "GeneralOptionsImage95"},
    {"Auto Declare", "Image2000AutoDeclare", "Image95AutoDeclare"},
    {"List My Callers", "ListMyCallers2000", "ListMyCallers95"},
    {"Hot Key Setup", "imgHotKeySetup2000", "imgHotKeySetup95"},
    {"Tab Controller", "TabControllerImage2000", "TabControllerImage95"},
    {"Set Tab Order", "SetTabOrder2000", "SetTabOrder95"},
    {"Word Complete", "ImageWordComplete2000", "ImageWordComplete95"},
    {"Word Complete Setup", "ImageWordCompleteSetup2000", "ImageWordCompleteSetup95"},
    {"Control Defaulter", "ControlDefaulterImage2000", "ControlDefaulterImage95"},
    {"Control Coder", "ControlCoderimage2000", "ControlCoderImage95"},
    {"Copy Control Code", "CopyControlCode2000", "CopyControlCode95"},
    {"Paste Control Code", "PasteControlCode2000", "PasteControlCode95"},
    {"MS Sourcesafe Options", "SourceSafeOptionsImage2000", "SourceSafeOptionsImage95"},
    {"Get Latest Versions", "GetLatestVersionsImage2000", "GetLatestVersionsImage95"},
    {"Multi Check in", "MultiCheckInImage2000", "MultiCheckInImage95"},
    {"Project Backup", "ProjectBackup2000", "ProjectBackup95"},
    {"Project Backup Setup", "ProjectBackupSetup2000", "ProjectBackupSetup95"},
    {"Auto Access Keys", "AutoAccessKeysImage2000", "AutoAccessKeysImage95"},
    {"Menu Copier", "imgMenuCopier2000", "imgMenuCopier95"},
    {"Clipboard Ring", "imgClipboardRing2000", "imgClipboardRing95"},
    {"Selected Controls", "Image2000SelectedControls", "Image95SelectedControls"},
    {"Swap Controls", "Image2000SwapControls", "Image95SwapControls"},
    {"MsgBox Builder", "imgMsgboxBuilder2000", "imgMsgboxBuilder95"},
    {"Mass Property Updater", "imgMassPropertyUpdater2000", "imgMassPropertyUpdater95"},
    {"PROCEDUREHEADER", "imgProcedureHeader2000", "imgProcedureHeader95"},
    {"SHOWERROR", "imgShowError2000", "imgShowError95"},
    {"RAISEERROR", "imgRaiseError2000", "imgRaiseError95"},
    {"NEXTERROR", "imgNextError2000", "imgNextError95"},
    {"BLANKERROR", "imgBlankError2000", "imgBlankError95"},
    {"CUSTOMERROR", "imgCustomError2000", "imgCustomError95"},
    {"COMMENT5LINEBLOCK", "img5LineBlock2000", "img5LineBlock95"},
    {"COMMENT3LINEBLOCK", "img3LineBlock2000", "img3LineBlock95"},
    {"COMMENTBLOCK ", "imgCommentBlock2000", "imgCommentBlock95"},
    {"UNCOMMENTBLOCK", "imgUncommentBlock2000", "imgUncommentBlock95"},
    {"UPPERCASE", "imgUpperCase2000", "imgUpperCase95"},
    {"LOWERCASE", "imgLowerCase2000", "imgLowerCase95"},
    {"PROPERCASE", "imgProperCase2000", "imgProperCase95"},
    {"AUTOWITH", "imgAutoWith2000", "imgAutoWith95"},
    {"SORTLINES", "imgSortLines2000", "imgSortLines95"},
    {"ADDLINENUMBERS", "imgAddLineNumbers2000", "imgAddLineNumbers95"},
    {"REMOVELINENUMBERS", "imgRemoveLineNumbers2000", "imgRemoveLineNumbers95"},
    {"SPLITLINE ", "imgSplitLine2000", "imgSplitLine95"},
    {"JOINLINE", "imgJoinLines2000", "imgJoinLines95"},
    {"Custom Error Handlers", "imgCustomErrorHandlers2000", "imgCustomErrorHandlers95"},
    {"Enhanced Clipboard Copy", "imgEnhancedClipboard_Copy2000", "imgEnhancedClipboard_Copy95"},
    {"Enhanced Clipboard Copy Procedure", "imgEnhancedClipboard_Copy_Procedure2000",
     "imgEnhancedClipboard_Copy_Procedure95"},
    {"Enhanced Clipboard Clear", "imgEnhancedClipboard_Clear2000", "imgEnhancedClipboard_Clear95"},
    {"Enhanced Clipboard Paste", "imgEnhancedClipboard_Paste2000", "imgEnhancedClipboard_Paste95"},
    {"Add Module Header", "imgAddModuleHeader2000", "imgAddModuleHeader95"},
    {"Project Stats", "imgProjectStats2000", "imgProjectStats95"},
    {"Module Stats", "imgModuleStats2000", "imgModuleStats95"},
}};

// These names have no face key, so FacePictureName cannot return them. They are listed only so
// that PictureNamed accepts them; a new picture without a key has to be added here or it comes
// back empty.
constexpr std::array<std::string_view, 4> kDirtyPictures{
    "Image2000DirtyPictureDirty", "Image2000DirtyPictureNotDirty", "Image95DirtyPictureDirty",
    "Image95DirtyPictureNotDirty"};

// Compares with both looks whatever look is in use, because a picture name already carries its
// look. The match is exact, as it is for keys.
bool Known(std::string_view name) {
    for (const auto& row : kFaces)
        if (row.picture2000 == name || row.picture95 == name) return true;
    for (auto d : kDirtyPictures)
        if (d == name) return true;
    return false;
}

}  // namespace

// Scans the rows in order and returns at the first match, so a second row with the same key would
// never be reached. For "Search" the answer is "SearchImage2000" or "SearchImage95"; "search"
// gives nullopt.
std::optional<std::string_view> FacePictureName(std::string_view key, bool use2000) {
    for (const auto& row : kFaces)
        if (row.key == key) return use2000 ? row.picture2000 : row.picture95;
    return std::nullopt;
}

// Drawn each time it is asked for (a few microseconds): a copy kept of every face would only be memory
// that a connection touches once.
os::Picture PictureNamed(std::string_view pictureName) {
    // DrawPicture is reached only with a name from the tables; another name ends here as an empty
    // picture, not as an error.
    if (!Known(pictureName)) return {};
    return modGeneral::DrawPicture(pictureName);
}

bool PutImageIntoClipboard(const std::string& key) {
    try {
        // The look is read on each call, so a change of the setting shows at the next paste
        // without any cache to clear.
        auto name = FacePictureName(key, globals::Use2000Images());
        if (!name) return true;
        // Drawn once, outside the loop, so the retries offer the same picture again and an error
        // of the drawing goes straight to the outer handler.
        const os::Picture picture = PictureNamed(*name);
        for (int retries = 0;; ) {
            try {
                os::Clipboard::SetData(picture);
                return true;
            } catch (const vb::Error& e) {
                // Error 521 is the busy clipboard. The first failure finds retries at 0 and the
                // sixth finds it at 5, which ends the loop with False and no report. An error with
                // another number is rethrown at once, whatever the count, and reaches the outer
                // handler.
                if (e.Number != 521 || retries >= 5) {
                    if (e.Number == 521) return false;
                    throw;
                }
                // Processing events lets other work finish before the next attempt. It also means
                // that other event handlers can run in the middle of this call.
                os::DoEvents();
                ++retries;
                os::DoEvents();
            }
        }
    } catch (...) {
        // Errors other than the busy clipboard end here. The source is appended before the report
        // so that the message shows where the error came from, and the caller gets False instead
        // of an exception.
        vb::Error e = vb::ToError(std::current_exception());
        vb::AppendSource(e, "modConnect", "PutImageIntoClipboard");
        vb::ReportError(e);
        return false;
    }
}

// PutImageIntoClipboard deals with its own errors, so those passed on to the caller come from the
// steps around it, such as PasteFace.
void PasteFaceOf(vbide::CommandBarControl& control, const std::string& key) {
    PasteKeepingClipboard(control, [&] { PutImageIntoClipboard(key); });
}

// Sets the picture directly, without the retries and the report of PutImageIntoClipboard: an error
// of SetData, a busy clipboard included, reaches the caller after the restore.
void PastePictureOf(vbide::CommandBarControl& control, const os::Picture& picture) {
    PasteKeepingClipboard(control, [&] { os::Clipboard::SetData(picture); });
}

namespace detail {

// nullopt means that nothing was saved, which is different from having saved an empty clipboard:
// RestoreClipboard then leaves the clipboard alone.
std::optional<os::Clipboard::Contents> SaveClipboard() {
    try {
        return os::Clipboard::Save();
    } catch (...) {
        vb::RethrowFault();
        return std::nullopt;  // a busy clipboard: nothing of ours will reach it either
    }
}

// Errors are swallowed because PasteKeepingClipboard also calls this while handling an error of
// PasteFace; one thrown from here would replace the error the caller should see.
void RestoreClipboard(const std::optional<os::Clipboard::Contents>& saved) {
    if (!saved) return;
    vb::Quietly([&] { os::Clipboard::Restore(*saved); });
}

}  // namespace detail
}  // namespace modConnect
