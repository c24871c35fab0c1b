/*
 * Edits tone and code entries in place, on the channel passed in or in the shared
 * signal_params.page_codes, while the complement lookup and the code search change nothing.
 */
#include "objects/channel_rules.h"

#include "channels/channel1.h"
#include "objects/rules.h"
#include "signalling/signal.h"
#include "signalling/tone.h"

void encode_follows_decode(Channel& c) {
  std::int16_t& dec = c.tone_type == 2 ? c.dcs_dec : c.ctcss_dec;
  std::int16_t& enc = c.tone_type == 2 ? c.dcs_enc : c.ctcss_enc;
  if (enc == 0) enc = dec;
}

int dcs_complement_of(int index) {
  return index >= 0 && index < DCS_CODES ? dcs_complement[static_cast<std::size_t>(index)] : index;
}

void complement_dcs(Channel& c, bool decode) {
  std::int16_t& dcs = decode ? c.dcs_dec : c.dcs_enc;
  dcs = static_cast<std::int16_t>(dcs_complement_of(dcs));
}

int next_channel_code(int code) {
  if (code < 0 || code >= PAGE_CODES) return 0;
  // Codes count from 1 here and 0 means none, so code 0 starts the search at 1.
  for (int k = code + 1; k <= PAGE_CODES; ++k)
    if (code_defined(k)) return k;
  return 0;
}

bool set_two_tone_group(int k, int group) {
  // k counts from 0 here, unlike the codes of next_channel_code.
  if (k < 0 || k >= PAGE_CODES) return false;
  unsigned char* code = signal_params.page_codes[k];
  if (group == code[TT_GROUP]) return false;
  code[TT_GROUP] = static_cast<unsigned char>(group);
  for (int t : {TT_FIRST, TT_SECOND})
    if (code[t] > 9) code[t] = 0;
  return true;
}
