// The Upload and Download boxes on the cell buffer over a scripted port:
// what they show where, what they leave in the program's data after
// success, refusal and failure, the port notice, the upload history and the
// memory dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "image/image.h"
#include "image/marketing.h"
#include "image/option.h"
#include "link/history.h"
#include "objects/objects.h"
#include "screen/page_fixture.h"
#include "screens/dump.h"
#include "screens/radio.h"
#include "state/settings.h"
#include "support/files.h"
#include "ui/colors.h"

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

namespace {

// Screen positions of the transfer box's inside (box at row 6, column 20).
constexpr int IN_ROW = 7, IN_COL = 21;

Bytes frame(unsigned char header, unsigned char block, const unsigned char* data, bool spoil_bcc = false) {
  Bytes f;
  f.reserve(4 + 1024 + 1);
  for (unsigned char b : {header, static_cast<unsigned char>(0x04), static_cast<unsigned char>(0x02), block})
    f.push_back(b);
  for (int i = 0; i < 1024; ++i) f.push_back(data[i]);
  unsigned sum = 0;
  for (unsigned char b : f) sum += b;
  f.push_back(static_cast<unsigned char>(spoil_bcc ? sum + 1 : sum));
  return f;
}

class Radio : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    port.clock = &fclock;
    set_radio_port(&port);
    IniSettings s;
    ASSERT_TRUE(tmp.ok());
    s.upload_history = (history_dir = tmp.path() / "history").string();
    set_settings(s);
    // The program's image before the transfer: the defaults, packed, with
    // its upper half marked.
    format(eeprom_data);
    for (int i = 1100; i < 2048; i += 7) eeprom_data[i] = 0xC3;
    std::memcpy(before, eeprom_data, sizeof before);
    std::strcpy(curr_file, "mine.k52");
    // The radio's memory: the same defaults with another serial number.
    std::memcpy(radio_mem, eeprom_data, sizeof radio_mem);
    radio_mem[0x3FC] = 0x24;
    radio_mem[0x3FF] = 0x68;
    radio_mem[0x3FE] = 0x13;
    for (int i = 1024; i < 2048; ++i) radio_mem[i] = static_cast<unsigned char>(i * 3);
  }
  void TearDown() override {
    set_radio_port(nullptr);
    set_settings(IniSettings());
    PageTest::TearDown();
  }
  // A radio read by the PC: its frames and the byte it answers each 06h with.
  void play_radio(int memory, bool spoil_first_bcc = false) {
    port.play(frame(memory == 1024 ? 0x22 : 0x20, 0, radio_mem, spoil_first_bcc));
    port.play({0x06});
    if (memory == 2048) {
      port.play(frame(0x20, 1, radio_mem + 1024));
      port.play({0x06});
    }
  }
  // Space at the instruction box; a snapshot when the box shows its result;
  // a key for the notice that follows.
  void script_upload() {
    snap();  // 0: the instruction box
    key(key::Space);
    st.pause(1);  // the per-byte Esc checks stop here
    snap();       // 1: the done mark (the 2 s pause) or a failure
    st.pause(3000);
  }
  std::vector<fs::path> kept() {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(history_dir, ec)) files.push_back(e.path());
    return files;
  }
  platform::FakeSerialPort port;
  testfiles::TempDir tmp{"tq58hist"};
  fs::path history_dir;  // inside tmp, not there until a transfer keeps a copy
  unsigned char before[IMAGE_SIZE];
  unsigned char radio_mem[IMAGE_SIZE];
};

