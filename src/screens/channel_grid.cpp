#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "screens/channel_grid.h"

#include "channels/channel1.h"
#include "image/hardware.h"
#include "image/misc.h"
#include "image/option.h"
#include "platform/display.h"
#include "platform/keys.h"
#include "platform/terminal.h"
#include "signalling/signal.h"
#include "state/globals.h"
#include "ui/bmenu.h"
#include "ui/colors.h"
#include "ui/editor.h"
#include "objects/rules.h"
#include "objects/setting.h"
#include "ui/help_request.h"
#include "image/values.h"
#include "ui/waits.h"
#include "ui/toolkit/zscreen.h"
#include "ui/toolkit/zscroll.h"
#include "ui/toolkit/zwindows.h"

namespace {

constexpr int TITLE_ROW = 8, HEADER_ROW = 9, LAST_ROW = GRID_TOP_ROW + GRID_ROWS - 1;
constexpr int LINE_WIDTH = 79, SCROLL_COL = 79;
constexpr int HELP_BASE = 300;
constexpr int LAST_COLUMN = GRID_COLUMNS - 1;
constexpr int CODE_BEEP_HZ = 1800, CODE_BEEP_MS = 100;

constexpr const char* group_title = "GROUP %d    (%3d Channels)                                     %3d Channels Left ";
// The last column holds the two-tone code (Sub CPU "2Tone") or the paging code.
constexpr const char* headers[2][3] = {
    {"                                 Power                   Power             A P  ",
     "       FREQUENCY         Alpha   Save  SUB AUDIO           H    S     Lock N A  ",
     "Ch# Receive   Transmit    Tag    RX TX Type   Dec   Enc  X L LO C TOT Out  I G  "},
    {"                                 Power                   Power             A 2  ",
     "       FREQUENCY         Alpha   Save  SUB AUDIO           H    S     Lock N T  ",
     "Ch# Receive   Transmit    Tag    RX TX Type   Dec   Enc  X L LO C TOT Out  I N  "},
};

constexpr const char* disabled_text =
    "Channel is disabled, please move\ncursor to the leftmost Ch# slot\nand press SPACE bar to enable it.";

// One piece of a line in exactly `width` cells, whatever the value: an odd
// image never pushes the columns after it out of place.
void piece(std::string& line, int width, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
void piece(std::string& line, int width, const char* fmt, ...) {
  char buf[96];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  std::string s(buf);
  s.resize(static_cast<std::size_t>(width), ' ');
  line += s;
}

// A table's text of width cells; an index outside the table shows its raw
// number ("?12", or "128" where the question mark does not fit).
std::string fit(ValueList list, int index, int width) {
  std::string s = list.text(index);
  if (!list.holds(index) && static_cast<int>(s.size()) > width) s.erase(0, 1);
  s.resize(static_cast<std::size_t>(width), ' ');
  return s;
}

const char* tick(int v) { return tick_str[v ? 1 : 0]; }

// The channel setting of each column that Space steps to its next value
// (Space on the transmit column is the transmit inhibit).
constexpr const char* space_keys[GRID_COLUMNS] = {
    "enabled", nullptr, "tx_inhibit", nullptr, "ps_rx",     "ps_tx", "type",    nullptr, nullptr,
    "x",       "power", "low_level",  "scan_list", "tot", "lockout", "ani", nullptr};

}  // namespace

ChannelGrid channel_grid;

ChannelGrid::ChannelGrid() : last(channel_capacity()) {}
ChannelGrid::ChannelGrid(ChannelGrid&&) noexcept = default;
ChannelGrid& ChannelGrid::operator=(ChannelGrid&&) noexcept = default;
ChannelGrid::~ChannelGrid() = default;

// ------------------------------------------------------------ one line

std::string channel_line(const Channel& c, int number) {
  std::string line;
  piece(line, 4, "%3d ", number);
  piece(line, 10, "%9.5f ", c.rx_freq);
  if (c.tx_inhibit)
    piece(line, 10, "---.----- ");
  else
    piece(line, 10, "%9.5f ", c.tx_freq);
  piece(line, 9, "%-8s ", c.tag);
  piece(line, 6, " %s %s  ", tick(c.ps_rx), tick(c.ps_tx));
  if (c.tone_type == 1)
    piece(line, 18, "CTCSS %s %s ", fit(ctcss_tab, c.ctcss_dec, 5).c_str(), fit(ctcss_tab, c.ctcss_enc, 5).c_str());
  else if (c.tone_type == 2)
    piece(line, 18, "DCS     %s   %s ", fit(dcs_tab, c.dcs_dec, 3).c_str(), fit(dcs_tab, c.dcs_enc, 3).c_str());
  else
    piece(line, 18, "----- ----- ----- ");
  piece(line, 7, "%s %s %s ", tick(c.x_flag), fit(pwr_str, c.power_low, 1).c_str(),
        fit(pwrlo_str, c.low_level, 2).c_str());
  piece(line, 1, "%s", fit(sc_str, c.scan_list, 1).c_str());
  piece(line, 12, "  %s  %s %s ", tick(c.tot), fit(lock_str, c.lockout, 4).c_str(), tick(c.ani));
  if (c.sig_code != 0)
    piece(line, 2, "%d ", c.sig_code == 10 ? 0 : c.sig_code);
  else
    piece(line, 2, "- ");
  return line;
}

// ------------------------------------------------------------ cell editor

int ChannelGrid::edit(int index, const zEvent& ev) {
  Channel& c = channels.chan[index];
  data_edited = 1;
  scr::setattr(channel_atr[2]);
  const bool mouse = ev.kind == platform::EV_MOUSE;
  const int code = mouse ? key::Space : ev.code;
  const bool space = code == key::Space;
  const bool typed = !mouse && (code & 0x7F) != 0;
  int result = 1;
  if (space && column >= 0 && column < GRID_COLUMNS && space_keys[column]) {
    // The next value the channel's setting may take (channel 1 stays in use).
    const SettingRef cell = setting("channels", space_keys[column], index + 1);
    cell.store(cell.next_index());
  }
  switch (column) {
    case 1:
      if (typed) result = edit_frequency(c, code, true);
      break;
    case 2:
      if (typed && !space) result = edit_frequency(c, code, false);
      break;
    case 3:
      if (typed) {
        TagEditor editor;
        editor.edit(cursor - top + GRID_TOP_ROW + 1, col_pos[3], c.tag, code);
      }
      break;
    case 7:
    case 8:
      if (c.tone_type == 0) break;
      if (space) {
        tone_list(c, column);
      } else if (code == key::F3) {
        std::int16_t& dcs = column == 7 ? c.dcs_dec : c.dcs_enc;
        if (dcs >= 0 && dcs < DCS_CODES) dcs = dcs_complement[dcs];
      }
      break;
    case 16: if (space) next_code(c); break;
    default: break;
  }
  update_cursor();
  return result;
}

// The value is put in the band and on a step grid when Enter, Up or Down
// ended the edit; a new receive frequency brings the transmit frequency
// with it, at the Default Split. Esc leaves the channel as it was.
int ChannelGrid::edit_frequency(Channel& c, int key, bool receive) {
  Freq_editor editor;
  const int row = cursor - top + GRID_TOP_ROW + 1;
  double mhz = receive ? c.rx_freq : c.tx_freq;
  const int r = editor.edit(row, col_pos[column], mhz, key);
  if (r != 0) set_channel_frequency(c, mhz, receive);
  return r;
}

namespace {
struct ToneList {
  const char* const* texts;
  int count, visible;
  const char* title;
};
constexpr ToneList tone_lists[] = {
    {ctcss_tab, CTCSS_TONES, 10, "CTCSS"},
    {dcs_tab, DCS_CODES, 12, "DCS"},
};
}  // namespace

// The tone or code list of the Dec (column 7) or Enc (column 8) cell. When
// the Dec list closes, an encode that is Off follows the decode.
void ChannelGrid::tone_list(Channel& c, int column) {
  const ToneList& t = tone_lists[c.tone_type == 2 ? 1 : 0];
  std::int16_t& dec = c.tone_type == 2 ? c.dcs_dec : c.ctcss_dec;
  std::int16_t& enc = c.tone_type == 2 ? c.dcs_enc : c.ctcss_enc;
  std::int16_t& index = column == 7 ? dec : enc;
  zBitVecX allowed(t.count);
  for (int i = 1; i <= t.count; ++i) allowed.set(i);
  const zMenuData data{static_cast<std::int16_t>(t.count), t.texts, nullptr, nullptr};
  {
    BigMenu list(9, column == 7 ? 45 : 50, t.visible, menu3_atr, allowed, data);
    list.title(t.title);
    const int r = list.select(index + 1);
    if (r > 0 && !(r & MENU_HELP) && r <= t.count) index = static_cast<std::int16_t>(r - 1);
  }
  if (column == 7 && enc == 0) enc = dec;
}

// Column 16: the next paging or two-tone code that is defined, after 10
// none; a beep when the value stays.
void ChannelGrid::next_code(Channel& c) {
  const int old = c.sig_code;
  int next = 0;
  if (c.sig_code >= 0 && c.sig_code < PAGE_CODES)
    for (int k = c.sig_code + 1; k <= PAGE_CODES; ++k)
      if (code_defined(k)) {
        next = k;
        break;
      }
  c.sig_code = static_cast<std::int16_t>(next);
  if (c.sig_code == old) platform::terminal().beep(CODE_BEEP_HZ, CODE_BEEP_MS);
}

// ------------------------------------------------------------ drawing

void ChannelGrid::title() {
  scr::setattr(main_atr[3]);
  scr::move(TITLE_ROW, 0);
  scr::printf(group_title, group + 1, channels.group_count[group], channels.left);
  const auto& h = headers[option.subcpu == 1 ? 1 : 0];
  for (int i = 0; i < 3; ++i) {
    scr::move(HEADER_ROW + i, 0);
    scr::puts(h[i]);
  }
  if (reset_vsb) {
    vsb.reset();
    reset_vsb = 0;
  }
  if (!vsb) vsb = std::make_unique<zScrollbar>(zScrollSpec{GRID_TOP_ROW, SCROLL_COL, GRID_ROWS, main_atr});
}

void ChannelGrid::draw_page() {
  for (int row = GRID_TOP_ROW; row <= LAST_ROW; ++row) {
    const int ch = top + row - GRID_TOP_ROW;
    if (ch > last || ch < 1 || ch > CHANNEL_RECORDS) {
      scr::setattr(channel_atr[1]);
      scr::move(row, 0);
      scr::printf("%*c", LINE_WIDTH, ' ');
    } else {
      disp_chan(ch - 1);
    }
  }
  update_cursor();
}

void ChannelGrid::disp_chan(int index) {
  const int row = index - top + GRID_TOP_ROW + 1;
  if (index < 0 || index >= CHANNEL_RECORDS || row < GRID_TOP_ROW || row > LAST_ROW) return;
  zEQ.hidemouse();
  scr::move(row, 0);
  scr::setattr(channels.chan[index].enabled ? channel_atr[1] : channel_atr[3]);
  scr::puts(channel_line(channels.chan[index], index + 1).c_str());
  zEQ.showmouse();
}

namespace {
// Rows 12-23, columns 0-78, moved by one row; the row freed is blank.
void scroll_rows(int from, int to, int step) {
  platform::Display& d = platform::display();
  zEQ.hidemouse();
  for (int r = from; r != to; r += step)
    for (int c = 0; c < LINE_WIDTH; ++c) {
      const platform::Cell cell = d.at(r + step, c);
      d.put(r, c, cell.ch, cell.attr);
    }
  for (int c = 0; c < LINE_WIDTH; ++c) d.put(to, c, ' ', channel_atr[1]);
  zEQ.showmouse();
}
}  // namespace

void ChannelGrid::scroll_up() { scroll_rows(GRID_TOP_ROW, LAST_ROW, 1); }
void ChannelGrid::scroll_down() { scroll_rows(LAST_ROW, GRID_TOP_ROW, -1); }

void ChannelGrid::update_cursor() {
  scr::move(cursor - top + GRID_TOP_ROW + 1, col_pos[column >= 0 && column < GRID_COLUMNS ? column : 0]);
}

void ChannelGrid::vsb_update() {
  const int n = channels.group_count[group];
  if (vsb && n > GRID_ROWS) vsb->set((top - first) * 100 / (n - GRID_ROWS));
}

// ------------------------------------------------------------ movement

void ChannelGrid::cursor_up() {
  if (cursor + 1 > top) {
    --cursor;
  } else if (cursor + 1 > first) {
    scroll_down();
    --cursor;
    top = cursor + 1;
    disp_chan(cursor);
  }
  update_cursor();
  vsb_update();
}

void ChannelGrid::cursor_down() {
  if (cursor + 1 >= last) return;
  if (cursor + 1 < top + GRID_ROWS - 1) {
    ++cursor;
  } else {
    scroll_up();
    ++top;
    ++cursor;
    disp_chan(cursor);
  }
  update_cursor();
  vsb_update();
}

// Pages go by 11 lines, so one line of the old page stays in view.
constexpr int PAGE_STEP = GRID_ROWS - 1;

void ChannelGrid::page_up() {
  if (top > first) {
    top = std::max(top - PAGE_STEP, first);
    draw_page();
  }
  cursor -= PAGE_STEP;
  if (cursor + 1 < first) cursor = first - 1;
  update_cursor();
}

void ChannelGrid::page_down() {
  if (top <= last - GRID_ROWS) {
    top = std::min(top + PAGE_STEP, last - PAGE_STEP);
    draw_page();
  }
  cursor += PAGE_STEP;
  if (cursor + 1 > last) cursor = last - 1;
  update_cursor();
}

void ChannelGrid::ctrl_home() {
  column = 0;
  cursor = first - 1;
  if (top != first) {
    top = first;
    draw_page();
  }
  update_cursor();
  vsb_update();
}

void ChannelGrid::ctrl_end() {
  column = LAST_COLUMN;
  cursor = last - 1;
  if (top < last - PAGE_STEP) {
    top = last - PAGE_STEP;
    draw_page();
  }
  update_cursor();
  vsb_update();
}

// ------------------------------------------------------------ events

int ChannelGrid::scroll(const zEvent& ev, int) {
  if (!vsb) return MENU_NOT_USED;
  const int r = vsb->process_event(ev);
  if (r == zScrollbar::STEP_UP) {
    if (top > first) {
      scroll_down();
      --cursor;
      --top;
      disp_chan(top - 1);
      vsb_update();
    }
  } else if (r == zScrollbar::STEP_DOWN) {
    if (top <= last - GRID_ROWS) {
      scroll_up();
      ++cursor;
      ++top;
      disp_chan(top + GRID_ROWS - 2);
      vsb_update();
    }
  } else if (r >= zScrollbar::JUMP && r <= zScrollbar::JUMP + 100) {
    if (last - first > GRID_ROWS) {
      const int p = r - zScrollbar::JUMP;
      top = static_cast<std::int16_t>(p * (channels.group_count[group] - GRID_ROWS) / 100 + first);
      cursor = top - 1;
      draw_page();
    }
  }
  return r;
}

void ChannelGrid::process_event(const zEvent& ev) {
  if (ev.kind == platform::EV_KEY)
    key_event(ev.code, ev);
  else if (ev.kind == platform::EV_MOUSE)
    mouse_event(ev);
}

void ChannelGrid::key_event(int code, const zEvent& ev) {
  switch (code) {
    case key::Up: cursor_up(); return;
    case key::Down: cursor_down(); return;
    case key::Left:
    case key::CtrlLeft:
      if (column > 0) --column;
      update_cursor();
      return;
    case key::Right:
    case key::CtrlRight:
      if (column < LAST_COLUMN) ++column;
      update_cursor();
      return;
    case key::Home: column = 0; update_cursor(); return;
    case key::End: column = LAST_COLUMN; update_cursor(); return;
    case key::PgUp: page_up(); vsb_update(); return;
    case key::PgDn: page_down(); vsb_update(); return;
    case key::CtrlHome: ctrl_home(); return;
    case key::CtrlEnd: ctrl_end(); return;
    default: break;
  }
  if (code == key::F3 && (column == 7 || column == 8)) {
    edit(cursor, ev);
    disp_chan(cursor);
    update_cursor();
  } else if (code & 0x7F) {
    if (channels.chan[cursor].enabled || column == 0)
      edit_cell(ev);
    else
      disabled_notice();
  } else if (channels.invalid(cursor)) {
    disabled_notice();
  } else {
    chirp();
  }
}

void ChannelGrid::edit_cell(const zEvent& ev) {
  const int r = edit(cursor, ev);
  disp_chan(cursor);
  if (r == 2) cursor_up();
  if (r == 3) cursor_down();
  update_cursor();
}

void ChannelGrid::disabled_notice() {
  chirp();
  zNotice box(8, 20, warning_atr, disabled_text, 0);
  box.wait();
  update_cursor();
}

// A left press moves the cursor to the cell; a right press also acts on it
// as Space would (never on a disabled channel, nor on channel 1's Ch#).
void ChannelGrid::mouse_event(const zEvent& ev) {
  if (ev.code != platform::M_LEFT_PRESS && ev.code != platform::M_RIGHT_PRESS) return;
  if (ev.row < GRID_TOP_ROW || ev.row > LAST_ROW) return;
  const int ch = top + ev.row - GRID_TOP_ROW;
  if (ch > last) return;
  cursor = ch - 1;
  int q = 0;
  while (q < LAST_COLUMN && ev.col >= col_pos[q + 1]) ++q;
  column = q;
  if (ev.code == platform::M_RIGHT_PRESS && channels.chan[cursor].enabled && !(column == 0 && cursor == 0))
    edit_cell(ev);
  update_cursor();
}

void ChannelGrid::help() { show_help(HELP_BASE + column); }
