/*
 * Builds a Visual Basic MsgBox statement from the choices in a dialog, then copies it, pastes it
 * into the selected code module or shows the real message box as a preview. GetMessageCode reads
 * the controls and composes the text with the help of the constant tables. Copying takes that text
 * unindented; pasting hands GetMessageCode to PastePlace, which finds the target line and calls it
 * back with the indentation width. The chosen icon is kept as text beside the controls. The
 * constructor fills the image lists, and Form_Load must fill the pickers from them before it
 * selects entries.
 */
#include "generators/frmMsgboxBuilder.h"

#include <array>

#include "editing/modVBIDEFunctionsEdit.h"
#include "codereaders/SourceText.h"
#include "codereaders/modVBIDEFunctions.h"
#include "host/HostGlobals.h"
#include "platform/forms/User.h"
#include "platform/os/Clipboard.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "settings/SettingsTree.h"
#include "shared/Globals.h"
#include "shared/Pictures.h"
#include "shared/frmVBError.h"
#include "settings/frmGeneralOptions.h"
#include "shared/modGeneral.h"

namespace {

constexpr std::string_view kForm = "frmMsgboxBuilder";
constexpr std::string_view kVariableSetting = settings::option::kMsgBoxVariable;
// GetMessageCode joins its lines with this and PastePlace splits on it, so both must keep using
// the same break.
constexpr std::string_view kCrLf = "\r\n";

// One choice of the buttons picker. The value is the number MsgBox takes for the set and also the
// picker item's key; the picture is a stem that still needs the look's suffix. Sets with fewer
// than three answers leave the remaining cases empty, and GetButtonCases skips those.
struct ButtonSet {
    long value;
    std::string_view picture;
    std::string_view constant;
    std::array<std::string_view, 3> cases;
};

// In list order.
constexpr std::array<ButtonSet, 6> kButtonSets{{
    {0, "OKOnly", "vbOKOnly", {"case vbok: "}},
    {1, "OKCancel", "vbOKCancel", {"case vbok: ", "case vbCancel: "}},
    {4, "YesNo", "vbYesNo", {"case vbYes: ", "case vbNo: "}},
    {3, "YesNoCancel", "vbYesNoCancel", {"case vbYes: ", "case vbNo: ", "case vbCancel: "}},
    {5, "RetryCancel", "vbRetryCancel", {"case vbRetry: ", "case vbCancel: "}},
    {2, "AbortRetryIgnore", "vbAbortRetryIgnore", {"case vbAbort: ", "case vbRetry: ", "case vbIgnore: "}},
}};

// One icon choice. The first member is compared as text with SelectedIcon(), and cmdView_Click
// converts the same text to a number for the preview. The constant carries its own " + ", so it
// can be appended to the buttons constant without a test for "no icon".
struct Icon {
    std::string_view selected;
    std::string_view constant;
    std::string_view picture;
};
constexpr std::array<Icon, 3> kIcons{{
    {"16", " + vbCritical", "Critical"},
    {"32", " + vbQuestion", "Question"},
    {"48", " + vbExclamation", "Exclamation"},
}};

// The answers of the Use If picker, in list order: the picture's stem and the constant.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kAnswers{{
    {"OK", "vbOK"},
    {"Yes", "vbYes"},
    {"No", "vbNo"},
    {"Cancel", "vbCancel"},
    {"Retry", "vbRetry"},
    {"Ignore", "vbIgnore"},
    {"Abort", "vbAbort"},
}};

std::string Look(bool use2000) { return use2000 ? "2000" : "95"; }

// The key of a picture in the image lists: "Yes" with use2000 true gives "Yes2000", with false
// "Yes95". The constructor stores pictures under these names and the Load methods look them up, so
// both sides must build them here.
std::string PictureName(std::string_view stem, bool use2000) { return std::string(stem) + Look(use2000); }

// A text inside a generated string literal: each double quote doubled, so the message is what was typed.
std::string Literal(std::string_view text) { return "\"" + vb::Replace(text, "\"", "\"\"") + "\""; }

