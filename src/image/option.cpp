/*
 * Converts the feature options to and from the image through a field table, and handles the Sub
 * CPU by hand because its state is spread over two bytes. Unpacking also refreshes mem_size and
 * can raise cpu_chg.
 */
#include "image/option.h"

#include "state/globals.h"

OptionParams option;
std::int16_t mem_size = 0;

namespace {
#define OPTION_MAP_ROW(member, init, bits, row) BitField<OptionParams>{&OptionParams::member, TQ58_UNPAREN bits},
constexpr BitField<OptionParams> option_map[] = {OPTION_FIELDS(OPTION_MAP_ROW, TQ58_SKIP)};
#undef OPTION_MAP_ROW
constexpr int CPU_FLAGS = 0x10, CPU_NONE = 0x11;
constexpr unsigned char cpu_code[] = {0, 1, 5};
}  // namespace

void OptionParams::extract(const unsigned char* image) {
  unpack_fields<OptionParams>(*this, image, option_map);
  // Has to follow the unpacking, which supplies extend_eeprom.
  mem_size = memory_size_of(*this);
  std::int16_t cpu;
  // A set none bit overrides the nibble; otherwise any nibble but 1 reads as 2.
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

void OptionParams::mark_owned(unsigned char* mask) {
  mark_fields<OptionParams>(mask, option_map);
  mask[CPU_NONE] |= 0x01;
  // The whole nibble must be cleared before format: 5 ORed with 1 stays 5, so two-tone could not
  // replace KR-Trunk.
  mask[CPU_FLAGS] |= 0x0F;
}
