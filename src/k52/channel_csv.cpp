// export-channels and import-channels: the channel table as CSV, one row
// per channel, a column per field of the channel settings; and the generic
// CSV layout of CHIRP both ways, fitted to what this radio can hold.
#include <algorithm>
#include <map>
#include <set>

#include "channels/channel1.h"
#include "k52/apply.h"
#include "k52/chirp.h"
#include "k52/commands.h"
#include "k52/csv.h"
#include "k52/session.h"
#include "objects/rules.h"

namespace k52 {

namespace {

constexpr std::size_t CSV_LIMIT = 4u << 20;  // 102 channels take some 20 kilobytes
constexpr const char* NUMBER_COLUMN = "channel";
constexpr const char* TAG_KEY = "tag";

// The keys of a channel's settings, in their order, and where channel n's are.
std::vector<std::string> channel_keys(const std::vector<SettingRef>& all) {
  std::vector<std::string> keys;
  for (const SettingRef& s : all)
    if (s.record_kind() == "channel" && s.record() == 1) keys.push_back(s.key());
  return keys;
}

std::map<std::pair<int, std::string>, std::size_t> channel_index(const std::vector<SettingRef>& all) {
  std::map<std::pair<int, std::string>, std::size_t> at;
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].record_kind() == "channel") at[{all[i].record(), all[i].key()}] = i;
  return at;
}

std::string joined(const std::vector<std::string>& v) {
  std::string out;
  for (const std::string& s : v) out += (out.empty() ? "" : ", ") + s;
  return out;
}

// "41 to 43, 50": channel numbers in runs.
// The numbers as runs ("3, 7 to 9"); past the twentieth run only a count of
// the numbers left, so that a file of many scattered rows gets a short line.
std::string runs(const std::vector<int>& numbers) {
  constexpr std::size_t MAX_RUNS = 20;
  std::vector<std::string> parts;
  for (std::size_t i = 0; i < numbers.size();) {
    if (parts.size() == MAX_RUNS) {
      parts.push_back("and " + std::to_string(numbers.size() - i) + " more");
      break;
    }
    std::size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    parts.push_back(std::to_string(numbers[i]) + (j > i ? " to " + std::to_string(numbers[j]) : ""));
    i = j + 1;
  }
  return joined(parts);
}

std::string rows_text(std::size_t n) { return std::to_string(n) + (n == 1 ? " row" : " rows"); }

// The program's own layout: a column per key of the channel settings.
std::string own_csv(const std::vector<SettingRef>& all) {
  std::vector<std::string> header = {NUMBER_COLUMN};
  for (const std::string& k : channel_keys(all)) header.push_back(k);
  std::vector<bool> free_text(header.size());
  for (std::size_t c = 0; c < header.size(); ++c) free_text[c] = header[c] == TAG_KEY;
  std::string text = csv_record(header);
  std::vector<std::string> row;
  int at = 0;
  for (const SettingRef& s : all) {
    if (s.record_kind() != "channel" || !s.present()) continue;
    if (s.record() != at) {
      if (!row.empty()) text += csv_record(row, free_text);
      row = {std::to_string(s.record())};
      at = s.record();
    }
    row.push_back(s.text());
  }
  if (!row.empty()) text += csv_record(row, free_text);
  return text;
}

// One import: the rows of either layout turned into values of the channel
// settings, the room made for them (--grow) and the channels they leave out
// disabled (--replace). The program's own layout is taken whole or not at
// all; CHIRP's row by row, as CHIRP reads it.
class Import {
 public:
  // The rows are read from text one at a time, twice: to see the whole file
  // before anything is said of a row, and to take them.
  Import(const Args& a, const std::string& text, const CsvRow& header, std::size_t rows)
      : a_(a),
        origin_(shown_input(a.csv)),
        text_(text),
        header_line_(header.line),
        read_(rows),
        all_(all_settings()),
        index_(channel_index(all_)) {
    for (const std::string& h : header.fields) header_.push_back(trim(h));
  }

