// The text cipher for values kept in the settings store (stored credentials): the PC1 stream cipher with
// a 128-bit key, writing two letters "a" to "p" per byte. Stored values depend on every detail of it.
//
// Text is handled one character per byte (Windows-1252). The module keeps its working state between the
// procedures of one call; each Encrypt or Decrypt starts from a reset, so equal calls give equal results.
// Calls must not interleave (everything runs on the IDE's one thread).
#pragma once

#include <string>
#include <string_view>

namespace modEncryption {

// Two lower-case letters per character of the plain text. The first 16 characters of the key take part;
// a 17th is accepted and ignored; a longer key reports error 9 and gives "".
std::string Encrypt(std::string_view key, std::string_view plainText);
// One character per pair of letters (an odd last letter pairs with itself).
std::string Decrypt(std::string_view key, std::string_view cipherText);

// The steps of the cipher on the module state: Assemble builds the mixing word for the next byte,
// Code runs one cycle.
void Assemble();
void Code();

// The Options value that holds the key under which the suite stores credentials.
inline constexpr std::string_view kCredentialKeyName = "CredentialKey";
// The key under which the suite stores credentials: the setting kCredentialKeyName of section "Options".
// A missing setting is written with the first-run key the suite has always used, so values stored
// earlier stay readable.
std::string CredentialKey();

}  // namespace modEncryption
