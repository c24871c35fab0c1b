// Writes the index of a help file (TQ58.HDX beside TQ58.HLP) at build time,
// so that an installed program finds it ready and never has to write into
// the system's data directory:
//
//   mkhelpindex HELPFILE INDEXFILE
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "files/helpfile.h"
#include "platform/atomic_write.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: mkhelpindex HELPFILE INDEXFILE\n", stderr);
    return 2;
  }
  const std::string path = argv[1];
  const std::size_t slash = path.rfind('/');
  HelpPlaces places;
  places.dirs = {slash == std::string::npos ? "" : path.substr(0, slash)};
  HelpFile help;
  if (help.open(path.substr(slash + 1).c_str(), places) != FileRead::OK) {
    std::fprintf(stderr, "mkhelpindex: %s: cannot be read\n", argv[1]);
    return 1;
  }
  help.scan();
  const std::string text = HelpFile::index_text(help.index());
  if (int err =
          platform::write_file_atomic(argv[2], reinterpret_cast<const unsigned char*>(text.data()), text.size())) {
    std::fprintf(stderr, "mkhelpindex: %s: %s\n", argv[2], std::strerror(err));
    return 1;
  }
  return 0;
}
