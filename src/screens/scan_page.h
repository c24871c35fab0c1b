// The Scan Parameters page (menu command 0x203).
#pragma once

class ScanPage {
 public:
  void edit();
  void gen_menu(int item);
};

extern ScanPage scan_page;
