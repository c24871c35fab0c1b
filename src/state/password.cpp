/*
 * Normalises typed keys and checks them against a SHA-256 hex digest. password_matches hashes the
 * keys as given, so each must have gone through password_char first.
 */
#include "state/password.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cctype>
#include <cstdio>

char password_char(int key) {
  return static_cast<char>(std::toupper(key & 0x7F));
}

std::string sha256_hex(std::string_view data) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (!EVP_Digest(data.data(), data.size(), md, &len, EVP_sha256(), nullptr)) return {};
  std::string hex;
  char byte[3];
  for (unsigned i = 0; i < len; ++i) {
    std::snprintf(byte, sizeof byte, "%02x", md[i]);
    hex += byte;
  }
  return hex;
}

bool password_matches(std::string_view keys, std::string_view sha256) {
  std::string want(sha256);
  for (char& c : want) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string got = sha256_hex(keys);
  // The length tests come first because CRYPTO_memcmp reads 64 bytes from both strings; they also
  // make a failed digest, an empty string, count as no match.
  return got.size() == 64 && want.size() == 64 && CRYPTO_memcmp(got.data(), want.data(), 64) == 0;
}
