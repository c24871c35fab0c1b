// The safe file writer on a temporary directory, with file operations that
// fail at a chosen point.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/atomic_write.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// The system's operations, but one of them fails when told to.
struct FailingOps : platform::FileOps {
  // The value put in fail picks the one override that returns err. NONE leaves every operation to
  // the base class, as a test that only sets chunk needs.
  enum Step { NONE, MAY_WRITE, CREATE, WRITE, SET_MODE, SYNC, CLOSE, RENAME };
  Step fail = NONE;
  int err = EIO;
  // Counts down over the calls of one writer run. It must stay below the size of the data, or the
  // failure never comes.
  std::size_t write_budget = 0;  // with WRITE: bytes that still go through
  std::size_t chunk = 0;         // nonzero: no write takes more than this
  // Counts attempts, whether or not the removal succeeds, so a test can tell if the writer tried
  // to clean up.
  int removed = 0;

  int may_write(const std::string& path) override { return fail == MAY_WRITE ? err : FileOps::may_write(path); }
  // On a forced failure nothing is created, and path and handle keep what the caller had in them.
  int create_temp(const std::string& prefix, std::string& path, int& handle) override {
    return fail == CREATE ? err : FileOps::create_temp(prefix, path, handle);
  }
  // The cap from chunk comes first, then the budget. With a budget of 1500 and 2056 bytes offered
  // at once, the first call passes 1500 on and leaves a budget of 0, so the next call returns err.
  // The failure thus comes after a real partial write, not in place of it.
  int write(int handle, const unsigned char* data, std::size_t size, std::size_t& written) override {
    if (chunk) size = std::min(size, chunk);
    if (fail == WRITE) {
      if (write_budget == 0) return err;
      size = std::min(size, write_budget);
      write_budget -= size;
    }
    return FileOps::write(handle, data, size, written);
  }
  int set_mode(int handle, unsigned mode) override { return fail == SET_MODE ? err : FileOps::set_mode(handle, mode); }
  int sync(int handle) override { return fail == SYNC ? err : FileOps::sync(handle); }
  int close(int handle) override {
    int r = FileOps::close(handle);  // the descriptor goes in any case
    return fail == CLOSE ? err : r;
  }
  int rename(const std::string& from, const std::string& to) override {
    return fail == RENAME ? err : FileOps::rename(from, to);
  }
  int remove(const std::string& path) override {
    ++removed;
    return FileOps::remove(path);
  }
};

// Each test works in a temporary directory of its own, so names() can be compared with a complete
// list of what should be there.
class AtomicWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running, so no test goes on with dir_ still
    // empty.
    ASSERT_TRUE(tmp_.ok());
    dir_ = tmp_.path();
  }

  std::string at(const std::string& name) const { return (dir_ / name).string(); }
  static Bytes read(const std::string& path) { return testfiles::read(path); }
  static void put(const std::string& path, const Bytes& b) { testfiles::put(path, b); }
  // Every name in the directory tree, so that a left-over temporary shows.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    // The iterator lists symbolic links by their own names and does not descend through them, so
    // dangling and looping links are harmless here.
    for (const auto& e : fs::recursive_directory_iterator(dir_))
      out.push_back(e.path().lexically_relative(dir_).string());
    // Directory order is unspecified, and the tests compare against lists in sorted order.
    std::sort(out.begin(), out.end());
    return out;
  }
  static unsigned perm(const std::string& path) {
    struct stat st;
    // stat follows links, so this is the mode of the file at the end of a chain. The mask drops
    // the file type bits. A failed stat gives ~0u, which no masked mode can equal, so a missing
    // file fails the comparison.
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : ~0u;
  }
  testfiles::TempDir tmp_{"tq58aw"};
  fs::path dir_;
};

// pattern(3, 1) gives 1, 8, 15. As 7 is odd, the bytes repeat only after 256 of them, so a lost or
// shifted piece shows. Two patterns whose seeds differ have no position in common, so old and new
// contents cannot be confused.
Bytes pattern(std::size_t n, unsigned char seed) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>(seed + i * 7);
  return b;
}

