/*
 * Passes each page event to its installed function. An event without one is dropped, while the
 * channel count falls back to a number chosen by mem_size.
 */
#include "image/hooks.h"

#include "image/option.h"

namespace {
ImageHooks installed;
}  // namespace

void set_image_hooks(const ImageHooks& hooks) { installed = hooks; }

void on_subcpu_change(int subcpu) {
  if (installed.subcpu_change) installed.subcpu_change(subcpu);
}

void on_memory_change() {
  if (installed.memory_change) installed.memory_change();
}

void on_band_change(int band) {
  if (installed.band_change) installed.band_change(band);
}

int allocated_channels() {
  if (installed.allocated_channels) return installed.allocated_channels();
  return mem_size == 1 ? 102 : 40;
}