  int run() {
    chirp_ = is_chirp_header(header_);
    if (!chirp_ && looks_like_chirp_header(header_)) {
      error(origin_ + ": line " + std::to_string(header_line_) +
            ": a CHIRP header needs the columns Location and Frequency: nothing written");
      return EXIT_FAILED;
    }
    if (chirp_ ? !chirp_header() : !own_header()) return write_result(a_.out, a_.csv, problems_);
    each_row([this](const CsvRow& r) { row(r); });
    make_room();
    if (a_.replace) disable_the_rest();
    if (!chirp_) {
      if (problems_.empty()) apply_values(all_, values_, false, problems_);
      return write_result(a_.out, a_.csv, problems_);
    }
    said_.finish();
    for (const std::string& line : chirp_tally_lines(tally_)) say(line);
    const std::size_t read = read_;
    say(rows_text(read) + " read, " + std::to_string(taken_) + (taken_ == 1 ? " channel" : " channels") + " taken (" +
        std::to_string(fitted_) + " fitted), " + std::to_string(read - taken_) + " dropped");
    if (taken_ == 0) {
      error(origin_ + ": no row could be taken: nothing written");
      return EXIT_FAILED;
    }
    apply_values(all_, values_, false, problems_);
    return write_result(a_.out, a_.csv, problems_);
  }

 private:
  void say(const std::string& text) { said_.say(text); }
  std::string header_line() const { return "line " + std::to_string(header_line_); }

  // Every row after the header.
  template <typename Take>
  void each_row(Take take) const {
    CsvQuotes read_already;  // the first pass told what they hold
    CsvReader reader(text_, &read_already);
    CsvRow r;
    std::string why;
    reader.next(r, why);
    while (reader.next(r, why)) take(r);
  }

  bool own_header() {
    std::vector<std::string> known = channel_keys(all_);
    known.insert(known.begin(), NUMBER_COLUMN);
    std::set<std::string> seen;
    for (const std::string& h : header_) {
      if (std::find(known.begin(), known.end(), h) == known.end())
        problems_.push_back(header_line() + ": unknown column \"" + h + "\"; the columns are " + joined(known));
      else if (!seen.insert(h).second)
        problems_.push_back(header_line() + ": column \"" + h + "\" given twice");
    }
    if (!seen.count(NUMBER_COLUMN)) problems_.push_back(header_line() + ": the column \"channel\" is missing");
    return problems_.empty();
  }

  // Columns CHIRP does not write are named once and left alone; CHIRP
  // counts its locations from 0 in some radios, from 1 in others.
  bool chirp_header() {
    std::vector<std::string> unknown;
    std::set<std::string> seen;
    for (const std::string& h : header_) {
      const std::vector<std::string>& known = chirp_columns();
      if (std::find(known.begin(), known.end(), h) == known.end())
        unknown.push_back("\"" + h + "\"");
      else if (!seen.insert(h).second)
        say(header_line() + ": column " + h + " given twice: the first is taken");
    }
    if (!unknown.empty()) say(header_line() + ": columns CHIRP does not write, left alone: " + joined(unknown));
    const std::size_t at = std::find(header_.begin(), header_.end(), "Location") - header_.begin();
    each_row([&](const CsvRow& r) {
      if (long n = -1; at < r.fields.size() && chirp_whole(r.fields[at], n) && n == 0) shift_ = 1;
    });
    if (shift_) say("the locations start at 0: location n goes to channel n + 1");
    return true;
  }

