#include "qorvexplim/ScriptFile.h"

#include <string_view>

#include "platform/os/FileRead.h"
#include "platform/vb/Strings.h"

namespace qorvexplim {

std::string ReadScript(const std::string& path, std::vector<std::string>& lines) {
    std::string bytes;
    if (const auto refused = os::ReadRegularFile(path, kMaxScriptSize, bytes))
        return "the script \"" + path + "\" cannot be read: " + refused->reason;
    std::string_view text = bytes;
    std::string decoded;
    if (text.starts_with("\xFF\xFE")) {
        decoded = vb::ToUtf8(vb::FromUtf16(text.substr(2)));
        text = decoded;
    } else if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    lines.clear();
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return {};
}

}  // namespace qorvexplim
