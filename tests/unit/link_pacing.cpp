// The pace of a download on a modelled 4800 bit/s line: a byte goes no
// earlier than the one before it plus the pause, the line's own rate is the
// floor, the port is drained twice a frame (before the pause that precedes
// the BCC, which the radio sees on the wire whatever the port buffers, and
// at its end), a transmitter that stops is found within half a second, and
// the thread that sends does so with precise timers.
#include <gtest/gtest.h>

#include <sys/prctl.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "line/line_model.h"
#include "link/engine.h"

using linemodel::LineSettings;
using linemodel::MicroClock;
using linemodel::ModelledLine;
using radiolink::Outcome;

namespace {

struct Quiet : radiolink::Listener {
  bool cancelled() override { return false; }
  void wait(const platform::SerialPort&, int) override { ADD_FAILURE() << "the modelled line is never watched"; }
};

std::vector<unsigned char> image() {
  std::vector<unsigned char> img(2048);
  for (int i = 0; i < 2048; ++i) img[i] = static_cast<unsigned char>(i * 13 + 7);
  return img;
}

// The bytes of a 2048-byte download: two frames of 4 + 1014 + 1 and
// 4 + 1024 + 1.
constexpr int BYTES = 2048;

TEST(Pacing, ADownloadTakesTheLinesTimeOrThePausesWhicheverIsLonger) {
  const std::vector<unsigned char> img = image();
  for (int pause : {0, 2, 5}) {
    SCOPED_TRACE(pause);
    MicroClock clock;
    ModelledLine line(clock);  // 4800 bit/s, tcdrain 4 ms late
    ASSERT_TRUE(line.open("COM1").ok());
    Quiet quiet;
    radiolink::Timing t;
    t.byte_pause_ms = pause;
    const std::int64_t t0 = clock.now_us();
    const radiolink::Result r = radiolink::Transfer(line, clock, quiet, t).download(img.data(), 1, false);
    ASSERT_TRUE(r.ok()) << radiolink::outcome_message(r.outcome) << r.detail;
    ASSERT_EQ(line.sent.size(), static_cast<std::size_t>(BYTES));

    // Byte k is handed over no earlier than byte k-1 plus the pause.
    for (std::size_t k = 1; k < line.handed_us.size(); ++k)
      ASSERT_GE(line.handed_us[k] - line.handed_us[k - 1], pause * 1000) << "byte " << k;
    // Two drains per frame: before the pause ahead of the BCC, and at its end.
    EXPECT_EQ(line.drained_us.size(), 4u);

    // Within 5 % of the line's own time or the pauses the protocol asks
    // for (before each frame, between the bytes, 50 ms before each BCC).
    const double elapsed_ms = (clock.now_us() - t0) / 1000.0;
    const double line_ms = BYTES * line.byte_us() / 1000.0;
    const double pauses_ms = (BYTES + 2) * pause + 2 * t.check_pause_ms;
    const double aim = std::max(line_ms, pauses_ms);
    EXPECT_GE(elapsed_ms, aim);
    EXPECT_LE(elapsed_ms, aim * 1.05) << "line " << line_ms << " ms, pauses " << pauses_ms << " ms";
  }
}

// The transmitter stops: in the data, the port takes no more bytes; at the
// end of a frame, the drain does not end. Either is known within half a
// second, with no more than two bytes handed over after the last that left.
TEST(Pacing, AStalledTransmitterIsFoundWithinHalfASecond) {
  const std::vector<unsigned char> img = image();
  struct Case {
    long stall_after;  // the first byte that never leaves
    Outcome outcome;
  };
  // Bytes 301 and 302 are taken and stay; 303 (image offset 299) is not
  // taken. Or 302 and 303 stay and 304 (offset 300) is not. Or the BCC of
  // frame 0 (byte 1018) stays and the drain does not end.
  const Case cases[] = {{301, Outcome::NO_RESPONSE}, {302, Outcome::SEND_ERROR}, {1018, Outcome::NO_RESPONSE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stall_after);
    MicroClock clock;
    LineSettings s;
    s.stall_after = c.stall_after;
    ModelledLine line(clock, s);
    ASSERT_TRUE(line.open("COM1").ok());
    Quiet quiet;
    const radiolink::Result r = radiolink::Transfer(line, clock, quiet).download(img.data(), 1, false);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.cause.error, platform::SerialError::TIMED_OUT);
    // From the moment the byte that never leaves should have gone on the
    // wire.
    const std::size_t k = static_cast<std::size_t>(c.stall_after);
    ASSERT_GT(line.handed_us.size(), k);
    const std::int64_t stopped = std::max(line.left_us[k - 1], line.handed_us[k]);
    EXPECT_LE(clock.now_us() - stopped, 500000 + 2 * static_cast<std::int64_t>(line.byte_us()));
    EXPECT_LE(line.sent.size(), k + 2);
  }
}

// The 50 ms before each frame's BCC lie on the wire, between the last data
// byte leaving and the BCC starting, whatever waits between the program and
// the wire: a holding register, a 16-byte FIFO, or a USB adapter's buffer
// that takes a whole frame at once.
TEST(Pacing, ThePauseBeforeTheBccIsOnTheWireBehindAnyBuffer) {
  const std::vector<unsigned char> img = image();
  constexpr std::size_t BCC[] = {4 + 0x3F6, 4 + 0x3F6 + 1 + 4 + 0x400};  // index of each frame's BCC
  for (int places : {LineSettings::HOLDING_REGISTER, LineSettings::FIFO_16, LineSettings::DEEP_BUFFER}) {
    for (int pause : {0, 2}) {
      SCOPED_TRACE(std::to_string(places) + " places, pause " + std::to_string(pause));
      MicroClock clock;
      LineSettings s;
      s.places = places;
      ModelledLine line(clock, s);
      ASSERT_TRUE(line.open("COM1").ok());
      Quiet quiet;
      radiolink::Timing t;
      t.byte_pause_ms = pause;
      const radiolink::Result r = radiolink::Transfer(line, clock, quiet, t).download(img.data(), 1, false);
      ASSERT_TRUE(r.ok()) << radiolink::outcome_message(r.outcome) << r.detail;
      ASSERT_EQ(line.sent.size(), static_cast<std::size_t>(BYTES));
      for (std::size_t k : BCC) {
        const double on_wire_us = static_cast<double>(line.left_us[k]) - line.byte_us() - line.left_us[k - 1];
        EXPECT_GE(on_wire_us, t.check_pause_ms * 1000.0) << "byte " << k;
      }
    }
  }
}

// The sleeps between the bytes are precise on the thread that sends, for
// the time of the transfer; the thread's own slack comes back after it.
TEST(Pacing, TheSendingThreadHasPreciseTimersWhileItSends) {
  struct Watch : Quiet {
    long during = -1;
    void progress(const radiolink::Progress&) override { during = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0); }
  };
  const std::vector<unsigned char> img = image();
  long before = -1, after = -1;
  Watch watch;
  std::thread sender([&] {
    prctl(PR_SET_TIMERSLACK, 50000UL, 0, 0, 0);
    before = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    MicroClock clock;
    ModelledLine line(clock);
    line.open("COM1");
    radiolink::Transfer(line, clock, watch).download(img.data(), 0, false);
    after = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
  });
  sender.join();
  EXPECT_EQ(before, 50000);
  EXPECT_EQ(watch.during, 1);
  EXPECT_EQ(after, 50000);
}

}  // namespace
