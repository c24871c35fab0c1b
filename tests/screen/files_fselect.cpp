// The file selection dialog on the cell buffer, in a directory of its own:
// the listing, the time and date texts, the path field, the keys and the
// mouse, and what the dialog returns.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dialogs/fselect.h"
#include "page_fixture.h"
#include "support/files.h"
#include "ui/colors.h"

namespace fs = std::filesystem;

namespace {

// The dialog at row 5, column 10, as Open and Save place it.
constexpr int R = 5, C = 10;
constexpr int LIST_ROW = R + 5, NAME_COL = C + 15, NAME_FIELD = C + 27, VSB = C + 18;

class FileSelectTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    ASSERT_TRUE(cwd.ok());
  }
  static void touch(const fs::path& p) { std::ofstream(p) << "x"; }
  // Files f00.k52 ... in the directory.
  static void files(int n, const char* fmt = "f%02d.k52") {
    for (int i = 0; i < n; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, fmt, i);
      touch(name);
    }
  }
  // Runs a dialog over scripted events; the name it returns ("" for none).
  std::string run(int must_exist = 1) {
    FileSelect dialog(R, C, retrieve_atr, warning_atr, must_exist, pattern, DIR_ATTRIB);
    char name[CURR_FILE_SIZE] = "unchanged";
    return dialog.select(name) ? std::string(name) : std::string();
  }
  // The names of the list rows as shown.
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    for (int r = 0; r < 8; ++r) out.push_back(text(LIST_ROW + r, C + 4, 13));
    return out;
  }
  std::string pattern = "*.k52";
  testfiles::TempCwd cwd{"tq58fsel"};
  const fs::path& dir = cwd.path();
};

std::vector<std::string> names(const Directory& d) {
  std::vector<std::string> out;
  for (int i = 0; i < d.count(); ++i) out.push_back(d[i].name);
  return out;
}

TEST_F(FileSelectTest, ListingOrderAndPattern) {
  for (const char* d : {"zeta", "Alpha", ".hidden", "sub.k52"}) fs::create_directory(d);
  for (const char* f : {"b.K52", "a.k52", "A.k52", ".dot.k52", "x.txt", "README", "k52"}) touch(f);
  fs::create_symlink("a.k52", "link.k52");
  EXPECT_EQ(names(Directory("*.k52", DIR_ATTRIB)),
            (std::vector<std::string>{"..", "Alpha", "sub.k52", "zeta", "A.k52", "a.k52", "b.K52", "link.k52"}))
      << "directories first, each in byte order; '..' kept, '.' and other dot names never";
  EXPECT_EQ(names(Directory("*.*", DIR_ATTRIB)),
            (std::vector<std::string>{"..", "Alpha", "sub.k52", "zeta", "A.k52", "README", "a.k52", "b.K52", "k52",
                                      "link.k52", "x.txt"}))
      << "*.* lists every file, with or without an extension";
  EXPECT_EQ(names(Directory("?.K52", DIR_ATTRIB)).size(), 7u);
}

// No number of subdirectories hides a file: every entry is listed and the
// list scrolls to the last; a count longer than the label's three digits
// says so.
TEST_F(FileSelectTest, EveryEntryIsListedHoweverMany) {
  for (int i = 0; i < 300; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "d%03d", i);
    fs::create_directory(name);
  }
  touch("radio.k52");
  Directory big("*.k52", DIR_ATTRIB);
  ASSERT_EQ(big.count(), 302);
  EXPECT_EQ(big[300].name, "d299");
  EXPECT_EQ(big[301].name, "radio.k52");

  for (int i = 0; i < 40; ++i) st.key(key::PgDn);
  st.snap();
  for (int i = 0; i < 7; ++i) st.key(key::Down);
  st.key(key::Enter);
  EXPECT_EQ(run(), "radio.k52");
  EXPECT_EQ(shot(0, R + 4, C + 12, 4), "-302");
  EXPECT_EQ(shot(0, LIST_ROW + 7, C + 4, 13), " radio.k52   ") << "the last entry on the last row";

  files(1000, "n%04d.k52");
  {
    FileSelect dialog(R, C, retrieve_atr, warning_atr, 1, pattern, DIR_ATTRIB);
    ASSERT_EQ(dialog.listing()->count(), 1302);
    EXPECT_EQ(text(R + 4, C + 5, 13), "<Files >999>\xC4") << "within the label, the frame line after it";
  }
}

