#include "shell/config.h"

#include <cstring>

#include "platform/atomic_write.h"
#include "platform/plain_file.h"
#include "shell/screen.h"
#include "state/globals.h"

const char* const CONFIG_FILE = "TQ58.CFG";
std::int16_t display_type = 1;

void read_config() {
  if (!load_config()) write_config();
}

bool load_config() {
  const platform::PlainFile f = platform::read_plain_file(CONFIG_FILE, CONFIG_SIZE);
  // Something else by that name (a FIFO, a device, a directory) is left as
  // it is: the palette serves from memory.
  if (f.status == platform::PlainFile::NOT_PLAIN) {
    apply_palette(display_type);
    return true;
  }
  // A file cut short is no configuration: reading half of it would leave the
  // remaining colour sets as they were, so it is treated like a missing one.
  // Bytes past the 62 are not looked at.
  if (f.bytes.size() < CONFIG_SIZE) {
    apply_palette(display_type);
    return false;
  }
  const auto* buf = reinterpret_cast<const unsigned char*>(f.bytes.data());
  display_type = static_cast<std::int16_t>(buf[0] | buf[1] << 8);
  for (int i = 0; i < COLOR_SETS; ++i) std::memcpy(color_sets[i], buf + 2 + 5 * i, 5);
  return true;
}

void write_config() {
  unsigned char buf[CONFIG_SIZE];
  buf[0] = static_cast<unsigned char>(display_type & 0xFF);
  buf[1] = static_cast<unsigned char>((display_type >> 8) & 0xFF);
  for (int i = 0; i < COLOR_SETS; ++i) std::memcpy(buf + 2 + 5 * i, color_sets[i], 5);
  // Written whole or not at all: a full disk or a file that cannot be
  // created leaves the old TQ58.CFG as it was. A failure is not reported;
  // the palette in memory serves until the program ends. The directory may
  // be anyone's (an unpacked archive): a TQ58.CFG there that is a symbolic
  // link is left alone, and so is the file it names.
  (void)platform::write_file_atomic(CONFIG_FILE, buf, sizeof buf, platform::WriteRule::NO_LINK);
}
