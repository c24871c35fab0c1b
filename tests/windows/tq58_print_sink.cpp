// A printer command for the end-to-end tests of tq58.exe: what comes on its
// standard input goes whole into the file it is given, byte for byte; with
// a second argument it then ends with that status.
//
//   tq58_print_sink.exe FILE [STATUS]
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  _setmode(_fileno(stdin), _O_BINARY);
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out) return 2;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, stdin)) > 0;) std::fwrite(buf, 1, n, out);
  std::fclose(out);
  return argc > 2 ? std::atoi(argv[2]) : 0;
}
