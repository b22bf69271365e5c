// Code vocabulary helpers of modGeneral.
#include "shared/modGeneral.h"

#include "platform/forms/CommonControls.h"
#include "platform/forms/Controls.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "shared/Globals.h"

namespace modGeneral {

namespace {

// Names the module in the error reports of the functions below; each passes it to vb::Reported
// along with its own name.
constexpr std::string_view kModule = "modGeneral";

// Searched as one text; each word stands between two commas.
constexpr std::string_view kReservedWords =
    ",Else,ElseIf,End If,If,Alias,And,As,Base,Binary,ByVal,Call,Case,CBool,CByte,CCur,CDate,CDbl,CDec,CInt,"
    "CLng,Close,Compare,Const,CSng,CStr,CVar,CVErr,Declare,DefBool,DefByte,DefCur,DefDate,DefDbl,DefDec,"
    "DefInt,DefLng,DefObj,DefSng,DefStr,DefVar,Dim,Do,Each,Else,ElseIf,End,Enum,Eqv,Erase,Error,Exit,"
    "Explicit,False,For,Function,Get,Global,GoSub,GoTo,If,Imp,In,Input,Is,LBound,Let,Lib,Like,Line,Lock,"
    "Long,Loop,LSet,Name,New,Next,Not,On,Open,Option,Or,Output,Print,Private,Property,Public,Put,Random,"
    "Read,ReDim,Resume,Return,RSet,Seek,Select,Set,Spc,Static,Stop,Sub,Tab,Then,True,Type,UBound,Unlock,"
    "Wend,While,With,Xor,Nothing,To,";

}  // namespace

// Wraps the name in commas and looks for it in the comma-separated list, both in lower case, so
// only a whole word matches: "dim" becomes ",dim," and is found, while "di" becomes ",di," and is
// not. An empty name becomes ",,", which the list does not contain, so the answer is false.
bool NameReservedVBWord(std::string_view name) {
    return vb::Reported(kModule, "NameReservedVBWord", [&] {
        const std::string needle = vb::LCase("," + std::string(name) + ",");
        // InStr gives a position counted from 1, and 0 for no match. The list needs its leading
        // and trailing comma, or its first and last words would never match.
        return vb::InStr(vb::LCase(kReservedWords), needle) > 0;
    });
}

// Tells whether a name must be refused: true for "1abc" or "_x" because of the first character,
// and for "Next" as a reserved word.
bool InvalidName(std::string_view name) {
    return vb::Reported(kModule, "InvalidName", [&] {
        const std::string trimmed = vb::Trim(name);
        // A blank name is not reported as invalid, so a caller that requires a name has to test
        // for that itself. The return also guards trimmed[0] below.
        if (trimmed.empty()) return false;
        const char first = vb::UCaseChar(trimmed[0]);
        const bool badStart = first < 'A' || first > 'Z';
        return badStart || NameReservedVBWord(trimmed);
    });
}

// Fills up to four boxes with the same items in the same order; the last three pointers may be
// null and are then skipped.
bool Generate_DataTypes_For_Combo(forms::ComboBox& first, forms::ComboBox* second, forms::ComboBox* third,
                                  forms::ComboBox* fourth) {
    return vb::Reported(kModule, "Generate_DataTypes_For_Combo", [&] {
        forms::ComboBox* const boxes[] = {&first, second, third, fourth};
        // Cleared before the settings are read, so old items do not survive when no prefixes are
        // stored.
        for (forms::ComboBox* box : boxes)
            if (box) box->Clear();
        const auto prefixes = vb::GetAllSettings(globals::AppName, kVariablePrefixesSection);
        // Without entries the boxes stay empty, and the selection of index 0 below is not
        // attempted.
        if (prefixes.empty()) return true;
        for (const auto& prefix : prefixes)
            for (forms::ComboBox* box : boxes)
                if (box) box->AddItem(prefix.second);
        for (forms::ComboBox* box : boxes)
            if (box) box->SetListIndex(0);
        return true;
    }, false);
}

void Load_StandardElements(forms::ImageCombo& box, bool cursor, bool controlName, bool procedureName,
                           bool currentControl) {
    vb::Reported(kModule, "Load_StandardElements", [&] {
        struct Placeholder {
            std::string_view key, text;
            bool present;
        };
        // The table's order is the list's order. Five entries are always present, so the list
        // holds between five and nine items.
        const Placeholder placeholders[] = {
            {"Project Name", "<Project Name>", true},
            {"Procedure Name", "<Procedure Name>", procedureName},
            {"Module Name", "<Module Name>", true},
            {"Current Control", "<Current Control>", currentControl},
            {"Cursor", "<Cursor Position>", cursor},
            {"Control Name", "<Control Name>", controlName},
            {"Username", "<Username>", true},
            {"Date", "<Date>", true},
            {"Time", "<Time>", true},
        };
        box.Items().Clear();
        for (const auto& p : placeholders)
            if (p.present) box.Items().Add(-1, std::string(p.key), std::string(p.text));
        // Items count from 1. "Project Name" is unconditional and comes first, so item 1 exists
        // whatever the flags say.
        box.SetSelectedItem(&box.Items().Item(forms::ItemRef{1L}));
    });
}

std::string GetAboutCaption() { return "&About " + globals::AppName + "..."; }

}  // namespace modGeneral
