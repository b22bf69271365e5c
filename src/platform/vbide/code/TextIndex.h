// A lookup of lines by their text, for the code model's edits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace vbide::code_TextIndex {

// The lines an edit takes out, looked up by their text: open addressing over their indexes, as a sort
// asks it of every line of a module (a set of views would make a node per line).
class TextIndex {
public:
    explicit TextIndex(const std::vector<std::string_view>& texts) : texts_(texts) {
        std::size_t capacity = 16;
        while (capacity < 2 * texts.size()) capacity *= 2;
        slots_.assign(capacity, kEmpty);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            std::size_t s = SlotOf(texts[i]);
            while (slots_[s] != kEmpty && texts_[slots_[s]] != texts[i]) s = (s + 1) & (slots_.size() - 1);
            if (slots_[s] == kEmpty) slots_[s] = static_cast<std::uint32_t>(i);
        }
    }
    // The first of the texts that is this one, npos when none is.
    std::size_t Find(std::string_view text) const {
        for (std::size_t s = SlotOf(text); slots_[s] != kEmpty; s = (s + 1) & (slots_.size() - 1))
            if (texts_[slots_[s]] == text) return slots_[s];
        return std::string_view::npos;
    }

private:
    static constexpr std::uint32_t kEmpty = UINT32_MAX;
    std::size_t SlotOf(std::string_view text) const { return std::hash<std::string_view>{}(text) & (slots_.size() - 1); }
    const std::vector<std::string_view>& texts_;
    std::vector<std::uint32_t> slots_;
};

}  // namespace vbide::code_TextIndex
