// The signalling pages: ANI, DTMF (its allowed set by form), DTMF Code,
// Paging Code (Space and DEC, the three-character rule) and 2 Tone
// Parameters (the Tone Format reset).
#include <cstring>

#include "image/option.h"
#include "objects/setting.h"
#include "page_fixture.h"
#include "screens/option_page.h"
#include "screens/signal_page.h"
#include "signalling/signal.h"
#include "signalling/tone.h"

namespace {

// Every signalling page stands at page row 7: line i on row 7 + i, labels
// from column 22.
constexpr int LABEL = 22;
int row_of(int line) { return 7 + line; }

// Appends width spaces and then cuts, so the result is exactly width characters long whether s is
// shorter or longer.
std::string padded(const char* s, int width) { return (std::string(s) + std::string(width, ' ')).substr(0, width); }

// Four shots follow the script: 0 is the page as opened, 1 after the three hot letters, 2 with the
// code editor open, and 3 after Enter has closed it.
TEST_F(PageTest, AniPageLinesCycleAndTheCodeIsEditedInPlace) {
  snap();
  keys("TDS");  // each hot letter acts at once
  snap();
  // C opens the editor, so the digits that follow go into the code and are not taken as page keys.
  key(pc_key('C'));
  keys("1234");
  snap();
  key(key::Enter);
  snap();
  key(key::F1);
  esc();
  signal_page.ani_edit();
  constexpr int VALUE = LABEL + 16;
  const char* labels[] = {"ANI Transmit", "ANI Delay", "ANI Speed", "ANI Code"};
  // The last entry is the same before and after because shot 1 is taken before the editor opens.
  const char* before[] = {"PTT Pressed ", "100 msec", "50 msec", "---------------"};
  const char* after[] = {"PTT Released", "300 msec", "66 msec", "---------------"};
  for (int line = 1; line <= 4; ++line) {
    EXPECT_EQ(shot(0, row_of(line), LABEL, 16), padded(labels[line - 1], 16));
    EXPECT_EQ(shot(0, row_of(line), VALUE, static_cast<int>(strlen(before[line - 1]))), before[line - 1]) << line;
    EXPECT_EQ(shot(1, row_of(line), VALUE, static_cast<int>(strlen(after[line - 1]))), after[line - 1]) << line;
  }
  EXPECT_NE(shot(0, 7, 20, 40).find("[ANI Setting]"), std::string::npos);
  EXPECT_EQ(shot(0, 24, 0, 19), "ANI Transmit Method");
  // The hot letter stands on the fifth character of each label.
  EXPECT_EQ(shot_attr(0, row_of(2), LABEL + 4), menu1_atr[4]);
  // The editor over the value (row 11, column 38), in the value colour.
  EXPECT_EQ(shot(2, 11, 38, 15), "1234-----------");
  EXPECT_EQ(shot_attr(2, 11, 38), menu1_atr[4]);
  EXPECT_EQ(shot(3, row_of(4), VALUE, 15), "1234-----------");
  // The code has a fixed length of 15: the four typed digits replace the first dashes and the
  // other eleven remain.
  EXPECT_STREQ(signal_params.ani_code, "1234-----------");
  EXPECT_EQ(signal_params.ani_transmit, 1);
  EXPECT_EQ(signal_params.ani_delay_time, 2);
  EXPECT_EQ(signal_params.ani_speed_time, 3);
  // The hot letter C moved the bar to ANI Code, so F1 after the editor has closed asks for that
  // line's topic.
  EXPECT_EQ(help.last_topic, setting("signalling", "ani_code").row().help);
  EXPECT_EQ(data_edited, 1);
}

// The first Esc drops the typed 55 and closes the editor, the second leaves the page. The code is
// unchanged, but opening the editor is enough to set data_edited, unlike a refused paging code,
// which leaves it at 0.
TEST_F(PageTest, AniCodeCountsAsEditedEvenAfterEsc) {
  key(pc_key('C'));
  keys("55");
  esc();
  esc();
  signal_page.ani_edit();
  EXPECT_STREQ(signal_params.ani_code, "---------------");
  EXPECT_EQ(data_edited, 1);
}

TEST_F(PageTest, DtmfPageAllowsItsLinesByForm) {
  struct Case {
    int subcpu;
    bool paging_lines;
  };
  for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, true}}) {
    start_case();
    option.subcpu = static_cast<std::int16_t>(c.subcpu);
    // Taken before the letters, so the values expected in shot 0 are the defaults and hold for all
    // three forms.
    snap();
    keys("TDBCA");
    snap();
    esc();
    signal_page.dtmf_edit();
    constexpr int VALUE = LABEL + 18;
    EXPECT_EQ(shot(0, row_of(1), VALUE, 7), "50 msec");
    EXPECT_EQ(shot(0, row_of(2), VALUE, 9), "450 msec ");
    EXPECT_EQ(shot(0, row_of(3), VALUE, 3), "Off");
    EXPECT_EQ(shot(0, row_of(4), VALUE, 7), "3 times");
    EXPECT_EQ(shot(0, row_of(5), VALUE, 8), "Disabled");
    EXPECT_EQ(signal_params.dtmf_speed_time, 1) << c.subcpu;
    EXPECT_EQ(signal_params.ad_keys, 1) << c.subcpu;
    EXPECT_EQ(signal_params.dtmf_delay_time, c.paging_lines ? 1 : 0) << c.subcpu;
    EXPECT_EQ(signal_params.answer_back, c.paging_lines ? 1 : 0) << c.subcpu;
    // The stored number is an index and not the count: 2 is shown as 3 times and 3 as 5 times.
    EXPECT_EQ(signal_params.call_times, c.paging_lines ? 3 : 2) << c.subcpu;
    // Comparing two truth values checks both directions at once: the disabled colour must be there
    // in form 1 and must be absent in forms 0 and 2.
    for (int line = 2; line <= 4; ++line)
      EXPECT_EQ(shot_attr(0, row_of(line), LABEL + 2) == menu1_atr[3], !c.paging_lines) << line;
    if (c.paging_lines) {
      EXPECT_EQ(shot(1, row_of(4), VALUE, 7), "5 times");
    }
  }
}

