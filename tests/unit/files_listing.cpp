// The listing's own texts: the wildcard match of its pattern and the time
// and date of an entry.
#include <gtest/gtest.h>

#include "files/listing.h"

namespace {

// Case plays no part, and a pattern has to cover the whole name: "*.k52" refuses "radio.k52.bak",
// and "k52" for want of its dot. A closing ".*" also takes a name with no dot, so "r?dio.*"
// matches "radio". "*" may stand for nothing, while "?" needs a character.
TEST(FileSelectPattern, DosWildcardsInAnyCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  const Case cases[] = {
      {"*.k52", "DEFAULTV.K52", true},
      {"*.k52", "radio.k52.bak", false},
      {"*.k52", "k52", false},
      {"r?dio.*", "RADIO.K52", true},
      {"r?dio.*", "radio", true},
      {"*", ".", true},
      {"a*b*c", "aXXbYYc", true},
      {"a*b*c", "aXXbYY", false},
      {"*.*", "noext", true},
      {"", "", true},
      {"?", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(pattern_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

// Hours, days and dates are padded with a blank to a fixed width: 14:05 gives " 2:05 pm". The year
// keeps its last two digits, so 2100 shows as "00".
TEST(FileSelectStamp, TimeAndDateTexts) {
  struct Case {
    int hour, minute, day, month, year;
    const char* time;
    const char* date;
  };
  const Case cases[] = {
      {14, 5, 3, 3, 2026, " 2:05 pm", " 3 Mar 26"},   {12, 30, 31, 12, 1995, "12:30 am", "31 Dec 95"},
      {9, 7, 15, 1, 2005, " 9:07 am", "15 Jan 05"},   {0, 0, 1, 7, 2100, " 0:00 am", " 1 Jul 00"},
      {23, 59, 29, 2, 2024, "11:59 pm", "29 Feb 24"},
  };
  for (const Case& c : cases) {
    DirRecord r;
    r.hour = c.hour;
    r.minute = c.minute;
    r.day = c.day;
    r.month = c.month;
    r.year = c.year;
    EXPECT_EQ(time_text(r), c.time);
    EXPECT_EQ(date_text(r), c.date);
  }
}

}  // namespace
