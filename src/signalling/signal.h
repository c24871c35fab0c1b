// The radio's in-band signalling: the ANI code and timing, the DTMF timing
// and options, ten DTMF memory codes and ten paging codes. The paging codes
// have two forms, chosen by the option object's Sub CPU: three DTMF digits
// with a DEC flag, or a pair of tones from a tone group (two-tone form).
#pragma once

#include <cstdint>

constexpr int DTMF_CODES = 10;
constexpr int PAGE_CODES = 10;
constexpr int CODE_SIZE = 16;       // up to 15 characters and the terminator
constexpr int PAGE_CODE_SIZE = 4;   // paging form: 3 digits and the terminator

class zBox;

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
  zBox* table_box = nullptr;         // the two-tone table's box while it is edited
};

// The one instance. (Not called "signal": that name is the C library's.)
extern SignalParams signal_params;
