// The line editor and the field editors on the cell buffer with scripted
// keys.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/scripted.h"
#include "ui/editor.h"
#include "ui/toolkit/zevent.h"
#include "ui/toolkit/zscreen.h"

namespace {

// Feeds scripted keys to a line editor and to field editors for numbers, tags and codes, then
// checks the return value, the edited text, the cells on the display and the beeps. Keys go into
// term before edit is called, because edit reads them until one of them ends it. R and C are the
// row and column of the field. One table drives the basic editing rules, a subclass records the
// display between keys, and thin structs open up the character filters for direct calls.
constexpr int R = 10, C = 20;

class LineEdit : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    scr::setattr(0x3F);
  }
};

struct EditCase {
  const char* name;
  const char* text;
  int width;
  bool insert;
  int start;
  std::vector<int> keys;  // the last one ends editing
  const char* expect;
  // What edit returns for the ending key: 1 for Enter, 2 for Up, 3 for Down and 0 for Esc.
  int result;
  int beeps;
};

TEST_F(LineEdit, EditingContract) {
  using namespace key;
  const int X = pc_key('X');
  // Offsets count from 0 and may stand one past the last character. In "right at the end beeps"
  // the cursor starts at 2, the first Right takes it to 3, the second beeps, and X is then
  // appended to give "abcX".
  const EditCase cases[] = {
      {"overwrite", "abc", 6, false, 0, {X, Enter}, "Xbc", 1, 0},
      {"insert", "abc", 6, true, 1, {X, Enter}, "aXbc", 1, 0},
      {"insert into a full field", "abcd", 4, true, 0, {X, Enter}, "abcd", 1, 1},
      {"overwrite appends at the end", "ab", 4, false, 2, {X, Enter}, "abX", 1, 0},
      {"overwrite at the end of a full field", "abcd", 4, false, 4, {X, Enter}, "abcd", 1, 1},
      {"backspace overwrites with a space", "abc", 6, false, 2, {Backspace, X, Enter}, "aXc", 1, 0},
      {"backspace deletes in insert mode", "abc", 6, true, 2, {Backspace, Enter}, "ac", 1, 0},
      {"code 8 is backspace", "abc", 6, true, 3, {8, Enter}, "ab", 1, 0},
      {"backspace at the start", "abc", 6, true, 0, {Backspace, Enter}, "abc", 1, 0},
      {"del deletes in insert mode", "abc", 6, true, 1, {Del, Enter}, "ac", 1, 0},
      {"del types a space in overwrite mode", "abc", 6, false, 0, {Del, Up}, " bc", 2, 0},
      {"ins toggles the mode", "abc", 6, false, 0, {Ins, X, Enter}, "Xabc", 1, 0},
      {"left at the start beeps", "abc", 6, false, 0, {Left, X, Enter}, "Xbc", 1, 1},
      {"right at the end beeps", "abc", 6, false, 2, {Right, Right, X, Enter}, "abcX", 1, 1},
      {"left and right", "abc", 6, false, 2, {Left, Left, Right, X, Down}, "aXc", 3, 0},
      {"ctrl+left to word starts", "ab cd ef", 9, false, 8, {CtrlLeft, CtrlLeft, X, Enter}, "ab Xd ef", 1, 0},
      {"ctrl+left at the start beeps", "ab cd", 9, false, 0, {CtrlLeft, Enter}, "ab cd", 1, 1},
      {"ctrl+right to word starts", "ab cd ef", 9, false, 0, {CtrlRight, CtrlRight, X, Enter}, "ab cd Xf", 1, 0},
      {"ctrl+right to the end, then beeps", "ab cd", 9, false, 3, {CtrlRight, CtrlRight, X, Enter}, "ab cdX", 1, 1},
      {"home and end",
       "abc",
       6,
       false,
       1,
       {End, X, Home, X, Enter},
       "Xbc"
       "X",
       1,
       0},
      {"ctrl+home deletes left of the cursor", "abcdef", 9, false, 3, {CtrlHome, X, Enter}, "Xef", 1, 0},
      {"ctrl+end deletes from the cursor on", "abcdef", 9, false, 3, {CtrlEnd, X, Enter}, "abcX", 1, 0},
      {"trailing spaces go on enter", "ab   ", 6, false, 0, {Enter}, "ab", 1, 0},
      {"esc puts the text back", "ab   ", 6, false, 0, {X, Del, Esc}, "ab   ", 0, 0},
      {"refused characters beep", "ab", 6, false, 2, {0x1C0A, F5, Tab, Enter}, "ab", 1, 3},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Beeps pile up in term over the whole test, so each case has to start from an empty list.
    term.beeps.clear();
    eStringEditor e(c.width, c.insert);
    std::vector<char> buf(c.width + 1, '\0');
    std::strcpy(buf.data(), c.text);
    for (int k : c.keys) term.key(k);
    EXPECT_EQ(e.edit(R, C, buf.data(), 1, c.start, 0), c.result);
    EXPECT_STREQ(buf.data(), c.expect);
    EXPECT_EQ(term.beeps.size(), size_t(c.beeps));
    // A key left in the script would mean that edit ended too early, and it would also leak into
    // the next case.
    EXPECT_TRUE(term.exhausted());
  }
}

