// SHA-256 through the system's own cryptography.
#pragma once

#include <array>
#include <string_view>

namespace platform {

// The digest of data; false when the system's cryptography failed.
bool sha256(std::string_view data, std::array<unsigned char, 32>& digest);

}  // namespace platform
