/*
 * Shows one group's channels as a scrolling table and lets the user move through it and edit its
 * cells. Keys and mouse presses enter at process_event(), which moves the cursor or passes the
 * event to edit(), where the column's table row decides the action. Positions rest on four shared
 * members: first and last bound the group, top is the channel on the first row, and cursor is the
 * selected channel's index. The first three count from 1 and cursor from 0, so cursor + 1 appears
 * in most comparisons. Moves keep the cursor on the visible page, then redraw what changed.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "screens/channel_grid.h"

#include "channels/channel1.h"
#include "image/option.h"
#include "objects/channel_rules.h"
#include "objects/rules.h"
#include "objects/setting.h"
#include "platform/display.h"
#include "platform/keys.h"
#include "platform/terminal.h"
#include "state/globals.h"
#include "ui/bmenu.h"
#include "ui/colors.h"
#include "ui/editor.h"
#include "ui/help_request.h"
#include "ui/toolkit/zscreen.h"
#include "ui/toolkit/zscroll.h"
#include "ui/toolkit/zwindows.h"
#include "ui/waits.h"

namespace {

constexpr int TITLE_ROW = 8, HEADER_ROW = 9, LAST_ROW = GRID_TOP_ROW + GRID_ROWS - 1;
// A channel line fills columns 0 to 78, which leaves the last column to the scrollbar.
constexpr int LINE_WIDTH = CHANNEL_LINE_WIDTH, SCROLL_COL = 79;
constexpr int LAST_COLUMN = GRID_COLUMNS - 1;
constexpr int CODE_BEEP_HZ = 1800, CODE_BEEP_MS = 100;

constexpr const char* group_title = "GROUP %d    (%3d Channels)                                     %3d Channels Left ";

constexpr const char* disabled_text =
    "Channel is disabled, please move\ncursor to the leftmost Ch# slot\nand press SPACE bar to enable it.";

// The clamp keeps an out-of-range column from reading outside the column table.
const ChannelColumn& column_row(int column) { return channel_columns()[std::clamp(column, 0, LAST_COLUMN)]; }

}  // namespace

ChannelGrid channel_grid;

// Until init_group() sets a group's range, the grid ends at the channel capacity.
ChannelGrid::ChannelGrid() : last(channel_capacity()) {}
// The moves and the destructor are defined here, where zScrollbar is a complete type, because
// destroying the scrollbar held by vsb needs its full definition.
ChannelGrid::ChannelGrid(ChannelGrid&&) noexcept = default;
ChannelGrid& ChannelGrid::operator=(ChannelGrid&&) noexcept = default;
ChannelGrid::~ChannelGrid() = default;

// ------------------------------------------------------------ cell editor

int ChannelGrid::cursor_cell() const { return column_row(column).cursor; }

// What the key does comes from the column's row: Space (a right press
// stands for it, but not in the frequency and tag cells), another typed
// key, F3.
int ChannelGrid::edit(int index, const zEvent& ev) {
  Channel& c = channels.chan[index];
  data_edited = 1;
  scr::setattr(channel_atr[2]);
  const bool mouse = ev.kind == platform::EV_MOUSE;
  // Mouse events reach this point as a right press, which takes the path of Space.
  const int code = mouse ? key::Space : ev.code;
  const ChannelColumn& col = column_row(column);
  // A code whose low seven bits are all zero is no typed character and selects no action; F3 is
  // dealt with separately below.
  CellAction action = code == key::Space ? col.space : (code & 0x7F) != 0 ? col.typed : CellAction::NONE;
  if (mouse && (action == CellAction::FREQUENCY || action == CellAction::TAG)) action = CellAction::NONE;
  const bool decode = std::strcmp(col.key, "decode") == 0;
  if (code == key::F3 && col.complement && c.tone_type != 0) complement_dcs(c, decode);
  // The frequency editor can replace this result; edit_cell() reads 2 as a move up and 3 as a move
  // down.
  int result = 1;
  switch (action) {
    case CellAction::STEP: {
      // The next value the channel's setting may take (channel 1 stays in use).
      const SettingRef cell = setting("channels", col.steps, index + 1);
      cell.store(cell.next_index());
      break;
    }
    case CellAction::FREQUENCY:
      result = edit_frequency(c, code, std::strcmp(col.key, "receive") == 0);
      break;
    case CellAction::TAG: {
      TagEditor editor;
      editor.edit(cursor - top + GRID_TOP_ROW + 1, col.cursor, c.tag, code);
      break;
    }
    case CellAction::TONE_LIST:
      // Without a tone type there is no list to choose from, so the key does nothing.
      if (c.tone_type != 0) tone_list(c, decode);
      break;
    case CellAction::NEXT_CODE:
      next_code(c);
      break;
    case CellAction::NONE:
      break;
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
  // The editor works on a copy, so the channel keeps its value when the result is 0.
  double mhz = receive ? c.rx_freq : c.tx_freq;
  const int r = editor.edit(row, cursor_cell(), mhz, key);
  if (r != 0) set_channel_frequency(c, mhz, receive);
  return r;
}

namespace {
struct ToneList {
  const char* const* texts;
  int count, visible;
  const char* title;
};
// The order matters: tone_list() takes entry 1 for tone type 2 and entry 0 otherwise.
constexpr ToneList tone_lists[] = {
    {ctcss_tab, CTCSS_TONES, 10, "CTCSS"},
    {dcs_tab, DCS_CODES, 12, "DCS"},
};
}  // namespace

// The tone or code list of the Dec or Enc cell. When the Dec list closes,
// an encode that is Off follows the decode.
void ChannelGrid::tone_list(Channel& c, bool decode) {
  const ToneList& t = tone_lists[c.tone_type == 2 ? 1 : 0];
  std::int16_t& dec = c.tone_type == 2 ? c.dcs_dec : c.ctcss_dec;
  std::int16_t& enc = c.tone_type == 2 ? c.dcs_enc : c.ctcss_enc;
  // A reference into the channel, so the assignment after the selection changes the channel
  // itself.
  std::int16_t& index = decode ? dec : enc;
  zBitVecX allowed(t.count);
  for (int i = 1; i <= t.count; ++i) allowed.set(i);
  const zMenuData data{static_cast<std::int16_t>(t.count), t.texts, nullptr, nullptr};
  {
    BigMenu list(9, decode ? 45 : 50, t.visible, menu3_atr, allowed, data);
    list.title(t.title);
    const int r = list.select(index + 1);
    // A help answer is not a choice; it and a closed list leave the value as it was.
    if (r > 0 && !(r & MENU_HELP) && r <= t.count) index = static_cast<std::int16_t>(r - 1);
  }
  // Runs even when nothing was chosen, and after the block above has ended the list.
  if (decode) encode_follows_decode(c);
}

// The code column: the next paging or two-tone code that is defined; a
// beep when the value stays.
void ChannelGrid::next_code(Channel& c) {
  // The old value is kept for comparison, since an unchanged code is how the lack of another one
  // shows.
  const int old = c.sig_code;
  c.sig_code = static_cast<std::int16_t>(next_channel_code(old));
  if (c.sig_code == old) platform::terminal().beep(CODE_BEEP_HZ, CODE_BEEP_MS);
}

// ------------------------------------------------------------ drawing

void ChannelGrid::title() {
  scr::setattr(main_atr[3]);
  scr::move(TITLE_ROW, 0);
  scr::printf(group_title, group + 1, channels.group_count[group], channels.left);
  for (int i = 0; i < 3; ++i) {
    scr::move(HEADER_ROW + i, 0);
    scr::puts(channel_header(i, option.subcpu == 1).c_str());
  }
  // A request to renew the scrollbar is served once: the old one is dropped here and the test
  // below creates another.
  if (reset_vsb) {
    vsb.reset();
    reset_vsb = 0;
  }
  if (!vsb) vsb = std::make_unique<zScrollbar>(zScrollSpec{GRID_TOP_ROW, SCROLL_COL, GRID_ROWS, main_atr});
}

void ChannelGrid::draw_page() {
  for (int row = GRID_TOP_ROW; row <= LAST_ROW; ++row) {
    // Row to channel number: with top 11, the third grid row shows channel 13.
    const int ch = top + row - GRID_TOP_ROW;
    // Rows past the group's end are blanked, which also removes lines left by a longer group.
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
  // The extra 1 makes up for index counting from 0 and top from 1: index 10 with top 11 lands on
  // the first grid row. A channel off the page is ignored, so callers need not test for it.
  const int row = index - top + GRID_TOP_ROW + 1;
  if (index < 0 || index >= CHANNEL_RECORDS || row < GRID_TOP_ROW || row > LAST_ROW) return;
  // The pointer is hidden while the cells under it are rewritten.
  zEQ.hidemouse();
  scr::move(row, 0);
  scr::setattr(channels.chan[index].enabled ? channel_atr[1] : channel_atr[3]);
  scr::puts(channel_line(channels.chan[index], index + 1).c_str());
  zEQ.showmouse();
}

namespace {
// Rows 12-23, columns 0-78, moved by one row; the row freed is blank.
void scroll_rows(int from, int to, int step) {
  // Each row takes the content of the row one step further on, so from must be the row whose
  // content is lost. Going up, row 12 takes row 13 and so on until row 22 takes row 23, and row 23
  // is blanked. The opposite order would copy one row over all the others.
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

void ChannelGrid::update_cursor() { scr::move(cursor - top + GRID_TOP_ROW + 1, cursor_cell()); }

void ChannelGrid::vsb_update() {
  // The position is a percentage of the distance top can travel: with 30 channels, 12 rows, first
  // 1 and top 10 it is 9 * 100 / 18 = 50. The size test also keeps the divisor above zero.
  const int n = channels.group_count[group];
  if (vsb && n > GRID_ROWS) vsb->set((top - first) * 100 / (n - GRID_ROWS));
}

// ------------------------------------------------------------ movement

void ChannelGrid::cursor_up() {
  // Within the page only the cursor moves. On the top row the page shifts down first, then cursor
  // and top are lowered, so that disp_chan() draws the new channel into the freed row.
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
  // top + GRID_ROWS - 1 is the channel on the bottom row; from there the page has to scroll.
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
    // The last step up is shortened so that the page does not begin before the group.
    top = std::max(top - PAGE_STEP, first);
    draw_page();
  }
  // The cursor goes back by the same step even when top could not, so repeated presses bring it to
  // the first channel.
  cursor -= PAGE_STEP;
  if (cursor + 1 < first) cursor = first - 1;
  update_cursor();
}

void ChannelGrid::page_down() {
  if (top <= last - GRID_ROWS) {
    // The last page is kept full: with last 30, top goes from 1 to 12 and then to 19, not 23.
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
  // The page is redrawn only when it really moves; otherwise placing the cursor is enough.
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
  // For a group shorter than the page, last - PAGE_STEP lies before first, so top stays where it
  // is.
  if (top < last - PAGE_STEP) {
    top = last - PAGE_STEP;
    draw_page();
  }
  update_cursor();
  vsb_update();
}

// ------------------------------------------------------------ events

int ChannelGrid::scroll(const zEvent& ev, int) {
  // The scrollbar does not exist until title() has drawn the grid once.
  if (!vsb) return MENU_NOT_USED;
  const int r = vsb->process_event(ev);
  if (r == zScrollbar::STEP_UP) {
    if (top > first) {
      scroll_down();
      // Cursor and top move together, so the cursor stays on its screen row and selects the
      // neighbouring channel.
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
      // The bottom row shows channel top + GRID_ROWS - 1, whose index is one less.
      disp_chan(top + GRID_ROWS - 2);
      vsb_update();
    }
  } else if (r >= zScrollbar::JUMP && r <= zScrollbar::JUMP + 100) {
    if (last - first > GRID_ROWS) {
      const int p = r - zScrollbar::JUMP;
      // The reverse of vsb_update(): a jump to 50 with 30 channels and first 1 gives 50 * 18 / 100
      // + 1 = 10.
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
  // Movement keys return from the switch; whatever gets past it is an edit or a refused key.
  switch (code) {
    case key::Up:
      cursor_up();
      return;
    case key::Down:
      cursor_down();
      return;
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
    case key::Home:
      column = 0;
      update_cursor();
      return;
    case key::End:
      column = LAST_COLUMN;
      update_cursor();
      return;
    case key::PgUp:
      page_up();
      // The page functions leave the scrollbar to their caller, while the arrow and Ctrl movements
      // update it themselves.
      vsb_update();
      return;
    case key::PgDn:
      page_down();
      vsb_update();
      return;
    case key::CtrlHome:
      ctrl_home();
      return;
    case key::CtrlEnd:
      ctrl_end();
      return;
    default:
      break;
  }
  // In a column without a complement F3 falls through to the tests below.
  if (code == key::F3 && column_row(column).complement) {
    edit(cursor, ev);
    disp_chan(cursor);
    update_cursor();
  } else if (code & 0x7F) {
    // The first column stays open on a disabled channel, because Space there is the way to enable
    // it again.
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
  // The row is redrawn before the cursor moves, while cursor still names the edited channel.
  disp_chan(cursor);
  if (r == 2) cursor_up();
  if (r == 3) cursor_down();
  update_cursor();
}

void ChannelGrid::disabled_notice() {
  chirp();
  zNotice box(8, 20, warning_atr, disabled_text, 0);
  box.wait();
  // Waiting on the notice may leave the screen cursor elsewhere, so it is put back in the cell.
  update_cursor();
}

// A left press moves the cursor to the cell; a right press also acts on it
// as Space would (never on a disabled channel, nor on channel 1's Ch#).
void ChannelGrid::mouse_event(const zEvent& ev) {
  if (ev.code != platform::M_LEFT_PRESS && ev.code != platform::M_RIGHT_PRESS) return;
  if (ev.row < GRID_TOP_ROW || ev.row > LAST_ROW) return;
  const int ch = top + ev.row - GRID_TOP_ROW;
  // A press on a blank row below the group's last channel is ignored.
  if (ch > last) return;
  cursor = ch - 1;
  column = column_at(ev.col);
  if (ev.code == platform::M_RIGHT_PRESS && channels.chan[cursor].enabled && !(column == 0 && cursor == 0))
    edit_cell(ev);
  update_cursor();
}

// The help topic comes from the current column's table row, so F1 follows the cursor.
void ChannelGrid::help() { show_help(column_row(column).help); }
