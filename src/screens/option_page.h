// The Option page (menu command 0x202).
#pragma once

class OptionPage {
 public:
  // Returns cpu_chg: nonzero asks the main loop to rebuild its screen.
  int edit();
  void gen_menu(int item);
};

extern OptionPage option_page;
