/*
 * Assigns fresh values into the existing global objects instead of replacing the objects
 * themselves, so the field addresses held by the setting tables remain valid after a reset.
 */
#include "objects/reset.h"

#include <cstring>

#include "channels/channel1.h"
#include "image/front.h"
#include "image/hardware.h"
#include "image/image.h"
#include "image/marketing.h"
#include "image/misc.h"
#include "image/option.h"
#include "image/scan.h"
#include "signalling/signal.h"
#include "state/globals.h"

void reset_model_state() {
  reset_globals();
  std::memset(eeprom_data, 0, sizeof eeprom_data);
  hardware = Hardware();
  option = OptionParams();
  mem_size = 0;
  channels = Channels();
  scan = ScanParams();
  signal_params = SignalParams();
  front = FrontParams();
  misc = MiscParams();
  mkt = MarketingParams();
}
