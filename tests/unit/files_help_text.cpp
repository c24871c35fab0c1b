// The shipped help text: a topic for every number the program can ask for,
// in the form the viewer shows whole (CR LF line ends, lines of at most 59
// characters, at most 40 lines a topic).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "channels/channel1.h"
#include "dialogs/help.h"
#include "screens/chanaloc.h"
#include "screens/channel_grid.h"
#include "shell/tq58.h"
#include "signalling/tone.h"
#include "support/files.h"
#include "ui/colors.h"
#include "ui/help_request.h"
#include "ui/mensys.h"
#include "ui/page.h"

namespace fs = std::filesystem;

namespace {

const std::string HELP_FILE = std::string(TQ58_BUILD_DATADIR) + "/TQ58.HLP";

// F1 in the channel grid on every column, on the allocation page and in the
// three list editors.
std::set<int> channel_topics() {
  std::set<int> t{GROUP_ALLOC_HELP};
  for (ChannelList l : {ChannelList::TX_CLOCK, ChannelList::RX_CLOCK, ChannelList::KORA}) t.insert(list_help_topic(l));
  HelpViewer before = set_help_viewer([&t](int topic) { t.insert(topic); });
  for (int column = 0; column < GRID_COLUMNS; ++column) {
    channel_grid.column = column;
    channel_grid.help();
  }
  set_help_viewer(before);
  channel_grid.column = 0;
  return t;
}

// Every topic the program's own tables can request.
std::set<int> requested_topics() {
  std::set<int> t{GENERAL_HELP_TOPIC};
  // F1 on every item of every pull-down.
  for (int menu = 1; menu <= 6; ++menu)
    for (int item = 1; item <= 15; ++item)
      if (int topic = help_topic(help_cmd(menu, item))) t.insert(topic);
  // F1 on every line of every parameter page.
  for (const Page* p : Page::all())
    for (int line = 1; line <= p->count(); ++line) t.insert(p->help_topic(line));
  // F1 in the two-tone table, in either format.
  for (int topic : TONE_TABLE_HELP) t.insert(topic);
  return t;
}

// Those and the channel grid's.
std::set<int> wanted_topics() {
  std::set<int> t = requested_topics();
  for (int n : channel_topics()) t.insert(n);
  return t;
}

TEST(HelpText, TheTablesNameTheTopicsOfEveryMenuAndPage) {
  // The pages are linked in through the command table the menu topics come
  // from; their lines must show up here.
  std::set<std::string> titles;
  for (const Page* p : Page::all()) titles.insert(p->spec().title);
  for (const char* title :
       {"Hardware Parameters", "Option", "Scan Parameters", "Power Saving", "Front Panel", "Marketing Parameters",
        "Miscellaneous", "ANI Setting", "DTMF Setting", "DTMF Code", "Paging Code", "2 Tone Parameters"})
    EXPECT_TRUE(titles.count(title)) << title;
  const std::set<int> t = requested_topics();
  for (int topic : {1,   2,   5,   7,   21,  25,  50,  57,  58,  69,  100, 103, 105, 106, 110, 111,
                    120, 121, 122, 123, 131, 200, 203, 204, 208, 209, 210, 211, 214, 215, 216})
    EXPECT_TRUE(t.count(topic)) << topic;
  // Not used: also not asked for by the pages whose every line opens one
  // topic (their help base is 0).
  EXPECT_FALSE(t.count(6));
}

TEST(HelpText, HasATopicForEveryRequestAndFitsTheBox) {
  const std::string text = testfiles::read_text(HELP_FILE);
  ASSERT_FALSE(text.empty()) << HELP_FILE;
  // CR LF after every line, the last one too.
  ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t lf = text.find('\n', at);
    ASSERT_NE(lf, std::string::npos);
    ASSERT_GT(lf, at) << "a bare LF at byte " << lf;
    ASSERT_EQ(text[lf - 1], '\r') << "a bare LF at byte " << lf;
    lines.push_back(text.substr(at, lf - 1 - at));
    at = lf + 1;
  }

  std::map<int, int> topic_lines;  // the first topic of each number wins
  int current = 0;
  bool in_topic = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (!l.empty() && l[0] == '\\') {
      current = std::atoi(l.c_str() + 1);
      EXPECT_FALSE(topic_lines.count(current)) << "topic " << current << " twice";
      in_topic = !topic_lines.count(current);
      if (in_topic) topic_lines[current] = 0;
      continue;
    }
    EXPECT_LE(l.size(), 59u) << "line " << i + 1 << " is longer than 59 characters: " << l;
    EXPECT_EQ(l.find_first_of("\t\r"), std::string::npos) << "line " << i + 1;
    if (in_topic) ++topic_lines[current];
  }
  for (const auto& [topic, count] : topic_lines) {
    EXPECT_LE(count, 40) << "topic " << topic << " has " << count << " lines";
    EXPECT_GT(count, 0) << "topic " << topic << " is empty";
  }

  for (int topic : wanted_topics()) EXPECT_TRUE(topic_lines.count(topic)) << "no help topic " << topic;
}

TEST(HelpText, TheViewerReadsEveryRequestedTopic) {
  const testfiles::TempDir tmp("tq58helptext");
  ASSERT_TRUE(tmp.ok());
  fs::copy_file(HELP_FILE, tmp.at("TQ58.HLP"));
  HelpPlaces places;
  places.dirs = {tmp.path().string()};
  {
    Help help("TQ58", menu3_atr, places);
    for (int topic : wanted_topics()) {
      const auto& index = help.index();
      auto e = std::find_if(index.begin(), index.end(), [topic](const Help::Entry& x) { return x.topic == topic; });
      ASSERT_NE(e, index.end()) << topic;
      const int n = help.read(e->offset);
      EXPECT_GT(n, 0) << topic;
      EXPECT_LE(n, Help::MAX_LINES) << topic;
      // The first line says what the topic is about.
      EXPECT_FALSE(help.lines()[0].empty()) << topic;
    }
  }
}

}  // namespace
