#include "k52/yaml_io.h"

#include <yaml-cpp/depthguard.h>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/yaml.h>

#include <cctype>
#include <cstring>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>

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

bool same_record(const SettingRef& a, const SettingRef& b) {
  return a.section() == b.section() && a.record() == b.record();
}

std::string where(const YAML::Node& n) {
  const YAML::Mark m = n.Mark();
  return m.line >= 0 ? "line " + std::to_string(m.line + 1) + ": " : "";
}

// Where the second document starts: its "---" line (the first one when
// the first document has none), else its first node.
std::string second_document(const std::string& text, const YAML::Node& second) {
  std::vector<int> markers;
  bool content_first = false;
  int line = 1;
  for (std::size_t at = 0; at < text.size(); ++line) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string l = text.substr(at, end - at);
    while (!l.empty() && std::isspace(static_cast<unsigned char>(l.back()))) l.pop_back();
    const bool marker =
        l.compare(0, 3, "---") == 0 && (l.size() == 3 || std::isspace(static_cast<unsigned char>(l[3])));
    if (marker)
      markers.push_back(line);
    else if (markers.empty() && !l.empty() && l[0] != '#' && l[0] != '%')
      content_first = true;
    at = end + 1;
  }
  const std::size_t k = content_first ? 0 : 1;
  if (markers.size() > k) return "line " + std::to_string(markers[k]) + ": ";
  return where(second);
}

bool all_of(std::string_view t, const char* chars) {
  return !t.empty() && t.find_first_not_of(chars) == std::string_view::npos;
}

constexpr const char* DIGITS = "0123456789";

// A whole number after 0x, 0o or 0b, in its digits (and _).
bool based_digits(std::string_view t) {
  if (t.size() < 3 || t[0] != '0') return false;
  const std::string_view rest = t.substr(2);
  switch (t[1]) {
    case 'x':
      return all_of(rest, "0123456789abcdefABCDEF_");
    case 'o':
      return all_of(rest, "01234567_");
    case 'b':
      return all_of(rest, "01_");
  }
  return false;
}

