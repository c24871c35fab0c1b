// download --verify: after programming, the operator readies the radio for
// sending again, and what it sends back is compared by setting with the
// image sent.
#pragma once

#include <string>

#include "k52/commands.h"
#include "platform/serial.h"

namespace k52 {

// The image sent (mem_size its size) against what the radio on the open
// port sends back. Differences go to standard output; the exit status.
int check_download(platform::SerialPort& port, const std::string& path, const unsigned char* sent, int mem_size,
                   const Args& a);

}  // namespace k52
