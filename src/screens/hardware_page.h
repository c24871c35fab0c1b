// The Hardware Parameters page (menu command 0x201) and the hardware values
// of the status header.
#pragma once

class HardwarePage {
 public:
  void edit();
  void gen_opt(int item);
  void disp_params() const;
};

extern HardwarePage hardware_page;
