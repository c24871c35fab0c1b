// The two-tone table editor: the ten codes in a box, three cells each
// (group, first tone, second tone), with a cursor, a group list and tone
// lists.
#include <algorithm>
#include <string>

#include "objects/channel_rules.h"
#include "platform/keys.h"
#include "screens/signal_page.h"
#include "signalling/signal.h"
#include "signalling/tone.h"
#include "state/globals.h"
#include "ui/bmenu.h"
#include "ui/colors.h"
#include "ui/editor.h"
#include "ui/help_request.h"
#include "ui/menu.h"
#include "ui/page.h"
#include "ui/toolkit/zevent.h"
#include "ui/toolkit/zwindows.h"

namespace {

// The box and its cells, inside the frame.
constexpr int BOX_ROW = 7, BOX_COL = 25, BOX_ROWS = 13, BOX_COLS = 36;
// Screen position of the box's inner cell 0,0. The box calls count from there, while the number
// editor and the mouse use screen positions: code row 0 is box row 1, below the heading, and
// screen row 9.
constexpr int INNER_ROW = BOX_ROW + 1, INNER_COL = BOX_COL + 1;
constexpr int GROUP_COL = 4, FIRST_COL = 17, SECOND_COL = 25;
constexpr int LAST_ROW = PAGE_CODES - 1, LAST_COLUMN = 2;

// The lists: the group list, and the tone lists (a page menu up to 16
// tones, a scrolling one for PLECTRON's 56).
constexpr int GROUP_LIST_ROW = 8, GROUP_LIST_COL = 16, LIST_ROWS = 12;
constexpr int TONE_MENU_ROW = 5, TONE_LIST_ROW = 7;
// Indexed by which: 0 for the first tone, 1 for the second.
constexpr int TONE_COLS[2] = {51, 57};

// Meant for columns 1 and 2 only; callers deal with the group column before they get here.
int tone_cell_col(int column) { return column == 1 ? FIRST_COL : SECOND_COL; }

// In the User Defined format the tone texts stand one column to the right.
int tone_text_col(int column, int format) { return tone_cell_col(column) + (format == TONE_USER_DEFINED ? 1 : 0); }

// A list result that chooses an item of 1 to n; help requests and Space
// choose nothing and the list stays open.
template <class List>
int choose_from(List& list, int start, int n) {
  // The starting item is passed only on the first round; after a result that chooses nothing the
  // list is asked again with 0. Closing the list and the timer both end in 0, which callers take
  // as no choice.
  for (;;) {
    const int r = list.select(start);
    if (r >= 1 && r <= n) return r;
    if (r == MENU_CLOSED || r == MENU_TIMER) return 0;
    start = 0;
  }
}

// Picks a tone from the group's table: a page menu, or for more tones than
// fit on the screen a scrolling list. 1 when a different tone was chosen.
int pick_tone(int* tone, int group, int which, int offered) {
  std::span<const char* const> texts = tone_table(group);
  // The table's own length limits the count, so the menu never reads past the texts. A group
  // without a table entry to show gives 0 before any list is opened.
  offered = std::min<int>(offered, static_cast<int>(texts.size()));
  if (offered <= 0) return 0;
  const zMenuData data{static_cast<std::int16_t>(offered), texts.data(), nullptr, nullptr};
  const int col = TONE_COLS[which ? 1 : 0];
  int chosen;
  if (offered <= PAGE_MAX_LINES) {
    zMenu menu(TONE_MENU_ROW, col, menu3_atr, all_lines(offered), data);
    menu.title("2 TONE");
    chosen = choose_from(menu, *tone + 1, offered);
  } else {
    // Items count from 1, as the list's results do, so bit 0 is left alone.
    zBitVecX allowed(offered);
    for (int i = 1; i <= offered; ++i) allowed.set(i);
    BigMenu list(TONE_LIST_ROW, col, LIST_ROWS, menu3_atr, allowed, data);
    list.title("2 TONE");
    // Tones are stored from 0 and listed from 1, so tone 4 starts on item 5. A stored byte beyond
    // the table starts on the last item: 200 in a list of 56 gives 56.
    chosen = choose_from(list, std::clamp(*tone + 1, 1, offered), offered);
  }
  // Choosing the tone already stored counts as no change, which keeps data_edited from being set
  // for nothing.
  if (chosen == 0 || chosen - 1 == *tone) return 0;
  *tone = chosen - 1;
  return 1;
}

}  // namespace