TEST_F(LineEdit, ShowsTextAndCursorAndBeepsAtTheSpeaker) {
  eStringEditor e(6, false);
  char buf[7] = "abc";
  term.keys({pc_key('Z'), key::End});
  // A key passed as the last argument is handled alone: Right moves the cursor from 0 to 1 and
  // edit returns KEY_DONE, with the scripted Z and End not applied to the field.
  EXPECT_EQ(e.edit(R, C, buf, 1, 0, key::Right), zStringEditor::KEY_DONE);
  EXPECT_EQ(text(R, C, 6), "abc   ");
  EXPECT_EQ(attr(R, C), 0x3Fu);
  EXPECT_EQ(e.last_offset(), 1);
  EXPECT_EQ(d().cursor_col(), C + 1);
  EXPECT_FALSE(d().cursor_visible()) << "the text cursor is off again after editing";
  term.key(key::Enter);
  e.edit(R, C, buf, 1, 3, pc_key('\x01'));
  ASSERT_EQ(term.beeps.size(), 1u);
  EXPECT_EQ(term.beeps[0].first, 1200);
}

// Records what the field shows each time the editor asks for a key.
struct Watched : eStringEditor {
  Watched() : eStringEditor(5, false) {}
  std::vector<std::string> seen;
  std::vector<int> cursor;
  bool visible = true;
  int command_source() override {
    // The snapshot is taken before the base method fetches the key, so entry n, counted from 0,
    // shows the field as the first n keys left it.
    seen.push_back(platform::display().text(R, C, 5));
    cursor.push_back(platform::display().cursor_col() - C);
    visible = visible && platform::display().cursor_visible();
    return eStringEditor::command_source();
  }
};

TEST_F(LineEdit, FieldIsRedrawnAfterEveryKey) {
  Watched e;
  char buf[6] = "abcd";
  term.keys({pc_key('X'), key::CtrlEnd, key::Ins, pc_key('Y'), key::Enter});
  EXPECT_EQ(e.edit(R, C, buf, 0, 0, 0), zStringEditor::ENTER);
  // Five keys give five snapshots. X replaces a and brings the whole text onto the display,
  // CtrlEnd cuts bcd, Ins changes only the mode, and Y goes in after X. The effect of Enter is not
  // recorded, as no key is asked for after it.
  const std::vector<std::string> want = {"     ", "Xbcd ", "X    ", "X    ", "XY   "};
  EXPECT_EQ(e.seen, want) << "show = 0 prints nothing first";
  EXPECT_EQ(e.cursor, (std::vector<int>{0, 1, 1, 1, 2}));
  EXPECT_TRUE(e.visible) << "the text cursor shows while editing";
  EXPECT_FALSE(d().cursor_visible());
}

TEST_F(LineEdit, RightReleaseTimerAndBreakActAsEsc) {
  eStringEditor e(6, false);
  char buf[7] = "abc";
  term.text("xy");
  term.mouse(platform::M_LEFT_PRESS, 1, 1);
  term.mouse(platform::M_RIGHT_PRESS, 1, 1);
  term.mouse(platform::M_RIGHT_RELEASE, 1, 1);
  EXPECT_EQ(e.edit(R, C, buf, 1, 0, 0), zStringEditor::ESC);
  EXPECT_STREQ(buf, "abc");
  term.text("q");
  term.ctrl_break();
  EXPECT_EQ(e.edit(R, C, buf, 1, 0, 0), zStringEditor::ESC);
  EXPECT_STREQ(buf, "abc");
  // One tick is 1/18.2 s, about 55 ms, so the timer falls due within the 100 ms pause.
  zEQ.set_timer(1);
  term.pause(100);
  EXPECT_EQ(e.edit(R, C, buf, 1, 0, 0), zStringEditor::ESC);
}

