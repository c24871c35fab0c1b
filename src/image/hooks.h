// Points where the parameter pages reach into the objects above this layer:
// the channel table and the signalling object. The object driver installs
// the real joins when the program starts (install_object_hooks); until then
// each answers from what the image layer knows alone.
#pragma once

struct ImageHooks {
  // Sub CPU changed on the option page (cpu_chg is set).
  void (*subcpu_change)(int subcpu) = nullptr;
  // Leaving the option page after the memory size changed.
  void (*memory_change)() = nullptr;
  // Band change confirmed on the hardware page.
  void (*band_change)(int band) = nullptr;
  // The number of channels allocated to groups.
  int (*allocated_channels)() = nullptr;
};

// Replaces every hook; a null entry falls back to the image layer's answer.
void set_image_hooks(const ImageHooks& hooks);

// What the pages call.
void on_subcpu_change(int subcpu);
void on_memory_change();
void on_band_change(int band);
// Without the channel table: every channel of the memory size.
int allocated_channels();
