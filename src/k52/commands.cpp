// show, apply, diff, check and dump.
#include "k52/commands.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>

#include "files/dump.h"
#include "image/image.h"
#include "image/option.h"
#include "k52/apply.h"
#include "k52/compare.h"
#include "k52/session.h"
#include "k52/yaml_io.h"
#include "link/takeover.h"
#include "objects/objects.h"
#include "objects/setting.h"
#include "platform/atomic_write.h"
#include "platform/console.h"
#include "platform/shown_text.h"
#include "state/password.h"
#include "state/settings.h"
#include "state/text_format.h"

namespace k52 {

namespace {

constexpr std::size_t SETTINGS_LIMIT = 4u << 20;  // a settings file is a few kilobytes

// Gives the offset in decimal and in at least three hexadecimal digits: 300 becomes "byte 300
// (12Ch)".
std::string byte_at(int i) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "byte %d (%03Xh)", i, i);
  return buf;
}

std::string hex2(unsigned char b) {
  char buf[4];
  std::snprintf(buf, sizeof buf, "%02X", b);
  return buf;
}

}  // namespace

// Loading fills the shared objects as well as `bytes`, and all_settings reads those objects, so it
// must come after the load. The YAML is complete in memory before put_text gets it.
int cmd_show(const Args& a) {
  DataFileBytes bytes;
  if (!load_or_say(a.file, bytes)) return EXIT_FAILED;
  std::ostringstream text;
  write_yaml(text, all_settings(), shown_input(a.file));
  return put_text(a, text.str());
}

int cmd_apply(const Args& a) {
  // Refused before anything is read, since the result would replace the settings file it came
  // from.
  if (output_is_text_input(a.out, a.settings, "settings file")) return EXIT_FAILED;
  std::string text;
  if (std::string why = read_text(a.settings, SETTINGS_LIMIT, text); !why.empty()) {
    error(shown_input(a.settings) + ": " + why);
    return EXIT_FAILED;
  }
  if (a.manufacturer) {
    read_program_settings();
    // The argument says whether standard input already carries the settings or the base, in which
    // case it cannot also supply the password.
    if (!manufacturer_password(a.settings == STDIO_NAME || a.base == STDIO_NAME)) return EXIT_FAILED;
  }
  DataFileBytes bytes;
  if (!load_or_say(a.base, bytes)) return EXIT_FAILED;
  const std::vector<SettingRef> all = all_settings();
  std::map<std::size_t, std::string> values;
  std::vector<std::string> problems;
  // Reading and applying add to one list of problems instead of stopping at the first.
  // write_result gets that list with the output name, so both steps must have run before it.
  read_yaml(text, all, values, problems);
  apply_values(all, values, a.manufacturer, problems);
  return write_result(a.out, a.settings, problems);
}

int cmd_diff(const Args& a) {
  DataFileBytes ba, bb;
  // As diff and cmp do: 1 says the files differ, so trouble is 2.
  if (!load_or_say(a.file, ba)) return EXIT_USAGE;
  // The texts of the first file must be taken now: loading the second replaces the objects they
  // are read from.
  const std::vector<NamedText> ta = shown_settings();
  unsigned char na[IMAGE_SIZE];
  // Writes the objects back into the image and keeps a copy. It shows what the objects hold of the
  // first file, without the bits they drop, for comparison with the second below.
  format(eeprom_data);
  std::copy(eeprom_data, eeprom_data + IMAGE_SIZE, na);
  if (!load_or_say(a.file2, bb)) return EXIT_USAGE;
  int differences = 0;
  for (const Difference& d : k52::differences(ta, shown_settings())) {
    std::printf("%s: %s -> %s\n", d.name.c_str(), d.a.c_str(), d.b.c_str());
    ++differences;
  }
  // Bytes no object owns travel unchanged; bytes an object owns that differ
  // although every setting agrees hold bits the objects do not keep (or a
  // checksum).
  format(eeprom_data);
  const std::vector<bool> kept = kept_bytes();
  // Compares the raw files but prints only what the settings above could not show. Take an owned
  // byte that is 01h in one file and 03h in the other: if both format to 01h, the lost bit is
  // reported here. If they format to 01h and 03h, the objects do hold the difference and the byte
  // is passed over.
  for (int i = 0; i < IMAGE_SIZE; ++i) {
    if (ba.image[i] == bb.image[i]) continue;
    if (kept[i]) {
      std::printf("%s, no object's: %s -> %s\n", byte_at(i).c_str(), hex2(ba.image[i]).c_str(),
                  hex2(bb.image[i]).c_str());
      ++differences;
    } else if (na[i] == eeprom_data[i]) {
      std::printf("%s, bits no setting shows: %s -> %s\n", byte_at(i).c_str(), hex2(ba.image[i]).c_str(),
                  hex2(bb.image[i]).c_str());
      ++differences;
    }
  }
  if (ba.has_split != bb.has_split) {
    std::printf("Default Split: %s -> %s\n", ba.has_split ? "in the file" : "missing",
                bb.has_split ? "in the file" : "missing");
    ++differences;
  }
  return differences ? EXIT_FAILED : EXIT_OK;
}

// Findings do not stop the check: size, checksums and settings are all gone through, and one
// finding is enough for status 1.
int cmd_check(const Args& a) {
  DataFileBytes bytes;
  if (!load_or_say(a.file, bytes)) return EXIT_FAILED;
  int findings = 0;
  auto finding = [&](const std::string& text) {
    std::printf("%s: %s\n", platform::shown_text(shown_input(a.file)).c_str(), text.c_str());
    ++findings;
  };
  if (bytes.size != DATA_FILE_SIZE)
    finding("size " + std::to_string(bytes.size) + " bytes, a data file holds " + std::to_string(DATA_FILE_SIZE) +
            (bytes.has_split ? "" : ": the Default Split is missing"));
  for (const radiolink::BadChecksum& b : radiolink::bad_checksums(bytes.image))
    finding(std::string(b.name) + " checksum " + hex4(b.sum.held) + ", the bytes it covers sum to " + hex4(b.sum.sum));
  std::string why;
  // Settings that are not present are skipped. valid() leaves the allowed values in `why`, which
  // is therefore read only after it has refused.
  for (const SettingRef& s : all_settings())
    if (s.present() && !s.valid(why))
      finding(s.name() + ": " + s.text() + " is outside what it can take; allowed: " + why);
  return findings ? EXIT_FAILED : EXIT_OK;
}

// As the memory dump view shows it: pages of 256 bytes under their title,
// each 32-byte row in two lines, the second lined up under the first.
int cmd_dump(const Args& a) {
  DataFileBytes bytes;
  if (!load_or_say(a.file, bytes)) return EXIT_FAILED;
  // mem_size is set by the load, so the size can be chosen only after it; a radio with the small
  // memory has no upper half to print.
  const int size = mem_size ? IMAGE_SIZE : BASE_SIZE;
  for (int page = 0; page < size; page += DUMP_PAGE_BYTES) {
    std::printf("%s%s\n", page ? "\n" : "", dump_title(page).c_str());
    for (int at = page; at < page + DUMP_PAGE_BYTES; at += DUMP_LINE_BYTES) {
      std::string line = dump_line(bytes.image, at);
      // Takes off the last character of the dumped line, as printf adds the line end itself.
      // dump_line must never return an empty string, on which pop_back is undefined.
      line.pop_back();
      std::printf("%s\n", line.c_str());
    }
  }
  return EXIT_OK;
}

}  // namespace k52
