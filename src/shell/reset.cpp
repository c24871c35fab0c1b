#include "shell/reset.h"

#include "dialogs/crit_err.h"
#include "dialogs/fselect.h"
#include "objects/reset.h"
#include "screens/chanaloc.h"
#include "screens/channel_grid.h"
#include "screens/disc.h"
#include "screens/radio.h"
#include "shell/config.h"
#include "shell/screen.h"
#include "shell/tq58.h"
#include "ui/toolkit/zevent.h"
#include "ui/toolkit/zscreen.h"

void reset_program_state() {
  reset_model_state();
  zEQ.reset();
  scr::reset();
  crit_err_flag = 0;
  reset_file_select();
  channel_grid = ChannelGrid();
  reset_list_lines();
  reset_disc_state();
  reset_radio_state();
  // The monochrome colour sets, as at program load; read_config replaces
  // them before anything is drawn.
  apply_palette(1);
  display_type = 1;
  reset_main_loop();
}
