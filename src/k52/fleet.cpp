#include "k52/fleet.h"

#include "files/names.h"
#include "image/image.h"
#include "image/option.h"
#include "k52/apply.h"
#include "k52/link.h"
#include "k52/session.h"
#include "k52/yaml_io.h"
#include "objects/objects.h"
#include "objects/setting.h"
#include "platform/system.h"

namespace k52 {

namespace {

constexpr std::size_t TEMPLATE_LIMIT = 4u << 20;  // a settings file is a few kilobytes

bool is_serial(const SettingRef& s) { return std::string_view(s.section()) == "marketing" && std::string_view(s.key()) == "serial"; }

// A template gives this setting to the radios.
bool taken(const SettingRef& s, bool manufacturer) {
  if (is_serial(s)) return false;
  return s.who() == Who::DEALER || (manufacturer && s.who() == Who::MANUFACTURER);
}

bool data_file_name(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".k52";
}

}  // namespace

bool read_template(const std::string& path, bool manufacturer, Template& t, std::vector<std::string>& problems) {
  t = Template();
  const std::vector<SettingRef> all = all_settings();
  std::map<std::size_t, std::string> values;
  if (path == "-") {
    problems.push_back("a template cannot come from standard input: the operator's answers do");
    return false;
  }
  if (data_file_name(path)) {
    t.path = find_data_file(path.c_str());
    if (!t.path.empty() && !platform::is_absolute_path(t.path)) t.path = platform::current_dir() + "/" + t.path;
    DataFileBytes bytes;
    if (std::string why = load(path, bytes); !why.empty()) {
      problems.push_back(why);
      return false;
    }
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i].present()) values[i] = all[i].text();
  } else {
    t.path = path;
    if (!path.empty() && !platform::is_absolute_path(path) && path != "-") t.path = platform::current_dir() + "/" + path;
    std::string text;
    if (std::string why = read_text(path, TEMPLATE_LIMIT, text); !why.empty()) {
      problems.push_back(why);
      return false;
    }
    if (!read_yaml(text, all, values, problems)) return false;
  }
  for (const auto& [i, value] : values) {
    if (taken(all[i], manufacturer)) t.values[i] = value;
    else if (all[i].who() == Who::MANUFACTURER && !is_serial(all[i])) ++t.manufacturers;
  }
  return true;
}

std::vector<std::string> merge_template(const Template& t, const radiolink::UploadResult& radio, bool manufacturer) {
  take_upload(radio);
  const SettingRef band = setting("hardware", "band");
  const std::string band_before = band.text();
  const int memory_before = mem_size;
  std::vector<std::string> problems;
  apply_values(all_settings(), t.values, manufacturer, problems);
  // What the radio is made of stays: a template for another band or memory
  // size does not fit it.
  if (band.text() != band_before)
    problems.push_back("the template is for the band " + band.text() + ", the radio is " + band_before);
  if (mem_size != memory_before)
    problems.push_back(std::string("the template has ") + (mem_size ? "2048" : "1024") + " bytes of memory, the radio " +
                       (memory_before ? "2048" : "1024"));
  if (problems.empty()) format(eeprom_data);
  return problems;
}

std::string serial_number() { return setting("marketing", "serial").text(); }

}  // namespace k52
