// The common dialog control: open, save, font and colour dialogs, answered by the session's User.
#pragma once

#include <string>

#include "platform/forms/Control.h"

namespace forms {

inline constexpr long cdlOFNReadOnly = 0x1;
inline constexpr long cdlOFNOverwritePrompt = 0x2;
inline constexpr long cdlOFNHideReadOnly = 0x4;
inline constexpr long cdlOFNNoChangeDir = 0x8;
inline constexpr long cdlOFNAllowMultiselect = 0x200;
inline constexpr long cdlOFNPathMustExist = 0x800;
inline constexpr long cdlOFNFileMustExist = 0x1000;
inline constexpr long cdlOFNCreatePrompt = 0x2000;
inline constexpr long cdlOFNExplorer = 0x80000;
inline constexpr long cdlCFScreenFonts = 0x1;
inline constexpr long cdlCFBoth = 0x3;
inline constexpr long cdlCCRGBInit = 0x1;
inline constexpr long cdlCancel = 32755;

// What a common dialog asks the person, and what the person answered.
struct FileDialogRequest {
    enum class Kind { Open, Save, Font, Color, Printer } kind = Kind::Open;
    std::string DialogTitle;
    std::string Filter;
    long FilterIndex = 1;
    std::string InitDir;
    std::string DefaultExt;
    long Flags = 0;
    // In: the dialog's current values; out: the answer.
    std::string FileName;
    long Color = 0;
    StdFont Font;
};

class CommonDialog : public Control {
public:
    CommonDialog(Form& form, std::string name, long index = -1);
    std::string TypeName() const override { return "CommonDialog"; }
    bool Focusable() const override { return false; }

    // Each asks the User (User.h). A cancel with CancelError set raises 32755 "Cancel was selected.";
    // without it the properties stay as they were. An open dialog with cdlOFNFileMustExist refuses an
    // answer naming a missing file (treated as cancel).
    void ShowOpen();
    void ShowSave();
    void ShowFont();
    void ShowColor();
    void ShowPrinter();

    std::string FileName() const;
    void SetFileName(std::string v);
    std::string FileTitle() const;  // the name part of FileName
    std::string Filter() const;
    void SetFilter(std::string v);
    long FilterIndex() const;
    void SetFilterIndex(long v);
    std::string InitDir() const;
    void SetInitDir(std::string v);
    std::string DialogTitle() const;
    void SetDialogTitle(std::string v);
    std::string DefaultExt() const;
    void SetDefaultExt(std::string v);
    long Flags() const;
    void SetFlags(long v);
    bool CancelError() const;
    void SetCancelError(bool v);
    long Color() const;
    void SetColor(long v);
    std::string FontName() const;
    void SetFontName(std::string v);
    double FontSize() const;
    void SetFontSize(double v);
    bool FontBold() const;
    void SetFontBold(bool v);
    bool FontItalic() const;
    void SetFontItalic(bool v);

private:
    void Ask(FileDialogRequest::Kind kind);
    FileDialogRequest state_;
    bool cancelError_ = false;
};

}  // namespace forms
