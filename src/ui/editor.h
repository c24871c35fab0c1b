// The field editors: a value formatted into text, edited in place on one
// line with a per-class set of accepted characters, and converted back.
#pragma once

#include <string>

#include "ui/toolkit/zstredit.h"

// Keys come from the event queue; a right-button release, Ctrl-Break or a
// timer event ends editing like Esc.
class eStringEditor : public zStringEditor {
 public:
  eStringEditor(int width, bool insert_mode = false) : zStringEditor(width, insert_mode) {}
  int edit(int row, int col, char* text, int show, int start, int key);
  // The steps every field editor takes on its text: the first key alone
  // (when given), then the interactive edit from the remembered offset.
  // Returns the interactive result (0 Esc, 1 Enter, 2 Up, 3 Down).
  int run(int row, int col, char* text, int key);

 protected:
  int command_source() override;
};

// Every editor: edit(row, col, value, [decimals,] first key) -> 0 Esc,
// 1 Enter, 2 Up, 3 Down. The first key (0 = none) is the key the user
// started editing the field with.
class Freq_editor : public eStringEditor {
 public:
  Freq_editor() : eStringEditor(9) {}
  int edit(int row, int col, double& value, int key = 0);

 protected:
  int filter(int ch, const char* text, int pos) override;
};

class Number_editor : public eStringEditor {
 public:
  explicit Number_editor(int width) : eStringEditor(width) {}
  int edit(int row, int col, int& value, int key = 0);

 protected:
  int filter(int ch, const char* text, int pos) override;
};

class Double_editor : public eStringEditor {
 public:
  explicit Double_editor(int width) : eStringEditor(width) {}
  int edit(int row, int col, double& value, int decimals, int key = 0);

 protected:
  int filter(int ch, const char* text, int pos) override;
};

class Pos_Double_editor : public eStringEditor {
 public:
  explicit Pos_Double_editor(int width) : eStringEditor(width) {}
  int edit(int row, int col, double& value, int decimals, int key = 0);

 protected:
  int filter(int ch, const char* text, int pos) override;
};

// Channel tags: 8 characters, upper case.
class TagEditor : public eStringEditor {
 public:
  TagEditor() : eStringEditor(8) {}
  // tag: at least 9 bytes; padded with spaces to exactly 8 characters.
  int edit(int row, int col, char* tag, int key = 0);

 protected:
  int filter(int ch, const char* text, int pos) override;
  int convertor(int key, const char* text, int pos) override;
};

// DTMF, ANI and paging codes: padded with "-" to exactly the width.
class CodeEditor : public eStringEditor {
 public:
  explicit CodeEditor(int width) : eStringEditor(width) {}
  // code: at least width + 1 bytes.
  int edit(int row, int col, char* code, int key = 0);

 protected:
  int filter(int ch, const char* text, int pos) override;
};
