// Files, Save and Files, Open on the cell buffer: the file written and read
// back, the overwrite question, the messages of a failed save, the
// critical-error box for a disk that fills, and names that are unusual.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dialogs/crit_err.h"
#include "files/datafile.h"
#include "files/names.h"
#include "image/hardware.h"
#include "image/misc.h"
#include "page_fixture.h"
#include "platform/atomic_write.h"
#include "screens/disc.h"
#include "support/files.h"
#include "ui/toolkit/zceh.h"

namespace fs = std::filesystem;

namespace {

using testfiles::Bytes;

// A disk that takes `budget` bytes and then reports `err`, `failures` times.
struct FullDisk : platform::FileOps {
  int err = ENOSPC;
  // High enough that the disk stays full for a whole test; a test sets 1 to have the first retry
  // succeed.
  int failures = 1000;
  // Moves the failure to the creation of the temporary file; writes then pass through unlimited.
  bool at_create = false;
  std::size_t budget = 1500;
  std::size_t left = 0;
  int create_temp(const std::string& prefix, std::string& path, int& handle) override {
    // Refilled for each new temporary file, so a retry starts with the full budget and fails at
    // the same place again.
    left = budget;
    if (at_create && failures > 0) {
      --failures;
      return err;
    }
    return FileOps::create_temp(prefix, path, handle);
  }
  int write(int handle, const unsigned char* data, std::size_t size, std::size_t& written) override {
    // Once failures has run down to 0 the budget no longer applies and writes go straight through.
    if (!at_create && failures > 0) {
      if (left == 0) {
        --failures;
        return err;
      }
      // A write past the budget is cut short and still succeeds; the error comes with the next
      // one. With 1500 left, a request for 2000 bytes writes 1500, and the call for the other 500
      // gets err.
      size = std::min(size, left);
      left -= size;
    }
    return FileOps::write(handle, data, size, written);
  }
};

using testfiles::put;
using testfiles::read;

class SaveOpenTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    ASSERT_TRUE(cwd.ok());
    // A known starting name, so a test can see whether a save or an open changed it.
    std::strcpy(curr_file, "DEFAULTV.K52");
  }
  void TearDown() override {
    // A FullDisk is a local of the test body and is gone by now, so the pointer to it must not
    // outlive the test, even one that an ASSERT ended early.
    set_save_file_ops(nullptr);
    PageTest::TearDown();
  }
  std::vector<std::string> names() const { return names_in(cwd.path()); }
  static std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    // Directory order is unspecified; sorting lets the tests compare whole lists.
    std::sort(out.begin(), out.end());
    return out;
  }
  // Types a name into the dialog and presses Enter.
  void name(const std::string& n) {
    // The keys are just queued here and read once disc_save() or disc_load() runs, so name() comes
    // before that call, and the answers to later questions are queued after name().
    st.key(0x3100);  // Alt+N
    st.key(key::CtrlEnd);
    st.text(n);
    st.key(key::Enter);
  }
  // The text of a snapshot's rows 8 to 16, joined.
  std::string box_text(std::size_t shot_no) {
    std::string s;
    // The line break after each row keeps a search from matching text that runs from one row into
    // the next.
    for (int r = 7; r < 17; ++r) s += shot(shot_no, r, 0, 80) + "\n";
    return s;
  }
  testfiles::TempCwd cwd{"tq58save"};
};

TEST_F(SaveOpenTest, SavedFileIsTheImageAndTheSplitAndReadsBack) {
  hardware.ps_off_time = 41;
  misc.split = -7.25;
  data_edited = 1;
  name("radio.k52");
  st.snap();
  st.pause(1100);  // "Saved OK" goes by itself after about a second
  disc_save();
  EXPECT_NE(box_text(0).find("Saved OK"), std::string::npos) << box_text(0);
  EXPECT_EQ(shot(0, 11, 27, 8), "Saved OK");
  EXPECT_EQ(text(11, 27, 8), "        ") << "gone after about a second";
  EXPECT_EQ(std::string(curr_file), "radio.k52");
  EXPECT_EQ(data_edited, 0);

  const Bytes file = read("radio.k52");
  ASSERT_EQ(file.size(), static_cast<std::size_t>(DATA_FILE_SIZE));
  EXPECT_TRUE(std::equal(eeprom_data, eeprom_data + IMAGE_SIZE, file.begin())) << "the packed image";
  // -7.25 is -1.8125 * 4: the exponent 1023 + 2 with the sign gives C01, the fraction .8125 gives
  // D, so the top bytes are C0 1D and come last.
  const unsigned char split_le[8] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1D, 0xC0};  // -7.25
  EXPECT_TRUE(std::equal(split_le, split_le + 8, file.begin() + IMAGE_SIZE)) << "little-endian double";

  // Kept aside because the image, the split and the flag are now overwritten; what matches after
  // disc_read must have come from the file.
  const Bytes image(eeprom_data, eeprom_data + IMAGE_SIZE);
  std::memset(eeprom_data, 0, IMAGE_SIZE);
  misc.split = 0;
  data_edited = 1;
  ASSERT_EQ(disc_read("radio.k52"), 1);
  EXPECT_EQ(Bytes(eeprom_data, eeprom_data + IMAGE_SIZE), image);
  EXPECT_DOUBLE_EQ(misc.split, -7.25);
  EXPECT_EQ(data_edited, 0);
}