// The filters, reachable for a table of characters.
struct TNum : Number_editor {
  TNum() : Number_editor(4) {}
  using Number_editor::filter;
};
struct TFreq : Freq_editor {
  using Freq_editor::filter;
};
struct TDbl : Double_editor {
  TDbl() : Double_editor(6) {}
  using Double_editor::filter;
};
struct TPos : Pos_Double_editor {
  TPos() : Pos_Double_editor(6) {}
  using Pos_Double_editor::filter;
};
struct TTag : TagEditor {
  using TagEditor::filter;
};
struct TCode : CodeEditor {
  TCode() : CodeEditor(8) {}
  using CodeEditor::filter;
};

TEST(FieldFilters, AcceptedCharacters) {
  TNum num;
  TFreq freq;
  TDbl dbl;
  TPos pos;
  TTag tag;
  TCode code;
  // Collects the accepted codes in rising order, so the expected strings must list their
  // characters in code order, such as space, +, -, point and then the digits. Code 0 is not tried.
  auto accepted = [](auto& e, const std::string& chars) {
    std::string out;
    for (int ch = 1; ch < 256; ++ch)
      if (e.filter(ch, "", 0)) out.push_back(static_cast<char>(ch));
    return out == chars;
  };
  EXPECT_TRUE(accepted(num, " +-0123456789"));
  EXPECT_TRUE(accepted(freq, " .0123456789"));
  EXPECT_TRUE(accepted(dbl, " +-.0123456789"));
  EXPECT_TRUE(accepted(pos, " .0123456789"));
  EXPECT_TRUE(accepted(code, "#*-0123456789ABCDabcd"));
  // Tags: printable 7-bit characters but !#%&.;~, judged by the low 7 bits.
  for (int ch = 0; ch < 256; ++ch) {
    // 0xC1 is judged as 0x41, the letter A, and so is accepted, but filter must return 0xC1 and
    // not the reduced code.
    int c7 = ch & 0x7F;
    bool want = c7 >= 0x20 && c7 < 0x7F && !std::strchr("!#%&.;~", c7);
    EXPECT_EQ(tag.filter(ch, "", 0) != 0, want) << ch;
    if (want) {
      EXPECT_EQ(tag.filter(ch, "", 0), ch) << "the typed character is kept";
    }
  }
}

class FieldEdit : public LineEdit {};

TEST_F(FieldEdit, NumberEditor) {
  Number_editor e(3);
  int v = 42;
  term.key(key::Esc);
  EXPECT_EQ(e.edit(R, C, v, 0), 0);
  EXPECT_EQ(text(R, C, 3), "42 ");
  EXPECT_EQ(v, 42);
  // The first key is typed at the start, in overwrite mode.
  term.key(key::Enter);
  EXPECT_EQ(e.edit(R, C, v, pc_key('7')), 1);
  EXPECT_EQ(v, 72);
  // Esc gives back the value the interactive edit began with: the first
  // key's effect.
  term.text("9");
  term.key(key::Esc);
  EXPECT_EQ(e.edit(R, C, v, pc_key('1')), 0);
  EXPECT_EQ(v, 12);
  v = 42;
  // The editor reopens at the offset where it was left, so Home is needed to type over the first
  // digit.
  term.keys({key::Home, pc_key('9'), key::Esc});
  EXPECT_EQ(e.edit(R, C, v), 0);
  EXPECT_EQ(v, 42);
  v = 5;
  term.keys({key::Home, pc_key('-'), key::Down});
  EXPECT_EQ(e.edit(R, C, v), 3);
  EXPECT_EQ(v, 0) << "atoi of \"-\" whatever the result";
}