  // A row's number, or why it has none; 0 when it is dropped.
  int number(const std::map<std::string, std::string>& cells, const std::string& where) {
    const std::string given = trim(cells.at(chirp_ ? "Location" : NUMBER_COLUMN));
    // CHIRP's radios have up to some thousand memories: those past this
    // radio's are counted, not refused one by one.
    const long most = chirp_ ? 1000000 : MAX_CHANNELS;
    long n = 0;
    if (!(chirp_ ? chirp_whole(given, n) : parse_whole(given, "", n)) || n + shift_ < 1 || n + shift_ > most) {
      refuse(where + ": " + (chirp_ ? "Location" : "channel") + " \"" + given + "\" is not one of 1 to " +
             std::to_string(channel_capacity()));
      return 0;
    }
    n += shift_;
    // CHIRP keeps the last row of a location (below); the own layout names each once.
    if (!named_.insert(static_cast<int>(n)).second && !chirp_) {
      refuse(where + ": channel " + std::to_string(n) + " given twice");
      return 0;
    }
    return static_cast<int>(n);
  }

  // The own layout refuses the file, CHIRP's drops the row (or the rows).
  void refuse(const std::string& text, const char* dropped = ": row dropped") {
    if (chirp_)
      say(text + dropped);
    else
      problems_.push_back(text);
  }

  void row(const CsvRow& row) {
    const std::string where = "line " + std::to_string(row.line);
    if (!chirp_ && row.fields.size() != header_.size()) {
      problems_.push_back(where + ": " + std::to_string(row.fields.size()) + " fields, the header has " +
                          std::to_string(header_.size()));
      return;
    }
    // CHIRP's rows may be longer than its header (older CHIRP wrote one
    // more empty field), not shorter: CHIRP drops such a row.
    if (chirp_ && row.fields.size() < header_.size()) {
      say(where + ": " + std::to_string(row.fields.size()) + (row.fields.size() == 1 ? " field" : " fields") +
          ", the header has " + std::to_string(header_.size()) + ": row dropped");
      return;
    }
    std::map<std::string, std::string> cells;
    for (std::size_t c = 0; c < header_.size(); ++c)
      cells.emplace(header_[c], c < row.fields.size() ? row.fields[c] : "");
    std::size_t beyond = 0;
    for (std::size_t c = header_.size(); c < row.fields.size(); ++c) beyond += !trim(row.fields[c]).empty();
    if (beyond)
      say(where + ": " + std::to_string(beyond) + (beyond == 1 ? " field" : " fields") + " past the header left alone");
    const int n = number(cells, where);
    if (n == 0) return;
    if (n > channel_capacity()) {
      past_memory_.push_back(n);
      return;
    }
    if (n > total_chans && !a_.grow) {
      past_groups_.push_back(n);
      return;
    }
    std::map<std::string, std::string> texts;
    if (chirp_) {
      std::vector<std::string> said;
      const bool taken = fit_chirp_row(cells, n, texts, said, tally_);
      for (const std::string& s : said) say(where + " (channel " + std::to_string(n) + "): " + s);
      if (!taken) return;
      if (const auto earlier = taken_rows_.find(n); earlier != taken_rows_.end()) {
        say(where + " (channel " + std::to_string(n) + "): Location given twice: this row replaces line " +
            std::to_string(earlier->second.first) + ", as CHIRP keeps the last");
        for (const auto& [at, i] : index_)
          if (at.first == n) values_.erase(i);
        fitted_ -= earlier->second.second;
      } else {
        ++taken_;
      }
      taken_rows_[n] = {row.line, !said.empty()};
      fitted_ += !said.empty();
    } else {
      texts = cells;
      texts.erase(NUMBER_COLUMN);
      if (texts.count(TAG_KEY)) texts[TAG_KEY] = csv_free_text(texts[TAG_KEY]);
    }
    highest_ = std::max(highest_, n);
    for (const auto& [key, value] : texts) values_[index_.at({n, key})] = value;
  }

