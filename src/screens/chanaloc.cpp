/*
 * Lets the user divide the channels among groups and change one field of each channel in a list.
 * The three list editors run the same code on a ListEditor row, which names the field, its values
 * and its texts; they also share one set of line buffers, so each editor rewrites the lines before
 * it opens its menu. reset_list_lines() has to run first, as it connects the menu tables to those
 * buffers. Group editing changes the counts and flags in channels, after which init_group() works
 * out which channels the grid shows.
 */
#include "screens/chanaloc.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "channels/channel1.h"
#include "image/misc.h"
#include "image/option.h"
#include "image/values.h"
#include "objects/rules.h"
#include "screens/channel_grid.h"
#include "state/globals.h"
#include "ui/bmenu.h"
#include "ui/colors.h"
#include "ui/editor.h"
#include "ui/help_request.h"
#include "ui/toolkit/zwindows.h"

// Points into short_menus once short_list() has run with at least one channel.
const zMenuData* chan_menu = nullptr;

namespace {

constexpr int LINE_SIZE = 14;        // 13 characters and the terminator
constexpr int GROUP_LINE_SIZE = 32;  // 29 characters, room for a count from elsewhere

// "text" padded with spaces to 73 characters.
struct Comment {
  char text[74];
  // The 73 padded characters and the terminator fill the array exactly; a longer text is cut. The
  // menu tables keep pointers to this text, so the objects must live as long as the tables.
  explicit Comment(const char* s) { std::snprintf(text, sizeof text, "%-73s", s); }
};
const Comment group_comment("Press <SPACE> to Disable/Enable  Priority/ZEK");
const Comment list_comment("F1 for Help    <ENTER> to Toggle");

// The list editors' lines, shared by all three.
char list_lines[MAX_CHANNELS][LINE_SIZE];
// These pointers are null until reset_list_lines() fills them; gen_line() rewrites the text they
// lead to and leaves the pointers alone.
const char* list_texts[MAX_CHANNELS];
const char* list_comments[MAX_CHANNELS];
const char* group_comments[GROUPS];

}  // namespace

void reset_list_lines() {
  for (int n = 1; n <= MAX_CHANNELS; ++n) {
    // The blank line has the full 13 characters: seven up to the colon and six spaces.
    std::snprintf(list_lines[n - 1], LINE_SIZE, " Ch%3d:      ", n);
    list_texts[n - 1] = list_lines[n - 1];
    list_comments[n - 1] = list_comment.text;
  }
  for (const char*& c : group_comments) c = group_comment.text;
  chan_menu = nullptr;
}

