/*
 * Compares the string cipher with known results, then checks its properties: two letters per byte,
 * dependence on earlier text, and the handling of odd input and overlong keys. Encrypt and Decrypt
 * carry no state between calls. The last test covers the stored credential key and first swaps in
 * an in-memory settings store.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/ErrorRecorder.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Settings.h"
#include "shared/modEncryption.h"

namespace {

struct KnownPair {
    const char* key;
    const char* plain;
    const char* cipher;
};

// Cipher texts of the published reference implementation.
const KnownPair kKnownPairs[] = {
    {"", "", ""},
    {"", "A", "cf"},
    {"", "Hello", "cmpnbbhihe"},
    {"0123456789ABCDEF", "Hello", "kljjpiclcc"},
    {"%Tz7(kW]e2;H\xA7~9y=", "sa", "alol"},
    {"%Tz7(kW]e2;H\xA7~9y=", "Password1", "cipcfiddaianmnlioj"},
    {"key", "The quick brown fox", "mgfbffepdfenjcbbaojencicnaighgjocdcjpa"},
    {"abcdefghijklmnop", "aaaa", "dpglnahh"},
};

class KnownPairs : public ::testing::TestWithParam<KnownPair> {};

TEST_P(KnownPairs, EncryptWritesTheReferenceLettersAndDecryptReadsThemBack) {
    const auto& p = GetParam();
    EXPECT_EQ(modEncryption::Encrypt(p.key, p.plain), p.cipher);
    EXPECT_EQ(modEncryption::Decrypt(p.key, p.cipher), p.plain);
}

INSTANTIATE_TEST_SUITE_P(Cipher, KnownPairs, ::testing::ValuesIn(kKnownPairs));

TEST(Cipher, RoundTripsEveryByteUnderASixteenCharacterKeyWithTwoLettersPerByte) {
    std::string all;
    // The counter is an int because a char could not reach 256 and the loop would not end. The
    // string contains a zero byte, so both calls must go by length.
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string key = "Qw3rty!Uiop#Asdf";
    ASSERT_EQ(key.size(), 16u);
    const std::string cipher = modEncryption::Encrypt(key, all);
    ASSERT_EQ(cipher.size(), 512u);
    for (char c : cipher) EXPECT_TRUE(c >= 'a' && c <= 'p') << static_cast<int>(c);
    EXPECT_EQ(modEncryption::Decrypt(key, cipher), all);
    // Each byte alone too: the key state is reset at every call.
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(modEncryption::Decrypt(key, modEncryption::Encrypt(key, one)), one);
    }
}

TEST(Cipher, SeventeenthKeyCharacterIsIgnored) {
    EXPECT_EQ(modEncryption::Encrypt("abcdefghijklmnopZ", "secret"), modEncryption::Encrypt("abcdefghijklmnop", "secret"));
}

TEST(Cipher, EmptyKeyIsTheAllZeroKey) {
    EXPECT_EQ(modEncryption::Encrypt("", "text"), modEncryption::Encrypt(std::string(16, '\0'), "text"));
}

TEST(Cipher, AChangedCharacterKeepsTheLettersBeforeIt) {
    const std::string a = modEncryption::Encrypt("key", "abcdef");
    const std::string b = modEncryption::Encrypt("key", "abcXef");
    // The change is at index 3, so the three bytes before it keep their 3 * 2 = 6 letters. The
    // letters from 8 on differ although "ef" is the same in both, because earlier text feeds into
    // later output.
    EXPECT_EQ(a.substr(0, 6), b.substr(0, 6));
    EXPECT_NE(a.substr(6, 2), b.substr(6, 2));
    EXPECT_NE(a.substr(8), b.substr(8));
}

TEST(Cipher, AnotherKeyGivesOtherBytesWithoutAnError) {
    ErrorRecorder recorder;
    const std::string cipher = modEncryption::Encrypt("right", "payload");
    // A wrong key is not an error: the 14 letters of the seven-byte text still decrypt to seven
    // bytes, and only their content differs.
    const std::string wrong = modEncryption::Decrypt("wrong", cipher);
    EXPECT_EQ(wrong.size(), 7u);
    EXPECT_NE(wrong, "payload");
    EXPECT_TRUE(recorder.errors.empty());
}

TEST(Cipher, AnOddLastLetterPairsWithItself) {
    EXPECT_EQ(modEncryption::Decrypt("k", "cfc"), modEncryption::Decrypt("k", "cfcc"));
}

// Seventeen characters are accepted, but eighteen raise error 9, subscript out of range. Both
// functions report it and return an empty string instead of throwing.
TEST(Cipher, AKeyOfEighteenCharactersIsReportedAndGivesNothing) {
    ErrorRecorder recorder;
    EXPECT_EQ(modEncryption::Encrypt(std::string(18, 'k'), "text"), "");
    EXPECT_EQ(modEncryption::Decrypt(std::string(18, 'k'), "cfcf"), "");
    ASSERT_EQ(recorder.errors.size(), 2u);
    EXPECT_EQ(recorder.errors[0].Number, 9);
    EXPECT_EQ(recorder.errors[0].Source, "QorvexPlim.modEncryption.Encrypt");
    EXPECT_EQ(recorder.errors[1].Source, "QorvexPlim.modEncryption.Decrypt");
}

TEST(Cipher, CredentialKeyIsASettingSeededWithTheFirstRunKey) {
    registry::UseStore(registry::OpenStore(":memory:"));
    // This call also writes the setting, so it must come before the GetSetting check. A value
    // saved later is returned by the next call, so the key is not cached.
    const std::string first = modEncryption::CredentialKey();
    EXPECT_EQ(first, "%Tz7(kW]e2;H\xA7~9y=");
    EXPECT_EQ(vb::GetSetting("QorvexPlim", "Options", "CredentialKey"), first);
    vb::SaveSetting("QorvexPlim", "Options", "CredentialKey", "another key");
    EXPECT_EQ(modEncryption::CredentialKey(), "another key");
}

}  // namespace
