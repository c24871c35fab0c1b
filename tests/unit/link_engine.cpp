// The transfer engine on a scripted port and a fake clock: the bytes of
// every frame, what is skipped, how each failure ends, Esc at each wait and
// the progress figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "link/engine.h"
#include "support/scripted.h"

using platform::SerialError;
using platform::SerialStatus;
using radiolink::Outcome;
using radiolink::Progress;
using Bytes = std::vector<unsigned char>;

namespace {

// The listener of a test: records what the engine reports, and answers the
// cancel question from a function of the number of times it was asked.
struct Recorder : radiolink::Listener {
  std::function<bool(int)> cancel_at = [](int) { return false; };
  int asked = 0;
  std::vector<Progress> shown;
  std::vector<std::size_t> header_at;  // progress reports before each header
  bool cancelled() override { return cancel_at(++asked); }
  void wait(const platform::SerialPort&, int) override { ADD_FAILURE() << "a fake port is never watched"; }
  void upload_step(radiolink::UploadStep s, int, unsigned char) override {
    if (s == radiolink::UploadStep::HEADER) header_at.push_back(shown.size());
  }
  void progress(const Progress& p) override { shown.push_back(p); }
};

// An image whose bytes differ from their neighbours, with the bytes that
// must never leave the program marked.
Bytes test_image() {
  Bytes img(2048);
  for (int i = 0; i < 2048; ++i) {
    img[i] = static_cast<unsigned char>((i * 7 + 3) ^ (i >> 8));
    if (img[i] == 0xEE) img[i] = 0xED;
  }
  for (int i = 0x3F6; i < 0x400; ++i) img[i] = 0xEE;
  return img;
}

// A frame as a radio sends or expects it, built here byte by byte.
Bytes frame(unsigned char header, unsigned length, unsigned char block, const Bytes& data) {
  Bytes f;
  f.reserve(data.size() + 5);
  f.push_back(header);
  f.push_back(static_cast<unsigned char>(length >> 8));
  f.push_back(static_cast<unsigned char>(length));
  f.push_back(block);
  for (unsigned char b : data) f.push_back(b);
  unsigned sum = 0;
  for (unsigned char b : f) sum += b;
  f.push_back(static_cast<unsigned char>(sum));
  return f;
}

Bytes slice(const Bytes& b, int from, int to) { return Bytes(b.begin() + from, b.begin() + to); }

class Engine : public ::testing::Test {
 protected:
  void SetUp() override {
    port.clock = &clock;
    ASSERT_TRUE(port.open("/dev/ttyS0").ok());
  }
  radiolink::Transfer transfer() { return radiolink::Transfer(port, clock, rec, timing); }
  // What a radio with this memory sends: its frames, each followed by the
  // byte it answers our 06h with.
  void play_radio(const Bytes& mem, int mem_size) {
    port.play(frame(mem_size ? 0x20 : 0x22, 0x0402, 0, slice(mem, 0, 1024)));
    port.play({0x06});
    if (mem_size) {
      port.play(frame(0x20, 0x0402, 1, slice(mem, 1024, 2048)));
      port.play({0x06});
    }
  }
  FakeClock clock;
  platform::FakeSerialPort port;
  Recorder rec;
  radiolink::Timing timing;
};

TEST_F(Engine, DownloadSendsTheFramesOfEachMemorySize) {
  const Bytes img = test_image();
  struct Case {
    int mem_size;
    bool def_cal;
    unsigned char header;
  };
  const Case cases[] = {{0, false, 0x27}, {0, true, 0x2F}, {1, false, 0x25}, {1, true, 0x2D}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mem_size " << c.mem_size << " def_cal " << c.def_cal);
    port.sent.clear();
    port.play({0x06});
    if (c.mem_size) port.play({0x06});
    const std::int64_t t0 = clock.now_ms();
    const int drains_before = port.drains;
    radiolink::Result r = transfer().download(img.data(), c.mem_size, c.def_cal);
    EXPECT_TRUE(r.ok()) << radiolink::outcome_message(r.outcome);

    Bytes want = frame(c.header, 0x03F8, 0, slice(img, 0, 0x3F6));
    if (c.mem_size) {
      Bytes second = frame(c.header, 0x0402, 1, slice(img, 0x400, 0x800));
      want.insert(want.end(), second.begin(), second.end());
    }
    EXPECT_EQ(port.sent, want);
    EXPECT_EQ(std::count(port.sent.begin(), port.sent.end(), 0xEE), 0) << "3F6h..3FFh never leave";
    // To the last BCC: a pause before every frame and between two bytes,
    // 50 ms more before each BCC; and each frame drained twice, before the
    // pause ahead of its BCC and before the wait for its 06h.
    const int frames = c.mem_size ? 2 : 1;
    EXPECT_EQ(clock.now_ms() - t0,
              static_cast<std::int64_t>(want.size() + frames - 1) * timing.byte_pause_ms + frames * 50);
    EXPECT_EQ(port.drains - drains_before, 2 * frames);
  }
}

TEST_F(Engine, UploadTakesOneOrTwoFramesAndAnswersEach) {
  const Bytes mem = test_image();
  for (int mem_size : {0, 1}) {
    SCOPED_TRACE(mem_size);
    port.sent.clear();
    play_radio(mem, mem_size);
    radiolink::UploadResult up = transfer().upload();
    ASSERT_TRUE(up.ok()) << radiolink::outcome_message(up.outcome) << " " << up.detail;
    EXPECT_EQ(up.mem_size, mem_size);
    EXPECT_EQ(up.copy_size, mem_size ? 2048 : 1024);
    EXPECT_EQ(Bytes(up.data.begin(), up.data.begin() + up.copy_size), slice(mem, 0, up.copy_size));
    EXPECT_EQ(port.sent, Bytes(mem_size ? 2 : 1, 0x06));
    EXPECT_TRUE(port.script_done());
  }
  EXPECT_EQ(port.flushes, 2);  // what came before the operator's Space is gone
}

TEST_F(Engine, UploadSkipsWhateverComesBeforeTheHeader) {
  const Bytes mem = test_image();
  port.play({0x00, 0x15, 0x3F, 0xFF, 0x06, 0x10});
  port.play_error({SerialError::LINE_ERROR, 0});
  port.play_silence(40);  // 20 s without a byte: no limit while the operator gets ready
  port.play({0x1F, 0x30});
  play_radio(mem, 1);
  radiolink::UploadResult up = transfer().upload();
  ASSERT_TRUE(up.ok()) << up.detail;
  EXPECT_EQ(Bytes(up.data.begin(), up.data.end()), mem);
  EXPECT_EQ(up.header, 0x20);
}

// Each frame must follow from the first: block 0, then block 1 with the same
// memory size in its header. Anything else would put bytes from nowhere, or
// the radio's bytes in the wrong half, into the image.
TEST_F(Engine, FramesOutOfOrderAreACommunicationError) {
  const Bytes mem = test_image();
  const Bytes low = slice(mem, 0, 1024), high = slice(mem, 1024, 2048);
  struct Case {
    const char* name;
    std::vector<Bytes> frames;  // each answered by the radio's byte after our 06h
    int frame;                  // the frame found wrong
  };
  const Case cases[] = {
      {"a first frame numbered 5", {frame(0x20, 0x0402, 5, low)}, 0},
      {"a first frame numbered FFh", {frame(0x22, 0x0402, 0xFF, low)}, 0},
      {"block 1 first", {frame(0x22, 0x0402, 1, low)}, 0},
      {"a second frame numbered 0", {frame(0x20, 0x0402, 0, low), frame(0x20, 0x0402, 0, high)}, 1},
      {"a second frame numbered 2", {frame(0x20, 0x0402, 0, low), frame(0x20, 0x0402, 2, high)}, 1},
      {"a 2048-byte header, then a 1024-byte one", {frame(0x20, 0x0402, 0, low), frame(0x22, 0x0402, 1, high)}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::FakeSerialPort p;
    p.clock = &clock;
    ASSERT_TRUE(p.open("COM1").ok());
    for (const Bytes& f : c.frames) {
      p.play(f);
      p.play({0x06});
    }
    radiolink::UploadResult up = radiolink::Transfer(p, clock, rec, timing).upload();
    EXPECT_EQ(up.outcome, Outcome::COMM_ERROR);
    EXPECT_STREQ(radiolink::outcome_message(up.outcome), "Communication Error");
    EXPECT_EQ(up.cause.error, SerialError::NONE) << "the line was fine; the radio broke the protocol";
    EXPECT_EQ(up.frame, c.frame);
    EXPECT_FALSE(up.detail.empty());
    EXPECT_EQ(p.sent, Bytes(static_cast<std::size_t>(c.frame), 0x06)) << "only the good first frame is answered";
  }
}

// Without a screen nobody may be there to press Esc: a header that does not
// come within its time ends the upload, for the first frame as for the second.
TEST_F(Engine, AHeaderWaitWithALimitGivesUp) {
  const Bytes mem = test_image();
  timing.header_wait_ms = 3000;
  for (int frames_before : {0, 1}) {
    SCOPED_TRACE(frames_before);
    platform::FakeSerialPort p;
    p.clock = &clock;
    ASSERT_TRUE(p.open("COM1").ok());
    if (frames_before) {
      p.play(frame(0x20, 0x0402, 0, slice(mem, 0, 1024)));
      p.play({0x06});
    }
    p.play({0x15, 0x00});  // what is no header does not count
    const std::int64_t t0 = clock.now_ms();
    radiolink::UploadResult up = radiolink::Transfer(p, clock, rec, timing).upload();
    EXPECT_EQ(up.outcome, Outcome::NO_FRAME);
    EXPECT_EQ(up.frame, frames_before);
    EXPECT_NE(up.detail.find(frames_before ? "fell silent after the first frame" : "no frame came"), std::string::npos)
        << up.detail;
    const std::int64_t waited = clock.now_ms() - t0 - timing.flush_ms - (frames_before ? timing.check_pause_ms : 0);
    EXPECT_GE(waited, 3000);
    EXPECT_LE(waited, 3000 + (frames_before ? timing.echo_ms : 0));
  }
  // Without a limit the wait goes on (the screen's Esc ends it).
  timing.header_wait_ms = 0;
  port.play_silence(100);
  play_radio(mem, 0);
  EXPECT_TRUE(transfer().upload().ok());
}

TEST_F(Engine, EachUploadFailureEndsWithItsMessageAndCause) {
  const Bytes mem = test_image();
  const Bytes good = frame(0x22, 0x0402, 0, slice(mem, 0, 1024));
  Bytes bad_bcc = good;
  bad_bcc.back() ^= 0x5A;
  const SerialStatus hangup{SerialError::NO_DEVICE, EIO};
  const SerialStatus silence{SerialError::TIMED_OUT, 0};
  struct Case {
    const char* name;
    Bytes before;       // bytes that arrive
    SerialStatus then;  // and what every receive answers after them
    Outcome outcome;
    const char* message;
    SerialError cause;
    int offset;
  };
  const Case cases[] = {
      {"silence after the header", slice(good, 0, 1), silence, Outcome::COMM_ERROR, "Communication Error",
       SerialError::TIMED_OUT, -1},
      {"hang-up in the block number", slice(good, 0, 3), hangup, Outcome::COMM_ERROR, "Communication Error",
       SerialError::NO_DEVICE, -1},
      {"silence after 100 data bytes", slice(good, 0, 104), silence, Outcome::DATA_TIMEOUT, "     Timeout 2",
       SerialError::TIMED_OUT, 100},
      {"hang-up in the data", slice(good, 0, 500), hangup, Outcome::DATA_TIMEOUT, "     Timeout 2",
       SerialError::NO_DEVICE, 496},
      {"silence before the BCC", slice(good, 0, 1028), silence, Outcome::BCC_TIMEOUT, "     Timeout 4",
       SerialError::TIMED_OUT, -1},
      {"a wrong BCC", bad_bcc, silence, Outcome::BCC_ERROR, "    BCC Error", SerialError::NONE, -1},
      {"the line gone before any header",
       {},
       hangup,
       Outcome::COMM_ERROR,
       "Communication Error",
       SerialError::NO_DEVICE,
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::FakeSerialPort p;
    p.clock = &clock;
    ASSERT_TRUE(p.open("COM1").ok());
    p.play(c.before);
    p.after_script = c.then;
    radiolink::UploadResult up = radiolink::Transfer(p, clock, rec, timing).upload();
    EXPECT_EQ(up.outcome, c.outcome);
    EXPECT_STREQ(radiolink::outcome_message(up.outcome), c.message);
    EXPECT_EQ(up.cause.error, c.cause);
    EXPECT_EQ(up.offset, c.offset);
    EXPECT_TRUE(p.sent.empty()) << "no 06h to a frame that failed";
    if (!c.before.empty()) {
      EXPECT_EQ(up.mem_size, 0) << "the header's memory size stays known";
    }
  }
}

TEST_F(Engine, EachDownloadFailureEndsWithItsMessage) {
  const Bytes img = test_image();
  const SerialStatus stuck{SerialError::TIMED_OUT, 0};
  struct Case {
    const char* name;
    std::size_t budget;  // bytes that go before the transmitter fails
    Outcome outcome;
    const char* message;
    int offset;
  };
  const Case cases[] = {
      {"the header", 0, Outcome::SEND_ERROR, "   Communication Error  ", -1},
      {"the block number", 3, Outcome::SEND_ERROR, "   Communication Error  ", -1},
      {"an even data byte", 4 + 10, Outcome::SEND_ERROR, "   Communication Error  ", 10},
      {"an odd data byte", 4 + 11, Outcome::NO_RESPONSE, " No response from radio ", 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    port.sent.clear();
    port.send_failure = stuck;
    port.send_budget = c.budget;
    radiolink::Result r = transfer().download(img.data(), 1, false);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_STREQ(radiolink::outcome_message(r.outcome), c.message);
    EXPECT_EQ(r.cause.error, SerialError::TIMED_OUT);
    EXPECT_EQ(r.offset, c.offset);
    EXPECT_EQ(port.sent.size(), c.budget) << "nothing more goes after a failure";
  }
}

TEST_F(Engine, ARadioThatNeverAnswersIsGivenUpAfterThirtyAttempts) {
  const Bytes img = test_image();
  // Bytes that are not 06h use up attempts as silence does.
  port.play({0x15, 0x00, 0x86});
  port.play_error({SerialError::LINE_ERROR, 0});
  const std::int64_t t0 = clock.now_ms();
  radiolink::Result r = transfer().download(img.data(), 0, false);
  EXPECT_EQ(r.outcome, Outcome::NO_RESPONSE);
  EXPECT_STREQ(radiolink::outcome_message(r.outcome), " No response from radio ");
  EXPECT_EQ(port.sent.size(), 4u + 0x3F6 + 1) << "the one frame and nothing after it";
  const std::int64_t waited = clock.now_ms() - t0 - static_cast<std::int64_t>(port.sent.size()) * 2 - 50;
  EXPECT_EQ(waited, 26 * 500) << "26 silent attempts of 0.5 s after the four that got a byte";
}

TEST_F(Engine, EscEndsEveryWaitButTheOneForTheRadiosLastByte) {
  const Bytes mem = test_image();
  // Upload of a 1024-byte radio, asked once per byte awaited: 1 the header,
  // 2-4 length and block, 5-1028 data, 1029 the BCC, 1030 the byte after
  // our 06h.
  struct Case {
    int at;
    Outcome outcome;
    std::size_t sent;
  };
  const Case cases[] = {{1, Outcome::CANCELLED, 0},
                        {3, Outcome::CANCELLED, 0},
                        {700, Outcome::CANCELLED, 0},
                        {1029, Outcome::CANCELLED, 0},
                        {1030, Outcome::DONE, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    platform::FakeSerialPort p;
    p.clock = &clock;
    ASSERT_TRUE(p.open("COM1").ok());
    p.play(frame(0x22, 0x0402, 0, slice(mem, 0, 1024)));
    p.play({0x06});
    Recorder r;
    r.cancel_at = [&c](int n) { return n == c.at; };
    radiolink::UploadResult up = radiolink::Transfer(p, clock, r, timing).upload();
    EXPECT_EQ(up.outcome, c.outcome);
    EXPECT_EQ(p.sent.size(), c.sent);
  }
}

// A download is stopped between any two bytes, and says whether anything
// went: once a byte went, the radio may hold part of the new memory.
TEST_F(Engine, ADownloadStopsBetweenTwoBytesAndTellsWhetherAnyWent) {
  const Bytes img = test_image();
  constexpr std::size_t FRAME0 = 4 + 0x3F6 + 1;
  struct Case {
    const char* name;
    std::size_t stop_after;  // bytes gone when the user stops
    Outcome outcome;
  };
  const Case cases[] = {
      {"before the first byte", 0, Outcome::CANCELLED},
      {"after the header", 4, Outcome::PART_SENT},
      {"in the data", 301, Outcome::PART_SENT},
      {"waiting for the first frame's 06h", FRAME0, Outcome::PART_SENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    port.sent.clear();
    port.play_silence(3);
    rec.cancel_at = [&](int) { return port.sent.size() >= c.stop_after; };
    radiolink::Result r = transfer().download(img.data(), 1, false);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(port.sent.size(), c.stop_after) << "not one byte more";
    EXPECT_EQ(r.sent, static_cast<int>(c.stop_after));
    if (c.outcome == Outcome::PART_SENT) {
      EXPECT_STREQ(radiolink::outcome_message(r.outcome), " Radio partly programmed ");
    }
  }
  // A long pause between the bytes is no time the user must wait through.
  timing.byte_pause_ms = 1000;
  port.sent.clear();
  const std::int64_t t0 = clock.now_ms();
  rec.cancel_at = [&](int) { return clock.now_ms() >= t0 + 2500; };
  radiolink::Result r = transfer().download(img.data(), 1, false);
  EXPECT_EQ(r.outcome, Outcome::PART_SENT);
  EXPECT_LT(clock.now_ms() - t0, 2600);
  EXPECT_EQ(port.sent.size(), 2u) << "a pause before the frame and one after each of two bytes";
}

TEST_F(Engine, ProgressFiguresOfBothDirections) {
  const Bytes mem = test_image();
  auto percents = [](const std::vector<Progress>& shown) {
    std::vector<int> p;
    for (const Progress& s : shown)
      if (s.percent >= 0) p.push_back(s.percent);
    return p;
  };
  auto cells = [](const std::vector<Progress>& shown) {
    std::vector<int> c;
    for (const Progress& s : shown)
      if (s.bar_cell >= 0 && (c.empty() || c.back() != s.bar_cell)) c.push_back(s.bar_cell);
    return c;
  };
  const std::vector<int> every_cell{0, 1, 2, 3, 4, 5, 6, 7};

  for (int mem_size : {0, 1}) {
    SCOPED_TRACE(mem_size);
    rec.shown.clear();
    port.play(Bytes(mem_size ? 2 : 1, 0x06));
    ASSERT_TRUE(transfer().download(mem.data(), mem_size, false).ok());
    std::vector<int> p = percents(rec.shown);
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.front(), 1);
    EXPECT_EQ(p.back(), 100) << "the last pair shows exactly 100";
    EXPECT_TRUE(std::is_sorted(p.begin(), p.end()));
    EXPECT_EQ(cells(rec.shown).back(), 7);
  }

  rec.shown.clear();
  play_radio(mem, 1);
  ASSERT_TRUE(transfer().upload().ok());
  ASSERT_EQ(rec.header_at.size(), 2u);
  const std::vector<Progress> first(rec.shown.begin(), rec.shown.begin() + rec.header_at[1]);
  const std::vector<Progress> second(rec.shown.begin() + rec.header_at[1], rec.shown.end());
  std::vector<int> p1 = percents(first), p2 = percents(second);
  EXPECT_EQ(p1.front(), 0);
  EXPECT_LE(p1.back(), 51);
  EXPECT_GE(p2.front(), 52);
  EXPECT_EQ(p2.back(), 100);
  EXPECT_EQ(cells(rec.shown), every_cell);

  rec.shown.clear();
  play_radio(mem, 0);
  ASSERT_TRUE(transfer().upload().ok());
  EXPECT_EQ(percents(rec.shown).back(), 100);
  EXPECT_EQ(cells(rec.shown), every_cell);
}

TEST(Frames, FigureRulesAtTheirEdges) {
  struct Case {
    bool upload;
    int offset, mem_size;
    int bar_cell, percent;
  };
  const Case cases[] = {
      {true, 0, 1, 0, 0},        {true, 127, 0, 0, -1},   {true, 254, 0, 1, -1},  {true, 1008, 1, -1, 50},
      {true, 1056, 1, -1, 52},   {true, 2032, 1, 7, -1},  {true, 1016, 0, 7, -1}, {true, 1008, 0, -1, 100},
      {false, 13, 0, -1, -1},    {false, 23, 0, -1, 1},   {false, 63, 0, 0, 5},   {false, 1013, 0, -1, 100},
      {false, 2047, 1, -1, 100}, {false, 1953, 1, 7, -1}, {false, 47, 1, -1, -1}, {false, 67, 1, -1, 1},
  };
  for (const Case& c : cases) {
    Progress p = c.upload ? radiolink::upload_progress(c.offset, c.mem_size)
                          : radiolink::download_progress(c.offset, c.mem_size);
    EXPECT_EQ(p.bar_cell, c.bar_cell) << c.upload << " " << c.offset;
    EXPECT_EQ(p.percent, c.percent) << c.upload << " " << c.offset;
  }
  EXPECT_EQ(radiolink::bcc(nullptr, 0), 0);
  const unsigned char bytes[] = {0xFF, 0x02, 0x10};
  EXPECT_EQ(radiolink::bcc(bytes, 3), 0x11);
  EXPECT_EQ(radiolink::bcc(bytes, 3, 0xF0), 0x01);
}

}  // namespace
