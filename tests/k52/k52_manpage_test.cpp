// The manual page k52(1) against the command definitions themselves: every
// command has its section, and every option and argument of a command is
// told in it, so that an option added without a line in the page fails here.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "k52/cli.h"
#include "support/files.h"

namespace {

// The page's text with the font changes and the escapes of its dashes
// undone: "\fB\-\-output\fP" reads "--output".
std::string plain(const std::string& roff) {
  std::string text;
  for (std::size_t i = 0; i < roff.size(); ++i) {
    const char next = i + 1 < roff.size() ? roff[i + 1] : '\0';
    if (roff[i] == '\\' && next == 'f' && i + 2 < roff.size()) {
      i += 2;  // \fB, \fI, \fR, \fP
    } else if (roff[i] == '\\' && next == '-') {
      text += '-';
      ++i;
    } else if (roff[i] == '\\' && next == '&') {
      ++i;
    } else {
      text += roff[i];
    }
  }
  return text;
}

// The sections of the page (.SH) and, under COMMANDS, the subsections
// (.SS) by name, as plain text.
struct Page {
  std::map<std::string, std::string> sections, commands;
};

Page read_page(const std::string& path) {
  Page page;
  std::istringstream in(plain(testfiles::read_text(path)));
  std::string line, section, command;
  while (std::getline(in, line)) {
    if (line.rfind(".SH ", 0) == 0) {
      section = line.substr(4);
      command.clear();
      continue;
    }
    if (line.rfind(".SS ", 0) == 0 && section == "COMMANDS") {
      command = line.substr(4);
      page.commands[command];
      continue;
    }
    (command.empty() ? page.sections[section] : page.commands[command]) += line + "\n";
  }
  return page;
}

// The name stands in the text as a word of its own: "-o" is not found in
// "-oX" nor "--output" in "--output-file".
bool tells(const std::string& text, const std::string& name) {
  auto part_of_name = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; };
  for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    const bool starts = at == 0 || !part_of_name(text[at - 1]);
    const bool ends = at + name.size() == text.size() || !part_of_name(text[at + name.size()]);
    if (starts && ends) return true;
  }
  return false;
}

// Everything a user writes for the option: its short and long names, or
// for an argument the placeholder the usage shows (FILE.K52).
std::vector<std::string> spellings(const CLI::Option* o) {
  std::vector<std::string> s;
  for (const std::string& n : o->get_snames()) s.push_back("-" + n);
  for (const std::string& n : o->get_lnames()) s.push_back("--" + n);
  if (o->get_positional()) s.push_back(o->get_type_name());
  return s;
}

class K52ManPage : public ::testing::Test {
 protected:
  void SetUp() override { k52::define_commands(app, args, run); }
  CLI::App app{"k52", "k52"};
  k52::Args args;
  std::function<int()> run;
  const Page page = read_page(K52_MANPAGE);
};

TEST_F(K52ManPage, TellsEveryOptionAndArgumentOfEveryCommandInItsSection) {
  std::set<std::string> defined;
  for (const CLI::App* sub : app.get_subcommands({})) {
    const std::string name = sub->get_name();
    defined.insert(name);
    const auto section = page.commands.find(name);
    if (section == page.commands.end()) {
      ADD_FAILURE() << "k52(1) has no section for the command " << name;
      continue;
    }
    for (const CLI::Option* o : sub->get_options()) {
      if (o == sub->get_help_ptr()) continue;  // told once, under OPTIONS
      for (const std::string& s : spellings(o))
        EXPECT_TRUE(tells(section->second, s)) << "k52(1) does not tell " << s << " under " << name;
    }
  }
  // No section for a command that is not there (any more).
  for (const auto& [name, text] : page.commands)
    EXPECT_TRUE(defined.count(name)) << "k52(1) has a section for " << name << ", which k52 does not have";
}

TEST_F(K52ManPage, TellsTheOptionsOfEveryCommandAndTheExitStatus) {
  const std::string& options = page.sections.at("OPTIONS");
  for (const std::string& s : spellings(app.get_help_ptr())) EXPECT_TRUE(tells(options, s)) << s;
  EXPECT_TRUE(tells(options, "--version"));
  const std::string& status = page.sections.at("EXIT STATUS");
  for (const char* n : {"0", "1", "2"}) EXPECT_TRUE(tells(status, std::string(".B ") + n)) << n;
}

// A tag starting with one of these gets a ' in the CSV: the help of both
// CSV commands and their sections of the page name the same ones.
TEST_F(K52ManPage, TheCsvCommandsNameTheSameFormulaStarts) {
  const auto one_line = [](std::string t) {
    std::replace(t.begin(), t.end(), '\n', ' ');
    return t;
  };
  const std::string in_help = "=, +, -, @, a tab or a carriage return";
  const std::string in_page = ".BR = \", \" + \", \" - \", \" @ , a tab or a carriage return";
  for (const char* name : {"export-channels", "import-channels"}) {
    EXPECT_NE(one_line(app.get_subcommand(name)->get_footer()).find(in_help), std::string::npos) << name;
    EXPECT_NE(one_line(page.commands.at(name)).find(in_page), std::string::npos) << name;
  }
}

// The test's own reading of the page: a section it would miss makes every
// check above pass or fail for the wrong reason.
TEST(K52ManPageReading, FindsNamesAsWordsOnly) {
  const std::string text = plain(".TP\n.BR \\-o \", \" \\-\\-output \" \\fIOUT.yaml\\fP\"\n--output-file\n");
  EXPECT_TRUE(tells(text, "-o"));
  EXPECT_TRUE(tells(text, "--output"));
  EXPECT_TRUE(tells(text, "OUT.yaml"));
  EXPECT_FALSE(tells(text, "-out"));
  EXPECT_FALSE(tells("--output-file", "--output"));
  EXPECT_FALSE(tells("-oX", "-o"));
}

}  // namespace
