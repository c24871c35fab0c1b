// The channel table for screen tests: groups of given sizes.
#pragma once

#include <initializer_list>

#include "channels/channel1.h"
#include "screens/channel_grid.h"

// Groups 1, 2, ... of the given sizes, the others empty; the grid placed on
// group g (0-based, or the next one with channels).
inline void allocate(std::initializer_list<int> sizes, int g = 0) {
  int sum = 0, i = 0;
  for (signed char& k : channels.group_count) k = 0;
  for (int s : sizes) {
    channels.group_count[i++] = static_cast<signed char>(s);
    sum += s;
  }
  total_chans = static_cast<std::int16_t>(sum);
  channels.left = channel_capacity() - sum;
  channel_grid.group = g;
  channel_grid.init_group();
}
