#include "screens/disc.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "channels/channel1.h"
#include "dialogs/crit_err.h"
#include "dialogs/fselect.h"
#include "files/data_io.h"
#include "files/datafile.h"
#include "files/names.h"
#include "image/image.h"
#include "image/misc.h"
#include "objects/objects.h"
#include "platform/atomic_write.h"
#include "screens/channel_grid.h"
#include "state/globals.h"
#include "ui/colors.h"
#include "ui/toolkit/zevent.h"
#include "ui/toolkit/zwindows.h"
#include "ui/waits.h"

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

// What a read does before it replaces data that was edited and not saved.
enum class Edited { REPLACE, ASK };

// Reads the file at path (the user knows it as name).
int read_named(const std::string& path, const char* name, Edited edited = Edited::REPLACE) {
  DataFileBytes file;
  crit_err_retry(false, [&] {
    read_data_file(path, file);
    const bool failed = file.status == DataFileBytes::CANT_OPEN || file.status == DataFileBytes::CANT_READ;
    return failed ? file.error : 0;
  });
  switch (file.status) {
    case DataFileBytes::OK:
      break;
    case DataFileBytes::CANT_READ:
    case DataFileBytes::SHORT:
      // The image stays as it was.
      notice("Problem reading from file");
      return 0;
    default:
      notice("Problem opening file\n    " + fit_name(name, OPEN_NAME_MAX) + "\n\n   Press any key");
      return 0;
  }
  // Asked once the file is known to be good, as an upload asks once the
  // radio's memory is in; No leaves everything as it was, edits and flag.
  if (edited == Edited::ASK && data_edited) {
    zDecision ask(10, 25, "Overwrite original data", warning_atr);
    if (!ask.choice()) return 0;
  }
  std::memcpy(eeprom_data, file.image, IMAGE_SIZE);
  // The split as stored, whatever it holds: a file saved again carries it
  // unchanged. A file that ends inside it keeps the split held.
  if (file.has_split) misc.split = split_from_bytes(file.split);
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

int disc_read(const char* name) { return read_named(find_data_file(name), name); }

void set_save_file_ops(platform::FileOps* ops) { save_ops = ops; }

void disc_save() {
  char chosen[CURR_FILE_SIZE] = "";
  if (!choose(save_atr, 0, save_pattern, chosen)) return;
  // A name typed without an extension is a data file all the same, and is
  // listed by the dialog's pattern next time.
  const std::string extended = data_file_name(chosen);
  if (extended.size() >= CURR_FILE_SIZE) {
    notice("Problem opening file");  // longer than the program can keep as the file's name
    return;
  }
  const char* name = extended.c_str();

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
  // Written beside the old file and renamed over it only when every byte
  // is on the disk: a failure leaves the old file as it was.
  platform::WriteStep step = platform::WriteStep::OPEN;
  const int err = crit_err_retry(true, [&] {
    return write_data_file(target, eeprom_data, misc.split, step, save_ops ? *save_ops : platform::system_file_ops());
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
  if (!read_named(path, name, Edited::ASK)) return cpu_chg;
  extract(eeprom_data);
  std::snprintf(curr_file, CURR_FILE_SIZE, "%s", path.c_str());
  channel_grid.show_new_data();
  return cpu_chg;
}

void reset_disc_state() {
  open_pattern = save_pattern = "*.k52";
  save_ops = nullptr;
}