TEST_F(PageTest, DtmfCodePageEditsAMemoryInPlace) {
  std::strcpy(signal_params.dtmf_codes[9], "0123456789ABCD#");
  snap();
  keys("D");  // no hot letters on this page
  down(2);
  key(key::Enter);
  keys("*#ad");
  snap();
  key(key::Enter);
  snap();
  key(key::F1);
  esc();
  signal_page.dtmfc_edit();
  constexpr int VALUE = LABEL + 11;
  EXPECT_EQ(shot(0, row_of(1), LABEL, 26), "DTMF  1    ---------------");
  EXPECT_EQ(shot(0, row_of(9), LABEL, 7), "DTMF  9");
  EXPECT_EQ(shot(0, row_of(10), LABEL, 26), "DTMF 10    0123456789ABCD#");
  EXPECT_NE(shot(0, 7, 20, 30).find("[DTMF Code]"), std::string::npos);
  EXPECT_EQ(shot(0, 24, 0, 40), std::string(40, ' '));          // no comments
  // Lower-case letters are kept as typed, both in the editor and in the stored code.
  EXPECT_EQ(shot(1, row_of(3), VALUE, 15), "*#ad-----------");  // the editor at row 10, column 33
  EXPECT_STREQ(signal_params.dtmf_codes[2], "*#ad-----------");
  EXPECT_STREQ(signal_params.dtmf_codes[0], "---------------");
  EXPECT_EQ(help.last_topic, 209);
  EXPECT_EQ(data_edited, 1);
}

