// The signalling pages of the Signalling menu: ANI, DTMF, DTMF Code, Paging
// Code, the 2 Tone Parameters (menu commands 0x301 to 0x305) and the
// two-tone table editor (0x306), over the signalling object.
#pragma once

class zBox;

class SignalPage {
 public:
  void ani_edit();
  void gen_ani_menu(int line);
  void dtmf_edit();
  void gen_dtmf_menu(int line);
  void dtmfc_edit();
  void gen_dtmfc_menu(int line);
  void page_edit();
  void gen_page_menu(int line);
  void edit_2tone();
  void gen_2tone_menu(int line);

  // The two-tone table editor and its parts. Rows are codes 0-9, columns 0
  // group, 1 first tone, 2 second tone.
  void edit_2tone_cd();
  void disp_alls();
  void disp_item(int row, int column, int highlight);
  int edit_2tone_group(int row);  // 1 when the group changed
  void edit_1st_2tone(int row);
  void edit_2nd_2tone(int row);
  // Tone pickers; which 0 = first tone, 1 = second. 1 when a different tone
  // was chosen and stored in *tone.
  int edit_tone10(int* tone, int group, int which);
  int edit_tone11(int* tone, int group, int which);
  int edit_tone16(int* tone, int group, int which);
  int edit_tone56(int* tone, int group, int which);

  zBox* table_box = nullptr;  // the two-tone table's box while it is edited
};

extern SignalPage signal_page;
