// Golden files: a generated text compared with tests/fixtures/<folder>/golden/<name> (or another fixture
// file); with QP_UPDATE_GOLDEN set the file is written instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace golden {

// The text compared with the file at path (written instead with QP_UPDATE_GOLDEN set).
inline void ExpectFile(const std::filesystem::path& path, const std::string& text) {
    if (std::getenv("QP_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    std::ifstream in(path, std::ios::binary);
    const std::string expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text, expected) << "golden file " << path.filename().string();
}

inline void Expect(std::string_view folder, const std::string& text, std::string_view name) {
    ExpectFile(std::filesystem::path(QP_FIXTURES_DIR) / std::string(folder) / "golden" / std::string(name), text);
}

}  // namespace golden
