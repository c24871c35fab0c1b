#include "k52/session.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "files/names.h"
#include "image/image.h"
#include "image/misc.h"
#include "objects/objects.h"
#include "objects/reset.h"
#include "objects/rules.h"
#include "platform/atomic_write.h"
#include "platform/console.h"
#include "platform/shown_text.h"
#include "platform/system.h"
#include "state/globals.h"
#include "state/password.h"
#include "state/settings.h"

namespace k52 {

std::string shown_input(const std::string& path) { return path == STDIO_NAME ? "standard input" : path; }
std::string shown_output(const std::string& path) { return path == STDIO_NAME ? "standard output" : path; }

std::string read_text(const std::string& path, std::size_t limit, std::string& text) {
  static bool stdin_read = false;
  const bool from_stdin = path == STDIO_NAME;
  if (from_stdin && stdin_read) return "read already for another file: only one of a command's files may be -";
  stdin_read = stdin_read || from_stdin;
  if (from_stdin) platform::binary_stream(stdin);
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
  return write_image(path);
}

std::string write_image(const std::string& path) {
  unsigned char file[DATA_FILE_SIZE];
  pack_data_file(eeprom_data, misc.split, file);
  if (path == STDIO_NAME) {
    if (platform::stdout_is_terminal()) return "a terminal: a data file is no text (send it to a file or a pipe)";
    errno = 0;
    platform::binary_stream(stdout);
    if (std::fwrite(file, 1, sizeof file, stdout) != sizeof file || std::fflush(stdout) != 0)
      return std::strerror(errno ? errno : EIO);
    return "";
  }
  if (int err = platform::write_output(path, file, sizeof file)) return std::strerror(err);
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
    errno = 0;
    // The same bytes as in a file: the text has its line ends already.
    platform::binary_stream(stdout);
    const bool whole = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return stdout_written(whole ? 0 : errno);
  }
  if (int err = platform::write_output(out, reinterpret_cast<const unsigned char*>(text.data()), text.size())) {
    error("cannot write " + out + ": " + std::strerror(err));
    return EXIT_FAILED;
  }
  return EXIT_OK;
}

// The password as the program compares it: low 7 bits, upper case. Asked
// on the terminal; without one (a script) it is the first line of standard
// input, unless the settings come from there.
bool manufacturer_password(bool stdin_taken) {
  std::string typed;
  const platform::Hidden asked = platform::read_hidden_line("Manufacturer password: ", typed);
  if (asked == platform::Hidden::CANCELLED) {
    error("stopped: nothing was changed");
    return false;
  }
  if (asked == platform::Hidden::NO_TERMINAL) {
    if (stdin_taken || !std::getline(std::cin, typed)) {
      error("--manufacturer needs the password on a terminal or on standard input");
      return false;
    }
    if (!typed.empty() && typed.back() == '\r') typed.pop_back();
  }
  for (char& c : typed) c = password_char(static_cast<unsigned char>(c));
  if (password_matches(typed, settings().password_sha256)) return true;
  error("wrong manufacturer password");
  return false;
}

namespace {

// Holds a byte that no text k52 writes has: a control byte other than tab,
// line and page breaks, or a byte that never occurs in UTF-8.
bool binary(const unsigned char* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned char c = bytes[i];
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || c == 0x7F || c == 0xC0 || c == 0xC1 ||
        c >= 0xF5)
      return true;
  }
  return false;
}

// Why `out` must not take the text of the command that read `input`, ""
// when it may. A data file is what the data-file reader takes and is no
// text: an earlier YAML, CSV or report output of k52 may be replaced.
std::string replaces_data(const std::string& out, const std::string& input) {
  if (platform::same_file(out, find_data_file(input.c_str()))) return "it is the data file read";
  DataFileBytes found;
  if (read_data_file(out, found).empty() &&
      (binary(found.image, IMAGE_SIZE) || (found.has_split && binary(found.split, SPLIT_BYTES))))
    return "it is a data file";
  return "";
}

}  // namespace

int put_text(const Args& a, const std::string& text) {
  if (!a.force && !a.out.empty() && a.out != "-") {
    if (const std::string why = replaces_data(a.out, a.file); !why.empty()) {
      error("not writing " + a.out + ": " + why + ", which the text would replace (--force replaces it)");
      return EXIT_FAILED;
    }
  }
  return put_text(a.out, text);
}

int stdout_written(int cause) {
  // What is still in the buffer is written now, and a failure then tells
  // its own cause.
  errno = 0;
  if (std::fflush(stdout) != 0) cause = errno;
  if (!std::ferror(stdout)) return EXIT_OK;
  error(std::string("cannot write to standard output") + (cause ? std::string(": ") + std::strerror(cause) : ""));
  return EXIT_FAILED;
}

void read_program_settings() {
  // Each problem says already what became of the line or the file.
  for (const std::string& p : load_settings()) error(p);
}

// Names and values from files and the command line can hold any byte: each
// message is shown whole, its control bytes as \xNN.
void error(const std::string& text) {
  const std::string line = "k52: " + platform::shown_text(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace k52
