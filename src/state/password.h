// The manufacturer password. The typed keys are normalised as the radio
// software always compared them (low 7 bits, upper case, every key one
// position, no editing) and their SHA-256 is compared with the
// password_sha256 setting, so the password itself is stored nowhere.
#pragma once

#include <string>
#include <string_view>

// A key code (scan x 256 + character) as it takes part in the comparison.
char password_char(int key);

// SHA-256 of data as 64 lower-case hex digits.
std::string sha256_hex(std::string_view data);

// True when the normalised keys hash to sha256 (64 hex digits, any case).
bool password_matches(std::string_view keys, std::string_view sha256);
