// Text from outside the program (a file name, a value read from a file, a
// terminal type) made safe to print on a terminal line.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The text with every control character (below 20h, 7Fh, and the C1
// controls 80h-9Fh) and every byte that is no part of UTF-8 written as
// \xNN, so that nothing in it can move the cursor, ring the bell, retitle
// the window or end the line, and a NUL no longer cuts a message short.
// Letters in UTF-8 stay as they are.
std::string shown_text(std::string_view text);

}  // namespace platform