TEST_F(AtomicWrite, NewFileGetsTheBytesAndTheUmaskMode) {
  const Bytes data = pattern(2056, 1);
  // The umask belongs to the whole process, so it is put back before the first ASSERT, which could
  // leave the test early. A new file's 0666 without the bits of 027 is the 0640 expected below.
  mode_t old = umask(027);
  int r = platform::write_file_atomic(at("NEW.K52"), data.data(), data.size());
  umask(old);
  ASSERT_EQ(r, 0);
  EXPECT_EQ(read(at("NEW.K52")), data);
  EXPECT_EQ(perm(at("NEW.K52")), 0640u);
  EXPECT_EQ(names(), std::vector<std::string>{"NEW.K52"});
}

TEST_F(AtomicWrite, ReplacingKeepsThePermissionBits) {
  put(at("TQ58.CFG"), pattern(100, 9));
  // The common umask 022 would give a new file 0644, so 0604 can only have come from the old file.
  chmod(at("TQ58.CFG").c_str(), 0604);
  const Bytes data = pattern(62, 3);
  ASSERT_EQ(platform::write_file_atomic(at("TQ58.CFG"), data.data(), data.size()), 0);
  EXPECT_EQ(read(at("TQ58.CFG")), data);  // shorter than before: nothing of the old tail stays
  EXPECT_EQ(perm(at("TQ58.CFG")), 0604u);
  EXPECT_EQ(names(), std::vector<std::string>{"TQ58.CFG"});
}

TEST_F(AtomicWrite, ShortWritesStillWriteEverything) {
  FailingOps ops;
  // 1000 bytes need at least 143 calls, 142 of 7 bytes and one of 6. The writer has to go on from
  // the count in written rather than take one call as the whole.
  ops.chunk = 7;
  const Bytes data = pattern(1000, 5);
  ASSERT_EQ(platform::write_file_atomic(at("F"), data.data(), data.size(), ops), 0);
  EXPECT_EQ(read(at("F")), data);
}

TEST_F(AtomicWrite, AnyFailureLeavesTheOldFileAsItWas) {
  struct Case {
    FailingOps::Step step;
    int err;
    std::size_t budget;
  };
  // The budgets stop the 2056 bytes before the first one, after it, in the middle and one short of
  // the end. The other rows fail each remaining step once.
  const Case cases[] = {
      {FailingOps::MAY_WRITE, EACCES, 0}, {FailingOps::CREATE, EACCES, 0},   {FailingOps::WRITE, ENOSPC, 0},
      {FailingOps::WRITE, ENOSPC, 1},     {FailingOps::WRITE, ENOSPC, 1500}, {FailingOps::WRITE, ENOSPC, 2055},
      {FailingOps::SET_MODE, EPERM, 0},   {FailingOps::SYNC, EIO, 0},        {FailingOps::CLOSE, EIO, 0},
      {FailingOps::RENAME, EXDEV, 0},
  };
  // Longer than the new data and different at every position, so truncating the file or writing
  // over part of it in place would show.
  const Bytes old = pattern(3000, 77);
  const Bytes data = pattern(2056, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.step << " after " << c.budget << " bytes");
    // Put back for every case, so that one case that spoils the file does not make the later ones
    // fail too.
    put(at("DATA.K52"), old);
    chmod(at("DATA.K52").c_str(), 0640);
    FailingOps ops;
    ops.fail = c.step;
    ops.err = c.err;
    ops.write_budget = c.budget;
    // Starts as WRITE, so the early cases pass only if the writer itself sets it to OPEN.
    platform::WriteStep failed = platform::WriteStep::WRITE;
    EXPECT_EQ(platform::write_file_atomic(at("DATA.K52"), data.data(), data.size(), failed, ops), c.err);
    // Failed before a byte went to a new file, or after.
    const bool early = c.step == FailingOps::MAY_WRITE || c.step == FailingOps::CREATE;
    // WRITE stands for everything after the temporary exists: setting the mode, syncing, closing
    // and renaming as well as the writing.
    EXPECT_EQ(failed, early ? platform::WriteStep::OPEN : platform::WriteStep::WRITE);
    EXPECT_EQ(read(at("DATA.K52")), old);
    EXPECT_EQ(perm(at("DATA.K52")), 0640u);
    EXPECT_EQ(names(), std::vector<std::string>{"DATA.K52"});  // no temporary left
    // Before the temporary exists there is nothing to remove. From then on each failure asks for
    // exactly one removal, even when close or rename is what failed.
    EXPECT_EQ(ops.removed, early ? 0 : 1);
  }
}

