#include "objects/hooks.h"

#include "image/hooks.h"
#include "image/option.h"

void subcpu_changed(int) {}

void memory_changed() {}

void band_changed(int) {}

int channels_allocated() { return mem_size == 1 ? 102 : 40; }

void install_object_hooks() {
  ImageHooks h;
  h.subcpu_change = subcpu_changed;
  h.memory_change = memory_changed;
  h.band_change = band_changed;
  h.allocated_channels = channels_allocated;
  set_image_hooks(h);
}
