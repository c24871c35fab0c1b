// The settings of each object, added in the order the image is unpacked.
#pragma once

#include <vector>

#include "k52/settings.h"

namespace k52 {

enum class Part { hardware, option, channels, scan, signal, front, misc, marketing };
inline constexpr Part parts[] = {Part::hardware, Part::option, Part::channels, Part::scan,
                                 Part::signal,   Part::front,  Part::misc,     Part::marketing};

// The parameter pages' settings of one part (nothing for the others).
void add_param_settings(std::vector<Setting>& out, Part part);
// The groups and the channels of the table.
void add_channel_settings(std::vector<Setting>& out);
// ANI, DTMF and the paging codes of the form in force.
void add_signal_settings(std::vector<Setting>& out);

}  // namespace k52
