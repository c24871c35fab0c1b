/*
 * Works in two stages: an upload is first judged by its checksums and filed from its own buffer,
 * and only a separate call lays it over eeprom_data and unpacks it.
 */
#include "link/takeover.h"

#include <algorithm>

#include "image/misc.h"
#include "image/option.h"
#include "link/history.h"
#include "objects/objects.h"
#include "platform/system.h"
#include "state/globals.h"

namespace radiolink {

namespace {
// The image's Extend EEPROM, read without changing what unpacking the
// options sets on the way.
bool extended_memory(const unsigned char* image) {
  // Extracting writes the globals mem_size and cpu_chg although o is local; without the restore,
  // merely checking an upload would alter the program's current state.
  const std::int16_t held_mem_size = mem_size, held_cpu_chg = cpu_chg;
  OptionParams o;
  o.extract(image);
  mem_size = held_mem_size;
  cpu_chg = held_cpu_chg;
  return memory_size_of(o) == 1;
}
}  // namespace

std::vector<BadChecksum> bad_checksums(const unsigned char* image) {
  std::vector<BadChecksum> bad;
  if (const Checksum c = base_checksum(image); !c.ok()) bad.push_back({"base", c});
  if (extended_memory(image))
    if (const Checksum c = extension_checksum(image); !c.ok()) bad.push_back({"extension", c});
  return bad;
}

Arrival arrived(const UploadResult& up, const std::string& history_dir) {
  Arrival a;
  a.bad = bad_checksums(up.data.data());
  // Bad checksums do not prevent the copy; they are only reported beside it.
  if (!history_dir.empty())
    a.kept.error = keep_upload(history_dir, platform::local_timestamp(), up.data.data(), misc.split, a.kept.path);
  return a;
}

void take_over(const UploadResult& up) {
  // The clamp keeps the copy inside the 2048-byte buffer; a size of 0 copies nothing.
  const int n = std::clamp(up.copy_size, 0, static_cast<int>(up.data.size()));
  std::copy(up.data.begin(), up.data.begin() + n, eeprom_data);
  extract(eeprom_data);
}

}  // namespace radiolink
