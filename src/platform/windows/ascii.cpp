// Names in ASCII through the ICU that Windows 10 (1903 on) and 11 carry in
// icu.dll, loaded when first needed; where it is missing, accents are
// folded to their letters (the system's own decomposition), and what has no
// Latin letter becomes the stand-in.
#include "platform/ascii.h"

#include <windows.h>

#include <cstdint>
#include <string>

#include "os.h"

namespace platform {

namespace {

bool printable_ascii(std::string_view s) {
  for (unsigned char c : s)
    if (c < 0x20 || c >= 0x7F) return false;
  return true;
}

// The few functions of ICU's C interface that are used.
struct Icu {
  struct ParseError {
    std::int32_t line, offset;
    wchar_t pre[16], post[16];
  };
  using Open = void* (*)(const wchar_t*, std::int32_t, int, const wchar_t*, std::int32_t, ParseError*, int*);
  using Trans = void (*)(const void*, wchar_t*, std::int32_t*, std::int32_t, std::int32_t, std::int32_t*, int*);
  Trans trans = nullptr;
  void* latin_ascii = nullptr;
};

const Icu& icu() {
  static const Icu loaded = [] {
    Icu i;
    HMODULE dll = LoadLibraryExW(L"icu.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!dll) return i;
    auto open = reinterpret_cast<Icu::Open>(reinterpret_cast<void*>(GetProcAddress(dll, "utrans_openU")));
    i.trans = reinterpret_cast<Icu::Trans>(reinterpret_cast<void*>(GetProcAddress(dll, "utrans_transUChars")));
    if (!open || !i.trans) return Icu{};
    const std::wstring id = L"Any-Latin; Latin-ASCII";
    Icu::ParseError pe{};
    int err = 0;
    i.latin_ascii = open(id.c_str(), static_cast<std::int32_t>(id.size()), 0, nullptr, 0, &pe, &err);
    if (err > 0 || !i.latin_ascii) return Icu{};
    return i;
  }();
  return loaded;
}

// Letters that are no accented letter but are written so in ASCII.
const wchar_t* spelled(wchar_t c) {
  switch (c) {
    case L'\u00DF':
      return L"ss";
    case L'\u00C6':
      return L"AE";
    case L'\u00E6':
      return L"ae";
    case L'\u00D8':
      return L"O";
    case L'\u00F8':
      return L"o";
    case L'\u0141':
      return L"L";
    case L'\u0142':
      return L"l";
    case L'\u0110':
      return L"D";
    case L'\u0111':
      return L"d";
    case L'\u00D0':
      return L"D";
    case L'\u00F0':
      return L"d";
    case L'\u0152':
      return L"OE";
    case L'\u0153':
      return L"oe";
    case L'\u00DE':
      return L"TH";
    case L'\u00FE':
      return L"th";
    case L'\u0131':
      return L"i";
    case L'\u0126':
      return L"H";
    case L'\u0127':
      return L"h";
    default:
      return nullptr;
  }
}

bool combining(wchar_t c) { return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF); }

std::wstring folded(const std::wstring& in) {
  std::wstring spelled_out;
  for (wchar_t c : in) {
    if (const wchar_t* s = spelled(c))
      spelled_out += s;
    else
      spelled_out += c;
  }
  const int n = NormalizeString(NormalizationKD, spelled_out.c_str(), static_cast<int>(spelled_out.size()), nullptr, 0);
  std::wstring d(n > 0 ? static_cast<std::size_t>(n) : 0, L'\0');
  const int got =
      n > 0 ? NormalizeString(NormalizationKD, spelled_out.c_str(), static_cast<int>(spelled_out.size()), d.data(), n)
            : 0;
  if (got <= 0) return spelled_out;
  d.resize(static_cast<std::size_t>(got));
  std::wstring out;
  for (wchar_t c : d)
    if (!combining(c)) out += c;
  return out;
}

}  // namespace

bool ascii_transliterates_all() { return icu().latin_ascii != nullptr; }

std::string ascii_of(std::string_view utf8, char other) {
  if (printable_ascii(utf8)) return std::string(utf8);
  // Bytes that are no UTF-8 read as U+FFFD, which has no transliteration.
  std::wstring u = wide(std::string(utf8));
  const Icu& i = icu();
  if (i.latin_ascii) {
    std::wstring buf = u;
    for (int round = 0; round < 2; ++round) {
      buf.resize((u.size() * 4 + 16) << round);
      std::copy(u.begin(), u.end(), buf.begin());
      std::int32_t len = static_cast<std::int32_t>(u.size()), limit = len;
      int err = 0;
      i.trans(i.latin_ascii, buf.data(), &len, static_cast<std::int32_t>(buf.size()), 0, &limit, &err);
      if (err <= 0) {
        buf.resize(static_cast<std::size_t>(len));
        u = buf;
        break;
      }
    }
  } else {
    u = folded(u);
  }
  std::string out;
  for (std::size_t k = 0; k < u.size(); ++k) {
    const wchar_t c = u[k];
    if (c >= 0xD800 && c <= 0xDBFF && k + 1 < u.size()) ++k;  // one character in two halves
    out += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : other;
  }
  return out;
}

}  // namespace platform
