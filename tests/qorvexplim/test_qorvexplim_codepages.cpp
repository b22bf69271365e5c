// End to end, one row per code page: a project VB6 wrote on a Windows of that code page (some of what
// vb6-sample-project --code-page writes, in tests/fixtures/codepages; the UTF-8 one is the Big5 one
// converted) through the built qorvexplim. Every byte a tool does not mean to change is kept, every name
// prints in UTF-8, and a name typed in UTF-8 finds the code-page bytes stored.
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "HostRun.h"
#include "support/ZipReader.h"
#include "platform/vb/CodePage.h"

namespace {

namespace fs = std::filesystem;
using hostrun::Read;
using Files = std::map<std::string, std::string>;

struct Page {
    const char* folder;   // below tests/fixtures/codepages
    const char* number;   // the code page's name as --code-page takes it
    const char* project;  // the project's name, UTF-8
    const char* letter;   // the code page's letter in the names lblA?o and txtA?o, UTF-8
};

void PrintTo(const Page& page, std::ostream* os) { *os << page.folder; }

class CodePages : public testing::TestWithParam<Page> {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qp_app_codepages_" + std::to_string(::getpid()) + "_" + GetParam().folder);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(fs::path(QP_FIXTURES_DIR) / "codepages" / GetParam().folder, dir_ / "Quay", fs::copy_options::recursive);
        hostrun::MakeStore(dir_, Store(), Project());
        before_ = Snapshot();
    }
    void TearDown() override { fs::remove_all(dir_); }

    const vb::CodePage& Cp() const { return *vb::CodePage::Find(GetParam().number); }
    fs::path Store() const { return dir_ / "registry.db"; }
    fs::path Project() const { return dir_ / "Quay" / "Quay.vbp"; }
    // A text of the test (UTF-8) in the project's code page.
    std::string Bytes(const std::string& utf8) const { return *Cp().FromUtf8(utf8); }
    Files Snapshot() const {
        Files out;
        for (const auto& e : fs::recursive_directory_iterator(dir_ / "Quay"))
            if (e.is_regular_file()) out[fs::relative(e.path(), dir_ / "Quay").string()] = Read(e.path());
        return out;
    }
    hostrun::Result Run(const std::vector<std::string>& steps, std::vector<std::string> options = {}) {
        return hostrun::RunScript(dir_, Store(), Project(), steps, std::move(options));
    }
    // Every file as it was but those named, which the run changed.
    void ExpectOnlyChanged(const std::vector<std::string>& changed) {
        const Files now = Snapshot();
        for (const auto& [name, bytes] : before_) {
            const bool meant = std::find(changed.begin(), changed.end(), name) != changed.end();
            if (!meant) EXPECT_EQ(now.at(name), bytes) << name << " changed";
            else EXPECT_NE(now.at(name), bytes) << name << " did not change";
        }
    }
    std::string Name(const std::string& stem) const { return stem + GetParam().letter + "o"; }
    // Shows the Add-Ins items the tests click (Project Stats, Strings Writer, Project Backup, the
    // documentor's).
    void ShowItems() {
        std::string reg = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\QorvexPlim\\Options]\r\n";
        for (const char* flag : {"tsrjh294ernM164", "wjg7sfg323fsdgsdfgnM164", "xdfgh456dhgfhdhhdfghgfhnM164",
                                 "sardfijgnbs451sidjfgnnM164", "selkrjgnsdkjfgn452sekiruhgnM164"})
            reg += "\"" + std::string(flag) + "\"=\"True\"\r\n";
        std::ofstream(dir_ / "items.reg", std::ios::binary) << reg;
        const auto r = hostrun::RunIn(dir_, Store(), {"settings", "import", (dir_ / "items.reg").string()});
        ASSERT_EQ(r.status, 0) << r.err;
    }
    // A form named in the code page, frmA?o (Form1 under that name): the project file names it in the
    // code page's bytes, the disk in UTF-8, as a project copied from that Windows is.
    std::string AddForm() {
        const std::string name = Name("frmA");
        std::string form = Read(dir_ / "Quay" / "Form1.frm");
        for (std::size_t at; (at = form.find("Form1")) != std::string::npos;) form.replace(at, 5, Bytes(name));
        std::ofstream(dir_ / "Quay" / (name + ".frm"), std::ios::binary) << form;
        std::string vbp = Read(Project());
        vbp.insert(vbp.find("Form=Form1.frm\r\n") + 16, "Form=" + Bytes(name) + ".frm\r\n");
        std::ofstream(Project(), std::ios::binary) << vbp;
        before_ = Snapshot();
        return name;
    }

    fs::path dir_;
    Files before_;
};