// Tabs and blanks are returned as they stand, not converted, and a line made up only of them comes
// back whole.
std::string LeadingBlanks(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    return std::string(line.substr(0, i));
}

}  // namespace

namespace msgboxbuilder {

// A number that is in no set falls back to the first entry, vbOKOnly, so the composed statement
// always has a buttons term.
std::string GetButtonsConstant(long buttons) {
    for (const auto& set : kButtonSets)
        if (set.value == buttons) return std::string(set.constant);
    return std::string(kButtonSets[0].constant);
}

// An empty or unknown value gives an empty text, which simply adds no icon term to the statement.
std::string GetIconConstant(std::string_view selectedIcon) {
    for (const auto& icon : kIcons)
        if (icon.selected == selectedIcon) return std::string(icon.constant);
    return {};
}

// The key is tried against the names of both looks, so the answer does not depend on the look in
// use: the keys made from "Yes2000" and "Yes95" both give vbYes. An unknown key gives an empty
// text.
std::string GetResultConstant(std::string_view key) {
    for (const auto& [stem, constant] : kAnswers)
        for (bool use2000 : {true, false})
            if (key == modGeneral::MakeKey(PictureName(stem, use2000))) return std::string(constant);
    return {};
}

// Decides where the composed statement goes and how it is indented, without changing the module.
// In the result, first is the line to start at and count is how many existing lines the text
// replaces: 0 inserts, 1 overwrites a blank line. The compose callback receives the indentation
// width in characters. With useIf, the callback must indent its first line itself.
PastedStatement PastePlace(vbide::CodeModule& module, long line, long column, bool useIf,
                           const std::function<std::string(long)>& compose) {
    // The statement after the indentation; the composer's own indentation of n blanks (the If and End if
    // lines, the first branch and End Select) stands for that indentation, tabs included.
    const auto statement = [&](const std::string& indent) {
        // A tab counts as one character here. With an indentation of one tab, compose(1) starts
        // the If and End if lines with one blank, and the loop below swaps that blank for the tab.
        // An empty indentation leaves the lines alone.
        const long n = vb::Len(indent);
        std::vector<std::string> lines = vb::Split(compose(n), std::string(kCrLf));
        const std::string blanks = vb::Space(n);
        for (std::string& l : lines)
            if (n > 0 && l.starts_with(blanks)) l = indent + l.substr(blanks.size());
        // The other forms come back with an unindented first line, so it is added here; doing this
        // for the If form too would indent it twice.
        if (!useIf && !lines.empty()) lines.front() = indent + lines.front();
        return modVBIDEFunctions::JoinCodeLines(lines);
    };
    // Builds the indentation up to the caret, whose column counts from 1. Column 5 on an empty
    // line gives four blanks; on a line holding one tab it gives the tab and three blanks.
    const auto caretIndent = [&](std::string_view text) {
        const std::string before = vb::Left(text, std::max(0L, column - 1));
        return before + vb::Space(std::max(0L, column - 1 - vb::Len(before)));
    };
    const long count = module.CountOfLines();
    if (line > count) return {count + 1, 0, statement(caretIndent({}))};
    const std::string text = module.Lines(line, 1);
    // a blank line takes the statement in its place, at the caret's column
    if (modVBIDEFunctions::IsBlankText(text)) return {line, 1, statement(caretIndent(text))};
    // the statement the line belongs to, over its continued lines
    long first = line, last = line;
    while (first > 1 && sourcetext::IsContinued(module.Lines(first - 1, 1))) --first;
    while (last < count && sourcetext::IsContinued(module.Lines(last, 1))) ++last;
    // The first line of the statement supplies the indentation and shows whether it is a procedure
    // title, even when the caret is on a continuation line. The caret test uses the caret's own
    // line: in "  Beep" the last letter is character 6, so column 7 puts the new code below and
    // column 6 above.
    const std::string head = module.Lines(first, 1);
    // past the line's code: after its last character that is not a blank
    bool below = column > static_cast<long>(text.find_last_not_of(" \t")) + 1;
    // never outside the procedure: below a title, above its End line
    if (modVBIDEFunctions::Is_Procedure_Title(head) || modVBIDEFunctions::Is_Property_Title(head)) below = true;
    else if (modVBIDEFunctions::IsProcedureEndText(text)) below = false;
    return below ? PastedStatement{last + 1, 0, statement(LeadingBlanks(head))}
                 : PastedStatement{first, 0, statement(LeadingBlanks(head))};
}

}  // namespace msgboxbuilder