  // One line for the rows the memory or the groups have no room for; with
  // --grow the last group with channels takes the channels up to the
  // highest row (the memory size is the bound).
  void make_room() {
    const std::string chirp_left = chirp_ ? " left out" : "";
    if (!past_memory_.empty())
      refuse(rows_text(past_memory_.size()) + " (channels " + runs(past_memory_) + ")" + chirp_left +
                 ": past the memory's " + std::to_string(channel_capacity()) + " channels" +
                 (channel_capacity() < MAX_CHANNELS ? " (102 with the option extend_eeprom)" : ""),
             "");
    if (!past_groups_.empty())
      refuse(rows_text(past_groups_.size()) + " (channels " + runs(past_groups_) + ")" + chirp_left + ": past the " +
                 std::to_string(total_chans) + " channels of the groups; make room with k52 apply (groups: count) " +
                 "or import with --grow",
             "");
    if (highest_ <= total_chans) return;
    int last = GROUPS - 1;
    while (last > 0 && channels.group_count[last] == 0) --last;
    const int count = channels.group_count[last] + highest_ - total_chans;
    for (std::size_t i = 0; i < all_.size(); ++i)
      if (std::string(all_[i].section()) == "groups" && std::string(all_[i].key()) == "count" &&
          all_[i].record() == last + 1)
        values_[i] = std::to_string(count);
    say("group " + std::to_string(last + 1) + " grows to " + std::to_string(count) + " channels to hold channels " +
        std::to_string(total_chans + 1) + " to " + std::to_string(highest_));
    grown_to_ = highest_;
  }

  // Channel 1 is always in use: a CSV that does not name it leaves it.
  void disable_the_rest() {
    const int total = std::max<int>(total_chans, grown_to_);
    for (int n = 1; n <= total; ++n) {
      if (named_.count(n)) continue;
      if (n == 1) {
        say("channel 1 is not in the CSV: it stays as it is (channel 1 is always in use)");
        continue;
      }
      values_[index_.at({n, "enabled"})] = "no";
    }
  }

  const Args& a_;
  const std::string origin_;
  Messages said_{origin_};
  const std::string& text_;
  const int header_line_;
  const std::size_t read_;  // rows after the header
  const std::vector<SettingRef> all_;
  const std::map<std::pair<int, std::string>, std::size_t> index_;
  std::vector<std::string> header_;
  bool chirp_ = false;
  int shift_ = 0;
  std::set<int> named_;
  std::vector<int> past_memory_, past_groups_;
  int highest_ = 0, grown_to_ = 0;
  std::size_t taken_ = 0, fitted_ = 0;
  std::map<int, std::pair<int, bool>> taken_rows_;  // CHIRP's: by channel, the line and whether it was fitted
  ChirpTally tally_;
  std::map<std::size_t, std::string> values_;
  std::vector<std::string> problems_;
};

}  // namespace

int cmd_export_channels(const Args& a) {
  DataFileBytes bytes;
  if (!load_or_say(a.file, bytes)) return EXIT_FAILED;
  return put_text(a, a.format == "chirp" ? chirp_csv() : own_csv(all_settings()));
}

int cmd_import_channels(const Args& a) {
  if (output_is_text_input(a.out, a.csv, "CSV file")) return EXIT_FAILED;
  std::string text;
  std::string why = read_text(a.csv, CSV_LIMIT, text);
  // The whole text is CSV before a row is taken; only the header is kept.
  // Quotes are read where they fall as CHIRP's reader takes them; the
  // program's own layout must have them where they belong.
  CsvQuotes quotes;
  CsvRow header, row;
  std::size_t rows = 0;
  if (why.empty()) {
    CsvReader reader(text, &quotes);
    if (!reader.next(header, why) && why.empty()) why = "no header line";
    while (why.empty() && reader.next(row, why)) ++rows;
  }
  if (why.empty() && !quotes.first.empty()) {
    std::vector<std::string> names;
    for (const std::string& h : header.fields) names.push_back(trim(h));
    if (!is_chirp_header(names)) why = quotes.first;
  }
  if (!why.empty()) {
    error(shown_input(a.csv) + ": " + why);
    error("nothing written");
    return EXIT_FAILED;
  }
  DataFileBytes bytes;
  if (!load_or_say(a.file, bytes)) return EXIT_FAILED;
  if (!quotes.left_open.empty())
    error(shown_input(a.csv) + ": " + quotes.left_open + ": the rest of the file is its field, as CHIRP reads it");
  return Import(a, text, header, rows).run();
}

}  // namespace k52
