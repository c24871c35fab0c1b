#include "screens/disc.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "channels/channel1.h"
#include "dialogs/crit_err.h"
#include "files/datafile.h"
#include "files/names.h"
#include "dialogs/fselect.h"
#include "image/image.h"
#include "image/misc.h"
#include "objects/objects.h"
#include "platform/atomic_write.h"
#include "platform/system.h"
#include "state/globals.h"
#include "ui/colors.h"
#include "ui/toolkit/zevent.h"
#include "ui/toolkit/zwindows.h"
#include "ui/waits.h"
#include "screens/channel_grid.h"

namespace {

// The patterns of the two dialogs: a pattern entered in one is where that
// dialog starts next time.
std::string open_pattern = "*.k52";
std::string save_pattern = "*.k52";
platform::FileOps* save_ops = nullptr;

// Notices at row 8, column 20 (and their shadow) end inside the screen's 80
// columns with lines of at most this many characters.
constexpr int NOTICE_TEXT_MAX = 54;
// "    %s" in the notice of a file that cannot be opened.
constexpr int OPEN_NAME_MAX = NOTICE_TEXT_MAX - 4;
// "<%s> exists! Overwrite?" in the overwrite question.
constexpr int EXISTS_NAME_MAX = NOTICE_TEXT_MAX - 21;

// A disk error: the chirp, then the notice until acknowledged.
void notice(const std::string& text) {
  chirp();
  zNotice box(8, 20, warning_atr, text.c_str());
  box.wait();
}

// Reads the file at path (the user knows it as name).
int read_data_file(const std::string& path, const char* name) {
  std::FILE* f = nullptr;
  int err = crit_err_retry(false, [&] {
    // Only a plain file is a data file: a directory or a device would not
    // give an image (and a pipe would wait for a writer).
    if (platform::file_size(path) < 0) return ENOENT;
    errno = 0;
    f = std::fopen(path.c_str(), "rb");
    return f ? 0 : (errno ? errno : EIO);
  });
  if (err) {
    notice("Problem opening file\n    " + fit_name(name, OPEN_NAME_MAX) + "\n\n   Press any key");
    return 0;
  }
  // Read into a buffer first: a short file leaves the image as it was.
  unsigned char bytes[DATA_FILE_SIZE];
  std::size_t got = 0;
  err = crit_err_retry(false, [&] {
    std::rewind(f);
    errno = 0;
    got = std::fread(bytes, 1, sizeof bytes, f);
    return got < sizeof bytes && std::ferror(f) ? (errno ? errno : EIO) : 0;
  });
  std::fclose(f);
  if (err || got < static_cast<std::size_t>(IMAGE_SIZE)) {
    notice("Problem reading from file");
    return 0;
  }
  std::memcpy(eeprom_data, bytes, IMAGE_SIZE);
  // The split as stored, whatever it holds: a file saved again carries it
  // unchanged. A file that ends inside it keeps the split held.
  if (got == sizeof bytes) misc.split = split_from_bytes(bytes + IMAGE_SIZE);
  data_edited = 0;
  return 1;
}

// Runs a file dialog; true with the chosen name in name.
bool choose(const unsigned char* atr, int must_exist, std::string& pattern, char* name) {
  scr::cursor_on();
  int chosen;
  {
    FileSelect dialog(5, 10, atr, warning_atr, must_exist, pattern, DIR_ATTRIB);
    chosen = dialog.select(name);
  }
  scr::cursor_off();
  return chosen != 0;
}

}  // namespace

int disc_read(const char* name) { return read_data_file(find_data_file(name), name); }

void set_save_file_ops(platform::FileOps* ops) { save_ops = ops; }

void disc_save() {
  char name[CURR_FILE_SIZE] = "";
  if (!choose(save_atr, 0, save_pattern, name)) return;

  // An existing file of that name in any case is the one replaced, as on
  // the file systems the names come from.
  std::string target = find_file_here(name);
  if (!target.empty()) {
    const std::string text = "***   WARNING   ***\n<" + fit_name(name, EXISTS_NAME_MAX) + "> exists! Overwrite?";
    zDecision box(8, 20, text.c_str(), warning_atr);
    if (!box.choice()) return;
  } else {
    target = name;
  }

  format(eeprom_data);
  unsigned char bytes[DATA_FILE_SIZE];
  pack_data_file(eeprom_data, misc.split, bytes);
  // Written beside the old file and renamed over it only when every byte
  // is on the disk: a failure leaves the old file as it was.
  platform::WriteStep step = platform::WriteStep::OPEN;
  const int err = crit_err_retry(true, [&] {
    return platform::write_file_atomic(target, bytes, sizeof bytes, step,
                                       save_ops ? *save_ops : platform::system_file_ops());
  });
  if (err) {
    notice(step == platform::WriteStep::OPEN ? "Problem opening file" : "Problem writing to file");
    return;
  }
  std::snprintf(curr_file, CURR_FILE_SIZE, "%s", target.c_str());
  data_edited = 0;
  zNotice box(10, 25, warning_atr, "Saved OK");
  zEQ.set_timer(18);
  wait();
  zEQ.set_timer(0);
}

int disc_load() {
  char name[CURR_FILE_SIZE] = "";
  if (!choose(retrieve_atr, 1, open_pattern, name)) return cpu_chg;
  // The file in the directory the dialog showed, in any case; never one of
  // the program's own default files elsewhere.
  std::string path = find_file_here(name);
  if (path.empty()) path = name;
  if (!read_data_file(path, name)) return cpu_chg;
  extract(eeprom_data);
  // With the other signalling form the main loop rebuilds the whole screen.
  if (!cpu_chg) {
    channel_grid.init_group();
    channel_grid.draw_page();
    channel_grid.title();
  }
  std::snprintf(curr_file, CURR_FILE_SIZE, "%s", path.c_str());
  return cpu_chg;
}

void reset_disc_state() {
  open_pattern = save_pattern = "*.k52";
  save_ops = nullptr;
}
