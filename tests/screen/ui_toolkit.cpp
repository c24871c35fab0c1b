// Screen areas, boxes, notices, decisions, the event queue, the clock and
// scroll bars on the cell buffer.
#include <gtest/gtest.h>

#include "support/scripted.h"
#include "ui/toolkit/zbutton.h"
#include "ui/toolkit/zceh.h"
#include "ui/toolkit/zclock.h"
#include "ui/toolkit/zevent.h"
#include "ui/toolkit/zscreen.h"
#include "ui/toolkit/zscroll.h"
#include "ui/toolkit/zwindows.h"

namespace {

// Puts areas, boxes, notices, decisions, buttons, scroll bars and the event queue through scripted
// input on a 25 by 80 cell display, and reads back characters and attributes cell by cell. Input
// reaches the objects either through zEQ, which takes scripted events from term, or straight
// through process_event. Time is read from fclock, which the tests move forward themselves or
// through scripted pauses. A box or a clock acts for as long as the object lives, so the inner
// scopes in the tests matter.
const unsigned char kWarn[6] = {1, 0x5F, 0x5E, 0x00, 0x00, 0};
// Element 1 is the normal attribute and element 2 the highlighted one, 0x1F and 0x4E here.
const unsigned char kDouble[6] = {0, 0x1F, 0x4E, 0x19, 0x1E, 0};

class Toolkit : public ScreenTest {
 protected:
  // A recognisable background: every cell its own character and attribute.
  void paint_background() {
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 80; ++c) d().put(r, c, 'a' + (r + c) % 26, (r * 80 + c) % 0x7F + 1);
  }
  // Row by row, so cell (r, c) is at index r * 80 + c.
  std::vector<platform::Cell> snapshot() {
    std::vector<platform::Cell> v;
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 80; ++c) v.push_back(d().at(r, c));
    return v;
  }
};

TEST_F(Toolkit, OutputIsClippedToTheArea) {
  // Screen rows 5 and 6, columns 10 to 15. From area column 3 only abc fits before the edge; from
  // column -2 the x and y fall outside and z lands in screen column 10; area row 2 does not exist,
  // so nothing is written there.
  zScreenArea a(5, 10, 2, 6, kDouble);
  a.rowcol(0, 3);
  a.puts("abcdefgh");
  a.rowcol(1, -2);
  a.puts("xyz");
  a.rowcol(2, 0);
  a.puts("below");
  EXPECT_EQ(text(5, 9, 8), "    abc ");
  EXPECT_EQ(text(6, 9, 3), " z ");
  EXPECT_EQ(text(7, 10, 5), "     ");
  EXPECT_EQ(attr(5, 13), 0x1Fu);
  a.rowcol(0, 0);
  a.hilite();
  a.printf("%02d", 7);
  EXPECT_EQ(text(5, 10, 2), "07");
  EXPECT_EQ(attr(5, 10), 0x4Eu);
  a.rowcol(0, 4);
  // Starts at screen column 14, so only columns 14 and 15 of the five asked for are changed.
  a.chat(5, 0x70);
  EXPECT_EQ(attr(5, 15), 0x70u);
  EXPECT_EQ(attr(5, 16), 0x07u) << "chat stops at the area's edge";
}

TEST_F(Toolkit, FramesUseCodePage437LineCharacters) {
  zScreenArea a(0, 0, 25, 80, kDouble);
  a.box(0, 2, 3, 3, 4);
  EXPECT_EQ(text(2, 3, 4), "\xC9\xCD\xCD\xBB");
  EXPECT_EQ(text(3, 3, 4), "\xBA  \xBA");
  EXPECT_EQ(text(4, 3, 4), "\xC8\xCD\xCD\xBC");
  scr::frame(1, 10, 10, 3, 3, 0x17);
  EXPECT_EQ(text(10, 10, 3), "\xDA\xC4\xBF");
  EXPECT_EQ(text(11, 10, 3), "\xB3 \xB3");
  EXPECT_EQ(text(12, 10, 3), "\xC0\xC4\xD9");
  EXPECT_EQ(attr(12, 12), 0x17u);
}