frmMsgboxBuilder::frmMsgboxBuilder() : Form(std::string(kForm)) {
    Design([&] {
        SetCaption("MsgBox Builder");
        SetBorderStyle(forms::vbFixedDialog);
        SetMinButton(false);
        SetMaxButton(false);
        SetKeyPreview(true);
        SetClientSize(kWidth - 90, kHeight - 375);
        // every picture of both looks; the pickers and buttons take those of the look in use
        for (bool use2000 : {true, false}) {
            // Buttons and icons share ImageList1 while the answers have a list of their own. Since
            // each name ends in its look, both looks can sit in the same list without their keys
            // clashing.
            for (const auto& set : kButtonSets) {
                const std::string name = PictureName(set.picture, use2000);
                ImageList1.Images().Add(-1, name, modGeneral::DrawPicture(name));
            }
            for (const auto& icon : kIcons) {
                const std::string name = PictureName(icon.picture, use2000);
                ImageList1.Images().Add(-1, name, modGeneral::DrawPicture(name));
            }
            for (const auto& answer : kAnswers) {
                const std::string name = PictureName(answer.first, use2000);
                iltEquals.Images().Add(-1, name, modGeneral::DrawPicture(name));
            }
        }
        fraMsgBox.SetCaption("&MsgBox");
        fraMsgBox.Move(60, 0, 4710, 3495);
        lblTitle.SetCaption("&Title:");
        lblTitle.Move(120, 285, 750, 195);
        txtTitle.SetMaxLength(80);
        txtTitle.Move(960, 240, 3630, 315);
        lblCaption.SetCaption("Ca&ption:");
        lblCaption.Move(120, 675, 750, 195);
        txtCaption.SetMaxLength(80);
        txtCaption.Move(960, 630, 3630, 315);
        lblIcons.SetCaption("Ico&ns:");
        lblIcons.Move(120, 1125, 750, 195);
        for (forms::CommandButton* b : {&cmdExclamation, &cmdQuestion, &cmdCritical}) b->SetStyle(1);
        cmdExclamation.Move(960, 1020, 495, 435);
        cmdQuestion.Move(1500, 1020, 495, 435);
        cmdCritical.Move(2040, 1020, 495, 435);
        lblSelected.SetCaption("Selected:");
        lblSelected.Move(2760, 1125, 735, 195);
        picSelectedIcon.SetBorderStyle(0);
        picSelectedIcon.Move(3555, 1020, 480, 480);
        lblButton.SetCaption("B&uttons");
        lblButton.Move(120, 1620, 750, 195);
        imgcboButtons.SetImageList(&ImageList1);
        imgcboButtons.Move(960, 1560, 3630, 330);
        lblModal.SetCaption("Mo&dal:");
        lblModal.Move(120, 2025, 750, 195);
        imgcboModal.Move(960, 1965, 3630, 330);
        lblOptions.SetCaption("Opt&ions:");
        lblOptions.Move(120, 2430, 750, 195);
        cboOptions.SetStyle(forms::vbComboDropdownList);
        // These texts also act as the identifiers of the forms: cboOptions_Click, GetMessageCode
        // and the copy and paste handlers compare against them, so a changed wording must be
        // changed there too. The empty entry stands for a plain MsgBox call.
        for (const char* form : {"", "Use Variable", "Use If", "Select Case"}) cboOptions.AddItem(form);
        cboOptions.Move(960, 2370, 1695, 315);
        txtVariable.SetMaxLength(255);
        txtVariable.SetText("intMsgBox");
        txtVariable.SetVisible(false);
        txtVariable.Move(2760, 2370, 1830, 315);
        imgcboEquals.SetImageList(&iltEquals);
        // Takes the same spot as txtVariable; both start hidden and cboOptions_Click shows at most
        // one of them.
        imgcboEquals.SetVisible(false);
        imgcboEquals.Move(2760, 2370, 1830, 330);
        cmdCopyToClipboard.SetCaption("Copy to Clip&board");
        cmdCopyToClipboard.SetDefault(true);
        cmdCopyToClipboard.Move(960, 2955, 1155, 375);
        cmdPasteCode.SetCaption("Past&e Code");
        cmdPasteCode.Move(2175, 2955, 1155, 375);
        cmdView.SetCaption("&View");
        cmdView.Move(3390, 2955, 1200, 375);
        cmdClose.SetCaption("&Close");
        cmdClose.SetCancel(true);
        cmdClose.Move(3555, 3600, 1215, 375);
        mnuFile.SetCaption("&File");
        mnuOptions.SetCaption("&Options");
        mnuGeneral.SetCaption("&General");
        mnuFileSep.SetCaption("-");
        mnuExit.SetCaption("E&xit");
        mnuHelp.SetCaption("&Help");
        mnuContents.SetCaption("&Contents...");
        mnuContents.SetShortcut("{F1}");
        mnuHelpSep.SetCaption("-");
        mnuAbout.SetCaption("&About...");
    });
    cboOptions.Click = [this] { cboOptions_Click(); };
    txtVariable.Change = [this] { txtVariable_Change(); };
    txtTitle.GotFocus = [this] { vb::Quietly([&] { modGeneral::SelectTextOnFocus(*this, txtTitle); }); };
    txtCaption.GotFocus = [this] { vb::Quietly([&] { modGeneral::SelectTextOnFocus(*this, txtCaption); }); };
    txtVariable.GotFocus = [this] { vb::Quietly([&] { modGeneral::SelectTextOnFocus(*this, txtVariable); }); };
    // Zeroing the character discards it, so typing cannot put a text into the picker that is not
    // one of its entries.
    imgcboButtons.KeyPress = [](int& keyAscii) { keyAscii = 0; };
    imgcboModal.KeyPress = [](int& keyAscii) { keyAscii = 0; };
    cmdCritical.Click = [this] { cmdCritical_Click(); };
    cmdQuestion.Click = [this] { cmdQuestion_Click(); };
    cmdExclamation.Click = [this] { cmdExclamation_Click(); };
    cmdCopyToClipboard.Click = [this] { cmdCopyToClipboard_Click(); };
    cmdPasteCode.Click = [this] { cmdPasteCode_Click(); };
    cmdView.Click = [this] { cmdView_Click(); };
    cmdClose.Click = [this] { cmdClose_Click(); };
    mnuExit.Click = [this] { cmdClose_Click(); };
    mnuGeneral.Click = [] { vb::Quietly([] { modGeneral::ShowGeneralOptions(); }); };
    mnuContents.Click = [this] { vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "MsgBoxBuilder.Html"); }); };
    mnuAbout.Click = [] { vb::Quietly([] { modGeneral::ShowAbout(); }); };
}

