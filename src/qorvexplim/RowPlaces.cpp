#include "qorvexplim/RowPlaces.h"

#include <filesystem>
#include <map>
#include <vector>

#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"

namespace qorvexplim {
namespace {

// The line ends in `text` as the IDE counts them: CR LF, LF and a CR alone each end one line.
long LineEnds(std::string_view text) {
    long ends = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') ++ends;
        else if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) ++ends;
    }
    return ends;
}

// The line of an editor (and of grep -n) that holds each of the IDE's lines of `text`: [i] for the IDE's
// line i + 1. An editor ends a line at LF only, where the IDE ends one at a CR alone too: below such a
// CR the two counts part.
std::vector<long> EditorLines(std::string_view text) {
    std::vector<long> lines{1};
    long editor = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') lines.push_back(++editor);
        else if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) lines.push_back(editor);
    }
    return lines;
}

// A file named as the person can open it from where they stand, as compilers, git and ripgrep name files:
// relative to the working folder, "../Shared/modUtil.bas" for a member beside it.
std::string FromHere(const std::string& path) {
    std::error_code ec;
    const auto relative = std::filesystem::proximate(path, ec);
    return ec || relative.empty() ? path : relative.generic_string();
}

// One module's file, and the editor's line of each pane line: below the lines before the code (the
// form's design, the attributes) and the hidden attribute lines below each member's title before it.
struct ModuleLines {
    std::string file;
    std::vector<long> fileLine;  // [k]: the editor's line in the file of pane line k + 1
};

std::optional<ModuleLines> Learn(vbide::VBComponent& component) {
    const std::string path = component.FileNames(1);
    auto module = component.CodeModule();
    if (path.empty() || !module) return std::nullopt;
    ModuleLines lines;
    lines.file = FromHere(path);
    const std::string text = component.FileText();
    std::string code;
    module->AppendTo(code);
    const long header =
        code.size() <= text.size() ? LineEnds(std::string_view(text).substr(0, text.size() - code.size())) : 0;
    const std::vector<long> editor = EditorLines(text);
    const long count = module->CountOfLines();
    lines.fileLine.reserve(static_cast<std::size_t>(count));
    long hidden = 0;
    for (long k = 1; k <= count; ++k) {
        const auto ide = static_cast<std::size_t>(header + hidden + k - 1);
        lines.fileLine.push_back(ide < editor.size() ? editor[ide] : editor.back());
        hidden += LineEnds(module->HiddenAfter(k));
    }
    return lines;
}

// Whether the designer's line (trimmed) starts with the word: followed by a blank, "=" or nothing.
bool StartsWithWord(std::string_view line, std::string_view word) {
    if (line.size() < word.size() || !vb::SameText(line.substr(0, word.size()), word)) return false;
    return line.size() == word.size() || line[word.size()] == ' ' || line[word.size()] == '\t' || line[word.size()] == '=';
}

// The control a report lists as "Name" or "Name(Index)" on the designer; null when it has none of them.
std::shared_ptr<vbide::VBControl> ListedControl(vbide::VBForm& designer, const std::string& listed) {
    std::string name = listed;
    long index = -1;
    if (const auto open = listed.find('('); open != std::string::npos && listed.back() == ')') {
        name = listed.substr(0, open);
        index = vb::CLng(vb::Val(listed.substr(open + 1)));
    }
    for (const auto& c : designer.VBControls().Items())
        if (vb::SameText(c->Name(), name) && (index < 0 ? c->Index() < 0 : c->Index() == index)) return c;
    return nullptr;
}

// The editor's line of the file `text` that sets the property in the control's block (`block`, its lines as
// the designer writes them: the file's lines, for the file is written so), or of the block's Begin line
// when the block sets no such property; 0 when the file does not hold the block.
long ControlLine(std::string_view text, const std::vector<std::string>& block, const std::string& property) {
    if (block.empty()) return 0;
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        at = end + 1;
    }
    for (std::size_t first = 0; first + block.size() <= lines.size(); ++first) {
        if (lines[first] != block[0] || !std::equal(block.begin(), block.end(), lines.begin() + static_cast<std::ptrdiff_t>(first)))
            continue;
        // the block's own lines: at depth 1, below its Begin and outside its children and property groups
        int depth = 0;
        for (std::size_t k = 0; k < block.size(); ++k) {
            const std::string line = vb::Trim(block[k]);
            const bool group = StartsWithWord(line, "BeginProperty");
            if (depth == 1 && (group ? vb::SameText(vb::Trim(line.substr(13)), property)
                                     : StartsWithWord(line, property) &&
                                           vb::Trim(line.substr(property.size())).rfind('=', 0) == 0))
                return static_cast<long>(first + k + 1);
            if (group || StartsWithWord(line, "Begin")) ++depth;
            else if (StartsWithWord(line, "EndProperty") || StartsWithWord(line, "End")) --depth;
        }
        return static_cast<long>(first + 1);
    }
    return 0;
}

}  // namespace

steps::RowLocator FileLines(const std::shared_ptr<vbide::VBE>& vbe) {
    auto learnt = std::make_shared<std::map<std::pair<std::string, std::string>, std::optional<ModuleLines>>>();
    return [vbe, learnt](const std::string& projectName, const std::string& moduleName,
                         long line) -> std::optional<steps::RowPlace> {
        const auto key = std::make_pair(vb::LCase(projectName), vb::LCase(moduleName));
        auto it = learnt->find(key);
        if (it == learnt->end()) {
            std::optional<ModuleLines> lines;
            for (const auto& project : *vbe->VBProjects()) {
                if (!projectName.empty() && vb::StrComp(project->Name(), projectName, vb::CompareMethod::Text) != 0)
                    continue;
                for (const auto& component : *project->VBComponents())
                    if (vb::StrComp(component->Name(), moduleName, vb::CompareMethod::Text) == 0) {
                        lines = Learn(*component);
                        break;
                    }
                if (lines) break;
            }
            it = learnt->emplace(key, std::move(lines)).first;
        }
        const auto& lines = it->second;
        if (!lines || line < 1 || line > static_cast<long>(lines->fileLine.size())) return std::nullopt;
        return steps::RowPlace{lines->file, lines->fileLine[static_cast<std::size_t>(line - 1)]};
    };
}

steps::ControlLocator ControlLines(const std::shared_ptr<vbide::VBE>& vbe) {
    return [vbe](const std::string& form, const std::string& listed,
                 const std::string& property) -> std::optional<steps::RowPlace> {
        for (const auto& project : *vbe->VBProjects()) {
            const auto component = project->VBComponents()->Find(form);
            if (!component || !component->HasDesigner() || component->FileCount() == 0) continue;
            const auto designer = component->Designer();
            const auto control = designer ? ListedControl(*designer, listed) : nullptr;
            if (!control) return std::nullopt;
            const long line = ControlLine(component->FileText(), control->BlockLines(), property);
            if (line == 0) return std::nullopt;
            return steps::RowPlace{FromHere(component->FileNames(1)), line};
        }
        return std::nullopt;
    };
}

}  // namespace qorvexplim
