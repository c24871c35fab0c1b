#include "signalling/signal.h"

#include <cstring>

#include "state/globals.h"

SignalParams signal_params;

namespace {
[[maybe_unused]] const bool registered = add_state_reset([] { signal_params = SignalParams(); });

constexpr char EMPTY_CODE[] = "---------------";
}  // namespace

SignalParams::SignalParams() {
  for (char* code : dtmf_codes) std::strcpy(code, EMPTY_CODE);
  std::strcpy(ani_code, EMPTY_CODE);
  for (unsigned char* code : page_codes) std::memcpy(code, "---", PAGE_CODE_SIZE);
  for (std::int16_t& dec : page_dec) dec = 0;
}
