// k52 with the channel table: the channels and groups in show, apply, diff
// and check, and the CSV export and import in the program's own layout
// (CHIRP's generic one: k52_chirp_test).
#include <gtest/gtest.h>

#include "k52_run.h"

using k52test::Result;
using k52test::Workdir;

namespace {

// A VHF file whose channel 1 is 146.52 simplex, tagged, with CTCSS 100.0.
void prepare(const Workdir& w) {
  w.copy_default("DEFAULTV.K52", "v.K52");
  w.write("ch.yaml",
          "signalling:\n  page_2: 123\n"
          "channels:\n"
          "  - channel: 1\n    receive: 146.52\n    transmit: 146.52\n    tag: Ops 1\n    code: 2\n"
          "    type: CTCSS\n    decode: 100.0\n    encode: 100.0\n"
          "  - channel: 2\n    enabled: yes\n    receive: 147.0\n    transmit: 147.6\n    type: DCS\n"
          "    decode: 023\n    encode: 047\n    power: L\n    scan_list: B\n");
  const Result r = w.k52({"apply", "ch.yaml", "-b", "v.K52", "-o", "c.K52"});
  ASSERT_EQ(r.status, 0) << r.err;
}

TEST(K52Channels, ShowApplyAndDiffByChannel) {
  Workdir w;
  prepare(w);
  const Result shown = w.k52({"show", "c.K52"});
  for (const char* text : {"- channel: 1", "receive: \"146.52000\"", "tag: OPS 1", "decode: \"100.0\"", "- channel: 2",
                           "decode: \"023\"", "encode: \"047\"", "scan_list: B", "- group: 1", "count: \"40\""})
    EXPECT_NE(shown.out.find(text), std::string::npos) << text;
  w.write("s.yaml", shown.out);
  ASSERT_EQ(w.k52({"apply", "s.yaml", "-b", "c.K52", "-o", "same.K52"}).status, 0);
  EXPECT_EQ(w.read("same.K52"), w.read("c.K52"));
  // Channel 12 moved and one byte nobody owns changed.
  w.write("one.yaml", "channels:\n  - channel: 12\n    receive: 146.54\n    transmit: 146.54\n");
  ASSERT_EQ(w.k52({"apply", "one.yaml", "-b", "c.K52", "-o", "d.K52"}).status, 0);
  k52test::poke(w, "d.K52", 5, 0x42);
  const Result d = w.k52({"diff", "c.K52", "d.K52"});
  EXPECT_EQ(d.status, 1);
  EXPECT_NE(d.out.find("channel 12 receive: 134.00000 -> 146.54000\n"), std::string::npos) << d.out;
  EXPECT_NE(d.out.find("channel 12 transmit: 134.00000 -> 146.54000\n"), std::string::npos) << d.out;
  EXPECT_NE(d.out.find("byte 5 (005h), no object's: 00 -> 42\n"), std::string::npos) << d.out;
  // Fewer channels in the groups, the YAML of the others still there: only
  // what changes counts.
  std::string fewer = shown.out;
  fewer.replace(fewer.find("count: \"40\""), 11, "count: 30");
  w.write("fewer.yaml", fewer);
  const Result f = w.k52({"apply", "fewer.yaml", "-b", "c.K52", "-o", "fewer.K52"});
  ASSERT_EQ(f.status, 0) << f.err;
  EXPECT_EQ(w.k52({"export-channels", "fewer.K52"}).out.find("\r\n31,"), std::string::npos);
}

TEST(K52Channels, RefusesFrequenciesOutsideTheBandOrOffTheGrid) {
  struct Case {
    const char* yaml;
    const char* said;
  };
  const Case cases[] = {
      {"channels:\n  - channel: 3\n    receive: 446.0\n",
       "channel 3 receive: \"446.0\" is not allowed; allowed: 134 to 174 MHz (VHF)"},
      {"channels:\n  - channel: 3\n    receive: 146.523\n",
       "on the 5 kHz or the 6.25 kHz step grid; the nearest above is 146.52500"},
      {"channels:\n  - channel: 3\n    tag: café\n", "channel 3 tag"},
      {"channels:\n  - channel: 3\n    decode: 100.0\n", "Off while the type is none"},
      {"channels:\n  - channel: 41\n    receive: 146.0\n", "channel 41 receive: channel 41 is outside the groups"},
      {"channels:\n  - channel: 1\n    enabled: no\n", "channel 1 is always in use"},
      {"groups:\n  - group: 1\n    count: 41\n", "group 1 count"},
      {"groups:\n  - group: 2\n    flag: ZEK\n", "group 2 flag"},
      {"channels:\n  - channel: 3\n    code: 4\n",
       "channel 3 code: 4 no longer fits; allowed: -, 2 (the codes defined"},
      {"signalling:\n  page_2: \"-\"\n", "channel 1 code: 2 no longer fits"},
  };
  for (const Case& c : cases) {
    Workdir w;
    prepare(w);
    w.write("bad.yaml", c.yaml);
    const Result r = w.k52({"apply", "bad.yaml", "-b", "c.K52", "-o", "out.K52"});
    EXPECT_EQ(r.status, 1) << c.yaml;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << c.yaml << r.err;
    EXPECT_FALSE(w.exists("out.K52"));
  }
}

TEST(K52Channels, CheckFindsAFrequencyOffItsGrid) {
  Workdir w;
  prepare(w);
  EXPECT_EQ(w.k52({"check", "c.K52"}).status, 0);
  // Channel 1's record at 210: receive count bytes 222-223 one step up gives
  // a frequency still on the grid; the hardware spacing of a UHF pair is not.
  std::string bytes = w.read("c.K52");
  bytes[59] = static_cast<char>((bytes[59] & 0x3F) | 2 << 6);  // spacing pair 10,12.5 kHz: UHF only
  w.write("bad.K52", bytes);
  const Result r = w.k52({"check", "bad.K52"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("hardware spacing: 10,12.5kHz is outside what it can take"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("channel 1 receive"), std::string::npos) << r.out;
}

TEST(K52Csv, ExportAndImportGiveTheSameFile) {
  Workdir w;
  prepare(w);
  const Result e = w.k52({"export-channels", "c.K52", "-o", "ch.csv"});
  ASSERT_EQ(e.status, 0) << e.err;
  const std::string csv = w.read("ch.csv");
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
            "channel,enabled,receive,transmit,tx_inhibit,tag,ps_rx,ps_tx,type,decode,encode,x,power,low_level,"
            "scan_list,tot,lockout,ani,code,rx_clock_shift,tx_clock_shift,kora");
  EXPECT_NE(csv.find("\r\n1,yes,146.52000,146.52000,no,OPS 1,no,no,CTCSS,100.0,100.0,"), std::string::npos) << csv;
  // Onto the default file with the paging code the channels use.
  w.write("sig.yaml", "signalling:\n  page_2: 123\n");
  ASSERT_EQ(w.k52({"apply", "sig.yaml", "-b", "v.K52", "-o", "sig.K52"}).status, 0);
  const Result i = w.k52({"import-channels", "sig.K52", "ch.csv", "-o", "back.K52"});
  ASSERT_EQ(i.status, 0) << i.err;
  EXPECT_EQ(w.read("back.K52"), w.read("c.K52"));
}

TEST(K52Csv, RefusesBadCsvAndWritesNothing) {
  struct Case {
    std::string csv;
    const char* said;
  };
  const Case cases[] = {
      {"channel,receive,colour\r\n1,146.52,red\r\n", "line 1: unknown column \"colour\""},
      {"channel,tag\r\n1,\"OPS\r\n2,X\r\n", "line 2: a quote is left open"},
      {"channel,tag\r\n1,O\"PS\r\n", "line 2: a quote inside a field"},
      {"channel,tag\r\n1,A,B\r\n", "line 2: 3 fields, the header has 2"},
      {"channel,receive\r\n1,999\r\n", "channel 1 receive: \"999\" is not allowed"},
      {"channel,receive\r\n7,146.5\r\n7,146.6\r\n", "line 3: channel 7 given twice"},
      {"receive\r\n146.5\r\n", "the column \"channel\" is missing"},
      {"channel,tag\r\n" + std::string(5 << 20, 'x'), "larger than 4 MiB"},
  };
  for (const Case& c : cases) {
    Workdir w;
    w.copy_default("DEFAULTV.K52", "v.K52");
    w.write("bad.csv", c.csv);
    const Result r = w.k52({"import-channels", "v.K52", "bad.csv", "-o", "out.K52"});
    EXPECT_EQ(r.status, 1) << c.said;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << c.said << "\n" << r.err.substr(0, 300);
    EXPECT_NE(r.err.find("nothing written"), std::string::npos);
    EXPECT_FALSE(w.exists("out.K52"));
  }
}

// A CSV of many refused rows: twenty lines of each kind, then how many
// more there were; in either layout.
TEST(K52Csv, ManyRowsOfOneFaultGiveTwentyLinesAndACount) {
  std::string own = "channel,tag\r\n", chirp = "Location,Name,Frequency,Mode\r\n";
  for (int i = 0; i < 5000; ++i) {
    own += "x" + std::to_string(i) + ",A\r\n";
    chirp += std::to_string(i % 10 + 1) + ",A,146.52," + (i % 2 ? "AM" : "FM") + "\r\n";
  }
  const struct {
    std::string csv;
    const char* first;  // the first line of the kind not shown
    std::size_t more;
    int status;
  } cases[] = {
      {own, "line 22: channel \"x20\" is not one of 1 to 40", 4980, 1},
      // Every second row is in a mode the radio cannot receive.
      {chirp, "line 43 (channel 2): Mode AM: the radio receives FM only: row dropped", 2480, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    Workdir w;
    w.copy_default("DEFAULTV.K52", "v.K52");
    w.write("many.csv", c.csv);
    const Result r = w.k52({"import-channels", "v.K52", "many.csv", "-o", "out.K52"});
    EXPECT_EQ(r.status, c.status) << r.err.substr(0, 2000);
    const std::string count =
        "k52: many.csv: " + std::to_string(c.more) + " more lines of this kind not shown, the first: " + c.first + "\n";
    EXPECT_NE(r.err.find(count), std::string::npos) << r.err.substr(0, 3000);
    EXPECT_LT(r.err.size(), 6000u) << r.err.substr(0, 3000);
  }
}

// Rows scattered past the memory are one line, however many there are:
// twenty runs of channel numbers, then a count of the rest.
TEST(K52Csv, ManyRowsPastTheMemoryGiveOneShortLine) {
  std::string chirp = "Location,Name,Frequency,Mode\r\n1,OK,146.52,FM\r\n";
  for (int i = 0; i < 45000; ++i) chirp += std::to_string(100 + 2 * i) + ",A,146.52,FM\r\n";
  Workdir w;
  w.copy_default("DEFAULTV.K52", "v.K52");
  w.write("sparse.csv", chirp);
  const Result r = w.k52({"import-channels", "v.K52", "sparse.csv", "-o", "out.K52"});
  EXPECT_EQ(r.status, 0) << r.err.substr(0, 2000);
  EXPECT_NE(r.err.find("45000 rows (channels 100, 102, 104, "), std::string::npos) << r.err.substr(0, 2000);
  EXPECT_NE(r.err.find(", 138, and 44980 more) left out: past the memory's 40 channels"), std::string::npos)
      << r.err.substr(0, 2000);
  EXPECT_LT(r.err.size(), 2000u) << r.err.substr(0, 3000);
}

// A file of 4 MB is held about once, not once per row and field.
TEST(K52Csv, ALargeCsvIsReadWithoutCopiesOfItsRows) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "under the sanitizers the memory a program holds is theirs as much as its own";
#endif
  std::string csv =
      "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
      "CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n";
  for (int i = 1; csv.size() < (4u << 20) - 200; ++i)
    csv += std::to_string(i) + ",CH,146.520000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,5.00,,5.0W,a comment\r\n";
  Workdir w;
  w.copy_default("DEFAULTV.K52", "v.K52");
  w.write("small.csv", csv.substr(0, 1000).substr(0, csv.rfind("\r\n", 1000) + 2));
  w.write("large.csv", csv);
  const Result small = w.k52({"import-channels", "v.K52", "small.csv", "-o", "out.K52"});
  const Result large = w.k52({"import-channels", "v.K52", "large.csv", "-o", "out.K52"});
  ASSERT_GT(small.max_rss_kb, 0);
  EXPECT_NE(large.err.find("rows read"), std::string::npos) << large.err.substr(0, 2000);
  EXPECT_LT(large.max_rss_kb - small.max_rss_kb, static_cast<long>(3 * csv.size() / 1024))
      << "small: " << small.max_rss_kb << " kB, large: " << large.max_rss_kb << " kB";
}

}  // namespace

namespace {

// A value written another way than show writes it is the same value: it
// changes nothing, not even what a change would bring along (the transmit
// frequency after the receive one); blanks inside a tag do count.
TEST(K52Channels, TheSameValueWrittenAnotherWayChangesNothing) {
  Workdir w;
  prepare(w);
  w.write("same.yaml",
          "hardware:\n  ref_xtal: 17.250\n"
          "channels:\n  - channel: 2\n    receive: \"147\"\n    decode: 23\n    tag: ch-002\n    code: \"-\"\n");
  const Result same = w.k52({"apply", "same.yaml", "-b", "c.K52", "-o", "same.K52"});
  ASSERT_EQ(same.status, 0) << same.err;
  EXPECT_EQ(w.read("same.K52"), w.read("c.K52"));
  w.write("tag.yaml", "channels:\n  - channel: 2\n    tag: CH-0 02\n    decode: 25\n");
  ASSERT_EQ(w.k52({"apply", "tag.yaml", "-b", "c.K52", "-o", "tag.K52"}).status, 0);
  EXPECT_EQ(w.k52({"diff", "c.K52", "tag.K52"}).out,
            "channel 2 tag: CH-002 -> CH-0 02\nchannel 2 decode: 023 -> 025\n");
}

}  // namespace