// Copies four bytes, the three characters and the closing zero, so code must be exactly three
// characters long; a shorter literal would be read past its end. i counts from 0 and is one less
// than the page line.
void set_page_code(int i, const char* code, int dec) {
  std::memcpy(signal_params.page_codes[i], code, 4);
  signal_params.page_dec[i] = static_cast<std::int16_t>(dec);
}
// Takes just the three code characters and does not depend on a zero after them.
std::string page_code(int i) { return std::string(reinterpret_cast<const char*>(signal_params.page_codes[i]), 3); }

// The tenth line is labelled PAGE 0 but is stored at index 9. A code without the flag shows blanks
// where DEC would be, and looking at the page or its help edits nothing.
TEST_F(PageTest, PagingCodePageShowsCodesWithTheirDecFlags) {
  set_page_code(0, "123", 1);
  set_page_code(9, "*#0", 0);
  snap();
  key(key::F1);
  esc();
  signal_page.page_edit();
  EXPECT_EQ(shot(0, row_of(1), LABEL, 18), "PAGE  1    123 DEC");
  EXPECT_EQ(shot(0, row_of(2), LABEL, 18), "PAGE  2    ---    ");
  EXPECT_EQ(shot(0, row_of(10), LABEL, 18), "PAGE  0    *#0    ");
  EXPECT_NE(shot(0, 7, 20, 30).find("[Paging Code]"), std::string::npos);
  EXPECT_EQ(help.last_topic, 210);
  EXPECT_EQ(data_edited, 0);
}

TEST_F(PageTest, SpaceTogglesDecOnACodeThatIsNotEmpty) {
  struct Case {
    const char* code;
    int dec;
    int line;
    int dec_after;
    int edited;
  };
  // The toggle works both ways, and a line holding three dashes counts as empty: its flag stays 0
  // and data_edited is not touched.
  const Case cases[] = {
      {"123", 0, 10, 1, 1},  // PAGE  0 like any other line
      {"123", 1, 1, 0, 1},
      {"---", 0, 4, 0, 0},  // an empty code ignores Space
  };
  for (const Case& c : cases) {
    start_case();
    set_page_code(c.line - 1, c.code, c.dec);
    if (c.line == 10)
      key(key::Up);
    else
      down(c.line - 1);
    key(key::Space);
    snap();
    esc();
    signal_page.page_edit();
    EXPECT_EQ(signal_params.page_dec[c.line - 1], c.dec_after) << c.line;
    EXPECT_EQ(data_edited, c.edited) << c.line;
    // The flag begins 15 columns after the label: 11 for the label part, 3 for the code and 1
    // blank.
    EXPECT_EQ(shot(0, row_of(c.line), LABEL + 15, 3), c.dec_after ? "DEC" : "   ") << c.line;
  }
}

TEST_F(PageTest, PagingCodeEditorTakesThreeCharactersOrNothing) {
  struct Case {
    const char* typed;
    const char* stays;
    int dec;
    int edited;
    bool chirps;
  };
  // A code has three characters or none. 7 and 78 are refused with a beep and leave code, flag and
  // data_edited alone. A lone dash counts as an empty entry, so it is accepted as three dashes and
  // clears DEC.
  const Case cases[] = {
      {"456", "456", 1, 1, false},
      {"7", "123", 1, 0, true},  // too short: refused, the old code kept
      {"78", "123", 1, 0, true},
      {"-", "---", 0, 1, false},  // emptied: its DEC flag goes with it
  };
  for (const Case& c : cases) {
    start_case();
    // Emptied for each round, so a beep from an earlier case cannot be taken for a refusal in this
    // one.
    st.beeps.clear();
    set_page_code(1, "123", 1);
    down(1);
    key(key::Enter);
    // The old code has to go before typing: 7 typed over 123 could otherwise leave a full 723, and
    // the length rule would not be tested.
    key(key::CtrlEnd);
    type(c.typed);
    snap();
    esc();
    signal_page.page_edit();
    EXPECT_EQ(page_code(1), c.stays) << c.typed;
    EXPECT_EQ(signal_params.page_dec[1], c.dec) << c.typed;
    EXPECT_EQ(data_edited, c.edited) << c.typed;
    EXPECT_EQ(!st.beeps.empty(), c.chirps) << c.typed;
    // Seven cells from the code on: after a refusal the page must show 123 DEC again and not the
    // rejected text.
    EXPECT_EQ(shot(0, row_of(2), LABEL + 11, 7), std::string(c.stays) + (c.dec ? " DEC" : "    ")) << c.typed;
  }
}