TEST_P(CodePages, TheCodePageIsToldFromTheFilesOrGivenAndNamedInUtf8) {
    const auto told = Run({}, {"--verbose"});
    ASSERT_EQ(told.status, 0) << told.err;
    const std::string name = Cp().Name() == "utf-8" ? "utf-8" : std::string(Cp().Name());
    EXPECT_NE(told.err.find("Quay.vbp is " + name + " (told from its files)"), std::string::npos)
        << told.err;
    const auto given = Run({}, {"--verbose", "--code-page", GetParam().number});
    EXPECT_NE(given.err.find("Quay.vbp is " + name + " (as given)"), std::string::npos) << given.err;
    // the listing of the menus says it above its rows
    const auto menus = hostrun::RunIn(dir_, Store(), {"menus", Project().string()});
    ASSERT_EQ(menus.status, 0) << menus.err;
    EXPECT_NE(menus.err.find("Quay.vbp is " + name + " (told from its files)\n"), std::string::npos) << menus.err;
    ExpectOnlyChanged({});
}

// The lines of a file (without their CR LF), and the code pane's line of a file's line: the pane shows
// the code below the module's attribute lines.
std::vector<std::string> FileLines(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}
long PaneLine(const std::vector<std::string>& lines, std::size_t fileLine) {
    std::size_t lastAttribute = 0;
    for (std::size_t k = 0; k < fileLine; ++k)
        if (lines[k].rfind("Attribute VB_", 0) == 0) lastAttribute = k;
    return static_cast<long>(fileLine - lastAttribute);
}

// The case of a line as the user reads it (UTF-8) as the language changes it on that Windows: every
// letter that is a character of one byte in the code page takes the other case the code page has
// (the Unicode one, where the code page holds it); a character of two bytes keeps both.
std::string InCase(const vb::CodePage& cp, const std::string& utf8, bool upper) {
    locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    std::string out;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        const std::string character = utf8.substr(at, n);
        at += n;
        const auto bytes = cp.FromUtf8(character);
        if (!bytes || bytes->size() != 1) {
            out += character;
            continue;
        }
        char32_t code = n == 1 ? lead : lead & (0xFF >> (n + 1));
        for (std::size_t k = 1; k < n; ++k) code = (code << 6) | (static_cast<unsigned char>(character[k]) & 0x3F);
        const auto other = static_cast<char32_t>(upper ? towupper_l(static_cast<wint_t>(code), unicode)
                                                       : towlower_l(static_cast<wint_t>(code), unicode));
        std::string changed;
        if (other < 0x80) {
            changed = std::string(1, static_cast<char>(other));
        } else if (other < 0x800) {
            changed = {static_cast<char>(0xC0 | (other >> 6)), static_cast<char>(0x80 | (other & 0x3F))};
        } else {
            changed = {static_cast<char>(0xE0 | (other >> 12)), static_cast<char>(0x80 | ((other >> 6) & 0x3F)),
                       static_cast<char>(0x80 | (other & 0x3F))};
        }
        const auto back = cp.FromUtf8(changed);
        out += back && back->size() == 1 ? changed : character;
    }
    freelocale(unicode);
    return out;
}

