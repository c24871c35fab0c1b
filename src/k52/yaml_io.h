// The settings as a YAML document and back: one mapping per section, the
// records of a table (channels, groups) as a list of mappings that each
// start with the record's number ("- channel: 12").
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "objects/setting.h"

namespace k52 {

// Every setting with its current text; the page's label as a comment.
void write_yaml(std::ostream& out, const std::vector<SettingRef>& all, const std::string& origin);

// The values a document gives, by position in `settings`. Each problem (bad
// YAML, unknown key, a key given twice, a value that is no text) adds one
// line to errors; false when there was any.
bool read_yaml(const std::string& text, const std::vector<SettingRef>& settings,
               std::map<std::size_t, std::string>& values, std::vector<std::string>& errors);

}  // namespace k52
