/*
 * Holds the text as one plain string with a caret and a selection, and converts to or from rich
 * text only in TextRTF, SetTextRTF and the file methods with type 0. Typing, deleting and pasting
 * go through DefaultKeyPress to SetSelText, which replaces the selected stretch; replacing the
 * whole text goes through SetText. Both the selection getters and SetSelText rely on selStart_ and
 * selLength_ lying inside text_, which the setters see to by clamping. The lock is checked in the
 * user's paths only, so program code can still change a locked box.
 */
#include "platform/forms/RichTextBox.h"

#include <algorithm>

#include "platform/forms/ControlConstructors.h"
#include "platform/forms/Form.h"
#include "platform/forms/Text.h"
#include "platform/os/Clipboard.h"
#include "platform/os/FileSystem.h"
#include "platform/vb/Strings.h"

namespace forms {

using detail::SameText;

QP_FORMS_CONSTRUCTORS_3(RichTextBox, Control, "RichTextWndClass")

const std::string& RichTextBox::Text() const { Touch(); return text_; }
void RichTextBox::SetText(std::string v) {
    Touch();
    // Setting the text already held raises no Change and keeps the selection. Otherwise the caret
    // returns to 0, since the old selection could lie past the end of the new text.
    if (v == text_) return;
    text_ = std::move(v);
    selStart_ = 0;
    selLength_ = 0;
    Raise(Change);
}
std::string RichTextBox::TextRTF() const {
    Touch();
    std::string body;
    for (char c : text_) {
        // These three characters are RTF syntax, so the text "a{b" must be written as "a\{b".
        if (c == '\\' || c == '{' || c == '}') body += '\\';
        // The break is written at the '\n'; dropping the '\r' keeps a CR LF pair to one \par.
        if (c == '\r') continue;
        if (c == '\n') {
            body += "\\par\r\n";
            continue;
        }
        body += c;
    }
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil MS Sans Serif;}}\r\n\\pard\\f0\\fs17 " + body + "\r\n}";
}
void RichTextBox::SetTextRTF(std::string_view v) {
    Touch();
    if (!vb::Left(v, 5).starts_with("{\\rtf")) {
        SetText(std::string(v));
        return;
    }
    // Keeps the text of the document: groups of the header (font and colour tables) are skipped, control
    // words dropped, \par becomes a line break.
    std::string out;
    // depth counts the open braces; skipDepth is the depth of the header group being skipped, 0
    // when there is none. In "{\rtf1{\fonttbl{\f0 X;}}Hi}" skipDepth becomes 2 at \fonttbl, the
    // inner group closes at depth 3 without ending the skip, and the brace closing depth 2 ends
    // it, so "Hi" is what remains.
    int depth = 0, skipDepth = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        char c = v[i];
        if (c == '{') {
            ++depth;
            if (skipDepth == 0 && depth > 1 && i + 1 < v.size() && v[i + 1] == '\\') {
                auto word = v.substr(i + 2, v.find_first_of(" \\{};", i + 2) - (i + 2));
                if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info" || word == "*")
                    skipDepth = depth;
            }
            continue;
        }
        if (c == '}') {
            if (skipDepth == depth) skipDepth = 0;
            --depth;
            continue;
        }
        if (skipDepth) continue;
        if (c == '\\') {
            if (i + 1 < v.size() && (v[i + 1] == '\\' || v[i + 1] == '{' || v[i + 1] == '}')) {
                out += v[++i];
                continue;
            }
            if (i + 1 < v.size() && v[i + 1] == '\'') {
                out += static_cast<char>(std::stoi(std::string(v.substr(i + 2, 2)), nullptr, 16));
                // A code such as \'e9 is four characters long: this stops on the last one and the
                // loop's ++i steps past it.
                i += 3;
                continue;
            }
            // Reads the letters, then a number, then at most one space, which belongs to the
            // control word: "\fs17 Hi" gives "Hi". Taking all the letters first keeps \pard from
            // passing for \par.
            std::size_t end = i + 1;
            while (end < v.size() && std::isalpha(static_cast<unsigned char>(v[end]))) ++end;
            std::string word(v.substr(i + 1, end - i - 1));
            while (end < v.size() && (std::isdigit(static_cast<unsigned char>(v[end])) || v[end] == '-')) ++end;
            if (end < v.size() && v[end] == ' ') ++end;
            if (word == "par" || word == "line") out += "\r\n";
            if (word == "tab") out += "\t";
            i = end - 1;
            continue;
        }
        // Raw line breaks are only layout in rich text, including the CR LF that TextRTF writes
        // after each \par.
        if (c == '\r' || c == '\n') continue;
        out += c;
    }
    // One line break at the very end is taken off: "Hi\par" gives "Hi".
    if (out.size() >= 2 && out.substr(out.size() - 2) == "\r\n") out.resize(out.size() - 2);
    SetText(out);
}
long RichTextBox::SelStart() const { Touch(); return selStart_; }
void RichTextBox::SetSelStart(long v) {
    Touch();
    selStart_ = std::clamp(v, 0L, static_cast<long>(text_.size()));
    selLength_ = 0;
    Raise(SelChange);
}
long RichTextBox::SelLength() const { Touch(); return selLength_; }
void RichTextBox::SetSelLength(long v) {
    Touch();
    // The length is cut to what follows the caret: with 10 characters and selStart_ 7, asking for
    // 5 gives 3. SelStart has to be set first, because setting it resets the length to 0.
    selLength_ = std::clamp(v, 0L, static_cast<long>(text_.size()) - selStart_);
    Raise(SelChange);
}
std::string RichTextBox::SelText() const {
    Touch();
    return text_.substr(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selLength_));
}
void RichTextBox::SetSelText(std::string_view v) {
    Touch();
    text_.replace(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selLength_), v);
    selStart_ += static_cast<long>(v.size());
    selLength_ = 0;
    Raise(Change);
}
bool RichTextBox::SelBold() const { Touch(); return selBold_; }
void RichTextBox::SetSelBold(bool v) { Touch(); selBold_ = v; }
long RichTextBox::SelColor() const { Touch(); return selColor_; }
void RichTextBox::SetSelColor(long v) { Touch(); selColor_ = v; }
bool RichTextBox::Locked() const { Touch(); return locked_; }
void RichTextBox::SetLocked(bool v) { Touch(); locked_ = v; }
bool RichTextBox::MultiLine() const { Touch(); return multiLine_; }
void RichTextBox::SetMultiLine(bool v) { Touch(); multiLine_ = v; }

