// One source of truth per setting: each parameter object declares each of
// its settings once, in a row of its table. From the row come the page line
// (label, hot key, comment, the value text, what choosing it does), who may
// change it, the text k52 shows and reads back, the range the value must
// keep and the rule its change triggers. One range, two policies: the pages
// keep a value inside it (they clamp), the command line refuses a value
// outside it and says what is allowed.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "image/values.h"

class Channel;

// Who may change a setting: the dealer; only the manufacturer (with the
// manufacturer password); nobody, because it follows from others.
enum class Who : unsigned char { DEALER, MANUFACTURER, FIXED };

// Where a setting's value lives.
enum class Keep : unsigned char {
  IMAGE,    // in the image (and so in a data file and in the radio)
  DERIVED,  // not stored: it follows other settings at every load (the 1st IF
            // follows the band); the command line shows it and refuses a change
  SESSION,  // not stored and not shown by the command line: a page works with
            // it while the program runs (the two-tone format)
};

// What kind of value a setting holds.
enum class Kind : unsigned char {
  LIST,     // an entry of a value list: the field holds the index
  NUMBER,   // a whole number, held as value / scale
  DECIMAL,  // a real number of a unit (MHz)
  DIGITS,   // a code of DTMF digit characters, "-" filling its places
  CUSTOM,   // its own texts and checks
};

// How a page takes a value typed outside the range.
enum class PagePolicy : unsigned char {
  CLAMP,  // the nearest bound
  KEEP,   // nothing changes
};

// A hot key of a page line: the letter and its position in the label.
struct Hot {
  char letter = 0;
  int pos = 0;
};

class SettingRef;

// The behaviour of a setting of Kind::CUSTOM, on one record of it.
struct Custom {
  std::string (*text)(const SettingRef& s);
  // Stores the value the text names; false with what is allowed in why.
  bool (*set)(const SettingRef& s, std::string_view text, std::string& why);
  // The text names the value held; none: it is text(), case and blanks aside.
  bool (*holds)(const SettingRef& s, std::string_view text) = nullptr;
  // The value held is one the radio can take; none: always.
  bool (*valid)(const SettingRef& s, std::string& why) = nullptr;
};

struct Setting {
  const char* key = nullptr;    // the YAML key: "dw_timer"
  const char* label = nullptr;  // the page's label: "Dual Watch Timer"
  Who who = Who::DEALER;
  Keep keep = Keep::IMAGE;
  Kind kind = Kind::LIST;

  // The value: a field of a parameter object, or of a channel record.
  std::int16_t* field = nullptr;
  std::int16_t Channel::*member = nullptr;
  double* real = nullptr;  // Kind::DECIMAL
  char* code = nullptr;    // Kind::DIGITS: code_max characters and a terminator
  int code_max = 0;
  const Custom* custom = nullptr;

  ValueList list = {};       // Kind::LIST: the entries, as the command line writes them
  ValueList page_list = {};  // the page's texts of the entries, when they differ
  const char* unit = "";     // what the command line writes after the value ("msecs")
  const char* suffix = "";   // what the page writes after a list entry (" msecs")

  // The range. Kind::NUMBER: lo to hi in steps of scale (the field holds
  // value / scale); Kind::DECIMAL: dlo to dhi with `decimals` decimals. A
  // bound that follows other settings is asked each time (hi_now, dhi_now).
  int lo = 0, hi = 0, scale = 1;
  int (*hi_now)() = nullptr;
  double dlo = 0, dhi = 0;
  double (*dhi_now)() = nullptr;
  int decimals = 0;
  // Kind::LIST: the entries allowed now for the record (the spacing pairs of
  // the band, Off without the encryption device); none: every entry. A note
  // says why the list is narrower, when it is.
  bool (*allowed)(int record, int index) = nullptr;
  const char* (*note)(int record) = nullptr;
  // Other texts the command line takes for an entry ("x" for "yes").
  std::string_view (*reads_as)(std::string_view text) = nullptr;
  // The same value to the command line although its text differs (the same
  // reference divider); none: the parsed value equals the one held.
  bool (*same)(double a, double b) = nullptr;

  // The rule a change triggers, after the new value is stored; old is the
  // value before (the index or the number as held).
  void (*changed)(int old) = nullptr;
  // The setting is the radio's now (the paging form's codes only with the
  // paging form); none: always.
  bool (*present)() = nullptr;
  // A dealer setting the dealer may change only while this holds (the
  // encryption function, with the encryption device).
  bool (*dealer_may)() = nullptr;
  // Keep::DERIVED: what it follows, for the command line's refusal.
  const char* follows = nullptr;

  // The page line.
  Hot hot = {};
  int help = 0;  // the help topic F1 opens on the page line
  const char* comment = nullptr;
  const char* page_format = nullptr;      // printf of the value; none: the list entry and the suffix
  std::string (*page_value)() = nullptr;  // the page's text when no format gives it
  int width = 0;                          // the in-place editor's width
  PagePolicy page_policy = PagePolicy::CLAMP;
  bool esc_keeps = false;  // Esc in the editor leaves the value as it was
  // The range follows other settings of the page: after any change there the
  // page cuts the value into it again, and a cut sounds the error beep.
  bool recut = false;
  bool page_edits = true;  // false: the page shows it only
  // Its line on its page when that is not its place in the table (the
  // page asks for the encryption function before the device it needs).
  int page_line = 0;
  // The pages it shows on, a bit each, where its section has several (the
  // signalling); none: its section's one page.
  unsigned pages = 0;

