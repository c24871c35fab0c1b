// The upload history's copies: each a new file under a name nothing had,
// also when another upload takes the name while this one is being written,
// and never through a symbolic link.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "files/datafile.h"
#include "link/history.h"
#include "platform/atomic_write.h"
#include "support/files.h"

namespace fs = std::filesystem;
using testfiles::Bytes;

namespace {

constexpr const char* STAMP = "20261223-091530";

struct History : ::testing::Test {
  testfiles::TempDir tmp{"history"};
  std::string dir = (tmp.path() / "uploads").string();
  unsigned char memory[2048] = {};

  void SetUp() override {
    for (int i = 0; i < 2048; ++i) memory[i] = static_cast<unsigned char>(i * 7);
    memory[0x3FC] = 0x10;  // serial number 100000
    memory[0x3FF] = 0x00;
    memory[0x3FE] = 0x00;
  }
  std::string first_name() const { return dir + "/" + radiolink::upload_file_name(STAMP, memory); }
  bool holds_memory(const std::string& path) const {
    const Bytes b = testfiles::read(path);
    return b.size() == DATA_FILE_SIZE && std::equal(memory, memory + 2048, b.begin());
  }
  // Nothing but the names given (no temporary file left over).
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
};

// Another upload finishes under the same name while this one's bytes go to
// the disk: the moment between a look at the name and the rename.
struct NameTakenMeanwhile : platform::FileOps {
  std::string name;
  int sync(int handle) override {
    if (!name.empty()) testfiles::put(name, Bytes(DATA_FILE_SIZE, 0xEE));
    name.clear();
    return FileOps::sync(handle);
  }
};

}  // namespace

TEST_F(History, ANameTakenWhileTheCopyIsWrittenStaysAndTheCopyGetsTheNext) {
  std::string kept;
  ASSERT_EQ(fs::create_directories(dir), true);
  NameTakenMeanwhile ops;
  ops.name = first_name();
  ASSERT_EQ(radiolink::keep_upload(dir, STAMP, memory, 0.0, kept, ops), 0);
  EXPECT_EQ(kept, dir + "/20261223-091530-100000-2.k52");
  EXPECT_TRUE(holds_memory(kept));
  EXPECT_EQ(testfiles::read(first_name()), Bytes(DATA_FILE_SIZE, 0xEE));
  EXPECT_EQ(names(), (std::vector<std::string>{"20261223-091530-100000-2.k52", "20261223-091530-100000.k52"}));
}

TEST_F(History, ASymbolicLinkByTheNameIsNeverWrittenThrough) {
  fs::create_directories(dir);
  const std::string outside = (tmp.path() / "mine.txt").string();
  testfiles::put(outside, Bytes{'m', 'i', 'n', 'e'});
  fs::create_symlink(outside, first_name());
  fs::create_symlink(tmp.path() / "nothing", dir + "/20261223-091530-100000-2.k52");  // dangling
  std::string kept;
  ASSERT_EQ(radiolink::keep_upload(dir, STAMP, memory, 0.0, kept), 0);
  EXPECT_EQ(kept, dir + "/20261223-091530-100000-3.k52");
  EXPECT_TRUE(holds_memory(kept));
  EXPECT_EQ(testfiles::read(outside), (Bytes{'m', 'i', 'n', 'e'}));
  EXPECT_FALSE(fs::exists(tmp.path() / "nothing"));
  EXPECT_TRUE(fs::is_symlink(first_name()));
  EXPECT_EQ(names().size(), 3u);
}
