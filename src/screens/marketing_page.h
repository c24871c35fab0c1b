// The Marketing page (menu command 0x206) and the Serial No value of the
// status header.
#pragma once

class MarketingPage {
 public:
  void edit();
  void gen_menu(int item);
  void disp_params() const;
};

extern MarketingPage mkt_page;