// Resets the dialog to its starting choices. The pickers are filled before their first items are
// fetched, because an item can only be selected once it exists. No modality, form or icon is
// selected at first, so the code starts as a plain MsgBox call with vbOKOnly.
void frmMsgboxBuilder::Form_Load() {
    vb::Reported(kForm, "Form_Load", [&] {
        txtVariable.SetText(settings::OptionText(kVariableSetting, "intMsgBox"));
        txtVariable.SetVisible(false);
        LoadIconTypes();
        LoadButtonTypes();
        LoadModalTypes();
        imgcboButtons.SetSelectedItem(&imgcboButtons.Items().Item(forms::ItemRef{1L}));
        imgcboEquals.SetSelectedItem(&imgcboEquals.Items().Item(forms::ItemRef{1L}));
        imgcboModal.SetSelectedItem(nullptr);
        cboOptions.SetListIndex(-1);
        SetSelectedIcon({});
        picSelectedIcon.SetPicture({});
        mnuAbout.SetCaption(modGeneral::GetAboutCaption());
        SetTabIndexes();
        forms::Screen().SetMousePointer(0);
    });
}

void frmMsgboxBuilder::LoadIconTypes() {
    vb::Reported(kForm, "LoadIconTypes", [&] {
        const bool use2000 = globals::Use2000Images();
        cmdCritical.SetPicture(ImageList1.Images().Item(PictureName("Critical", use2000)).Picture);
        cmdQuestion.SetPicture(ImageList1.Images().Item(PictureName("Question", use2000)).Picture);
        cmdExclamation.SetPicture(ImageList1.Images().Item(PictureName("Exclamation", use2000)).Picture);
    });
}

