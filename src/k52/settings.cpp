/*
 * Builds one flat list by letting each part append its settings in turn.
 */
#include "k52/settings.h"

#include "k52/sections.h"

namespace k52 {

std::vector<Setting> all_settings() {
  std::vector<Setting> out;
  for (Part p : parts) {
    add_param_settings(out, p);
    // Table records land after this part's page settings and before scan's.
    if (p == Part::channels) add_channel_settings(out);
    if (p == Part::signal) add_signal_settings(out);
  }
  return out;
}

}  // namespace k52
