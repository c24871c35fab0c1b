// One line of text typed in a field of a dialog. The text may hold more
// characters than the field has columns: by default the field scrolls so
// that the cursor stays in view; a field that shows a long text otherwise
// (the file dialog's path) says how. What a key does is the line editor's
// (ui/toolkit/zstredit), with the differences of each use as parameters.
#pragma once

#include <string>

#include "ui/toolkit/zstredit.h"

class LineField {
 public:
  // width: the columns shown; max_len: the most characters typed in;
  // insert: starts in insert mode; atr: the colour set (normal colour byte
  // 1, active colour byte 4).
  LineField(int width, int max_len, bool insert, const zLineKeys& keys, const unsigned char* atr);
  virtual ~LineField() = default;

  // A new text with the cursor at pos (held within the text).
  void set(const std::string& text, int pos);
  const std::string& text() const { return line_.text; }
  int cursor() const { return line_.pos; }
  void set_cursor(int pos);
  int len() const { return line_.len(); }

  // One key; true when it ends the edit (with keys.ends: Enter, Up, Down, Esc).
  bool key(int code);

  // Prints the text as shown at absolute (row, col) in the field's width, in
  // the active colour when active.
  void disp(int row, int col, bool active);
  // Moves the text cursor to where the field's cursor shows.
  void place_cursor(int row, int col);
  // The text offset under a column of the field (not past the end).
  int offset_at(int field_col);

 protected:
  // What the field shows of its text: the text shown, the offset in the text
  // of its first character (after any lead-in), and the columns of the
  // lead-in before it.
  struct Shown {
    std::string text;
    int first = 0;
    int lead = 0;
  };
  virtual Shown shown();
  // The first offset the cursor may take.
  virtual int lowest() { return 0; }
  int width() const { return width_; }
  zLineText line_;

 private:
  unsigned char normal_, active_;
  int width_;
  zLineKeys keys_;
  int left_ = 0;  // the first character shown while the field scrolls
};
