// Names from other programs in the plain letters of ASCII: every script
// transliterated to Latin and every Latin letter to its base letters
// (Łódź -> Lodz, Москва -> Moskva, Straße -> Strasse), by ICU.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The text in ASCII; a character with no transliteration (a symbol, a
// control byte, bytes that are no UTF-8) becomes `other`.
std::string ascii_of(std::string_view utf8, char other);

// Every script is transliterated; false where the system has no
// transliteration and only accents are folded to their letters (Łódź ->
// Lodz), other scripts becoming `other`.
bool ascii_transliterates_all();

}  // namespace platform
