// Comma-separated values as RFC 4180 has them: records of fields separated
// by commas and ended by CRLF (a bare LF is taken too); a field in double
// quotes may hold commas, line breaks and doubled quotes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace k52 {

struct CsvRow {
  int line = 0;  // the line the record starts on, from 1
  std::vector<std::string> fields;
};

// What a reader that takes every text as CSV (Python's csv module, and so
// CHIRP's reader) made of quotes out of place: the first, as the strict
// reading refuses it, and a quote left open to the end of the text.
struct CsvQuotes {
  std::string first;      // "line 7: text after the closing quote of a field"
  std::string left_open;  // "line 7: a quote is left open"
};

// The records of a text one at a time, without a copy of it: empty lines
// and lines starting with # are left out, and a byte order mark at the start
// is skipped. The text must outlive the reader. With `quotes`, the text is
// read as Python's csv module reads it and always is CSV: a quote inside a
// field that does not start with one is a character of the field, text
// after a closing quote is more of the field, a quote left open takes the
// rest of the text, and a line break in quotes is LF; `quotes` tells where.
class CsvReader {
 public:
  explicit CsvReader(std::string_view text, CsvQuotes* quotes = nullptr);
  // The next record into row; false at the end of the text, and also, with
  // why ("line 7: a quote is left open"), where the text is no CSV.
  bool next(CsvRow& row, std::string& why);

 private:
  std::string_view text_;
  CsvQuotes* quotes_;
  std::size_t at_ = 0;
  int line_ = 1;
};

// Every record of text, as the reader gives them; false with why when the
// text is no CSV.
bool parse_csv(const std::string& text, std::vector<CsvRow>& rows, std::string& why, CsvQuotes* quotes = nullptr);

// One record, fields quoted where they must be, ended by CRLF. A field
// marked in `free_text` is a text a user typed (a tag): a spreadsheet that
// opens the file must show it as it is, so one that it would run as a
// formula (starting with =, +, -, @, a tab or a CR) gets a leading ', and
// one of digits only is quoted, so that its leading zeros stay.
std::string csv_record(const std::vector<std::string>& fields, const std::vector<bool>& free_text = {});

// A free-text field as read: the ' a spreadsheet-safe field starts with is
// taken off again.
std::string csv_free_text(const std::string& field);

}  // namespace k52
