// Seeding and inspecting a store with .reg text.
#include "platform/registry/Registry.h"
#include "platform/registry/Settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/registry/RegistryTesting.h"

namespace registry {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Get hands back a value's raw bytes, and a REG_SZ holds its terminator among them, so Sz("1") is
// the two bytes '1' and NUL. An expected string without the NUL would not compare equal.
std::string Sz(std::string_view text) { return std::string(text) + '\0'; }

// The IDE's own values that the tools read, as a fixture would hold them.
constexpr std::string_view kIdeValues =
    "REGEDIT4\r\n"
    "\r\n"
    "; the IDE's editor options\r\n"
    "[HKEY_CURRENT_USER\\Software\\Microsoft\\VBA\\Microsoft Visual Basic]\r\n"
    "\"TabWidth\"=dword:00000004\r\n"
    "\"MDIMaximized\"=\"1\"\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSInfo]\r\n"
    "\"Path\"=\"C:\\\\Program Files\\\\Common Files\\\\Microsoft Shared\\\\MSInfo\\\\msinfo32.exe\"\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location]\r\n"
    "\"MSInfo\"=hex(2):25,43,6f,6d,6d,6f,6e,50,72,6f,67,72,61,6d,46,69,6c,65,73,25,5c,\\\r\n"
    "  4d,53,49,6e,66,6f,00\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\ODBC\\ODBC.INI\\ODBC Data Sources]\r\n"
    "\"Northwind\"=\"Microsoft Access Driver (*.mdb)\"\r\n"
    "\"Sales \\\"2024\\\"\"=\"SQL Server\"\r\n"
    "@=\"\"\r\n"
    "\"List\"=hex(7):61,00,62,63,00,00\r\n"
    "\"Blob\"=hex:0a,ff\r\n";

// One import of the fixture is read back kind by kind: dword, quoted string, hex(2), hex(7), plain
// hex and the default value. Both the bytes and, where a type pointer is passed, the stored type
// are checked.
TEST_F(RegistryTest, ImportSeedsKeysAndValuesOfEveryKind) {
    ImportRegText(kIdeValues);
    DWORD type = 0;
    // The digits after dword: are hexadecimal with the highest first, while the store holds the
    // number little-endian, so 00000004 comes back as 04 00 00 00. The length is given because a
    // plain literal would end at the first NUL.
    EXPECT_EQ(Get(HKEY_CURRENT_USER, "Software\\Microsoft\\VBA\\Microsoft Visual Basic", "TabWidth", &type),
              std::string("\x04\0\0\0", 4));
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(Get(HKEY_CURRENT_USER, "Software\\Microsoft\\VBA\\Microsoft Visual Basic", "MDIMaximized"), Sz("1"));
    // The text doubles each backslash and the C++ literal doubles it again: four in the source are
    // two in the text and one in the value.
    EXPECT_EQ(Get(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSInfo", "Path"),
              Sz("C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo\\msinfo32.exe"));
    // The hex list is split by a backslash at the line's end, and the bytes of both lines form one
    // value. Under the REGEDIT4 header each byte is one character, so 5c is the last backslash and
    // the closing 00 is the terminator.
    EXPECT_EQ(Get(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools Location", "MSInfo", &type),
              Sz("%CommonProgramFiles%\\MSInfo"));
    EXPECT_EQ(type, REG_EXPAND_SZ);
    const char* odbc = "Software\\ODBC\\ODBC.INI\\ODBC Data Sources";
    // Value names come back in the order the text gave them, not sorted. The "@" line is the
    // default value, whose name is empty.
    EXPECT_THAT(ValueNames(HKEY_CURRENT_USER, odbc), ElementsAre("Northwind", "Sales \"2024\"", "", "List", "Blob"));
    EXPECT_EQ(Get(HKEY_CURRENT_USER, odbc, ""), Sz(""));
    // 61,00,62,63,00,00 is "a" and "bc", each with its NUL, and one more NUL that closes the list:
    // six bytes.
    EXPECT_EQ(Get(HKEY_CURRENT_USER, odbc, "List", &type), std::string("a\0bc\0\0", 6));
    EXPECT_EQ(type, REG_MULTI_SZ);
    // Plain hex data gets no terminator added: two bytes in the text are two bytes in the store.
    EXPECT_EQ(Get(HKEY_CURRENT_USER, odbc, "Blob", &type), "\x0a\xff");
    EXPECT_EQ(type, REG_BINARY);
}

// The second text works on what the first one left, and it also mixes in the version 5 header,
// bare line feeds and the short root HKCU. Deleting a key or value that is not there is no error,
// or the import would throw.
TEST_F(RegistryTest, ImportDeletesKeysAndValuesMarkedWithAMinus) {
    ImportRegText(kIdeValues);
    ImportRegText("Windows Registry Editor Version 5.00\n"
                  "[-HKEY_CURRENT_USER\\Software\\Microsoft]\n"
                  "[-HKEY_CURRENT_USER\\Software\\Never There]\n"
                  "[HKCU\\Software\\ODBC\\ODBC.INI\\ODBC Data Sources]\n"
                  "\"Northwind\"=-\n"
                  "\"Never there\"=-\n"
                  "@=-\n");
    // Deleting Software\Microsoft took the VBA key beneath it as well, and the deletion of "Never
    // There" did not create that key in passing.
    EXPECT_THAT(SubkeyNames(HKEY_CURRENT_USER, "Software"), ElementsAre("ODBC"));
    // The values that remain keep their order after their neighbours go.
    EXPECT_THAT(ValueNames(HKEY_CURRENT_USER, "Software\\ODBC\\ODBC.INI\\ODBC Data Sources"),
                ElementsAre("Sales \"2024\"", "List", "Blob"));
}

// Three ways a text can carry Unicode, all ending as Windows-1252 bytes in the store: hex(2) data
// under the version 5 header, a UTF-16LE file and a UTF-8 file with its mark.
TEST_F(RegistryTest, VersionFiveTextsAreUtf16WhereThePlatformWritesThem) {
    // hex(2) under the version 5 header holds UTF-16LE: "€ 1" and its terminator.
    ImportRegText("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\U]\r\n"
                  "\"E\"=hex(2):ac,20,20,00,31,00,00,00\r\n\"Plain\"=\"\xE9t\xE9\"\r\n");
    // ac,20 is U+20AC, the euro, which is the single byte 80 in Windows-1252. The space, the "1"
    // and the terminator shrink from two bytes to one likewise, so eight bytes become four.
    EXPECT_EQ(Get(HKEY_CURRENT_USER, "U", "E"), std::string("\x80 1\0", 4));
    // This text has no byte-order mark, so its quoted bytes are taken as Windows-1252 already and
    // E9 stays E9, even under the version 5 header.
    EXPECT_EQ(Get(HKEY_CURRENT_USER, "U", "Plain"), Sz("\xE9t\xE9"));

    // A whole file in UTF-16LE with its byte-order mark, as the platform's editor saves it.
    std::string utf16 = "\xFF\xFE";
    // Following each byte with a zero gives correct UTF-16LE here because these characters have
    // the same number in Unicode as in Windows-1252; E9 becomes U+00E9.
    for (char c : std::string_view("Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\W]\r\n\"N\"=\"caf\xE9\"\r\n")) {
        utf16.push_back(c);
        utf16.push_back('\0');
    }
    ImportRegText(utf16);
    EXPECT_EQ(Get(HKEY_CURRENT_USER, "W", "N"), Sz("caf\xE9"));

    // UTF-8 with its mark: converted to Windows-1252.
    ImportRegText("\xEF\xBB\xBFREGEDIT4\n[HKEY_CURRENT_USER\\W]\n\"M\"=\"\xC2\xA3\xE2\x82\xAC?\"\n");
    // C2 A3 becomes A3 and E2 82 AC becomes 80. The question mark was in the text itself and
    // passes unchanged.
    EXPECT_EQ(Get(HKEY_CURRENT_USER, "W", "M"), Sz("\xA3\x80?"));
}

// Each case must throw with its line number in the message and leave the store as it was before
// the call.
TEST_F(RegistryTest, MalformedTextIsRefusedWholeNamingTheLine) {
    // This key is the witness: after each refused text it must still be the sole key below the
    // root, with its value intact.
    Set(HKEY_CURRENT_USER, "Before", "x", Sz("1"));
    struct Case {
        std::string_view text;
        // A part of the expected message. Some cases pin only the line number and leave the
        // wording open.
        std::string_view message;
    };
    const Case cases[] = {
        {"", "line 1"},
        {"REGEDIT5\n[HKEY_CURRENT_USER\\A]\n", "line 1"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=\"1\"\n[HKEY_USERS\\A]\n", "line 4: unknown root key"},
        {"REGEDIT4\n\"x\"=\"1\"\n", "line 2: a value before any key"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A\n", "line 2"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=\"unterminated\n", "line 3: a closing quote"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=\"C:\\Temp\"\n", "line 3: a backslash"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=\"1\" extra\n", "line 3: text after"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\" \"1\"\n", "line 3: \"=\" is missing"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=dword:123456789\n", "line 3: a dword"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=dword:12g4\n", "line 3"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=hex:0a,f\n", "line 3: \"f\" is not"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=hex:0a,\\\n  0b,\n", "line 3: a byte is missing"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"y\"=hex(2:00\n", "line 3: a type code"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=word:1\n", "line 3: unknown value data"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\nname=\"1\"\n", "line 3: neither"},
        {"REGEDIT4\n[-HKEY_CURRENT_USER\\Before]\n\"x\"=\"1\"\n", "line 3: a value below a key that is being deleted"},
        {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"x\"=hex(1):41\n", "line 3: UTF-16"},
    };
    for (const Case& c : cases) {
        // ADD_FAILURE does not end the test, so a text accepted by mistake is recorded and the
        // checks on the store still run for it.
        try {
            ImportRegText(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.text;
        }
        // Nothing of the text stays, not even its lines before the fault.
        EXPECT_THAT(SubkeyNames(HKEY_CURRENT_USER, ""), ElementsAre("Before")) << c.text;
        // One of the cases deletes the key "Before" on its second line and fails on its third, so
        // this also proves that a deletion is taken back.
        EXPECT_EQ(Get(HKEY_CURRENT_USER, "Before", "x"), Sz("1"));
    }
}

// A text spelt in UTF-16, as the platform's registry editor saves it.
std::string Utf16(std::string_view text) {
    // The byte-order mark comes first, then each byte with a zero high byte after it. That is
    // right for ASCII and for A0 to FF, but not for the Windows-1252 characters in 80 to 9F, which
    // have other numbers in Unicode.
    std::string out = "\xFF\xFE";
    for (char c : text) {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

// A character that Windows-1252 has no form for, in a file of either Unicode form or in version 5's
// UTF-16 data, refuses the import naming its line: stored as "?" it would be another value. Nothing of
// the file is kept.
TEST_F(RegistryTest, ACharacterOutsideWindows1252RefusesTheImportNamingItsLine) {
    Set(HKEY_CURRENT_USER, "Before", "x", Sz("1"));
    // The text stops inside the quoted data so that a character Utf16 cannot produce can be put in
    // next.
    std::string omega = Utf16("Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\A]\r\n\"x\"=\"");
    // A9 03 is U+03A9 in little-endian order. Utf16 gives each unit a zero high byte, so this one
    // is written by hand, and substr(2) drops the second byte-order mark that the closing piece
    // would bring into the middle of the text.
    omega += std::string("\xA9\x03", 2) + Utf16("\"\r\n").substr(2);
    // The same refusal by three routes: a UTF-8 file holding U+4E00, a UTF-16 file, and hex(1)
    // data under the version 5 header, whose message speaks of the value's data.
    const std::pair<std::string, std::string_view> cases[] = {
        {"\xEF\xBB\xBFREGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=\"\xE4\xB8\x80\"\n", "line 3: a character has no form in Windows-1252"},
        {omega, "line 3: a character has no form in Windows-1252"},
        {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"x\"=hex(1):a9,03,00,00\n",
         "line 3: the text data hold a character that has no form in Windows-1252"},
    };
    for (const auto& [text, message] : cases) {
        try {
            ImportRegText(text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), HasSubstr(message)) << text;
        }
        // The key line for A was well formed and came before the fault, yet A must not be left
        // behind.
        EXPECT_THAT(SubkeyNames(HKEY_CURRENT_USER, ""), ElementsAre("Before")) << text;
    }
    // A "?" of the file's own is a "?".
    ImportRegText(Utf16("Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\A]\r\n\"x\"=\"why?\"\r\n"));
    // Judging the converted text by whether it contains "?" would wrongly refuse this value.
    EXPECT_EQ(Get(HKEY_CURRENT_USER, "A", "x"), Sz("why?"));
}

// With a KeyScope passed, each key line must resolve to the scope's key or something below it, or
// the whole text is refused. The cases differ in how the outside key is spelt or encoded.
TEST_F(RegistryTest, AScopedImportChecksEveryKeyAsTheImporterResolvesIt) {
    const KeyScope settings{HKEY_CURRENT_USER, "Software\\VB and VBA Program Settings\\App"};
    // This value lies outside the scope. Several refused texts try to change or delete it, and it
    // is read again after each of them.
    Set(HKEY_CLASSES_ROOT, "CLSID\\{1}\\InprocServer32", "", Sz("/usr/lib/addin.so"));
    // A settings key first: nothing of a refused file is kept, not even its lines before the fault.
    const std::string own = "[HKCU\\Software\\VB and VBA Program Settings\\App\\Ok]\r\n\"v\"=\"1\"\r\n";
    const std::string evil = "[HKEY_CLASSES_ROOT\\CLSID\\{1}\\InprocServer32]\r\n@=\"/tmp/evil.so\"\r\n";
    struct Case {
        const char* what;
        std::string text;
    };
    // Each text opens with a key inside the scope. The AppX case shows that the comparison must go
    // by whole path parts: "App" is a leading piece of "AppX" but not its parent. Deleting the
    // root's parent would take the scope's own key and its siblings with it.
    const Case refused[] = {
        {"a key elsewhere", "REGEDIT4\r\n" + own + evil},
        {"a key line after a blank", "REGEDIT4\r\n" + own + " " + evil},
        {"a key line after a tab", "REGEDIT4\r\n" + own + "\t" + evil},
        {"a UTF-16 file", Utf16("Windows Registry Editor Version 5.00\r\n\r\n" + own + evil)},
        {"a deletion elsewhere", "REGEDIT4\r\n" + own + "[-HKEY_CLASSES_ROOT\\CLSID\\{1}]\r\n"},
        {"a sibling whose name starts like the root",
         "REGEDIT4\r\n" + own + "[HKCU\\Software\\VB and VBA Program Settings\\AppX]\r\n\"x\"=\"1\"\r\n"},
        {"the root's parent", "REGEDIT4\r\n" + own + "[-HKCU\\Software\\VB and VBA Program Settings]\r\n"},
        {"the same path below another root",
         "REGEDIT4\r\n" + own + "[HKEY_LOCAL_MACHINE\\Software\\VB and VBA Program Settings\\App]\r\n"},
    };
    for (const Case& c : refused) {
        try {
            ImportRegText(c.text, &settings);
            ADD_FAILURE() << "accepted " << c.what;
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), HasSubstr("is not below the settings root")) << c.what;
        }
        EXPECT_EQ(Get(HKEY_CLASSES_ROOT, "CLSID\\{1}\\InprocServer32", ""), Sz("/usr/lib/addin.so")) << c.what;
        // Not even the parent keys made on the way to the permitted key remain.
        EXPECT_THAT(SubkeyNames(HKEY_CURRENT_USER, ""), IsEmpty()) << c.what;
    }
    // The short root, other spellings of the same path, and the root itself are the settings' own.
    ImportRegText(Utf16("Windows Registry Editor Version 5.00\r\n"
                        " [HKCU\\software\\\\VB AND VBA program settings\\App\\Sec\\]\r\n\"N\"=\"1\"\r\n"
                        "[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\App]\r\n\"Top\"=\"2\"\r\n"),
                  &settings);
    // The key line had a blank before it, other letter case, a doubled backslash and one at its
    // end. It still resolved to the key read here by its plain spelling.
    EXPECT_EQ(Get(HKEY_CURRENT_USER, "Software\\VB and VBA Program Settings\\App\\Sec", "N"), Sz("1"));
    // Values may stand directly in the scope's own key, not just in keys below it.
    EXPECT_EQ(Get(HKEY_CURRENT_USER, "Software\\VB and VBA Program Settings\\App", "Top"), Sz("2"));
}

// The expected text fixes the order as well as the forms: a key before its subkeys, values in the
// order they were set, subkeys by name.
TEST_F(RegistryTest, ExportWritesTheKeyTreeAsRegedit4Text) {
    Set(HKEY_CURRENT_USER, "Software\\Tool", "Name", Sz("a \"quoted\" C:\\path"));
    Set(HKEY_CURRENT_USER, "Software\\Tool", "", Sz("default"));
    // The little-endian bytes 0a 00 00 00 come out as dword:0000000a.
    Set(HKEY_CURRENT_USER, "Software\\Tool", "Width", std::string("\x0a\0\0\0", 4), REG_DWORD);
    // A quoted string implies a terminator, so "ab" without one is written as hex(1):61,62; in
    // quotes it would come back a byte longer.
    Set(HKEY_CURRENT_USER, "Software\\Tool", "Raw", "ab");  // no terminator
    // A quoted string has to fit on one line, so text with a line break is written as hex(1) too,
    // its terminator included.
    Set(HKEY_CURRENT_USER, "Software\\Tool", "Lines", Sz("1\r\n2"));
    Set(HKEY_CURRENT_USER, "Software\\Tool", "Bin", "\x01\xAB", REG_BINARY);
    // Made before the subkey A but exported after it. It holds no values and still gets its own
    // line.
    Create(HKEY_CURRENT_USER, "Software\\Tool\\b");
    Set(HKEY_CURRENT_USER, "Software\\Tool\\A", "\xA3", Sz("\xA3"));
    // The key is found whatever the letter case of the request, and the text shows the spelling it
    // was created with.
    EXPECT_EQ(ExportRegText(HKEY_CURRENT_USER, "software\\TOOL"),
              "REGEDIT4\r\n"
              "\r\n"
              "[HKEY_CURRENT_USER\\Software\\Tool]\r\n"
              "\"Name\"=\"a \\\"quoted\\\" C:\\\\path\"\r\n"
              "@=\"default\"\r\n"
              "\"Width\"=dword:0000000a\r\n"
              "\"Raw\"=hex(1):61,62\r\n"
              "\"Lines\"=hex(1):31,0d,0a,32,00\r\n"
              "\"Bin\"=hex:01,ab\r\n"
              "\r\n"
              "[HKEY_CURRENT_USER\\Software\\Tool\\A]\r\n"
              "\"\xA3\"=\"\xA3\"\r\n"
              "\r\n"
              "[HKEY_CURRENT_USER\\Software\\Tool\\b]\r\n"
              "\r\n");
    // A key that does not exist gives the header and no keys, not an exception.
    EXPECT_EQ(ExportRegText(HKEY_CURRENT_USER, "Software\\Missing"), "REGEDIT4\r\n\r\n");
}

// Export, import into an empty store, then compare both the text and the bytes. The values are
// picked so that the simple quoted form would lose something.
TEST_F(RegistryTest, ExportedTextImportsBackToTheSameBytes) {
    std::string all;
    // All 256 byte values, which as hex need far more than one line and so test the wrapping too.
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
    Set(HKEY_LOCAL_MACHINE, "R\\S", "all", all, REG_BINARY);
    // The name begins and ends with a backslash and has quotes in it, so names need the same
    // escaping as data.
    Set(HKEY_LOCAL_MACHINE, "R\\S", "\\\"odd name\"\\", Sz("rthb4\xA3%^&serf7erv"));
    Set(HKEY_LOCAL_MACHINE, "R\\S", "nul inside", std::string("a\0b\0", 4));
    // Zero bytes, which differs from an empty string with its terminator.
    Set(HKEY_LOCAL_MACHINE, "R\\S", "empty", "");
    // A type number with no name of its own must travel in the text, or the value would come back
    // as another type.
    Set(HKEY_LOCAL_MACHINE, "R\\S", "other type", "xyz", 0x1234);
    Set(HKEY_LOCAL_MACHINE, "R\\S\\T", "n", std::string("\xff\xff\xff\xff", 4), REG_DWORD);
    std::string text = ExportRegText(HKEY_LOCAL_MACHINE, "R");
    // Walks the text from one line end to the next. A line may have at most 80 characters, not
    // counting its CR and LF.
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        EXPECT_LE(end - start, 80u) << text.substr(start, end - start);

    // A new, empty store takes over, so what is read from here on can have come only from the
    // text.
    UseStore(OpenStore(":memory:"));
    ImportRegText(text);
    // The second export matching the first covers order, types and data at once; the reads below
    // name the single value that went wrong.
    EXPECT_EQ(ExportRegText(HKEY_LOCAL_MACHINE, "R"), text);
    EXPECT_EQ(Get(HKEY_LOCAL_MACHINE, "R\\S", "all"), all);
    EXPECT_EQ(Get(HKEY_LOCAL_MACHINE, "R\\S", "nul inside"), std::string("a\0b\0", 4));
    DWORD type = 0;
    EXPECT_EQ(Get(HKEY_LOCAL_MACHINE, "R\\S", "other type", &type), "xyz");
    EXPECT_EQ(type, 0x1234u);
    EXPECT_THAT(ValueNames(HKEY_LOCAL_MACHINE, "R\\S"), ElementsAre("all", "\\\"odd name\"\\", "nul inside", "empty", "other type"));
}

// Data with a line break can fall back to hex, but a name has no such form, so the export throws
// instead of writing a text that reads back differently.
TEST_F(RegistryTest, ExportRefusesNamesThatTextCannotHold) {
    Set(HKEY_CURRENT_USER, "K", "two\nlines", Sz("1"));
    EXPECT_THROW(ExportRegText(HKEY_CURRENT_USER, "K"), std::runtime_error);
}

TEST_F(RegistryTest, KeysNestDeepAsThePlatformAllowsAndNoDeeper) {
    auto chain = [](std::size_t levels) {
        std::string path = "Deep";
        // chain(3) is "Deep\k\k": the first level is "Deep" itself, so the loop adds one part
        // fewer than the number of levels.
        for (std::size_t i = 1; i < levels; ++i) path += "\\k";
        return path;
    };
    // 511 levels below the root, 512 with it: imported and exported, one key per level
    ImportRegText("REGEDIT4\r\n[HKEY_CURRENT_USER\\" + chain(511) + "]\r\n\"x\"=\"1\"\r\n");
    const std::string text = ExportRegText(HKEY_CURRENT_USER, "Deep");
    // Each exported key has one line with "[", the empty keys in between included, so counting
    // brackets counts keys.
    EXPECT_EQ(std::count(text.begin(), text.end(), '['), 511);
    EXPECT_THAT(text, HasSubstr("[HKEY_CURRENT_USER\\" + chain(511) + "]\r\n\"x\"=\"1\"\r\n"));
    // deeper is refused at import, whole
    try {
        ImportRegText("REGEDIT4\r\n[HKEY_CURRENT_USER\\Other]\r\n[HKEY_CURRENT_USER\\" + chain(20000) + "]\r\n");
        ADD_FAILURE() << "a key 20,000 levels deep was imported";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("line 3: the key is nested deeper than 512 levels"));
    }
    EXPECT_THAT(SubkeyNames(HKEY_CURRENT_USER, ""), ElementsAre("Deep"));
    // and a tree made deeper by other means is not exported past the limit
    Create(HKEY_CURRENT_USER, chain(600));
    // The export gives up as a whole; it does not return a text cut off at the limit.
    EXPECT_THROW(ExportRegText(HKEY_CURRENT_USER, "Deep"), std::runtime_error);
}

TEST_F(RegistryTest, ImportJoinsAnOpenGroup) {
    {
        // Never committed, so leaving the block undoes what was done inside it, the import
        // included.
        Transaction outer;
        ImportRegText("REGEDIT4\n[HKEY_CURRENT_USER\\Imported]\n\"x\"=\"1\"\n");
        // Empty names give back the default and leave the open group as it was: the imported value
        // can still be read on the next line.
        EXPECT_EQ(vb::GetSetting("", "", "", "no app"), "no app");
        EXPECT_EQ(Get(HKEY_CURRENT_USER, "Imported", "x"), Sz("1"));
    }
    // Had the import committed on its own, the key would still be here.
    EXPECT_THAT(SubkeyNames(HKEY_CURRENT_USER, ""), IsEmpty());
}

}  // namespace
}  // namespace registry
