// The text cipher for values kept in the settings store (stored credentials): the PC1 stream cipher with
// a 128-bit key, writing two letters "a" to "p" per byte. Stored values depend on every detail of it.
//
// Text is handled one character per byte (Windows-1252). Each Encrypt or Decrypt works on a cipher state
// of its own, passed to the procedures of the call, so equal calls give equal results.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace modEncryption {

// The working state of one call.
struct CipherState {
    std::array<std::uint16_t, 8> words{};   // W0..W7
    std::array<std::uint8_t, 17> key{};     // K1..K16 and the slot that is never read
    std::uint16_t seed = 0;                 // S
    std::uint16_t link = 0;                 // L
    std::uint16_t cycle = 0;                // r
    std::uint16_t result = 0;               // R
    std::uint16_t mixed = 0;                // M
};

// Two lower-case letters per character of the plain text. The first 16 characters of the key take part;
// a 17th is accepted and ignored; a longer key reports error 9 and gives "".
std::string Encrypt(std::string_view key, std::string_view plainText);
// One character per pair of letters (an odd last letter pairs with itself).
std::string Decrypt(std::string_view key, std::string_view cipherText);

// The steps of the cipher on a call's state: Assemble builds the mixing word for the next byte,
// Code runs one cycle.
void Assemble(CipherState& state);
void Code(CipherState& state);

// The Options value that holds the key under which the suite stores credentials.
inline constexpr std::string_view kCredentialKeyName = "CredentialKey";
// The key under which the suite stores credentials: the setting kCredentialKeyName of section "Options".
// A missing setting is written with the first-run key the suite has always used, so values stored
// earlier stay readable.
std::string CredentialKey();

}  // namespace modEncryption
