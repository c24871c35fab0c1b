// The radio's in-band signalling: the ANI code and timing, the DTMF timing
// and options, ten DTMF memory codes and ten paging codes. The paging codes
// have two forms, chosen by the option object's Sub CPU: three DTMF digits
// with a DEC flag, or a pair of tones from a tone group (two-tone form).
#pragma once

#include <cstdint>

#include "image/digits.h"  // mk_digit, dcvt: the 4-bit DTMF digit code

constexpr int DTMF_CODES = 10;
constexpr int PAGE_CODES = 10;
constexpr int CODE_SIZE = 16;       // up to 15 characters and the terminator
constexpr int CODE_CHARS = CODE_SIZE - 1;
constexpr int PAGE_CODE_SIZE = 4;   // paging form: 3 digits and the terminator
constexpr int PAGE_CODE_CHARS = PAGE_CODE_SIZE - 1;

// Image bytes of the signalling object.
constexpr int ANI_TIMING_AT = 0x54;
constexpr int ANI_CODE_AT = 0x56;
constexpr int DTMF_OPTIONS_AT = 0x6C;
constexpr int DTMF_CODES_AT = 0x6E;   // 8 bytes per memory
constexpr int CODE_BYTES = 8;
constexpr int PAGE_CODES_AT = 0xBE;   // 2 bytes per paging code
constexpr int PAGE_CODE_BYTES = 2;

// Value lists of the signalling pages.
inline constexpr const char* ani_tx[] = {"PTT Pressed ", "PTT Released"};
inline constexpr const char* ani_delay[] = {"50 msec ", "100 msec", "300 msec", "500 msec"};
inline constexpr const char* ani_speed[] = {"25 msec", "33 msec", "50 msec", "66 msec"};
inline constexpr const char* dtmf_speed[] = {"50 msec", "100 msec"};
inline constexpr const char* dtmf_delay[] = {"450 msec ", "750 msec"};
inline constexpr const char* dtmf_call[] = {"Off    ", "1 time ", "3 times", "5 times"};
inline constexpr const char* endis_str[] = {"Disabled", "Enabled"};
inline constexpr const char* group_call[] = {"Off     ", "1st Tone", "2nd Tone"};
inline constexpr const char* type_str[] = {"Standard    ", "User Defined"};

class SignalParams {
 public:
  SignalParams();

  char dtmf_codes[DTMF_CODES][CODE_SIZE];
  char ani_code[CODE_SIZE];
  // Paging form: 3 digit characters and a terminator, "---" when empty.
  // Two-tone form: group, first tone, second tone.
  unsigned char page_codes[PAGE_CODES][PAGE_CODE_SIZE];
  std::int16_t page_dec[PAGE_CODES];
  std::int16_t ani_transmit = 0;
  std::int16_t ani_delay_time = 1;
  std::int16_t ani_speed_time = 2;
  std::int16_t dtmf_speed_time = 0;
  std::int16_t answer_back = 0;      // paging form
  std::int16_t dtmf_delay_time = 0;  // paging form
  std::int16_t call_times = 2;
  std::int16_t ad_keys = 0;
  std::int16_t auto_reset = 0;       // two-tone form
  std::int16_t group_call_mode = 0;  // two-tone form
  std::int16_t tone_format = 0;      // two-tone form; not stored in the image

  // Only the fields of the form in force (the option object's Sub CPU) are
  // packed and unpacked; the other form's keep their values here.
  void extract(const unsigned char* image);
  void format(unsigned char* image) const;

  // The Sub CPU changed between the forms: every paging code becomes empty
  // ("---", no DEC); in the two-tone form (subcpu 1) that is group 0.
  void reset_page_codes(int subcpu);
};

// The one instance. (Not called "signal": that name is the C library's.)
extern SignalParams signal_params;

// The paging codes are two-tone codes (Sub CPU "2Tone   ").
bool two_tone_form();

// The codec of one code, on its own bytes (exposed for the printout and the
// tests).
// Variable-length form (ANI and DTMF memories): 8 bytes, ORed in.
void pack_code(const char* code, unsigned char* out);
void unpack_code(const unsigned char* in, char* code);
// Paging form: 2 bytes, ORed in.
void pack_page_code(const unsigned char* code, int dec, unsigned char* out);
void unpack_page_code(const unsigned char* in, unsigned char* code, std::int16_t& dec);
// Characters of a code before its first "-" (or its end), at most max.
int code_length(const char* code, int max);