TEST_F(SaveOpenTest, SplitReadFromAFileIsSavedAgainUnchanged) {
  format(eeprom_data);
  Bytes file(DATA_FILE_SIZE);
  pack_data_file(eeprom_data, 0, file.data());
  // The 64-bit value 0x7FF8DEADBEEF0001, low byte first. It replaces the split of 0 that
  // pack_data_file wrote, and the check at the end compares bytes, since a NaN equals nothing.
  const unsigned char odd_split[8] = {0x01, 0x00, 0xEF, 0xBE, 0xAD, 0xDE, 0xF8, 0x7F};  // no number, a payload
  std::copy(odd_split, odd_split + 8, file.begin() + IMAGE_SIZE);
  put("in.k52", file);
  ASSERT_EQ(disc_read("in.k52"), 1);
  extract(eeprom_data);
  name("out.k52");
  st.pause(1100);
  disc_save();
  const Bytes out = read("out.k52");
  ASSERT_EQ(out.size(), static_cast<std::size_t>(DATA_FILE_SIZE));
  EXPECT_TRUE(std::equal(odd_split, odd_split + 8, out.begin() + IMAGE_SIZE));
}

TEST_F(SaveOpenTest, OverwriteQuestionNoKeepsEverythingYesReplacesTheFileOfAnyCase) {
  const Bytes old(DATA_FILE_SIZE, 0x5A);
  put("radio.k52", old);
  ::chmod("radio.k52", 0640);
  data_edited = 1;
  // Typed in capitals while the file on disk is in small letters: the question shows the name as
  // typed, but the save goes to the existing file.
  name("RADIO.K52");
  st.snap();
  st.key(pc_key('n'));
  disc_save();
  EXPECT_NE(box_text(0).find("***   WARNING   ***"), std::string::npos) << box_text(0);
  EXPECT_NE(box_text(0).find("<RADIO.K52> exists! Overwrite?"), std::string::npos) << box_text(0);
  EXPECT_EQ(read("radio.k52"), old);
  EXPECT_EQ(std::string(curr_file), "DEFAULTV.K52");
  EXPECT_EQ(data_edited, 1);

  name("RADIO.K52");
  st.key(key::Enter);
  st.pause(1100);
  disc_save();
  EXPECT_EQ(names(), std::vector<std::string>{"radio.k52"}) << "the file there replaced, no second one";
  EXPECT_EQ(read("radio.k52").size(), static_cast<std::size_t>(DATA_FILE_SIZE));
  EXPECT_NE(read("radio.k52"), old);
  // The save goes through a newly created temporary file, which would bring its own mode if the
  // old bits were not carried over.
  EXPECT_EQ(fs::status("radio.k52").permissions() & fs::perms::all, fs::perms(0640)) << "permission bits kept";
  // The spelling on disk is taken over, not the typed one.
  EXPECT_EQ(std::string(curr_file), "radio.k52");
  EXPECT_EQ(data_edited, 0);

  // A link is followed to the file it names, which is replaced in place.
  fs::create_directory("store");
  put("store/real.k52", old);
  fs::create_symlink("store/real.k52", "link.k52");
  name("link.k52");
  st.key(key::Enter);
  st.pause(1100);
  disc_save();
  // Renaming a new file onto the link itself would have turned it into a plain file and left the
  // real one old.
  EXPECT_TRUE(fs::is_symlink("link.k52"));
  // Nothing was edited between the two saves, so both files hold the same bytes.
  EXPECT_EQ(read("store/real.k52"), read("radio.k52"));
  EXPECT_EQ(names(), (std::vector<std::string>{"link.k52", "radio.k52", "store"}));
}