// Draws one cell from the stored code, and does nothing unless the editor has its box open.
// Drawing can also alter the code: a group number above USER_GROUP clears all three bytes first,
// which is why the pointer is not const.
void SignalPage::disp_item(int row, int column, int highlight) {
  if (!table_box || row < 0 || row > LAST_ROW) return;
  unsigned char* code = signal_params.page_codes[row];
  // Bytes left over from the paging form are no group.
  if (code[TT_GROUP] > USER_GROUP) code[TT_GROUP] = code[TT_FIRST] = code[TT_SECOND] = 0;
  zBox& box = *table_box;
  const int group = code[TT_GROUP];
  if (column == 0) {
    box.setattr(highlight ? menu2_atr[2] : menu_atr[1]);
    box.rowcol(row + 1, GROUP_COL);
    box.puts(group_text(group, signal_params.tone_format).c_str());
    return;
  }
  box.setattr(highlight ? menu2_atr[2] : menu2_atr[1]);
  // The text starts one column in here, so writing it alone would leave the cell's first column in
  // its former colour.
  if (signal_params.tone_format == TONE_USER_DEFINED) {
    box.rowcol(row + 1, tone_cell_col(column));
    box.putch(' ', TONE_TEXT);
  }
  box.rowcol(row + 1, tone_text_col(column, signal_params.tone_format));
  box.puts(tone_text(group, code[column == 1 ? TT_FIRST : TT_SECOND]).c_str());
}

// Draws every cell without highlight, so the caller has to highlight the cursor's cell afterwards.
void SignalPage::disp_alls() {
  if (!table_box) return;
  zBox& box = *table_box;
  box.setattr(menu1_atr[1]);
  box.rowcol(0, 7);
  box.puts("Group      1st     2nd");
  box.setattr(menu2_atr[3]);
  for (int row = 0; row <= LAST_ROW; ++row) {
    box.rowcol(row + 1, 1);
    // Rows 0 to 8 are labelled 1 to 9 and the last row 0.
    box.putch(row == LAST_ROW ? '0' : '1' + row);
  }
  for (int row = 0; row <= LAST_ROW; ++row)
    for (int column = 0; column <= LAST_COLUMN; ++column) disp_item(row, column, 0);
}

int SignalPage::edit_2tone_group(int row) {
  const unsigned char* code = signal_params.page_codes[row];
  int chosen;
  {
    // The list lives in this inner block, so it is gone before the group is set and the cells are
    // redrawn.
    zBitVecX allowed(TONE_GROUPS);
    for (int i = 1; i <= TONE_GROUPS; ++i) allowed.set(i);
    const zMenuData data{TONE_GROUPS, tone_grp, nullptr, nullptr};
    BigMenu list(GROUP_LIST_ROW, GROUP_LIST_COL, LIST_ROWS, menu3_atr, allowed, data);
    list.title("TONE GROUP");
    chosen = choose_from(list, std::clamp<int>(code[TT_GROUP] + 1, 1, TONE_GROUPS), TONE_GROUPS);
  }
  // set_two_tone_group is reached only after a real choice, and its result decides whether the row
  // counts as changed.
  return chosen != 0 && set_two_tone_group(row, chosen - 1) ? 1 : 0;
}

// The four pickers differ only in the highest number of tones they offer; pick_tone does the work.
int SignalPage::edit_tone10(int* tone, int group, int which) { return pick_tone(tone, group, which, 10); }
int SignalPage::edit_tone11(int* tone, int group, int which) { return pick_tone(tone, group, which, 11); }
int SignalPage::edit_tone16(int* tone, int group, int which) { return pick_tone(tone, group, which, 16); }
int SignalPage::edit_tone56(int* tone, int group, int which) { return pick_tone(tone, group, which, 56); }

namespace {

// The picker that matches the group's number of tones.
int pick_for_group(SignalPage& s, int row, int which) {
  unsigned char* code = signal_params.page_codes[row];
  const int group = code[TT_GROUP];
  // The pickers need an int to write to, while the code holds bytes, so they work on a copy that
  // is stored back only after a change.
  int tone = code[which ? TT_SECOND : TT_FIRST];
  int changed = 0;
  switch (tones_offered(group)) {
    case 10:
      changed = s.edit_tone10(&tone, group, which);
      break;
    case 11:
      changed = s.edit_tone11(&tone, group, which);
      break;
    case 16:
      changed = s.edit_tone16(&tone, group, which);
      break;
    case 56:
      changed = s.edit_tone56(&tone, group, which);
      break;
    // A group with any other number of tones opens no list and changes nothing.
    default:
      break;
  }
  if (changed) {
    code[which ? TT_SECOND : TT_FIRST] = static_cast<unsigned char>(tone);
    data_edited = 1;
  }
  return changed;
}

// Enter or Space on a cell.
void edit_cell(SignalPage& s, int row, int column) {
  unsigned char* code = signal_params.page_codes[row];
  if (column != 0 && code[TT_GROUP] == NO_GROUP) return;  // no tones without a group
  if (column == 0) {
    // This format has a single group, so the key switches it on and off instead of opening a list.
    // The tone bytes stay as they are.
    if (signal_params.tone_format == TONE_USER_DEFINED) {
      code[TT_GROUP] = code[TT_GROUP] == NO_GROUP ? USER_GROUP : NO_GROUP;
      data_edited = 1;
    } else if (s.edit_2tone_group(row)) {
      data_edited = 1;
    }
    // Both tone texts depend on the group, so they are drawn again; the group cell itself follows
    // at the end, highlighted.
    s.disp_item(row, 1, 0);
    s.disp_item(row, 2, 0);
  } else if (code[TT_GROUP] == USER_GROUP) {
    unsigned char& tone = code[column == 1 ? TT_FIRST : TT_SECOND];
    int v = tone;
    scr::setattr(menu2_atr[2]);
    Number_editor ed(3);
    // The editor takes screen positions: in the User Defined format the first tone of row 2 is
    // typed at row 11, column 44.
    ed.edit(INNER_ROW + row + 1, INNER_COL + tone_text_col(column, signal_params.tone_format), v);
    // Limited before the comparison, so typing too large a number over a tone already at
    // USER_TONE_MAX is not an edit.
    v = clamp_to(v, 0, USER_TONE_MAX);
    if (v != tone) data_edited = 1;
    tone = static_cast<unsigned char>(v);
  } else if (column == 1) {
    s.edit_1st_2tone(row);
  } else {
    s.edit_2nd_2tone(row);
  }
  s.disp_item(row, column, 1);
}

}  // namespace

