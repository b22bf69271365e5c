/*
 * Keeps the settings of a common dialog in one request record and runs its Show methods through a
 * single path. Properties set beforehand gather in state_, Ask hands a copy to the current User,
 * and the answered file name, colour, font and filter index come back into state_, where the
 * getters read them. A caller therefore sets the properties first, shows the dialog, then reads
 * the result.
 */
#include "platform/forms/CommonDialog.h"

#include "platform/forms/User.h"
#include "platform/os/FileSystem.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace forms {

CommonDialog::CommonDialog(Form& form, std::string name, long index) : Control(form, std::move(name), index) {}

void CommonDialog::Ask(FileDialogRequest::Kind kind) {
    Touch();
    // Works on a copy, so what AnswerDialog writes into it is dropped on a cancel and state_ keeps
    // its earlier values.
    FileDialogRequest request = state_;
    request.kind = kind;
    bool answered = CurrentUser().AnswerDialog(request);
    // The file is looked up only for an open dialog with the 0x1000 bit set; a save may name a
    // file that does not exist yet.
    if (answered && kind == FileDialogRequest::Kind::Open && (state_.Flags & cdlOFNFileMustExist) &&
        !os::FileSystemObject().FileExists(request.FileName))
        answered = false;  // the dialog does not let the person confirm a missing file
    if (!answered) {
        if (cancelError_) vb::Raise(cdlCancel, {}, "Cancel was selected.");
        return;
    }
    // Only these four fields are taken over; a change to the request's Flags, InitDir or Filter
    // does not reach the next Show.
    state_.FileName = request.FileName;
    state_.Color = request.Color;
    state_.Font = request.Font;
    state_.FilterIndex = request.FilterIndex;
}

void CommonDialog::ShowOpen() { Ask(FileDialogRequest::Kind::Open); }
void CommonDialog::ShowSave() { Ask(FileDialogRequest::Kind::Save); }
void CommonDialog::ShowFont() { Ask(FileDialogRequest::Kind::Font); }
void CommonDialog::ShowColor() { Ask(FileDialogRequest::Kind::Color); }
void CommonDialog::ShowPrinter() { Ask(FileDialogRequest::Kind::Printer); }

std::string CommonDialog::FileName() const { Touch(); return state_.FileName; }
void CommonDialog::SetFileName(std::string v) { Touch(); state_.FileName = std::move(v); }
std::string CommonDialog::FileTitle() const {
    Touch();
    // Either slash ends the folder part: in "C:\Data\a.txt" the last one is at 7, so the title is
    // "a.txt". A name ending in a slash gives an empty title.
    auto p = state_.FileName.find_last_of("\\/");
    return p == std::string::npos ? state_.FileName : state_.FileName.substr(p + 1);
}
std::string CommonDialog::Filter() const { Touch(); return state_.Filter; }
void CommonDialog::SetFilter(std::string v) { Touch(); state_.Filter = std::move(v); }
long CommonDialog::FilterIndex() const { Touch(); return state_.FilterIndex; }
void CommonDialog::SetFilterIndex(long v) { Touch(); state_.FilterIndex = v; }
std::string CommonDialog::InitDir() const { Touch(); return state_.InitDir; }
void CommonDialog::SetInitDir(std::string v) { Touch(); state_.InitDir = std::move(v); }
std::string CommonDialog::DialogTitle() const { Touch(); return state_.DialogTitle; }
void CommonDialog::SetDialogTitle(std::string v) { Touch(); state_.DialogTitle = std::move(v); }
std::string CommonDialog::DefaultExt() const { Touch(); return state_.DefaultExt; }
void CommonDialog::SetDefaultExt(std::string v) { Touch(); state_.DefaultExt = std::move(v); }
long CommonDialog::Flags() const { Touch(); return state_.Flags; }
void CommonDialog::SetFlags(long v) { Touch(); state_.Flags = v; }
bool CommonDialog::CancelError() const { Touch(); return cancelError_; }
void CommonDialog::SetCancelError(bool v) { Touch(); cancelError_ = v; }
long CommonDialog::Color() const { Touch(); return state_.Color; }
void CommonDialog::SetColor(long v) { Touch(); state_.Color = v; }
// The font properties edit state_.Font, which is separate from the font kept by the Control base.
std::string CommonDialog::FontName() const { Touch(); return state_.Font.Name; }
void CommonDialog::SetFontName(std::string v) { Touch(); state_.Font.Name = std::move(v); }
double CommonDialog::FontSize() const { Touch(); return state_.Font.Size; }
void CommonDialog::SetFontSize(double v) { Touch(); state_.Font.Size = v; }
bool CommonDialog::FontBold() const { Touch(); return state_.Font.Bold; }
void CommonDialog::SetFontBold(bool v) { Touch(); state_.Font.Bold = v; }
bool CommonDialog::FontItalic() const { Touch(); return state_.Font.Italic; }
void CommonDialog::SetFontItalic(bool v) { Touch(); state_.Font.Italic = v; }

}  // namespace forms