TEST_F(SaveOpenTest, DiskThatFillsAsksRetryOrCancelAndKeepsTheOldFile) {
  // Must be in place before disc_save() runs: the r and c queued below answer the box that
  // crit_err_handler shows.
  zCEHandler handler(crit_err_handler);
  const Bytes old(DATA_FILE_SIZE, 0x33);
  put("radio.k52", old);
  FullDisk disk;
  set_save_file_ops(&disk);
  data_edited = 1;
  name("radio.k52");
  st.key(key::Enter);  // overwrite
  st.snap();
  st.key(pc_key('r'));
  st.snap();
  st.key(pc_key('c'));
  // Cancel closes the box, but the save then reports its own failure, and that message waits for
  // one more key.
  st.snap();
  st.key(key::Enter);
  disc_save();
  ASSERT_EQ(st.shots.size(), 3u);
  EXPECT_EQ(shot(0, 10, 27, 25), "       Write fault       ");
  EXPECT_EQ(shot(1, 10, 27, 25), "       Write fault       ") << "retried, failed again";
  EXPECT_NE(box_text(2).find("Problem writing to file"), std::string::npos) << box_text(2);
  EXPECT_EQ(crit_err_flag, CE_WRITE_FAULT);
  EXPECT_EQ(read("radio.k52"), old);
  // The partly written temporary file has been removed as well.
  EXPECT_EQ(names(), std::vector<std::string>{"radio.k52"});
  EXPECT_EQ(std::string(curr_file), "DEFAULTV.K52");
  EXPECT_EQ(data_edited, 1);

  // Mended (room made) after the first failure: Retry saves.
  disk.failures = 1;
  name("radio.k52");
  st.key(key::Enter);
  // The one failure is used up by the time this key is read, so the second attempt writes the
  // whole file.
  st.key(pc_key('R'));
  st.pause(1100);
  disc_save();
  EXPECT_EQ(read("radio.k52").size(), static_cast<std::size_t>(DATA_FILE_SIZE));
  EXPECT_NE(read("radio.k52"), old);
  EXPECT_EQ(std::string(curr_file), "radio.k52");
}

TEST_F(SaveOpenTest, FilesThatCannotBeCreated) {
  zCEHandler handler(crit_err_handler);
  FullDisk disk;
  disk.at_create = true;
  set_save_file_ops(&disk);
  struct Case {
    int err;
    bool box;
  };
  // EACCES leads straight to the "Problem opening file" message; EROFS first brings up the
  // critical-error box, and the message follows after Cancel.
  for (const Case c : {Case{EACCES, false}, Case{EROFS, true}}) {
    st.shots.clear();
    disk.err = c.err;
    name("new.k52");
    if (c.box) {
      st.snap();
      st.key(pc_key('c'));
    }
    st.snap();
    st.key(key::Enter);
    disc_save();
    ASSERT_EQ(st.shots.size(), c.box ? 2u : 1u);
    if (c.box) {
      EXPECT_EQ(shot(0, 10, 32, 15), "Write protected");
    }
    // The flag doubles as the snapshot number: with a box the message is shot 1, without one it is
    // shot 0.
    EXPECT_NE(box_text(c.box).find("Problem opening file"), std::string::npos) << box_text(c.box);
    EXPECT_TRUE(names().empty());
  }
  // Back to real file operations; otherwise the failing create_temp could be what keeps the
  // directory and the pipe untouched.
  set_save_file_ops(nullptr);

  // A name that is a directory or a pipe: nothing is written there.
  fs::create_directory("folder.k52");
  ASSERT_EQ(::mkfifo("pipe.k52", 0600), 0);
  for (const char* n : {"folder.k52", "pipe.k52"}) {
    st.shots.clear();
    name(n);
    st.snap();
    st.key(key::Enter);
    disc_save();
    EXPECT_NE(box_text(0).find("Problem opening file"), std::string::npos) << n << "\n" << box_text(0);
    EXPECT_EQ(box_text(0).find("exists!"), std::string::npos) << "no question for what is no file";
  }
  EXPECT_TRUE(fs::is_empty("folder.k52"));
  EXPECT_TRUE(fs::is_fifo("pipe.k52"));
  EXPECT_EQ(names(), (std::vector<std::string>{"folder.k52", "pipe.k52"}));
  EXPECT_EQ(std::string(curr_file), "DEFAULTV.K52");
}

