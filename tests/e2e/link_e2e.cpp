// Radio -> Upload and Radio -> Download of the built program against the
// radio simulator on a pseudo-terminal, the port troubles it explains, and
// the memory dump on Shift+F9.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "link_session.h"

namespace {

using namespace linktest;

TEST(LinkE2E, UploadFromA2048And1024ByteRadioTakesItsDataAndKeepsACopy) {
  for (int memory : {2048, 1024}) {
    SCOPED_TRACE(memory);
    Session s;
    const Bytes mem = radio_memory(memory);
    write_file(s.dir.file("radio.k52"), mem);
    RadioSim sim(SIM, {"send", s.dir.file("radio.k52"), "--memory", std::to_string(memory), "--byte-us", "0"});
    ASSERT_FALSE(sim.path().empty()) << sim.output();
    s.start(sim.path());
    EXPECT_EQ(s.p->text(4, 12, 7), "100000 ");  // the VHF default file's
    start_upload(s, sim);

    // The done mark and a full bar, then the completion.
    ASSERT_TRUE(s.p->wait_for_text("(☻)", 10000)) << s.p->dump() << sim.output();
    EXPECT_EQ(s.p->text(BOX_ROW + 5, BOX_COL + 10, 8), "▓▓▓▓▓▓▓▓");
    EXPECT_EQ(s.p->text(BOX_ROW + 5, BOX_COL + 24, 4), "100%");
    EXPECT_EQ(s.p->text(BOX_ROW + 3, BOX_COL + 10, 18), " Please wait      ");
    ASSERT_TRUE(s.p->wait_for_text("Upload is completed", 5000)) << s.p->dump();
    EXPECT_TRUE(sim.wait_for("upload sent")) << sim.output();
    s.p->send(" ");
    ASSERT_TRUE(s.p->wait_until([&] { return !s.p->contains("Upload is completed"); })) << s.p->dump();
    s.p->wait_quiet();

    // The radio's data in the header; no file name any more.
    EXPECT_EQ(s.p->text(4, 12, 7), "98765* ");
    EXPECT_EQ(s.p->text(6, 12, 3), "UHF");
    EXPECT_EQ(s.p->text(5, 66, 14), std::string(14, ' '));
    // ... and on the hardware page.
    s.p->send(e2e::alt('c'));
    ASSERT_TRUE(s.p->wait_for_text("Hardware dependent data")) << s.p->dump();
    s.p->send("h");
    ASSERT_TRUE(s.p->wait_for_text("Hardware Parameters")) << s.p->dump();
    EXPECT_TRUE(s.p->contains("UHF"));
    s.p->send_esc();
    s.p->wait_quiet();

    // The copy in the upload history is an ordinary data file of what came.
    std::vector<fs::path> kept = s.kept();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(kept[0].filename().string().find("-98765_.k52"), std::string::npos) << kept[0];
    Bytes copy = e2e::read_bytes(kept[0].string());
    ASSERT_EQ(copy.size(), 2056u);
    EXPECT_TRUE(std::equal(mem.begin(), mem.begin() + memory, copy.begin()));
    s.quit();
  }
}

// One radio read by tq58 (Radio, Upload, then Files, Save) and by k52 upload
// gives the same file: both take its memory over the data tq58 starts with.
// (The radio's checksums match its bytes: k52 keeps a memory as it came,
// where a save packs it anew.)
TEST(LinkE2E, ARadioReadByTq58AndByK52GivesTheSameFile) {
  for (int memory : {1024, 2048}) {
    SCOPED_TRACE(memory);
    Session s;
    Bytes radio = radio_memory(memory);
    const Bytes image = packed(radio);
    std::copy(image.begin(), image.end(), radio.begin());
    write_file(s.dir.file("radio.k52"), radio);
    RadioSim sim(SIM, {"radio", s.dir.file("radio.k52"), "--byte-us", "0"});
    ASSERT_FALSE(sim.path().empty()) << sim.output();
    s.start(sim.path());
    start_upload(s, sim);
    ASSERT_TRUE(s.p->wait_for_text("Upload is completed", 10000)) << s.p->dump() << sim.output();
    s.p->send(" ");
    ASSERT_TRUE(s.p->wait_until([&] { return !s.p->contains("Upload is completed"); })) << s.p->dump();
    s.p->send(e2e::alt('f'));
    ASSERT_TRUE(s.p->wait_for_text("Open File")) << s.p->dump();
    s.p->send("s");
    ASSERT_TRUE(s.p->wait_for_text("<Path>")) << s.p->dump();
    s.p->send(e2e::alt('n'));
    s.p->send(keys::Home);
    s.p->send(keys::CtrlEnd);
    s.p->send("tq58.k52");
    s.p->send(keys::Enter);
    ASSERT_TRUE(s.p->wait_for_text("Saved OK")) << s.p->dump();
    ASSERT_TRUE(s.p->wait_until([&] { return !s.p->contains("Saved OK"); })) << s.p->dump();
    s.quit();

    std::vector<std::string> env = e2e::clean_env(s.dir);
    env.push_back("TQ58_BYTE_PAUSE_MS=0");
    Pty k52({std::string(TQ58_BINARY_DIR) + "/bin/k52", "upload", "-y", "--port", sim.path(), "-o", "k52.k52"}, env,
            s.dir.path());
    ASSERT_TRUE(k52.wait_for_text("press the radio's PTT")) << k52.dump();
    k52.wait_quiet(500);  // what came before the upload listens is thrown away
    sim.enter();
    EXPECT_EQ(k52.exit_status(10000), 0) << k52.dump() << sim.output();

    const Bytes by_tq58 = e2e::read_bytes(s.dir.file("tq58.k52")), by_k52 = e2e::read_bytes(s.dir.file("k52.k52"));
    ASSERT_EQ(by_tq58.size(), 2056u);
    EXPECT_TRUE(by_tq58 == by_k52) << "the files differ first at byte "
                                   << std::mismatch(by_tq58.begin(), by_tq58.end(), by_k52.begin()).first -
                                          by_tq58.begin();
  }
}

TEST(LinkE2E, DownloadSendsWhatFormatPacked) {
  for (int memory : {2048, 1024}) {
    SCOPED_TRACE(memory);
    Session s;
    // A data file whose Option page says the memory size.
    Bytes file = e2e::read_bytes(SHIPPED + "DEFAULTV.K52");
    ASSERT_EQ(file.size(), 2056u);
    set_memory_size(file, memory);
    write_file(s.dir.file("mine.k52"), file);
    RadioSim sim(SIM, {"receive", s.dir.file("got.k52"), "--byte-us", "0"});
    ASSERT_FALSE(sim.path().empty()) << sim.output();
    s.start(sim.path(), {"mine.k52"});
    s.radio("d", "D O W N L O A D   F U N C T I O N");
    EXPECT_EQ(s.p->text(BOX_ROW + 1, BOX_COL + 3, 33), "D O W N L O A D   F U N C T I O N");
    s.p->send(" ");
    ASSERT_TRUE(s.p->wait_for_text(" Press radio's MON Key")) << s.p->dump();
    s.p->send(" ");
    // The figures move while the bytes go.
    EXPECT_TRUE(s.p->wait_until(
        [&] {
          const int shown = std::atoi(s.p->text(BOX_ROW + 5, BOX_COL + 24, 3).c_str());
          return shown > 0 && shown < 100;
        },
        10000))
        << s.p->dump();
    ASSERT_TRUE(sim.wait_for("download received", 20000)) << sim.output();
    ASSERT_TRUE(s.p->wait_for_text("(☻)", 5000)) << s.p->dump();
    EXPECT_EQ(s.p->text(BOX_ROW + 5, BOX_COL + 24, 4), "100%");
    EXPECT_NE(sim.output().find(memory == 2048 ? "header 25h" : "header 27h"), std::string::npos) << sim.output();
    ASSERT_TRUE(s.p->wait_until([&] { return !s.p->contains("D O W N L O A D"); }, 6000))
        << s.p->dump() << sim.output();

    // The simulator got the packed image, less the bytes 3F6h..3FFh that
    // stay in the program.
    Bytes got = e2e::read_bytes(s.dir.file("got.k52"));
    ASSERT_EQ(got.size(), 2056u);
    const Bytes want = packed(file);
    EXPECT_TRUE(std::equal(want.begin(), want.begin() + 0x3F6, got.begin()));
    EXPECT_EQ(Bytes(got.begin() + 0x3F6, got.begin() + 0x400), Bytes(10, 0));
    if (memory == 2048) {
      EXPECT_TRUE(std::equal(want.begin() + 0x400, want.begin() + 0x800, got.begin() + 0x400));
    } else {
      EXPECT_EQ(Bytes(got.begin() + 0x400, got.end()), Bytes(0x408, 0)) << "one frame only";
    }
    EXPECT_EQ(s.p->text(5, 66, 8), "mine.k52") << "a download changes no file name";
    s.quit();
  }
}

TEST(LinkE2E, FailuresShowTheirMessageAndLeaveTheImage) {
  struct Case {
    const char* name;
    bool upload;
    std::vector<std::string> faults;
    const char* message;
    int col;  // of the message inside the box
    int within_ms;
  };
  const Case cases[] = {
      {"wrong BCC", true, {"--bad-bcc"}, "    BCC Error", 10, 8000},
      // Paced as a real line, so that the program has the bytes before the
      // hang-up throws away what it did not read.
      {"hang-up mid-frame", true, {"--hangup-after", "500", "--byte-us", "2292"}, "     Timeout 2", 10, 8000},
      {"silence mid-frame", true, {"--silence-after", "700"}, "     Timeout 2", 10, 8000},
      {"noise before the header is no failure", true, {"--noise", "50"}, nullptr, 10, 8000},
      // Frames that do not follow from the first.
      {"a first frame numbered 5", true, {"--blocks", "5"}, "Communication Error", 10, 8000},
      {"a second frame numbered 0", true, {"--memory", "2048", "--blocks", "0,0"}, "Communication Error", 10, 8000},
      {"a 2048-byte header, then a 1024-byte one",
       true,
       {"--memory", "2048", "--headers", "20,22"},
       "Communication Error",
       10,
       8000},
      {"no acknowledgement", false, {"--no-ack"}, " No response from radio ", 5, 25000},
      {"a late acknowledgement is waited for", false, {"--late-ack", "1500"}, nullptr, 5, 8000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    write_file(s.dir.file("radio.k52"), radio_memory());
    std::vector<std::string> args{c.upload ? "send" : "receive", s.dir.file(c.upload ? "radio.k52" : "got.k52"),
                                  "--byte-us", "0"};
    args.insert(args.end(), c.faults.begin(), c.faults.end());
    RadioSim sim(SIM, args);
    ASSERT_FALSE(sim.path().empty()) << sim.output();
    s.start(sim.path());
    if (c.upload) {
      start_upload(s, sim);
    } else {
      s.radio("d", "D O W N L O A D   F U N C T I O N");
      s.p->send(" ");
      ASSERT_TRUE(s.p->wait_for_text(" Press radio's MON Key")) << s.p->dump();
      s.p->send(" ");
    }
    if (!c.message) {
      ASSERT_TRUE(s.p->wait_for_text(c.upload ? "Upload is completed" : "(☻)", c.within_ms))
          << s.p->dump() << sim.output();
      s.p->send(" ");
      s.quit();
      continue;
    }
    ASSERT_TRUE(s.p->wait_for_text(c.message, c.within_ms)) << s.p->dump() << sim.output();
    EXPECT_EQ(s.p->text(BOX_ROW + 3, BOX_COL + c.col, static_cast<int>(std::string(c.message).size())), c.message);
    EXPECT_GE(s.p->bells(), 1) << "a chirp before the message";
    s.p->send(" ");
    ASSERT_TRUE(s.p->wait_until([&] { return !s.p->contains(c.message); })) << s.p->dump();
    s.p->wait_quiet();
    // Nothing taken over and nothing kept.
    EXPECT_EQ(s.p->text(4, 12, 7), "100000 ");
    EXPECT_EQ(s.p->text(5, 66, 12), "DEFAULTV.K52");
    EXPECT_TRUE(s.kept().empty());
    s.quit();
  }
}

TEST(LinkE2E, EscAtTheSpacePromptsAndWhileWaitingForTheRadio) {
  Session s;
  // The port by a link of the user's choice, gone when the simulator ends.
  const std::string link = s.dir.file("kr52");
  auto sim_owner =
      std::make_unique<RadioSim>(SIM, std::vector<std::string>{"receive", s.dir.file("got.k52"), "--link", link});
  RadioSim& sim = *sim_owner;
  ASSERT_EQ(sim.path(), link) << sim.output();
  ASSERT_TRUE(fs::is_symlink(link));
  s.start(link);
  // Download, Esc at the second prompt: nothing is sent.
  s.radio("d", "D O W N L O A D   F U N C T I O N");
  s.p->send(" ");
  ASSERT_TRUE(s.p->wait_for_text(" Press radio's MON Key")) << s.p->dump();
  s.p->send_esc();
  ASSERT_TRUE(s.p->wait_until([&] { return !s.p->contains("D O W N L O A D"); })) << s.p->dump();
  // Upload, Esc at the first prompt.
  s.radio("u", "U P L O A D    F U N C T I O N");
  s.p->send_esc();
  ASSERT_TRUE(s.p->wait_until([&] { return !s.p->contains("U P L O A D"); })) << s.p->dump();
  // Upload, Esc while waiting for the radio's PTT: seen at once.
  s.radio("u", "U P L O A D    F U N C T I O N");
  s.p->send(" ");
  ASSERT_TRUE(s.p->wait_for_text("Press radio's PTT")) << s.p->dump();
  s.p->send_esc();
  ASSERT_TRUE(s.p->wait_until([&] { return !s.p->contains("U P L O A D"); }, 1000)) << s.p->dump();
  s.p->wait_quiet();
  EXPECT_EQ(s.p->text(5, 66, 12), "DEFAULTV.K52");
  EXPECT_EQ(sim.output().find("frame"), std::string::npos) << sim.output();
  s.quit();
  sim_owner.reset();
  EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
}

TEST(LinkE2E, APortThatWillNotOpenSaysWhy) {
  Session missing;
  missing.start(missing.dir.file("ttyUSB9"));
  missing.radio("u", "Problem with COM port");
  EXPECT_TRUE(missing.p->contains("COM1: " + missing.dir.file("ttyUSB9"))) << missing.p->dump();
  EXPECT_TRUE(missing.p->contains("no such device")) << missing.p->dump();
  missing.p->send(" ");
  ASSERT_TRUE(missing.p->wait_until([&] { return !missing.p->contains("Problem with COM port"); }));
  missing.quit();

  // Another program holds the simulator's port.
  RadioSim sim(SIM, {"receive", "/dev/null"});
  ASSERT_FALSE(sim.path().empty()) << sim.output();
  int holder = open(sim.path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
  Session held;
  held.start(sim.path());
  held.radio("d", "Problem with COM port");
  EXPECT_TRUE(held.p->contains("in use by another program")) << held.p->dump();
  EXPECT_FALSE(held.p->contains("D O W N L O A D"));
  held.p->send(" ");
  held.quit();
  close(holder);
}

TEST(LinkE2E, MemoryDumpPagesThroughTheImage) {
  Session s;
  s.start("/dev/null");
  s.p->send(keys::ShiftF9);
  ASSERT_TRUE(s.p->wait_for_text("Address $000 - $0ff")) << s.p->dump();
  // Box at row 2, column 10: the first line inside it.
  EXPECT_EQ(s.p->text(3, 11, 6), "$000: ");
  EXPECT_EQ(s.p->text(4, 11, 6), "      ");
  EXPECT_EQ(s.p->text(5, 11, 6), "$020: ");
  s.p->send("x");  // any key: the next page
  ASSERT_TRUE(s.p->wait_for_text("Address $100 - $1ff")) << s.p->dump();
  EXPECT_EQ(s.p->text(3, 11, 6), "$100: ");
  s.p->send(keys::PgUp);
  ASSERT_TRUE(s.p->wait_for_text("Address $000 - $0ff")) << s.p->dump();
  s.p->send(keys::Up);  // the first page stays
  s.p->wait_quiet();
  EXPECT_TRUE(s.p->contains("Address $000 - $0ff"));
  s.p->click(10, 30, true);  // the right button closes
  ASSERT_TRUE(s.p->wait_until([&] { return !s.p->contains("Address $"); })) << s.p->dump();
  // Paging forward from the last page closes the view.
  s.p->send(keys::ShiftF9);
  ASSERT_TRUE(s.p->wait_for_text("Address $000 - $0ff")) << s.p->dump();
  // The default file is of a 1024-byte radio: four pages.
  for (const char* title : {"$100", "$200", "$300"}) {
    s.p->send(" ");
    ASSERT_TRUE(s.p->wait_for_text(std::string("Address ") + title)) << s.p->dump();
  }
  s.p->send(" ");
  ASSERT_TRUE(s.p->wait_until([&] { return !s.p->contains("Address $"); })) << s.p->dump();
  s.quit();
}

}  // namespace
