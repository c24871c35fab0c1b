#include "objects/hooks.h"

#include "image/hooks.h"
#include "image/option.h"
#include "signalling/signal.h"

namespace {

// The signalling part of a Sub CPU change: the paging codes of the old form
// mean nothing in the new one.
void subcpu_changed_signalling(int subcpu) { signal_params.reset_page_codes(subcpu); }

}  // namespace

void subcpu_changed(int subcpu) { subcpu_changed_signalling(subcpu); }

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