namespace {

// The twelve menu data of the short form: the first 1, 2, ... 12 lines.
const zMenuData short_menus[SHORT_LIST_MAX] = {
    {1, list_texts, list_comments, nullptr},  {2, list_texts, list_comments, nullptr},
    {3, list_texts, list_comments, nullptr},  {4, list_texts, list_comments, nullptr},
    {5, list_texts, list_comments, nullptr},  {6, list_texts, list_comments, nullptr},
    {7, list_texts, list_comments, nullptr},  {8, list_texts, list_comments, nullptr},
    {9, list_texts, list_comments, nullptr},  {10, list_texts, list_comments, nullptr},
    {11, list_texts, list_comments, nullptr}, {12, list_texts, list_comments, nullptr}};

// The three editors differ only in this row of data.
struct ListEditor {
  // A pointer to member lets gen_line() and act() reach the field of whichever editor is running.
  std::int16_t Channel::*field;
  int values;          // 2: toggle; 4: 0, 1, 2, 3, 0, ...
  const char* format;  // the line, with the channel number and the value text
  ValueList texts;
  const char* title;
  int help_topic;
  int choosable;  // channels that can be chosen in the scrolling form; 0: all allocated
};
const ListEditor tx_clock = {&Channel::tx_shift, 2, " Ch%3d:  %s ", tick_str, "TX CLK Shift", 23, 0};
// With 101 here and in the next row, later channels are still listed in the scrolling form but
// cannot be changed there.
const ListEditor rx_clock = {&Channel::rx_shift, 2, " Ch%3d:  %s", tick_str, "RX CLK Shift", 24, 101};
const ListEditor kora_list = {&Channel::kora, 4, " Ch%3d: %s", kora_str, "KORA", 25, 101};

// Writes the text of line n from the channel's present value; the menu shows it after its own
// refresh. Numbers outside the table are ignored.
void gen_line(const ListEditor& e, int n) {
  if (n < 1 || n > MAX_CHANNELS) return;
  const int v = channels.chan[n - 1].*e.field;
  // A toggled field shows its check mark for any value but 0.
  const std::string text = e.values == 2 ? tick_str[v ? 1 : 0] : e.texts.text(v);
  std::snprintf(list_lines[n - 1], LINE_SIZE, e.format, n, text.c_str());
}

// Moves the field to its next value and back to 0 after the last: with four values 2 becomes 3 and
// 3 becomes 0. A stored value outside the range, such as -1 or 7, also becomes 0. n is not checked
// here, so callers must pass a listed channel.
void act(const ListEditor& e, int n) {
  std::int16_t& f = channels.chan[n - 1].*e.field;
  f = static_cast<std::int16_t>(f >= 0 && f + 1 < e.values ? f + 1 : 0);
  data_edited = 1;
  gen_line(e, n);
}

// Limits total_chans to 0 through MAX_CHANNELS, so loops over the result stay inside the line
// tables.
int allocated() { return total_chans < 0 ? 0 : total_chans > MAX_CHANNELS ? MAX_CHANNELS : total_chans; }

// More than twelve channels: a scrolling list that starts on the grid's
// cursor channel.
void scrolling_list(const ListEditor& e) {
  const int total = allocated();
  for (int n = 1; n <= total; ++n) gen_line(e, n);
  // With choosable 101 and 150 channels allocated, limit is 101 while all 150 lines are listed;
  // with 40 allocated it is 40.
  const int limit = e.choosable ? std::min(e.choosable, total) : total;
  zBitVecX allowed(total);
  for (int n = 1; n <= limit; ++n) allowed.set(n);
  const zMenuData data{static_cast<std::int16_t>(channel_capacity()), list_texts, list_comments, nullptr};
  zScreenArea comment(msg_spec, true);
  BigMenu list(9, 28, SHORT_LIST_MAX, menu3_atr, allowed, data, &comment, nullptr, total);
  list.title(e.title);
  // The grid's cursor counts from 0, the list's lines from 1.
  int start = channel_grid.cursor + 1;
  for (;;) {
    const int r = list.select(start);
    if (r == MENU_CLOSED) break;
    // The sign is tested first because a negative result has its high bits set and could pass the
    // bit test.
    if (r > 0 && (r & MENU_HELP)) {
      show_help(e.help_topic);
      // A help answer carries the line number in its low seven bits, so the list reopens on the
      // line where F1 was pressed.
      start = r & 0x7F;
      list.refresh(start);
    } else if (r >= 1 && r <= limit) {
      act(e, r);
      start = r;
      list.refresh(r);
    } else {
      start = list.current();  // Enter on one that cannot be chosen: the bar stays
    }
  }
}

// Twelve channels or fewer: a framed menu of them.
void short_list(const ListEditor& e) {
  const int total = allocated();
  if (total < 1) return;
  // Five channels pick entry 4, which lists five lines. The limit matters for callers that open
  // the short form directly, without edit_channel_list()'s test of the count.
  chan_menu = &short_menus[std::min(total, SHORT_LIST_MAX) - 1];
  for (int n = 1; n <= total; ++n) gen_line(e, n);
  zScreenArea comment(msg_spec, true);
  // 0x0FFF has twelve bits set, one for each line the short form can have.
  zMenu menu(9, 28, menu3_atr, zBitVec16(0x0FFF), *chan_menu, &comment, nullptr, true);
  menu.title(e.title);
  for (;;) {
    const int r = menu.select(0);
    if (r == MENU_CLOSED) break;
    if (r > 0 && (r & MENU_HELP)) {
      show_help(e.help_topic);
    } else if (r >= 1 && r <= total) {
      act(e, r);
      menu.refresh();
    }
  }
}

// Group lines of the allocation page.
char group_lines[GROUPS][GROUP_LINE_SIZE];
const char* group_texts[GROUPS] = {group_lines[0], group_lines[1], group_lines[2], group_lines[3], group_lines[4],
                                   group_lines[5], group_lines[6], group_lines[7], group_lines[8]};
// Indexed by a group's flag: 0 blank, 1 PRI, 2 ZEK.
constexpr const char* flag_text[] = {"   ", "PRI", "ZEK"};

// Called again after each count is entered, because the number of channels left may have changed.
void retitle(zMenu& menu) {
  char t[32];
  std::snprintf(t, sizeof t, "Group %d  (%2d left)", channel_grid.group + 1, channels.left);
  menu.title(t);
}

}  // namespace

namespace {
const ListEditor& editor(ChannelList which) {
  return which == ChannelList::TX_CLOCK ? tx_clock : which == ChannelList::RX_CLOCK ? rx_clock : kora_list;
}
}  // namespace

int list_help_topic(ChannelList which) { return editor(which).help_topic; }

void edit_channel_list(ChannelList which) {
  const ListEditor& e = editor(which);
  if (total_chans > SHORT_LIST_MAX)
    scrolling_list(e);
  else
    short_list(e);
}

// A number outside the table gives an empty string, not null.
const char* list_line(int n) { return n >= 1 && n <= MAX_CHANNELS ? list_lines[n - 1] : ""; }

// ------------------------------------------------------------ allocation