TEST_F(Radio, UploadOfA1024ByteRadioShowsEveryStepAndTakesTheLowerHalf) {
  mem_size = 1;
  play_radio(1024);
  script_upload();
  key(key::Space);  // "Upload is completed"
  EXPECT_EQ(upload(), 0) << "cpu_chg: the signalling form stays";

  // The instruction box over the upload box.
  EXPECT_EQ(shot(0, IN_ROW + 1, IN_COL + 3, 30), "U P L O A D    F U N C T I O N");
  EXPECT_EQ(shot(0, 10, 18, 41), " Switch OFF, and while holding PTT Switch");
  EXPECT_EQ(shot(0, 11, 18, 41), " and SEL Key, switch back ON. Release PTT");
  EXPECT_EQ(shot(0, 12, 18, 40), " Switch and SEL Key, then press [SPACE].");
  EXPECT_EQ(shot_attr(0, 10, 18), menu3_atr[1]);
  // At the done mark: the texts in the highlight colour, the bar full, the
  // percentage at 100, the mark inside the spinner's parentheses.
  EXPECT_EQ(shot(1, IN_ROW + 3, IN_COL + 10, 18), " Please wait      ");
  EXPECT_EQ(shot_attr(1, IN_ROW + 3, IN_COL + 12), upload_atr[2]);
  EXPECT_EQ(shot(1, IN_ROW + 4, IN_COL + 10, 18), std::string(18, ' '));
  EXPECT_EQ(shot(1, IN_ROW + 5, IN_COL + 10, 8), std::string(8, '\xB2'));
  EXPECT_EQ(shot_attr(1, IN_ROW + 5, IN_COL + 10), upload_atr[1]);
  EXPECT_EQ(shot(1, IN_ROW + 5, IN_COL + 20, 8), "(\x02) 100%");

  EXPECT_EQ(port.sent, Bytes{0x06});
  EXPECT_EQ(port.closes, 1) << "the port is let go after the transfer";
  EXPECT_EQ(mem_size, 0);
  EXPECT_TRUE(std::equal(radio_mem, radio_mem + 1024, eeprom_data));
  EXPECT_TRUE(std::equal(before + 1024, before + 2048, eeprom_data + 1024)) << "the upper half keeps its bytes";
  EXPECT_STREQ(curr_file, "            ");
  EXPECT_STREQ(mkt.serial, "246813");
  EXPECT_EQ(data_edited, 0);
  // 43 percentages went by (0, 24, ... 1008): the spinner goes on from there.
  EXPECT_EQ(spin_char(), '-');
}

TEST_F(Radio, UploadWithUnsavedEditsAsksBeforeOverwriting) {
  struct Case {
    int answer;
    bool taken;
  };
  radio_mem[0x11] &= static_cast<unsigned char>(~0x04);  // Extend EEPROM: Yes
  for (Case c : {Case{pc_key('n'), false}, Case{key::Enter, true}}) {
    SCOPED_TRACE(c.taken);
    std::memcpy(eeprom_data, before, sizeof before);
    std::strcpy(curr_file, "mine.k52");
    data_edited = 1;
    play_radio(2048);
    script_upload();
    snap();  // 2: the question
    key(c.answer);
    if (c.taken) key(key::Space);
    EXPECT_EQ(upload(), 0);
    std::string question;
    for (int r = 0; r < 25; ++r) question += st.shots.back().row_text(r);
    EXPECT_NE(question.find("Overwrite original data"), std::string::npos) << question;
    // Declined, the edits stay unsaved and nothing of the radio's counts,
    // not even the memory size its headers told.
    EXPECT_EQ(data_edited, c.taken ? 0 : 1);
    EXPECT_EQ(mem_size, c.taken ? 1 : 0);
    if (c.taken) {
      EXPECT_TRUE(std::equal(radio_mem, radio_mem + 2048, eeprom_data));
      EXPECT_STREQ(curr_file, "            ");
    } else {
      EXPECT_TRUE(std::equal(before, before + 2048, eeprom_data));
      EXPECT_STREQ(curr_file, "mine.k52");
    }
    EXPECT_EQ(kept().size(), c.taken ? 2u : 1u) << "every upload is kept, taken over or not";
    st.shots.clear();
  }
}

TEST_F(Radio, AnUploadInTheOtherSignallingFormAsksForARebuild) {
  radio_mem[0x11] &= static_cast<unsigned char>(~0x01);                           // a sub CPU...
  radio_mem[0x10] = static_cast<unsigned char>((radio_mem[0x10] & 0xF0) | 0x01);  // ... the two-tone one
  play_radio(1024);
  script_upload();
  key(key::Space);
  EXPECT_EQ(upload(), 1);
  EXPECT_EQ(option.subcpu, 1);
}