TEST_F(AtomicWrite, SymbolicLinksAreFollowedToTheFileTheyName) {
  fs::create_directory(dir_ / "real");
  fs::create_directory(dir_ / "links");
  put(at("real/data.k52"), pattern(10, 0));
  chmod(at("real/data.k52").c_str(), 0600);
  // The target counts from the directory that holds the link, not from the working directory. The
  // chain is links/DATA.K52 to links/mid to real/data.k52.
  fs::create_symlink("../real/data.k52", dir_ / "links/mid");  // relative, two hops
  fs::create_symlink("mid", dir_ / "links/DATA.K52");
  const Bytes data = pattern(20, 4);
  ASSERT_EQ(platform::write_file_atomic(at("links/DATA.K52"), data.data(), data.size()), 0);
  // Renaming onto the name as given would put a plain file in place of the link, so both links are
  // checked as well as the contents.
  EXPECT_TRUE(fs::is_symlink(dir_ / "links/DATA.K52"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "links/mid"));
  EXPECT_EQ(read(at("real/data.k52")), data);
  EXPECT_EQ(perm(at("real/data.k52")), 0600u);

  // A link to a file not yet there creates that file.
  fs::create_symlink("real/fresh.k52", dir_ / "FRESH");
  ASSERT_EQ(platform::write_file_atomic(at("FRESH"), data.data(), data.size()), 0);
  EXPECT_EQ(read(at("real/fresh.k52")), data);
  EXPECT_EQ(names(), (std::vector<std::string>{"FRESH", "links", "links/DATA.K52", "links/mid", "real", "real/data.k52",
                                               "real/fresh.k52"}));
}