void ChannelGrid::gen_nr_menu(int g) {
  if (g < 1 || g > GROUPS) return;
  int& flag = channels.group_flag[g - 1];
  // flag is a reference, so a flag that is no longer allowed is cleared in the channel data and
  // not just left out of the line.
  if (!group_flag_allowed(g - 1, flag)) flag = 0;
  std::snprintf(group_lines[g - 1], GROUP_LINE_SIZE, "Group %d    %3d channels  %s ", g, channels.group_count[g - 1],
                flag >= 0 && flag <= 2 ? flag_text[flag] : "   ");
}

// Runs the group menu until it is closed: Enter edits a group's channel count, Space changes its
// flag. The inner block ends the menu and its message area before the grid is drawn again.
void ChannelGrid::edit_group() {
  for (int g = 1; g <= GROUPS; ++g) gen_nr_menu(g);
  {
    zScreenArea comment(msg_spec, true);
    const zMenuData data{GROUPS, group_texts, group_comments, nullptr};
    zMenu menu(9, 28, menu3_atr, zBitVec16(0x01FF), data, &comment, nullptr, true);
    retitle(menu);
    for (;;) {
      const int r = menu.select(0);
      if (r == MENU_CLOSED) break;
      if (r > 0 && (r & MENU_HELP)) {
        show_help(GROUP_ALLOC_HELP);
      } else if (r >= 1 && r <= GROUPS) {
        // group is the grid's own member, so the group acted on last is the one show_group() goes
        // to afterwards, unless it is empty.
        group = r - 1;
        int k = channels.group_count[group];
        scr::setattr(menu3_atr[4]);
        Number_editor editor(3);
        // The menu starts at row 9, so group 3 is edited on row 12. k is a copy, and the stored
        // count is left to allocate_group().
        editor.edit(r + 9, 41, k);
        if (!allocate_group(group, k)) {
          zNotice box(15, 32, warning_atr, "Too many channels", 0);
          box.wait();
        }
        retitle(menu);
        data_edited = 1;
        // The line is built from the stored count, not from the number typed, so it shows what
        // allocate_group() really left.
        gen_nr_menu(r);
        // Space reports its line as an offset from MENU_SPACE: MENU_SPACE + 2 is the second group,
        // index 1.
        menu.refresh();
      } else if (r >= MENU_SPACE + 1 && r <= MENU_SPACE + GROUPS) {
        group = r - MENU_SPACE - 1;
        if (channels.group_count[group] > 0) {
          channels.group_flag[group] = next_group_flag(group);
          data_edited = 1;
          gen_nr_menu(group + 1);
          menu.refresh();
        } else {
          // A group without channels holds no flag.
          channels.group_flag[group] = 0;
        }
      }
    }
  }
  allocation_done();
  show_group();
}

// Sets first, last, top and cursor for the current group. first, last and top are channel numbers
// from 1; cursor is an index from 0.
void ChannelGrid::init_group() {
  const int cap = channel_capacity();
  if (mem_xchg) {
    // The memory size has just changed: all channels in group 1.
    channels.allocate_all();
    top = 1, cursor = 0, group = 0, first = 1, last = cap;
    mem_xchg = 0;
    return;
  }
  // inc_group() relies on this to go from the last group back to the first.
  if (group > GROUPS - 1 || group < 0) group = 0;
  // Skips empty groups. The step limit ends the search when all are empty, and group is then back
  // where it began.
  for (int i = 0; i < GROUPS && channels.group_count[group] <= 0; ++i) group = (group + 1) % GROUPS;
  int start = 1;
  for (int g = 0; g < GROUPS; ++g) {
    if (g == group) {
      // Groups take consecutive channels: with counts 10 and 5 the second group has first 11, last
      // 15 and cursor 10.
      first = start;
      last = start + channels.group_count[g] - 1;
      cursor = first - 1;
      top = first;
    }
    start += channels.group_count[g];
  }
}

void ChannelGrid::show_group() {
  init_group();
  title();
  draw_page();
}

void ChannelGrid::show_new_data() {
  if (!cpu_chg) show_group();
}

void ChannelGrid::inc_group() {
  ++group;
  show_group();
}

// ------------------------------------------------------------ list editors

void ChannelGrid::edit_txclk() { scrolling_list(tx_clock); }
// Opens the framed form whatever the count, with its menu held to twelve lines.
void ChannelGrid::edit_stxclk() { short_list(tx_clock); }
void ChannelGrid::gen_txclk_menu(int n) { gen_line(tx_clock, n); }
void ChannelGrid::edit_rxclk() { scrolling_list(rx_clock); }
void ChannelGrid::edit_srxclk() { short_list(rx_clock); }
void ChannelGrid::gen_rxclk_menu(int n) { gen_line(rx_clock, n); }
void ChannelGrid::edit_kora() { scrolling_list(kora_list); }
void ChannelGrid::edit_skora() { short_list(kora_list); }
void ChannelGrid::gen_kora_menu(int n) { gen_line(kora_list, n); }
