// The Miscellaneous page (0x207), the Power Saving page (0x204) and the
// Split value of the status header.
#pragma once

class MiscPage {
 public:
  void edit();
  void gen_menu(int item);
  void psedit();
  void gen_ps_menu(int item);
  void disp_params() const;
};

extern MiscPage misc_page;
