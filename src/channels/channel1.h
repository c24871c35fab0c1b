// The memory channels: one Channel per channel, the table of all of them
// with the group division, their 16-byte records in the image, the tone and
// code tables, the alpha-tag character code and the fine-tuning data.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "image/bitfield.h"

// Sub-audio tables: the image stores the position in the table.
constexpr int CTCSS_TONES = 51;
constexpr int DCS_CODES = 105;
extern const char* const ctcss_tab[CTCSS_TONES];  // "  Off", " 67.0", ...
extern const char* const dcs_tab[DCS_CODES];      // "Off", "023", ...
// For each dcs_tab index the index of the inverted code; its own inverse.
extern const std::array<std::int16_t, DCS_CODES> dcs_complement;

// Texts of the small fields. tick_str[1] is the check mark of code page 437.
inline constexpr const char* tick_str[] = {"-", "\xFB"};
inline constexpr const char* pwr_str[] = {"H", "L"};
inline constexpr const char* pwrlo_str[] = {"L3", "L2", "L1"};
inline constexpr const char* lock_str[] = {"----", "BCLO", "BTLO"};
inline constexpr const char* sc_str[] = {"-", "D", "U", "B"};
inline constexpr const char* kora_str[] = {"---", " RX", " TX", "TRX"};

// Alpha-tag character code: 6 bits a character; codes 49 and up end a tag.
constexpr unsigned char TAG_END_CODE = 49;
char get_tag(unsigned char code);
unsigned char convert_tag(unsigned char ch);

constexpr int CHANNEL_RECORD = 16;
constexpr int TAG_CHARS = 8;

// A channel record's settings, in the order of the grid's columns, and the
// record's bits no setting shows. BITS(key, member, default, bits, row): a
// setting held in bits of the record; RECORD(type, member, default, bits):
// bits that follow from other settings (the step grid of a frequency, the
// fine-tuning data); OWN(key, row): a setting the record packs itself, or
// the channel table (the flags kept as runs of bits, one a channel).
#define CHANNEL_FIELDS(BITS, RECORD, OWN)                                                                              \
  OWN(enabled, (.label = "Ch#", .member = &Channel::enabled, .list = tick_words, .allowed = enabled_allowed,           \
                .note = enabled_note, .reads_as = tick_word))                                                          \
  /* Bytes 12-13 and 14-15: the receive and transmit counts of steps. */                                               \
  OWN(receive, (.label = "Receive", .kind = Kind::CUSTOM, .custom = &frequency_value_of<true>))                        \
  OWN(transmit, (.label = "Transmit", .kind = Kind::CUSTOM, .custom = &frequency_value_of<false>))                     \
  BITS(tx_inhibit, tx_inhibit, 0, (0, 3, 1),                                                                           \
       (.label = "Transmit inhibited", .list = tick_words, .reads_as = tick_word))                                     \
  /* Bytes 4-9: eight 6-bit codes of the tag. */                                                                       \
  OWN(tag, (.label = "Alpha Tag", .kind = Kind::CUSTOM, .custom = &tag_value_of))                                      \
  BITS(ps_rx, ps_rx, 0, (10, 7, 1), (.label = "Power Save RX", .list = tick_words, .reads_as = tick_word))             \
  BITS(ps_tx, ps_tx, 0, (11, 7, 1), (.label = "Power Save TX", .list = tick_words, .reads_as = tick_word))             \
  /* Byte 1 bits 3-0 say which sub-audio the record holds; bytes 10 and 11 bits 6-0 the decode and encode. */          \
  OWN(type, (.label = "Sub Audio Type", .member = &Channel::tone_type, .list = tone_types))                            \
  OWN(decode, (.label = "Dec", .kind = Kind::CUSTOM, .custom = &tone_value_of<true>))                                  \
  OWN(encode, (.label = "Enc", .kind = Kind::CUSTOM, .custom = &tone_value_of<false>))                                 \
  BITS(x, x_flag, 1, (1, 7, 1), (.label = "X", .list = tick_words, .reads_as = tick_word))                             \
  BITS(power, power_low, 0, (1, 6, 1), (.label = "Power H/L", .list = pwr_str))                                        \
  BITS(low_level, low_level, 1, (1, 4, 2), (.label = "Power LO", .list = pwrlo_str))                                   \
  OWN(scan_list, (.label = "SC", .member = &Channel::scan_list, .list = sc_str))                                       \
  BITS(tot, tot, 1, (0, 2, 1), (.label = "TOT", .list = tick_words, .reads_as = tick_word))                            \
  BITS(lockout, lockout, 0, (0, 0, 2), (.label = "Lock Out", .list = lock_str))                                        \
  BITS(ani, ani, 0, (2, 7, 1), (.label = "ANI", .list = tick_words, .reads_as = tick_word))                            \
  /* Byte 2 bit 4: a code is set; bits 3-0 its number less one. */                                                     \
  OWN(code, (.label = "PAG/2TN", .kind = Kind::CUSTOM, .custom = &code_value_of))                                      \
  BITS(rx_clock_shift, rx_shift, 0, (0, 5, 1), (.label = "RX Clock Shift", .list = tick_words, .reads_as = tick_word)) \
  BITS(tx_clock_shift, tx_shift, 0, (0, 4, 1), (.label = "TX Clock Shift", .list = tick_words, .reads_as = tick_word)) \
  BITS(kora, kora, 0, (2, 5, 2), (.label = "KORA", .list = kora_str))                                                  \
  /* The frequency lies on the step-2 grid. */                                                                         \
  RECORD(std::int16_t, rx_step2, 0, (0, 7, 1))                                                                         \
  RECORD(std::int16_t, tx_step2, 0, (0, 6, 1))                                                                         \
  RECORD(unsigned char, fine_high, 0, (3, 6, 2))                                                                       \
  RECORD(unsigned char, fine_mid, 0, (3, 3, 3))                                                                        \
  RECORD(unsigned char, fine_low, 0, (3, 0, 3))

