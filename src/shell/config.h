// The configuration file TQ58.CFG (in the current directory): the display
// type and bytes 0-4 of the twelve colour sets, 62 bytes; and the Configure
// page that switches the palette and chooses the ports.
#pragma once

#include <cstdint>

constexpr int CONFIG_SIZE = 62;
extern const char* const CONFIG_FILE;  // "TQ58.CFG"

// 0 Color, 1 Mono; nonzero counts as Mono.
extern std::int16_t display_type;

// Loads TQ58.CFG. A missing file, or one too short to hold all 62 bytes, is
// replaced: the palette of the display type is applied and written.
void read_config();
// The same without writing: false when the file is to be replaced (the
// palette of the display type is applied then), so that the caller writes
// it only once the command line was accepted.
bool load_config();
// Writes TQ58.CFG; a file that cannot be created is silently skipped.
void write_config();
// The Configure page: 1 when the display type changed (the caller rebuilds
// the screen), else 0.
int configure();
// Value part of Configure line item (1..3); other numbers do nothing.
void gen_menu(int item);
// Text of Configure line item (1..3), as the page shows it.
const char* config_line(int item);
