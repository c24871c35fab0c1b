// Writes the index of a help file (TQ58.HDX beside TQ58.HLP) at build time,
// so that an installed program finds it ready and never has to write into
// the system's data directory:
//
//   mkhelpindex HELPFILE INDEXFILE
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "files/help.h"
#include "platform/atomic_write.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: mkhelpindex HELPFILE INDEXFILE\n", stderr);
    return 2;
  }
  std::FILE* f = std::fopen(argv[1], "rb");
  if (!f) {
    std::fprintf(stderr, "mkhelpindex: %s: %s\n", argv[1], std::strerror(errno));
    return 1;
  }
  const std::string text = Help::index_text(Help::scan(f));
  const bool read_ok = !std::ferror(f);
  std::fclose(f);
  if (!read_ok) {
    std::fprintf(stderr, "mkhelpindex: %s: cannot be read\n", argv[1]);
    return 1;
  }
  if (int err = platform::write_file_atomic(argv[2], reinterpret_cast<const unsigned char*>(text.data()), text.size())) {
    std::fprintf(stderr, "mkhelpindex: %s: %s\n", argv[2], std::strerror(err));
    return 1;
  }
  return 0;
}
