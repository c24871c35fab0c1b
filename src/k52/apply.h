// Values by setting put onto the objects, as apply and import-channels do.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "objects/setting.h"

namespace k52 {

// Sets each value on its setting, in the order of the list (a band or
// memory size change resets what follows). A value the setting holds
// already changes nothing, so the objects keep it bit for bit. Each refusal
// adds a line to problems (the setting, the value, what is allowed); so
// does a setting the changes left outside what it can take. Without
// `manufacturer` the manufacturer's settings stay as they are.
void apply_values(const std::vector<SettingRef>& all, const std::map<std::size_t, std::string>& values,
                  bool manufacturer, std::vector<std::string>& problems);

// The output `out` is the text file `input` the command reads (after links,
// the same file), whose words a data file would replace: said, and true.
// No option overrides it; the data file given as the base may be the output.
bool output_is_text_input(const std::string& out, const std::string& input, const char* what);

// Messages after `origin`: on standard error, where a file of many rows
// could give one line for each. Lines of one kind (they differ only in
// their numbers and quoted texts) are said twenty times; the rest are
// counted, and finish() gives the count of each kind.
class Messages {
 public:
  explicit Messages(std::string origin) : origin_(std::move(origin)) {}
  void say(const std::string& text);
  void finish();

 private:
  struct Kind {
    std::size_t said = 0, unsaid = 0;
    std::string first_unsaid;
  };
  std::string origin_;
  std::map<std::string, Kind> kinds_;
  std::vector<std::string> order_;  // the kinds with lines unsaid, as they came
};

// With no problems: packs the objects and writes the data file `out`;
// else says each problem (after `origin`: ) and writes nothing. The exit status.
int write_result(const std::string& out, const std::string& origin, const std::vector<std::string>& problems);

}  // namespace k52
