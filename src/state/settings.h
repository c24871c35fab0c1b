// The program's settings: where the COM and LPT ports lead, the manufacturer
// password (as a SHA-256 hash), the pause after each byte sent to the radio
// and where uploads are kept. They live in tq58.ini (the current directory first, then
// $XDG_CONFIG_HOME/tq58/, default ~/.config/tq58/), lines "key = value"; an
// environment variable TQ58_<KEY> overrides each key. Read once at start.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct Settings {
  std::string com[4];           // device of COM1..COM4
  std::string lpt[2];           // LPT1, LPT2: "|command args" or a file path
  std::string password_sha256;  // 64 lower-case hex digits
  int byte_pause_ms = 2;        // pause after each byte sent to the radio
  // Where every upload is kept as a data file, "" for nowhere. Default
  // $XDG_DATA_HOME/tq58/uploads (~/.local/share/tq58/uploads).
  std::string upload_history;

  Settings();  // the defaults
};

// SHA-256 of the default manufacturer password "KR52".
extern const char* const DEFAULT_PASSWORD_SHA256;

// Lines of a settings file into s. Each malformed line (no "=", an unknown
// key, a value the key cannot take) leaves s as it was and adds one message
// to problems, naming origin and the line number.
void parse_settings(std::string_view text, const std::string& origin, Settings& s,
                    std::vector<std::string>& problems);

// The TQ58_* environment variables over s; a value a key cannot take is
// reported like a malformed line. lookup returns null for an unset name.
using EnvLookup = const char* (*)(const char*);
void apply_environment(Settings& s, std::vector<std::string>& problems, EnvLookup lookup);

// The settings files in the order they are looked for.
std::vector<std::string> settings_search_path();

// Once at start: defaults, the first settings file found, the environment.
// Returns the problems found (empty when all was well).
std::vector<std::string> load_settings();

// The settings in force.
const Settings& settings();
// Replace the settings in force (tests).
void set_settings(const Settings& s);

// The problems load_settings found, in a notice until a key.
void show_settings_problems(const std::vector<std::string>& problems);
