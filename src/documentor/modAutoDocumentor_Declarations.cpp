// The readers of enums, user-defined types, events and constants, and the names of two IDE codes.
#include <functional>
#include <optional>

#include "documentor/modAutoDocumentor.h"
#include "codereaders/DocumentorErrors.h"
#include "codereaders/SourceText.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/Enums.h"

namespace modAutoDocumentor {
namespace {

constexpr std::string_view kModule = "modAutoDocumentor";

using codereaders::DocumentorErrorData;

template <class F, class D, class R = std::invoke_result_t<F>>
R Trapped(std::string_view procedure, D&& data, F&& body, R fallback = R{}) {
    return codereaders::DocumentorTrap(kModule, procedure, true, codereaders::OnError::Report, std::forward<D>(data),
                               std::forward<F>(body), std::move(fallback));
}

// A header prefix of a block and the scope it gives. A block without a scope word is public, as the
// language declares it.
struct Header {
    std::string_view prefix;
    std::string_view scope;
};

// The block's name: the rest of the header line up to its first blank or apostrophe.
std::string BlockName(std::string_view rest) {
    const std::size_t end = rest.find_first_of(" \t'");
    return std::string(rest.substr(0, end));
}

// The rest of a header line is the block's name alone, a comment at most after it: "Type As Integer"
// is a member named Type.
bool IsBlockHeader(std::string_view rest) {
    const std::string name = BlockName(vb::Trim(rest));
    if (name.empty()) return false;
    const std::string after = vb::Trim(vb::Trim(rest).substr(name.size()));
    return after.empty() || after.front() == '\'';
}

// Splits a member line at the first separator: the trimmed texts before and after it, or the whole
// trimmed text and "" when it holds none.
std::pair<std::string, std::string> SplitMember(std::string_view line, std::string_view separator) {
    const std::string t = vb::Trim(line);
    const long at = vb::InStr(t, separator);
    if (at == 0) return {t, ""};
    return {vb::Trim(vb::Left(t, at - 1)), vb::Trim(vb::Mid(t, at + vb::Len(separator)))};
}

std::string SplitPart(std::string_view procedure, std::string_view line, std::string_view separator, bool first) {
    return Trapped(
        procedure,
        [&] {
            const std::string t = vb::Trim(line);
            return DocumentorErrorData{t, t, "1", ""};
        },
        [&] {
            auto parts = SplitMember(line, separator);
            return first ? parts.first : parts.second;
        });
}

// The blocks of the declarations section that open with one of the headers and close with `closing`:
// for each, its name, scope and the member lines (their comments removed, blank ones left out).
template <class Result, class AddBlock>
std::shared_ptr<Result> ReadBlocks(vbide::CodeModule& module, std::string_view procedure,
                                   std::initializer_list<Header> headers, std::string_view closing,
                                   bool lineAsProcCode, AddBlock addBlock) {
    std::string t;
    return Trapped(
        procedure,
        [&] { return DocumentorErrorData{lineAsProcCode ? t : std::string(), codereaders::ModuleCode(module), "2", ""}; },
        [&] {
            auto result = std::make_shared<Result>();
            struct Open {
                std::string name, scope;
                std::vector<std::string> members;
            };
            std::optional<Open> block;
            const long count = module.CountOfDeclarationLines();
            for (long line = 1; line <= count; ++line) {
                t = vb::Trim(module.Lines(line, 1));
                const Header* header = nullptr;
                for (const Header& h : headers)
                    if (t.starts_with(h.prefix) && IsBlockHeader(t.substr(h.prefix.size()))) header = &h;
                if (header) {
                    block = Open{BlockName(vb::Trim(t.substr(header->prefix.size()))), std::string(header->scope), {}};
                } else if (t.starts_with(closing)) {
                    if (block) addBlock(*result, *block);
                    block.reset();
                } else if (block) {
                    const std::string code = vb::Trim(modVBIDEFunctions::RemoveComments(t, true));
                    if (!code.empty()) block->members.push_back(code);
                }
            }
            return result;
        },
        std::shared_ptr<Result>());
}

// The constant's value text: a string literal without its quotes (a doubled quote inside is one quote),
// anything else as written; the comment after it removed.
std::string ConstantValue(std::string_view valueText) {
    std::string value(valueText);
    const std::size_t comment = sourcetext::CommentStart(value);
    if (comment != std::string::npos) value = vb::Trim(value.substr(0, comment));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        std::string inner;
        bool literal = true;
        for (std::size_t i = 1; i + 1 < value.size(); ++i) {
            if (value[i] == '"') {
                if (i + 2 < value.size() && value[i + 1] == '"') {
                    inner += '"';
                    ++i;
                    continue;
                }
                literal = false;  // "a" & "b": an expression, shown as written
                break;
            }
            inner += value[i];
        }
        if (literal) return inner;
    }
    return value;
}

}  // namespace