// Clears both pickers before filling them, so another run replaces the entries instead of adding
// to them. The items carry no text, only a picture, and are therefore told apart by key: a buttons
// key holds the set's number, which GetKey recovers later, while an answer key holds the picture
// name that GetResultConstant matches.
void frmMsgboxBuilder::LoadButtonTypes() {
    vb::Reported(kForm, "LoadButtonTypes", [&] {
        const bool use2000 = globals::Use2000Images();
        imgcboButtons.Items().Clear();
        for (const auto& set : kButtonSets) {
            const std::string picture = PictureName(set.picture, use2000);
            imgcboButtons.Items().Add(-1, modGeneral::MakeKey(std::to_string(set.value)), {}, picture, picture);
        }
        imgcboEquals.Items().Clear();
        for (const auto& answer : kAnswers) {
            const std::string picture = PictureName(answer.first, use2000);
            imgcboEquals.Items().Add(-1, modGeneral::MakeKey(picture), {}, picture, picture);
        }
    });
}

// Adds to whatever the picker holds, so it expects an empty one. GetMessageCode and cmdView_Click
// recognize the entries by these texts.
void frmMsgboxBuilder::LoadModalTypes() {
    for (const char* text : {"", "Application", "System"})
        vb::Quietly([&] { imgcboModal.Items().Add(-1, {}, text); });
}

void frmMsgboxBuilder::SetTabIndexes() {
    // The sequence of this array is the tab order. Each label stands directly before its field,
    // because a label's access key moves the focus to the next control that can take it: Alt+T on
    // "&Title:" leads to txtTitle.
    forms::Control* const order[] = {&fraMsgBox,     &lblTitle,     &txtTitle,        &lblCaption,         &txtCaption,
                                     &lblIcons,      &cmdExclamation, &cmdQuestion,   &cmdCritical,        &lblSelected,
                                     &lblButton,     &imgcboButtons, &lblModal,       &imgcboModal,        &lblOptions,
                                     &cboOptions,    &txtVariable,  &imgcboEquals,    &cmdCopyToClipboard, &cmdPasteCode,
                                     &cmdView,       &cmdClose};
    long index = 0;
    for (forms::Control* c : order) {
        vb::Quietly([&] { c->SetTabIndex(index); });
        // Counted outside the guarded call, so a control whose index cannot be set still uses up
        // its place and the others keep theirs.
        ++index;
    }
}

// Works as a toggle: clicking the icon already chosen removes it, clicking another replaces it.
// The picture and the stored value change together, since the picture is what the user sees and
// the value is what the code and the preview use.
void frmMsgboxBuilder::ChooseIcon(forms::CommandButton& button, std::string_view value, std::string_view procedure) {
    vb::Reported(kForm, procedure, [&] {
        if (SelectedIcon() != value) {
            picSelectedIcon.SetPicture(button.ButtonPicture());
            SetSelectedIcon(std::string(value));
        } else {
            picSelectedIcon.SetPicture({});
            SetSelectedIcon({});
        }
    });
}

void frmMsgboxBuilder::cmdCritical_Click() { ChooseIcon(cmdCritical, "16", "cmdCritical_Click"); }
void frmMsgboxBuilder::cmdQuestion_Click() { ChooseIcon(cmdQuestion, "32", "cmdQuestion_Click"); }
void frmMsgboxBuilder::cmdExclamation_Click() { ChooseIcon(cmdExclamation, "48", "cmdExclamation_Click"); }