#define TQ58_DECLARE_CHANNEL_MEMBER(key, member, init, bits, row) std::int16_t member = init;
#define TQ58_DECLARE_RECORD_MEMBER(type, member, init, bits) type member = init;

class Channel {
 public:
  Channel();

  double rx_freq = 134.0;  // MHz
  double tx_freq = 134.0;
  std::int16_t tone_type = 0;  // 0 none, 1 CTCSS, 2 DCS
  std::int16_t ctcss_enc = 0;  // ctcss_tab index, 0 Off
  std::int16_t ctcss_dec = 0;
  std::int16_t dcs_enc = 0;  // dcs_tab index, 0 Off
  std::int16_t dcs_dec = 0;
  std::int16_t sig_code = 0;  // 0 none, 1-10 (the record holds 1-16)
  std::int16_t enabled = 0;
  std::int16_t scan_list = 0;  // sc_str: bit 0 in list D, bit 1 in list U
  char tag[TAG_CHARS + 1];
  CHANNEL_FIELDS(TQ58_DECLARE_CHANNEL_MEMBER, TQ58_DECLARE_RECORD_MEMBER, TQ58_SKIP)

  // One 16-byte record; format ORs into a record the driver has cleared.
  void extract(const unsigned char* rec);
  void format(unsigned char* rec) const;

  // The fine-tuning values of the interval of the table holding *mhz.
  void set_fine_data(double* mhz);
};

constexpr int CHANNEL_RECORDS = 103;               // channels 1-102 and a spare
constexpr int MAX_CHANNELS = CHANNEL_RECORDS - 1;  // of the extended memory
constexpr int GROUPS = 9;
constexpr int FINE_BOUNDS = 21;

// Channels of the radio: 102 with the extended EEPROM, else 40.
int channel_capacity();

class Channels {
 public:
  Channels();

  Channel chan[CHANNEL_RECORDS];    // channel n is chan[n - 1]
  std::int8_t group_count[GROUPS];  // a count of channels, 0 to the capacity
  int group_flag[GROUPS];           // 0 none, 1 "PRI", 2 "ZEK"
  int fine_bound[FINE_BOUNDS];      // whole MHz
  unsigned char fine_code[FINE_BOUNDS - 1];
  int left = 0;  // channels of the memory in no group

  // Start-up state: channel 1 enabled and the others disabled.
  void init();
  void extract(const unsigned char* image);
  void format(unsigned char* image) const;
  // Marks the image bits the table owns, for the largest memory.
  static void mark_owned(unsigned char* mask);
  int invalid(int index) const { return chan[index].enabled == 0; }
  // The channels the groups hold together: the sum of their counts.
  int allocated() const;
  // Every record from 0 (or from 40) on the band's default frequency.
  void zero_freqs(int band, int upper_only);
  // Without the trunk board no group keeps the "ZEK" flag.
  void subcpu_changed(int subcpu);
  // The memory size has just changed: every channel of the new size in
  // group 1 (the group flags stay as they were); an extended radio's tags
  // start afresh as "CH-001" and so on.
  void allocate_all();
};

extern Channels channels;
// Channels allocated to groups: the sum of group_count.
extern std::int16_t total_chans;
