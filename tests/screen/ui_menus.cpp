// The menu bar with its pull-downs, framed page menus and the text-UI frame,
// run on the program's own menu tables.
#include <gtest/gtest.h>

#include "shell/screen.h"
#include "support/scripted.h"
#include "ui/mensys.h"
#include "ui/menu.h"
#include "ui/ztui.h"

namespace {

// The program's own menu tables, in the Color palette.
const unsigned char* const t_menu_atr = menu_atr;
const unsigned char* const t_msg_atr = msg_atr;
const unsigned char* const t_main_atr = main_atr;
const zBitVec16* const accept_page = menu_spec_page.allowed;
#define SEP "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
const char* const kHelpLine = "F1 for Help   F2 for Next Group   F3 for DCS Complement   F10 for Menus";

// Label columns on the bar.
constexpr int kFilesCol = 0, kCommonCol = 7, kSignalCol = 15, kRadioCol = 33, kChannelCol = 40;

class Menus : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    apply_palette(0);
    msg = std::make_unique<zScreenArea>(msg_spec);
    msg->clear();
  }
  void TearDown() override {
    msg.reset();
    apply_palette(1);  // the palette at program load
    ScreenTest::TearDown();
  }
  // Runs one event (and what the script holds after it) through the system.
  int run(zMenuSystem& ms, int code) {
    zEvent ev;
    ev.kind = platform::EV_KEY;
    ev.code = code;
    int b = 0;
    last = ev;
    int r = ms.process_event(ev, b);
    last = ev;
    return r;
  }
  int run_mouse(zMenuSystem& ms, int code, int row, int col) {
    zEvent ev;
    ev.kind = platform::EV_MOUSE;
    ev.code = code;
    ev.row = row;
    ev.col = col;
    int b = zEQ.buttons();
    int r = ms.process_event(ev, b);
    last = ev;
    return r;
  }
  std::unique_ptr<zScreenArea> msg;
  zEvent last;
};

TEST_F(Menus, BarShowsLabelsWithHotLetters) {
  zMenuSystem ms(menu_spec_page, msg.get());
  EXPECT_EQ(text(0, 0, 49), " Files  Common  Signalling  Help  Radio  ChAnnel ");
  for (int c : {kFilesCol, kCommonCol, kSignalCol, 27, kRadioCol}) EXPECT_EQ(attr(0, c + 1), 0x34u) << c;
  EXPECT_EQ(attr(0, kChannelCol + 3), 0x34u) << "the capital A of ChAnnel";
  EXPECT_EQ(attr(0, kChannelCol + 1), 0x31u);
  EXPECT_EQ(attr(0, 79), 0x31u);
  EXPECT_EQ(ms.label_col(5), kChannelCol);
  EXPECT_EQ(ms.label_width(2), 12);
}

TEST_F(Menus, F10OpensFilesWithCommentAndCursorSkipsSeparators) {
  zMenuSystem ms(menu_spec_page, msg.get());
  // Down from Open File: Save File, Print, Configure, EXit, then round to
  // Open File; Up from Open File goes to EXit.
  term.keys({key::Down, key::Down, key::Down, key::Down, key::Down, key::Up, key::Enter});
  EXPECT_EQ(run(ms, key::F10), 0x108);
  EXPECT_FALSE(ms.open());
  EXPECT_EQ(text(24, 0, 80), std::string(80, ' ')) << "closing clears the message line";
  EXPECT_EQ(text(2, 0, 13), std::string(13, ' ')) << "the screen under it is back";
  EXPECT_EQ(attr(11, 2), 0x07u);
}