void frmMsgboxBuilder::EnableCopyAndPaste(bool on) {
    vb::Quietly([&] { cmdCopyToClipboard.SetEnabled(on); });
    vb::Quietly([&] { cmdPasteCode.SetEnabled(on); });
}

void frmMsgboxBuilder::cboOptions_Click() {
    std::string form;
    vb::Quietly([&] { form = vb::Trim(cboOptions.Text()); });
    const bool variable = form == "Use Variable";
    vb::Quietly([&] { imgcboEquals.SetVisible(form == "Use If"); });
    vb::Quietly([&] { txtVariable.SetVisible(variable); });
    // Without a name the statement would begin with " = MsgBox(", so a blank variable box turns
    // copying and pasting off. Other forms do not use the name and turn both on again. The preview
    // stays available, as it needs no variable.
    EnableCopyAndPaste(!variable || !vb::Trim(txtVariable.Text()).empty());
}

void frmMsgboxBuilder::txtVariable_Change() {
    vb::Quietly([&] {
        // A change while the box is hidden, such as the stored name being set during loading, must
        // not affect the buttons, because the name plays no part then.
        if (txtVariable.Visible()) EnableCopyAndPaste(!vb::Trim(txtVariable.Text()).empty());
    });
}

// Writes the Select Case branches of one button set, each indented by a tab and followed by an
// empty line for the user's code. For 4 the text is a vbYes branch, an empty line and a vbNo
// branch with its line end. A number in no set gives an empty text.
std::string frmMsgboxBuilder::GetButtonCases(long buttons) {
    return vb::Reported(kForm, "GetButtonCases", [&] {
        std::string text;
        for (const auto& set : kButtonSets) {
            if (set.value != buttons) continue;
            for (std::string_view branch : set.cases) {
                if (branch.empty()) continue;
                if (!text.empty()) text += kCrLf;
                text += "\t" + std::string(branch) + std::string(kCrLf);
            }
        }
        return text;
    });
}

// Composes the statement from the current state of the controls; n is the number of blanks for the
// lines it indents itself. The arguments follow MsgBox's order of prompt, buttons and title, so
// txtCaption comes first. Yes and No with System and the question icon give vbYesNo +
// vbSystemModal + vbQuestion as the middle argument.
std::string frmMsgboxBuilder::GetMessageCode(long n) {
    return vb::Reported(kForm, "GetMessageCode", [&] {
        long buttons = 0;
        // With no item selected the number stays 0, which becomes vbOKOnly.
        if (const forms::ComboItem* item = imgcboButtons.SelectedItem()) buttons = vb::CInt(modGeneral::GetKey(item->Key));
        std::string modal;
        if (const forms::ComboItem* item = imgcboModal.SelectedItem()) {
            if (item->Text == "Application") modal = " + vbApplicationModal";
            else if (item->Text == "System") modal = " + vbSystemModal";
        }
        const std::string args = Literal(txtCaption.Text()) + ", " + msgboxbuilder::GetButtonsConstant(buttons) + modal +
                                 msgboxbuilder::GetIconConstant(SelectedIcon()) + ", " + Literal(txtTitle.Text());
        const std::string indent = vb::Space(n);
        const std::string form = cboOptions.Text();
        const std::string crlf(kCrLf);
        if (form == "Use If") {
            std::string answer;
            if (const forms::ComboItem* item = imgcboEquals.SelectedItem())
                answer = msgboxbuilder::GetResultConstant(item->Key);
            // This form indents its own first line, unlike the others, which is why PastePlace has
            // to be told about it. The empty line in the middle is where the user's code goes.
            return indent + "If MsgBox(" + args + ") = " + answer + " then" + crlf + crlf + indent + "End if";
        }
        if (form == "Use Variable") return txtVariable.Text() + " = MsgBox(" + args + ")";
        if (form == "Select Case")
            return "Select case msgbox(" + args + ")" + crlf + crlf + indent + GetButtonCases(buttons) + crlf + indent +
                   "End Select";
        return "MsgBox " + args;
    });
}

