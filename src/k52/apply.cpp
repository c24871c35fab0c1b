#include "k52/apply.h"

#include "k52/session.h"
#include "platform/system.h"

namespace k52 {

void apply_values(const std::vector<SettingRef>& all, const std::map<std::size_t, std::string>& values,
                  bool manufacturer, std::vector<std::string>& problems) {
  // What the base holds already, asked before anything changes.
  std::map<std::size_t, bool> as_base;
  for (const auto& [i, value] : values) as_base[i] = all[i].holds(value);
  std::vector<bool> was_valid(all.size());
  std::string why;
  for (std::size_t i = 0; i < all.size(); ++i) was_valid[i] = !all[i].present() || all[i].valid(why);
  for (const auto& [i, value] : values) {
    const SettingRef& s = all[i];
    // Unchanged: nothing to do, also for a channel the groups no longer hold.
    if (s.holds(value)) continue;
    if (!s.present()) {
      problems.push_back(s.name() + (s.record()
                                         ? ": " + s.record_kind() + " " + std::to_string(s.record()) +
                                               " is outside the groups (give a group more channels first)"
                                         : ": belongs to the other signalling form (the option subcpu decides)"));
      continue;
    }
    const bool may = s.who() == Who::DEALER || (s.who() == Who::MANUFACTURER && manufacturer);
    if (!may) {
      // As the base had it: what a band change reset stays reset, as on the page.
      if (as_base[i]) continue;
      if (s.who() == Who::MANUFACTURER) {
        problems.push_back(s.name() + ": \"" + value + "\": only the manufacturer may change it (--manufacturer)");
        continue;
      }
    }
    if (!s.set(value, why)) problems.push_back(s.name() + ": \"" + value + "\" is not allowed; allowed: " + why);
  }
  // A home channel past the channels of the groups, and the like.
  for (std::size_t i = 0; i < all.size(); ++i)
    if (was_valid[i] && all[i].present() && !all[i].valid(why))
      problems.push_back(all[i].name() + ": " + all[i].text() + " no longer fits; allowed: " + why);
}

bool output_is_text_input(const std::string& out, const std::string& input, const char* what) {
  if (out == STDIO_NAME || input == STDIO_NAME || !platform::same_file(out, input)) return false;
  error("not writing " + out + ": it is the " + what + " read, which the data file would replace (give another -o)");
  error("nothing written");
  return true;
}

namespace {

// A line with its numbers and quoted texts left out: the lines of one kind
// differ in those only.
std::string kind_of(const std::string& text) {
  std::string kind;
  bool quoted = false;
  for (const char c : text) {
    if (c == '"') {
      quoted = !quoted;
      if (quoted) kind += "\"\"";
      continue;
    }
    if (quoted) continue;
    if (c >= '0' && c <= '9') {
      if (kind.empty() || kind.back() != '#') kind += '#';
    } else {
      kind += c;
    }
  }
  return kind;
}

constexpr std::size_t SAID_OF_A_KIND = 20;

}  // namespace

void Messages::say(const std::string& text) {
  Kind& k = kinds_[kind_of(text)];
  if (k.said < SAID_OF_A_KIND) {
    ++k.said;
    error(origin_ + ": " + text);
    return;
  }
  if (k.unsaid++ == 0) {
    k.first_unsaid = text;
    order_.push_back(kind_of(text));
  }
}

void Messages::finish() {
  for (const std::string& name : order_) {
    const Kind& k = kinds_[name];
    error(origin_ + ": " + std::to_string(k.unsaid) + (k.unsaid == 1 ? " more line" : " more lines") +
          " of this kind not shown, the first: " + k.first_unsaid);
  }
  order_.clear();
  kinds_.clear();
}

int write_result(const std::string& out, const std::string& origin, const std::vector<std::string>& problems) {
  if (!problems.empty()) {
    Messages said(shown_input(origin));
    for (const std::string& p : problems) said.say(p);
    said.finish();
    error("nothing written");
    return EXIT_FAILED;
  }
  if (std::string err = save(out); !err.empty()) {
    error("cannot write " + shown_output(out) + ": " + err);
    return EXIT_FAILED;
  }
  return EXIT_OK;
}

}  // namespace k52
