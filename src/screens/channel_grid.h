// The channel grid: the channels of the current group on screen rows 12 to
// 23, twelve at a time, with the group title and column headers above
// (rows 8 to 11) and a scroll bar in column 79; a cell cursor moves over
// them and every field is changed in place. The grid also runs the group
// allocation page and the list editors of the ChAnnel menu.
#pragma once

#include <memory>
#include <string>

#include "channels/channel1.h"
#include "objects/channel_columns.h"
#include "ui/toolkit/zevent.h"

class zScrollbar;

constexpr int GRID_COLUMNS = CHANNEL_COLUMNS;
constexpr int GRID_ROWS = 12;  // channel rows on screen, 12 to 23
constexpr int GRID_TOP_ROW = 12;

class ChannelGrid {
 public:
  ChannelGrid();
  ChannelGrid(ChannelGrid&&) noexcept;
  ChannelGrid& operator=(ChannelGrid&&) noexcept;
  ~ChannelGrid();

  // View state: first channel number on screen, cursor channel index
  // (0-based), current group (0-8), first and last channel number of the
  // group, cursor column (its cells: channel_columns()).
  int top = 1, cursor = 0, group = 0, first = 1, last = 40;
  int column = 0;
  std::unique_ptr<zScrollbar> vsb;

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
  // The current group's first and last channel, the cursor on the first;
  // after a change of the memory size (mem_xchg) group 1 from its start.
  void init_group();
  // The current group from its first channel, with its title and page
  // drawn anew: at the screen's build, after new data, on the next group,
  // after the allocation page.
  void show_group();
  // New data in the objects (a file, an upload, the new band's default
  // file): the grid starts over on its groups, unless the whole screen is
  // built again for the other signalling form (cpu_chg).
  void show_new_data();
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

  // Acts on the cursor cell of the channel at index (a key, or a mouse
  // press standing for Space); 1, or the frequency editor's result.
  int edit(int index, const zEvent& ev);

 private:
  void key_event(int code, const zEvent& ev);
  void mouse_event(const zEvent& ev);
  void edit_cell(const zEvent& ev);
  void disabled_notice();
  void ctrl_home();
  void ctrl_end();
  int edit_frequency(Channel& c, int key, bool receive);
  void tone_list(Channel& c, bool decode);
  void next_code(Channel& c);
  int cursor_cell() const;
};

extern ChannelGrid channel_grid;
