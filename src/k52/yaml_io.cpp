#include "k52/yaml_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <yaml-cpp/yaml.h>

namespace k52 {

namespace {

// The page's label with each run of blanks as one ("DTMF  1" lines up on
// its page; here it reads "DTMF 1").
std::string single_blanks(const char* label) {
  std::string out;
  for (const char* c = label; *c; ++c)
    if (!(*c == ' ' && c[1] == ' ')) out += *c;
  return out;
}

bool same_record(const SettingRef& a, const SettingRef& b) { return a.section() == b.section() && a.record() == b.record(); }

std::string where(const YAML::Node& n) {
  const YAML::Mark m = n.Mark();
  return m.line >= 0 ? "line " + std::to_string(m.line + 1) + ": " : "";
}

// Texts that YAML 1.1 readers take for a truth value or nothing ("On",
// "No"): quoted, so every reader sees the text.
bool reads_as_other(const std::string& v) {
  static const char* const words[] = {"y", "n", "yes", "no", "on", "off", "true", "false", "null", "~", ""};
  for (const char* w : words)
    if (loose(v) == w) return true;
  return false;
}

}  // namespace

void write_yaml(std::ostream& out, const std::vector<SettingRef>& all, const std::string& origin) {
  std::vector<const SettingRef*> settings;
  for (const SettingRef& s : all)
    if (s.present()) settings.push_back(&s);
  // A file name with a line break must not end the comment.
  std::string name = origin;
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  YAML::Emitter e;
  e << YAML::Comment("KR-52 settings of " + name + ", as k52 show gives them") << YAML::Newline;
  e << YAML::BeginMap;
  std::size_t i = 0;
  while (i < settings.size()) {
    const std::string section = settings[i]->section();
    const bool records = settings[i]->record() != 0;
    e << YAML::Key << section << YAML::Value << (records ? YAML::BeginSeq : YAML::BeginMap);
    while (i < settings.size() && settings[i]->section() == section) {
      if (records) e << YAML::BeginMap << YAML::Key << settings[i]->record_kind() << YAML::Value << settings[i]->record();
      const std::size_t first = i;
      for (; i < settings.size() && same_record(*settings[i], *settings[first]); ++i) {
        const std::string v = settings[i]->text();
        e << YAML::Key << settings[i]->key() << YAML::Value;
        if (reads_as_other(v)) e << YAML::DoubleQuoted;
        e << v;
        const std::string label = single_blanks(settings[i]->label());
        if (!label.empty()) e << YAML::Comment(label);
      }
      if (records) e << YAML::EndMap;
    }
    e << (records ? YAML::EndSeq : YAML::EndMap);
  }
  e << YAML::EndMap;
  out << e.c_str() << "\n";
}

bool read_yaml(const std::string& text, const std::vector<SettingRef>& settings, std::map<std::size_t, std::string>& values,
               std::vector<std::string>& errors) {
  const std::size_t before = errors.size();
  YAML::Node doc;
  try {
    doc = YAML::Load(text);
  } catch (const YAML::Exception& ex) {
    errors.push_back("not YAML: line " + std::to_string(ex.mark.line + 1) + ", column " +
                     std::to_string(ex.mark.column + 1) + ": " + ex.msg);
    return false;
  }
  if (doc.IsNull()) return true;  // an empty document changes nothing
  if (!doc.IsMap()) {
    errors.push_back(where(doc) + "the document must be a mapping of sections (hardware:, scan:, ...)");
    return false;
  }
  // Settings by section, record and key.
  std::map<std::string, std::map<int, std::map<std::string, std::size_t>>> index;
  std::map<std::string, std::string> kinds;
  for (std::size_t i = 0; i < settings.size(); ++i) {
    index[settings[i].section()][settings[i].record()][settings[i].key()] = i;
    if (settings[i].record()) kinds[settings[i].section()] = settings[i].record_kind();
  }
  auto take = [&](const std::map<std::string, std::size_t>& keys, const YAML::Node& k, const YAML::Node& v,
                  const std::string& prefix) {
    const std::string key = k.IsScalar() ? k.Scalar() : "?";
    const auto found = keys.find(key);
    if (found == keys.end()) {
      errors.push_back(where(k) + "unknown key " + prefix + key);
      return;
    }
    if (!v.IsScalar()) {
      errors.push_back(where(k) + settings[found->second].name() + ": the value must be a single text or number");
      return;
    }
    if (!values.emplace(found->second, v.Scalar()).second)
      errors.push_back(where(k) + settings[found->second].name() + ": given twice");
  };
  for (const auto& section : doc) {
    const std::string name = section.first.IsScalar() ? section.first.Scalar() : "?";
    const auto s = index.find(name);
    if (s == index.end()) {
      errors.push_back(where(section.first) + "unknown section " + name);
      continue;
    }
    const YAML::Node& body = section.second;
    if (body.IsNull()) continue;
    const auto kind = kinds.find(name);
    if (kind == kinds.end()) {
      if (!body.IsMap()) {
        errors.push_back(where(section.first) + name + ": must be a mapping of keys and values");
        continue;
      }
      for (const auto& kv : body) take(s->second[0], kv.first, kv.second, name + ".");
      continue;
    }
    if (!body.IsSequence()) {
      errors.push_back(where(section.first) + name + ": must be a list of entries that each start with " +
                       kind->second + ": <number>");
      continue;
    }
    for (const YAML::Node& item : body) {
      const YAML::Node number = item.IsMap() ? item[kind->second] : YAML::Node();
      int n = 0;
      if (!number.IsScalar() || !YAML::convert<int>::decode(number, n)) {
        errors.push_back(where(item) + name + ": each entry needs " + kind->second + ": <number>");
        continue;
      }
      const auto rec = s->second.find(n);
      if (n == 0 || rec == s->second.end()) {
        errors.push_back(where(item) + kind->second + " " + std::to_string(n) + ": there is no such " + kind->second);
        continue;
      }
      for (const auto& kv : item)
        if (!(kv.first.IsScalar() && kv.first.Scalar() == kind->second))
          take(rec->second, kv.first, kv.second, kind->second + " " + std::to_string(n) + " ");
    }
  }
  return errors.size() == before;
}

std::string read_text(const std::string& path, std::size_t limit, std::string& text) {
  std::FILE* f = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
  if (!f) return std::strerror(errno);
  text.clear();
  char buf[65536];
  std::size_t n;
  std::string why;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    text.append(buf, n);
    if (text.size() > limit) {
      why = "larger than " + std::to_string(limit / (1024 * 1024)) + " MiB: not a settings file";
      break;
    }
  }
  if (why.empty() && std::ferror(f)) why = std::strerror(errno);
  if (f != stdin) std::fclose(f);
  return why;
}

}  // namespace k52
