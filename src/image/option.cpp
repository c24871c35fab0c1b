#include "image/option.h"

#include "image/bitfield.h"
#include "state/globals.h"

OptionParams option;
std::int16_t mem_size = 0;


namespace {
using F = BitField<OptionParams>;
constexpr F option_map[] = {
    {&OptionParams::tag, 0x14, 0, 1},
    {&OptionParams::lighting, 0x14, 2, 1},
    {&OptionParams::beep, 0x14, 1, 1},
    {&OptionParams::scan_list, 0x14, 3, 1},
    {&OptionParams::kora, 0x14, 4, 1},
    {&OptionParams::lock, 0x14, 5, 1},
    {&OptionParams::encryption_func, 0x14, 6, 1},
    {&OptionParams::encryption_device, 0x11, 3, 1},
    {&OptionParams::sq_threshold, 0x15, 0, 4},
    {&OptionParams::ctcss_device, 0x11, 1, 1},
    {&OptionParams::extend_eeprom, 0x11, 2, 1},
};
// Sub CPU: byte 0x11 bit 0 set = none; otherwise the low nibble of byte 0x10
// is 1 for two-tone and 5 for KR-Trunk.
constexpr int CPU_FLAGS = 0x10, CPU_NONE = 0x11;
constexpr unsigned char cpu_code[] = {0, 1, 5};
}  // namespace

void OptionParams::extract(const unsigned char* image) {
  unpack_fields<OptionParams>(*this, image, option_map);
  mem_size = memory_size_of(*this);
  std::int16_t cpu;
  if (image[CPU_NONE] & 0x01)
    cpu = 0;
  else
    cpu = (image[CPU_FLAGS] & 0x0F) == 1 ? 1 : 2;
  // Only a change into or out of the two-tone form needs another screen.
  if (cpu != subcpu && (cpu == 1 || subcpu == 1)) cpu_chg = 1;
  subcpu = cpu;
}

void OptionParams::format(unsigned char* image) const {
  pack_fields<OptionParams>(*this, image, option_map);
  if (subcpu == 0)
    image[CPU_NONE] |= 0x01;
  else if (subcpu == 1 || subcpu == 2)
    image[CPU_FLAGS] |= cpu_code[subcpu];
}
