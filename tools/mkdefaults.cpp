// Writes the two default data files, DEFAULTV.K52 (VHF) and defaultu.k52
// (UHF), from the parameter objects' own defaults, into the directory given
// as the argument (default: the current directory).
#include <cstdio>
#include <cstring>
#include <string>

#include "channels/channel1.h"
#include "files/data_io.h"
#include "image/front.h"
#include "image/hardware.h"
#include "image/image.h"
#include "image/marketing.h"
#include "image/misc.h"
#include "image/option.h"
#include "image/scan.h"
#include "objects/objects.h"
#include "objects/reset.h"
#include "objects/rules.h"
#include "state/globals.h"

namespace {

struct DefaultFile {
  int band;
  const char* name;
};
constexpr DefaultFile default_files[] = {{0, "DEFAULTV.K52"}, {1, "defaultu.k52"}};

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : ".";
  for (const DefaultFile& d : default_files) {
    reset_model_state();
    hardware.band = static_cast<std::int16_t>(d.band);
    hardware.set_defaults(d.band);
    band_changed(d.band);  // channels on the band's default frequency
    channels.init();       // channel 1 in use, the others disabled
    unsigned char image[IMAGE_SIZE] = {};
    format(image);
    const std::string path = dir + "/" + d.name;
    if (int err = write_data_file(path, image, misc.split)) {
      std::fprintf(stderr, "mkdefaults: cannot write %s: %s\n", path.c_str(), std::strerror(err));
      return 1;
    }
  }
  return 0;
}
