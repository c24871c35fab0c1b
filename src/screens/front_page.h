// The Front Panel page (menu command 0x205).
#pragma once

class FrontPage {
 public:
  void edit();
  void gen_menu(int item);
};

extern FrontPage front_page;