TEST_F(Radio, AFailedUploadLeavesEverythingAsBefore) {
  mem_size = 1;
  play_radio(1024, true);
  script_upload();
  key(key::Space);  // acknowledges the message
  EXPECT_EQ(upload(), 0);
  EXPECT_EQ(shot(1, IN_ROW + 3, IN_COL + 10, 13), "    BCC Error");
  EXPECT_EQ(shot_attr(1, IN_ROW + 3, IN_COL + 14), upload_atr[2]);
  EXPECT_EQ(st.beeps.size(), 2u) << "the chirp's two tones";
  EXPECT_TRUE(port.sent.empty()) << "no 06h to a wrong BCC";
  EXPECT_TRUE(std::equal(before, before + 2048, eeprom_data));
  EXPECT_STREQ(curr_file, "mine.k52");
  EXPECT_EQ(mem_size, 1) << "not the header's 1024 bytes: the upload was not taken over";
  EXPECT_EQ(data_edited, 0);
  EXPECT_TRUE(kept().empty());
  // The box is gone.
  EXPECT_EQ(d().text(IN_ROW + 1, IN_COL + 3, 11), std::string(11, ' '));
}

TEST_F(Radio, DownloadShowsBothPromptsAndSendsThePackedImage) {
  mem_size = 0;
  port.play({0x06});
  snap();  // 0: first prompt
  key(key::Space);
  snap();  // 1: second prompt
  key(key::Space);
  st.pause(1);
  snap();  // 2: done
  st.pause(4000);
  def_cal = 1;
  data_edited = 1;
  download();
  EXPECT_EQ(shot(0, IN_ROW + 1, IN_COL + 3, 33), "D O W N L O A D   F U N C T I O N");
  EXPECT_EQ(shot(1, 10, 28, 22), " Press radio's MON Key");
  EXPECT_EQ(shot(1, 11, 28, 22), " to start Downloading.");
  EXPECT_EQ(shot(1, 12, 28, 19), " Press [SPACE] Key.");
  EXPECT_EQ(shot(2, IN_ROW + 3, IN_COL + 10, 18), " Please wait      ");
  EXPECT_EQ(shot(2, IN_ROW + 5, IN_COL + 10, 18), std::string(8, '\xB2') + "  (\x02) 100%");
  ASSERT_EQ(port.sent.size(), 4u + 0x3F6 + 1);
  EXPECT_EQ(port.sent[0], 0x2F);
  unsigned char packed[IMAGE_SIZE];
  std::memcpy(packed, eeprom_data, sizeof packed);
  format(packed);
  EXPECT_TRUE(std::equal(packed, packed + 0x3F6, port.sent.begin() + 4));
  EXPECT_EQ(data_edited, 1);
  EXPECT_STREQ(curr_file, "mine.k52");
}

// At a pause of 0 the bytes go faster than a look at the keyboard or a
// redrawn figure is worth: the keyboard is looked at every 2 ms of the
// clock, the terminal given the figures every 20 ms, not at every byte or
// every figure (on the fake clock no time passes between two bytes).
TEST_F(Radio, AtAPauseOf0TheKeyboardAndTheTerminalAreNotBusiedForEveryByte) {
  IniSettings quick = settings();
  quick.byte_pause_ms = 0;
  set_settings(quick);
  mem_size = 0;
  port.play({0x06});
  key(key::Space);
  key(key::Space);
  st.pause(1);
  st.pause(4000);
  download();
  ASSERT_EQ(port.sent.size(), 4u + 0x3F6 + 1);
  EXPECT_LT(std::count(st.timeouts.begin(), st.timeouts.end(), 0), 20) << "looks at the keyboard";
  EXPECT_LT(st.flushes, 20) << "terminal flushes";
}

TEST_F(Radio, DownloadFailureAndEscAtTheSecondPrompt) {
  // No 06h ever: 30 attempts of half a second.
  snap();
  key(key::Space);
  key(key::Space);
  st.pause(1);
  snap();  // 1: the message (the attempts pass on the port's clock)
  key(key::Space);
  const std::int64_t t0 = fclock.now_ms();
  download();
  EXPECT_GE(fclock.now_ms() - t0, 15000);
  EXPECT_EQ(shot(1, IN_ROW + 3, IN_COL + 5, 24), " No response from radio ");
  EXPECT_EQ(st.beeps.size(), 2u);

  port.sent.clear();
  key(key::Space);
  key(key::Esc);
  download();
  EXPECT_TRUE(port.sent.empty());
  EXPECT_EQ(d().text(IN_ROW + 1, IN_COL + 3, 11), std::string(11, ' '));
}

