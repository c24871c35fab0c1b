// The single-line string editor that every field editor is built on.
#pragma once

#include <string>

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
  int type(int ch, std::string& text, int& pos);
  void show_text(int row, int col, const std::string& text, int pos);
  int width_;
  bool insert_;
  int offset_ = 0;
};
