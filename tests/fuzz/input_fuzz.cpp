// Any bytes as what a terminal sends, cut into reads of any size: the
// decoder must take them all apart. After a read that timed out nothing may
// be left waiting (a lone Esc or a sequence cut short is decided then), and
// no mouse report may give a position before the first row or column.
//
// The first byte chooses how: bits 0-3 the size of each read (1-16), bit 4
// a terminal with key strings of its own, bit 5 a time-out after every read.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keymap.h"

namespace {

// A terminal description with odd strings, as tests/e2e compiles one.
std::string odd_capability(const char* name) {
  static const struct {
    const char* name;
    const char* value;
  } caps[] = {
      {"kf1", "\x1b[Z"},    {"kf5", "\x1b[95~"},  {"kcuu1", "\x1b[@1"}, {"kf13", "\x1b[25~"},
      {"kf14", "\x1b[96~"}, {"kHOM5", "\x1b[H5"}, {"kent", "\x1bOM"},   {"kdch1", "\x1b[3~"},
  };
  for (const auto& c : caps)
    if (std::strcmp(c.name, name) == 0) return c.value;
  return {};
}

void check(const std::vector<platform::Event>& events) {
  for (const platform::Event& e : events)
    if (e.kind == platform::EV_MOUSE && (e.row < 0 || e.col < 0)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t chunk = (data[0] & 0x0F) + 1u;
  const bool own_keys = data[0] & 0x10;
  const bool time_out_each = data[0] & 0x20;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  platform::InputDecoder decoder;
  if (own_keys) decoder.add_terminal_keys(odd_capability);
  std::vector<platform::Event> events;
  for (std::size_t at = 0; at < bytes.size(); at += chunk) {
    decoder.feed(bytes.substr(at, chunk));
    decoder.take(events, false);
    check(events);
    if (time_out_each) {
      decoder.take(events, true);
      if (decoder.incomplete()) std::abort();
    }
    events.clear();
  }
  decoder.take(events, true);
  check(events);
  if (decoder.incomplete()) std::abort();
  return 0;
}
