#include "state/settings.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

const char* const DEFAULT_PASSWORD_SHA256 =
    "8fb417ed08239722a510913e21804d08c1ac503f8c5e4690c20e67a5f99ad4d6";

Settings::Settings() {
  for (int i = 0; i < 4; ++i) com[i] = "/dev/ttyS" + std::to_string(i);
  lpt[0] = lpt[1] = "|lp";
  password_sha256 = DEFAULT_PASSWORD_SHA256;
  // A relative XDG_DATA_HOME is invalid and is ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (xdg && xdg[0] == '/')
    upload_history = std::string(xdg) + "/tq58/uploads";
  else if (home && home[0] == '/')
    upload_history = std::string(home) + "/.local/share/tq58/uploads";
}

namespace {

Settings current;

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

// Longest pause accepted: a second per byte is already far beyond any need.
constexpr int MAX_BYTE_PAUSE_MS = 1000;

// One key and its value into s. Returns an empty string when accepted, else
// why not.
std::string set_key(Settings& s, const std::string& key, std::string_view value) {
  auto path_value = [&](std::string& field) -> std::string {
    if (value.empty()) return "needs a value";
    field = std::string(value);
    return {};
  };
  for (int i = 0; i < 4; ++i)
    if (key == "com" + std::to_string(i + 1)) return path_value(s.com[i]);
  for (int i = 0; i < 2; ++i)
    if (key == "lpt" + std::to_string(i + 1)) return path_value(s.lpt[i]);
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

const char* const KEYS[] = {"com1", "com2", "com3", "com4", "lpt1",
                            "lpt2", "password_sha256", "byte_pause_ms", "upload_history"};

}  // namespace

void parse_settings(std::string_view text, const std::string& origin, Settings& s,
                    std::vector<std::string>& problems) {
  int number = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    std::string_view body = trim(line);
    if (body.empty() || body.front() == '#') continue;
    std::string where = origin + ":" + std::to_string(number) + ": ";
    std::size_t eq = body.find('=');
    if (eq == std::string_view::npos) {
      problems.push_back(where + "not \"key = value\", line ignored");
      continue;
    }
    std::string key = lower(trim(body.substr(0, eq)));
    std::string why = set_key(s, key, trim(body.substr(eq + 1)));
    if (!why.empty()) problems.push_back(where + "\"" + key + "\" " + why + ", line ignored");
  }
}

void apply_environment(Settings& s, std::vector<std::string>& problems, EnvLookup lookup) {
  for (const char* key : KEYS) {
    std::string name = "TQ58_" + std::string(key);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const char* value = lookup(name.c_str());
    if (!value) continue;
    std::string why = set_key(s, key, trim(value));
    if (!why.empty()) problems.push_back("environment " + name + ": " + why + ", ignored");
  }
}

std::vector<std::string> settings_search_path() {
  std::vector<std::string> path{"tq58.ini"};
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  // A relative XDG_CONFIG_HOME is invalid and is ignored.
  if (xdg && xdg[0] == '/')
    path.push_back(std::string(xdg) + "/tq58/tq58.ini");
  else if (home && home[0])
    path.push_back(std::string(home) + "/.config/tq58/tq58.ini");
  return path;
}

std::vector<std::string> load_settings() {
  Settings s;
  std::vector<std::string> problems;
  for (const std::string& file : settings_search_path()) {
    std::ifstream in(file, std::ios::binary);
    if (!in) continue;
    std::ostringstream text;
    text << in.rdbuf();
    parse_settings(text.str(), file, s, problems);
    break;
  }
  apply_environment(s, problems, [](const char* name) -> const char* { return std::getenv(name); });
  current = s;
  return problems;
}

const Settings& settings() { return current; }
void set_settings(const Settings& s) { current = s; }
