// SHA-256 through BCrypt and the names in ASCII without ICU (Wine has no
// icu.dll, so the folding of accents is what runs here).
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "platform/ascii.h"
#include "platform/sha256.h"

namespace {

// Digests and folded names are compared as text with known answers. The hash test turns the 32 raw
// bytes into lower-case hexadecimal first, so that a mismatch is readable; the folding test
// compares directly and is skipped where ICU does the work.
std::string hex(const std::array<unsigned char, 32>& d) {
  std::string out;
  char b[3];
  for (unsigned char c : d) {
    std::snprintf(b, sizeof b, "%02x", c);
    out += b;
  }
  return out;
}

TEST(WindowsSha256, KnownDigests) {
  const std::pair<std::string, const char*> cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {std::string(1000, 'a'), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
  };
  for (const auto& [data, digest] : cases) {
    std::array<unsigned char, 32> d{};
    // A failed hash stops the test here, since the digest would mean nothing.
    ASSERT_TRUE(platform::sha256(data, d));
    EXPECT_EQ(hex(d), digest) << data.size();
  }
}

TEST(WindowsAscii, AccentsFoldToTheirLettersWhereThereIsNoIcu) {
  if (platform::ascii_transliterates_all()) GTEST_SKIP() << "this Windows has ICU: every script is transliterated";
  // The replacement stands for a character, not a byte: six Cyrillic letters, twelve bytes in
  // UTF-8, give six dashes, while two invalid bytes give two. The literal with \x01 is split
  // because B would otherwise be read as another hexadecimal digit.
  const std::pair<const char*, const char*> cases[] = {
      {"Łódź", "Lodz"},
      {"Straße", "Strasse"},
      {"Ærøskøbing", "AEroskobing"},
      {"Čačak", "Cacak"},
      {"Ñandú", "Nandu"},
      {"plain", "plain"},
      {"Москва", "------"},
      {"A\x01"
       "B",
       "A-B"},
      {"\xff\xfe", "--"},
  };
  for (const auto& [name, ascii] : cases) EXPECT_EQ(platform::ascii_of(name, '-'), ascii) << name;
}

}  // namespace
