// The single-line string editor that every field editor is built on, and
// the line of text with a cursor that it edits, which the file dialog's
// fields edit too.
#pragma once

#include <functional>
#include <string>

// How a line of text takes the keys on which its uses differ. The defaults
// are the line editor's own.
struct zLineKeys {
  // Enter, Up, Down and Esc end the edit; else they do nothing.
  bool ends = true;
  // Left at the start and Right at the end beep; else they do nothing.
  bool edge_beeps = true;
  // In overwrite mode Backspace leaves a blank and Del types one; else
  // both delete.
  bool overwrite_blanks = true;
  // Ctrl+Left and Ctrl+Right go to the previous and the next word (a word
  // starts after a space); else to the start and the end.
  bool word_moves = true;
  // Ctrl+Home and Ctrl+End delete the text before and from the cursor;
  // else they do nothing.
  bool cuts = true;
};

// A line of text with a cursor, changed one key at a time.
struct zLineText {
  std::string text;
  int pos = 0;
  int max = 0;         // the most characters the text may hold
  bool insert = true;  // insert mode, else overwrite; Ins toggles it
  int lowest = 0;      // the cursor goes no further left (Backspace, Left, Home)

  // Accepts a typed character (returns it) or refuses it (returns 0).
  using Filter = std::function<int(int ch, const std::string& text, int pos)>;
  // Applies one key; true when it ends the edit (Enter, Up, Down, Esc, with
  // keys.ends; the key itself changes nothing). A character goes through
  // filter (by default the printable ones pass); one refused, one that does
  // not fit and any other key that means nothing here sound beep (by
  // default the speaker).
  bool apply(int key, const zLineKeys& keys = {}, const Filter& filter = {}, const std::function<void()>& beep = {});
  int len() const { return static_cast<int>(text.size()); }

 private:
  void type(int ch, const Filter& filter, const std::function<void()>& beep);
};

// The beep of a refused key: about 1.2 kHz for a tenth of a second.
void zline_beep();

class zStringEditor {
 public:
  // Results of edit().
  enum { ESC = 0, ENTER = 1, UP = 2, DOWN = 3, KEY_DONE = 4 };

  zStringEditor(int width, bool insert_mode);
  virtual ~zStringEditor() = default;

  // Edit text (at most width characters; the buffer holds width + 1) at
  // absolute screen (row, col), drawn in the direct-output attribute.
  // show: print the text first. start: cursor offset. key != 0: process that
  // one key and return KEY_DONE unless it ends editing.
  int edit(int row, int col, char* text, int show, int start, int key);

  int width() const { return width_; }
  bool insert_mode() const { return insert_; }
  int last_offset() const { return offset_; }

 protected:
  virtual int command_source();
  // Accept a character: return it, or 0 to refuse.
  virtual int filter(int ch, const char* text, int pos);
  // Map a key before it is interpreted.
  virtual int convertor(int key, const char* text, int pos);
  virtual void beep();

 private:
  int apply(int key, std::string& text, int& pos);
  void show_text(int row, int col, const std::string& text, int pos);
  int width_;
  bool insert_;
  int offset_ = 0;
};
