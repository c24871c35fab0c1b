// The 4-bit DTMF digit code of the radio: "0"-"9" are 0-9, "A"-"D" are
// 10-13, "*" is 14 and "#" is 15, two codes to a byte.
#pragma once

// Packs one character; lower-case a-d count as upper case, any other
// character packs as 0.
unsigned char mk_digit(unsigned char ch);
// The character of a 4-bit code (only the low four bits are looked at).
char dcvt(unsigned char code);
