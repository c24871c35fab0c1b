// Where k52 writes: files under a file-size limit, devices, pipes and FIFOs,
// and the data files it must not replace with text; and what its messages
// show of the names and values they quote.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "k52_run.h"
#include "radiosim.h"

using k52test::Result;
using k52test::Workdir;
namespace fs = std::filesystem;

namespace {

// Every name in the directory but the harness's own files.
std::vector<std::string> names(const Workdir& w) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(w.path("")))
    if (const std::string n = e.path().filename().string(); n != ".stdin" && n != ".stdout" && n != ".stderr")
      out.push_back(n);
  std::sort(out.begin(), out.end());
  return out;
}

// k52 started under a file-size limit of `bytes` (only k52 has it).
Result k52_with_size_limit(const Workdir& w, const std::vector<std::string>& args, rlim_t bytes) {
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit low = old;
  low.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &low);
  const int pid = w.start(args);
  setrlimit(RLIMIT_FSIZE, &old);
  return w.finish(pid);
}

}  // namespace

// A write past the limit fails with its cause; the temporary file goes and
// nothing is written.
TEST(K52Output, AFileSizeLimitFailsTheWriteWithItsCauseAndLeavesNothing) {
  Workdir w;
  w.copy_default("DEFAULTV.K52", "v.K52");
  w.write("s.yaml", "scan:\n  dw_timer: 2000msecs\n");
  const std::vector<std::string> commands[] = {
      {"show", "v.K52", "-o", "out"},
      {"export-channels", "v.K52", "-o", "out"},
      {"report", "v.K52", "-o", "out"},
      {"apply", "s.yaml", "-b", "v.K52", "-o", "out"},
  };
  for (const auto& args : commands) {
    SCOPED_TRACE(args[0]);
    const Result r = k52_with_size_limit(w, args, 1000);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err, "k52: cannot write out: File too large\n");
    EXPECT_EQ(names(w), (std::vector<std::string>{"s.yaml", "v.K52"}));
  }
}

namespace {

// A shell line in the directory, for outputs the harness does not give
// (standard output a pipe or a device); `k52` in it runs the built one.
int sh(const Workdir& w, const std::string& line) {
  return std::system(("cd '" + w.path("") + "' && k52() { '" K52_BINARY "' \"$@\"; } && " + line).c_str());
}

// Nothing but text and line ends: no byte that a terminal would act on.
bool only_text(const std::string& s) {
  for (unsigned char c : s)
    if ((c < 0x20 && c != '\n') || c == 0x7F) return false;
  return true;
}

}  // namespace

