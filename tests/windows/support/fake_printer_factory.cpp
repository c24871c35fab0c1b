// Until the Windows printer is part of the build, the screens reach the
// test printer through the factory (the tests never print for real).
#include "platform/printer.h"

namespace platform {

std::unique_ptr<Printer> make_printer() { return std::make_unique<FakePrinter>(); }

}  // namespace platform
