// The channel columns and the channel rules the grid, the two-tone table
// and k52 share.
#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "channels/channel1.h"
#include "objects/channel_columns.h"
#include "objects/channel_rules.h"
#include "objects/reset.h"
#include "objects/setting.h"
#include "signalling/signal.h"
#include "signalling/tone.h"

namespace {

const Setting* channel_row(const char* key) {
  for (const SettingTable* t : setting_tables())
    if (std::string_view(t->section) == "channels")
      for (const Setting& row : t->rows)
        if (key && std::string_view(row.key) == key) return &row;
  return nullptr;
}

// The columns lie side by side over the 79 cells, each cursor inside its
// own cells, and every key names a channel setting: a Space on a column
// whose setting does not exist would stop the program.
TEST(ChannelColumns, TileTheLineAndNameChannelSettings) {
  int at = 0;
  for (const ChannelColumn& col : channel_columns()) {
    SCOPED_TRACE(col.key);
    EXPECT_EQ(col.at, at);
    EXPECT_GE(col.cursor, col.at);
    EXPECT_LT(col.cursor, col.at + col.width);
    EXPECT_EQ(column_at(col.cursor), &col - channel_columns().data());
    EXPECT_NE(channel_row(col.key), nullptr);
    if (col.space == CellAction::STEP) {
      EXPECT_NE(channel_row(col.steps), nullptr);
    }
    at += col.width;
  }
  EXPECT_EQ(at, CHANNEL_LINE_WIDTH);
  EXPECT_EQ(column_at(0), 0);
  EXPECT_EQ(column_at(79), CHANNEL_COLUMNS - 1);
}

TEST(ChannelRules, TonesAndCodes) {
  reset_model_state();
  Channel c;
  // The encode follows a decode only while it is Off, in the type's table.
  c.tone_type = 2, c.dcs_dec = 1, c.ctcss_dec = 13;
  encode_follows_decode(c);
  EXPECT_EQ(c.dcs_enc, 1);
  EXPECT_EQ(c.ctcss_enc, 0);
  c.dcs_dec = 5;
  encode_follows_decode(c);
  EXPECT_EQ(c.dcs_enc, 1);
  // The complement, also on a CTCSS channel; an entry outside the table stays.
  c.tone_type = 1;
  complement_dcs(c, true);
  EXPECT_EQ(c.dcs_dec, dcs_complement[5]);
  c.dcs_enc = DCS_CODES;
  complement_dcs(c, false);
  EXPECT_EQ(c.dcs_enc, DCS_CODES);

  // Paging codes 1, 2 and 5 defined.
  for (int k : {1, 2, 5}) std::memcpy(signal_params.page_codes[k - 1], "123", 3);
  struct Step {
    int from, to;
  };
  for (const Step s : {Step{0, 1}, {1, 2}, {2, 5}, {5, 0}, {10, 0}, {16, 0}, {-1, 0}})
    EXPECT_EQ(next_channel_code(s.from), s.to) << s.from;

  // A new tone group clears the tones it may not have.
  unsigned char* code = signal_params.page_codes[3];
  code[TT_GROUP] = 1, code[TT_FIRST] = 12, code[TT_SECOND] = 9;
  EXPECT_FALSE(set_two_tone_group(3, 1));
  EXPECT_EQ(code[TT_FIRST], 12);
  EXPECT_TRUE(set_two_tone_group(3, 2));
  EXPECT_EQ(code[TT_GROUP], 2);
  EXPECT_EQ(code[TT_FIRST], 0);
  EXPECT_EQ(code[TT_SECOND], 9);
  EXPECT_FALSE(set_two_tone_group(PAGE_CODES, 2));
}

}  // namespace
