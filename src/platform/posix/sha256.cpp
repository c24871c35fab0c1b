/*
 * Hashes data in one OpenSSL call and writes the caller's digest only once the call succeeds with
 * 32 bytes.
 */
#include "platform/sha256.h"

#include <openssl/evp.h>

namespace platform {

bool sha256(std::string_view data, std::array<unsigned char, 32>& digest) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (!EVP_Digest(data.data(), data.size(), md, &len, EVP_sha256(), nullptr) || len != digest.size()) return false;
  for (unsigned i = 0; i < len; ++i) digest[i] = md[i];
  return true;
}

}  // namespace platform