TEST_F(FieldEdit, ReopenedFieldResumesAtTheCursor) {
  Number_editor e(4);
  int v = 1234;
  term.keys({key::Right, key::Right, key::Enter});
  e.edit(R, C, v);
  EXPECT_EQ(e.last_offset(), 2);
  // Offset 2 is the third digit, so the 9 replaces the 3 of 1234.
  term.keys({pc_key('9'), key::Enter});
  e.edit(R, C, v);
  EXPECT_EQ(v, 1294);
}

TEST_F(FieldEdit, FreqAndDoubleEditors) {
  Freq_editor f;
  double v = 146.525;
  term.key(key::Esc);
  f.edit(R, C, v);
  EXPECT_EQ(text(R, C, 9), "146.52500");
  // CtrlHome deletes what is left of the cursor; from the end that is the whole text.
  term.keys({key::End, key::CtrlHome, key::Enter});
  EXPECT_EQ(f.edit(R, C, v), 1);
  EXPECT_EQ(v, 0.0) << "an empty text converts to 0";
  Double_editor dbl(6);
  v = -1.5;
  term.keys({key::End, pc_key('+'), key::Enter});
  EXPECT_EQ(dbl.edit(R, C, v, 2), 1);
  EXPECT_EQ(text(R, C, 6), "-1.50 ");
  EXPECT_EQ(term.beeps.size(), 1u) << "the field is full";
  Pos_Double_editor pos(5);
  v = 2.25;
  // With one decimal 2.25 is shown as 2.2. The minus is refused and leaves the cursor at the
  // start, so the 3 replaces the first 2 and the text reads 3.2.
  term.keys({key::Home, pc_key('-'), pc_key('3'), key::Enter});
  EXPECT_EQ(pos.edit(R, C, v, 1), 1);
  EXPECT_DOUBLE_EQ(v, 3.2);
}

TEST_F(FieldEdit, TagEditor) {
  TagEditor e;
  char tag[9] = "OLDTAG  ";
  term.text("ab-1");
  // The typed AB-1 covers OLDT, and CtrlEnd removes the AG left behind it.
  term.keys({key::CtrlEnd, key::Enter});
  EXPECT_EQ(e.edit(R, C, tag), 1);
  EXPECT_STREQ(tag, "AB-1    ");
  term.beeps.clear();
  term.keys({key::Home});
  term.text("!.x");
  term.key(key::Esc);
  EXPECT_EQ(e.edit(R, C, tag), 0);
  EXPECT_STREQ(tag, "AB-1    ") << "Esc leaves the tag unchanged";
  EXPECT_EQ(term.beeps.size(), 2u);
  char short_tag[9] = "Q";
  term.key(key::Enter);
  e.edit(R, C, short_tag);
  EXPECT_STREQ(short_tag, "Q       ");
}

TEST_F(FieldEdit, CodeEditor) {
  struct Case {
    const char* start;
    const char* typed;
    const char* expect;
  };
  // A space ends the code and the rest becomes dashes. A dash after the first character ends it
  // too, so "12-3" gives "12------", but a leading one is kept, as in "-12". In the second row
  // Backspace blanks the 3, Right steps over the blank, and the 34 typed after it is lost.
  const Case cases[] = {
      {"12 34", "", "12------"},          {"--------", "123\b>34", "12------"},  // backspace leaves a space
      {"--------", "*#aBcD", "*#aBcD--"}, {"--------", "-12", "-12-----"},
      {"9", "12-3", "12------"},          {"123456", "", "123456--"},
  };
  for (const Case& c : cases) {
    CodeEditor e(8);
    char code[9];
    std::strcpy(code, c.start);
    term.key(key::Home);
    // In typed, \b stands for Backspace and > for Right; the rest are ordinary characters.
    for (const char* p = c.typed; *p; ++p) term.key(*p == '\b' ? key::Backspace : *p == '>' ? key::Right : pc_key(*p));
    // CtrlEnd clears what remains of the starting text. With nothing typed the cursor is still at
    // the start, and it would delete the whole code.
    if (*c.typed) term.key(key::CtrlEnd);
    term.key(key::Enter);
    EXPECT_EQ(e.edit(R, C, code), 1);
    EXPECT_STREQ(code, c.expect) << c.typed;
  }
  CodeEditor e(8);
  char code[9] = "123-----";
  term.text("9x");
  term.key(key::Esc);
  EXPECT_EQ(e.edit(R, C, code), 0);
  EXPECT_STREQ(code, "123-----");
}

}  // namespace
