// The radio link of the built program when the transfer does not go as
// planned, against the radio simulator: an upload that fails or is declined
// leaves every byte as it was (the memory size too), Esc while a download
// sends, a radio that falls silent, and the program's own terminal as the
// port.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "image/option.h"
#include "link_session.h"
#include "objects/rules.h"

namespace {

using namespace linktest;

// The VHF default file of an extended radio, all 102 channels in group 1,
// as the program packs it (so that a save of it unchanged gives its bytes).
Bytes file_of_102_channels() {
  Bytes f = e2e::default_data_file("DEFAULTV.K52");
  EXPECT_EQ(f.size(), 2056u);
  f.resize(2056);
  reset_model_state();
  std::copy(f.begin(), f.begin() + IMAGE_SIZE, eeprom_data);
  extract(eeprom_data);
  option.extend_eeprom = 0;  // "Yes": 2048 bytes
  extend_eeprom_rule(1);
  format(eeprom_data);
  std::copy(eeprom_data, eeprom_data + IMAGE_SIZE, f.begin());
  return f;
}

// Files, Save File under a new name in the program's directory.
void save_as(Session& s, const std::string& name) {
  s.p->send(e2e::alt('f'));
  ASSERT_TRUE(s.p->wait_for_text("Open File")) << s.p->dump();
  s.p->send("s");
  ASSERT_TRUE(s.p->wait_for_text("<Path>")) << s.p->dump();
  s.p->wait_quiet();
  s.p->send(e2e::alt('n'));
  s.p->send(keys::Home);
  s.p->send(keys::CtrlEnd);
  s.p->send(name);
  s.p->send(keys::Enter);
  ASSERT_TRUE(s.p->wait_for_text("Saved OK")) << s.p->dump();
  ASSERT_TRUE(s.p->wait_until([&] { return !s.p->contains("Saved OK"); })) << s.p->dump();
}

// Radio, Download into a simulator behind the port's link; what it got.
Bytes download_to(Session& s, const std::string& link, std::string& said) {
  RadioSim sim(SIM, {"receive", s.dir.file("got.k52"), "--byte-us", "0", "--link", link});
  EXPECT_EQ(sim.path(), link) << sim.output();
  s.radio("d", "D O W N L O A D   F U N C T I O N");
  s.p->send(" ");
  EXPECT_TRUE(s.p->wait_for_text(" Press radio's MON Key")) << s.p->dump();
  s.p->send(" ");
  EXPECT_TRUE(sim.wait_for("download received", 20000)) << sim.output() << s.p->dump();
  EXPECT_TRUE(s.p->wait_until([&] { return !s.p->contains("D O W N L O A D"); }, 8000)) << s.p->dump();
  said = sim.output();
  return e2e::read_bytes(s.dir.file("got.k52"));
}

// An upload from a radio with 1024 bytes that fails, or that the user does
// not take over, changes nothing: the grid of 102 channels is saved as it
// was and the next download sends both frames of the 2048-byte image. (The
// header's memory size once stayed, and the channels 41 to 102 were lost.)
TEST(LinkFaultsE2E, AnUploadNotTakenOverLeavesEveryByteAndTheMemorySize) {
  const Bytes big = file_of_102_channels();
  struct Case {
    const char* name;
    std::vector<std::string> faults;
    const char* message;  // the box's, acknowledged with Space; null: none
    bool esc;             // Esc while the frame comes
    bool edit_and_decline;
  };
  const Case cases[] = {
      {"a wrong BCC", {"--bad-bcc"}, "    BCC Error", false, false},
      {"a line that goes silent", {"--silence-after", "700"}, "     Timeout 2", false, false},
      {"Esc while the frame comes", {"--byte-us", "2292"}, nullptr, true, false},
      {"No to Overwrite original data", {}, nullptr, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    write_file(s.dir.file("big.k52"), big);
    write_file(s.dir.file("radio.k52"), radio_memory(1024));
    const std::string link = s.dir.file("kr52");
    std::vector<std::string> args{"send", s.dir.file("radio.k52"), "--memory", "1024", "--byte-us", "0", "--link",
                                  link};
    args.insert(args.end(), c.faults.begin(), c.faults.end());
    auto sim = std::make_unique<RadioSim>(SIM, args);
    ASSERT_EQ(sim->path(), link) << sim->output();
    s.start(link, {"big.k52"}, {"TQ58_BYTE_PAUSE_MS=0"});
    ASSERT_TRUE(s.p->wait_for_text("(102 Channels)")) << s.p->dump();

    if (c.edit_and_decline) {
      // Channel 1's tag: the edit the question is about.
      for (int i = 0; i < 3; ++i) s.p->send(keys::Right);
      s.p->send("EDITED");
      s.p->send(keys::CtrlEnd);
      s.p->send(keys::Enter);
      ASSERT_TRUE(s.p->wait_for_text("EDITED")) << s.p->dump();
    }
    start_upload(s, *sim);
    if (c.message) {
      ASSERT_TRUE(s.p->wait_for_text(c.message, 8000)) << s.p->dump() << sim->output();
      s.p->send(" ");
    } else if (c.esc) {
      ASSERT_TRUE(s.p->wait_for_text(" Please wait", 5000)) << s.p->dump();
      s.p->send_esc();
    } else {
      ASSERT_TRUE(s.p->wait_for_text("Overwrite original data", 10000)) << s.p->dump() << sim->output();
      s.p->send("n");
    }
    ASSERT_TRUE(s.p->wait_until([&] { return !s.p->contains("U P L O A D"); })) << s.p->dump();
    EXPECT_FALSE(s.p->contains("Upload is completed"));
    sim.reset();  // its link goes with it
    s.p->wait_quiet();
    EXPECT_TRUE(s.p->contains("(102 Channels)")) << s.p->dump();

    if (c.edit_and_decline) {
      // The edit is still unsaved: the quit asks (and No stays).
      s.p->send(keys::CtrlF1);
      ASSERT_TRUE(s.p->wait_for_text("Quit without saving?", 2000)) << s.p->dump();
      s.p->send("n");
      ASSERT_TRUE(s.p->wait_until([&] { return !s.p->contains("Quit without saving?"); })) << s.p->dump();
      EXPECT_FALSE(s.p->exited());
    }
    std::string said;
    const Bytes got = download_to(s, link, said);
    save_as(s, "after.k52");
    const Bytes saved = e2e::read_bytes(s.dir.file("after.k52"));
    ASSERT_EQ(saved.size(), 2056u);
    if (c.edit_and_decline) {
      // The program's data as before the upload: the file's and the edit of
      // channel 1's record (and so the base checksum), nothing else.
      for (std::size_t i = 0; i < saved.size(); ++i) {
        const bool edited = (i >= 210 && i < 226) || i == 38 || i == 39;
        if (!edited) {
          EXPECT_EQ(saved[i], big[i]) << "byte " << i;
        }
      }
      EXPECT_FALSE(std::equal(saved.begin() + 210, saved.begin() + 226, big.begin() + 210));
    } else {
      EXPECT_EQ(saved, big) << "saved as it was loaded";
    }
    // Both frames of the 2048-byte image went, as the program holds it.
    EXPECT_NE(said.find("header 25h"), std::string::npos) << said;
    EXPECT_NE(said.find("frame 1: header 25h length 0402h block 1"), std::string::npos) << said;
    ASSERT_EQ(got.size(), 2056u);
    EXPECT_TRUE(std::equal(saved.begin(), saved.begin() + 0x3F6, got.begin()));
    EXPECT_TRUE(std::equal(saved.begin() + 0x400, saved.begin() + 0x800, got.begin() + 0x400));
    EXPECT_TRUE(s.p->wait_for_text("after.k52")) << s.p->dump();
    s.quit();
  }
}

// Esc while the program sends is seen between two bytes: before the first
// the box closes without a word; after it the radio is partly programmed,
// and the box says so.
TEST(LinkFaultsE2E, EscWhileADownloadSendsStopsItAndSaysWhatTheRadioHolds) {
  {
    Session s;
    RadioSim sim(SIM, {"receive", s.dir.file("got.k52"), "--byte-us", "0"});
    ASSERT_FALSE(sim.path().empty()) << sim.output();
    s.start(sim.path(), {}, {"TQ58_BYTE_PAUSE_MS=20"});  // 20 s for the frame
    s.radio("d", "D O W N L O A D   F U N C T I O N");
    s.p->send(" ");
    ASSERT_TRUE(s.p->wait_for_text(" Press radio's MON Key")) << s.p->dump();
    s.p->send(" ");
    ASSERT_TRUE(sim.wait_for("a frame is coming", 3000)) << sim.output();
    s.p->pump(300);
    s.p->send_esc();
    ASSERT_TRUE(s.p->wait_for_text(" Radio partly programmed ", 1500)) << s.p->dump();
    EXPECT_EQ(s.p->text(BOX_ROW + 3, BOX_COL + 5, 25), " Radio partly programmed ");
    EXPECT_GE(s.p->bells(), 1) << "a chirp before the message";
    // The radio got the start of a frame and no more.
    ASSERT_TRUE(sim.wait_for("the line went quiet after", 6000)) << sim.output();
    EXPECT_EQ(sim.output().find("download received"), std::string::npos) << sim.output();
    EXPECT_TRUE(e2e::read_bytes(s.dir.file("got.k52")).empty());
    s.p->send(" ");
    ASSERT_TRUE(s.p->wait_until([&] { return !s.p->contains("D O W N L O A D"); })) << s.p->dump();
    s.quit();
  }
  {
    Session s;
    RadioSim sim(SIM, {"receive", s.dir.file("got.k52"), "--byte-us", "0"});
    ASSERT_FALSE(sim.path().empty()) << sim.output();
    s.start(sim.path(), {}, {"TQ58_BYTE_PAUSE_MS=1000"});  // a second before the frame
    s.radio("d", "D O W N L O A D   F U N C T I O N");
    s.p->send(" ");
    ASSERT_TRUE(s.p->wait_for_text(" Press radio's MON Key")) << s.p->dump();
    s.p->send(" ");
    s.p->send_esc();
    ASSERT_TRUE(s.p->wait_until([&] { return !s.p->contains("D O W N L O A D"); }, 900)) << s.p->dump();
    EXPECT_FALSE(s.p->contains("partly"));
    EXPECT_FALSE(sim.wait_for("a frame is coming", 1500)) << "nothing went: " << sim.output();
    s.quit();
  }
}

// A radio that falls silent after its first frame: the program waits for
// Esc as long as it takes (k52 has a time-out instead), and Esc takes nothing.
TEST(LinkFaultsE2E, ARadioSilentAfterTheFirstFrameIsWaitedForUntilEsc) {
  Session s;
  write_file(s.dir.file("radio.k52"), radio_memory(2048));
  RadioSim sim(SIM, {"send", s.dir.file("radio.k52"), "--memory", "2048", "--byte-us", "0", "--silence-after", "1029"});
  ASSERT_FALSE(sim.path().empty()) << sim.output();
  s.start(sim.path());
  start_upload(s, sim);
  ASSERT_TRUE(sim.wait_for("fell silent", 5000)) << sim.output();
  s.p->pump(3000);  // longer than any wait inside a frame
  EXPECT_TRUE(s.p->contains(" Please wait")) << s.p->dump();
  EXPECT_FALSE(s.p->contains("Error")) << s.p->dump();
  s.p->send_esc();
  ASSERT_TRUE(s.p->wait_until([&] { return !s.p->contains("U P L O A D"); }, 1000)) << s.p->dump();
  s.p->wait_quiet();
  EXPECT_EQ(s.p->text(4, 12, 7), "100000 ") << "nothing taken over";
  EXPECT_TRUE(s.kept().empty());
  s.quit();
}

// The terminal the program runs in is no radio port: by the name /dev/tty
// or by its own name. Set raw for a transfer, it would take the user's keys.
TEST(LinkFaultsE2E, TheProgramsOwnTerminalIsRefusedAsThePort) {
  for (bool own_name : {false, true}) {
    SCOPED_TRACE(own_name ? "the tty's own name" : "/dev/tty");
    e2e::TempDir dir;
    std::vector<std::string> env = e2e::clean_env(dir);
    std::vector<std::string> args{TQ58_BINARY};
    if (own_name)
      args = {"/bin/sh", "-c", "TQ58_COM1=$(tty) exec \"$0\"", TQ58_BINARY};
    else
      env.push_back("TQ58_COM1=/dev/tty");
    Pty p(args, env, dir.path());
    ASSERT_TRUE(p.wait_for_text("Clock Index")) << p.dump();
    p.wait_quiet();
    p.send(e2e::alt('r'));
    ASSERT_TRUE(p.wait_for_text("Read data from radio")) << p.dump();
    p.send("u");
    ASSERT_TRUE(p.wait_for_text("Problem with COM port")) << p.dump();
    EXPECT_TRUE(p.contains("the terminal this program runs in,")) << p.dump();
    EXPECT_FALSE(p.contains("U P L O A D"));
    p.send(" ");
    ASSERT_TRUE(p.wait_until([&] { return !p.contains("Problem with COM port"); })) << p.dump();
    p.send(keys::CtrlF1);
    EXPECT_EQ(p.exit_status(), 0);
    EXPECT_EQ(p.restore_problems(), "");
  }
}

}  // namespace
