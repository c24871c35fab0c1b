/*
 * Builds printf-style text in strings of the needed size; the variadic functions and hex4 all end
 * in append_format_v.
 */
#include "state/text_format.h"

#include <cstdarg>
#include <cstdio>

void append_format_v(std::string& out, const char* fmt, va_list ap) {
  va_list again;
  // The measuring pass uses up ap, so the writing pass needs its own copy.
  va_copy(again, ap);
  const int n = std::vsnprintf(nullptr, 0, fmt, ap);
  // An error or an empty text leaves out unchanged.
  if (n > 0) {
    const std::size_t at = out.size();
    // One extra character takes the terminator and is cut off afterwards. Arguments must not point
    // into out, whose buffer may move here.
    out.resize(at + static_cast<std::size_t>(n) + 1);
    std::vsnprintf(out.data() + at, static_cast<std::size_t>(n) + 1, fmt, again);
    out.resize(at + static_cast<std::size_t>(n));
  }
  va_end(again);
}

std::string format_text(const char* fmt, ...) {
  std::string out;
  va_list ap;
  va_start(ap, fmt);
  append_format_v(out, fmt, ap);
  va_end(ap);
  return out;
}

void append_format(std::string& out, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  append_format_v(out, fmt, ap);
  va_end(ap);
}

std::string hex4(unsigned v) { return format_text("%04Xh", v & 0xFFFF); }
