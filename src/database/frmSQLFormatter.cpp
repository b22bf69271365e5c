/*
 * Turns a pasted SQL statement into program code in one pass: cmdFormat_Click prepares the input
 * text, recases it with FormatCaps, lays it out with FormatSQL, and puts the result into the
 * output box and on the clipboard. Line length, variable name and the three check boxes are taken
 * from the window's own controls, while casing and left alignment are read from the store on each
 * run. SetUpForm copies the stored defaults into those controls at every launch. The changed_ flag
 * is set by the edit handlers and cleared once a format has finished.
 */
#include "database/frmSQLFormatter.h"

#include <memory>

#include "database/frmSQLFormatterOptions.h"
#include "database/modSQLFormatter.h"
#include "database/modSQLFormatterSettings.h"
#include "host/frmTimerForm.h"
#include "platform/os/Clipboard.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "settings/Options.h"
#include "settings/SettingsTree.h"
#include "settings/frmGeneralOptions.h"
#include "shared/WindowSlot.h"
#include "shared/modGeneral.h"

namespace {

constexpr std::string_view kForm = "frmSQLFormatter";
using settings::kOptions;
constexpr int kKeyF1 = 112;

// The window's least size and the layout of its two boxes and two buttons.
constexpr long kMinWidth = 9255, kMinHeight = 8070;
constexpr long kBoxLeft = 45, kInputTop = 1380;

// Only the checked state counts; a greyed box reads as false.
bool Checked(const forms::CheckBox& box) { return box.Value() == forms::vbChecked; }

}  // namespace

frmSQLFormatter::frmSQLFormatter() : Form(std::string(kForm)) {
    DesignControls();
    WireEvents();
}

void frmSQLFormatter::DesignControls() {
    Design([&] {
        SetCaption("SQL Formatter");
        SetKeyPreview(true);
        // This is the starting place, which ShowSQLFormatter replaces with the saved position when
        // one can be loaded.
        SetLeft(500);
        SetTop(500);
        SetWidth(kMinWidth);
        SetHeight(kMinHeight);
        fraOptions.SetCaption("O&ptions");
        fraOptions.Move(45, 60, 6855, 1215);
        chkDeclareVariable.SetCaption("&Declare Variable");
        chkDeclareVariable.Move(120, 300, 1695, 255);
        chkDeclareVariable.SetValue(forms::vbChecked);
        txtVar.Move(1920, 255, 2535, 315);
        txtVar.SetMaxLength(255);
        // This name and the length of 50 below match the fallbacks in SetUpForm, so the window
        // shows the same defaults before and after set-up when nothing is stored.
        txtVar.SetText("strSql");
        chkContinuations.SetCaption("Li&ne Continuation");
        chkContinuations.Move(120, 765, 1815, 255);
        chkContinuations.SetValue(forms::vbChecked);
        lblLineLen.SetCaption("&Line Length:");
        lblLineLen.Move(1920, 795, 975, 255);
        txtLineLen.Move(2895, 750, 495, 315);
        txtLineLen.SetMaxLength(3);
        txtLineLen.SetText("50");
        chkQuotes.SetCaption("Double &Quotes to Single Quotes");
        chkQuotes.Move(3720, 765, 2895, 255);
        chkQuotes.SetValue(forms::vbChecked);
        const forms::StdFont courier{"Courier New", 9};
        for (forms::TextBox* box : {&txtOldString, &txtNewString}) {
            box->SetMultiLine(true);
            box->SetScrollBars(3);
            box->SetFont(courier);
        }
        cmdFormat.SetCaption("Format &SQL");
        // The input box starts empty, so there is nothing to format yet. The Change handler of
        // txtOldString enables the button.
        cmdFormat.SetEnabled(false);
        cmdClose.SetCaption("&Close");
        cmdClose.SetCancel(true);
        mnuFile.SetCaption("&File");
        mnuOptions.SetCaption("&Options");
        mnuSQLFormatter.SetCaption("SQL For&matter");
        mnuGeneral.SetCaption("&General");
        mnuFileSep.SetCaption("-");
        mnuExit.SetCaption("E&xit");
        mnuHelp.SetCaption("&Help");
        mnuContentsFile.SetCaption("&Contents...");
        mnuContentsFile.SetShortcut("{F1}");
        mnuSepBar4.SetCaption("-");
        mnuAbout.SetCaption("&About");
    });
    // The boxes and buttons follow the window's size from the start.
    Design([&] { Form_Resize(); });
}

