// k52 upload and download against the radio simulator on a pseudo-terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include "k52_run.h"
#include "radiosim.h"

using k52test::Result;
using k52test::Workdir;

namespace {

// Quick transfers: no pause after a byte, the history in the work directory.
void quick(Workdir& w) {
  w.env = {"TQ58_BYTE_PAUSE_MS=0", "TQ58_UPLOAD_HISTORY=" + w.path("uploads")};
}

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
  EXPECT_EQ(w.k52({"diff", "radio.K52", "got.K52"}).out, "");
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
