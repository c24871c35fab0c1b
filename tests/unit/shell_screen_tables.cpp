#include <gtest/gtest.h>

#include <cstring>

#include "shell/screen.h"

namespace {

// Every hot letter stands in its item text at the position given; the bar
// labels count after their leading space.
TEST(ShellScreenTables, HotLettersPointAtTheirCharacter) {
  for (int i = 0; i < mbar.count; ++i) {
    int pos = mbar.hot[i] >> 8;
    EXPECT_EQ(mbar.texts[i][pos + 1], char(mbar.hot[i] & 0xFF)) << mbar.texts[i];
  }
  for (const zMenuData* m : menus)
    for (int i = 0; i < m->count; ++i) {
      if (m->hot[i] == 0) continue;
      int pos = m->hot[i] >> 8;
      ASSERT_LT(pos, int(std::strlen(m->texts[i])));
      EXPECT_EQ(m->texts[i][pos], char(m->hot[i] & 0xFF)) << m->texts[i];
    }
}

// Separators carry no hot key, no comment and are never allowed.
TEST(ShellScreenTables, SeparatorsAreNeverAllowed) {
  for (const zMenSysSpec* spec : {&menu_spec_page, &menu_spec_2tone})
    for (int m = 0; m < 6; ++m)
      for (int i = 1; i <= menus[m]->count; ++i) {
        bool sep = static_cast<unsigned char>(menus[m]->texts[i - 1][0]) == 0xC4;
        if (!sep) continue;
        EXPECT_STREQ(menus[m]->texts[i - 1], "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4");
        EXPECT_EQ(menus[m]->hot[i - 1], 0);
        EXPECT_STREQ(menus[m]->comments[i - 1], "");
        EXPECT_FALSE(spec->allowed[m].test(i));
      }
}

TEST(ShellScreenTables, VariantsDifferOnlyInSignalling) {
  for (int m = 0; m < 6; ++m) {
    if (m == 2) continue;
    EXPECT_EQ(menu_spec_page.allowed[m].bits(), menu_spec_2tone.allowed[m].bits());
  }
  EXPECT_EQ(menu_spec_page.allowed[2].bits(), 0x0F);   // Paging Code, no 2Tone
  EXPECT_EQ(menu_spec_2tone.allowed[2].bits(), 0x37);  // 2Tone, no Paging Code
}

}  // namespace
