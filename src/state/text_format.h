// printf into strings, and the hexadecimal numbers the messages show.
#pragma once

#include <cstdarg>
#include <string>

// The text fmt makes, whole, however long.
std::string format_text(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// The same, appended to out.
void append_format(std::string& out, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void append_format_v(std::string& out, const char* fmt, va_list ap) __attribute__((format(printf, 2, 0)));

// "1A2Bh": a 16-bit word as the messages write it.
std::string hex4(unsigned v);