TEST_F(Menus, PullDownDrawing) {
  zMenu files(1, 0, t_menu_atr, accept_page[0], file_menu, msg.get());
  EXPECT_EQ(text(2, 0, 13), "\xB3 Open File \xB3");
  EXPECT_EQ(text(4, 1, 11), " " SEP " ");
  EXPECT_EQ(attr(4, 2), t_menu_atr[3]) << "separators are drawn disabled";
  EXPECT_EQ(attr(4, 1), t_menu_atr[3]);
  EXPECT_EQ(attr(2, 1), t_menu_atr[2]);
  EXPECT_EQ(attr(2, 11), t_menu_atr[2]);
  EXPECT_EQ(attr(2, 2), t_menu_atr[4]) << "hot letter on the cursor bar";
  EXPECT_EQ(attr(3, 2), t_menu_atr[4]);
  EXPECT_EQ(attr(3, 3), t_menu_atr[1]);
  EXPECT_EQ(text(24, 0, 30), "Retrieve screen data from disk");
  EXPECT_EQ(attr(9, 3), t_menu_atr[4]) << "X of EXit";
  EXPECT_EQ(d().at(1, 0).ch, 0xDA) << "single-line frame";
  EXPECT_EQ(d().at(10, 12).ch, 0xD9);
  EXPECT_EQ(attr(11, 2), 0x08u) << "shadow";
  EXPECT_EQ(attr(2, 13), 0x08u);
  for (int k : {key::Down, key::Down}) files.process_event({platform::EV_KEY, k, 0, 0, 0}, 0);
  EXPECT_EQ(files.current(), 4);
  EXPECT_EQ(text(24, 0, 31), "Print Parameters               ");
  files.process_event({platform::EV_KEY, key::Down, 0, 0, 0}, 0);
  EXPECT_EQ(files.current(), 6);
  // Disallowed items: no hot colour, disabled attribute.
  zMenu sig(1, kSignalCol, t_menu_atr, accept_page[2], signal_menu);
  EXPECT_EQ(attr(6, kSignalCol + 2), t_menu_atr[3]);
  EXPECT_EQ(attr(7, kSignalCol + 3), t_menu_atr[3]);
  EXPECT_EQ(attr(4, kSignalCol + 2 + 5), t_menu_atr[4]) << "C of DTMF Code";
}

TEST_F(Menus, InitialKeysAndLeftRightWrap) {
  zMenuSystem ms(menu_spec_page, msg.get());
  // Right from Files: Common; Left twice: Files, then round to ChAnnel.
  term.keys({key::Right, key::Left, key::Left, key::Enter});
  EXPECT_EQ(run(ms, key::F10), 0x601);
  term.keys({key::Right, key::Enter});
  EXPECT_EQ(run(ms, key::AltA), 0x101) << "Right from ChAnnel wraps to Files";
  term.keys({key::AltR, key::Down, key::Enter});
  EXPECT_EQ(run(ms, key::AltF), 0x502) << "Alt+R closes Files and opens Radio";
  term.keys({key::F10, key::Enter});
  EXPECT_EQ(run(ms, key::AltS), 0x101) << "F10 always opens Files";
  term.key(key::Enter);
  EXPECT_EQ(run(ms, 0x3800), 0x101);
  term.key(key::F1);
  EXPECT_EQ(run(ms, key::AltC), 0x281) << "help request on Hardware";
  // With no pull-down open, Left and other keys are the caller's.
  EXPECT_EQ(run(ms, key::Left), MENU_NOT_USED);
  EXPECT_EQ(last.code, key::Left);
  EXPECT_EQ(run(ms, 'x'), MENU_NOT_USED);
}

TEST_F(Menus, HotKeysChooseOnlyAllowedItems) {
  {
    zMenuSystem ms(menu_spec_page, msg.get());
    term.text("x");
    EXPECT_EQ(run(ms, key::AltF), 0x108);
    term.text("I");
    EXPECT_EQ(run(ms, key::AltC), 0x207);
    // "2Tone" and "2Tone Table" are disallowed in the paging variant: their
    // hot keys do nothing; the cursor passes them.
    term.keys({pc_key('2'), pc_key('t'), key::Down, key::Down, key::Down, key::Down, key::Enter});
    EXPECT_EQ(run(ms, key::AltS), 0x301) << "Down from Paging Code wraps to ANI";
    // Function keys match no item.
    term.keys({key::F5, key::Esc});
    EXPECT_EQ(run(ms, key::AltS), MENU_CLOSED);
  }
  {
    zMenuSystem ms(menu_spec_2tone, msg.get());
    term.keys({pc_key('p'), pc_key('t')});
    EXPECT_EQ(run(ms, key::AltS), 0x306);
    term.keys({key::Up, key::Up, key::Up, key::Enter});
    EXPECT_EQ(run(ms, key::AltS), 0x303) << "Up skips Paging Code";
    term.text("c");
    EXPECT_EQ(run(ms, key::AltS), 0x303) << "hot letter C of DTMF Code";
  }
}