// Devices, FIFOs and standard output as a pipe cannot be replaced by a
// rename: they are written directly, and a failure says its real cause.
TEST(K52Output, OutputsThatAreNoPlainFilesAreWrittenDirectly) {
  Workdir w;
  w.copy_default("DEFAULTV.K52", "v.K52");
  w.write("s.yaml", "scan:\n  dw_timer: 2000msecs\n");
  const Result shown = w.k52({"show", "v.K52"});
  ASSERT_EQ(shown.status, 0);
  const std::vector<std::string> commands[] = {{"show", "v.K52", "-o"},
                                               {"export-channels", "v.K52", "-o"},
                                               {"report", "v.K52", "-o"},
                                               {"apply", "s.yaml", "-b", "v.K52", "-o"}};
  for (std::vector<std::string> args : commands) {
    SCOPED_TRACE(args[0]);
    args.push_back("/dev/null");
    const Result to_null = w.k52(args);
    EXPECT_EQ(to_null.status, 0) << to_null.err;
    EXPECT_EQ(to_null.err, "");
    args.back() = "/dev/full";
    const Result to_full = w.k52(args);
    EXPECT_EQ(to_full.status, 1);
    EXPECT_EQ(to_full.err, "k52: cannot write /dev/full: No space left on device\n");
  }
  // A FIFO gets the text as a pipe would. Its reader is there first (and
  // the text fits the pipe's buffer), so k52 neither waits nor blocks.
  ASSERT_EQ(mkfifo(w.path("fifo").c_str(), 0600), 0);
  const int reader = open(w.path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const Result r = w.k52({"show", "v.K52", "-o", "fifo"});
  EXPECT_EQ(r.status, 0) << r.err;
  std::string through_fifo;
  char buf[4096];
  for (ssize_t n; (n = read(reader, buf, sizeof buf)) > 0;) through_fifo.append(buf, static_cast<std::size_t>(n));
  close(reader);
  EXPECT_EQ(through_fifo, shown.out);
  EXPECT_TRUE(fs::is_fifo(w.path("fifo")));
  // Standard output a pipe, named as /dev/stdout.
  ASSERT_EQ(sh(w, "k52 show v.K52 -o /dev/stdout 2>err | cat > piped"), 0) << w.read("err");
  EXPECT_EQ(w.read("piped"), shown.out);
  // Standard output itself full: the cause, and status 1, also where the
  // command writes many lines.
  for (const char* command : {"show", "dump"}) {
    SCOPED_TRACE(command);
    EXPECT_NE(sh(w, std::string("k52 ") + command + " v.K52 >/dev/full 2>err"), 0);
    EXPECT_EQ(w.read("err"), "k52: cannot write to standard output: No space left on device\n");
  }
}

// Names and values quoted in a message keep all their bytes, the control
// bytes among them as \xNN: a NUL cuts nothing short, an Esc or a bell
// never reaches the terminal.
TEST(K52Output, MessagesShowControlBytesAsHexAndWhole) {
  Workdir w;
  w.copy_default("DEFAULTV.K52", "v.K52");
  w.write("nul.yaml", "hardware:\n  band: \"V\\e[31mH\\0F\"\n");
  w.write("bell.yaml", "hardware:\n  band: V\x1b]0;retitled\x07HF\n");
  w.write("own.csv", "channel,tag\n1,A\x1b[31m" + std::string(1, '\0') + "B\x07\n");
  const struct {
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {{"show", "a\x1b]0;x\x07.k52"}, "k52: a\\x1B]0;x\\x07.k52: no such file\n"},
      {{"apply", "nul.yaml", "-b", "v.K52", "-o", "o.K52"},
       "k52: nul.yaml: hardware band: \"V\\x1B[31mH\\x00F\" is not allowed; allowed: VHF, UHF\n"},
      {{"apply", "bell.yaml", "-b", "v.K52", "-o", "o.K52"},
       "k52: bell.yaml: hardware band: \"V\\x1B]0;retitled\\x07HF\" is not allowed; allowed: VHF, UHF\n"},
      {{"import-channels", "v.K52", "own.csv", "-o", "o.K52"},
       "k52: own.csv: channel 1 tag: \"A\\x1B[31m\\x00B\\x07\" is not allowed; allowed: up to 8 of"},
      {{"check", "v.K52", "--bogus\x1b[2J"}, "--bogus\\x1B[2J"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const Result r = w.k52(c.args);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    EXPECT_TRUE(only_text(r.err)) << r.err;
  }
  EXPECT_FALSE(w.exists("o.K52"));
  // A finding of check names the file the same way.
  w.copy_default("DEFAULTV.K52", "x\x1b[2J.K52");
  k52test::poke(w, "x\x1b[2J.K52", 0x40, 0x55);  // the base checksum no longer holds
  const Result checked = w.k52({"check", "x\x1b[2J.K52"});
  EXPECT_EQ(checked.status, 1);
  EXPECT_EQ(checked.out.rfind("x\\x1B[2J.K52: base checksum", 0), 0u) << checked.out;
  EXPECT_TRUE(only_text(checked.out)) << checked.out;
}

// The data file an upload writes goes the same ways, and its name is shown
// as the messages show names.
TEST(K52Output, AnUploadWritesItsOutputAsTheOtherCommandsDo) {
  Workdir w;
  w.env = {"TQ58_BYTE_PAUSE_MS=0", "TQ58_UPLOAD_HISTORY="};
  w.copy_default("defaultu.k52", "radio.K52");
  const struct {
    std::string out;
    int status;
    std::string said;
  } cases[] = {
      {"/dev/full", 1, "k52: cannot write /dev/full: No space left on device\n"},
      {"/dev/null", 0, "Upload is completed: /dev/null\n"},
      {"r\x1b]0;x\x07.K52", 0, "Upload is completed: r\\x1B]0;x\\x07.K52\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    e2e::RadioSim sim(RADIOSIM, {"send", w.path("radio.K52"), "--byte-us", "0", "--start-after", "1"});
    ASSERT_FALSE(sim.path().empty()) << sim.output();
    const Result r = w.k52({"upload", "--port", sim.path(), "-o", c.out});
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.err.substr(r.err.rfind('\n', r.err.size() - 2) + 1), c.said) << r.err;
    EXPECT_TRUE(only_text(r.err)) << r.err;
  }
  EXPECT_EQ(w.read("r\x1b]0;x\x07.K52").substr(0, 2048), w.read("radio.K52").substr(0, 2048));
}

// The text commands do not put their text over the data file they read or
// any other data file, unless told to with --force; an earlier text output
// of theirs they replace.
TEST(K52Output, TextIsNotWrittenOverADataFileWithoutForce) {
  Workdir w;
  w.copy_default("DEFAULTV.K52", "v.K52");
  w.copy_default("defaultu.k52", "u.K52");
  fs::create_symlink("v.K52", w.path("link.K52"));
  const std::string v = w.read("v.K52"), u = w.read("u.K52");
  const std::string long_text(3000, 'x');  // long enough to load as a data file
  const struct {
    std::string input, out, why;
  } cases[] = {
      {"v.K52", "v.K52", "it is the data file read"},
      {"V.k52", "v.K52", "it is the data file read"},  // found in any case
      {"v.K52", "link.K52", "it is the data file read"},
      {"v.K52", "u.K52", "it is a data file"},
      {"long.txt", "long.txt", "it is the data file read"},
  };
  for (const char* command : {"show", "export-channels", "report"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(command) + " " + c.input + " -o " + c.out);
      w.write("long.txt", long_text);
      const Result r = w.k52({command, c.input, "-o", c.out});
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err,
                "k52: not writing " + c.out + ": " + c.why + ", which the text would replace (--force replaces it)\n");
      EXPECT_EQ(w.read("v.K52"), v);
      EXPECT_EQ(w.read("u.K52"), u);
      EXPECT_EQ(w.read("long.txt"), long_text);
    }
    SCOPED_TRACE(command);
    // Text over text: the second run replaces what the first wrote.
    ASSERT_EQ(w.k52({command, "v.K52", "-o", "out.txt"}).status, 0);
    ASSERT_GT(w.read("out.txt").size(), 2056u);
    const Result again = w.k52({command, "u.K52", "-o", "out.txt"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(w.read("out.txt"), w.k52({command, "u.K52"}).out);
    // Forced: the data file becomes the text.
    const Result forced = w.k52({command, "u.K52", "-o", "u.K52", "--force"});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(w.read("u.K52"), w.read("out.txt"));
    w.copy_default("defaultu.k52", "u.K52");
  }
}

// A data file is never written over the CSV or YAML the command reads, by
// any name of it; the data file given as the base may be the output.
TEST(K52Output, ADataFileIsNotWrittenOverTheTextItComesFrom) {
  Workdir w;
  w.copy_default("DEFAULTV.K52", "v.K52");
  const std::string csv = w.k52({"export-channels", "v.K52"}).out;
  const std::string yaml = "scan:\n  dw_timer: 750\n";
  w.write("ch.csv", csv);
  w.write("s.yaml", yaml);
  fs::create_symlink("ch.csv", w.path("ch-link.csv"));
  fs::create_hard_link(w.path("s.yaml"), w.path("s-hard.yaml"));
  const struct {
    std::vector<std::string> args;
    std::string out, what;
  } cases[] = {
      {{"import-channels", "v.K52", "ch.csv", "-o", "ch.csv"}, "ch.csv", "CSV file"},
      {{"import-channels", "v.K52", "ch.csv", "-o", "ch-link.csv"}, "ch-link.csv", "CSV file"},
      {{"apply", "s.yaml", "-b", "v.K52", "-o", "s.yaml"}, "s.yaml", "settings file"},
      {{"apply", "s.yaml", "-b", "v.K52", "-o", "s-hard.yaml"}, "s-hard.yaml", "settings file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " -o " + c.out);
    const Result r = w.k52(c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "k52: not writing " + c.out + ": it is the " + c.what +
                         " read, which the data file would replace (give another -o)\nk52: nothing written\n");
    EXPECT_EQ(w.read("ch.csv"), csv);
    EXPECT_EQ(w.read("s.yaml"), yaml);
  }
  // The base edited in place.
  const std::string before = w.read("v.K52");
  ASSERT_EQ(w.k52({"apply", "s.yaml", "-b", "v.K52", "-o", "v.K52"}).status, 0);
  ASSERT_EQ(w.k52({"import-channels", "v.K52", "ch.csv", "-o", "v.K52"}).status, 0);
  EXPECT_NE(w.read("v.K52"), before);
  EXPECT_NE(w.k52({"show", "v.K52"}).out.find("dw_timer: 750 msecs"), std::string::npos);
}

// Memory running out (a YAML file near the 4 MiB limit takes hundreds of
// MiB to read) ends k52 with the cause said and status 1, not an abort.
TEST(K52Output, MemoryRunningOutIsSaidAndWritesNothing) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
#endif
  Workdir w;
  w.copy_default("DEFAULTV.K52", "v.K52");
  std::string yaml = "k52: 1\nchannels:\n";
  while (yaml.size() < 4'000'000) yaml += "  - [a, b, c, d, e, f, g, h, i, j]\n";
  w.write("big.yaml", yaml);
  const int st = sh(w, "(ulimit -v 262144 && k52 apply big.yaml -b v.K52 -o out) 2>err");
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 1) << w.read("err");
  EXPECT_EQ(w.read("err"), "k52: out of memory\n");
  EXPECT_FALSE(w.exists("out"));
}