void frmSQLFormatter::WireEvents() {
    // The lambda captures only the form, and each event below keeps its own copy, so it may
    // outlive this method.
    auto changed = [this] { changed_ = true; };
    txtOldString.Change = [this] {
        vb::Quietly([&] {
            changed_ = true;
            // The text is trimmed first, so an input of nothing but spaces leaves the button
            // disabled.
            cmdFormat.SetEnabled(!vb::Trim(txtOldString.Text()).empty());
        });
    };
    txtNewString.Change = changed;
    txtVar.Change = changed;
    txtLineLen.Change = changed;
    chkContinuations.Click = changed;
    chkQuotes.Click = changed;
    chkDeclareVariable.Click = [this] { chkDeclareVariable_Click(); };
    txtLineLen.GotFocus = [this] { vb::Quietly([&] { modGeneral::SelectTextOnFocus(*this, txtLineLen); }); };
    txtVar.GotFocus = [this] { vb::Quietly([&] { modGeneral::SelectTextOnFocus(*this, txtVar); }); };
    txtLineLen.KeyPress = [](int& key) { key = modGeneral::Numbers_Only(key, true, true); };
    txtVar.KeyPress = [](int& key) { key = modGeneral::IdentifierChars_Only(key); };
    txtLineLen.LostFocus = [this] { txtLineLen_LostFocus(); };
    txtVar.LostFocus = [this] { txtVar_LostFocus(); };
    cmdFormat.Click = [this] { cmdFormat_Click(); };
    cmdClose.Click = [this] { cmdClose_Click(); };
    mnuExit.Click = [this] { cmdClose_Click(); };
    mnuSQLFormatter.Click = [] { vb::Quietly([] { ShowSQLFormatterOptions(); }); };
    mnuGeneral.Click = [] { vb::Quietly([] { modGeneral::ShowGeneralOptions(); }); };
    mnuContentsFile.Click = [this] { ShowHelp(); };
    mnuAbout.Click = [] { vb::Quietly([] { modGeneral::ShowAbout(); }); };
}

// ---- set-up ------------------------------------------------------------------------------------------

void frmSQLFormatter::Form_Load() {
    vb::Quietly([&] { mnuAbout.SetCaption(modGeneral::GetAboutCaption()); });
    changed_ = false;
}

// Overwrites the option controls but leaves both SQL boxes alone, so launching the command again
// while the window is open keeps the statement and discards option edits that were not stored. The
// steps share one error scope: a stored value that cannot be converted ends the method there, and
// the controls after it keep what they had.
void frmSQLFormatter::SetUpForm() {
    namespace s = modSQLFormatter::settings;
    vb::Reported(kForm, "SetUpForm", [&] {
        txtLineLen.SetText(settings::OptionText(s::kLineLength, "50"));
        txtVar.SetText(settings::OptionText(s::kVariableName, "strSql"));
        chkDeclareVariable.SetValue(vb::CInt(settings::OptionText(s::kDeclareVariable, "1")));
        // Setting a box to the value it has raises no Click: the name box follows the box in any case.
        txtVar.SetEnabled(Checked(chkDeclareVariable));
        chkQuotes.SetValue(vb::CInt(settings::OptionText(s::kDoubleQuotes, "1")));
        chkContinuations.SetValue(vb::CInt(settings::OptionText(s::kLineContinuation, "1")));
    });
}

