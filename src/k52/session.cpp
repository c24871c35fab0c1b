#include "k52/session.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/names.h"
#include "image/image.h"
#include "image/misc.h"
#include "objects/reset.h"
#include "objects/rules.h"
#include "objects/objects.h"
#include "platform/atomic_write.h"
#include "platform/console.h"
#include "state/globals.h"
#include "state/settings.h"

namespace k52 {

std::string shown_input(const std::string& path) { return path == STDIO_NAME ? "standard input" : path; }
std::string shown_output(const std::string& path) { return path == STDIO_NAME ? "standard output" : path; }

std::string read_text(const std::string& path, std::size_t limit, std::string& text) {
  static bool stdin_read = false;
  const bool from_stdin = path == STDIO_NAME;
  if (from_stdin && stdin_read) return "read already for another file: only one of a command's files may be -";
  stdin_read = stdin_read || from_stdin;
  std::FILE* f = from_stdin ? stdin : std::fopen(path.c_str(), "rb");
  if (!f) return std::strerror(errno);
  text.clear();
  char buf[65536];
  std::size_t n;
  std::string why;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    text.append(buf, n);
    if (text.size() > limit) {
      why = limit >= 1024 * 1024 ? "larger than " + std::to_string(limit / (1024 * 1024)) + " MiB"
                                 : "larger than " + std::to_string(limit) + " bytes";
      break;
    }
  }
  if (why.empty() && std::ferror(f)) why = std::strerror(errno);
  if (f != stdin) std::fclose(f);
  return why;
}

std::string load(const std::string& path, DataFileBytes& bytes) {
  reset_model_state();
  bytes = DataFileBytes();
  std::string why;
  if (path == STDIO_NAME) {
    // A data file is 2056 bytes; more is read (the size tells), up to a limit.
    std::string data;
    why = read_text(path, 1024 * 1024, data);
    if (why.empty()) why = read_data_bytes(data, bytes);
  } else {
    why = read_data_file(find_data_file(path.c_str()), bytes);
  }
  if (!why.empty()) return why;
  std::memcpy(eeprom_data, bytes.image, IMAGE_SIZE);
  if (bytes.has_split) misc.split = split_from_bytes(bytes.split);
  extract(eeprom_data);
  cpu_chg = 0;
  return "";
}

bool load_or_say(const std::string& path, DataFileBytes& bytes) {
  const std::string why = load(path, bytes);
  if (why.empty()) return true;
  error(shown_input(path) + ": " + why);
  return false;
}

std::string save(const std::string& path) {
  format(eeprom_data);
  return write_data(path, eeprom_data, misc.split);
}

std::string write_data(const std::string& path, const unsigned char* image, double split) {
  if (path != STDIO_NAME) {
    if (int err = write_data_file(path, image, split)) return std::strerror(err);
    return "";
  }
  if (platform::stdout_is_terminal()) return "a terminal: a data file is no text (send it to a file or a pipe)";
  unsigned char file[DATA_FILE_SIZE];
  pack_data_file(image, split, file);
  if (std::fwrite(file, 1, sizeof file, stdout) != sizeof file || std::fflush(stdout) != 0)
    return std::strerror(errno);
  return "";
}

std::vector<std::string> texts(const std::vector<SettingRef>& settings) {
  std::vector<std::string> out;
  out.reserve(settings.size());
  for (const SettingRef& s : settings) out.push_back(s.text());
  return out;
}

// Packing over two patterns: a byte that keeps both was not written.
std::vector<bool> kept_bytes() {
  unsigned char a[IMAGE_SIZE], b[IMAGE_SIZE];
  std::memset(a, 0x5A, sizeof a);
  std::memset(b, 0xA5, sizeof b);
  format(a);
  format(b);
  std::vector<bool> kept(IMAGE_SIZE);
  for (int i = 0; i < IMAGE_SIZE; ++i) kept[i] = a[i] == 0x5A && b[i] == 0xA5;
  return kept;
}

int put_text(const std::string& out, const std::string& text) {
  if (out.empty() || out == "-") {
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) == 0) return EXIT_OK;
    error("cannot write to standard output");
    return EXIT_FAILED;
  }
  if (int err = platform::write_file_atomic(out, reinterpret_cast<const unsigned char*>(text.data()), text.size())) {
    error("cannot write " + out + ": " + std::strerror(err));
    return EXIT_FAILED;
  }
  return EXIT_OK;
}

void read_program_settings() {
  for (const std::string& p : load_settings()) error(p + " (ignored)");
}

void error(const std::string& text) { std::fprintf(stderr, "k52: %s\n", text.c_str()); }

}  // namespace k52