std::string GetEnumName(std::string_view line) { return SplitPart("GetEnumName", line, "=", true); }
std::string GetEnumValue(std::string_view line) { return SplitPart("GetEnumValue", line, "=", false); }
std::string GetUDTName(std::string_view line) { return SplitPart("GetUDTName", line, " As ", true); }
std::string GetUDTType(std::string_view line) { return SplitPart("GetUDTType", line, " As ", false); }

std::shared_ptr<documentor::colEnums> GetEnums(vbide::CodeModule& module) {
    return ReadBlocks<documentor::colEnums>(
        module, "GetEnums", {{"Enum ", "Public"}, {"Public Enum ", "Public"}, {"Private Enum ", "Private"}},
        "End Enum", false, [](documentor::colEnums& result, const auto& block) {
            auto members = std::make_shared<documentor::colMembers>();
            for (const std::string& line : block.members) {
                std::string name = GetEnumName(line);
                if (!name.empty()) members->Add(name, GetEnumValue(line));
            }
            result.Add(block.name, block.scope, members);
        });
}

std::shared_ptr<documentor::colUDTs> GetUDTs(vbide::CodeModule& module) {
    return ReadBlocks<documentor::colUDTs>(
        module, "GetUDTs", {{"Type ", "Public"}, {"Public Type ", "Public"}, {"Private Type ", "Private"}},
        "End Type", true, [](documentor::colUDTs& result, const auto& block) {
            auto members = std::make_shared<documentor::colUDTMembers>();
            for (const std::string& line : block.members) {
                std::string name = GetUDTName(line);
                if (!name.empty()) members->Add(name, GetUDTType(line));
            }
            result.Add(block.name, block.scope, members);
        });
}

std::shared_ptr<documentor::colEvents> GetEvents(vbide::CodeModule& module) {
    return Trapped(
        "GetEvents", [&] { return DocumentorErrorData{"", codereaders::ModuleCode(module), "2", ""}; },
        [&] {
            auto events = std::make_shared<documentor::colEvents>();
            for (const auto& member : *module.Members()) {
                if (member->Type() != vbide::vbext_mt_Event) continue;
                long line = member->CodeLocation();
                auto parameters = GetEventProcedureParameters(module, member->Name(), line);
                events->Add(member->Name(), member->Scope() == vbide::vbext_Private ? "Private" : "Public", parameters);
            }
            return events;
        },
        std::shared_ptr<documentor::colEvents>());
}

std::string GetConstantsScope(vbide::CodeModule& module, long lngLine) {
    std::string t;
    return Trapped(
        "GetConstantsScope",
        [&] { return DocumentorErrorData{t, codereaders::ModuleCode(module), "1", "lngLine - " + vb::CStr(lngLine)}; },
        [&]() -> std::string {
            t = vb::Trim(module.Lines(lngLine, 1));
            if (vb::Left(t, 6) == "Public") return "Public";
            if (vb::Left(t, 6) == "Const " || vb::Left(t, 8) == "Private ") return "Private";
            return {};
        });
}

std::string GetConstantsValue(vbide::CodeModule& module, long lngLine) {
    std::string t;
    long step = 1;
    return Trapped(
        "GetConstantsValue",
        [&] { return DocumentorErrorData{t, codereaders::ModuleCode(module), vb::CStr(step), "lngLine - " + vb::CStr(lngLine)}; },
        [&] {
            t = vb::Trim(module.Lines(lngLine, 1));
            step = 2;
            const long at = vb::InStr(t, " = ");
            t = at == 0 ? vb::Mid(t, 2) : vb::Trim(vb::Mid(t, at + 2));
            step = 3;
            return ConstantValue(t);
        });
}

std::string GetProjectTypeText(long projectType) {
    switch (projectType) {
        case vbide::vbext_pt_StandardExe: return "Standard Exe";
        case vbide::vbext_pt_ActiveXExe: return "ActiveX Exe";
        case vbide::vbext_pt_ActiveXDll: return "ActiveX Dll";
        case vbide::vbext_pt_ActiveXControl: return "ActiveX Control";
        default: return {};
    }
}

std::string GetScopeText(long scope) {
    switch (scope) {
        case vbide::vbext_Private: return "Private";
        case vbide::vbext_Public: return "Public";
        case vbide::vbext_Friend: return "Friend";
        default: return {};
    }
}

}  // namespace modAutoDocumentor
