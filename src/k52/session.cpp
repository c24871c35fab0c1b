#include "k52/session.h"

#include <cstdio>
#include <cstring>
#include <iostream>

#include "files/names.h"
#include "image/image.h"
#include "image/misc.h"
#include "objects/reset.h"
#include "objects/rules.h"
#include "objects/objects.h"
#include "platform/atomic_write.h"
#include "platform/console.h"
#include "state/globals.h"
#include "state/password.h"
#include "state/settings.h"

namespace k52 {

std::string load(const std::string& path, DataFileBytes& bytes) {
  reset_model_state();
  bytes = DataFileBytes();
  std::string why = read_data_file(find_data_file(path.c_str()), bytes);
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
  error(path + ": " + why);
  return false;
}

std::string save(const std::string& path) {
  format(eeprom_data);
  if (int err = write_data_file(path, eeprom_data, misc.split)) return std::strerror(err);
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

void read_program_settings() {
  for (const std::string& p : load_settings()) error(p + " (ignored)");
}

void error(const std::string& text) { std::fprintf(stderr, "k52: %s\n", text.c_str()); }

}  // namespace k52