TEST_F(AtomicWrite, WhatIsNoRegularFileIsNotReplaced) {
  fs::create_directory(dir_ / "TQ58.CFG");
  // A link that names itself, so following it can never end and has to come back as an error.
  fs::create_symlink("loop", dir_ / "loop");
  const Bytes data = pattern(62, 0);
  EXPECT_EQ(platform::write_file_atomic(at("TQ58.CFG"), data.data(), data.size()), EISDIR);
  EXPECT_EQ(platform::write_file_atomic(at("loop"), data.data(), data.size()), ELOOP);
  EXPECT_EQ(platform::write_file_atomic(at("none/F"), data.data(), data.size()), ENOENT);
  // The device exists and can be written to, but a rename would put a plain file in its place. The
  // check on /dev/null below makes sure it is still a device.
  EXPECT_EQ(platform::write_file_atomic("/dev/null", data.data(), data.size()), EINVAL);
  EXPECT_TRUE(fs::is_directory(dir_ / "TQ58.CFG"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(names(), (std::vector<std::string>{"TQ58.CFG", "loop"}));
}

// Files the program writes on its own: a link by the name is refused, and
// neither it nor what it names changes; a file that must be new takes no
// name that is there in any form.
TEST_F(AtomicWrite, TheRulesForLinksAndNewFiles) {
  using platform::WriteRule;
  struct Case {
    const char* what;
    WriteRule rule;
    // At most one of these is set in a case; with none set the name is free.
    bool link_to_file, dangling, plain;  // what has the name beforehand
    int err;
  };
  // Both rules refuse a link whether or not its target exists, but with different errors: ELOOP
  // for NO_LINK, EEXIST for NEW_FILE. Only NO_LINK may replace a plain file.
  const Case cases[] = {
      {"own file over a link", WriteRule::NO_LINK, true, false, false, ELOOP},
      {"own file over a dangling link", WriteRule::NO_LINK, false, true, false, ELOOP},
      {"own file over a plain file", WriteRule::NO_LINK, false, false, true, 0},
      {"own file, nothing there", WriteRule::NO_LINK, false, false, false, 0},
      {"new file over a link", WriteRule::NEW_FILE, true, false, false, EEXIST},
      {"new file over a dangling link", WriteRule::NEW_FILE, false, true, false, EEXIST},
      {"new file over a plain file", WriteRule::NEW_FILE, false, false, true, EEXIST},
      {"new file, nothing there", WriteRule::NEW_FILE, false, false, false, 0},
  };
  const Bytes theirs = pattern(300, 50), old = pattern(62, 8), data = pattern(62, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_ / "home");
    // Removes a link itself and not its target, and is no error when the name is free, so each
    // case starts from the same state.
    fs::remove(dir_ / "TQ58.CFG");
    fs::create_directory(dir_ / "home");
    put(at("home/anyfile"), theirs);
    if (c.link_to_file) fs::create_symlink(at("home/anyfile"), dir_ / "TQ58.CFG");
    if (c.dangling) fs::create_symlink(at("home/short"), dir_ / "TQ58.CFG");
    if (c.plain) put(at("TQ58.CFG"), old);
    EXPECT_EQ(platform::write_file_atomic(at("TQ58.CFG"), data.data(), data.size(), c.rule), c.err);
    EXPECT_EQ(read(at("home/anyfile")), theirs);
    // Writing through the dangling link would have created this file.
    EXPECT_FALSE(fs::exists(dir_ / "home/short"));
    if (c.link_to_file || c.dangling) {
      EXPECT_TRUE(fs::is_symlink(dir_ / "TQ58.CFG"));
    } else {
      EXPECT_EQ(read(at("TQ58.CFG")), c.err == 0 ? data : old);
    }
    std::vector<std::string> left = names();
    EXPECT_EQ(std::count_if(left.begin(), left.end(), [](const std::string& n) { return n[0] == '.'; }), 0)
        << "no temporary left";
  }
}

// A name taken while the new file was being written is not replaced.
TEST_F(AtomicWrite, ANewFileLosesARaceForItsName) {
  // The rival file appears after the writer has begun on its temporary, so a check made only at
  // the start would miss it. The name has to be tested again at the moment it is taken.
  struct Racing : platform::FileOps {
    std::string path;
    int write(int handle, const unsigned char* data, std::size_t size, std::size_t& written) override {
      testfiles::put(path, Bytes{1, 2, 3});  // another upload in the same second
      return FileOps::write(handle, data, size, written);
    }
  } ops;
  ops.path = at("COPY.k52");
  const Bytes data = pattern(2056, 3);
  EXPECT_EQ(platform::write_file_atomic(at("COPY.k52"), data.data(), data.size(), platform::WriteRule::NEW_FILE, ops),
            EEXIST);
  EXPECT_EQ(read(at("COPY.k52")), (Bytes{1, 2, 3}));
  EXPECT_EQ(names(), std::vector<std::string>{"COPY.k52"});
}

// A real disk that is full: a small file system mounted over the test's
// directory in a mount namespace of a child process (where the machine
// allows one), holding the old file and a filler that took the rest.
TEST_F(AtomicWrite, RealFullFileSystemKeepsTheOldFile) {
  const Bytes old = pattern(2056, 21);
  const Bytes data = pattern(2056, 99);
  // The child does the mounting, so the test process keeps its own view of the directory. It
  // leaves through _exit, which skips the destructors and the test framework's own ending.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Making the mounts private first keeps the small file system from spreading back to the
    // parent's namespace. Status 77 lies outside the results 0 to 8 the child can otherwise give.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("none", dir_.c_str(), "tmpfs", 0, "size=12k") != 0)
      ::_exit(77);
    put(at("DATA.K52"), old);
    {
      // Up to 64 KB are offered to a 12 KB file system, and the loop ends once the stream fails.
      // The inner block closes the file, and so flushes it, before the writer is tried.
      std::ofstream fill(at("fill"), std::ios::binary);
      const Bytes block(1024, 0);
      for (int i = 0; i < 64 && fill; ++i) fill.write(reinterpret_cast<const char*>(block.data()), 1024);
    }
    const int err = platform::write_file_atomic(at("DATA.K52"), data.data(), data.size());
    const bool kept = read(at("DATA.K52")) == old;
    const bool clean = names() == std::vector<std::string>{"DATA.K52", "fill"};
    ::_exit(err == ENOSPC && kept && clean ? 0 : 1 + (err != ENOSPC) + 2 * !kept + 4 * !clean);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // A child ended by a signal has no exit status to read, so that is ruled out first.
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace for a small file system here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1 + 1: not ENOSPC, + 2: old file changed, + 4: something left behind";
  EXPECT_TRUE(names().empty()) << "the small file system was the child's alone";
}

}  // namespace
