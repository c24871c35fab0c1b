#include "state/settings.h"

#include <cctype>
#include <cstdlib>

#include "platform/plain_file.h"
#include "platform/printer.h"
#include "platform/serial.h"
#include "platform/system.h"
#include "platform/xdg.h"

const char* const DEFAULT_PASSWORD_SHA256 = "8fb417ed08239722a510913e21804d08c1ac503f8c5e4690c20e67a5f99ad4d6";
const char* const DIRECTORY_SETTINGS = "tq58.ini";

IniSettings::IniSettings() {
  for (int i = 0; i < 4; ++i) com[i] = platform::default_serial_port(i);
  lpt[0] = lpt[1] = platform::default_printer();
  password_sha256 = DEFAULT_PASSWORD_SHA256;
  if (const std::string data = platform::user_dir(platform::UserDir::DATA); !data.empty())
    upload_history = data + "/uploads";
}

void SettingsProblems::push_back(std::string problem) {
  if (kept_.size() < KEPT) kept_.push_back(std::move(problem));
  ++total_;
}

namespace {

IniSettings current;

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string lower(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

// The keys only the user's own file and the environment may set.
const char* const OWN_ONLY_KEYS[] = {"lpt1", "lpt2", "password_sha256", "upload_history"};

// Longest pause accepted: a second per byte is already far beyond any need.
constexpr int MAX_BYTE_PAUSE_MS = 1000;

// One key and its value into s. Returns an empty string when accepted, else
// why not.
std::string set_key(IniSettings& s, const std::string& key, std::string_view value, SettingsTrust trust) {
  // The current directory's file may be anyone's (a shared folder, an
  // unpacked archive): it may say which port and how fast, never where a
  // report or an upload goes (a printer file can be anyone's file, a
  // command runs), nor the password.
  if (trust != SettingsTrust::OWN)
    for (const char* k : OWN_ONLY_KEYS)
      if (key == k) return "is taken only from your own settings file";
  auto path_value = [&](std::string& field) -> std::string {
    if (value.empty()) return "needs a value";
    field = std::string(value);
    return {};
  };
  for (int i = 0; i < 4; ++i)
    if (key == "com" + std::to_string(i + 1)) return path_value(s.com[i]);
  for (int i = 0; i < 2; ++i) {
    if (key != "lpt" + std::to_string(i + 1)) continue;
    if (!value.empty() && value.front() == '|' && trim(value.substr(1)).empty()) return "needs a command after \"|\"";
    return path_value(s.lpt[i]);
  }
  if (key == "password_sha256") {
    if (value.size() != 64) return "needs 64 hexadecimal digits";
    for (char c : value)
      if (!std::isxdigit(static_cast<unsigned char>(c))) return "needs 64 hexadecimal digits";
    s.password_sha256 = lower(value);
    return {};
  }
  if (key == "byte_pause_ms") {
    if (value.empty() || value.size() > 4) return "needs a number from 0 to 1000";
    int n = 0;
    for (char c : value) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return "needs a number from 0 to 1000";
      n = n * 10 + (c - '0');
    }
    if (n > MAX_BYTE_PAUSE_MS) return "needs a number from 0 to 1000";
    s.byte_pause_ms = n;
    return {};
  }
  if (key == "upload_history") {
    s.upload_history = std::string(value);  // empty: uploads are not kept
    return {};
  }
  return "unknown key";
}

const char* const KEYS[] = {"com1",          "com2",          "com3", "com4", "lpt1", "lpt2", "password_sha256",
                            "byte_pause_ms", "upload_history"};

// Why a settings file is not read at all; "" when it is (or is missing).
std::string refusal(const platform::PlainFile& f) {
  switch (f.status) {
    case platform::PlainFile::OK:
      return f.others_may_write ? "writable by other users, not read" : "";
    case platform::PlainFile::MISSING:
      return "";
    case platform::PlainFile::NOT_PLAIN:
      return "not a plain file, not read";
    case platform::PlainFile::TOO_LARGE:
      return "larger than 64 KiB, not read";
    case platform::PlainFile::UNREADABLE:
      return "cannot be read (" + platform::error_text(f.error) + ")";
  }
  return "";
}

void read_settings(const std::string& path, const platform::PlainFile& f, IniSettings& s, SettingsProblems& problems,
                   SettingsTrust trust) {
  const std::string why = refusal(f);
  if (!why.empty())
    problems.push_back(path + ": " + why);
  else if (f.status == platform::PlainFile::OK)
    parse_settings(f.bytes, path, s, problems, trust);
}

}  // namespace

void parse_settings(std::string_view text, const std::string& origin, IniSettings& s, SettingsProblems& problems,
                    SettingsTrust trust) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a UTF-8 byte order mark
  int number = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    std::string_view body = trim(line);
    if (body.empty() || body.front() == '#') continue;
    std::string where = origin + ":" + std::to_string(number) + ": ";
    // A NUL would cut the value short wherever it is passed on as a C string.
    if (body.find('\0') != std::string_view::npos) {
      problems.push_back(where + "holds a NUL byte, line ignored");
      continue;
    }
    std::size_t eq = body.find('=');
    if (eq == std::string_view::npos) {
      problems.push_back(where + "not \"key = value\", line ignored");
      continue;
    }
    std::string key = lower(trim(body.substr(0, eq)));
    std::string why = set_key(s, key, trim(body.substr(eq + 1)), trust);
    if (!why.empty()) problems.push_back(where + "\"" + key + "\" " + why + ", line ignored");
  }
}

void apply_environment(IniSettings& s, SettingsProblems& problems, EnvLookup lookup) {
  for (const char* key : KEYS) {
    std::string name = "TQ58_" + std::string(key);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const char* value = lookup(name.c_str());
    if (!value) continue;
    std::string why = set_key(s, key, trim(value), SettingsTrust::OWN);
    if (!why.empty()) problems.push_back("environment " + name + ": " + why + ", ignored");
  }
}

std::string own_settings_path() {
  const std::string config = platform::user_dir(platform::UserDir::CONFIG);
  return config.empty() ? config : config + "/" + DIRECTORY_SETTINGS;
}

SettingsProblems load_settings() {
  IniSettings s;
  SettingsProblems problems;
  const std::string own_path = own_settings_path();
  platform::PlainFile own;
  if (!own_path.empty()) {
    own = platform::read_plain_file(own_path, MAX_SETTINGS_BYTES);
    read_settings(own_path, own, s, problems, SettingsTrust::OWN);
  }
  // The current directory's file over it, unless it is the same file.
  const platform::PlainFile here = platform::read_plain_file(DIRECTORY_SETTINGS, MAX_SETTINGS_BYTES);
  const bool same = own.inode != 0 && own.device == here.device && own.inode == here.inode;
  if (!same) read_settings(DIRECTORY_SETTINGS, here, s, problems, SettingsTrust::DIRECTORY);
  apply_environment(s, problems, [](const char* name) -> const char* { return std::getenv(name); });
  // A relative history means the directory the program starts in, not
  // whichever one the file dialog reaches later.
  if (!s.upload_history.empty() && !platform::is_absolute_path(s.upload_history)) {
    if (const std::string here = platform::current_dir(); !here.empty())
      s.upload_history = here + "/" + s.upload_history;
  }
  current = s;
  return problems;
}

const IniSettings& settings() { return current; }
void set_settings(const IniSettings& s) { current = s; }
