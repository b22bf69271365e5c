// For a message on a misspelt name: the names it may have meant.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vb {

// The edit distance of two texts without regard to case.
std::size_t TextDistance(std::string_view a, std::string_view b);

// The names of `known` nearest to `given` by TextDistance (or by `distance`), at most `count`, nearest
// first, ties in the order given.
std::vector<std::string> Nearest(const std::vector<std::string>& known,
                                 const std::function<std::size_t(const std::string&)>& distance, std::size_t count = 3);
std::vector<std::string> Nearest(std::string_view given, const std::vector<std::string>& known, std::size_t count = 3);

}  // namespace vb