// A port on which the user presses Esc once `at` bytes have gone.
struct EscWhileSending : platform::FakeSerialPort {
  SnapTerminal* term = nullptr;
  std::size_t at = 0;
  platform::SerialStatus send(unsigned char b) override {
    platform::SerialStatus st = FakeSerialPort::send(b);
    if (sent.size() == at) {
      term->key(key::Esc);
      term->snap();           // the closing message
      term->key(key::Space);  // acknowledges it
    }
    return st;
  }
};

TEST_F(Radio, EscWhileSendingStopsBetweenTwoBytesAndSaysWhatTheRadioHolds) {
  // Esc before the first byte: the box closes, nothing went, nothing said.
  key(key::Space);
  key(key::Space);
  key(key::Esc);
  download();
  EXPECT_TRUE(port.sent.empty());
  EXPECT_TRUE(st.beeps.empty());

  // Esc in the data: not one byte more, and the radio is partly programmed.
  EscWhileSending esc;
  esc.term = &st;
  esc.at = 100;
  ASSERT_TRUE(esc.open("x").ok());
  set_radio_port(&esc);
  key(key::Space);
  key(key::Space);
  data_edited = 0;
  download();
  EXPECT_EQ(esc.sent.size(), 100u);
  ASSERT_EQ(st.shots.size(), 1u);
  EXPECT_EQ(shot(0, IN_ROW + 3, IN_COL + 5, 25), " Radio partly programmed ");
  EXPECT_EQ(shot_attr(0, IN_ROW + 3, IN_COL + 6), download_atr[2]);
  EXPECT_EQ(st.beeps.size(), 2u) << "a chirp before the message";
  EXPECT_EQ(data_edited, 0) << "a download changes nothing in the program's data";
  EXPECT_EQ(d().text(IN_ROW + 1, IN_COL + 3, 11), std::string(11, ' '));
}

TEST_F(Radio, APortThatWillNotOpenIsExplained) {
  port.next_open = {platform::SerialError::BUSY, EBUSY};
  com_port = 2;
  IniSettings s = settings();
  s.com[2] = "/dev/ttyUSB0";
  set_settings(s);
  snap();
  key(key::Space);
  EXPECT_EQ(upload(), 0);
  EXPECT_EQ(port.opened_path, "/dev/ttyUSB0");
  ASSERT_EQ(st.shots.size(), 1u);
  std::string text;
  for (int r = 0; r < 25; ++r) text += st.shots[0].row_text(r) + "\n";
  EXPECT_NE(text.find("Problem with COM port"), std::string::npos) << text;
  EXPECT_NE(text.find("COM3: /dev/ttyUSB0"), std::string::npos) << text;
  EXPECT_NE(text.find("in use by another program"), std::string::npos) << text;
  EXPECT_EQ(st.beeps.size(), 2u);
  // Long words are broken so the notice stays on the screen.
  const std::string long_text = com_problem_text({platform::SerialError::PERMISSION, EACCES},
                                                 "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0");
  std::size_t start = 0;
  while (start < long_text.size()) {
    std::size_t end = long_text.find('\n', start);
    if (end == std::string::npos) end = long_text.size();
    EXPECT_LE(end - start, 50u) << long_text;
    start = end + 1;
  }
}

