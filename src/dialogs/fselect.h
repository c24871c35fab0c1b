// The file selection dialog of Open and Save: the current directory as an
// editable path, a list of its subdirectories and matching files, the name
// with the chosen file's time and date, and OK and Cancel. Moving through
// directories changes the program's current directory; the dialog returns
// the name as typed or picked, relative to the directory the user ended in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/line_field.h"
#include "files/listing.h"
#include "state/globals.h"
#include "ui/toolkit/zbutton.h"
#include "ui/toolkit/zevent.h"
#include "ui/toolkit/zscreen.h"
#include "ui/toolkit/zscroll.h"

// The longest name the dialog returns: what curr_file holds.
constexpr int SELECT_NAME_MAX = CURR_FILE_SIZE - 1;
// The longest path typed into the path field (a directory named by the
// system may be longer; it is kept whole).
constexpr int PATH_TYPE_MAX = 1023;

// The double-click memory as at program load.
void reset_file_select();

// The path field: a directory name shown in a field of `width` columns; a
// longer one is shown as its root, "..." and its end, and the cursor moves
// only within the part shown. Keys as the path takes them: Ctrl+Left and
// Ctrl+Right go to the start and the end, Backspace and Del delete in
// either mode, Ctrl+Home, Ctrl+End, Enter, Up and Down do nothing, and no
// key beeps at an end of the text.
class Path : public LineField {
 public:
  static constexpr zLineKeys KEYS{
      .ends = false, .edge_beeps = false, .overwrite_blanks = false, .word_moves = false, .cuts = false};
  Path(int max_len, int width, int insert, const unsigned char* atr);
  // The text, with the cursor at its end.
  void set(const std::string& text);
  // The text as shown; start() is where in the text its edited part begins.
  std::string gen_path();
  int start() const { return start_; }
  // One key applied to the text (cursor >= 0 first puts the cursor there,
  // as an offset in the text); redisplays at absolute (row, col), places and
  // shows the cursor; returns 4.
  int edit(int row, int col, int cursor, int key);

 protected:
  Shown shown() override;
  int lowest() override;

 private:
  int start_ = 0;  // first text offset of the part shown after the "..."
  int lead_ = 0;   // field column where text[start_] is shown
};

// The dialog.
class FileSelect : public zScreenArea {
 public:
  // pattern: the caller's pattern, e.g. "*.k52"; a pattern entered in the
  // dialog is stored back into it. must_exist: a typed name must name an
  // existing file. attrib: 16, ordinary files and directories.
  FileSelect(int row, int col, const unsigned char* atr, const unsigned char* msg_atr, int must_exist,
             std::string& pattern, int attrib);
  ~FileSelect() override;

  // Runs the dialog. Accepted with a name: the name (at most
  // SELECT_NAME_MAX characters) goes to dest, which holds CURR_FILE_SIZE
  // bytes, and 1 is returned; cancelled or accepted empty: 0.
  int select(char* dest);
  // One event: 1 accept, -1 cancel, 0 go on.
  int process_event(const zEvent& ev, int buttons);

  // What the dialog shows (for its tests).
  int error() const { return error_; }
  int active() const { return active_; }
  int list_top() const { return top_; }
  int current_row() const { return curr_; }
  const std::string& name() const { return name_.text(); }
  const Directory* listing() const { return dir_.get(); }

 private:
  enum Area { LIST = 0, NAME = 1, PATH = 2 };
  void init();
  void change_dir(std::string path);  // a copy: the listing it may come from is rebuilt
  void change_active(int area);
  void disp_name();
  void disp_files();
  void disp_file(int row);
  void disp_nr_files();
  void modify(int row, bool on);  // the highlight of one list row
  void update_vsb();
  void draw_frames();
  void show_cursor();
  void set_name(const std::string& name);
  int count() const { return dir_ ? dir_->count() : 0; }
  bool holds(int row) const { return top_ + row < count(); }
  const DirRecord& entry(int row) const { return (*dir_)[top_ + row]; }
  void move_highlight(int row);
  void select_row();  // a file under the highlight becomes the selected entry
  void scroll_to(int top);
  int key(int code);
  int enter_list();
  int take_name();
  void use_pattern();  // the name becomes the pattern, the list is filled again
  int mouse(const zEvent& ev, int buttons);

  unsigned char normal_, dim_, high_, select_;
  const unsigned char* msg_atr_;
  std::string& pattern_;
  int attrib_;
  int must_exist_;
  int error_ = 0;
  DirRecord selected_;
  int curr_ = 0, top_ = 0;
  int active_ = LIST;
  std::unique_ptr<zButton> ok_, cancel_;
  std::unique_ptr<zScrollbar> vsb_;
  Path path_;
  LineField name_;
  std::unique_ptr<Directory> dir_;
};
