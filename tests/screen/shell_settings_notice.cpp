// The notice of the settings problems at start: as many as fit on the
// screen, a long one carried over to a second line, the rest counted.
#include <string>

#include "platform/display.h"
#include "shell/cmdline.h"
#include "shell/screen.h"
#include "state/settings.h"
#include "support/scripted.h"

namespace {

// Keeps the screen as it was last sent to the terminal: the notice while
// it waits for its key.
class FlushTerminal : public ScriptedTerminal {
 public:
  void flush(const platform::Display& d) override { shown = d; }
  platform::Display shown;
};

class SettingsNotice : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    shown.clock = &fclock;
    platform::set_terminal(&shown);
    apply_palette(1);
  }
  FlushTerminal shown;
};

TEST_F(SettingsNotice, FitsTheScreenWrapsLongLinesAndCountsTheRest) {
  SettingsProblems problems;
  problems.push_back("tq58.ini:2: \"lpt1\" runs a command, taken only from your own settings file, line ignored");
  for (int i = 3; i <= 40; ++i)
    problems.push_back("tq58.ini:" + std::to_string(i) + ": not \"key = value\", line ignored");
  shown.key(pc_key('a'));
  show_settings_problems(problems);
  const platform::Display& s = shown.shown;
  EXPECT_EQ(s.at(3, 3).ch, 0xDA);
  EXPECT_EQ(s.text(4, 5, 17), "Settings ignored:");
  EXPECT_EQ(s.text(6, 5, 69), "tq58.ini:2: \"lpt1\" runs a command, taken only from your own settings ");
  EXPECT_EQ(s.text(7, 5, 22), "    file, line ignored");
  // Fifteen lines of problems: the long one and 13 more, then the count.
  EXPECT_EQ(s.text(20, 5, 33), "tq58.ini:15: not \"key = value\", l");
  EXPECT_EQ(s.text(21, 5, 16), "... and 25 more ");
  EXPECT_EQ(s.text(23, 5, 16), "   Press any key");
  EXPECT_EQ(s.at(24, 3).ch, 0xC0);  // the bottom frame on the last row
  EXPECT_TRUE(shown.exhausted());
}

}  // namespace
