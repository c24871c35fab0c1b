// The simulator's radio on the bench: read and programmed again and again,
// it keeps its serial number and what a download does not carry.
#include <gtest/gtest.h>
#include <unistd.h>

#include "k52_run.h"
#include "radiosim.h"

using k52test::Result;
using k52test::Workdir;

namespace {

// The text of one setting of a data file as show gives it.
std::string shown(const Workdir& w, const std::string& file, const std::string& key) {
  const std::string yaml = w.k52({"show", file}).out;
  const std::size_t at = yaml.find("\n  " + key + ": ");
  if (at == std::string::npos) return "";
  const std::size_t from = at + key.size() + 5;
  std::string value = yaml.substr(from, yaml.find_first_of(" \n", from) - from);
  if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);  // "100471"
  return value;
}

// k52 upload once the radio listens, the simulator's Enter as its PTT.
Result upload(Workdir& w, e2e::RadioSim& sim, const std::string& out) {
  const int pid = w.start({"upload", "--port", sim.path(), "-o", out});
  usleep(800000);  // the upload throws away what comes in its first 200 ms
  sim.enter();
  return w.finish(pid);
}

TEST(RadioSimulator, IsReadProgrammedAndReadAgainKeepingItsSerial) {
  Workdir w;
  w.env = {"TQ58_BYTE_PAUSE_MS=0", "TQ58_UPLOAD_HISTORY=" + w.path("uploads")};
  w.copy_default("DEFAULTV.K52", "radio.K52");
  e2e::RadioSim sim(
      RADIOSIM, {"radio", w.path("radio.K52"), "--serial", "100471", "--save", w.path("got.K52"), "--byte-us", "0"});
  ASSERT_FALSE(sim.path().empty()) << sim.output();
  ASSERT_TRUE(sim.wait_for("1024 bytes of memory, serial 100471")) << sim.output();

  Result r = upload(w, sim, "first.K52");
  ASSERT_EQ(r.status, 0) << r.err << sim.output();
  EXPECT_EQ(shown(w, "first.K52", "serial"), "100471");

  w.write("s.yaml", "scan:\n  dw_timer: 2000\n");
  ASSERT_EQ(w.k52({"apply", "s.yaml", "-b", "first.K52", "-o", "new.K52"}).status, 0);
  r = w.k52({"download", "new.K52", "--port", sim.path()});
  ASSERT_EQ(r.status, 0) << r.err << sim.output();
  ASSERT_TRUE(sim.wait_for("transfer 2: download received: " + w.path("got.K52"))) << sim.output();
  EXPECT_EQ(w.read("got.K52").substr(0, 0x3F6), w.read("new.K52").substr(0, 0x3F6));

  r = upload(w, sim, "again.K52");
  ASSERT_EQ(r.status, 0) << r.err << sim.output();
  EXPECT_EQ(shown(w, "again.K52", "dw_timer"), "2000");
  EXPECT_EQ(shown(w, "again.K52", "serial"), "100471");  // never sent: the radio's own
  EXPECT_TRUE(sim.wait_for("transfer 3: upload sent")) << sim.output();
}

TEST(RadioSimulator, FaultsOnlyInTheTransferAskedForAndAMemoryThatDoesNotTake) {
  Workdir w;
  w.env = {"TQ58_BYTE_PAUSE_MS=0", "TQ58_UPLOAD_HISTORY="};
  w.copy_default("DEFAULTV.K52", "radio.K52");
  w.write("s.yaml", "scan:\n  dw_timer: 2000\n");
  ASSERT_EQ(w.k52({"apply", "s.yaml", "-b", "radio.K52", "-o", "new.K52"}).status, 0);
  e2e::RadioSim sim(RADIOSIM,
                    {"radio", w.path("radio.K52"), "--bad-bcc", "--read-only", "--fault-on", "2", "--byte-us", "0"});
  ASSERT_FALSE(sim.path().empty()) << sim.output();
  Result r = upload(w, sim, "first.K52");  // transfer 1: no fault
  ASSERT_EQ(r.status, 0) << r.err << sim.output();
  r = upload(w, sim, "second.K52");  // transfer 2: the wrong BCC
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("BCC Error"), std::string::npos) << r.err;
  ASSERT_TRUE(sim.wait_for("transfer 2: upload not taken")) << sim.output();
  r = w.k52({"download", "new.K52", "--port", sim.path()});  // transfer 3: taken
  ASSERT_EQ(r.status, 0) << r.err << sim.output();
  r = upload(w, sim, "third.K52");
  ASSERT_EQ(r.status, 0) << r.err << sim.output();
  EXPECT_EQ(shown(w, "third.K52", "dw_timer"), "2000");

  e2e::RadioSim worn(RADIOSIM, {"radio", w.path("radio.K52"), "--read-only", "--byte-us", "0"});
  ASSERT_FALSE(worn.path().empty()) << worn.output();
  r = w.k52({"download", "new.K52", "--port", worn.path()});
  ASSERT_EQ(r.status, 0) << r.err << worn.output();  // the radio answered every frame
  ASSERT_TRUE(worn.wait_for("the memory stays as it was")) << worn.output();
  r = upload(w, worn, "worn.K52");
  ASSERT_EQ(r.status, 0) << r.err << worn.output();
  EXPECT_EQ(shown(w, "worn.K52", "dw_timer"), shown(w, "radio.K52", "dw_timer"));
}

}  // namespace
