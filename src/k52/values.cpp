/*
 * Turns setting texts into 16-bit fields and back. Each builder returns a Setting whose closures
 * share a pointer to the caller's field, which must outlive them. Their set parses and checks
 * first, then either stores or leaves the field alone and puts the accepted values in why; valid
 * applies the same limits to what is already stored. Texts are matched through loose, so case and
 * blanks do not count, and numbers must use up the whole text once the unit is off.
 */
#include "k52/values.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace k52 {

std::string Setting::name() const {
  // Record 0 means the setting belongs to no record. Record 12 of kind "channel" gives "channel 12
  // " and the key.
  if (record) return record_kind + " " + std::to_string(record) + " " + key;
  return section + " " + key;
}

bool Setting::names_current(const std::string& text) const {
  // holds is for values that can be written in several ways; without it the text must match what
  // show gives, apart from blanks and case.
  return holds ? holds(text) : loose(text) == loose(show());
}

std::string trim(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

std::string loose(const std::string& s) {
  std::string out;
  // The unsigned char matters: isspace and tolower are undefined for negative values other than
  // EOF, which a plain char above 127 may be.
  for (unsigned char c : s)
    if (!std::isspace(c)) out += static_cast<char>(std::tolower(c));
  return out;
}

namespace {

std::string with_unit(const std::string& value, const std::string& unit) {
  return unit.empty() ? value : value + " " + unit;
}

// The text without its unit, when it ends in it (any case, any blanks).
std::string strip_unit(const std::string& text, const std::string& unit) {
  std::string t = loose(text);
  const std::string u = loose(unit);
  // "1500 msecs" becomes "1500msecs", then "1500". A text that is only the unit keeps it, and so
  // fails as a number instead of turning empty.
  if (!u.empty() && t.size() > u.size() && t.compare(t.size() - u.size(), u.size(), u) == 0)
    t.resize(t.size() - u.size());
  return t;
}

}  // namespace

std::string list_texts(const ValueList& list, const std::string& unit, const std::function<bool(int)>& allowed) {
  std::string out;
  for (int i = 0; i < list.count(); ++i) {
    if (allowed && !allowed(i)) continue;
    if (!out.empty()) out += ", ";
    out += trim(list.text(i));
  }
  return with_unit(out, unit);
}

Setting list_setting(std::string section, std::string key, std::string label, Who who, std::int16_t* field,
                     ValueList list, std::string unit, std::function<bool(int)> allowed) {
  Setting s{std::move(section), std::move(key), std::move(label), who};
  // A stored index outside the list is shown without the unit, as its text is no entry.
  s.show = [=] { return with_unit(trim(list.text(*field)), list.holds(*field) ? unit : ""); };
  s.set = [=](const std::string& text, std::string& why) {
    const std::string t = strip_unit(text, unit);
    for (int i = 0; i < list.count(); ++i) {
      if (allowed && !allowed(i)) continue;
      // The first allowed entry that matches wins, and its index is stored, not the number it
      // shows.
      if (loose(list.text(i)) == t) {
        *field = static_cast<std::int16_t>(i);
        return true;
      }
    }
    why = list_texts(list, unit, allowed);
    return false;
  };
  s.valid = [=](std::string& why) {
    if (list.holds(*field) && (!allowed || allowed(*field))) return true;
    why = list_texts(list, unit, allowed);
    return false;
  };
  return s;
}

namespace {

template <class T>
bool parse(const std::string& text, const std::string& unit, T& value) {
  const std::string t = strip_unit(text, unit);
  if (t.empty()) return false;
  const char* first = t.data();
  // from_chars takes no leading plus sign, so it is stepped over here.
  if (*first == '+') ++first;
  const auto [end, ec] = std::from_chars(first, t.data() + t.size(), value);
  // The end check refuses trailing characters such as "12x"; a number too large for the type comes
  // back as an error in ec.
  return ec == std::errc() && end == t.data() + t.size();
}

}  // namespace

bool parse_number(const std::string& text, const std::string& unit, double& value) {
  // from_chars also reads "inf" and "nan" into a double, hence the finite test.
  return parse(text, unit, value) && std::isfinite(value);
}

bool parse_whole(const std::string& text, const std::string& unit, long& value) { return parse(text, unit, value); }

// An empty text counts as none, like "-". digits is overwritten even when the result is false, so
// callers use it only after true.
bool code_digits(const std::string& text, std::size_t max, std::string& digits) {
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
  // With decimals = 1, 5.04 is first tried as "5.0", which reads back as another number, then as
  // "5.04", which matches. The 17 significant digits after the loop are enough for any finite
  // double.
  for (int d = decimals; d < 17; ++d) {
    std::snprintf(buf, sizeof buf, "%.*f", d, v);
    if (std::strtod(buf, nullptr) == v) return buf;
  }
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

Setting number_setting(std::string section, std::string key, std::string label, Who who, std::int16_t* field,
                       int lo, std::function<int()> hi, std::string unit) {
  Setting s{std::move(section), std::move(key), std::move(label), who};
  auto range = [=] { return with_unit(std::to_string(lo) + " to " + std::to_string(hi()), unit); };
  s.show = [=] { return with_unit(std::to_string(*field), unit); };
  s.set = [=](const std::string& text, std::string& why) {
    long v = 0;
    // The range is tested while v is still a long: narrowed first, 65537 would wrap to 1 and pass.
    // hi() must itself fit the 16-bit field.
    if (!parse_whole(text, unit, v) || v < lo || v > hi()) {
      why = range();
      return false;
    }
    *field = static_cast<std::int16_t>(v);
    return true;
  };
  s.valid = [=](std::string& why) {
    if (*field >= lo && *field <= hi()) return true;
    why = range();
    return false;
  };
  // Compares numbers, not texts, so "+5" and "005" both name a stored 5.
  s.holds = [=](const std::string& text) {
    long v = 0;
    return parse_whole(text, unit, v) && v == *field;
  };
  return s;
}

}  // namespace k52
