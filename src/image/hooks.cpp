#include "image/hooks.h"

#include "shell/globals.h"

void on_subcpu_change(int) {}

void on_memory_change() {}

void on_band_change(int) {}

int allocated_channels() { return mem_size == 1 ? 102 : 40; }
