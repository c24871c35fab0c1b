// The critical-error box: its drawing, the Retry/Cancel keys, the flag a
// cancel leaves, the mapping of system errors onto its codes and the retry
// loop of a device operation.
#include <cerrno>
#include <string>

#include "dialogs/crit_err.h"
#include "page_fixture.h"
#include "ui/colors.h"
#include "ui/toolkit/zceh.h"

namespace {

// Fixture for tests that open the box over a known background. Each test queues its keys and
// snapshots first, because the handler reads them while it runs; shot() then looks at the box as
// it was, and d() at the screen left after it closed.
class CritErrTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // Something under the box that must come back.
    platform::display().clear(0x17);
    // The pattern runs diagonally through the alphabet, so neighbouring cells differ and a restore
    // shifted by one cell would show. It reaches past the box on every side, which also exposes
    // drawing outside the frame.
    for (int r = 7; r <= 15; ++r)
      for (int c = 24; c <= 55; ++c) platform::display().put(r, c, 'a' + (r + c) % 26, 0x17);
    before = platform::display();
  }
  // A chirp is recorded as two beeps, hence the halving.
  std::size_t chirps() const { return st.beeps.size() / 2; }
  platform::Display before;
};

TEST_F(CritErrTest, BoxWithoutDriveRetriesOnROnlyAndRestoresTheScreen) {
  st.snap();
  st.text("x1");
  st.key(key::Up);
  st.key(key::Enter);
  st.key(pc_key('r'));
  // Set to a nonzero value beforehand, so a Retry that cleared the flag would be noticed.
  crit_err_flag = 4;
  EXPECT_EQ(crit_err_handler(0, 0, CE_NOT_READY), 1);
  EXPECT_EQ(crit_err_flag, 4) << "Retry leaves the flag as it was";
  // x, 1, Up and Enter are the four refused keys; with the opening chirp that makes 5. The
  // lower-case r is accepted silently.
  EXPECT_EQ(chirps(), 5u) << "one chirp, then one for every key that is not R or C";
  // The box: a single-line frame over rows 8 to 13, columns 26 to 52.
  EXPECT_EQ(shot(0, 8, 26, 27), "\xDA" + std::string(25, '\xC4') + "\xBF") << "no drive text on the top line";
  EXPECT_EQ(shot(0, 13, 26, 27), "\xC0" + std::string(25, '\xC4') + "\xD9");
  EXPECT_EQ(shot(0, 9, 26, 27), "\xB3" + std::string(25, ' ') + "\xB3");
  EXPECT_EQ(shot(0, 10, 26, 27), "\xB3        Not ready        \xB3");
  EXPECT_EQ(shot(0, 11, 26, 27), "\xB3     Retry or Cancel     \xB3");
  // The text starts at column 27 with five blanks, so the R of Retry is at 32 and the C of Cancel
  // at 41; only these two letters have the highlight colour.
  EXPECT_EQ(shot_attr(0, 11, 32), warning_atr[2]);
  EXPECT_EQ(shot_attr(0, 11, 33), warning_atr[1]);
  EXPECT_EQ(shot_attr(0, 11, 41), warning_atr[2]);
  EXPECT_EQ(shot_attr(0, 11, 42), warning_atr[1]);
  EXPECT_EQ(shot_attr(0, 9, 30), warning_atr[1]);
  EXPECT_EQ(shot(0, 14, 24, 4), before.text(14, 24, 4)) << "nothing drawn outside the box";
  for (int r = 7; r <= 15; ++r) EXPECT_EQ(d().row_text(r), before.row_text(r)) << "row " << r;
  EXPECT_EQ(d().attr(10, 30), before.attr(10, 30));
}

TEST_F(CritErrTest, DriveTextJoinsTheFrameAndCancelStoresTheCode) {
  st.snap();
  st.key(pc_key('C'));
  EXPECT_EQ(crit_err_handler('A', 0, CE_WRITE_PROTECTED), 3);
  EXPECT_EQ(crit_err_flag, CE_WRITE_PROTECTED);
  // The literal is split because a hex escape takes in every hex digit that follows: joined up,
  // \xB5 would swallow the D of Drive.
  EXPECT_EQ(shot(0, 8, 26, 27),
            "\xDA\xC4\xC4\xC4\xB5"
            "Drive Error (A:)"
            "\xC6\xC4\xC4\xC4\xC4\xBF");
  EXPECT_EQ(shot(0, 10, 27, 25), "     Write protected     ");
}