TEST_F(Toolkit, SaveUnderRestoresExactlyTheWindowAndItsShadow) {
  paint_background();
  auto before = snapshot();
  {
    // The window takes rows 5 to 8 and columns 10 to 21. Its shadow takes row 9 from column 12 to
    // 23, and columns 22 and 23 on rows 6 to 9.
    zBox box(5, 10, 4, 12, kWarn);
    // The shadow keeps the characters and darkens them.
    EXPECT_EQ(d().at(9, 12).ch, before[9 * 80 + 12].ch);
    EXPECT_EQ(attr(9, 12), 0x08u);
    EXPECT_EQ(attr(9, 23), 0x08u);
    EXPECT_NE(attr(9, 11), 0x08u) << "the shadow starts two columns right";
    EXPECT_EQ(attr(6, 22), 0x08u);
    EXPECT_EQ(attr(6, 23), 0x08u);
    EXPECT_NE(attr(5, 22), 0x08u) << "the shadow starts one row down";
    EXPECT_NE(attr(9, 24), 0x08u);
    EXPECT_EQ(text(5, 10, 12), "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
    // Cells outside the window and its shadow may change meanwhile and
    // keep their new content.
    d().put(5, 22, '#', 0x44);
    // This cell and (5, 22) are inside the rectangle around window and shadow but belong to
    // neither, so restoring that whole rectangle would wipe out the # marks.
    d().put(9, 10, '#', 0x44);
  }
  auto after = snapshot();
  before[5 * 80 + 22] = {'#', 0x44};
  before[9 * 80 + 10] = {'#', 0x44};
  EXPECT_TRUE(after == before);
}

TEST_F(Toolkit, BoxOutputIsInsideTheFrameAndTitleIsCentred) {
  zBox box(6, 20, 9, 38, kWarn);
  // Positions count inside the frame: row 6 + 1 + 1 = 8 and column 20 + 1 + 3 = 24.
  box.rowcol(1, 3);
  box.puts("U P L O A D");
  EXPECT_EQ(text(8, 24, 11), "U P L O A D");
  box.title(" HELP ");
  // The inner width is 36, so the six characters start at column 21 + (36 - 6) / 2 = 36.
  EXPECT_EQ(text(6, 36, 6), " HELP ");
  EXPECT_EQ(d().at(6, 35).ch, 0xC4);
}

TEST_F(Toolkit, NoticeIsSizedToItsLines) {
  zNotice n(8, 20, kWarn, "Line one\nA longer second line", 0);
  // Frame: two lines + 2 rows, longest line + 4 columns.
  EXPECT_EQ(d().at(8, 20).ch, 0xDA);
  EXPECT_EQ(d().at(8, 43).ch, 0xBF);
  EXPECT_EQ(d().at(11, 20).ch, 0xC0);
  EXPECT_EQ(d().at(11, 43).ch, 0xD9);
  EXPECT_EQ(text(9, 21, 22), " Line one             ");
  EXPECT_EQ(text(10, 21, 22), " A longer second line ");
  EXPECT_EQ(attr(10, 22), 0x5Fu);
}

TEST_F(Toolkit, NoticeWaitEndsOnKeyPressOrTimer) {
  zNotice n(8, 20, kWarn, "x", 0);
  term.mouse(platform::M_MOVE, 3, 3);
  term.mouse(platform::M_LEFT_RELEASE, 3, 3);
  term.mouse(platform::M_RIGHT_PRESS, 3, 3);
  EXPECT_EQ(n.wait(), platform::EV_MOUSE);
  term.key('q');
  // Had the move or the release ended the first wait, the right press would still be queued and
  // this wait would return EV_MOUSE.
  EXPECT_EQ(n.wait(), platform::EV_KEY);
  zEQ.set_timer(18);
  term.pause(5000);
  EXPECT_EQ(n.wait(), platform::EV_TIMER);
  EXPECT_NEAR(static_cast<double>(fclock.now_), 989, 2) << "18 ticks of 1/18.2 s";
}

TEST_F(Toolkit, DecisionShowsButtonsAndAnswers) {
  struct Case {
    int kind, code, row, col;
    bool yes;
  };
  // Box at (8, 25), text of two lines: buttons on screen row 8 + 1 + 3.
  const Case cases[] = {
      {platform::EV_KEY, 0x1C0D, 0, 0, true},  {platform::EV_KEY, 0x1559, 0, 0, true},  // Y
      {platform::EV_KEY, 0x1579, 0, 0, true},                                           // y
      {platform::EV_KEY, 0x314E, 0, 0, false},                                          // N
      {platform::EV_KEY, 0x011B, 0, 0, false}, {platform::EV_MOUSE, platform::M_RIGHT_PRESS, 1, 1, false},
      {platform::EV_BREAK, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    zDecision dec(8, 25, "Data changed,\nQuit without saving?", kWarn, 0);
    platform::Event e;
    e.kind = c.kind;
    e.code = c.code;
    e.row = c.row;
    e.col = c.col;
    term.script.push_back({false, 0, e});
    EXPECT_EQ(dec.choice(), c.yes) << std::hex << c.code;
  }
  zDecision dec(8, 25, "Data changed,\nQuit without saving?", kWarn, 0);
  // 2 lines + blank + buttons + frame = 6 rows; width 22 + 2.
  EXPECT_EQ(d().at(13, 25).ch, 0xC0);
  EXPECT_EQ(d().at(8, 48).ch, 0xBF);
  // Offsets found in this string count from column 26, the first inside the frame, so 26 is added
  // to get screen columns.
  std::string buttons = text(12, 26, 22);
  size_t ok = buttons.find(" OK ");
  size_t cancel = buttons.find(" CANCEL ");
  ASSERT_NE(ok, std::string::npos);
  ASSERT_NE(cancel, std::string::npos);
  EXPECT_EQ(attr(12, 26 + int(ok)), 0x5Eu);
  // A click on CANCEL says no; a click on OK yes; clicks elsewhere are
  // passed over.
  term.mouse(platform::M_LEFT_PRESS, 9, 30);
  term.mouse(platform::M_LEFT_PRESS, 12, 26 + int(cancel) + 2);
  EXPECT_FALSE(dec.choice());
  term.mouse(platform::M_MOVE, 12, 26 + int(ok) + 1);
  term.mouse(platform::M_LEFT_PRESS, 12, 26 + int(ok) + 1);
  EXPECT_TRUE(dec.choice());
}

TEST_F(Toolkit, EventQueueDropsUnaskedKindsAndTracksButtons) {
  term.key('a');
  term.mouse(platform::M_LEFT_PRESS, 2, 2);
  term.key('b');
  zEvent ev;
  ASSERT_TRUE(zEQ.get(ev, platform::EV_MOUSE));
  EXPECT_EQ(ev.code, platform::M_LEFT_PRESS);
  EXPECT_EQ(zEQ.buttons(), platform::BTN_LEFT);
  ASSERT_TRUE(zEQ.get(ev, platform::EV_KEY));
  EXPECT_EQ(ev.code, 'b');
  term.mouse(platform::M_RIGHT_PRESS, 2, 2);
  term.mouse(platform::M_LEFT_RELEASE, 2, 2);
  zEQ.get(ev);
  zEQ.get(ev);
  // Left was still down from the first press; its release leaves only the right button set.
  EXPECT_EQ(zEQ.buttons(), platform::BTN_RIGHT);
  // A poll finds nothing and returns at once.
  EXPECT_FALSE(zEQ.get(ev, platform::EV_ANY, false));
  EXPECT_EQ(ev.kind, 0);
  // unget puts an event first.
  zEvent k;
  k.kind = platform::EV_KEY;
  k.code = key::F1;
  zEQ.unget(k);
  ASSERT_TRUE(zEQ.get(ev, platform::EV_ANY, false));
  EXPECT_EQ(ev.code, key::F1);
}

TEST_F(Toolkit, NewTimerReplacesOneAlreadyDueButNotRead) {
  zEvent ev;
  zEvent a;
  a.kind = platform::EV_KEY;
  a.code = 'a';
  // A key waiting while the timer falls due: the key is read first.
  zEQ.set_timer(1);
  zEQ.post(a);
  // 100 ms is past the one tick of about 55 ms, so the timer is due while the key is still first
  // in line.
  fclock.advance(100);
  term.key('b');
  ASSERT_TRUE(zEQ.get(ev));
  ASSERT_EQ(ev.kind, platform::EV_KEY) << "the key came first";
  zEQ.set_timer(0);
  ASSERT_TRUE(zEQ.get(ev));
  EXPECT_EQ(ev.code, 'b') << "the cancelled timer's event is gone";
  zEQ.set_timer(2);
  zEQ.post(a);
  fclock.advance(100);
  zEQ.get(ev);
  zEQ.set_timer(5);
  EXPECT_FALSE(zEQ.get(ev, platform::EV_ANY, false)) << "the new timer is not due yet";
  term.pause(1000);
  ASSERT_TRUE(zEQ.get(ev));
  EXPECT_EQ(ev.kind, platform::EV_TIMER);
  // Two advances of 100 ms, then five ticks of 1/18.2 s, which is 274.7 ms and rounds to 275.
  EXPECT_EQ(fclock.now_, 200 + 275);
}

TEST_F(Toolkit, WaitingBlocksWithTheTimeToTheNextClockEvent) {
  zEvent ev;
  term.key('a');
  zEQ.get(ev);
  // timeouts holds the limit in milliseconds of each wait on the terminal; -1 means none.
  EXPECT_EQ(term.timeouts.back(), -1) << "idle without timers: wait without limit";
  EXPECT_GE(term.flushes, 1) << "the display is shown before waiting";
  fclock.now_ = 400;
  zEQ.set_timer(10);  // 549 ms
  term.key('b');
  zEQ.get(ev);
  EXPECT_EQ(term.timeouts.back(), 549);
  zEQ.set_timer(0);
  {
    zRTClock clock(0, 70, 0x3E);
    term.key('c');
    zEQ.get(ev);
    // Time still stands at 400 ms, so 1000 - 400 = 600 remain.
    EXPECT_EQ(term.timeouts.back(), 600) << "the clock wakes at the next whole second";
  }
  term.key('d');
  zEQ.get(ev);
  // The clock is gone with its scope and no longer limits the wait.
  EXPECT_EQ(term.timeouts.back(), -1);
}

TEST_F(Toolkit, ClockShowsTimeOfDayAndIsRenewedEachSecond) {
  fclock.base_s_ = 9 * 3600 + 5 * 60 + 58;
  zRTClock clock(0, 70, 0x3E);
  EXPECT_EQ(text(0, 70, 8), " 9:05:58");
  EXPECT_EQ(attr(0, 70), 0x3Eu);
  // From 9:05:58 the pause leads to half a second past 9:06:00, shown as whole seconds; the key
  // only ends the get.
  term.pause(2500);
  term.key('x');
  zEvent ev;
  zEQ.get(ev);
  EXPECT_EQ(text(0, 70, 8), " 9:06:00");
}

TEST_F(Toolkit, ScrollbarDrawsArrowsTrackAndThumb) {
  const unsigned char atr[6] = {0, 0x71, 0x7F, 0x3E, 0x7F, 0};
  // Twelve rows, 12 to 23: an arrow at each end and ten track rows, 13 to 22, for thumb values 0
  // to 100.
  zScrollbar bar({12, 79, 12, atr}, true);
  EXPECT_EQ(d().at(12, 79).ch, 0x18);
  EXPECT_EQ(d().at(23, 79).ch, 0x19);
  EXPECT_EQ(d().at(13, 79).ch, 0xDB);
  EXPECT_EQ(d().at(14, 79).ch, 0xB0);
  bar.set(100);
  EXPECT_EQ(d().at(22, 79).ch, 0xDB);
  EXPECT_EQ(d().at(13, 79).ch, 0xB0);
  bar.set(50);
  EXPECT_EQ(d().at(18, 79).ch, 0xDB);
  auto ev = mouse_event;
  EXPECT_EQ(bar.process_event(ev(platform::M_LEFT_PRESS, 12, 79)), zScrollbar::STEP_UP);
  EXPECT_EQ(bar.process_event(ev(platform::M_LEFT_PRESS, 23, 79)), zScrollbar::STEP_DOWN);
  EXPECT_EQ(bar.process_event(ev(platform::M_LEFT_PRESS, 13, 79)), zScrollbar::JUMP + 0);
  EXPECT_EQ(bar.process_event(ev(platform::M_LEFT_PRESS, 18, 79)), zScrollbar::JUMP + 50);
  EXPECT_EQ(bar.process_event(ev(platform::M_LEFT_PRESS, 22, 79)), zScrollbar::JUMP + 100);
  EXPECT_EQ(bar.process_event(ev(platform::M_LEFT_PRESS, 18, 78)), -4);
  EXPECT_EQ(bar.process_event(ev(platform::M_MOVE, 18, 79)), -4) << "no button held";
  // A right press gives -2 even far from the bar, unlike the -4 for events the bar does not use.
  EXPECT_EQ(bar.process_event(ev(platform::M_RIGHT_PRESS, 3, 3)), -2);
  zEvent k;
  k.kind = platform::EV_KEY;
  k.code = key::Up;
  EXPECT_EQ(bar.process_event(k), -4);
  // Where a click puts the thumb, the thumb is drawn.
  for (int row = 13; row <= 22; ++row) {
    // Turning a row into a value and a value into a row must agree on all ten track rows; row 18,
    // for example, gives 50, and 50 is drawn at row 18.
    bar.set(bar.process_event(ev(platform::M_LEFT_PRESS, row, 79)) - zScrollbar::JUMP);
    EXPECT_EQ(d().at(row, 79).ch, 0xDB) << row;
  }
}

// Handlers answer with a number that raise passes on; 3 is also the answer when none is installed.
int answer_retry(int, int, int) { return 1; }
int answer_fail(int, int, int) { return 3; }

TEST(CriticalErrorHandler, NewestHandlerAnswersUntilRemoved) {
  EXPECT_EQ(zCEHandler::raise('A', 0, 2), 3) << "no handler: the operation fails";
  zCEHandler outer(answer_retry);
  EXPECT_EQ(zCEHandler::raise('A', 0, 2), 1);
  {
    zCEHandler inner(answer_fail);
    EXPECT_EQ(zCEHandler::raise('A', 0, 2), 3);
    inner.previous();
    EXPECT_EQ(zCEHandler::raise('A', 0, 2), 1);
  }
  // inner was removed by previous() before its scope ended, and the end of that scope must not
  // take outer off as well.
  EXPECT_EQ(zCEHandler::raise(0, 0, 9), 1);
  outer.previous();
  EXPECT_EQ(zCEHandler::raise(0, 0, 9), 3);
}

TEST_F(Toolkit, ButtonTakesALeftPressOnItsLabelOrItsKey) {
  zButton ok(16, 32, "OK", 0x4F, key::Enter);
  EXPECT_EQ(text(16, 32, 2), "OK");
  EXPECT_EQ(attr(16, 33), 0x4Fu);
  auto mouse = mouse_event;
  EXPECT_TRUE(ok.process_event(mouse(platform::M_LEFT_PRESS, 16, 33)));
  // The label covers columns 32 and 33, so 34 is just outside.
  EXPECT_FALSE(ok.process_event(mouse(platform::M_LEFT_PRESS, 16, 34)));
  EXPECT_FALSE(ok.process_event(mouse(platform::M_RIGHT_PRESS, 16, 32)));
  EXPECT_FALSE(ok.process_event(mouse(platform::M_LEFT_RELEASE, 16, 32)));
  zEvent k;
  k.kind = platform::EV_KEY;
  k.code = key::Enter;
  EXPECT_TRUE(ok.process_event(k));
  k.code = key::Esc;
  EXPECT_FALSE(ok.process_event(k));
  zButton cancel(16, 41, "Cancel", 0x4F);
  // k still holds Esc from the check above.
  EXPECT_FALSE(cancel.process_event(k)) << "no key given";
}

}  // namespace
