/*
 * Turns each row of the settings tables into working behaviour: texts are parsed, checked against
 * the row's list or range and stored, and the held value is written back as text for the command
 * line or a page. SettingRef picks the branch by the row's kind, and what the row leaves to
 * callbacks (allowed entries, moving bounds, custom kinds) is asked at each call. A changed index,
 * number or decimal is stored first and then runs the row's rule, so that rule reads the new
 * value. The tables at the end fix the order in which the settings are walked.
 */
#include "objects/setting.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "channels/channel1.h"
#include "objects/tables.h"
#include "signalling/signal.h"
#include "state/text_format.h"

// ------------------------------------------------------------------ texts

std::string trim(std::string_view s) {
  // For a text of blanks only, a reaches b, the second loop does not run and the result is empty.
  std::size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return std::string(s.substr(a, b - a));
}

std::string loose(std::string_view s) {
  std::string out;
  // The characters are taken as unsigned because isspace and tolower are undefined for negative
  // values other than EOF.
  for (unsigned char c : s)
    if (!std::isspace(c)) out += static_cast<char>(std::tolower(c));
  return out;
}

namespace {

std::string with_unit(const std::string& value, const std::string& unit) {
  return unit.empty() ? value : value + " " + unit;
}

// The text without its unit, when it ends in it (any case, any blanks).
std::string strip_unit(std::string_view text, std::string_view unit) {
  std::string t = loose(text);
  const std::string u = loose(unit);
  // The text must be longer than the unit, so a unit standing alone is kept and then fails as a
  // number. "1500 Msecs" with the unit "msecs" becomes "1500".
  if (!u.empty() && t.size() > u.size() && t.compare(t.size() - u.size(), u.size(), u) == 0)
    t.resize(t.size() - u.size());
  return t;
}

// Shared by both number parsers; the type of value decides what is accepted, so "12.5" fails for a
// long because reading stops at the point.
template <class T>
bool parse(std::string_view text, std::string_view unit, T& value) {
  const std::string t = strip_unit(text, unit);
  if (t.empty()) return false;
  const char* first = t.data();
  // from_chars takes a minus sign but no plus sign, so a leading plus is skipped here.
  if (*first == '+') ++first;
  const auto [end, ec] = std::from_chars(first, t.data() + t.size(), value);
  // The whole text must be used up: "12x" stops at the x and is refused.
  return ec == std::errc() && end == t.data() + t.size();
}

std::string digits_allowed(int max) { return "up to " + std::to_string(max) + " of 0-9, A-D, * and #; - for none"; }

}  // namespace

// from_chars also reads "inf" and "nan" into a double; isfinite refuses them before a range check
// sees them.
bool parse_number(std::string_view text, std::string_view unit, double& value) {
  return parse(text, unit, value) && std::isfinite(value);
}

bool parse_whole(std::string_view text, std::string_view unit, long& value) { return parse(text, unit, value); }

// digits is overwritten even when the result is false, so a caller may use it only after true.
bool code_digits(std::string_view text, std::size_t max, std::string& digits) {
  digits = trim(text);
  if (digits == "-") digits.clear();
  for (char& c : digits) {
    if (c >= 'a' && c <= 'd') c = static_cast<char>(c - 'a' + 'A');
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'D') || c == '*' || c == '#')) return false;
  }
  return digits.size() <= max;
}