TEST_F(FileSelectTest, PickedFileShowsItsLocalTimeAndDate) {
  const char* old_tz = std::getenv("TZ");
  const std::string saved_tz = old_tz ? old_tz : "";
  setenv("TZ", "TQT-2", 1);  // two hours east of UTC
  tzset();
  touch("radio.k52");
  // 2026-03-03 12:05 UTC is 14:05 here.
  std::tm utc{};
  utc.tm_year = 126;
  utc.tm_mon = 2;
  utc.tm_mday = 3;
  utc.tm_hour = 12;
  utc.tm_min = 5;
  const std::time_t t = timegm(&utc);
  struct timespec times[2] = {{t, 0}, {t, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, "radio.k52", times, 0), 0);
  {
    FileSelect dialog(R, C, retrieve_atr, warning_atr, 1, pattern, DIR_ATTRIB);
    dialog.process_event(key_event(key::Down), 0);
    EXPECT_EQ(text(R + 7, C + 26, 13), "Time  2:05 pm");
    EXPECT_EQ(text(R + 8, C + 26, 14), "Date  3 Mar 26");
    EXPECT_EQ(text(R + 5, NAME_FIELD, 12), "radio.k52   ");
    // Typing in the name clears them.
    dialog.process_event(key_event(0x3100), 0);  // Alt+N
    dialog.process_event(key_event(key::End), 0);
    dialog.process_event(key_event(pc_key('x')), 0);
    EXPECT_EQ(text(R + 7, C + 31, 8), std::string(8, ' '));
    EXPECT_EQ(text(R + 8, C + 31, 9), std::string(9, ' '));
    EXPECT_EQ(dialog.name(), "radio.k52x");
  }
  if (old_tz)
    setenv("TZ", saved_tz.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST_F(FileSelectTest, LayoutOfTheDialog) {
  fs::create_directory("sub");
  touch("one.k52");
  FileSelect dialog(R, C, retrieve_atr, warning_atr, 1, pattern, DIR_ATTRIB);
  EXPECT_EQ(text(R + 1, C + 5, 6), "<Path>");
  EXPECT_EQ(text(R + 2, C + 4, 35), (dir.string() + std::string(35, ' ')).substr(0, 35));
  EXPECT_EQ(text(R + 4, C + 2, 15), "\xFE\xC4\xC4<Files -  3>");
  EXPECT_EQ(text(R + 4, C + 29, 6), "<Name>");
  EXPECT_EQ(text(R + 5, NAME_FIELD, 12), "*.k52       ") << "the pattern starts as the name";
  EXPECT_EQ(rows()[0], "\xFE..          ");
  EXPECT_EQ(rows()[1], "\xFEsub         ");
  EXPECT_EQ(rows()[2], " one.k52     ");
  EXPECT_EQ(rows()[3], " " + std::string(12, '\xFA'));
  EXPECT_EQ(attr(LIST_ROW + 3, C + 5), retrieve_atr[3]) << "empty rows dim";
  EXPECT_EQ(attr(LIST_ROW, C + 5), retrieve_atr[2]) << "row 0 highlighted";
  EXPECT_EQ(attr(LIST_ROW + 1, C + 5), retrieve_atr[1]);
  EXPECT_EQ(text(R + 11, C + 22, 2), "OK");
  EXPECT_EQ(text(R + 11, C + 31, 6), "Cancel");
  EXPECT_EQ(attr(R + 4, C + 2 + 16), retrieve_atr[4]) << "the list is active";
  EXPECT_EQ(attr(R + 1, C + 2), retrieve_atr[1]);
  EXPECT_FALSE(d().cursor_visible());

  // Alt+P and Alt+N move the active frame and show the cursor.
  dialog.process_event(key_event(0x1900), 0);
  EXPECT_EQ(dialog.active(), 2);
  EXPECT_EQ(attr(R + 1, C + 2), retrieve_atr[4]);
  EXPECT_EQ(attr(R + 2, C + 4), retrieve_atr[4]);
  EXPECT_EQ(attr(R + 4, C + 2 + 16), retrieve_atr[1]);
  EXPECT_TRUE(d().cursor_visible());
  dialog.process_event(key_event(0x3100), 0);
  EXPECT_EQ(dialog.active(), 1);
  EXPECT_EQ(attr(R + 4, C + 25), retrieve_atr[4]);
  EXPECT_EQ(attr(R + 5, NAME_FIELD), retrieve_atr[4]);
  EXPECT_EQ(attr(R + 2, C + 4), retrieve_atr[1]);
  dialog.process_event(key_event(key::AltF), 0);
  EXPECT_EQ(dialog.active(), 0);
  EXPECT_FALSE(d().cursor_visible());
}

TEST_F(FileSelectTest, PathAbbreviation) {
  struct Case {
    const char* path;
    const char* shown;
    int start;
  };
  const Case cases[] = {
      {"/home/dealer", "/home/dealer", 0},
      {"/home/dealer/customers/north/abcde", "/home/dealer/customers/north/abcde", 0},  // 34: whole
      {"/home/dealer/customers/north/abcdef", "/.../customers/north/abcdef", 12},       // 35
      {"/home/dealer/customers/north/region-seven/radios", "/.../north/region-seven/radios", 22},
      // No slash in the end part: from offset 45 - 35 + 6 on.
      {"/a/bcdefghijklmnopqrstuvwxyzabcdefghijklmnopq", "/...opqrstuvwxyzabcdefghijklmnopq", 16},
  };
  for (const Case& c : cases) {
    Path p(80, 35, 1, retrieve_atr);
    p.set(c.path);
    EXPECT_EQ(p.gen_path(), c.shown) << c.path;
    EXPECT_EQ(p.start(), c.start) << c.path;
    EXPECT_LE(p.gen_path().size(), 35u);
  }
}

TEST_F(FileSelectTest, PathEditingStaysInTheShownPart) {
  Path p(40, 35, 1, retrieve_atr);
  const std::string long_path = "/home/dealer/customers/north/abcdef";  // shown from offset 12
  p.set(long_path);
  p.edit(7, 14, -1, key::Home);
  EXPECT_EQ(p.cursor(), 12);
  EXPECT_EQ(d().cursor_col(), 14 + 4) << "under the first character after /...";
  p.edit(7, 14, -1, key::Backspace);
  p.edit(7, 14, -1, key::Left);
  EXPECT_EQ(p.text(), long_path) << "nothing deleted before the shown part";
  EXPECT_EQ(p.cursor(), 12);
  p.edit(7, 14, -1, key::End);
  p.edit(7, 14, -1, key::Backspace);
  EXPECT_EQ(p.text(), "/home/dealer/customers/north/abcde");
  EXPECT_EQ(p.gen_path(), p.text()) << "short enough to show whole again";
  p.edit(7, 14, 6, key::Del);
  EXPECT_EQ(p.text(), "/home/ealer/customers/north/abcde");
  p.edit(7, 14, -1, pc_key('D'));
  EXPECT_EQ(p.text(), "/home/Dealer/customers/north/abcde");
  p.edit(7, 14, -1, key::Ins);
  p.edit(7, 14, -1, pc_key('X'));
  EXPECT_EQ(p.text(), "/home/DXaler/customers/north/abcde") << "overwrite";
  const std::size_t beeps = st.beeps.size();
  p.edit(7, 14, -1, key::F5);
  p.edit(7, 14, -1, key::Tab);
  EXPECT_EQ(st.beeps.size(), beeps + 2);
  for (int k : {key::Enter, key::Up, key::Down, key::CtrlEnd, key::CtrlHome}) p.edit(7, 14, -1, k);
  EXPECT_EQ(p.text(), "/home/DXaler/customers/north/abcde");
  EXPECT_EQ(st.beeps.size(), beeps + 2);
  // Typing stops at the limit (insert mode and at the end).
  p.edit(7, 14, -1, key::Ins);
  p.edit(7, 14, -1, key::End);
  for (int i = 0; i < 10; ++i) p.edit(7, 14, -1, pc_key('z'));
  EXPECT_EQ(p.text().size(), 40u);
  EXPECT_EQ(st.beeps.size(), beeps + 2 + 4);
}

// The name takes the keys as the line editor of the fields does (the path
// takes some of them otherwise, above): in overwrite mode Backspace leaves a
// blank and Del types one, Ctrl+Left and Ctrl+Right go by words, Ctrl+Home
// and Ctrl+End cut, Left and Right beep at the ends, Backspace at the start
// does nothing.
TEST_F(FileSelectTest, TheNameTakesTheKeysOfTheLineEditor) {
  struct Case {
    const char* typed;
    std::vector<int> keys;
    const char* name;
    int cursor;  // column in the field
    std::size_t beeps;
  };
  const Case cases[] = {
      {"radio.k52", {key::End, key::Ins, key::Backspace}, "radio.k5 ", 8, 0},
      {"radio.k52", {key::Home, key::Ins, key::Del}, " adio.k52", 1, 0},
      {"radio.k52", {key::Home, key::Ins, pc_key('R')}, "Radio.k52", 1, 0},
      {"radio.k52", {key::Home, key::Del}, "adio.k52", 0, 0},
      {"radio.k52", {key::Home, key::Backspace}, "radio.k52", 0, 0},
      {"radio.k52", {key::Home, key::Left}, "radio.k52", 0, 1},
      {"radio.k52", {key::Right}, "radio.k52", 9, 1},
      {"my radio fil", {key::Home, key::CtrlRight, key::CtrlRight}, "my radio fil", 9, 0},
      {"my radio fil", {key::Left, key::Left, key::CtrlLeft, key::CtrlLeft}, "my radio fil", 3, 0},
      {"my radio", {key::Home, key::CtrlLeft}, "my radio", 0, 1},
      {"my radio", {key::Home, key::Right, key::Right, key::Right, key::CtrlHome}, "radio", 0, 0},
      {"my radio", {key::Home, key::Right, key::Right, key::CtrlEnd}, "my", 2, 0},
  };
  for (const Case& c : cases) {
    FileSelect dialog(R, C, retrieve_atr, warning_atr, 1, pattern, DIR_ATTRIB);
    dialog.process_event(key_event(0x3100), 0);  // Alt+N
    dialog.process_event(key_event(key::CtrlEnd), 0);
    for (const char* p = c.typed; *p; ++p) dialog.process_event(key_event(pc_key(*p)), 0);
    const std::size_t beeps = st.beeps.size();
    for (int k : c.keys) dialog.process_event(key_event(k), 0);
    EXPECT_EQ(dialog.name(), c.name) << c.typed;
    EXPECT_EQ(d().cursor_col(), NAME_FIELD + c.cursor) << c.typed;
    EXPECT_EQ(st.beeps.size(), beeps + c.beeps) << c.typed;
  }
}

TEST_F(FileSelectTest, PagesArrowsAndTheScrollBar) {
  files(20);
  FileSelect dialog(R, C, retrieve_atr, warning_atr, 1, pattern, DIR_ATTRIB);
  ASSERT_EQ(dialog.listing()->count(), 21);  // .. and 20 files
  auto thumb_row = [&] {
    for (int r = LIST_ROW + 1; r < LIST_ROW + 7; ++r)
      if (static_cast<unsigned char>(text(r, VSB, 1)[0]) == 0xDB) return r - LIST_ROW - 1;
    return -1;
  };
  EXPECT_EQ(thumb_row(), 0);
  dialog.process_event(key_event(key::PgDn), 0);
  EXPECT_EQ(dialog.list_top(), 8);
  EXPECT_EQ(rows()[0], " f07.k52     ");
  dialog.process_event(key_event(key::PgDn), 0);
  EXPECT_EQ(dialog.list_top(), 13) << "not past count - 8";
  EXPECT_EQ(rows()[7], " f19.k52     ");
  EXPECT_EQ(thumb_row(), 5);
  dialog.process_event(key_event(key::PgUp), 0);
  EXPECT_EQ(dialog.list_top(), 5);
  EXPECT_EQ(thumb_row(), 2);  // 5 * 100 / 13 = 38 percent of six cells
  dialog.process_event(key_event(key::PgUp), 0);
  EXPECT_EQ(dialog.list_top(), 0);

  // Down through the rows, then the list scrolls by one.
  for (int i = 0; i < 7; ++i) dialog.process_event(key_event(key::Down), 0);
  EXPECT_EQ(dialog.current_row(), 7);
  EXPECT_EQ(dialog.name(), "f06.k52");
  dialog.process_event(key_event(key::Down), 0);
  EXPECT_EQ(dialog.list_top(), 1);
  EXPECT_EQ(dialog.current_row(), 7);
  EXPECT_EQ(dialog.name(), "f07.k52");
  for (int i = 0; i < 8; ++i) dialog.process_event(key_event(key::Up), 0);
  EXPECT_EQ(dialog.list_top(), 0);
  EXPECT_EQ(dialog.current_row(), 0);
  EXPECT_EQ(dialog.name(), "f00.k52") << "'..' is no file: the name stays";

  // The bar's arrows and track.
  dialog.process_event(mouse_event(platform::M_LEFT_PRESS, LIST_ROW + 7, VSB), platform::BTN_LEFT);
  EXPECT_EQ(dialog.list_top(), 1);
  dialog.process_event(mouse_event(platform::M_LEFT_PRESS, LIST_ROW, VSB), platform::BTN_LEFT);
  dialog.process_event(mouse_event(platform::M_LEFT_PRESS, LIST_ROW, VSB), platform::BTN_LEFT);
  EXPECT_EQ(dialog.list_top(), 0);
  dialog.process_event(mouse_event(platform::M_LEFT_PRESS, LIST_ROW + 6, VSB), platform::BTN_LEFT);
  EXPECT_EQ(dialog.list_top(), 13);
  EXPECT_EQ(thumb_row(), 5);

  // Eight entries or fewer: the pages do nothing.
  fs::current_path(dir);
  for (int i = 7; i < 20; ++i) fs::remove("f" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".k52");
  FileSelect small(R, C, retrieve_atr, warning_atr, 1, pattern, DIR_ATTRIB);
  small.process_event(key_event(key::PgDn), 0);
  EXPECT_EQ(small.list_top(), 0);
  for (int i = 0; i < 9; ++i) small.process_event(key_event(key::Down), 0);
  EXPECT_EQ(small.current_row(), 7);
  EXPECT_EQ(small.list_top(), 0);
}

TEST_F(FileSelectTest, EnterInTheNameField) {
  files(2);
  touch("notes.txt");
  // Empty: cancelled.
  st.key(0x3100);
  st.key(key::CtrlEnd);
  st.key(key::Enter);
  EXPECT_EQ(run(), "");
  EXPECT_TRUE(st.exhausted());

  // *.* becomes the pattern and lists every file; then a name is picked.
  st.key(0x3100);
  st.key(key::CtrlEnd);
  st.text("*.*");
  st.key(key::Enter);
  st.snap();
  st.key(key::Down);
  st.key(key::Down);
  st.key(key::Down);
  st.key(key::Enter);
  EXPECT_EQ(run(), "notes.txt");
  EXPECT_EQ(pattern, "*.*") << "the next dialog starts with it";
  EXPECT_EQ(shot(0, R + 4, C + 12, 4), "-  4");

  // Open: a missing name shows "Can't find file" and the dialog stays; OK
  // then returns it unchecked.
  st.shots.clear();
  st.key(0x3100);
  st.key(key::CtrlEnd);
  st.text("gone.k52");
  st.key(key::Enter);
  st.snap();
  st.key(key::Enter);  // acknowledges the notice
  st.snap();
  st.mouse(platform::M_LEFT_PRESS, R + 11, C + 23);
  EXPECT_EQ(run(), "gone.k52");
  ASSERT_EQ(st.shots.size(), 2u);
  EXPECT_EQ(shot(0, 11, 22, 15), "Can't find file");
  EXPECT_EQ(shot(1, 11, 22, 15).find("Can't"), std::string::npos) << "the notice went";
  EXPECT_EQ(shot(1, R + 1, C + 5, 6), "<Path>") << "the dialog stayed";

  // Save: no check.
  st.key(0x3100);
  st.key(key::CtrlEnd);
  st.text("new.k52");
  st.key(key::Enter);
  EXPECT_EQ(run(0), "new.k52");
  // Esc and Cancel.
  st.key(key::Esc);
  EXPECT_EQ(run(), "");
  st.mouse(platform::M_LEFT_PRESS, R + 11, C + 33);
  EXPECT_EQ(run(), "");
  EXPECT_TRUE(st.exhausted());
}

// OK takes a name, never a pattern: one with '*' or '?' in the name field
// (the dialog's own pattern as it opens, or one typed) lists by it, as Enter
// does, and the dialog stays.
TEST_F(FileSelectTest, OkWithAPatternListsByIt) {
  files(2);
  touch("notes.txt");
  const auto ok = [&] { st.mouse(platform::M_LEFT_PRESS, R + 11, C + 23); };
  ok();  // the name field still holds "*.k52"
  st.snap();
  st.key(0x3100);
  st.key(key::CtrlEnd);
  st.text("*.t?t");
  ok();
  st.snap();
  st.key(key::Down);
  st.key(key::Down);
  ok();
  EXPECT_EQ(run(0), "notes.txt");
  ASSERT_EQ(st.shots.size(), 2u);
  EXPECT_EQ(shot(0, R + 1, C + 5, 6), "<Path>") << "the dialog stayed";
  EXPECT_EQ(shot(0, R + 4, C + 12, 4), "-  3");
  EXPECT_EQ(shot(1, R + 4, C + 12, 4), "-  2") << "'..' and notes.txt";
  EXPECT_EQ(shot(1, LIST_ROW + 1, C + 4, 13), " notes.txt   ");
  EXPECT_EQ(pattern, "*.t?t") << "the next dialog starts with it";
  EXPECT_TRUE(st.exhausted());
}

TEST_F(FileSelectTest, LongNamesShownCutAndReturnedWhole) {
  const std::string long_name = "customer-north-region-7-radio.k52";
  touch(long_name);
  const std::string too_long = std::string(85, 'x') + ".k52";
  touch(too_long);
  {
    FileSelect dialog(R, C, retrieve_atr, warning_atr, 1, pattern, DIR_ATTRIB);
    EXPECT_EQ(rows()[1], " customer-no~");
    EXPECT_EQ(rows()[2], " xxxxxxxxxxx~");
    dialog.process_event(key_event(key::Down), 0);
    EXPECT_EQ(text(R + 5, NAME_FIELD, 12), "customer-nor") << "the start of the whole name";
    const std::size_t beeps = st.beeps.size();
    dialog.process_event(key_event(key::Down), 0);
    EXPECT_EQ(dialog.process_event(key_event(key::Enter), 0), 0) << "a name curr_file cannot hold";
    EXPECT_GT(st.beeps.size(), beeps);
  }
  st.key(key::Down);
  st.key(key::Enter);
  EXPECT_EQ(run(), long_name);

  // Typed: the field scrolls along with the cursor.
  st.key(0x3100);
  st.key(key::CtrlEnd);
  st.text("a-long-typed-name-for-saving.k52");
  st.snap();
  st.key(key::Enter);
  EXPECT_EQ(run(0), "a-long-typed-name-for-saving.k52");
  EXPECT_EQ(shot(0, R + 5, NAME_FIELD, 12), "-saving.k52 ") << "the end, and the cursor after it";
  // At most 79 characters go in.
  st.key(0x3100);
  st.key(key::CtrlEnd);
  st.text(std::string(85, 'y'));
  st.key(key::Enter);
  EXPECT_EQ(run(0), std::string(79, 'y'));
}

TEST_F(FileSelectTest, MouseRowsDoubleClicksAndTheCornerSquare) {
  fs::create_directory("sub");
  touch("sub/inner.k52");
  files(3);
  FileSelect dialog(R, C, retrieve_atr, warning_atr, 1, pattern, DIR_ATTRIB);
  auto click = [&](int row) {
    EXPECT_EQ(dialog.process_event(mouse_event(platform::M_LEFT_PRESS, row, NAME_COL), platform::BTN_LEFT), 0);
    return dialog.process_event(mouse_event(platform::M_LEFT_RELEASE, row, NAME_COL), 0);
  };
  // A click on f01 picks it; one on f02 0.3 s later is no double click.
  EXPECT_EQ(click(LIST_ROW + 3), 0);
  EXPECT_EQ(dialog.name(), "f01.k52");
  EXPECT_EQ(dialog.current_row(), 3);
  fclock.advance(300);
  EXPECT_EQ(click(LIST_ROW + 4), 0);
  EXPECT_EQ(dialog.name(), "f02.k52");
  // Dragging moves the highlight; an empty row takes none.
  dialog.process_event(mouse_event(platform::M_MOVE, LIST_ROW + 2, NAME_COL), platform::BTN_LEFT);
  EXPECT_EQ(dialog.current_row(), 2);
  dialog.process_event(mouse_event(platform::M_LEFT_PRESS, LIST_ROW + 6, NAME_COL), platform::BTN_LEFT);
  EXPECT_EQ(dialog.current_row(), 2);
  fclock.advance(300);
  dialog.process_event(mouse_event(platform::M_LEFT_RELEASE, LIST_ROW + 6, NAME_COL), 0);
  // Two clicks on a directory within 0.25 s enter it.
  fclock.advance(300);
  EXPECT_EQ(click(LIST_ROW + 1), 0);
  fclock.advance(200);
  EXPECT_EQ(click(LIST_ROW + 1), 0);
  EXPECT_EQ(fs::current_path(), dir / "sub");
  EXPECT_EQ(rows()[1], " inner.k52   ");
  // The corner square goes up again.
  dialog.process_event(mouse_event(platform::M_LEFT_PRESS, R + 4, C + 2), platform::BTN_LEFT);
  EXPECT_EQ(fs::current_path(), dir);
  // Two on a file accept it.
  fclock.advance(300);
  EXPECT_EQ(click(LIST_ROW + 2), 0);
  fclock.advance(100);
  EXPECT_EQ(click(LIST_ROW + 2), 1);
  EXPECT_EQ(dialog.name(), "f00.k52");

  // The name and the path take the cursor where they are clicked.
  dialog.process_event(mouse_event(platform::M_LEFT_PRESS, R + 5, NAME_FIELD + 3), platform::BTN_LEFT);
  EXPECT_EQ(dialog.active(), 1);
  EXPECT_EQ(d().cursor_col(), NAME_FIELD + 3);
  dialog.process_event(mouse_event(platform::M_LEFT_PRESS, R + 5, NAME_FIELD + 11), platform::BTN_LEFT);
  EXPECT_EQ(d().cursor_col(), NAME_FIELD + 7) << "not past the end";
  dialog.process_event(mouse_event(platform::M_LEFT_PRESS, R + 2, C + 4 + 30), platform::BTN_LEFT);
  EXPECT_EQ(dialog.active(), 2);
  EXPECT_EQ(d().cursor_col(), C + 4 + static_cast<int>(std::min<std::size_t>(dir.string().size(), 30)));
}

// A file picked twice is accepted as listed, even with a '?' or '*' in its
// name; Enter on it still takes such a name as a pattern.
TEST_F(FileSelectTest, DoubleClickAcceptsAFileWhoseNameHasAWildcard) {
  touch("a?b.k52");
  touch("c.k52");
  FileSelect dialog(R, C, retrieve_atr, warning_atr, 1, pattern, DIR_ATTRIB);
  auto click = [&] {
    dialog.process_event(mouse_event(platform::M_LEFT_PRESS, LIST_ROW + 1, NAME_COL), platform::BTN_LEFT);
    return dialog.process_event(mouse_event(platform::M_LEFT_RELEASE, LIST_ROW + 1, NAME_COL), 0);
  };
  fclock.advance(300);
  EXPECT_EQ(click(), 0);
  fclock.advance(100);
  EXPECT_EQ(click(), 1);
  EXPECT_EQ(dialog.name(), "a?b.k52");
  EXPECT_EQ(pattern, "*.k52");
  EXPECT_EQ(dialog.process_event(key_event(key::Enter), 0), 0);
  EXPECT_EQ(pattern, "a?b.k52");
}

TEST_F(FileSelectTest, DirectoriesEnteredByPathOrListAndRefused) {
  fs::create_directories("a/b");
  touch("plain.k52");
  FileSelect dialog(R, C, retrieve_atr, warning_atr, 1, pattern, DIR_ATTRIB);
  // Enter on a directory of the list.
  dialog.process_event(key_event(key::Down), 0);
  dialog.process_event(key_event(key::Enter), 0);
  EXPECT_EQ(fs::current_path(), dir / "a");
  // A typed path, relative to where the dialog is.
  dialog.process_event(key_event(0x1900), 0);
  for (char c : std::string("/b")) dialog.process_event(key_event(pc_key(c)), 0);
  dialog.process_event(key_event(key::Enter), 0);
  EXPECT_EQ(fs::current_path(), dir / "a" / "b");
  EXPECT_EQ(text(R + 2, C + 4, static_cast<int>((dir / "a" / "b").string().size())), (dir / "a" / "b").string());
  // A path that is no directory: the chirp, and the dialog stays where it was.
  const std::size_t beeps = st.beeps.size();
  for (char c : std::string("/../../plain.k52")) dialog.process_event(key_event(pc_key(c)), 0);
  dialog.process_event(key_event(key::Enter), 0);
  EXPECT_EQ(fs::current_path(), dir / "a" / "b");
  EXPECT_EQ(st.beeps.size(), beeps + 2);
  EXPECT_EQ(dialog.active(), 2);
  // A directory this user may not read: refused.
  if (::geteuid() != 0) {
    fs::create_directory(dir / "locked");
    ::chmod((dir / "locked").c_str(), 0);
    fs::current_path(dir);
    FileSelect top(R, C, retrieve_atr, warning_atr, 1, pattern, DIR_ATTRIB);
    top.process_event(key_event(key::Down), 0);
    top.process_event(key_event(key::Down), 0);
    top.process_event(key_event(key::Enter), 0);
    EXPECT_EQ(fs::current_path(), dir);
    ::chmod((dir / "locked").c_str(), 0755);
  }
}

}  // namespace
