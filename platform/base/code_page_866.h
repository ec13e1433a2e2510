// Code page 866, the DOS Cyrillic code page of the game's texts and keys, and Unicode.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::base {

// The Unicode character that a code page 866 byte stands for (bytes below 128 are ASCII).
char32_t UnicodeFromCp866(unsigned char byte);

// The code page 866 byte of a Unicode character, or none when the code page has no such character.
std::optional<unsigned char> Cp866FromUnicode(char32_t character);

// UTF-8 text in code page 866; characters without a code and malformed sequences are dropped.
std::string Utf8ToCp866(std::string_view utf8);

// Code page 866 text in UTF-8.
std::string Cp866ToUtf8(std::string_view cp866);

// Whether `utf8` is exactly one well-formed character.
bool IsOneCharacter(std::string_view utf8);
// The code page 866 byte of `utf8` when it is exactly one character that the code page has;
// none for another text.
std::optional<unsigned char> Cp866OfOneCharacter(std::string_view utf8);

}  // namespace platform::base
