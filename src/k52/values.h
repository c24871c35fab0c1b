// Builders for the kinds of setting: an entry of a value list, a whole
// number within bounds, a decimal number of MHz. Each gives the show, set
// and valid of a Setting over one field of an object.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "k52/settings.h"
#include "image/values.h"

namespace k52 {

// The entry of a list, shown as the page shows it with its unit ("1500
// msecs"); read back with or without the unit. `allowed` narrows the list
// (the spacing pairs of the band); none: every entry.
Setting list_setting(std::string section, std::string key, std::string label, Who who, std::int16_t* field,
                     ValueList list, std::string unit = "", std::function<bool(int)> allowed = nullptr);

// A whole number from lo to hi (hi asked each time: it may follow other
// settings), shown as a plain number with its unit.
Setting number_setting(std::string section, std::string key, std::string label, Who who, std::int16_t* field,
                       int lo, std::function<int()> hi, std::string unit = "");

// Parses a decimal number with an optional unit after it ("12.80MHz",
// "12.8 mhz", "12.8"); false when the text is no such number.
bool parse_number(const std::string& text, const std::string& unit, double& value);
bool parse_whole(const std::string& text, const std::string& unit, long& value);

// The characters of the radio's DTMF digit code (0-9, A-D, * and #) in
// text, upper case; "-" alone is none. false for another character or more
// than max.
bool code_digits(const std::string& text, std::size_t max, std::string& digits);

// The shortest text that reads back as the same double, with at least
// `decimals` decimals: 5.0, 5.04, 17.25.
std::string decimal_text(double v, int decimals);

// "500, 750, 1000 msecs": the entries of a list, trimmed, with the unit once.
std::string list_texts(const ValueList& list, const std::string& unit, const std::function<bool(int)>& allowed);

}  // namespace k52
