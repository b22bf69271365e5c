// Code vocabulary helpers of modGeneral.
#include "shared/modGeneral.h"

#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "shared/Globals.h"

namespace modGeneral {

namespace {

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

bool NameReservedVBWord(std::string_view name) {
    return vb::Reported(kModule, "NameReservedVBWord", [&] {
        const std::string needle = vb::LCase("," + std::string(name) + ",");
        return vb::InStr(vb::LCase(kReservedWords), needle) > 0;
    });
}

bool InvalidName(std::string_view name) {
    return vb::Reported(kModule, "InvalidName", [&] {
        const std::string trimmed = vb::Trim(name);
        if (trimmed.empty()) return false;
        const char first = vb::UCaseChar(trimmed[0]);
        const bool badStart = first < 'A' || first > 'Z';
        return badStart || NameReservedVBWord(trimmed);
    });
}

std::string GetAboutCaption() { return "&About " + globals::AppName + "..."; }

}  // namespace modGeneral
