// The CSV reader and writer on their own: RFC 4180 quoting both ways.
#include <gtest/gtest.h>

#include "k52/csv.h"

namespace {

using k52::CsvRow;

TEST(K52CsvCodec, ReadsQuotedFieldsLineBreaksAndTheByteOrderMark) {
  struct Case {
    std::string text;
    std::vector<std::vector<std::string>> fields;
    std::vector<int> lines;
  };
  const Case cases[] = {
      {"a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
      {"a,b\n1,2", {{"a", "b"}, {"1", "2"}}, {1, 2}},  // bare LF, no line end at the end
      {"\xEF\xBB\xBF"
       "a\r\n\r\n\r\nb\r\n",
       {{"a"}, {"b"}},
       {1, 4}},
      {"\"x, y\",\"say \"\"hi\"\"\"\r\n", {{"x, y", "say \"hi\""}}, {1}},
      {"\"two\r\nlines\",z\r\nnext\r\n", {{"two\r\nlines", "z"}, {"next"}}, {1, 3}},
      {",\r\n", {{"", ""}}, {1}},
      // Comment lines are passed over whole, quotes and all; a # later in
      // a line or inside a quoted field is text.
      {"# made by hand, \"yes\"\r\na,#b\r\n#\n\"x\n# not a comment\"\r\n",
       {{"a", "#b"}, {"x\n# not a comment"}},
       {2, 4}},
      {"\"\",\"\"\r\n", {{"", ""}}, {1}},
  };
  for (const Case& c : cases) {
    std::vector<CsvRow> rows;
    std::string why;
    ASSERT_TRUE(k52::parse_csv(c.text, rows, why)) << why;
    ASSERT_EQ(rows.size(), c.fields.size()) << c.text;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].fields, c.fields[i]) << c.text;
      EXPECT_EQ(rows[i].line, c.lines[i]) << c.text;
    }
  }
}

TEST(K52CsvCodec, RefusesWhatIsNoCsv) {
  const std::pair<const char*, const char*> cases[] = {
      {"a\r\n\"open\r\nstill", "line 2: a quote is left open"},
      {"a\"b\r\n", "line 1: a quote inside a field that does not start with one"},
      {"\"a\"b\r\n", "line 1: text after the closing quote of a field"},
  };
  for (const auto& [text, said] : cases) {
    std::vector<CsvRow> rows;
    std::string why;
    EXPECT_FALSE(k52::parse_csv(text, rows, why)) << text;
    EXPECT_EQ(why, said);
  }
}

// Read as Python's csv module (and so CHIRP's reader) reads it: quotes out
// of place are text, the first said as the strict reading refuses it.
TEST(K52CsvCodec, ReadsQuotesOutOfPlaceAsPythonsCsvModuleDoes) {
  struct Case {
    std::string text;
    std::vector<std::string> fields;
    std::string first, left_open;
  };
  const Case cases[] = {
      {"a,\"b\"c,d\n", {"a", "bc", "d"}, "line 1: text after the closing quote of a field", ""},
      {"a,5\" DISH,x\n", {"a", "5\" DISH", "x"}, "line 1: a quote inside a field that does not start with one", ""},
      {"a,\"b\"\"c\" x,d\n", {"a", "b\"c x", "d"}, "line 1: text after the closing quote of a field", ""},
      {"a,\"b\"c\"d\"e,f\n", {"a", "bc\"d\"e", "f"}, "line 1: text after the closing quote of a field", ""},
      {"x, \"q\",z\n", {"x", " \"q\"", "z"}, "line 1: a quote inside a field that does not start with one", ""},
      {"a,\"open\nstill", {"a", "open\nstill"}, "line 1: a quote is left open", "line 1: a quote is left open"},
      {"\"two\r\nlines\",z\r\n", {"two\nlines", "z"}, "", ""},
  };
  for (const Case& c : cases) {
    std::vector<CsvRow> rows;
    std::string why;
    k52::CsvQuotes quotes;
    ASSERT_TRUE(k52::parse_csv(c.text, rows, why, &quotes)) << c.text << why;
    ASSERT_EQ(rows.size(), 1u) << c.text;
    EXPECT_EQ(rows[0].fields, c.fields) << c.text;
    EXPECT_EQ(quotes.first, c.first) << c.text;
    EXPECT_EQ(quotes.left_open, c.left_open) << c.text;
  }
}

TEST(K52CsvCodec, WritesWhatReadsBack) {
  const std::vector<std::string> fields = {"plain", "a,b", "say \"hi\"", " lead", "trail ", "two\nlines", ""};
  EXPECT_EQ(k52::csv_record({"a", "b"}), "a,b\r\n");
  std::vector<CsvRow> rows;
  std::string why;
  ASSERT_TRUE(k52::parse_csv(k52::csv_record(fields), rows, why)) << why;
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].fields, fields);
}

// A tag a spreadsheet would run gets a ' that the reader takes off again; a
// tag of digits only is quoted so that its zeros stay. Only the fields
// marked as free text: "-" is a value of many columns.
TEST(K52CsvCodec, FreeTextIsSafeInASpreadsheetAndReadsBack) {
  struct Case {
    std::string tag, written;
  };
  const Case cases[] = {
      {"=SUM(A1)", "'=SUM(A1)"}, {"+12", "'+12"},      {"-5", "'-5"},  {"@A", "'@A"}, {"\tA", "'\tA"},
      {"\rA", "\"'\rA\""},       {"0123", "\"0123\""}, {"A=1", "A=1"}, {"'A", "'A"},  {"", ""},
  };
  for (const Case& c : cases) {
    const std::string record = k52::csv_record({"-", c.tag}, {false, true});
    EXPECT_EQ(record, "-," + c.written + "\r\n") << c.tag;
    std::vector<CsvRow> rows;
    std::string why;
    ASSERT_TRUE(k52::parse_csv(record, rows, why)) << why;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(k52::csv_free_text(rows[0].fields[1]), c.tag);
  }
}

}  // namespace