TEST_F(SaveOpenTest, OpenThroughTheDialogUnpacksAndNamesTheFile) {
  hardware.ps_off_time = 37;
  format(eeprom_data);
  Bytes file(DATA_FILE_SIZE);
  pack_data_file(eeprom_data, 12.5, file.data());
  // The l after \xBC is no hex digit, so the escape ends there and the literal needs no splitting.
  const std::string odd = "m\xC3\xBCller radio.k52";  // a blank and UTF-8 bytes
  put(odd, file);
  // The settings are changed after the file is packed, so 37 and 12.5 can return only by being
  // read and unpacked.
  hardware.ps_off_time = 1;
  misc.split = 0;
  data_edited = 1;
  st.key(key::Down);
  st.snap();
  st.key(key::Enter);
  st.key(key::Enter);  // "Overwrite original data": yes
  EXPECT_EQ(disc_load(), 0);
  // The name has 17 bytes and the column 12: eleven characters are shown and ~ marks the cut. The
  // two bytes of the one UTF-8 letter give two question marks.
  EXPECT_EQ(shot(0, 11, 15, 12), "m??ller rad~") << "shown with ? for the bytes that are no ASCII";
  EXPECT_EQ(std::string(curr_file), odd);
  EXPECT_EQ(hardware.ps_off_time, 37);
  EXPECT_DOUBLE_EQ(misc.split, 12.5);
  EXPECT_EQ(data_edited, 0);

  // Cancelled, and a file that cannot be read: nothing changes.
  hardware.ps_off_time = 2;
  data_edited = 1;
  st.key(key::Esc);
  // The result is 0 for a cancelled, a failed and a completed load alike, so the checks go by the
  // state left behind.
  EXPECT_EQ(disc_load(), 0);
  put("short.k52", Bytes(100, 1));
  name("SHORT.K52");
  // One key is enough although there are unsaved edits: the read fails before the overwrite
  // question would come up.
  st.key(key::Enter);  // "Problem reading from file"
  EXPECT_EQ(disc_load(), 0);
  EXPECT_EQ(std::string(curr_file), odd);
  EXPECT_EQ(hardware.ps_off_time, 2) << "nothing unpacked";
  EXPECT_EQ(data_edited, 1);
  EXPECT_TRUE(st.exhausted());
}