// The result can be dropped, because pick_for_group has already stored the tone and set
// data_edited.
void SignalPage::edit_1st_2tone(int row) { pick_for_group(*this, row, 0); }
void SignalPage::edit_2nd_2tone(int row) { pick_for_group(*this, row, 1); }

// Runs the editor until Esc, a closing mouse press or the end of events. Keys and clicks only work
// out a target cell; the move itself is made in one place at the foot of the loop. Changes go
// straight into signal_params, so leaving with Esc does not undo them.
void SignalPage::edit_2tone_cd() {
  zBox box(BOX_ROW, BOX_COL, BOX_ROWS, BOX_COLS, menu2_atr);
  box.title(" 2 TONE EDIT ");
  table_box = &box;
  disp_alls();
  int row = 0, column = 0;
  disp_item(row, column, 1);
  for (bool open = true; open;) {
    zEvent ev;
    if (!zEQ.get(ev)) break;
    int to_row = row, to_column = column;
    if (ev.kind == platform::EV_KEY) {
      switch (ev.code) {
        case key::Up:
          // Up and Down stop at the first and last row, while Left and Right go round: Left from
          // column 0 leads to column 2.
          to_row = std::max(row - 1, 0);
          break;
        case key::Down:
          to_row = std::min(row + 1, LAST_ROW);
          break;
        case key::Left:
          to_column = column == 0 ? LAST_COLUMN : column - 1;
          break;
        case key::Right:
          to_column = column == LAST_COLUMN ? 0 : column + 1;
          break;
        case key::Home:
        case key::CtrlLeft:
          to_column = 0;
          break;
        case key::End:
        case key::CtrlRight:
          to_column = LAST_COLUMN;
          break;
        case key::CtrlHome:
          to_row = 0, to_column = 0;
          break;
        case key::CtrlEnd:
          to_row = LAST_ROW, to_column = LAST_COLUMN;
          break;
        case key::Enter:
        case key::Space:
          edit_cell(*this, row, column);
          break;
        case key::F1:
          show_help(
              TONE_TABLE_HELP[signal_params.tone_format == TONE_USER_DEFINED ? TONE_USER_DEFINED : TONE_STANDARD]);
          break;
        case key::Esc:
          open = false;
          break;
        default:
          break;
      }
    } else if (ev.kind == platform::EV_MOUSE) {
      // Positions inside the frame: a press on screen row 9 gives r = 1, which is code row 0. The
      // heading at r = 0 is no cell.
      const int r = ev.row - INNER_ROW, c = ev.col - INNER_COL;
      const bool in_box =
          ev.row >= BOX_ROW && ev.row < BOX_ROW + BOX_ROWS && ev.col >= BOX_COL && ev.col < BOX_COL + BOX_COLS;
      if (ev.code == platform::M_RIGHT_PRESS || (ev.code == platform::M_LEFT_PRESS && !in_box)) {
        open = false;
      } else if (ev.code == platform::M_LEFT_PRESS && r >= 1 && r <= PAGE_CODES && c >= GROUP_COL && c <= 32) {
        to_row = r - 1;
        to_column = c <= GROUP_COL + GROUP_TEXT - 1 ? 0 : c >= FIRST_COL && c < FIRST_COL + TONE_TEXT ? 1 : 2;
      }
    }
    if (to_row != row || to_column != column) {
      // The old cell loses its highlight before row and column change. A key that leads nowhere,
      // such as Up on the first row, draws nothing.
      disp_item(row, column, 0);
      row = to_row;
      column = to_column;
      disp_item(row, column, 1);
    }
  }
  // The box is a local object, so the pointer must not outlive this call; with null the drawing
  // methods return at once.
  table_box = nullptr;
}
