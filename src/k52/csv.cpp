/*
 * Reads CSV text character by character into records, and writes single records. The reader keeps
 * its position and line number between calls, so next() resumes where the last record ended, and
 * parse_csv() calls it until it gives no more. A misplaced quote ends the reading with a reason,
 * or is noted in CsvQuotes and read as text when one was given. csv_record() and csv_free_text()
 * are a pair: one adds the apostrophe before formula-like text, the other removes it.
 */
#include "k52/csv.h"

#include <algorithm>
#include <cctype>

namespace k52 {

namespace {

// What a spreadsheet takes for the start of a formula.
bool runs_as_formula(const std::string& f) {
  return !f.empty() && (f[0] == '=' || f[0] == '+' || f[0] == '-' || f[0] == '@' || f[0] == '\t' || f[0] == '\r');
}

bool digits_only(const std::string& f) {
  return !f.empty() && std::all_of(f.begin(), f.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

CsvReader::CsvReader(std::string_view text, CsvQuotes* quotes) : text_(text), quotes_(quotes) {
  // compare() clips to the length of the text, so one shorter than three bytes is merely unequal.
  if (text_.compare(0, 3, "\xEF\xBB\xBF") == 0) at_ = 3;
}

bool CsvReader::next(CsvRow& row, std::string& why) {
  const std::string_view text = text_;
  CsvQuotes* const quotes = quotes_;
  std::size_t& i = at_;
  int& line = line_;
  row = CsvRow();
  std::string field;
  // any turns true at the first character that belongs to a record; was_quoted outlives the
  // closing quote until the field ends, so that text after it is noticed.
  bool quoted = false, was_quoted = false, any = false;
  int quote_line = 0;
  auto end_field = [&] {
    row.fields.push_back(field);
    field.clear();
    was_quoted = false;
  };
  // A quote out of place: the strict reading stops (and reads no further),
  // the loose one goes on.
  auto out_of_place = [&](const char* what) {
    const std::string where = "line " + std::to_string(line) + ": " + what;
    if (quotes && quotes->first.empty()) quotes->first = where;
    if (quotes) return true;
    why = where;
    i = text.size();
    return false;
  };
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (!any) {
      // A comment line: up to its end, whatever it holds.
      if (c == '#') {
        while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
        // i stands just before the LF, so the next round meets it and counts the line below.
        continue;
      }
      row.line = line;
      any = c != '\n' && c != '\r';
    }
    if (quoted) {
      if (c == '"') {
        // A doubled quote stands for one: "a""b" in the text gives a"b. Any other quote closes the
        // field.
        if (i + 1 < text.size() && text[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else if (quotes && c == '\r') {
        // Python reads CR LF and a CR alone as LF.
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        ++line;
        field += '\n';
      } else {
        if (c == '\n') ++line;
        field += c;
      }
      continue;
    }
    switch (c) {
      case '"':
        if (!field.empty() || was_quoted) {
          if (!out_of_place("a quote inside a field that does not start with one")) return false;
          field += c;
          break;
        }
        quoted = was_quoted = true;
        quote_line = line;
        break;
      case ',':
        end_field();
        break;
      case '\r':
        // The CR of a CR LF is passed over, so the pair counts as one line; a CR alone ends the
        // record.
        if (i + 1 < text.size() && text[i + 1] == '\n') break;
        [[fallthrough]];
      case '\n':
        ++line;
        if (any) {
          // Returning skips the loop's own step; without this one the next call would count the
          // same line end again.
          ++i;
          end_field();
          return true;
        }
        break;
      default:
        if (was_quoted && !out_of_place("text after the closing quote of a field")) return false;
        field += c;
    }
  }
  if (quoted) {
    // The line reported is where the quote opened, since by now line has run on to the end of the
    // text.
    why = "line " + std::to_string(quote_line) + ": a quote is left open";
    if (!quotes) return false;
    // The field takes the rest of the text.
    if (quotes->first.empty()) quotes->first = why;
    quotes->left_open = why;
    why.clear();
  }
  // A last record without a line end is still returned; blank and comment lines alone give none.
  if (!any) return false;
  end_field();
  return true;
}

bool parse_csv(const std::string& text, std::vector<CsvRow>& rows, std::string& why, CsvQuotes* quotes) {
  rows.clear();
  CsvReader reader(text, quotes);
  CsvRow row;
  while (reader.next(row, why)) rows.push_back(std::move(row));
  // At a plain end of the text the reader leaves why as it was, so it must come in empty. On
  // failure rows keeps the records read before the fault.
  return why.empty();
}

std::string csv_record(const std::vector<std::string>& fields, const std::vector<bool>& free_text) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const bool text = i < free_text.size() && free_text[i];
    const std::string f = text && runs_as_formula(fields[i]) ? "'" + fields[i] : fields[i];
    if (i) out += ',';
    // The test is on f, apostrophe included: a free text =1,2 is written as "'=1,2", and 007 as
    // "007".
    const bool quote = f.find_first_of(",\"\r\n") != std::string::npos ||
                       (!f.empty() && (f.front() == ' ' || f.back() == ' ')) || (text && digits_only(f));
    if (!quote) {
      out += f;
      continue;
    }
    out += '"';
    for (char c : f) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    out += '"';
  }
  return out + "\r\n";
}

std::string csv_free_text(const std::string& field) {
  // Only an apostrophe before a formula start is dropped: '=1 becomes =1, while 'tis stays whole.
  return field.size() > 1 && field[0] == '\'' && runs_as_formula(field.substr(1)) ? field.substr(1) : field;
}

}  // namespace k52
