#include "platform/ascii.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>

namespace platform {

namespace {

bool printable_ascii(std::string_view s) {
  for (unsigned char c : s)
    if (c < 0x20 || c >= 0x7F) return false;
  return true;
}

// Made on first use: building it takes a noticeable part of a second, and
// most names need none.
icu::Transliterator* to_latin_ascii() {
  static std::unique_ptr<icu::Transliterator> t = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> made(
        icu::Transliterator::createInstance("Any-Latin; Latin-ASCII", UTRANS_FORWARD, status));
    return U_SUCCESS(status) ? std::move(made) : nullptr;
  }();
  return t.get();
}

}  // namespace

bool ascii_transliterates_all() { return to_latin_ascii() != nullptr; }

std::string ascii_of(std::string_view utf8, char other) {
  if (printable_ascii(utf8)) return std::string(utf8);
  // Bytes that are no UTF-8 read as U+FFFD, which has no transliteration.
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  if (icu::Transliterator* t = to_latin_ascii()) t->transliterate(u);
  std::string out;
  for (int32_t i = 0; i < u.length(); i = u.moveIndex32(i, 1)) {
    const UChar32 c = u.char32At(i);
    out += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : other;
  }
  return out;
}

}  // namespace platform