// A number to some YAML reader: whole numbers in any base and with _ or
// sexagesimal colons (1:30), decimals with an exponent (1E3), infinity and
// not-a-number. Wider than any one reader: a text quoted once too often
// still reads as the same text.
bool number_like(std::string_view t) {
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.remove_prefix(1);
  if (t == ".inf" || t == ".Inf" || t == ".INF" || t == ".nan" || t == ".NaN" || t == ".NAN") return true;
  if (based_digits(t)) return true;
  std::size_t i = 0;
  bool digit = false;
  for (; i < t.size() && std::strchr("0123456789_.:", t[i]); ++i)
    digit = digit || std::isdigit(static_cast<unsigned char>(t[i]));
  if (!digit) return false;
  if (i == t.size()) return true;
  if (t[i] != 'e' && t[i] != 'E') return false;
  if (++i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  return all_of(t.substr(i), DIGITS);
}

// A plain scalar that some YAML reader takes for something other than a
// text: YAML 1.1 (PyYAML, yq) reads 0123 as 83, 1:30 as 90, 1_000 as 1000,
// yes and off as truth values, 2026-01-02 as a date, = and << as keys of
// their own; YAML 1.2 (ruamel.yaml, yaml-cpp) 1E3 as 1000.0, 0o17 as 15.
// Quoted, every reader sees the text.
bool reads_as_other(const std::string& v) {
  static const char* const words[] = {"y", "n", "yes", "no", "on", "off", "true", "false", "null", "~", "", "<<", "="};
  const std::string lower = [&] {
    std::string l = v;
    for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return l;
  }();
  for (const char* w : words)
    if (lower == w) return true;
  const bool date = v.size() >= 8 && all_of(std::string_view(v).substr(0, 4), DIGITS) && v[4] == '-';
  return date || number_like(v);
}

// A whole number written in another base than ten ("0x1", "0o17", "0b101"):
// readers disagree on such texts, so apply takes none.
bool other_base(const std::string& v) {
  std::string_view t = v;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.remove_prefix(1);
  return based_digits(t);
}

// A record's number as show writes it: decimal digits, no leading zero (a
// YAML 1.1 reader takes 012 for 10).
bool record_number(const std::string& v, int& n) {
  if (v.empty() || v.size() > 6 || v[0] == '0' || !all_of(v, DIGITS)) return false;
  n = std::stoi(v);
  return true;
}

// A tag apply takes: none, the plain "!" of a quoted text, or !!str.
bool plain_tag(const std::string& tag) { return tag == "?" || tag == "!" || tag == "tag:yaml.org,2002:str"; }

std::string tag_text(const std::string& tag) {
  const std::string standard = "tag:yaml.org,2002:";
  return tag.compare(0, standard.size(), standard) == 0 ? "!!" + tag.substr(standard.size()) : tag;
}

// The key `key` of the mapping n and its value, or an undefined key when n
// has none (indexing a mapping without the key gives a node that throws
// when asked anything).
std::pair<YAML::Node, YAML::Node> member(const YAML::Node& n, const std::string& key) {
  if (n.IsMap())
    for (const auto& kv : n)
      if (kv.first.IsScalar() && kv.first.Scalar() == key) return {kv.first, kv.second};
  return {YAML::Node(YAML::NodeType::Undefined), YAML::Node(YAML::NodeType::Undefined)};
}

// What the document may not hold anywhere: a key twice in one mapping, a
// key that is no text, a tag, a number in another base. An empty value
// (nothing, ~ or null) carries no tag.
void check_nodes(const YAML::Node& n, std::vector<std::string>& errors) {
  if (n.IsNull()) return;
  if (!plain_tag(n.Tag())) {
    errors.push_back(where(n) + "the tag " + tag_text(n.Tag()) +
                     " means nothing to k52: write the value plainly (in quotes for a text)");
    return;
  }
  if (n.IsScalar() && n.Tag() == "?" && other_base(n.Scalar())) {
    errors.push_back(where(n) + n.Scalar() + " is a number in another base than ten: write it in decimal digits");
    return;
  }
  if (n.IsSequence())
    for (const YAML::Node& item : n) check_nodes(item, errors);
  if (!n.IsMap()) return;
  std::set<std::string> keys;
  for (const auto& kv : n) {
    if (!kv.first.IsScalar()) {
      errors.push_back(where(kv.first) + "a key must be a plain name");
      continue;
    }
    if (!keys.insert(kv.first.Scalar()).second)
      errors.push_back(where(kv.first) + kv.first.Scalar() + ": given twice in one mapping");
    check_nodes(kv.first, errors);
    check_nodes(kv.second, errors);
  }
}

// What the events of a text show before it is built into documents: where
// the first alias (*name) is, if any (no file k52 writes has one, and
// aliases of aliases make a few lines stand for more values than a machine
// holds), and where the reader comes to a stop. A comma outside [ ] and { }
// gives yaml-cpp an empty document that reads nothing, again and again: a
// document that starts where the one before it did.
class FirstEvents : public YAML::EventHandler {
 public:
  std::optional<YAML::Mark> alias, stuck;
  bool stop() const { return alias || stuck; }
  void OnAlias(const YAML::Mark& mark, YAML::anchor_t) override {
    if (!alias) alias = mark;
  }
  void OnDocumentStart(const YAML::Mark& mark) override {
    if (started_ && started_->pos == mark.pos) stuck = mark;
    started_ = mark;
  }
  void OnDocumentEnd() override {}
  void OnNull(const YAML::Mark&, YAML::anchor_t) override {}
  void OnScalar(const YAML::Mark&, const std::string&, YAML::anchor_t, const std::string&) override {}
  void OnSequenceStart(const YAML::Mark&, const std::string&, YAML::anchor_t, YAML::EmitterStyle::value) override {}
  void OnSequenceEnd() override {}
  void OnMapStart(const YAML::Mark&, const std::string&, YAML::anchor_t, YAML::EmitterStyle::value) override {}
  void OnMapEnd() override {}

 private:
  std::optional<YAML::Mark> started_;
};

// The format key at the top: a file of another format would be misread.
constexpr const char* FORMAT_KEY = "k52";
constexpr const char* FORMAT = "1";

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
  e << YAML::BeginMap << YAML::Key << FORMAT_KEY << YAML::Value << 1 << YAML::Comment("the format of this file");
  std::size_t i = 0;
  while (i < settings.size()) {
    const std::string section = settings[i]->section();
    const bool records = settings[i]->record() != 0;
    e << YAML::Key << section << YAML::Value << (records ? YAML::BeginSeq : YAML::BeginMap);
    while (i < settings.size() && settings[i]->section() == section) {
      if (records)
        e << YAML::BeginMap << YAML::Key << settings[i]->record_kind() << YAML::Value << settings[i]->record();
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

bool read_yaml(const std::string& text, const std::vector<SettingRef>& settings,
               std::map<std::size_t, std::string>& values, std::vector<std::string>& errors) {
  const std::size_t before = errors.size();
  std::vector<YAML::Node> docs;
  try {
    std::istringstream in(text);
    YAML::Parser parser(in);
    FirstEvents first;
    while (!first.stop() && parser.HandleNextDocument(first)) {
    }
    if (first.stuck) {
      errors.push_back("not YAML: line " + std::to_string(first.stuck->line + 1) + ", column " +
                       std::to_string(first.stuck->column + 1) + ": a comma outside [ ] and { }");
      return false;
    }
    if (first.alias) {
      errors.push_back("line " + std::to_string(first.alias->line + 1) +
                       ": an alias (*name) stands for a value given elsewhere: k52 takes none, write the value itself");
      return false;
    }
    docs = YAML::LoadAll(text);
  } catch (const YAML::DeepRecursion& ex) {
    // The reader's own words for it are "bad file".
    errors.push_back("line " + std::to_string(ex.mark.line + 1) +
                     ": nested deeper than k52 reads (a settings file is a few levels deep)");
    return false;
  } catch (const YAML::Exception& ex) {
    errors.push_back("not YAML: line " + std::to_string(ex.mark.line + 1) + ", column " +
                     std::to_string(ex.mark.column + 1) + ": " + ex.msg);
    return false;
  }
  if (docs.size() > 1) {
    errors.push_back(second_document(text, docs[1]) + "a second YAML document: a settings file holds one");
    return false;
  }
  if (docs.empty() || docs[0].IsNull()) return true;  // an empty document changes nothing
  const YAML::Node& doc = docs[0];
  if (!doc.IsMap()) {
    errors.push_back(where(doc) + "the document must be a mapping of sections (hardware:, scan:, ...)");
    return false;
  }
  check_nodes(doc, errors);
  if (errors.size() != before) return false;
  if (const auto [key, format] = member(doc, FORMAT_KEY); key.IsDefined()) {
    if (format.IsNull()) {
      errors.push_back(where(key) + FORMAT_KEY + ": has no value: it names the format, " + FORMAT_KEY + ": " + FORMAT);
      return false;
    }
    if (!format.IsScalar() || format.Scalar() != FORMAT) {
      errors.push_back(where(format) + FORMAT_KEY + ": " + (format.IsScalar() ? format.Scalar() : "?") +
                       " is a format this k52 does not know (it reads " + FORMAT_KEY + ": " + FORMAT + ")");
      return false;
    }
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
    if (v.IsNull()) {
      errors.push_back(where(k) + settings[found->second].name() + ": has no value (\"\" for an empty text)");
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
    if (name == FORMAT_KEY) continue;
    const auto s = index.find(name);
    if (s == index.end()) {
      errors.push_back(where(section.first) + "unknown section " + name);
      continue;
    }
    const YAML::Node& body = section.second;
    const auto kind = kinds.find(name);
    if (body.IsNull()) {
      errors.push_back(where(section.first) + name + ": is empty: give its settings under it, or leave it out");
      continue;
    }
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
      const YAML::Node number = member(item, kind->second).second;
      int n = 0;
      if (!number.IsScalar()) {
        errors.push_back(where(item) + name + ": each entry needs " + kind->second + ": <number>");
        continue;
      }
      if (!record_number(number.Scalar(), n)) {
        errors.push_back(where(number) + kind->second + ": " + number.Scalar() + " is no " + kind->second +
                         " number (decimal digits, no leading zero)");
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

}  // namespace k52
