// The memory channels: one Channel per channel, the table of all of them
// with the group division, their 16-byte records in the image, the tone and
// code tables, the alpha-tag character code and the fine-tuning data. The
// table also holds the view state of the channel grid (channel_grid.cpp)
// and of the allocation and list editors (chanaloc.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "ui/toolkit/zevent.h"

class zScrollbar;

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

  // The grid line of channel number `number` from the current direct-output
  // position, 79 cells, in the attribute the caller set.
  void draw(int number) const;
  // Acts on the grid's cursor cell of this channel (a key, or a mouse press
  // standing for Space); 1, or the frequency editor's result.
  int edit(const zEvent& ev);

 private:
  int edit_frequency(int key, bool receive);
  void tone_list(int column);
  void next_code();
};

// The grid line of a channel: 79 cells, every column at its place whatever
// the values hold.
std::string channel_line(const Channel& c, int number);

constexpr int CHANNEL_RECORDS = 103;  // channels 1-102 and a spare
constexpr int GROUPS = 9;
constexpr int FINE_BOUNDS = 21;
constexpr int GRID_COLUMNS = 17;
constexpr int GRID_ROWS = 12;     // channel rows on screen, 12 to 23
constexpr int GRID_TOP_ROW = 12;

// Channels of the radio: 102 with the extended EEPROM, else 40.
int channel_capacity();

class Channels {
 public:
  Channels();
  Channels(Channels&&) noexcept;
  Channels& operator=(Channels&&) noexcept;
  ~Channels();

  Channel chan[CHANNEL_RECORDS];  // channel n is chan[n - 1]
  signed char group_count[GROUPS];
  int group_flag[GROUPS];  // 0 none, 1 "PRI", 2 "ZEK"
  int fine_bound[FINE_BOUNDS];  // whole MHz
  unsigned char fine_code[FINE_BOUNDS - 1];
  // View state: first channel number on screen, cursor channel index
  // (0-based), current group (0-8), channels in no group, first and last
  // channel number of the group, cursor column, its screen columns.
  int top = 1, cursor = 0, group = 0, left = 0, first = 1, last = 40;
  int column = 0;
  int col_pos[GRID_COLUMNS + 1] = {};
  std::unique_ptr<zScrollbar> vsb;

  // Start-up state of the grid: column positions, channel 1 enabled and
  // the others disabled.
  void init();
  void extract(const unsigned char* image);
  void format(unsigned char* image) const;
  int invalid(int index) const { return chan[index].enabled == 0; }
  // Every record from 0 (or from 40) on the band's default frequency.
  void zero_freqs(int band, int upper_only);
  // Without the trunk board no group keeps the "ZEK" flag.
  void subcpu_changed(int subcpu);

  // The grid (rows 8 to 23).
  void title();
  void draw_page();
  void disp_chan(int index);
  void scroll_up();
  void scroll_down();
  void update_cursor();
  void cursor_up();
  void cursor_down();
  void page_up();
  void page_down();
  void vsb_update();
  int scroll(const zEvent& ev, int buttons);
  void process_event(const zEvent& ev);
  void help();

  // Group allocation and the list editors.
  void edit_group();
  void gen_nr_menu(int g);
  void init_group();
  void inc_group();
  void edit_txclk();
  void edit_stxclk();
  void gen_txclk_menu(int n);
  void edit_rxclk();
  void edit_srxclk();
  void gen_rxclk_menu(int n);
  void edit_kora();
  void edit_skora();
  void gen_kora_menu(int n);

 private:
  void key_event(int code, const zEvent& ev);
  void mouse_event(const zEvent& ev);
  void edit_cell(const zEvent& ev);
  void disabled_notice();
  void ctrl_home();
  void ctrl_end();
};

extern Channels channels;
// Channels allocated to groups: the sum of group_count.
extern std::int16_t total_chans;
