// The program's settings: where the COM and LPT ports lead, the manufacturer
// password (as a SHA-256 hash), the pause after each byte sent to the radio
// and where uploads are kept. They live in tq58.ini, lines "key = value": the user's own file in
// $XDG_CONFIG_HOME/tq58/ (default ~/.config/tq58/), and over it one in the
// current directory; an environment variable TQ58_<KEY> overrides each key.
// The current directory's file may set the ports and the pause only: the
// printers, the upload history and the password hash are taken only from
// the user's own file and the environment. Read once at start.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The settings of tq58.ini and the environment.
struct IniSettings {
  std::string com[4];           // device of COM1..COM4
  std::string lpt[2];           // LPT1, LPT2: "|command args" or a file path
  std::string password_sha256;  // 64 lower-case hex digits
  int byte_pause_ms = 2;        // pause after each byte sent to the radio
  // Where every upload is kept as a data file, "" for nowhere. Default
  // $XDG_DATA_HOME/tq58/uploads (~/.local/share/tq58/uploads).
  std::string upload_history;

  IniSettings();  // the defaults
};

// SHA-256 of the default manufacturer password "KR52".
extern const char* const DEFAULT_PASSWORD_SHA256;

// The largest settings file read; a larger one is not a settings file.
constexpr std::size_t MAX_SETTINGS_BYTES = 64 * 1024;

// The problems found in the settings: the first ones in full, as many as the
// notice can show, the rest only counted.
class SettingsProblems {
 public:
  static constexpr std::size_t KEPT = 15;
  void push_back(std::string problem);
  std::size_t size() const { return kept_.size(); }  // the ones kept
  bool empty() const { return total_ == 0; }
  const std::string& operator[](std::size_t i) const { return kept_[i]; }
  std::vector<std::string>::const_iterator begin() const { return kept_.begin(); }
  std::vector<std::string>::const_iterator end() const { return kept_.end(); }
  std::size_t total() const { return total_; }  // kept or not

 private:
  std::vector<std::string> kept_;
  std::size_t total_ = 0;
};

// Who wrote a settings file. The user's own file may set everything; a
// tq58.ini in the current directory may be anyone's, so it may not say
// where a report or an upload goes (a file to write, a command to run) or
// set the password.
enum class SettingsTrust { OWN, DIRECTORY };

// Lines of a settings file into s. Each malformed line (no "=", a NUL byte,
// an unknown key, a value the key cannot take, a key the file may not set)
// leaves s as it was and adds one message to problems, naming origin and
// the line number. A UTF-8 byte order mark at the start is passed over.
void parse_settings(std::string_view text, const std::string& origin, IniSettings& s, SettingsProblems& problems,
                    SettingsTrust trust);

// The TQ58_* environment variables over s; a value a key cannot take is
// reported like a malformed line. lookup returns null for an unset name.
using EnvLookup = const char* (*)(const char*);
void apply_environment(IniSettings& s, SettingsProblems& problems, EnvLookup lookup);

// The user's own settings file; "" when neither XDG_CONFIG_HOME nor HOME
// tells where it is.
std::string own_settings_path();
// The settings file of the current directory.
extern const char* const DIRECTORY_SETTINGS;  // "tq58.ini"

// Once at start: defaults, the user's own file, the current directory's,
// the environment. A file is read only when it is a plain file of at most
// MAX_SETTINGS_BYTES that no other user may write; a missing one is no
// problem, any other reason not to read it is one. A relative
// upload_history is made absolute from the current directory. Returns the problems
// found (empty when all was well).
SettingsProblems load_settings();

// The settings in force.
const IniSettings& settings();
// Replace the settings in force (tests).
void set_settings(const IniSettings& s);
