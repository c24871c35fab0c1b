// The block frames the radio and the PC exchange, and the progress figures
// shown while they go.
//
//   header   1 byte   high nibble 2; bit 1 set: a radio with 1024 bytes of
//                     memory; bits 0 and 2 set in every frame the PC sends,
//                     bit 3 when the calibration flag (-df) is on
//   length   2 bytes  data bytes + 2, most significant byte first
//   block    1 byte   0: data from image offset 0, 1: from 400h
//   data     N bytes  in image order
//   BCC      1 byte   sum of every byte before it, modulo 256
//
// The receiver answers 06h to a frame whose BCC is right.
#pragma once

#include <cstddef>

namespace radiolink {

constexpr unsigned char ACK = 0x06;
constexpr int BLOCK_BYTES = 1024;       // data bytes of every frame the radio sends
constexpr int TRANSFER_BYTES = 2048;    // the whole image of a 2048-byte radio
constexpr int SECOND_BLOCK_AT = 0x400;  // image offset of block 1

// The additive check byte over n bytes, starting from `sum`.
unsigned char bcc(const unsigned char* bytes, std::size_t n, unsigned char sum = 0);

// The radio's header byte starts with the nibble 2.
inline bool is_header(unsigned char b) { return (b >> 4) == 2; }
// A header byte from the radio tells the memory size: 1 = 2048 bytes,
// 0 = 1024 bytes (bit 1 set).
inline int header_mem_size(unsigned char header) { return (header & 0x02) ? 0 : 1; }

// The header byte of every frame the PC sends.
unsigned char send_header(int mem_size, bool def_cal);

// One frame the PC sends: image bytes [start, end) under the length field.
struct SendFrame {
  int block;
  int start, end;
  unsigned length_field;
};
// The frames of a download: one for a 1024-byte radio (the bytes 3F6h to
// 3FFh stay in the program), two for a 2048-byte radio.
inline constexpr SendFrame send_frames[2] = {
    {0, 0x000, 0x3F6, 0x03F8},
    {1, 0x400, 0x800, 0x0402},
};
inline int send_frame_count(int mem_size) { return mem_size ? 2 : 1; }

// What the progress display shows after a byte: the cell of the bar that
// turns dark (0..7, -1 none) and the percentage to print (-1 none).
struct Progress {
  int bar_cell = -1;
  int percent = -1;
  bool any() const { return bar_cell >= 0 || percent >= 0; }
};
constexpr int BAR_CELLS = 8;

// Upload: `offset` is that of the byte just received.
Progress upload_progress(int offset, int mem_size);
// Download: `offset` is i + 1 after the pair of bytes i, i + 1 was sent.
Progress download_progress(int offset, int mem_size);

}  // namespace radiolink