// ---- the Format command --------------------------------------------------------------------------------

std::string frmSQLFormatter::FormatCaps(const std::string& statement) {
    namespace s = modSQLFormatter::settings;
    return vb::Reported(kForm, "FormatCaps", [&] {
        modSQLFormatter::Casing casing;
        // The options dialog stores both casings as list indexes, so 0 stands for its entry
        // "None", 1 for "Upper Case", 2 for "Lower Case" and 3 for "Initial Caps.". They are read
        // at each call, so a change made in that dialog applies to the next format without
        // reopening this window.
        casing.reservedWords = vb::CLng(settings::OptionText(s::kReservedWordCase, "0"));
        casing.tableNames = vb::CLng(settings::OptionText(s::kTableNameCase, "0"));
        casing.capitalPosition = vb::CLng(settings::OptionText(s::kCapitalPosition, "0"));
        return modSQLFormatter::FormatCaps(statement, casing);
    });
}

std::string frmSQLFormatter::FormatSQL(const std::string& statement, std::int32_t lineLength, bool continuation,
                                       const std::string& variable, bool declare) {
    return vb::Reported(kForm, "FormatSQL", [&] {
        modSQLFormatter::Layout layout;
        layout.lineLength = lineLength;
        layout.continuation = continuation;
        layout.variable = variable;
        layout.declare = declare;
        // Only a stored value equal to 1 turns left alignment on; with nothing stored it is off.
        layout.leftAlign = vb::CDbl(settings::OptionText(modSQLFormatter::settings::kLeftAlign, "0")) == 1;
        std::string code = modSQLFormatter::FormatSQL(statement, layout);
        // The short form skips both steps and just returns the code. The focus change has its own
        // quiet scope because an error escaping from it would make the outer scope return an empty
        // string in place of the finished code.
        if (!modSQLFormatter::TakesShortForm(statement, layout)) {
            os::Clipboard::SetText(code);
            vb::Quietly([&] { txtNewString.SetFocus(); });
        }
        return code;
    });
}

void frmSQLFormatter::cmdFormat_Click() {
    vb::Reported(kForm, "cmdFormat_Click", [&] {
        // The position is saved here rather than on closing, and only from the normal state, so a
        // maximised or minimised placement does not overwrite it.
        if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
        const std::string prepared = modSQLFormatter::Prepare(txtOldString.Text(), Checked(chkQuotes));
        {
            // The output box does not redraw while the code is made and put into it.
            modGeneral::LockRedraw(txtNewString, true);
            // The destructor turns redrawing back on when the block ends, also when an error
            // leaves it early, for instance from a line length that CLng cannot convert. Without
            // it the output box could stay frozen after the error is reported.
            struct Unlock {
                forms::TextBox& box;
                ~Unlock() { modGeneral::LockRedraw(box, false); }
            } unlock{txtNewString};
            // Recasing comes before the layout because it is meant for the statement alone;
            // afterwards the text is code that also contains the variable name.
            const std::string recased = FormatCaps(prepared);
            // Length, name and check boxes come from the controls, so the user can vary them for
            // one run without storing anything.
            txtNewString.SetText(FormatSQL(recased, vb::CLng(txtLineLen.Text()), Checked(chkContinuations), txtVar.Text(),
                                           Checked(chkDeclareVariable)));
        }
        MoveFocus(true);
        // The text is read back from the box, so the clipboard gets what the window shows. This
        // covers the short form too, for which FormatSQL leaves the clipboard alone.
        os::Clipboard::SetText(txtNewString.Text());
        // The clipboard ring takes the code at once rather than at the timer's next tick.
        if (frmTimerForm::HasDefault() && frmTimerForm::Default().UsingClipboardRing()) frmTimerForm::Default().tmrTimer_Timer();
        // This must stay last: filling the output box raises its Change event, which sets the flag
        // again.
        changed_ = false;
    });
}

