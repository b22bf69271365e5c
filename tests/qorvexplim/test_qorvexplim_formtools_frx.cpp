// End to end: Auto Access Keys of the built qorvexplim on a copy of tests/fixtures/vb6/frx, a form whose
// 278-character caption, a 150-character caption and a multi-line text are kept in its .frx beside two
// pictures. The captions get their keys in the .frx: the .frm lines still point there, the records hold
// the new captions with their lengths, the .frx is rewritten without the old records, every other
// reference follows its record, and the saved project opens unchanged.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "HostRun.h"

namespace {

namespace fs = std::filesystem;
using hostrun::Read;

class FrxFormProgram : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qp_app_frx_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(Fixture(), dir_ / "Frx");
        const auto first = hostrun::RunIn(dir_, Store(), {"menus", Project()});
        ASSERT_EQ(first.status, 0) << first.err;
        const auto set = hostrun::RunIn(dir_, Store(), {"settings", "set", "Options", "wjg7sfg323fsdgsdfgnM164", "True"});
        ASSERT_EQ(set.status, 0) << set.err;
    }
    void TearDown() override { fs::remove_all(dir_); }

    static fs::path Fixture() { return fs::path(QP_FIXTURES_DIR) / "vb6" / "frx"; }
    fs::path Store() const { return dir_ / "registry.db"; }
    std::string Project() const { return (dir_ / "Frx" / "Frx.vbp").string(); }
    hostrun::Result AutoAccessKeys(std::vector<std::string> options = {}) const {
        return hostrun::RunScript(dir_, Store(), Project(),
                                  {"select frmLong", "click 'Add-Ins/Auto Access Keys'", "press cmdAutoAccessKeys",
                                   "press cmdSet"},
                                  std::move(options));
    }

    fs::path dir_;
};

struct Reference {
    std::string control, property;
    bool string;
    std::uint32_t offset;
};

// The references of the form's lines into frmLong.frx, in the order of the lines.
std::vector<Reference> References(const std::string& frm) {
    std::vector<Reference> out;
    static const std::regex begin(R"(^\s*Begin \S+ (\w+) *$)");
    static const std::regex line(R"re(^\s*(\w+) *=   (\$?)"frmLong\.frx":([0-9A-F]{4,8})$)re");
    std::string control = "frmLong";
    std::size_t start = 0;
    while (start < frm.size()) {
        std::size_t end = frm.find("\r\n", start);
        if (end == std::string::npos) end = frm.size();
        const std::string text = frm.substr(start, end - start);
        start = end + 2;
        std::smatch m;
        if (std::regex_match(text, m, begin)) control = m[1];
        else if (std::regex_match(text, m, line))
            out.push_back({control, m[1], m[2] == "$", static_cast<std::uint32_t>(std::stoul(m[3], nullptr, 16))});
    }
    return out;
}

std::uint32_t U32(const std::string& b, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data()) + at;
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The record at a reference: a string record by its length, the text box's text by its length byte, a
// picture by its size field.
std::string Record(const std::string& frx, const Reference& r) {
    if (r.offset + 4 > frx.size()) return {};
    if (r.property == "Text") return frx.substr(r.offset, 1 + static_cast<unsigned char>(frx[r.offset]));
    return frx.substr(r.offset, 4 + U32(frx, r.offset));
}

std::string Without(std::string s, char c) {
    std::erase(s, c);
    return s;
}