TEST_F(Menus, MouseOnBarAndDragIntoPullDown) {
  zMenuSystem ms(menu_spec_page, msg.get());
  // Press on " Common", drag down over its items, release on Scanning.
  term.mouse(platform::M_MOVE, 2, kCommonCol + 3);
  term.mouse(platform::M_MOVE, 3, kCommonCol + 3);
  term.mouse(platform::M_MOVE, 4, kCommonCol + 3);
  term.mouse(platform::M_LEFT_RELEASE, 4, kCommonCol + 3);
  zEQ.post({platform::EV_MOUSE, platform::M_LEFT_PRESS, 0, 0, 0});
  zEvent first;
  zEQ.get(first);  // the press: the queue now knows the left button is down
  first.row = 0;
  first.col = kCommonCol + 2;
  int b = 0;
  EXPECT_EQ(ms.process_event(first, b), 0x203);
  // A left press on the bar row outside every label closes nothing.
  term.mouse(platform::M_LEFT_PRESS, 0, 60);
  term.mouse(platform::M_LEFT_RELEASE, 0, 60);
  term.key(key::Enter);
  EXPECT_EQ(run(ms, key::AltR), 0x501);
  // Disallowed rows cannot be reached by the mouse: a release on a separator
  // chooses nothing; a left press outside closes.
  term.mouse(platform::M_LEFT_PRESS, 4, 3);
  term.mouse(platform::M_LEFT_RELEASE, 4, 3);
  term.mouse(platform::M_LEFT_PRESS, 20, 60);
  EXPECT_EQ(run(ms, key::F10), MENU_CLOSED);
  EXPECT_EQ(last.code, platform::M_LEFT_PRESS) << "the closing event is handed back";
  EXPECT_EQ(last.row, 20);
  // A right press closes an open pull-down; with none open it is the caller's.
  term.mouse(platform::M_RIGHT_PRESS, 10, 10);
  EXPECT_EQ(run(ms, key::F10), MENU_CLOSED);
  EXPECT_EQ(run_mouse(ms, platform::M_RIGHT_PRESS, 10, 10), MENU_NOT_USED);
  // A mouse event off the bar with nothing open is handed straight back.
  EXPECT_EQ(run_mouse(ms, platform::M_LEFT_PRESS, 12, 5), MENU_NOT_USED);
  EXPECT_EQ(last.row, 12);
}

TEST_F(Menus, TimerAndBreakCloseThePullDown) {
  zMenuSystem ms(menu_spec_page, msg.get());
  term.ctrl_break();
  EXPECT_EQ(run(ms, key::F10), MENU_TIMER);
  EXPECT_FALSE(ms.open());
  EXPECT_EQ(attr(0, 1), t_menu_atr[4]) << "label unhighlighted";
  EXPECT_EQ(d().at(1, 0).ch, ' ') << "screen under the pull-down restored";
}

TEST_F(Menus, PageMenuTitleAndAllDisallowed) {
  const char* const items[] = {"Alpha", "Beta  item"};
  const zMenuData data = {2, items, nullptr, nullptr};
  {
    zMenu m(5, 5, t_menu_atr, zBitVec16(0x03), data);
    m.title("Hi");
    // Inner width 12: "[" at (12 - 2) / 2 = 5.
    EXPECT_EQ(text(5, 5, 14), "\xDA\xC4\xC4\xC4\xC4[Hi]\xC4\xC4\xC4\xC4\xBF");
    m.title("A title much too long");
    EXPECT_EQ(text(5, 5, 14), "[A title much]");
  }
  zMenu m(5, 5, t_menu_atr, zBitVec16(0), data, msg.get());
  EXPECT_EQ(m.allowed_count(), 0);
  EXPECT_EQ(m.current(), 3) << "no item can be current";
  for (int r = 6; r <= 7; ++r)
    for (int c = 6; c <= 17; ++c) ASSERT_EQ(attr(r, c), t_menu_atr[3]);
  term.keys({key::Enter, key::Space, key::F1, key::Down, key::Esc});
  EXPECT_EQ(m.select(0), MENU_CLOSED);
  // With items allowed: Space and F1 report the item.
  m.set_allowed(zBitVec16(0x02));
  m.refresh();
  EXPECT_EQ(m.current(), 2) << "the cursor goes to an allowed item";
  EXPECT_EQ(attr(7, 6), t_menu_atr[2]);
  EXPECT_EQ(m.spot(1), 2) << "spot does not go to a disallowed item";
  term.key(key::Space);
  EXPECT_EQ(m.select(0), 2 + MENU_SPACE);
  term.key(key::F1);
  EXPECT_EQ(m.select(0), 2 | MENU_HELP);
  fclock.now_ = 0;
  zEQ.set_timer(2);
  term.pause(1000);
  EXPECT_EQ(m.select(0), MENU_TIMER);
}

