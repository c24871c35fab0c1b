// Codec tests on a whole image: every object reset and the image cleared
// before each case, the image packed by the driver as a save does, and
// bytes shown as hexadecimal text for readable comparisons.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "image/image.h"
#include "objects/objects.h"
#include "shell/reset.h"
#include "state/globals.h"

using Image = std::array<unsigned char, IMAGE_SIZE>;

// "41 23 40": n bytes from p.
inline std::string hex(const unsigned char* p, int n) {
  std::string s;
  char b[4];
  for (int i = 0; i < n; ++i) {
    std::snprintf(b, sizeof b, i ? " %02X" : "%02X", p[i]);
    s += b;
  }
  return s;
}

class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override { start_case(); }
  // What every test starts from; a test that runs a table of cases calls it
  // before each case.
  void start_case() {
    reset_program_state();
    img.fill(0);
  }
  Image packed() {
    format(img.data());
    return img;
  }
  // The objects filled from the image as a load does.
  void unpack(const Image& from) {
    img = from;
    extract(img.data());
  }
  Image img{};
};
