// Bytes of an image as text for test messages: "04 9A 00".
#pragma once

#include <cstdio>
#include <string>

inline std::string hex(const unsigned char* p, int n) {
  std::string s;
  char b[4];
  for (int i = 0; i < n; ++i) {
    std::snprintf(b, sizeof b, i ? " %02X" : "%02X", p[i]);
    s += b;
  }
  return s;
}
