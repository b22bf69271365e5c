// The rich text box, as plain text.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/forms/Control.h"

namespace forms {

class RichTextBox : public Control {
public:
    RichTextBox(Form& form, std::string name, long index = -1);
    RichTextBox(Control& container, std::string name, long index = -1);
    RichTextBox(SSTab& tabs, long tab, std::string name, long index = -1);
    std::string TypeName() const override { return "RichTextBox"; }
    const std::string& Text() const;
    void SetText(std::string v);  // raises Change
    // The text in a minimal rich-text frame; setting takes the plain text out of one.
    std::string TextRTF() const;
    void SetTextRTF(std::string_view v);
    long SelStart() const;
    void SetSelStart(long v);
    long SelLength() const;
    void SetSelLength(long v);
    std::string SelText() const;
    void SetSelText(std::string_view v);
    bool SelBold() const;
    void SetSelBold(bool v);
    long SelColor() const;
    void SetSelColor(long v);
    bool Locked() const;
    void SetLocked(bool v);
    bool MultiLine() const;
    void SetMultiLine(bool v);
    // Find(text[, start[, end[, options]]]): the 0-based position, -1 when not found; selects it.
    // Options: 2 whole word, 4 match case.
    long Find(std::string_view text, long start = 0, long end = -1, long options = 0);
    void LoadFile(std::string_view path, int fileType = 1);  // 1 plain text
    void SaveFile(std::string_view path, int fileType = 1);

    std::function<void()> Change;
    std::function<void()> SelChange;

    void UserSetValue(std::string_view value) override;
    std::string RenderValue() const override { return text_; }
    void DefaultKeyPress(char keyAscii) override;
    bool WantsReturn() const override { return multiLine_; }

private:
    std::string text_;
    long selStart_ = 0, selLength_ = 0, selColor_ = vbBlack;
    bool selBold_ = false, locked_ = false, multiLine_ = true;
    const std::string* pasting_ = nullptr;  // what Ctrl+V pastes while UserSetValue runs
};

}  // namespace forms
