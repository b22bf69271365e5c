/*
 * Turns text into pairs of letters and back by XOR with a keystream that depends on the key and on
 * the plain text handled so far. For each byte, Assemble runs Code eight times and folds the
 * results into one 16-bit word, which Keystream reduces to a byte. Both directions then mix the
 * plain byte into the key, which keeps them in step. Seed, link and the changed key carry over to
 * the next byte, so a text must be worked through from its start.
 */
#include "shared/modEncryption.h"

#include "platform/registry/Settings.h"
#include "platform/vb/Error.h"
#include "shared/Globals.h"
#include "shared/modGeneral.h"

namespace modEncryption {

namespace {

constexpr std::string_view kModule = "modEncryption";

// Keeps the low 16 bits, so sums and products wrap at 65536: 65535 + 2 gives 1.
std::uint16_t Wrap(unsigned value) { return static_cast<std::uint16_t>(value & 0xFFFFu); }

// The state at the start of a call: the key bytes.
CipherState Start(std::string_view key) {
    CipherState state;
    // A shorter key leaves the remaining slots at zero.
    for (std::size_t j = 0; j < key.size(); ++j) {
        if (j >= state.key.size()) vb::Raise(9);
        state.key[j] = static_cast<std::uint8_t>(key[j]);
    }
    return state;
}

void MixIntoKey(CipherState& state, std::uint8_t byte) {
    for (std::size_t k = 0; k < 16; ++k) state.key[k] = static_cast<std::uint8_t>(state.key[k] ^ byte);
}

std::uint8_t Keystream(CipherState& state) {
    Assemble(state);
    // The high and low bytes are XORed: 0x1234 gives 0x12 ^ 0x34 = 0x26.
    return static_cast<std::uint8_t>((state.mixed >> 8) ^ (state.mixed & 0xFFu));
}

std::uint8_t LetterValue(char letter) { return static_cast<std::uint8_t>(static_cast<unsigned char>(letter) - 97u); }

}  // namespace

void Code(CipherState& state) {
    vb::Reported(kModule, "Code", [&] {
        const std::uint16_t t = Wrap(state.link + state.cycle);
        const std::uint16_t w = state.words.at(state.cycle);
        // Saved because link still needs the old seed after q has replaced it.
        const std::uint16_t oldSeed = state.seed;
        const std::uint16_t p = Wrap(t * 20021u);
        const std::uint16_t q = Wrap(346u * w);
        const std::uint16_t c = Wrap(p + q);
        state.seed = q;
        const std::uint16_t a = Wrap(w * 20021u + 1u);
        state.link = Wrap(c + oldSeed);
        state.words.at(state.cycle) = a;
        state.result = a ^ state.link;
        ++state.cycle;
    });
}

void Assemble(CipherState& state) {
    vb::Reported(kModule, "Assemble", [&] {
        const auto keyWord = [&](std::size_t n) {
            // The first byte of each pair is the high one: 0x41, 0x42 gives 0x4142.
            return static_cast<std::uint16_t>(state.key[2 * n] * 256u + state.key[2 * n + 1]);
        };
        state.words[0] = keyWord(0);
        Code(state);
        state.mixed = state.result;
        for (std::size_t n = 1; n < 8; ++n) {
            // words[n - 1] is no longer what was stored there: Code has just rewritten it, so each
            // Code call must finish before the next word is formed.
            state.words[n] = state.words[n - 1] ^ keyWord(n);
            Code(state);
            state.mixed ^= state.result;
        }
        // Code has counted up to 8, one past the last word; without this reset its next words.at
        // would throw.
        state.cycle = 0;
    });
}

std::string Encrypt(std::string_view key, std::string_view plainText) {
    std::string result;
    vb::Reported(kModule, "Encrypt", [&] {
        CipherState state = Start(key);
        result.reserve(plainText.size() * 2);
        for (char ch : plainText) {
            auto byte = static_cast<std::uint8_t>(ch);
            const std::uint8_t stream = Keystream(state);
            // Takes the byte while it is still plain text; mixing in the encrypted byte would put
            // Decrypt out of step.
            MixIntoKey(state, byte);
            byte ^= stream;
            // High half first: byte 75 is 4 * 16 + 11 and becomes "el".
            result += static_cast<char>(97 + byte / 16);
            result += static_cast<char>(97 + byte % 16);
        }
    });
    return result;
}

std::string Decrypt(std::string_view key, std::string_view cipherText) {
    std::string result;
    vb::Reported(kModule, "Decrypt", [&] {
        CipherState state = Start(key);
        result.reserve(cipherText.size() / 2 + 1);
        for (std::size_t i = 0; i < cipherText.size(); i += 2) {
            const char first = cipherText[i];
            const char second = i + 1 < cipherText.size() ? cipherText[i + 1] : first;
            // Letters outside "a".."p" never come from Encrypt; they still give one defined byte.
            auto byte = static_cast<std::uint8_t>(LetterValue(first) * 16u + LetterValue(second));
            byte ^= Keystream(state);
            // Here the byte is already decrypted, so the key changes just as it did in Encrypt.
            MixIntoKey(state, byte);
            result += static_cast<char>(byte);
        }
    });
    return result;
}

std::string CredentialKey() {
    static constexpr std::string_view kSection = modGeneral::kOptionsSection;
    std::string key = vb::GetSetting(globals::AppName, kSection, kCredentialKeyName);
    if (key.empty()) {
        // The first-run key: 17 characters of Windows-1252 text, of which the cipher reads 16.
        key = "%Tz7(kW]e2;H\xA7~9y=";
        vb::SaveSetting(globals::AppName, kSection, kCredentialKeyName, key);
    }
    return key;
}

}  // namespace modEncryption
