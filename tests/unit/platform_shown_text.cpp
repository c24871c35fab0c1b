// Text from outside as a terminal line may show it.
#include <gtest/gtest.h>

#include <string>

#include "platform/shown_text.h"

TEST(ShownText, ControlBytesAndWhatIsNoUtf8ShowAsHexAndLettersStay) {
  using namespace std::string_literals;
  const struct {
    std::string in, out;
  } cases[] = {
      {"CUSTOMER.K52", "CUSTOMER.K52"},
      {"a\x1b]0;pwned\x07"
       "b",
       "a\\x1B]0;pwned\\x07b"},  // a window title and the bell
      {"cut\0short"s, "cut\\x00short"},
      {"two\nlines\r\t\x7F", "two\\x0Alines\\x0D\\x09\\x7F"},
      {"Grüße €𝄞", "Grüße €𝄞"},  // two, three and four bytes
      {"\xC2\x9B"
       "31m",
       "\\xC2\\x9B31m"},  // the C1 CSI in UTF-8
      {"\x9B"
       "31m",
       "\\x9B31m"},                                           // and as the raw byte
      {"end\xC3", "end\\xC3"},                                // cut short
      {"\xC0\xAF\xED\xA0\x80", "\\xC0\\xAF\\xED\\xA0\\x80"},  // overlong, a surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(platform::shown_text(c.in), c.out) << c.in;
}
