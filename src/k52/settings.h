// Every setting of the parameter objects as a named text value: what `show`
// prints, `apply` reads back, `diff` compares and `check` tests. A setting
// reads and writes the program's own objects (hardware, option, scan, ...),
// so the texts are those of the pages and the values go through the same
// limits as typing on a page.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace k52 {

// Who may change a setting: the page of the program allows a dealer some
// lines only; the manufacturer every line. Fixed settings follow from
// others (the first IF follows the band) and change with them.
enum class Who { dealer, manufacturer, fixed };

struct Setting {
  Setting(std::string section_, std::string key_, std::string label_, Who who_)
      : section(std::move(section_)), key(std::move(key_)), label(std::move(label_)), who(who_) {}

  std::string section;  // the YAML section: "hardware", "scan", "channels"...
  std::string key;      // the key inside it: "dw_timer"
  std::string label;    // the page's label: "Dual Watch Timer"
  Who who = Who::dealer;
  // The current value as the page shows it (trimmed).
  std::function<std::string()> show;
  // Stores the value the text names; false, and what is allowed in `why`,
  // when the text is no value of the setting. Nothing changes then.
  std::function<bool(const std::string& text, std::string& why)> set;
  // True when the text names the value held now, so that applying it would
  // change nothing (" 1500msecs" for 1500 msecs, "146.52" for 146.52000);
  // none: the text is the shown one, case and blanks aside.
  std::function<bool(const std::string& text)> holds;
  // The stored value is one the radio can take; else why not.
  std::function<bool(std::string& why)> valid;
  // Settings of one record of a table (a channel, a group): its number in
  // YAML ("- channel: 12"); 0 for the plain sections.
  int record = 0;
  std::string record_kind;  // "channel", "group"
  // Whether the setting is the radio's now (a channel in one of the groups);
  // none: always.
  std::function<bool()> present;

  bool is_present() const { return !present || present(); }
  bool names_current(const std::string& text) const;

  // How messages and diff name it: "scan dw_timer", "channel 12 receive".
  std::string name() const;
};

// The settings of the objects present, in the order the image is unpacked
// (a band or memory size change resets what follows it).
std::vector<Setting> all_settings();

// Text helpers shared by the settings and the tables.
std::string trim(const std::string& s);
// Case and blanks do not count: "1500msecs" names "1500 msecs".
std::string loose(const std::string& s);

}  // namespace k52
