// The letters of Windows-1252 that have two cases, each as its lower and its upper form: every pair
// that a name or a search blind to case must take as one letter (a to z, the accented letters from
// 0xE0 to 0xFE but the division sign, and the four that stand apart: š, œ, ž, ÿ).
#pragma once

#include <utility>
#include <vector>

namespace caseletters {

inline std::vector<std::pair<char, char>> Pairs() {
    std::vector<std::pair<char, char>> pairs;
    const auto add = [&](unsigned lower, unsigned upper) {
        pairs.emplace_back(static_cast<char>(lower), static_cast<char>(upper));
    };
    for (unsigned c = 'a'; c <= 'z'; ++c) add(c, c - 0x20);
    for (unsigned c = 0xE0; c <= 0xFE; ++c)
        if (c != 0xF7) add(c, c - 0x20);
    add(0x9A, 0x8A);
    add(0x9C, 0x8C);
    add(0x9E, 0x8E);
    add(0xFF, 0x9F);
    return pairs;
}

}  // namespace caseletters