TEST_F(Radio, TheHistoryCopyIsNamedByTimeAndSerialAndAFailureToWriteItStopsNothing) {
  EXPECT_EQ(radiolink::upload_file_name("20261223-071716", radio_mem), "20261223-071716-246813.k52");
  radio_mem[0x3FE] = 0x5E;  // "*" and "#" cannot stand in a file name
  radio_mem[0x3FF] = 0xF8;
  EXPECT_EQ(radiolink::upload_file_name("20261223-071716", radio_mem), "20261223-071716-24_85_.k52");

  std::string first, second;
  ASSERT_EQ(radiolink::keep_upload(history_dir.string() + "/a/b", "20261223-071716", radio_mem, 12.5, first), 0);
  ASSERT_EQ(radiolink::keep_upload(history_dir.string() + "/a/b", "20261223-071716", radio_mem, 12.5, second), 0);
  EXPECT_NE(first, second);
  EXPECT_EQ(second.substr(second.size() - 6), "-2.k52");
  std::ifstream in(first, std::ios::binary);
  Bytes file{std::istreambuf_iterator<char>(in), {}};
  ASSERT_EQ(file.size(), 2056u);
  EXPECT_TRUE(std::equal(radio_mem, radio_mem + 2048, file.begin()));

  // The history is a file, not a directory: a notice, and the upload goes on.
  fs::create_directories(history_dir);
  std::ofstream(history_dir / "blocked") << "x";
  IniSettings s = settings();
  s.upload_history = (history_dir / "blocked").string();
  set_settings(s);
  play_radio(1024);
  snap();
  key(key::Space);
  st.pause(1);
  snap();  // 1: the notice
  key(key::Space);
  st.pause(3000);
  key(key::Space);
  EXPECT_EQ(upload(), 0);
  std::string notice;
  for (int r = 0; r < 25; ++r) notice += st.shots[1].row_text(r);
  EXPECT_NE(notice.find("Could not keep a copy of the upload"), std::string::npos) << notice;
  EXPECT_TRUE(std::equal(radio_mem, radio_mem + 1024, eeprom_data)) << "the upload was taken all the same";
}

class Dump : public PageTest {};

TEST_F(Dump, PagesHexRowsAndTheirEnds) {
  eeprom_data[0x200] = 0x05;
  eeprom_data[0x201] = 0xAB;
  eeprom_data[0x21F] = 0x10;
  mem_size = 0;
  // Box at row 2, column 10: the inside from row 3, column 11.
  snap();                                    // 0: $000
  key(key::Up);                              // stays on the first page
  snap();                                    // 1: $000
  key(pc_key('q'));                          // a letter: next
  st.mouse(platform::M_MOVE, 5, 5);          // passed over
  st.mouse(platform::M_LEFT_RELEASE, 5, 5);  // next
  snap();                                    // 2: $200
  key(key::PgUp);
  snap();           // 3: $100
  key(key::Down);   // $200
  key(key::Space);  // $300
  key(key::Space);  // past the end: closed
  dump_data();
  EXPECT_NE(st.shots[0].row_text(2).find("Address $000 - $0ff"), std::string::npos);
  EXPECT_EQ(st.shots[0].text(3, 11, 6), "$000: ");
  EXPECT_NE(st.shots[1].row_text(2).find("Address $000 - $0ff"), std::string::npos);
  EXPECT_NE(st.shots[2].row_text(2).find("Address $200 - $2ff"), std::string::npos);
  EXPECT_EQ(
      st.shots[2].text(3, 11, 54), "$200:  5 ab " + [] {
        std::string s;
        for (int i = 2; i < 16; ++i) s += " 0 ";
        return s;
      }());
  EXPECT_EQ(st.shots[2].text(4, 11, 9), "       0 ");
  EXPECT_EQ(st.shots[2].text(4, 11 + 6 + 15 * 3, 3), "10 ");
  EXPECT_EQ(st.shots[2].text(5, 11, 6), "$220: ");
  EXPECT_NE(st.shots[3].row_text(2).find("Address $100 - $1ff"), std::string::npos);
  EXPECT_EQ(st.shots.size(), 4u);
  EXPECT_TRUE(st.exhausted());

  // A 2048-byte image has eight pages; Esc and the right button close early.
  mem_size = 1;
  for (int i = 0; i < 7; ++i) key(key::Space);
  snap();  // the page at $700
  st.mouse(platform::M_RIGHT_RELEASE, 5, 5);
  dump_data();
  EXPECT_NE(st.shots.back().row_text(2).find("Address $700 - $7ff"), std::string::npos);
  key(key::Esc);
  dump_data();
  EXPECT_TRUE(st.exhausted());
}

}  // namespace
