// The memory channels: one Channel per channel, the table of all of them
// with the group division, their 16-byte records in the image, the tone and
// code tables, the alpha-tag character code and the fine-tuning data.
#pragma once

#include <array>
#include <cstdint>
#include <string>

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

class Channel {
 public:
  Channel();

  double rx_freq = 134.0;  // MHz
  double tx_freq = 134.0;
  std::int16_t tx_inhibit = 0;
  std::int16_t ps_rx = 0;
  std::int16_t ps_tx = 0;
  std::int16_t tone_type = 0;  // 0 none, 1 CTCSS, 2 DCS
  std::int16_t ctcss_enc = 0;  // ctcss_tab index, 0 Off
  std::int16_t ctcss_dec = 0;
  std::int16_t dcs_enc = 0;    // dcs_tab index, 0 Off
  std::int16_t dcs_dec = 0;
  std::int16_t x_flag = 1;
  std::int16_t power_low = 0;  // pwr_str
  std::int16_t low_level = 1;  // pwrlo_str
  std::int16_t rx_shift = 0;
  std::int16_t tx_shift = 0;
  std::int16_t tot = 1;
  std::int16_t lockout = 0;    // lock_str
  std::int16_t ani = 0;
  std::int16_t kora = 0;       // kora_str
  std::int16_t sig_code = 0;   // 0 none, 1-10 (the record holds 1-16)
  std::int16_t enabled = 0;
  std::int16_t scan_list = 0;  // sc_str: bit 0 in list D, bit 1 in list U
  char tag[TAG_CHARS + 1];
  unsigned char fine_mid = 0;
  unsigned char fine_low = 0;
  unsigned char fine_high = 0;
  std::int16_t rx_step2 = 0;   // the receive frequency lies on the step-2 grid
  std::int16_t tx_step2 = 0;

  // One 16-byte record; format ORs into a record the driver has cleared.
  void extract(const unsigned char* rec);
  void format(unsigned char* rec) const;

  // The fine-tuning values of the interval of the table holding *mhz.
  void set_fine_data(double* mhz);
};

constexpr int CHANNEL_RECORDS = 103;  // channels 1-102 and a spare
constexpr int GROUPS = 9;
constexpr int FINE_BOUNDS = 21;

// Channels of the radio: 102 with the extended EEPROM, else 40.
int channel_capacity();

class Channels {
 public:
  Channels();

  Channel chan[CHANNEL_RECORDS];  // channel n is chan[n - 1]
  signed char group_count[GROUPS];
  int group_flag[GROUPS];  // 0 none, 1 "PRI", 2 "ZEK"
  int fine_bound[FINE_BOUNDS];  // whole MHz
  unsigned char fine_code[FINE_BOUNDS - 1];
  int left = 0;  // channels of the memory in no group

  // Start-up state: channel 1 enabled and the others disabled.
  void init();
  void extract(const unsigned char* image);
  void format(unsigned char* image) const;
  int invalid(int index) const { return chan[index].enabled == 0; }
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
