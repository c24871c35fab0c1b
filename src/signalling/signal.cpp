#include "signalling/signal.h"

#include <cstring>

#include "image/bitfield.h"
#include "image/option.h"
#include "signalling/tone.h"
#include "state/globals.h"

SignalParams signal_params;

namespace {
constexpr char EMPTY_CODE[] = "---------------";
constexpr char EMPTY_PAGE_CODE[] = "---";

// The plain bit fields: those of both forms, then each form's own bits of
// byte 0x6C.
using F = BitField<SignalParams>;
#define SIGNAL_MAP_ROW(member, init, bits, row) F{&SignalParams::member, TQ58_UNPAREN bits},
constexpr F common_map[] = {SIGNAL_FIELDS(SIGNAL_MAP_ROW, TQ58_SKIP, TQ58_SKIP, TQ58_SKIP)};
constexpr F paging_map[] = {SIGNAL_FIELDS(TQ58_SKIP, SIGNAL_MAP_ROW, TQ58_SKIP, TQ58_SKIP)};
constexpr F two_tone_map[] = {SIGNAL_FIELDS(TQ58_SKIP, TQ58_SKIP, SIGNAL_MAP_ROW, TQ58_SKIP)};
#undef SIGNAL_MAP_ROW

std::span<const F> form_map() {
  if (two_tone_form()) return two_tone_map;
  return paging_map;
}

}  // namespace

bool two_tone_form() { return option.subcpu == 1; }

SignalParams::SignalParams() {
  for (char* code : dtmf_codes) std::strcpy(code, EMPTY_CODE);
  std::strcpy(ani_code, EMPTY_CODE);
  for (unsigned char* code : page_codes) std::memcpy(code, EMPTY_PAGE_CODE, PAGE_CODE_SIZE);
  for (std::int16_t& dec : page_dec) dec = 0;
}

int code_length(const char* code, int max) {
  int n = 0;
  while (n < max && code[n] && code[n] != '-') ++n;
  return n;
}

void pack_code(const char* code, unsigned char* out) {
  const int n = code_length(code, CODE_CHARS);
  // An empty code writes nothing; in cleared bytes its count nibble stays 0, which unpack_code
  // turns back into dashes.
  if (n == 0) return;
  // The count takes the first nibble, character k the nibble after it.
  out[0] |= static_cast<unsigned char>(n << 4);
  // With n = 3, character 1 lands in the low nibble of byte 0, character 2 in the high nibble of
  // byte 1 and character 3 in its low nibble. Fifteen characters and the count fill the 8 bytes
  // exactly.
  for (int k = 1; k <= n; ++k) {
    const unsigned char d = mk_digit(static_cast<unsigned char>(code[k - 1]));
    out[k / 2] |= static_cast<unsigned char>(k % 2 ? d : d << 4);
  }
}

void unpack_code(const unsigned char* in, char* code) {
  // The dashes go in first so that positions past the count keep them. The count is a nibble, at
  // most 15, so the loop never reaches the terminator at index 15.
  std::strcpy(code, EMPTY_CODE);
  const int n = in[0] >> 4;
  for (int k = 1; k <= n; ++k) code[k - 1] = dcvt(k % 2 ? in[k / 2] : in[k / 2] >> 4);
}

void pack_page_code(const unsigned char* code, int dec, unsigned char* out) {
  // The first character alone decides that a code is empty, and its DEC flag is then dropped too.
  if (code[0] == '-') return;
  out[0] |= static_cast<unsigned char>((dec ? 0x10 : 0) | mk_digit(code[0]));
  out[1] |= static_cast<unsigned char>(mk_digit(code[1]) << 4 | mk_digit(code[2]));
}

void unpack_page_code(const unsigned char* in, unsigned char* code, std::int16_t& dec) {
  dec = (in[0] >> 4) & 1;
  // All bits clear but the DEC flag's: "0" and then "00" would be a code
  // 000, but without DEC it is how an empty code reads.
  if ((in[0] & 0x0F) == 0 && in[1] == 0 && dec == 0) {
    std::memcpy(code, EMPTY_PAGE_CODE, PAGE_CODE_SIZE);
    return;
  }
  code[0] = static_cast<unsigned char>(dcvt(in[0]));
  code[1] = static_cast<unsigned char>(dcvt(in[1] >> 4));
  code[2] = static_cast<unsigned char>(dcvt(in[1]));
  code[3] = '\0';
}

// tone_format is not in the image, so in the two-tone form it must be set before this call; it
// decides how the tone bytes are read.
void SignalParams::extract(const unsigned char* image) {
  unpack_fields<SignalParams>(*this, image, common_map);
  unpack_fields<SignalParams>(*this, image, form_map());
  unpack_code(image + ANI_CODE_AT, ani_code);
  for (int i = 0; i < DTMF_CODES; ++i) unpack_code(image + DTMF_CODES_AT + CODE_BYTES * i, dtmf_codes[i]);
  for (int i = 0; i < PAGE_CODES; ++i) {
    const unsigned char* at = image + PAGE_CODES_AT + PAGE_CODE_BYTES * i;
    if (two_tone_form())
      unpack_2tone(at, tone_format, page_codes[i]);
    else
      unpack_page_code(at, page_codes[i], page_dec[i]);
  }
}

void SignalParams::format(unsigned char* image) const {
  pack_fields<SignalParams>(*this, image, common_map);
  pack_fields<SignalParams>(*this, image, form_map());
  pack_code(ani_code, image + ANI_CODE_AT);
  for (int i = 0; i < DTMF_CODES; ++i) pack_code(dtmf_codes[i], image + DTMF_CODES_AT + CODE_BYTES * i);
  for (int i = 0; i < PAGE_CODES; ++i) {
    unsigned char* at = image + PAGE_CODES_AT + PAGE_CODE_BYTES * i;
    if (two_tone_form())
      pack_2tone(page_codes[i], tone_format, at);
    else
      pack_page_code(page_codes[i], page_dec[i], at);
  }
}

void SignalParams::reset_page_codes(int subcpu) {
  for (int i = 0; i < PAGE_CODES; ++i) {
    std::memcpy(page_codes[i], EMPTY_PAGE_CODE, PAGE_CODE_SIZE);
    // The dash just copied here is 45, no valid group number, so the group byte is set to 0; the
    // tone bytes keep their dashes.
    if (subcpu == 1) page_codes[i][TT_GROUP] = NO_GROUP;
    // An empty code has no DEC flag (the page clears it whenever a code is
    // emptied), so none shows on the emptied codes.
    page_dec[i] = 0;
  }
}

void SignalParams::mark_owned(unsigned char* mask) {
  mark_fields<SignalParams>(mask, common_map);
  mark_fields<SignalParams>(mask, paging_map);
  mark_fields<SignalParams>(mask, two_tone_map);
  for (int i = 0; i < CODE_BYTES; ++i) mask[ANI_CODE_AT + i] = 0xFF;
  for (int i = 0; i < DTMF_CODES * CODE_BYTES; ++i) mask[DTMF_CODES_AT + i] = 0xFF;
  for (int i = 0; i < PAGE_CODES * PAGE_CODE_BYTES; ++i) mask[PAGE_CODES_AT + i] = 0xFF;
}
