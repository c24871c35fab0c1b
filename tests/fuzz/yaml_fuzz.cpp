// Any bytes as a settings file for k52 apply: the reader must say what is
// wrong with them, never throw or end k52, and what it takes must go onto
// the default image as apply puts it there. Every value it takes belongs
// to a setting of the list.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "image/image.h"
#include "k52/apply.h"
#include "k52/yaml_io.h"
#include "objects/objects.h"
#include "objects/reset.h"
#include "objects/setting.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  reset_model_state();
  format(eeprom_data);
  extract(eeprom_data);
  const std::vector<SettingRef> all = all_settings();
  std::map<std::size_t, std::string> values;
  std::vector<std::string> errors;
  const bool ok = k52::read_yaml(std::string(reinterpret_cast<const char*>(data), size), all, values, errors);
  if (ok != errors.empty()) std::abort();
  for (const auto& [i, value] : values)
    if (i >= all.size()) std::abort();
  if (ok) k52::apply_values(all, values, true, errors);
  return 0;
}