// Edits not saved yet are replaced only when the user says so, once the file
// has been read: No keeps the edits and the flag that they are unsaved.
TEST_F(SaveOpenTest, OpenAsksBeforeItReplacesEdits) {
  hardware.ps_off_time = 37;
  format(eeprom_data);
  Bytes file(DATA_FILE_SIZE);
  pack_data_file(eeprom_data, 12.5, file.data());
  put("radio.k52", file);
  struct Case {
    const char* what;
    int edited;
    int answer;  // 0: no question expected
    bool loaded;
  };
  const Case cases[] = {
      {"edited, answered no", 1, pc_key('n'), false},
      {"edited, answered Esc", 1, key::Esc, false},
      {"edited, answered yes", 1, pc_key('y'), true},
      {"nothing edited", 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    st.shots.clear();
    // A loaded case leaves its own name, settings and flag behind, so they are set again for each
    // case.
    std::strcpy(curr_file, "DEFAULTV.K52");
    hardware.ps_off_time = 1;
    misc.split = 0;
    data_edited = static_cast<std::int16_t>(c.edited);
    name("radio.k52");
    // With nothing edited no answer is queued, and the load has to finish on the keys of the name
    // alone.
    if (c.answer) {
      st.snap();
      st.key(c.answer);
    }
    EXPECT_EQ(disc_load(), 0);
    EXPECT_TRUE(st.exhausted()) << "the question waits for a key only after edits";
    if (c.answer) {
      EXPECT_EQ(shot(0, 11, 27, 23), "Overwrite original data") << box_text(0);
    }
    EXPECT_EQ(hardware.ps_off_time, c.loaded ? 37 : 1);
    EXPECT_DOUBLE_EQ(misc.split, c.loaded ? 12.5 : 0);
    EXPECT_EQ(std::string(curr_file), c.loaded ? "radio.k52" : "DEFAULTV.K52");
    EXPECT_EQ(data_edited, c.loaded ? 0 : 1);
  }
}

// A name without a dot is saved as a data file with ".K52", which the
// dialog's pattern then lists; the question and the status name it so.
TEST_F(SaveOpenTest, ANameWithoutADotIsSavedWithK52) {
  // The dot in the directory name must not count as an extension: north.region/unit7 still becomes
  // unit7.K52.
  fs::create_directory("north.region");
  struct Case {
    const char* typed;
    const char* saved;
  };
  const Case cases[] = {
      {"CUSTOMER", "CUSTOMER.K52"}, {"north.region/unit7", "north.region/unit7.K52"}, {"notes.txt", "notes.txt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    data_edited = 1;
    name(c.typed);
    st.pause(1100);
    disc_save();
    EXPECT_EQ(read(c.saved).size(), static_cast<std::size_t>(DATA_FILE_SIZE));
    EXPECT_EQ(std::string(curr_file), c.saved);
    EXPECT_EQ(data_edited, 0);
  }
  // Sorted by byte value, so capitals come before small letters.
  EXPECT_EQ(names(), (std::vector<std::string>{"CUSTOMER.K52", "north.region", "notes.txt"}));
  EXPECT_EQ(names_in("north.region"), std::vector<std::string>{"unit7.K52"});

  // Again: the file there is the one asked about.
  st.shots.clear();
  name("CUSTOMER");
  st.snap();
  st.key(pc_key('n'));
  disc_save();
  EXPECT_NE(box_text(0).find("<CUSTOMER.K52> exists! Overwrite?"), std::string::npos) << box_text(0);

  // A name that the extension would make too long to keep is not saved.
  st.shots.clear();
  // 79 characters and ".K52" make 83. The name is refused before a file is made, and curr_file
  // keeps the last name saved by the loop.
  name(std::string(79, 'y'));
  st.snap();
  st.key(key::Enter);
  disc_save();
  EXPECT_NE(box_text(0).find("Problem opening file"), std::string::npos) << box_text(0);
  EXPECT_EQ(names(), (std::vector<std::string>{"CUSTOMER.K52", "north.region", "notes.txt"}));
  EXPECT_EQ(std::string(curr_file), "notes.txt");
}

TEST_F(SaveOpenTest, MessagesWithLongNamesFitTheScreen) {
  // 40 + 1 + 30 + 4 = 75 characters, more than either the notice or the question shows in full.
  const std::string long_name = std::string(40, 'a') + "-" + std::string(30, 'z') + ".k52";
  st.snap();
  st.key(key::Enter);
  EXPECT_EQ(disc_read(long_name.c_str()), 0);
  const std::string s = box_text(0);
  EXPECT_NE(s.find("Problem opening file"), std::string::npos) << s;
  // Cut in the middle to 50 characters.
  EXPECT_NE(s.find("    " + std::string(24, 'a') + "..." + std::string(19, 'z') + ".k52 "), std::string::npos) << s;
  EXPECT_NE(s.find("   Press any key"), std::string::npos) << s;
  // The last two columns stay blank, which shows that the box was not widened to the edge by the
  // name.
  for (int r = 7; r < 17; ++r) EXPECT_EQ(shot(0, r, 78, 2), "  ") << "row " << r << "\n" << s;

  put(long_name, Bytes(DATA_FILE_SIZE, 0));
  st.shots.clear();
  name(long_name);
  st.snap();
  st.key(pc_key('n'));
  disc_save();
  const std::string q = box_text(0);
  // The question has less room, 33 characters for the name: 15 in front, three dots, and the last
  // 15 with the extension.
  EXPECT_NE(q.find("<" + std::string(15, 'a') + "..." + std::string(11, 'z') + ".k52> exists! Overwrite?"),
            std::string::npos)
      << q;
  for (int r = 7; r < 17; ++r) EXPECT_EQ(shot(0, r, 78, 2), "  ") << "row " << r << "\n" << q;
  EXPECT_EQ(fit_name("short", 10), "short");
  // Ten characters less the three dots leave seven; the odd one goes to the front, so four are
  // kept there and three at the end.
  EXPECT_EQ(fit_name("abcdefghijkl", 10), "abcd...jkl");
  // Twelve bytes fit into 20, so nothing is cut; the two UTF-8 bytes and the control character
  // each become a question mark.
  EXPECT_EQ(fit_name("m\xC3\xBCller\x1B.k52", 20), "m??ller?.k52");
}

}  // namespace
