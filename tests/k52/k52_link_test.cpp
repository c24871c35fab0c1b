// k52 upload and download against the radio simulator on a pseudo-terminal.
#include <gtest/gtest.h>
#include <signal.h>

#include <unistd.h>
#include <chrono>
#include <cstdlib>

#include "k52_run.h"
#include "radiosim.h"

using k52test::Result;
using k52test::Workdir;

namespace {

// Quick transfers: no pause after a byte, the history in the work directory.
void quick(Workdir& w) { w.env = {"TQ58_BYTE_PAUSE_MS=0", "TQ58_UPLOAD_HISTORY=" + w.path("uploads")}; }

TEST(K52Link, UploadWritesTheRadiosMemoryAndKeepsACopy) {
  Workdir w;
  quick(w);
  w.copy_default("defaultu.k52", "radio.K52");
  k52test::poke(w, "radio.K52", 5, 0x5A);  // a byte no object owns travels too
  e2e::RadioSim sim(RADIOSIM, {"send", w.path("radio.K52"), "--byte-us", "0", "--start-after", "1"});
  ASSERT_FALSE(sim.path().empty()) << sim.output();
  const Result r = w.k52({"upload", "--port", sim.path(), "-o", "got.K52"});
  ASSERT_EQ(r.status, 0) << r.err << sim.output();
  EXPECT_NE(r.err.find("Upload is completed"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find('%'), std::string::npos);  // no progress bar off a terminal
  EXPECT_EQ(w.read("got.K52").substr(0, 2048), w.read("radio.K52").substr(0, 2048));
  // The radio does not hold the Default Split: it is that of the data tq58
  // starts with, as after Radio, Upload there.
  EXPECT_EQ(w.k52({"diff", "radio.K52", "got.K52"}).out, "miscellaneous split: 5.0 MHz -> 0.0 MHz\n");
  const std::string kept = w.k52({"check", "got.K52"}).out;
  EXPECT_EQ(kept, "");
  EXPECT_EQ(std::system(("ls " + w.path("uploads") + "/*.k52 >/dev/null").c_str()), 0);
}

TEST(K52Link, DownloadSendsWhatTheFilePacksTo) {
  Workdir w;
  quick(w);
  w.copy_default("DEFAULTV.K52", "v.K52");
  w.write("s.yaml", "scan:\n  dw_timer: 2000\n");
  ASSERT_EQ(w.k52({"apply", "s.yaml", "-b", "v.K52", "-o", "c.K52"}).status, 0);
  e2e::RadioSim sim(RADIOSIM, {"receive", w.path("got.K52"), "--byte-us", "0"});
  ASSERT_FALSE(sim.path().empty()) << sim.output();
  const Result r = w.k52({"download", "c.K52", "--port", sim.path()});
  ASSERT_EQ(r.status, 0) << r.err << sim.output();
  ASSERT_TRUE(sim.wait_for("download received")) << sim.output();
  // A 1024-byte radio gets 000h-3F5h.
  EXPECT_EQ(w.read("got.K52").substr(0, 0x3F6), w.read("c.K52").substr(0, 0x3F6));
}

TEST(K52Link, FailuresEndWithTheirCauseAndNothingWritten) {
  struct Case {
    std::vector<std::string> sim;
    bool upload;
    const char* said;
  };
  const Case cases[] = {
      {{"send", "radio.K52", "--bad-bcc", "--start-after", "1"}, true, "BCC Error"},
      {{"receive", "got.K52", "--no-ack"}, false, "No response from radio"},
      {{"send", "radio.K52", "--hangup-after", "100", "--start-after", "1"}, true, ""},
      // Frames that do not follow from the first.
      {{"send", "radio.K52", "--blocks", "5", "--start-after", "1"},
       true,
       "Communication Error (the radio sent block 5 where block 0 was due), frame 0"},
      {{"send", "radio.K52", "--memory", "2048", "--headers", "20,22", "--start-after", "1"},
       true,
       "Communication Error (the second frame's header 22h tells another memory size than the first's 20h), frame 1"},
  };
  for (const Case& c : cases) {
    Workdir w;
    quick(w);
    w.copy_default("DEFAULTV.K52", "radio.K52");
    std::vector<std::string> args = c.sim;
    args[1] = w.path(args[1]);
    args.insert(args.end(), {"--byte-us", "0"});
    e2e::RadioSim sim(RADIOSIM, args);
    ASSERT_FALSE(sim.path().empty()) << sim.output();
    const Result r = c.upload ? w.k52({"upload", "--port", sim.path(), "-o", "out.K52"})
                              : w.k52({"download", "radio.K52", "--port", sim.path()});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    EXPECT_FALSE(w.exists("out.K52"));
  }
}

TEST(K52Link, APortThatIsNotThereIsSaid) {
  Workdir w;
  const Result r = w.k52({"upload", "--port", w.path("nothing"), "-o", "out.K52"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(w.path("nothing")), std::string::npos) << r.err;
  EXPECT_EQ(w.k52({"upload", "-o", "out.K52"}).status, 2);  // no --port
}

}  // namespace

namespace {

TEST(K52Link, CtrlCStopsAWaitingUploadCleanly) {
  Workdir w;
  quick(w);
  w.copy_default("DEFAULTV.K52", "radio.K52");
  e2e::RadioSim sim(RADIOSIM, {"send", w.path("radio.K52"), "--byte-us", "0", "--start-after", "60"});
  ASSERT_FALSE(sim.path().empty()) << sim.output();
  const int pid = w.start({"upload", "--port", sim.path(), "-o", "out.K52"});
  ASSERT_GT(pid, 0);
  usleep(500000);
  kill(pid, SIGINT);
  const Result r = w.finish(pid);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("stopped"), std::string::npos) << r.err;
  EXPECT_FALSE(w.exists("out.K52"));
}

}  // namespace

namespace {

using Clock = std::chrono::steady_clock;
long ms_since(Clock::time_point t0) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count());
}