TEST_P(CodePages, AProcedureTypedInUtf8IsFoundAndTheCaseCommandsKeepEveryCharacterOfTwoBytes) {
    const std::string procedure = Name("lblA") + "_Click";
    const std::string before = Read(dir_ / "Quay" / "frmQuay.frm");
    std::vector<std::string> lines = FileLines(before);
    const auto title = std::find(lines.begin(), lines.end(), Bytes("Private Sub " + procedure + "()"));
    ASSERT_NE(title, lines.end());
    const std::size_t at = static_cast<std::size_t>(title - lines.begin());
    // the name in the title: the keywords around it take their case back as the editor lists the line
    const std::string line = std::to_string(PaneLine(lines, at)), end = std::to_string(title->size() + 1);
    for (const bool upper : {true, false}) {
        SCOPED_TRACE(upper ? "upper" : "lower");
        // the procedure typed in UTF-8 is found; the selection is its name in the title
        const std::vector<std::string> steps = {"proc frmQuay " + procedure, "selection frmQuay " + line + " 13 " + line + " " + end,
                                                std::string("click 'Code Window/Pr&oc. Ru-Rivaz/S&election Case/&") +
                                                    (upper ? "Upper'" : "Lower'")};
        const auto r = Run(steps);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> now = FileLines(Read(dir_ / "Quay" / "frmQuay.frm"));
        ASSERT_EQ(now.size(), lines.size());
        for (std::size_t k = 0; k < lines.size(); ++k) {
            if (k != at) {
                EXPECT_EQ(now[k], lines[k]) << "line " << k + 1;
                continue;
            }
            EXPECT_EQ(Cp().ToUtf8(now[k]), "Private Sub " + InCase(Cp(), Cp().ToUtf8(lines[k].substr(12)), upper));
            lines[k] = now[k];
        }
        // a second run changes nothing
        ASSERT_EQ(Run(steps).status, 0);
        EXPECT_EQ(FileLines(Read(dir_ / "Quay" / "frmQuay.frm")), lines);
    }
}