TEST_F(Menus, LowerCaseHotLettersInTablesAnswerAsUpperCase) {
  const char* const items[] = {"one", "two", "three"};
  const std::uint16_t hot[] = {hotkey('o', 0), hotkey('t', 0), hotkey('T', 1)};
  const zMenuData data = {3, items, nullptr, hot};
  zMenu m(2, 2, t_menu_atr, zBitVec16(0x07), data);
  EXPECT_EQ(m.hot('O'), 1);
  EXPECT_EQ(m.hot('t'), 2) << "first match wins";
  EXPECT_EQ(m.process_event({platform::EV_KEY, pc_key('T'), 0, 0, 0}, 0), 2);
  EXPECT_EQ(m.process_event({platform::EV_KEY, 0x18EF, 0, 0, 0}, 0), 1) << "low 7 bits: 0xEF is o";
}

TEST_F(Menus, KeysWithoutCharacterChooseNoItemWithoutHotKey) {
  const char* const items[] = {"plain", "hot"};
  const std::uint16_t hot[] = {0, hotkey('H', 0)};
  const zMenuData data = {2, items, nullptr, hot};
  zMenu m(2, 2, t_menu_atr, zBitVec16(0x03), data);
  for (int k : {key::F5, key::Left, key::AltF, key::PgDn})
    EXPECT_EQ(m.process_event({platform::EV_KEY, k, 0, 0, 0}, 0), MENU_NOT_USED) << std::hex << k;
  EXPECT_EQ(m.current(), 1);
}

TEST_F(Menus, CallerBufferReceivesAndGetsBackTheCells) {
  const char* const items[] = {"item"};
  const zMenuData data = {1, items, nullptr, nullptr};
  d().put(3, 3, 'Q', 0x12);
  zCellBlock buf;
  {
    zMenu m(3, 3, t_menu_atr, zBitVec16(1), data, nullptr, &buf, false);
    EXPECT_EQ(buf.rows, 3);
    EXPECT_EQ(buf.cols, 8);
    EXPECT_EQ(buf.cells[0].ch, 'Q');
  }
  EXPECT_EQ(d().at(3, 3).ch, 'Q');
  EXPECT_EQ(attr(3, 3), 0x12u);
}

TEST_F(Menus, FrameWritesHelpLineAgainAfterPullDown) {
  d().put(10, 10, 'Z', 0x44);
  {
    zTUI tui(scr_spec, msg_spec, menu_spec_page, kHelpLine);
    EXPECT_EQ(text(10, 10, 1), " ") << "the frame clears the screen";
    EXPECT_EQ(attr(10, 10), t_main_atr[1]);
    EXPECT_EQ(text(24, 0, 71), kHelpLine);
    EXPECT_EQ(attr(24, 0), t_msg_atr[1]);
    EXPECT_EQ(text(0, 0, 7), " Files ");
    zEvent ev;
    int buttons = 0;
    term.keys({key::F10, key::Down, key::Esc});
    EXPECT_EQ(tui.source(ev, buttons, 1), MENU_CLOSED);
    EXPECT_EQ(text(24, 0, 80), std::string(80, ' '));
    term.key(key::F2);
    EXPECT_EQ(tui.source(ev, buttons, 1), MENU_NOT_USED);
    EXPECT_EQ(ev.code, key::F2);
    EXPECT_EQ(text(24, 0, 71), kHelpLine);
    // The button state handed back is the one before the event.
    term.mouse(platform::M_LEFT_PRESS, 12, 12);
    EXPECT_EQ(tui.source(ev, buttons, 0), MENU_NOT_USED);
    EXPECT_EQ(buttons, 0);
    EXPECT_EQ(zEQ.buttons(), platform::BTN_LEFT);
    term.mouse(platform::M_MOVE, 13, 12);
    EXPECT_EQ(tui.source(ev, buttons, 0), MENU_NOT_USED);
    EXPECT_EQ(buttons, platform::BTN_LEFT);
    term.keys({key::AltH, key::Down, key::Enter});
    EXPECT_EQ(tui.source(ev, buttons, 1), 0x402);
  }
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) ASSERT_EQ(d().at(r, c), (platform::Cell{' ', 0x07})) << r << "," << c;
}

}  // namespace