// A work directory whose k52 pauses pause_ms between the bytes it sends,
// no upload history, and the VHF defaults as v.K52 to download.
void paced(Workdir& w, const std::string& pause_ms) {
  w.env = {"TQ58_BYTE_PAUSE_MS=" + pause_ms, "TQ58_UPLOAD_HISTORY="};
  w.copy_default("DEFAULTV.K52", "v.K52");
}

// Ctrl+C while a download sends stops it between two bytes, and k52 says
// what is true of the radio then.
TEST(K52Link, CtrlCDuringADownloadStopsBetweenTwoBytesAndSaysWhatTheRadioHolds) {
  struct Case {
    const char* pause_ms;
    bool wait_for_frame;  // Ctrl+C once the radio has the start of a frame
    const char* said;
  };
  const Case cases[] = {
      {"1000", false, "stopped: nothing was sent"},  // within the pause before the frame
      {"20", true, "the radio may now hold a partly programmed memory and must be programmed again"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    Workdir w;
    paced(w, c.pause_ms);
    e2e::RadioSim sim(RADIOSIM, {"receive", w.path("got.K52"), "--byte-us", "0"});
    ASSERT_FALSE(sim.path().empty()) << sim.output();
    const int pid = w.start({"download", "v.K52", "--port", sim.path()});
    ASSERT_GT(pid, 0);
    if (c.wait_for_frame) {
      ASSERT_TRUE(sim.wait_for("a frame is coming", 5000)) << sim.output();
    }
    usleep(300000);
    const auto t0 = Clock::now();
    kill(pid, SIGINT);
    const Result r = w.finish(pid);
    EXPECT_LT(ms_since(t0), 500) << "not the rest of the frame (20 s)";
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    if (!c.wait_for_frame) {
      EXPECT_FALSE(sim.wait_for("a frame is coming", 300)) << sim.output();
      continue;
    }
    // The bytes k52 says went are those the radio got: the four of the
    // frame's head and the data bytes it counts.
    const std::size_t at = r.err.find("stopped after ");
    ASSERT_NE(at, std::string::npos) << r.err;
    const int sent = std::atoi(r.err.c_str() + at + 14);
    ASSERT_TRUE(sim.wait_for(" data bytes", 5000)) << sim.output();
    const std::string said = sim.output();
    const std::size_t q = said.find("the line went quiet after ");
    ASSERT_NE(q, std::string::npos) << said;
    EXPECT_EQ(std::atoi(said.c_str() + q + 26) + 4, sent) << said << r.err;
    EXPECT_LT(sent, 200);
    EXPECT_FALSE(w.exists("got.K52"));
  }
}

// Without a screen a silent radio is given up on after --timeout seconds,
// before its first frame as after it; nothing is written or kept then.
TEST(K52Link, AnUploadGivesUpOnASilentRadioAfterItsTimeout) {
  struct Case {
    std::vector<std::string> sim;
    const char* said;
  };
  const Case cases[] = {
      {{"--start-after", "60"}, "no frame came from the radio: no frame within 2 s"},
      {{"--memory", "2048", "--silence-after", "1029", "--start-after", "1"},
       "the radio fell silent after the first frame: no frame within 2 s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    Workdir w;
    quick(w);
    w.copy_default("DEFAULTV.K52", "radio.K52");
    std::vector<std::string> args{"send", w.path("radio.K52"), "--byte-us", "0"};
    args.insert(args.end(), c.sim.begin(), c.sim.end());
    e2e::RadioSim sim(RADIOSIM, args);
    ASSERT_FALSE(sim.path().empty()) << sim.output();
    const auto t0 = Clock::now();
    const Result r = w.k52({"upload", "--port", sim.path(), "-o", "out.K52", "--timeout", "2"});
    EXPECT_LT(ms_since(t0), 5000);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--timeout"), std::string::npos) << r.err;
    EXPECT_FALSE(w.exists("out.K52"));
    EXPECT_FALSE(w.exists("uploads"));
  }
  Workdir w;
  EXPECT_EQ(w.k52({"upload", "--port", "COM1", "-o", "x.K52", "--timeout", "-1"}).status, 2);
}

// The quick start of the README: the shipped VHF file has no extended
// memory, so the simulator sends 1024 bytes, and neither the upload nor
// check nor history speaks of an extension checksum. A bench radio's --save
// keeps the Default Split of the file it started from.
TEST(K52Link, TheQuickStartRadioIsWhatItsFileSaysAndSaveKeepsItsSplit) {
  Workdir w;
  quick(w);
  e2e::RadioSim sim(RADIOSIM, {"send", "DEFAULTV.K52", "--byte-us", "0", "--start-after", "1"});
  ASSERT_FALSE(sim.path().empty()) << sim.output();
  const Result r = w.k52({"upload", "--port", sim.path(), "-o", "got.K52"});
  ASSERT_EQ(r.status, 0) << r.err << sim.output();
  EXPECT_EQ(r.err.find("warning"), std::string::npos) << r.err;
  EXPECT_TRUE(sim.wait_for("a radio with 1024 bytes of memory")) << sim.output();
  EXPECT_EQ(w.k52({"check", "got.K52"}).out, "");
  EXPECT_NE(w.k52({"history"}).out.find("1024 bytes"), std::string::npos);

  w.copy_default("defaultu.k52", "bench.K52");  // Default Split 5.0
  w.copy_default("defaultu.k52", "new.K52");
  e2e::RadioSim bench(RADIOSIM, {"radio", w.path("bench.K52"), "--byte-us", "0", "--save", w.path("saved.K52")});
  ASSERT_FALSE(bench.path().empty()) << bench.output();
  ASSERT_EQ(w.k52({"download", "new.K52", "--port", bench.path(), "-y"}).status, 0) << bench.output();
  ASSERT_TRUE(bench.wait_for("download received")) << bench.output();
  EXPECT_EQ(w.read("saved.K52").substr(2048), w.read("bench.K52").substr(2048));
}

// The radio's memory is taken as it came, but a checksum that does not match
// its bytes is said in words.
TEST(K52Link, AnUploadWarnsOfChecksumsThatDoNotMatch) {
  struct Case {
    int memory;
    int offset;  // a byte changed without its checksum
    const char* said;
  };
  const Case cases[] = {
      {1024, 300, "warning: the radio's base checksum is "},
      {2048, 1100, "warning: the radio's extension checksum is "},
      {2048, -1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    Workdir w;
    quick(w);
    w.copy_default("DEFAULTV.K52", "v.K52");
    w.write("x.yaml", c.memory == 2048 ? "option:\n  extend_eeprom: \"Yes\"\n" : "option:\n  tag: \"On\"\n");
    ASSERT_EQ(w.k52({"apply", "x.yaml", "-b", "v.K52", "-o", "radio.K52", "-m"}, "KR52\n").status, 0);
    if (c.offset >= 0)
      k52test::poke(w, "radio.K52", c.offset, static_cast<unsigned char>(w.read("radio.K52")[c.offset] ^ 0x5A));
    e2e::RadioSim sim(RADIOSIM, {"send", w.path("radio.K52"), "--memory", std::to_string(c.memory), "--byte-us", "0",
                                 "--start-after", "1"});
    ASSERT_FALSE(sim.path().empty()) << sim.output();
    const Result r = w.k52({"upload", "--port", sim.path(), "-o", "got.K52"});
    ASSERT_EQ(r.status, 0) << r.err << sim.output();
    if (c.said) {
      EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("the file holds it as it came"), std::string::npos) << r.err;
    } else {
      EXPECT_EQ(r.err.find("warning"), std::string::npos) << r.err;
    }
    EXPECT_EQ(w.read("got.K52").substr(0, static_cast<std::size_t>(c.memory)),
              w.read("radio.K52").substr(0, static_cast<std::size_t>(c.memory)));
  }
}

}  // namespace

namespace {

// The median gap and the gap before the BCC that the simulator printed for
// frame 0; -1 when it printed none.
void gaps_of_frame0(const std::string& said, double& median, double& before_bcc) {
  median = before_bcc = -1;
  const std::size_t at = said.find("frame 0: gaps between the bytes at 4800 bit/s:");
  if (at == std::string::npos) return;
  const std::string line = said.substr(at, said.find('\n', at) - at);
  const std::size_t m = line.find("median "), b = line.find("; ");
  if (m == std::string::npos || b == std::string::npos) return;
  median = std::atof(line.c_str() + m + 7);
  before_bcc = std::atof(line.c_str() + b + 2);
}

// With a modelled line the simulator shows the pace the program keeps: a
// byte no earlier than the pause after the one before, never faster than
// the line (2.29 ms a byte at 4800 bit/s), 50 ms more before the BCC.
TEST(K52Link, TheSimulatorShowsThePaceTheBytesCameAt) {
  struct Case {
    const char* pause_ms;
    double median_from, median_to;
  };
  const Case cases[] = {{"0", 2.29, 2.30}, {"4", 3.9, 5.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pause_ms);
    Workdir w;
    paced(w, c.pause_ms);
    e2e::RadioSim sim(RADIOSIM, {"receive", w.path("got.K52"), "--baud", "4800"});
    ASSERT_FALSE(sim.path().empty()) << sim.output();
    const Result r = w.k52({"download", "v.K52", "--port", sim.path()});
    ASSERT_EQ(r.status, 0) << r.err << sim.output();
    ASSERT_TRUE(sim.wait_for("download received")) << sim.output();
    double median = 0, before_bcc = 0;
    gaps_of_frame0(sim.output(), median, before_bcc);
    EXPECT_GE(median, c.median_from) << sim.output();
    EXPECT_LE(median, c.median_to) << sim.output();
    // A burst waits in the line's queue: the radio sees the line's pace and
    // no pause before the BCC, however long the program waited to send it.
    if (std::atof(c.pause_ms) == 0) {
      EXPECT_LT(before_bcc, 2.4) << sim.output();
    }
    if (std::atof(c.pause_ms) > 0) {
      EXPECT_GE(before_bcc, 50.0 - 2) << sim.output();
      EXPECT_LE(before_bcc, 50.0 + std::atof(c.pause_ms) + 20) << sim.output();
    }
  }
  // What it sends goes at the line's pace: at 9600 bit/s a frame of 1029
  // bytes takes 1.18 s (2.36 s at the 4800 it sends at otherwise).
  Workdir w;
  quick(w);
  w.copy_default("DEFAULTV.K52", "radio.K52");
  e2e::RadioSim sim(RADIOSIM,
                    {"send", w.path("radio.K52"), "--memory", "1024", "--baud", "9600", "--start-after", "1"});
  ASSERT_FALSE(sim.path().empty()) << sim.output();
  const auto t0 = Clock::now();
  const Result r = w.k52({"upload", "--port", sim.path(), "-o", "got.K52"});
  const long took = ms_since(t0);
  ASSERT_EQ(r.status, 0) << r.err << sim.output();
  EXPECT_GE(took, 1000 + 1180 - 100);
  EXPECT_LT(took, 1000 + 2360);
}

}  // namespace