TEST_F(FrxFormProgram, AutoAccessKeysWritesTheLongCaptionsBackIntoTheFrx) {
    const std::string oldFrm = Read(Fixture() / "frmLong.frm"), oldFrx = Read(Fixture() / "frmLong.frx");

    const auto dry = AutoAccessKeys({"--dry-run"});
    ASSERT_EQ(dry.status, 0) << dry.out << dry.err;
    EXPECT_NE(dry.out.find("diff --git a/frmLong.frx b/frmLong.frx\nindex "), std::string::npos) << dry.out;
    EXPECT_NE(dry.err.find("--dry-run: the patch holds binary changes (git binary patches) that patch(1) cannot apply"),
              std::string::npos) << dry.err;
    EXPECT_NE(dry.err.find("--dry-run: 2 file(s) would change; nothing saved"), std::string::npos) << dry.err;
    EXPECT_EQ(Read(dir_ / "Frx" / "frmLong.frx"), oldFrx);
    // The preview applied with git apply to a copy of the project gives the bytes the save writes.
    fs::copy(Fixture(), dir_ / "Applied");
    std::ofstream(dir_ / "preview.patch", std::ios::binary) << dry.out;
    const auto applied = hostrun::GitApply(dir_, dir_ / "preview.patch", dir_ / "Applied");
    ASSERT_EQ(applied.status, 0) << applied.err;

    const auto r = AutoAccessKeys();
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string frm = Read(dir_ / "Frx" / "frmLong.frm"), frx = Read(dir_ / "Frx" / "frmLong.frx");
    EXPECT_EQ(Read(dir_ / "Applied" / "frmLong.frm"), frm);
    EXPECT_EQ(Read(dir_ / "Applied" / "frmLong.frx"), frx);
    const auto before = References(oldFrm), after = References(frm);
    ASSERT_EQ(after.size(), 5u) << frm;
    ASSERT_EQ(before.size(), after.size());

    // the .frx holds the records the lines name, one after another, and nothing else
    std::uint32_t at = 0;
    for (const auto& ref : after) {
        EXPECT_EQ(ref.offset, at) << ref.control << "." << ref.property;
        at += static_cast<std::uint32_t>(Record(frx, ref).size());
    }
    EXPECT_EQ(at, frx.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(after[i].control + "." + after[i].property);
        EXPECT_EQ(after[i].control, before[i].control);
        EXPECT_EQ(after[i].string, before[i].string);
        const std::string oldRecord = Record(oldFrx, before[i]), newRecord = Record(frx, after[i]);
        if (after[i].property == "Caption") {
            // the caption with its key: one more character, and its length says so
            ASSERT_GE(newRecord.size(), 4u);
            EXPECT_EQ(U32(newRecord, 0), U32(oldRecord, 0) + 1);
            EXPECT_EQ(Without(newRecord.substr(4), '&'), oldRecord.substr(4));
            EXPECT_NE(newRecord.find('&'), std::string::npos);
        } else {
            EXPECT_EQ(newRecord, oldRecord);  // the pictures and the text keep their bytes
        }
    }
    EXPECT_EQ(U32(frx, after[1].offset), 279u);
    // the long captions are no lines of the .frm
    EXPECT_EQ(frm.find("Before you close"), std::string::npos);
    EXPECT_EQ(frm.size(), oldFrm.size() + 2);  // the keys of OK and Cancel; the offsets keep their width

    const auto again = hostrun::RunIn(dir_, Store(), {"--dry-run", Project()});
    ASSERT_EQ(again.status, 0) << again.out << again.err;
    EXPECT_EQ(again.out, "");
    EXPECT_NE(again.err.find("--dry-run: nothing would change"), std::string::npos) << again.err;
}

// tests/fixtures/vb6/frxpaths: frmPaths keeps its label's caption in $"sub\texts.frx":0000, a file of
// its folder Sub; frmTorn in a record of frmTorn.frx whose length runs past the file's end.
class FrxPathsProgram : public FrxFormProgram {
protected:
    void SetUp() override {
        FrxFormProgram::SetUp();
        fs::copy(fs::path(QP_FIXTURES_DIR) / "vb6" / "frxpaths", dir_ / "Paths", fs::copy_options::recursive);
    }
    hostrun::Result AutoAccessKeys(const std::string& form) const {
        return hostrun::RunScript(dir_, Store(), dir_ / "Paths" / "Paths.vbp",
                                  {"select " + form, "click 'Add-Ins/Auto Access Keys'", "press cmdAutoAccessKeys",
                                   "press cmdSet"});
    }
};

TEST_F(FrxPathsProgram, ACaptionInAnotherFolderGetsItsKeyAndAnUnreadableOneRefusesTheChange) {
    const auto r = AutoAccessKeys("frmPaths");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string frm = Read(dir_ / "Paths" / "frmPaths.frm");
    EXPECT_NE(frm.find("      Caption         =   \"&Totals of the week\"\r\n"), std::string::npos) << frm;
    EXPECT_EQ(frm.find("sub\\texts.frx"), std::string::npos) << frm;

    const std::string torn = Read(dir_ / "Paths" / "frmTorn.frm"), tornFrx = Read(dir_ / "Paths" / "frmTorn.frx");
    const auto refused = AutoAccessKeys("frmTorn");
    EXPECT_EQ(refused.status, 1) << refused.out << refused.err;
    EXPECT_NE(refused.out.find("The Caption of lblTotal is kept in $\\\"frmTorn.frx\\\":0000, which cannot be read"),
              std::string::npos)
        << refused.out;
    EXPECT_NE(refused.err.find("nothing was saved"), std::string::npos) << refused.err;
    EXPECT_EQ(Read(dir_ / "Paths" / "frmTorn.frm"), torn);
    EXPECT_EQ(Read(dir_ / "Paths" / "frmTorn.frx"), tornFrx);
}

}  // namespace