long RichTextBox::Find(std::string_view text, long start, long end, long options) {
    Touch();
    if (text.empty()) return -1;
    const long n = static_cast<long>(text_.size());
    // The end is exclusive: a match must finish at or before it. A negative or too large end means
    // the end of the text.
    if (end < 0 || end > n) end = n;
    bool matchCase = (options & 4) != 0, wholeWord = (options & 2) != 0;
    auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (long i = std::max(0L, start); i + static_cast<long>(text.size()) <= end; ++i) {
        std::string_view at = std::string_view(text_).substr(static_cast<std::size_t>(i), text.size());
        bool equal = matchCase ? at == text : SameText(at, text);
        if (!equal) continue;
        if (wholeWord) {
            // The neighbours are looked up in the whole text, even beyond the end of the search
            // range. A whole-word search for "cat" in "concat cat" rejects position 3, where 'n'
            // comes before it, and finds 7.
            long after = i + static_cast<long>(text.size());
            if ((i > 0 && isWord(text_[static_cast<std::size_t>(i - 1)])) || (after < n && isWord(text_[static_cast<std::size_t>(after)])))
                continue;
        }
        selStart_ = i;
        selLength_ = static_cast<long>(text.size());
        Raise(SelChange);
        return i;
    }
    return -1;
}

void RichTextBox::LoadFile(std::string_view path, int fileType) {
    Touch();
    std::string bytes = os::ReadAllBytes(path);
    if (fileType == 0) SetTextRTF(bytes);
    else SetText(bytes);
}

void RichTextBox::SaveFile(std::string_view path, int fileType) {
    Touch();
    os::WriteAllBytes(path, fileType == 0 ? TextRTF() : text_);
}

// As a text box's: the value goes in as a paste, its line breaks and tabs kept.
void RichTextBox::UserSetValue(std::string_view value) {
    if (!BeginUserAction()) return;
    if (locked_) return;
    // With everything selected, the Ctrl+V pressed below replaces the old text instead of adding
    // to it.
    selStart_ = 0;
    selLength_ = static_cast<long>(text_.size());
    detail::PasteOver(pasting_, value, [&] { Parent().PressKey(os::KeyStroke{'V', vbCtrlMask, 22}); });
}

void RichTextBox::DefaultKeyPress(char keyAscii) {
    if (locked_) return;
    if (keyAscii == 8) {
        // Backspace without a selection first selects the character before the caret: in "abc"
        // with the caret at 3 it selects the 'c', and the replacement by nothing leaves "ab".
        if (selLength_ == 0 && selStart_ > 0) {
            --selStart_;
            selLength_ = 1;
        }
        SetSelText("");
        return;
    }
    if (keyAscii == 13) {
        if (multiLine_) SetSelText("\r\n");
        return;
    }
    if (keyAscii == 22) {  // Ctrl+V
        SetSelText(pasting_ ? *pasting_ : os::Clipboard::GetText());
        return;
    }
    // Without the cast, characters above 127 would be negative where char is signed and would be
    // dropped as control characters.
    if (static_cast<unsigned char>(keyAscii) < 32) return;
    SetSelText(std::string(1, keyAscii));
}

}  // namespace forms