TEST_F(CritErrTest, TextsOfTheCodesCentredAndUnknownCodesAreGeneralFailure) {
  struct Case {
    int code;
    const char* text;
  };
  const Case cases[] = {
      {1, "No such drive"},    {3, "Unknown command"},   {5, "Bad REQ"},          {7, "Unknown media type"},
      {9, "Out of Paper"},     {10, "Write fault"},      {11, "Read fault"},      {12, "General failure"},
      {13, "General failure"}, {255, "General failure"}, {-1, "General failure"},
  };
  for (const Case& c : cases) {
    // Drops the previous case's snapshot, so that index 0 is this case's box.
    st.shots.clear();
    st.snap();
    st.key(pc_key('c'));
    EXPECT_EQ(crit_err_handler(0, 0, c.code), 3);
    const std::string t = c.text;
    // An odd blank goes to the right: "Out of Paper" has 12 characters, so (27 - 12) / 2 = 7 and
    // the text starts at column 33, with six blanks before it and seven after inside the frame.
    const int col = 26 + (27 - static_cast<int>(t.size())) / 2;
    EXPECT_EQ(shot(0, 10, col, static_cast<int>(t.size())), t) << c.code;
    EXPECT_EQ(shot(0, 10, col - 1, 1), " ") << c.code;
    // The flag keeps the code as passed, even one such as 255 that is only shown as a general
    // failure.
    EXPECT_EQ(crit_err_flag, c.code);
  }
}

TEST(CritErrCode, SystemErrorsMapOntoTheBoxOrPlainMessages) {
  struct Case {
    int err;
    bool writing;
    int code;
  };
  const Case cases[] = {
      {ENOSPC, true, CE_WRITE_FAULT},
      {EIO, true, CE_WRITE_FAULT},
      {EDQUOT, true, CE_WRITE_FAULT},
      {EIO, false, CE_READ_FAULT},
      {ENOSPC, false, CE_READ_FAULT},
      {EROFS, true, CE_WRITE_PROTECTED},
      {EROFS, false, CE_WRITE_PROTECTED},
      {ENXIO, true, CE_NOT_READY},
      {ENODEV, false, CE_NOT_READY},
      {ENOMEDIUM, true, CE_NOT_READY},
      {ENOENT, true, -1},
      {EACCES, true, -1},
      {EPERM, false, -1},
      {EISDIR, true, -1},
      {0, true, -1},
  };
  // A result of -1 means the error gets no box, and the caller receives it at once.
  for (const Case& c : cases) EXPECT_EQ(crit_err_code(c.err, c.writing), c.code) << c.err << " " << c.writing;
  EXPECT_EQ(crit_err_code(ENOSPC), CE_WRITE_FAULT) << "a file or printer operation writes unless told";
}

TEST_F(CritErrTest, RetryRunsTheOperationAgainUntilCancelled) {
  zCEHandler handler(crit_err_handler);
  int calls = 0;
  st.key(pc_key('r'));
  st.key(pc_key('c'));
  EXPECT_EQ(crit_err_retry(true,
                           [&] {
                             ++calls;
                             return ENOSPC;
                           }),
            ENOSPC);
  EXPECT_EQ(calls, 2) << "failed, retried, failed, cancelled";
  EXPECT_EQ(crit_err_flag, CE_WRITE_FAULT);

  crit_err_flag = 0;
  calls = 0;
  st.key(pc_key('r'));
  // The first call returns EIO and the second 0, so one r is enough and the flag stays 0.
  EXPECT_EQ(crit_err_retry(false, [&] { return ++calls < 2 ? EIO : 0; }), 0) << "mended, then done";
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(crit_err_flag, 0);

  calls = 0;
  EXPECT_EQ(crit_err_retry(true,
                           [&] {
                             ++calls;
                             return EACCES;
                           }),
            EACCES)
      << "no box for a plain cause";
  EXPECT_EQ(calls, 1);
  // No key was queued for the EACCES run, and none is left over from the earlier ones.
  EXPECT_TRUE(st.exhausted());
}

}  // namespace