void frmMsgboxBuilder::SavePosition() {
    vb::Quietly([&] {
        if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
    });
}

void frmMsgboxBuilder::cmdCopyToClipboard_Click() {
    vb::Reported(kForm, "cmdCopyToClipboard_Click", [&] {
        // Composed before the clipboard is cleared, so the old content stays until the new text is
        // ready. The width is 0 because the place where it will be pasted is not known.
        const std::string code = GetMessageCode(0);
        os::Clipboard::Clear();
        os::Clipboard::SetText(code);
        // The name is stored only when it was part of the copied code; Form_Load offers it again
        // the next time.
        if (cboOptions.Text() == "Use Variable")
            vb::SaveSetting(globals::AppName, settings::kOptions, kVariableSetting, txtVariable.Text());
        SavePosition();
    });
}

// Has its own try block because a read-only module gets a separate warning instead of the general
// error report. The component's name is declared outside the block so that the handler can still
// use it.
void frmMsgboxBuilder::cmdPasteCode_Click() {
    std::string componentName;
    try {
        // Raises Visual Basic's own error 91 for an object that is not set, so a missing host,
        // component or module reaches the handler below like other errors do.
        if (!vbInstance) vb::Raise(91, {}, "Object variable or With block variable not set");
        auto component = vbInstance->SelectedVBComponent();
        if (!component) vb::Raise(91, {}, "Object variable or With block variable not set");
        componentName = component->Name();
        auto module = component->CodeModule();
        if (!module) vb::Raise(91, {}, "Object variable or With block variable not set");
        long line = 0, column = 0, endLine = 0, endColumn = 0;
        // Only the start of the selection decides the place. Selected code is not replaced; the
        // statement goes beside it.
        module->CodePane()->GetSelection(line, column, endLine, endColumn);
        const bool useIf = cboOptions.Text() == "Use If";
        const msgboxbuilder::PastedStatement place =
            msgboxbuilder::PastePlace(*module, line, column, useIf, [&](long n) { return GetMessageCode(n); });
        modVBIDEFunctions::ReplaceCodeLines(*module, place.first, place.count, place.text);
        SavePosition();
    } catch (...) {
        vb::Error e = vb::ToError(std::current_exception());
        if (e.Number == vbErrModuleReadOnly) {
            ShowModuleReadOnlyWarning(componentName);
            return;
        }
        vb::AppendSource(e, kForm, "cmdPasteCode_Click");
        vb::ReportError(e);
    }
}

void frmMsgboxBuilder::cmdView_Click() {
    vb::Reported(kForm, "cmdView_Click", [&] {
        SavePosition();
        long style = 0;
        // MsgBox takes the choices as one sum: Yes and No (4) with System (4096) and the question
        // icon (32) make 4132. Application modality has the value 0 in Visual Basic, so it needs
        // no term here although the generated code names it.
        if (const forms::ComboItem* item = imgcboButtons.SelectedItem()) style = vb::CInt(modGeneral::GetKey(item->Key));
        if (const forms::ComboItem* item = imgcboModal.SelectedItem(); item && item->Text == "System") style += 4096;
        if (!SelectedIcon().empty()) style += vb::CLng(SelectedIcon());
        forms::MsgBox(txtCaption.Text(), style, txtTitle.Text());
    });
}

void frmMsgboxBuilder::cmdClose_Click() {
    vb::Quietly([&] { Unload(); });
}

void frmMsgboxBuilder::Form_Resize() {
    vb::Quietly([&] {
        if (WindowState() != forms::vbNormal) return;
        // Each side is set only when it differs, so a resize event raised by the correction itself
        // finds nothing left to do.
        if (Width() != kWidth) SetWidth(kWidth);
        if (Height() != kHeight) SetHeight(kHeight);
    });
}

void frmMsgboxBuilder::Form_KeyDown(int& keyCode, int) {
    // 112 is the F1 key; the key preview switched on in the constructor lets the form receive it
    // whichever control has the focus.
    if (keyCode != 112) return;
    keyCode = 0;  // the menu's own F1 shortcut would open the topic a second time
    mnuContents.Click();
}
