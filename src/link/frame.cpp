/*
 * Works out the check byte, the header byte and the progress figures of the block frames, each
 * from its arguments alone; a mem_size other than 0 means the 2048-byte radio.
 */
#include "link/frame.h"

namespace radiolink {

unsigned char bcc(const unsigned char* bytes, std::size_t n, unsigned char sum) {
  unsigned s = sum;
  for (std::size_t i = 0; i < n; ++i) s += bytes[i];
  return static_cast<unsigned char>(s & 0xFF);
}

unsigned char send_header(int mem_size, bool def_cal) {
  unsigned h = (mem_size ? 0x21 : 0x23) | 0x04;
  if (def_cal) h |= 0x08;
  return static_cast<unsigned char>(h);
}

namespace {
int bar_divisor(int mem_size) { return mem_size ? 256 : 128; }
int percent_divisor(int mem_size) { return mem_size ? 20 : 10; }
}  // namespace

Progress upload_progress(int offset, int mem_size) {
  Progress p;
  if (offset % 127 == 0) p.bar_cell = offset / bar_divisor(mem_size);
  if (offset % (mem_size ? 48 : 24) == 0) p.percent = offset / percent_divisor(mem_size);
  return p;
}

Progress download_progress(int offset, int mem_size) {
  Progress p;
  if (offset % 63 == 0) p.bar_cell = offset / bar_divisor(mem_size);
  // The last pair of a download ends at offset 2047, or at 1013 with 1024 bytes, so t ends at 2000
  // or 1000 and the last percentage is 100.
  const int t = offset - (mem_size ? 47 : 13);
  if (t > 0 && t % percent_divisor(mem_size) == 0) p.percent = t / percent_divisor(mem_size);
  return p;
}

}  // namespace radiolink