TEST_F(PageTest, TwoToneParametersAndTheToneFormatReset) {
  option.subcpu = 1;
  for (int i = 0; i < PAGE_CODES; ++i) {
    // Each code gets a real group first, so that the reset to NO_GROUP can be seen afterwards.
    signal_params.page_codes[i][TT_GROUP] = 3;
    signal_params.page_codes[i][TT_FIRST] = 4;
  }
  snap();
  // T comes last, which leaves the bar on Tone Format for the F1 below.
  keys("AGCT");
  snap();
  key(key::F1);
  esc();
  signal_page.edit_2tone();
  constexpr int VALUE = LABEL + 16;
  EXPECT_NE(shot(0, 7, 20, 40).find("[2 Tone Parameters]"), std::string::npos);
  // Shot 0 has the values as opened, shot 1 those after one press on each line.
  const char* before[] = {"Off", "Off     ", "3 times", "Standard    "};
  const char* after[] = {"On ", "1st Tone", "5 times", "User Defined"};
  for (int line = 1; line <= 4; ++line) {
    EXPECT_EQ(shot(0, row_of(line), VALUE, static_cast<int>(strlen(before[line - 1]))), before[line - 1]);
    EXPECT_EQ(shot(1, row_of(line), VALUE, static_cast<int>(strlen(after[line - 1]))), after[line - 1]);
  }
  // Changing Tone Format takes the group away from every code, not just from one line.
  for (int i = 0; i < PAGE_CODES; ++i) EXPECT_EQ(signal_params.page_codes[i][TT_GROUP], NO_GROUP) << i;
  EXPECT_EQ(signal_params.tone_format, TONE_USER_DEFINED);
  EXPECT_EQ(help.last_topic, setting("signalling", "tone_format").row().help);
  EXPECT_EQ(data_edited, 1);
}

// Sub CPU on the option page: entering or leaving the two-tone form empties
// every paging code; KR-Trunk to No keeps them.
TEST_F(PageTest, SubCpuChangeEmptiesThePagingCodes) {
  struct Case {
    int from;
    int first_byte;
    bool emptied;
  };
  // One press moves 0 to 1, 1 to 2 and 2 to 0. Each form has its own empty mark in the first byte:
  // NO_GROUP in two-tone, a dash in the paging forms. From 2 to 0 both sides are paging forms, so
  // 123 keeps its first byte.
  const Case cases[] = {{0, NO_GROUP, true}, {1, '-', true}, {2, '1', false}};
  for (const Case& c : cases) {
    start_case();
    // Needed for u to act, since Sub CPU is not allowed at privilege 0.
    privilege = 1;
    option.subcpu = static_cast<std::int16_t>(c.from);
    for (int i = 0; i < PAGE_CODES; ++i) set_page_code(i, "123", 1);
    keys("u");
    esc();
    option_page.edit();
    for (int i = 0; i < PAGE_CODES; ++i) {
      EXPECT_EQ(signal_params.page_codes[i][0], c.first_byte) << c.from;
      // The DEC flags follow the codes: cleared when the codes are emptied, kept at 1 otherwise.
      EXPECT_EQ(signal_params.page_dec[i], c.emptied ? 0 : 1) << c.from;
      if (c.emptied) {
        // The second and third bytes are dashes in either empty form; only the first byte differs.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(signal_params.page_codes[i]) + 1, 2), "--");
      }
    }
  }
}

}  // namespace