std::string decimal_text(double v, int decimals) {
  char buf[64];
  // Adds one decimal at a time until the text reads back equal: 5.04 with decimals 1 tries "5.0",
  // then gives "5.04". NaN equals nothing and so reaches the %.17g below.
  for (int d = decimals; d < 17; ++d) {
    std::snprintf(buf, sizeof buf, "%.*f", d, v);
    if (std::strtod(buf, nullptr) == v) return buf;
  }
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

std::string list_texts(const Setting& row, int record) {
  std::string out;
  for (int i = 0; i < row.list.count(); ++i) {
    // Entries not allowed for this record are left out, so a refusal offers only what set would
    // take.
    if (row.allowed && !row.allowed(record, i)) continue;
    if (!out.empty()) out += ", ";
    out += trim(row.list.text(i));
  }
  out = with_unit(out, row.unit);
  if (const char* n = row.note ? row.note(record) : nullptr) out += std::string(" (") + n + ")";
  return out;
}

// ------------------------------------------------------------------ one setting

std::string SettingRef::name() const {
  if (record_) return record_kind() + " " + std::to_string(record_) + " " + key();
  return std::string(section()) + " " + key();
}

bool SettingRef::present() const {
  if (row_->present && !row_->present()) return false;
  return !(record_ && table_->record_present && !table_->record_present(record_));
}

int SettingRef::index() const {
  // Records count from 1 and the channel array from 0, so a row with a member needs a record of at
  // least 1.
  if (row_->member) return channels.chan[record_ - 1].*row_->member;
  return row_->field ? *row_->field : 0;
}

double SettingRef::real() const { return row_->real ? *row_->real : 0.0; }

int SettingRef::high() const { return row_->hi_now ? row_->hi_now() : row_->hi; }

double SettingRef::real_high() const { return row_->dhi_now ? row_->dhi_now() : row_->dhi; }

double SettingRef::shown_real() const {
  const double v = real();
  if (v != v) return v;
  return v < row_->dlo ? row_->dlo : v > real_high() ? real_high() : v;
}

void SettingRef::store(int value, bool rule) const {
  // The old value must be read before the write below; the rule receives it and finds the new one
  // in the field.
  const int old = index();
  const auto v = static_cast<std::int16_t>(value);
  if (row_->member)
    channels.chan[record_ - 1].*row_->member = v;
  else if (row_->field)
    *row_->field = v;
  if (rule && old != v && row_->changed) row_->changed(old);
}

void SettingRef::store_real(double value) const {
  if (!row_->real) return;
  const double old = *row_->real;
  *row_->real = value;
  // The rule takes an int, so it gets 0 and not the old decimal. Storing an equal value does not
  // run it.
  if (!(old == value) && row_->changed) row_->changed(0);
}

std::string SettingRef::entry() const { return row_->list.text(index()); }

int SettingRef::next_index() const {
  const int n = row_->list.count(), at = index();
  auto ok = [&](int i) { return !row_->allowed || row_->allowed(record_, i); };
  // With entries 0 to 3 and entry 2 not allowed, 1 steps to 3 and 3 wraps to 0. A held index
  // outside the list starts from the first allowed entry, and with none allowed the value stays.
  if (row_->list.holds(at))
    for (int i = at + 1; i < n; ++i)
      if (ok(i)) return i;
  for (int i = 0; i < n; ++i)
    if (ok(i)) return i;
  return at;
}

std::string SettingRef::text() const {
  const Setting& r = *row_;
  switch (r.kind) {
    case Kind::LIST:
      // An index outside the list gets no unit, as there is no entry for it to belong to.
      return with_unit(trim(r.list.text(index())), r.list.holds(index()) ? r.unit : "");
    case Kind::NUMBER:
      // The field holds the value divided by scale: 30 with a scale of 50 is written as 1500.
      return with_unit(std::to_string(index() * r.scale), r.unit);
    case Kind::DECIMAL:
      return with_unit(decimal_text(real(), r.decimals), r.unit);
    case Kind::DIGITS: {
      const int n = code_length(r.code, r.code_max);
      // An empty code is written as "-", which code_digits reads back as no digits.
      return n ? std::string(r.code, n) : std::string("-");
    }
    case Kind::CUSTOM:
      return r.custom->text(*this);
  }
  return "";
}

std::string SettingRef::page_text() const {
  const Setting& r = *row_;
  if (r.page_value) return r.page_value();
  switch (r.kind) {
    case Kind::LIST:
      return (r.page_list.count() ? r.page_list : r.list).text(index()) + r.suffix;
    case Kind::NUMBER:
      return r.page_format ? format_text(r.page_format, index() * r.scale) : std::to_string(index());
    case Kind::DECIMAL:
      // The format gets the value cut into the range; without a format the text shows the value as
      // held.
      return r.page_format ? format_text(r.page_format, shown_real()) : decimal_text(real(), r.decimals);
    case Kind::DIGITS:
      return r.page_format ? format_text(r.page_format, r.code) : text();
    case Kind::CUSTOM:
      return text();
  }
  return "";
}

namespace {

std::string range_text(const SettingRef& s) {
  const Setting& r = s.row();
  std::string t = with_unit(std::to_string(r.lo) + " to " + std::to_string(s.high()), r.unit);
  if (r.scale > 1) t += " in steps of " + std::to_string(r.scale);
  return t;
}

std::string real_range_text(const SettingRef& s) {
  const Setting& r = s.row();
  return with_unit(decimal_text(r.dlo, r.decimals) + " to " + decimal_text(s.real_high(), r.decimals), r.unit);
}

std::string derived_text(const SettingRef& s) {
  return s.text() + ": it follows " + (s.row().follows ? s.row().follows : "other settings");
}

}  // namespace

bool SettingRef::holds(std::string_view text_in) const {
  const Setting& r = *row_;
  switch (r.kind) {
    case Kind::LIST: {
      const std::string_view t = r.reads_as ? r.reads_as(text_in) : text_in;
      return loose(t) == loose(text());
    }
    case Kind::NUMBER: {
      long v = 0;
      return parse_whole(text_in, r.unit, v) && v == static_cast<long>(index()) * r.scale;
    }
    case Kind::DECIMAL: {
      double v = 0;
      if (!parse_number(text_in, r.unit, v)) return false;
      // A row may count two different decimals as the same value, so equality is only the
      // fallback.
      return r.same ? r.same(v, real()) : v == real();
    }
    case Kind::DIGITS: {
      std::string d;
      return code_digits(text_in, r.code_max, d) && d == std::string(r.code, code_length(r.code, r.code_max));
    }
    case Kind::CUSTOM:
      return r.custom->holds ? r.custom->holds(*this, text_in) : loose(text_in) == loose(text());
  }
  return false;
}

bool SettingRef::set(std::string_view text_in, std::string& why) const {
  const Setting& r = *row_;
  if (r.keep == Keep::DERIVED) {
    // Naming the value already held is accepted without storing, so a derived setting's own text
    // can be read back.
    if (holds(text_in)) return true;
    why = derived_text(*this);
    return false;
  }
  switch (r.kind) {
    case Kind::LIST: {
      // strip_unit has already removed blanks and case, so only the list entry still needs loose
      // below.
      const std::string t = strip_unit(r.reads_as ? r.reads_as(text_in) : text_in, r.unit);
      for (int i = 0; i < r.list.count(); ++i) {
        if (r.allowed && !r.allowed(record_, i)) continue;
        if (loose(r.list.text(i)) == t) {
          store(i);
          return true;
        }
      }
      why = list_texts(r, record_);
      return false;
    }
    case Kind::NUMBER: {
      long v = 0;
      // The value must also be a multiple of scale: with a scale of 50, 1500 is stored as 30 and
      // 1525 is refused, since the field could not hold it.
      if (!parse_whole(text_in, r.unit, v) || v < r.lo || v > high() || v % r.scale) {
        why = range_text(*this);
        return false;
      }
      store(static_cast<int>(v / r.scale));
      return true;
    }
    case Kind::DECIMAL: {
      double v = 0;
      if (!parse_number(text_in, r.unit, v) || v < r.dlo || v > real_high()) {
        why = real_range_text(*this);
        return false;
      }
      store_real(v);
      return true;
    }
    case Kind::DIGITS: {
      std::string d;
      if (!code_digits(text_in, r.code_max, d)) {
        why = digits_allowed(r.code_max);
        return false;
      }
      // Unused places keep "-": "12" in a code of five becomes "12---". code_digits has already
      // limited the length, so the copy fits.
      std::memset(r.code, '-', r.code_max);
      std::memcpy(r.code, d.data(), d.size());
      r.code[r.code_max] = '\0';
      return true;
    }
    case Kind::CUSTOM:
      return r.custom->set(*this, text_in, why);
  }
  return false;
}

bool SettingRef::valid(std::string& why) const {
  const Setting& r = *row_;
  switch (r.kind) {
    case Kind::LIST:
      // The index is checked against the list first, so allowed is not asked about an entry that
      // does not exist.
      if (r.list.holds(index()) && (!r.allowed || r.allowed(record_, index()))) return true;
      why = list_texts(r, record_);
      return false;
    case Kind::NUMBER: {
      const long v = static_cast<long>(index()) * r.scale;
      if (v >= r.lo && v <= high()) return true;
      why = range_text(*this);
      return false;
    }
    case Kind::DECIMAL:
      if (real() >= r.dlo && real() <= real_high()) return true;  // false for a value that is no number
      why = real_range_text(*this);
      return false;
    case Kind::DIGITS:
      return true;  // any nibble is a digit
    case Kind::CUSTOM:
      return !r.custom->valid || r.custom->valid(*this, why);
  }
  return true;
}

// ------------------------------------------------------------------ the tables

namespace {
// The hardware and option tables stand before the groups and channels, because a band or memory
// size change resets channel data that must be set afterwards.
constexpr const SettingTable* tables[] = {&hardware_table, &option_table,   &group_table, &channel_table,
                                          &scan_table,     &signal_table,   &front_table, &power_saving_table,
                                          &misc_table,     &marketing_table};
}  // namespace

std::span<const SettingTable* const> setting_tables() { return tables; }

std::vector<SettingRef> all_settings() {
  std::vector<SettingRef> out;
  for (const SettingTable* t : tables) {
    // A plain section has 0 records but still needs one pass; its settings get record 0. Settings
    // that are not present now are listed too, so a caller asks present().
    const int records = t->records ? t->records : 1;
    for (int r = 1; r <= records; ++r)
      for (const Setting& row : t->rows)
        if (row.keep != Keep::SESSION) out.emplace_back(*t, row, t->records ? r : 0);
  }
  return out;
}

// The first table with the section and key wins. The record is not checked here, and an unknown
// key ends the program, so typed names must not be passed unchecked.
SettingRef setting(std::string_view section, std::string_view key, int record) {
  for (const SettingTable* t : tables) {
    if (section != t->section) continue;
    for (const Setting& row : t->rows)
      if (key == row.key) return SettingRef(*t, row, record);
  }
  std::fprintf(stderr, "no setting %.*s %.*s\n", static_cast<int>(section.size()), section.data(),
               static_cast<int>(key.size()), key.data());
  std::abort();
}