  // The printout's line: its label where the printout names the setting
  // otherwise than the page (none: the page's label), the printf of the
  // value text (none: "%s"), the value text when it is not the list entry
  // or the page's text, and whether the line is printed now (none: always).
  const char* print = nullptr;
  const char* print_format = nullptr;
  std::string (*print_value)() = nullptr;
  bool (*printed)() = nullptr;
};

// A table of settings: one section of the settings, or the fields of one
// record of a table of records (the channels, the groups).
struct SettingTable {
  const char* section;      // the YAML section: "hardware", "channels"
  const char* record_kind;  // records: "channel", "group"; plain sections: ""
  int records;              // records: how many (1 to records); plain: 0
  std::span<const Setting> rows;
  // Records: the record is the radio's now; none: always.
  bool (*record_present)(int record) = nullptr;
};

// One setting of one record (record 0 for the plain sections): what the
// command line shows, reads back, compares and checks, and what a page
// stores. Texts are those of the pages, trimmed, with the unit.
class SettingRef {
 public:
  SettingRef(const SettingTable& table, const Setting& row, int record = 0)
      : table_(&table), row_(&row), record_(record) {}

  const Setting& row() const { return *row_; }
  const SettingTable& table() const { return *table_; }
  int record() const { return record_; }
  const char* section() const { return table_->section; }
  const char* key() const { return row_->key; }
  const char* label() const { return row_->label; }
  std::string record_kind() const { return table_->record_kind; }
  // Who may change it from the command line: a setting that is not stored
  // but follows others is nobody's there, though a page may let the
  // manufacturer set it for the packing until the next load.
  Who who() const { return row_->keep == Keep::DERIVED ? Who::FIXED : row_->who; }

  // "scan dw_timer", "channel 12 receive".
  std::string name() const;
  // The setting is the radio's now (its record is in the groups, its form
  // is the one in force).
  bool present() const;

  // The value as the command line writes it: "1500 msecs", "17.25 MHz".
  std::string text() const;
  // Stores the value a text names and runs the rule of the change; false,
  // and what is allowed in why, when the text is no value the setting can
  // take now. Nothing changes then.
  bool set(std::string_view text, std::string& why) const;
  // The text names the value held, so that applying it would change nothing
  // (" 1500msecs" for 1500 msecs, "146.52" for 146.52000).
  bool holds(std::string_view text) const;
  // The value held is one the radio can take; else why not.
  bool valid(std::string& why) const;

  // The list entry or the number held, as the field holds it.
  int index() const;
  // The entry held as its list writes it, untrimmed ("500", "Lower").
  std::string entry() const;
  // Stores a list index or a number as held and runs the rule when it
  // changed (the page's cycling and the in-place editors end here); a page
  // whose rule waits for it to close stores without it.
  void store(int value, bool rule = true) const;
  void store_real(double value) const;
  // The value text as the page draws it after the label.
  std::string page_text() const;
  // The list entry after the one held that is allowed now (the page's
  // choice of a list line).
  int next_index() const;
  // The range of a number or a decimal now.
  int high() const;
  double real_high() const;
  double real() const;
  // The value as the pages show it: a decimal from a file beyond its range
  // shows as the nearest bound (it is kept as read).
  double shown_real() const;

 private:
  const SettingTable* table_;
  const Setting* row_;
  int record_;
};

// Every setting the radio has, record by record, in the order the image is
// unpacked (a band or memory size change resets what follows it). Settings
// a page only works with for a while (Keep::SESSION) are left out.
std::vector<SettingRef> all_settings();

// The tables in that order.
std::span<const SettingTable* const> setting_tables();

// The setting of a section by its key, on record `record` (0 for the plain
// sections). The key must be one of the section's.
SettingRef setting(std::string_view section, std::string_view key, int record = 0);

// Text helpers of the settings.
std::string trim(std::string_view s);
// Case and blanks do not count: "1500msecs" names "1500 msecs".
std::string loose(std::string_view s);
// Parses a decimal number with an optional unit after it ("12.80MHz",
// "12.8 mhz", "12.8"); false when the text is no such number.
bool parse_number(std::string_view text, std::string_view unit, double& value);
bool parse_whole(std::string_view text, std::string_view unit, long& value);
// The characters of the radio's DTMF digit code (0-9, A-D, * and #) in
// text, upper case; "-" alone is none. false for another character or more
// than max.
bool code_digits(std::string_view text, std::size_t max, std::string& digits);
// The shortest text that reads back as the same double, with at least
// `decimals` decimals: 5.0, 5.04, 17.25.
std::string decimal_text(double v, int decimals);
// "500, 750, 1000 msecs": the entries of a list allowed for a record,
// trimmed, with the unit once.
std::string list_texts(const Setting& row, int record);