void frmSQLFormatter::cmdClose_Click() {
    vb::Quietly([&] { Unload(); });
}

// ---- the option boxes ----------------------------------------------------------------------------------

void frmSQLFormatter::chkDeclareVariable_Click() {
    vb::Reported(kForm, "chkDeclareVariable_Click", [&] {
        changed_ = true;
        // The name is used only in a declaration-aware layout the user can switch here, so the box
        // is open for editing just while the option is checked.
        txtVar.SetEnabled(Checked(chkDeclareVariable));
    });
}

void frmSQLFormatter::txtLineLen_LostFocus() {
    // The options dialog applies the same rule to its own length box, so one entry gives the same
    // text in both windows. cmdFormat_Click later converts this text to a number.
    vb::Quietly([&] { txtLineLen.SetText(modSQLFormatter::LineLengthText(txtLineLen.Text())); });
}

void frmSQLFormatter::txtVar_LostFocus() {
    vb::Quietly([&] { txtVar.SetText(modSQLFormatter::VariableNameText(txtVar.Text())); });
}

// ---- window events -------------------------------------------------------------------------------------

void frmSQLFormatter::Form_Activate() {
    // Each activation moves the focus to the input box, ready for pasting. A refused focus is
    // ignored.
    vb::Quietly([&] { txtOldString.SetFocus(); });
}

void frmSQLFormatter::ShowHelp() {
    vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "PlimSQLFormatter.Html"); });
}

void frmSQLFormatter::Form_KeyDown(int& keyCode, int) {
    if (keyCode != kKeyF1) return;
    // The Help item's shortcut is the same key: the command runs once.
    keyCode = 0;
    ShowHelp();
}

// Splits the height left for text equally between the two boxes and puts the buttons under the
// lower one. At the minimum size of 9255 by 8070 each box is 9045 wide and (8070 - 2150) / 2 =
// 2960 high: the input starts at 1380, the output at 4415 and the buttons at 7445. Close then ends
// at 7875 + 1215 = 9090, level with the right edge of the boxes.
void frmSQLFormatter::Form_Resize() {
    vb::Quietly([&] {
        // A minimised window has no useful size to lay out. A maximised one is laid out, but the
        // minimum size is enforced only in the normal state, where the window can be resized
        // freely.
        if (WindowState() == forms::vbMinimized) return;
        if (WindowState() == forms::vbNormal) KeepMinimumSize(kMinWidth, kMinHeight);
        const long width = Width() - 210;
        const long height = (Height() - 2150) / 2;
        txtOldString.Move(kBoxLeft, kInputTop, width, height);
        txtNewString.Move(kBoxLeft, kInputTop + height + 75, width, height);
        // Reads the output box's new top, so it has to follow the Move above.
        const long buttonsTop = txtNewString.Top() + height + 70;
        cmdFormat.Move(Width() - 2655, buttonsTop, 1215, 375);
        cmdClose.Move(Width() - 1380, buttonsTop, 1215, 375);
    });
}

// ---- the single window ---------------------------------------------------------------------------------

namespace {
using Slot = modGeneral::WindowSlot<frmSQLFormatter>;
}  // namespace

frmSQLFormatter* SQLFormatterWindow() { return Slot::Get(); }

void ShowSQLFormatter() {
    // A closed window is created anew (the text boxes start empty).
    frmSQLFormatter& window = Slot::Current();
    // Each step has its own quiet scope, so a failure to restore the position or the settings
    // still lets the window appear. Show comes last so that it appears in place and already
    // filled.
    vb::Quietly([&] { modGeneral::LoadFormPosition(window, frmSQLFormatter::kPositionId); });
    vb::Quietly([&] { window.SetUpForm(); });
    vb::Quietly([&] { window.Show(forms::vbModeless); });
}

void CloseSQLFormatter() {
    // The options dialog is modeless and can still be open when the formatter goes, so it is
    // closed first.
    CloseSQLFormatterOptions();
    Slot::Release();
}
