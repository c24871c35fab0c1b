/*
 * Normalises typed keys, hashes them and compares the digest with a stored one as hex text.
 * password_matches does not normalise, so its keys must already have passed through password_char.
 */
#include "state/password.h"

#include <cctype>
#include <cstdio>

#include "platform/sha256.h"

// 0x1E61 gives 0x61, then 'A'. The mask also keeps the argument in the range toupper accepts.
char password_char(int key) { return static_cast<char>(std::toupper(key & 0x7F)); }

std::string sha256_hex(std::string_view data) {
  std::array<unsigned char, 32> md;
  // The empty result fails the length test in password_matches, so a failed hash matches nothing.
  if (!platform::sha256(data, md)) return {};
  std::string hex;
  char byte[3];
  for (unsigned char b : md) {
    std::snprintf(byte, sizeof byte, "%02x", b);
    hex += byte;
  }
  return hex;
}

namespace {

// Compares two texts of one length in a time that does not tell where they
// first differ.
bool same_in_constant_time(std::string_view a, std::string_view b) {
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

bool password_matches(std::string_view keys, std::string_view sha256) {
  std::string want(sha256);
  for (char& c : want) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string got = sha256_hex(keys);
  // The lengths are tested first because the comparison indexes b by the size of a.
  return got.size() == 64 && want.size() == 64 && same_in_constant_time(got, want);
}
