// A fleet of radios from one template: the settings every radio gets, and
// how they go onto the memory each radio already holds.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "link/engine.h"

namespace k52 {

struct Template {
  std::string path;                           // the file it was read from
  std::map<std::size_t, std::string> values;  // by position in all_settings()
  int manufacturers = 0;                      // manufacturer's settings of the template each radio keeps as it has them
};

// Reads a template: a data file (a name ending in .K52, in any case) gives
// the texts of its settings, any other file is YAML as show writes it, and
// may hold only some settings. Taken are the settings a dealer may change
// (the channel table among them) and, with `manufacturer`, those only the
// manufacturer may change, but never the serial number: every radio keeps
// its own. false, with the problems, when the template cannot be used: it
// is no plain file (reading it could wait, or take the operator's answers),
// or it fits no radio of either band and memory size.
bool read_template(const std::string& path, bool manufacturer, Template& t, std::vector<std::string>& problems);

// The template on a radio's memory as an upload brought it: from what was
// read, the template's values set one by one through the settings' own
// rules. The radio keeps its serial number, its band and its memory size,
// and without `manufacturer` every setting only the manufacturer may
// change. With no problems the objects and eeprom_data hold the image to
// send and mem_size its size; else the problems (and nothing is to be sent).
std::vector<std::string> merge_template(const Template& t, const radiolink::UploadResult& radio, bool manufacturer);

// The serial number of the radio in the objects.
std::string serial_number();

}  // namespace k52
