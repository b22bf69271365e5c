#include "qorvexplim/RowPlaces.h"

#include <filesystem>
#include <map>
#include <vector>

#include "platform/vb/Strings.h"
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
    // named as the person can open it from where they stand, as compilers, git and ripgrep name files:
    // relative to the working folder, "../Shared/modUtil.bas" for a member beside it
    std::error_code ec;
    const auto relative = std::filesystem::proximate(path, ec);
    lines.file = ec || relative.empty() ? path : relative.generic_string();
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

}  // namespace qorvexplim
