/*
 * Converts between DTMF characters and their 4-bit codes, each function undoing the other except
 * that lower-case a-d come back as upper case.
 */
#include "image/digits.h"

unsigned char mk_digit(unsigned char ch) {
  if (ch >= '0' && ch <= '9') return static_cast<unsigned char>(ch - '0');
  if (ch >= 'a' && ch <= 'd') ch = static_cast<unsigned char>(ch - 'a' + 'A');
  if (ch >= 'A' && ch <= 'D') return static_cast<unsigned char>(ch - 'A' + 10);
  if (ch == '*') return 14;
  if (ch == '#') return 15;
  return 0;
}

char dcvt(unsigned char code) {
  static const char chars[] = "0123456789ABCD*#";
  return chars[code & 0x0F];
}
