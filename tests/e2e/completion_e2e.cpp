// The bash completion of k52, tq58 and tq58-radiosim as the build writes it:
// in an interactive bash on a real terminal, file names with blanks and
// other special characters complete as one word; through the completion
// functions themselves, what each word offers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"
#include "radiosim.h"
#include "tq58_env.h"

using e2e::Pty;
using e2e::RadioSim;

namespace {

namespace fs = std::filesystem;

const std::string COMPLETIONS = std::string(TQ58_BINARY_DIR) + "/share/bash-completion/completions/";

// bash as the shell of PATH finds it (the harness runs a program by its path).
std::string bash_path() {
  std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
  for (std::string dir; std::getline(path, dir, ':');)
    if (!dir.empty() && access((dir + "/bash").c_str(), X_OK) == 0) return dir + "/bash";
  return "/bin/bash";
}
const std::string BASH = bash_path();

// A directory of data files whose names a shell would take apart.
void make_files(const e2e::TempDir& dir) {
  for (const char* name : {"my radio.k52", "it's & more.K52", "notes.txt"}) std::ofstream(dir.file(name)) << "x";
  fs::create_directory(dir.file("sub dir"));
  std::ofstream(dir.file("sub dir/in side.k52")) << "x";
}

TEST(CompletionE2E, FileNamesWithBlanksCompleteAsOneWordInBash) {
  e2e::TempDir dir;
  make_files(dir);
  std::ofstream(dir.file("rc")) << "PS1='$ '\n"
                                << "source '" << COMPLETIONS << "k52'\n"
                                << "source '" << COMPLETIONS << "tq58'\n"
                                << "source '" << COMPLETIONS << "tq58-radiosim'\n";
  Pty bash({BASH, "--noprofile", "--rcfile", dir.file("rc"), "-i"},
           {"HOME=" + dir.path(), "INPUTRC=/dev/null", "HISTFILE=/dev/null"}, dir.path());
  ASSERT_TRUE(bash.wait_for_text("$ ")) << bash.dump();
  // What is typed before Tab, and the line as Tab leaves it.
  const struct {
    const char* typed;
    const char* line;
  } cases[] = {
      {"k52 show my", "$ k52 show my\\ radio.k52"},
      {"k52 apply s.yaml --base my", "$ k52 apply s.yaml --base my\\ radio.k52"},
      {"k52 show \"my r", "$ k52 show \"my radio.k52\""},
      {"k52 show my\\ r", "$ k52 show my\\ radio.k52"},
      {"k52 show sub\\ dir/i", "$ k52 show sub\\ dir/in\\ side.k52"},
      {"tq58 it", "$ tq58 it\\'s\\ \\&\\ more.K52"},
      {"tq58 'it", "$ tq58 'it'\\''s & more.K52'"},
      {"tq58-radiosim send my", "$ tq58-radiosim send my\\ radio.k52"},
  };
  for (const auto& c : cases) {
    bash.send(c.typed);
    bash.send(e2e::keys::Tab);
    const bool done = bash.wait_until([&] { return bash.row(bash.cursor_row()).find(c.line) == 0; }, 3000);
    EXPECT_TRUE(done) << c.typed << "\n" << bash.dump();
    // Ctrl+U clears the line for the next.
    bash.send("\x15");
    EXPECT_TRUE(bash.wait_until([&] { return bash.row(bash.cursor_row()).find_last_not_of(' ') == 0; }, 3000))
        << bash.dump();
  }
  bash.send("exit 0\r");
  EXPECT_EQ(bash.exit_status(), 0);
}

// What the completion function offers for the words of a command line (the
// last one is the word being completed), one per line, sorted.
std::vector<std::string> offered(const std::string& function, const std::vector<std::string>& words,
                                 const std::string& cwd, const std::vector<std::string>& env = {}) {
  std::vector<std::string> args{BASH,
                                "--norc",
                                "--noprofile",
                                "-c",
                                "source \"$0k52\"; source \"$0tq58\"; COMP_WORDS=(\"${@:2}\"); "
                                "COMP_CWORD=$(($# - 2)); \"$1\"; printf '%s\\n' \"${COMPREPLY[@]}\"",
                                COMPLETIONS,
                                function};
  args.insert(args.end(), words.begin(), words.end());
  const e2e::PipedResult r = e2e::run_piped(args, env, cwd);
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> out;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(line);
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// After --port: COM1 to COM4 and the devices "k52 ports" lists, here those
// of a /dev tree made for the test: a stable name, the terminal it leads to,
// and a file that is no terminal (left out).
TEST(CompletionE2E, PortsAreTheComPortsAndTheDevicesK52PortsLists) {
  e2e::TempDir dir;
  RadioSim sim(std::string(TQ58_BINARY_DIR) + "/bin/tq58-radiosim", {"receive", dir.file("got.k52")});
  ASSERT_FALSE(sim.path().empty()) << sim.output();
  const std::string dev = dir.file("dev");
  fs::create_directories(dev + "/serial/by-id");
  fs::create_symlink(sim.path(), dev + "/ttyUSB0");
  fs::create_symlink("../../ttyUSB0", dev + "/serial/by-id/usb-FTDI_FT232R_A50285BI-if00-port0");
  std::ofstream(dev + "/ttyS5") << "";
  const std::vector<std::string> env = {"PATH=" + std::string(TQ58_BINARY_DIR) + "/bin:/usr/bin:/bin",
                                        "K52_DEV_DIR=" + dev, "K52_SYSFS_DIR=" + dir.file("sys")};
  const std::vector<std::string> devices = {dev + "/serial/by-id/usb-FTDI_FT232R_A50285BI-if00-port0",
                                            dev + "/ttyUSB0"};
  std::vector<std::string> all = devices;
  for (const char* com : {"COM1", "COM2", "COM3", "COM4"}) all.push_back(com);
  EXPECT_EQ(offered("_k52", {"k52", "upload", "--port", ""}, dir.path(), env), sorted(all));
  EXPECT_EQ(offered("_k52", {"k52", "download", "x.k52", "-p", ""}, dir.path(), env), sorted(all));
  EXPECT_EQ(offered("_k52", {"k52", "program", "x.k52", "-p", ""}, dir.path(), env), sorted(all));
  EXPECT_EQ(offered("_k52", {"k52", "upload", "--port", "=", ""}, dir.path(), env), sorted(all));  // --port=
  EXPECT_EQ(offered("_k52", {"k52", "upload", "--port", "C"}, dir.path(), env),
            (std::vector<std::string>{"COM1", "COM2", "COM3", "COM4"}));
  EXPECT_EQ(offered("_k52", {"k52", "upload", "-p", dev + "/"}, dir.path(), env), sorted(devices));
}

TEST(CompletionE2E, EachWordOffersWhatTheProgramTakesThere) {
  e2e::TempDir dir;
  make_files(dir);
  using V = std::vector<std::string>;
  const struct {
    const char* function;
    V words, expected;
  } cases[] = {
      {"_k52", {"k52", "ex"}, {"export-channels"}},
      {"_k52", {"k52", "--v"}, {"--version"}},
      {"_k52",
       {"k52", "upload", "--"},
       {"--base", "--help", "--no-wait", "--output", "--port", "--timeout", "--version"}},
      {"_k52", {"k52", "show", "-o", "n"}, {"notes.txt"}},  // any file to write
      // tq58: its switches; the data files (any case) and the directories.
      {"_tq58", {"tq58", "-"}, {"--help", "--version", "-?", "-c1", "-c2", "-c3", "-c4", "-h", "-l1", "-l2", "-m"}},
      {"_tq58", {"tq58", ""}, {"it's & more.K52", "my radio.k52", "sub dir"}},
      {"_tq58", {"tq58", "-m", "n"}, {}},
      {"_tq58_radiosim", {"tq58-radiosim", ""}, {"--help", "--version", "radio", "receive", "send"}},
      {"_tq58_radiosim", {"tq58-radiosim", "radio", ""}, {"it's & more.K52", "my radio.k52", "sub dir"}},
      {"_tq58_radiosim", {"tq58-radiosim", "send", ""}, {"it's & more.K52", "my radio.k52", "sub dir"}},
      {"_tq58_radiosim", {"tq58-radiosim", "receive", "n"}, {"notes.txt"}},
      {"_tq58_radiosim", {"tq58-radiosim", "send", "x.k52", "--memory", ""}, {"1024", "2048"}},
      {"_tq58_radiosim", {"tq58-radiosim", "send", "x.k52", "--noise", ""}, {}},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const std::string& w : c.words) line += "[" + w + "]";
    EXPECT_EQ(offered(c.function, c.words, dir.path()), sorted(c.expected)) << line;
  }
}

// Every option tq58-radiosim --help names is offered after the file.
TEST(CompletionE2E, RadiosimOffersEveryOptionItsHelpNames) {
  e2e::TempDir dir;
  const e2e::PipedResult help = e2e::run_piped({std::string(TQ58_BINARY_DIR) + "/bin/tq58-radiosim", "--help"});
  ASSERT_EQ(help.status, 0);
  std::vector<std::string> named;
  for (std::size_t at = help.out.find(" --"); at != std::string::npos; at = help.out.find(" --", at + 1)) {
    const std::size_t end = help.out.find_first_of(" \n|", at + 1);
    named.push_back(help.out.substr(at + 1, end - at - 1));
  }
  named = sorted(named);
  named.erase(std::unique(named.begin(), named.end()), named.end());
  ASSERT_GT(named.size(), 5u);
  EXPECT_EQ(offered("_tq58_radiosim", {"tq58-radiosim", "send", "x.k52", "--"}, dir.path()), named);
}

}  // namespace
