// Code page 437, the character set of the PC text screen, and Unicode.
#pragma once

#include <cstdint>

namespace platform {

// The Unicode character shown for each of the 256 CP437 codes. Codes 00h-1Fh
// and 7Fh are the glyphs the PC screen shows for them (smiling faces, card
// suits, arrows...); 00h shows as a blank.
extern const char32_t cp437_to_unicode[256];

// The CP437 code of a Unicode character, or -1 when the code page has none.
int unicode_to_cp437(char32_t c);

}  // namespace platform
