#include "k52/fleet.h"

#include <filesystem>

#include "files/names.h"
#include "image/hardware.h"
#include "image/image.h"
#include "image/option.h"
#include "k52/apply.h"
#include "k52/link.h"
#include "k52/session.h"
#include "k52/yaml_io.h"
#include "objects/objects.h"
#include "objects/reset.h"
#include "objects/setting.h"
#include "platform/system.h"

namespace k52 {

namespace {

constexpr std::size_t TEMPLATE_LIMIT = 4u << 20;  // a settings file is a few kilobytes

bool is_serial(const SettingRef& s) {
  return std::string_view(s.section()) == "marketing" && std::string_view(s.key()) == "serial";
}

// A template gives this setting to the radios.
bool taken(const SettingRef& s, bool manufacturer) {
  // Tested before the rights, so the serial number stays out even with `manufacturer`.
  if (is_serial(s)) return false;
  return s.who() == Who::DEALER || (manufacturer && s.who() == Who::MANUFACTURER);
}

// A FIFO, a device or standard input under another name: reading it may
// wait for ever, or take the operator's answers.
bool plain_or_missing(const std::string& path) {
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::status(path, ec);
  return ec || !std::filesystem::exists(st) || std::filesystem::is_regular_file(st) ||
         std::filesystem::is_directory(st);
}

// Why a template that sets the band `to` does not go onto a radio of the
// band `radio`.
std::string band_problem(const std::string& to, const std::string& radio) {
  return "the template is for the band " + to + ", the radio is " + radio;
}

// The template on a fresh radio of each band and memory size: false, with
// the problems of every band, when it fits none.
bool fits_a_band(const Template& t, bool manufacturer, std::vector<std::string>& problems) {
  const std::vector<SettingRef> all = all_settings();
  const SettingRef band = setting("hardware", "band"), extend = setting("option", "extend_eeprom");
  std::vector<std::string> why_not;
  int tried = 0;
  for (const char* b : band_str) {
    std::vector<std::string> fewest;
    for (const char* memory : {"No", "Yes"}) {
      reset_model_state();
      std::string why;
      if (!band.set(b, why) || !extend.set(memory, why)) continue;
      ++tried;
      std::vector<std::string> p;
      apply_values(all, t.values, manufacturer, p);
      if (p.empty()) return true;
      // A template of the other band does not go onto this radio for its
      // band, whatever its frequencies would do here.
      if (band.text() != b) p = {band_problem(band.text(), b)};
      if (fewest.empty() || p.size() < fewest.size()) fewest = p;
    }
    for (const std::string& p : fewest) why_not.push_back("on a " + std::string(b) + " radio: " + p);
  }
  if (tried == 0) return true;  // no radio to try it on: each radio says for itself
  problems.push_back("the template fits no radio, of either band:");
  problems.insert(problems.end(), why_not.begin(), why_not.end());
  return false;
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
  if (!plain_or_missing(path) || platform::is_standard_input(path)) {
    problems.push_back(
        "not a plain file (a FIFO, a device or standard input): a template is read whole before any radio is");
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
    if (!path.empty() && !platform::is_absolute_path(path) && path != "-")
      t.path = platform::current_dir() + "/" + path;
    std::string text;
    if (std::string why = read_text(path, TEMPLATE_LIMIT, text); !why.empty()) {
      problems.push_back(why);
      return false;
    }
    if (!read_yaml(text, all, values, problems)) return false;
  }
  for (const auto& [i, value] : values) {
    if (taken(all[i], manufacturer))
      t.values[i] = value;
    else if (all[i].who() == Who::MANUFACTURER && !is_serial(all[i]))
      ++t.manufacturers;
  }
  return fits_a_band(t, manufacturer, problems);
}

std::vector<std::string> merge_template(const Template& t, const radiolink::UploadResult& radio, bool manufacturer) {
  take_upload(radio);
  const SettingRef band = setting("hardware", "band");
  const std::string band_before = band.text();
  const int memory_before = mem_size;
  std::vector<std::string> settings;
  apply_values(all_settings(), t.values, manufacturer, settings);
  // What the radio is made of stays: a template for another band or memory
  // size does not fit it, and that is said first, before what its settings
  // do on a radio made otherwise.
  std::vector<std::string> problems;
  if (band.text() != band_before) problems.push_back(band_problem(band.text(), band_before));
  if (mem_size != memory_before)
    problems.push_back(std::string("the template has ") + (mem_size ? "2048" : "1024") +
                       " bytes of memory, the radio " + (memory_before ? "2048" : "1024"));
  problems.insert(problems.end(), settings.begin(), settings.end());
  if (problems.empty()) format(eeprom_data);
  return problems;
}

std::string serial_number() { return setting("marketing", "serial").text(); }

}  // namespace k52