TEST_P(CodePages, ProjectStatsExportsTheFileOfTheProjectsNameInUtf8) {
    ShowItems();
    const std::string form = AddForm();
    const auto r = Run({"click 'Add-Ins/Project Stats'", "press cmdExport", "press cmdClose"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(std::string("Stats for project ") + GetParam().project), std::string::npos) << r.out;
    const fs::path exported = dir_ / "Quay" / (std::string(GetParam().project) + "_Stats.txt");
    ASSERT_TRUE(fs::exists(exported)) << r.err;
    EXPECT_NE(r.err.find("qorvexplim: wrote " + hostrun::Named(exported) + "\n"), std::string::npos) << r.err;
    // the rows name the members as the project does, in its code page
    EXPECT_NE(Read(exported).find(Bytes(form) + "\tForm\t"), std::string::npos) << Read(exported);
    ExpectOnlyChanged({});
}

TEST_P(CodePages, TheStringsWriterNamesTheFileOfAFormNamedInTheCodePageInUtf8) {
    ShowItems();
    const std::string form = AddForm();
    // a folder named in UTF-8 on disk, typed in UTF-8
    const fs::path out = dir_ / Name("out");
    fs::create_directories(out);
    const auto r = Run({"select " + form, "click 'Add-Ins/Strings Writer'", "choose cboSelection 'Current Module'",
                        "set txtLocation " + out.string(), "press cmdGenerate"});
    ASSERT_EQ(r.status, 0) << r.err;
    const fs::path written = out / (form + ".txt");
    ASSERT_TRUE(fs::exists(written)) << r.err;
    EXPECT_NE(r.err.find("qorvexplim: wrote " + hostrun::Named(written) + "\n"), std::string::npos) << r.err;
    // the caption as the form holds it
    const std::string text = Read(dir_ / "Quay" / (form + ".frm"));
    const std::size_t caption = text.find("Caption         =   \"") + 21;
    EXPECT_NE(Read(written).find(text.substr(caption, text.find('"', caption) - caption)), std::string::npos) << Read(written);
    ExpectOnlyChanged({});
}

TEST_P(CodePages, ProjectBackupNamesEveryEntryAsTheDiskNamesItsFile) {
    ShowItems();
    AddForm();
    fs::create_directories(dir_ / "bk");
    const auto r = Run({"click 'Add-Ins/Project Backup Setup'", "set txtName Backup", "uncheck chkStorePath",
                        "choose tabSetup Location", "set txtLocation " + (dir_ / "bk").string(), "press cmdOK",
                        "click 'Add-Ins/Project Backup'"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    bool ok = false;
    const auto entries = ziptest::ReadArchive((dir_ / "bk" / "Backup.zip").string(), &ok);
    ASSERT_TRUE(ok) << r.err;
    Files archived;
    for (const auto& e : entries) archived[e.name] = e.bytes;
    Files expected;
    for (const auto& [name, bytes] : before_)
        if (name.find('/') == std::string::npos) expected[name] = bytes;
    for (const auto& [name, bytes] : archived) EXPECT_TRUE(expected.count(name) || name == "ctlTide.ctl") << name;
    for (const auto& [name, bytes] : expected) {
        ASSERT_TRUE(archived.count(name)) << name << " is not in the archive";
        EXPECT_EQ(archived.at(name), bytes) << name;
    }
    ExpectOnlyChanged({});
}

TEST_P(CodePages, SourceSafeChecksOutAnItemOfTheProjectTypedInUtf8) {
    // a module in a folder named in the code page: the project file names both in its bytes, the disk
    // in UTF-8
    const std::string folder = Name("Dock"), module = Name("mod") + ".bas";
    fs::create_directories(dir_ / "Quay" / folder);
    std::ofstream(dir_ / "Quay" / folder / module, std::ios::binary) << "Attribute VB_Name = \"modDock\"\r\n";
    std::string vbp = Read(Project());
    vbp.insert(vbp.find("Form=Form1.frm\r\n"), "Module=modDock; " + Bytes(folder + "\\" + module) + "\r\n");
    std::ofstream(Project(), std::ios::binary) << vbp;
    std::ofstream(dir_ / "password") << "secret\n";
    const auto made = hostrun::RunIn(dir_, Store(), {"sourcesafe", "create", (dir_ / "db").string(), Project().string(), "joé"},
                                     dir_ / "password");
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string spec = std::string("$/") + GetParam().project;
    EXPECT_NE(made.out.find("added " + spec + "/Tally.bas\n"), std::string::npos) << made.out;
    EXPECT_NE(made.out.find("added " + spec + "/" + folder + "/" + module + "\n"), std::string::npos) << made.out;
    EXPECT_NE(made.out.find(" holds " + spec + " as joé"), std::string::npos) << made.out;
    EXPECT_NE(made.out.find("those of the folders Controls, " + folder + " in sub-projects"), std::string::npos) << made.out;
    for (const std::string& item : {spec + "/Tally.bas", spec + "/" + folder + "/" + module}) {
        const auto out = hostrun::RunIn(dir_, Store(), {"sourcesafe", "checkout", (dir_ / "db" / "srcsafe.ini").string(), "JOé",
                                                        item},
                                        dir_ / "password");
        ASSERT_EQ(out.status, 0) << out.err;
        EXPECT_EQ(out.out, "checked out " + item + " to joé\n");
    }
    EXPECT_NE(fs::status(dir_ / "Quay" / "Tally.bas").permissions() & fs::perms::owner_write, fs::perms::none);
    // the database keeps the project's name as the project holds it
    EXPECT_NE(Read(Project()).find("Name=\"" + Bytes(GetParam().project) + "\""), std::string::npos);
}

TEST_P(CodePages, TheDocumentorWritesTheHelpFileInTheProjectsCodePageNamedInUtf8) {
    ShowItems();
    if (!fs::exists(dir_ / "addin")) fs::copy(QP_RESOURCES_DIR, dir_ / "addin", fs::copy_options::recursive);
    const auto r = Run({"click 'Add-Ins/Auto Documentor'", "press cmdGenerate"}, {"--addin-dir", (dir_ / "addin").string()});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const fs::path chm = dir_ / "Quay" / (std::string(GetParam().project) + ".chm");
    EXPECT_TRUE(fs::exists(chm)) << r.err;
    EXPECT_NE(r.err.find("qorvexplim: wrote " + hostrun::Named(chm) + "\n"), std::string::npos) << r.err;
    const fs::path pages = dir_ / "pages";
    ASSERT_EQ(hostrun::Spawn(dir_, {"chmls", "extractall", chm.string(), pages.string()}).status, 0);
    std::string names;
    for (const auto& e : fs::directory_iterator(pages)) names += e.path().filename().string() + "\n";
    // the help file names its pages and its contents as the project's code page reads them
    EXPECT_NE(names.find(std::string(GetParam().project) + ".hhc\n"), std::string::npos) << names;
    const std::string procedure = Name("lblA") + "_Click";
    const fs::path page = pages / ("Module (frmQuay) Procedure (" + procedure + ").html");
    ASSERT_TRUE(fs::exists(page)) << names;
    // and its pages hold the project's bytes, in the charset they name
    const std::string text = Read(page);
    EXPECT_NE(text.find("<TITLE>" + Bytes(procedure)), std::string::npos) << text.substr(0, 400);
    const std::size_t charset = text.find("charset=") + 8;
    EXPECT_EQ(vb::CodePage::Find(text.substr(charset, text.find('"', charset) - charset)), &Cp()) << text.substr(0, 400);
    if (Cp().IsMultiByte()) {
        // the function of modLocal, named in characters of two bytes
        const std::string local = Read(dir_ / "Quay" / "modLocal.bas");
        const std::size_t at = local.find("Public Function ") + 16;
        const std::string function = Cp().ToUtf8(local.substr(at, local.find('(', at) - at));
        EXPECT_TRUE(fs::exists(pages / ("Module (modLocal) Procedure (" + function + ").html"))) << function << "\n" << names;
    }
    ExpectOnlyChanged({});
}

// The code lines of a module (those below its attribute lines) without the blanks in front of them.
std::string Unindented(const std::string& text) {
    std::vector<std::string> lines = FileLines(text);
    std::size_t code = 0;
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (lines[k].rfind("Attribute VB_", 0) == 0) code = k + 1;
    std::string out;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::size_t first = lines[k].find_first_not_of(' ');
        out += (k >= code && first != std::string::npos ? lines[k].substr(first) : lines[k]);
        if (k + 1 < lines.size() || text.ends_with("\r\n")) out += "\r\n";
    }
    return out;
}

// The text without its blanks.
std::string Unblanked(std::string text) {
    std::erase(text, ' ');
    return text;
}

TEST_P(CodePages, IndentChangesOnlyBlanksAndPutsBackTheOnesTakenAway) {
    std::vector<std::string> modules = {"frmQuay.frm", "Tally.bas"};
    if (fs::exists(dir_ / "Quay" / "modLocal.bas")) modules.push_back("modLocal.bas");
    const auto indent = [&] {
        for (const auto& file : modules) {
            const std::string name = file.substr(0, file.find('.'));
            const auto r = Run({"select " + name, "click 'Add-Ins/Code Maintenance'", "choose cboType Module",
                                "uncheck lvwOptions Comments", "check lvwOptions 'Indent Code'", "press cmdOK"});
            ASSERT_EQ(r.status, 0) << r.err;
        }
    };
    indent();
    Files indented;
    for (const auto& file : modules) {
        indented[file] = Read(dir_ / "Quay" / file);
        EXPECT_EQ(Unblanked(indented[file]), Unblanked(before_.at(file))) << file << ": more than blanks changed";
        std::ofstream(dir_ / "Quay" / file, std::ios::binary) << Unindented(indented[file]);
    }
    indent();
    for (const auto& file : modules) EXPECT_EQ(Read(dir_ / "Quay" / file), indented[file]) << file;
    std::vector<std::string> changed;
    for (const auto& file : modules)
        if (indented[file] != before_.at(file)) changed.push_back(file);
    ExpectOnlyChanged(changed);
}

TEST_P(CodePages, SplitLineCutsBetweenCharactersAndAlignsAsTheCodeWindowShows) {
    ASSERT_EQ(hostrun::RunIn(dir_, Store(), {"settings", "set", "Options", "dsagfadsf3435sdf", "30"}).status, 0);
    const std::string prefix = "    " + Name("lblA") + ".Caption = ";
    const std::string project = GetParam().project;
    const std::string line = prefix + "\"" + project + "\" & \"" + Name("A") + "\" & \"" + project + "\" & \"" + project + "\"";
    std::string text = before_.at("frmQuay.frm");
    text += "Private Sub Form_Load()\r\n" + Bytes(line) + "\r\nEnd Sub\r\n";
    std::ofstream(dir_ / "Quay" / "frmQuay.frm", std::ios::binary) << text;
    const std::vector<std::string> lines = FileLines(text);
    const std::size_t at = lines.size() - 2;
    const auto r = Run({"caret frmQuay " + std::to_string(PaneLine(lines, at)) + " 5",
                        "click 'Code Window/Pr&oc. Ru-Rivaz/M&isc./&Split Line'"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> now = FileLines(Read(dir_ / "Quay" / "frmQuay.frm"));
    ASSERT_GT(now.size(), lines.size()) << "the line was not split";
    for (std::size_t k = 0; k < at; ++k) EXPECT_EQ(now[k], lines[k]) << "line " << k + 1;
    // the pieces, their continuation marks taken off, are the line; each goes on under the first quote
    const std::size_t pieces = now.size() - lines.size() + 1;
    std::string joined;
    const std::string under(Cp().Columns(Bytes(prefix)), ' ');
    for (std::size_t k = at; k < at + pieces; ++k) {
        const std::string piece = Cp().ToUtf8(now[k]);
        EXPECT_EQ(piece.find("\xEF\xBF\xBD"), std::string::npos) << "a character was cut: " << piece;
        if (k > at) {
            EXPECT_EQ(piece.substr(0, under.size() + 1), under + "\"") << piece;
            joined += " " + piece.substr(under.size());
        } else {
            joined = piece;
        }
        if (k + 1 < at + pieces) {
            ASSERT_TRUE(joined.ends_with(" _")) << piece;
            joined.resize(joined.find_last_not_of(' ', joined.size() - 2) + 1);
        }
    }
    EXPECT_EQ(joined, line);
    EXPECT_EQ(now[at + pieces], "End Sub");
}

TEST_P(CodePages, TheHostsSettingGivesTheCodePageAndTheCommandLineGoesBeforeIt) {
    auto r = hostrun::RunIn(dir_, Store(), {"settings", "set", "Host", "CodePage", GetParam().number});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string name(Cp().Name());
    r = Run({}, {"--verbose"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("Quay.vbp is " + name + " (as given)"), std::string::npos) << r.err;
    // --code-page goes before the setting
    const std::string other = Cp().Number() == 1252 ? "1250" : "1252";
    r = Run({}, {"--verbose", "--code-page", other});
    EXPECT_NE(r.err.find("Quay.vbp is " + std::string(vb::CodePage::Find(other)->Name()) + " (as given)"), std::string::npos)
        << r.err;
    ExpectOnlyChanged({});
}

TEST_P(CodePages, ListMyCallersFindsTheCallsOfAProcedureNamedInTheCodePage) {
    const std::string name = Name("Cuenta");
    std::ofstream(dir_ / "Quay" / "modCalls.bas", std::ios::binary)
        << Bytes("Attribute VB_Name = \"modCalls\"\r\nOption Explicit\r\n\r\nPublic Sub " + name + "()\r\nEnd Sub\r\n\r\n"
                 "Public Sub Caller()\r\n    " + name + "\r\n    Debug.Print " + name + "2\r\nEnd Sub\r\n\r\n"
                 "Public Function " + name + "2() As Long\r\nEnd Function\r\n");
    std::string vbp = Read(Project());
    vbp.insert(vbp.find("Form=Form1.frm\r\n"), "Module=modCalls; modCalls.bas\r\n");
    std::ofstream(Project(), std::ios::binary) << vbp;
    before_ = Snapshot();
    const auto r = Run({"proc modCalls " + name, "click \"Code Window/List My Callers\""});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"Procedure " + name + " called 1 time(s).\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\\tmodCalls\\tCaller\""), std::string::npos) << r.out;
    if (Cp().IsMultiByte()) {
        // a function of modLocal, named in characters of two bytes, called once from ShowLocal
        const std::string local = Read(dir_ / "Quay" / "modLocal.bas");
        const std::size_t at = local.find("Public Function ") + 16;
        const std::string function = Cp().ToUtf8(local.substr(at, local.find('(', at) - at));
        const auto calls = Run({"proc modLocal " + function, "click \"Code Window/List My Callers\""});
        ASSERT_EQ(calls.status, 0) << calls.err;
        EXPECT_NE(calls.out.find("\"Procedure " + function + " called 1 time(s).\""), std::string::npos) << calls.out;
    }
    ExpectOnlyChanged({});
}

INSTANTIATE_TEST_SUITE_P(Pages, CodePages,
                         testing::Values(Page{"cp1252", "1252", "Quay", "ñ"}, Page{"cp1250", "1250", "Přístav", "ň"},
                                         Page{"cp1251", "1251", "Причал", "ж"}, Page{"cp1256", "1256", "ميناء", "ع"},
                                         Page{"cp932", "932", "プロジェクト1", "年"}, Page{"cp936", "936", "工程1", "年"},
                                         Page{"cp950", "950", "專案1", "年"}, Page{"utf-8", "utf-8", "專案1", "年"}),
                         [](const testing::TestParamInfo<Page>& i) {
                             std::string n = i.param.folder;
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

// A code page this program does not know, named on the command line or in the host's setting.
TEST(CodePageNames, ACodePageNotKnownIsRefusedWhereverItIsNamed) {
    const fs::path dir = fs::temp_directory_path() / ("qp_app_codepage_names_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(fs::path(QP_FIXTURES_DIR) / "codepages" / "cp1252", dir / "Quay", fs::copy_options::recursive);
    const fs::path store = dir / "registry.db", vbp = dir / "Quay" / "Quay.vbp";
    auto r = hostrun::RunIn(dir, store, {"--code-page", "cp437", "menus", vbp.string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--code-page: \"cp437\" is no code page this program knows (874, 932,"), std::string::npos) << r.err;
    r = hostrun::RunIn(dir, store, {"settings", "set", "Host", "CodePage", "cp437"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("\"cp437\" is no code page this program knows"), std::string::npos) << r.err;
    r = hostrun::RunIn(dir, store, {"settings", "set", "Host", "Codepages", "950"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("the host reads no value \"Codepages\" in Host (it reads CodePage)"), std::string::npos) << r.err;
    // one that came in by an import is refused when a run reads it, and named with the way to change it
    std::ofstream(dir / "host.reg", std::ios::binary)
        << "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\QorvexPlim\\Host]\r\n"
           "\"CodePage\"=\"cp437\"\r\n";
    r = hostrun::RunIn(dir, store, {"settings", "import", (dir / "host.reg").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    r = hostrun::RunIn(dir, store, {"menus", vbp.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("the setting Host CodePage: \"cp437\" is no code page this program knows"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("qorvexplim settings set Host CodePage NAME changes it"), std::string::npos) << r.err;
    fs::remove_all(dir);
}

}  // namespace
