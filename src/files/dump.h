// The layout of the memory dump, shared by the dump view and `k52 dump`:
// pages of 256 bytes under a title, each 32-byte row in two lines of 16
// bytes, the second lined up under the first.
#pragma once

#include <string>

constexpr int DUMP_ROW_BYTES = 32, DUMP_LINE_BYTES = 16, DUMP_PAGE_BYTES = 256;

// "Address $000 - $0ff": the title of the page that starts at byte first.
std::string dump_title(int first);

// The 16 bytes from `first` (a multiple of 16) as a line: "$020: " before a
// 32-byte row, six blanks before its second half, then "%2x " of each byte.
std::string dump_line(const unsigned char* image, int first);
