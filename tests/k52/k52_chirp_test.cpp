// k52 and CHIRP's generic CSV both ways: files of both CHIRP generations as
// CHIRP writes and reads them, the fit of every kind of value to this
// radio row by row, the room for the rows, and the round trip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <span>

#include "k52/csv.h"
#include "k52_run.h"

using k52test::Result;
using k52test::Workdir;

namespace {

// The 21 columns stand in the same order as the fields of Chirp::line, with the line end included,
// so a test makes a CSV file by adding rows straight after it. A column added or moved here must
// be added or moved there too, or the values land under the wrong names.
const std::string HEADER =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
    "CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n";
// The older generation, up to RPT2CALL; its rows had one more empty field.
const std::string OLD_HEADER =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode,TStep,Skip,"
    "Comment,URCALL,RPT1CALL,RPT2CALL\r\n";

// One row of the current layout, as CHIRP writes it; the fields not named
// are CHIRP's own for a simplex FM channel without tones.
struct Chirp {
  // The tests name only the fields that matter, as in {.tone = "Tone", .rtone = "100.0"}. C++20
  // takes such initializers only in the order of declaration and only for an aggregate, so moving
  // a field or adding a constructor breaks the case tables below.
  std::string name = "X", freq = "146.520000", duplex = "", offset = "0.000000", tone = "", rtone = "88.5",
              ctone = "88.5", dtcs = "023", pol = "NN", rxdtcs = "023", cross = "Tone->Tone", mode = "FM", skip = "",
              power = "5.0W";
  // Gives one whole record, CR LF included, so that rows can be joined by plain addition. TStep is
  // fixed at 5.00 and the five columns after Power stay empty; a test that needs other values
  // there, or a Location that is no plain number, writes its row by hand.
  std::string line(int location) const {
    // The quoting is left to k52's own csv_record, so a name with a quote or a comma would arrive
    // as one well-formed field. Rows with odd quoting therefore cannot be made here.
    return k52::csv_record({std::to_string(location),
                            name,
                            freq,
                            duplex,
                            offset,
                            tone,
                            rtone,
                            ctone,
                            dtcs,
                            pol,
                            rxdtcs,
                            cross,
                            mode,
                            "5.00",
                            skip,
                            power,
                            "",
                            "",
                            "",
                            "",
                            ""});
  }
};

// The channels of a data file by number and key, as export-channels writes them.
std::map<int, std::map<std::string, std::string>> channels_of(const Workdir& w, const std::string& file) {
  // With no --format the export is in the program's own layout, whose first column is the channel
  // number. Only channels inside the groups have a row, so a file with 20 channels gives 20
  // entries, and a test can tell a missing channel by count() or size().
  const Result r = w.k52({"export-channels", file});
  std::vector<k52::CsvRow> rows;
  std::string why;
  EXPECT_TRUE(k52::parse_csv(r.out, rows, why)) << why;
  std::map<int, std::map<std::string, std::string>> out;
  // Both loops start at 1: row 0 holds the column names and field 0 the channel number, which
  // becomes the outer key. An export without rows gives an empty map, and rows[0] is then not
  // touched. csv_free_text takes off what the export puts before a tag to guard it, so the tests
  // compare bare tags.
  for (std::size_t i = 1; i < rows.size(); ++i)
    for (std::size_t c = 1; c < rows[0].fields.size(); ++c)
      out[std::stoi(rows[i].fields[0])][rows[0].fields[c]] = k52::csv_free_text(rows[i].fields[c]);
  return out;
}

// The lines of a message text that hold `part`.
std::string lines_with(const std::string& text, const std::string& part) {
  // Walks the text line by line and joins the matching lines in their order. An empty result means
  // that no line holds the part, which the tests use to prove that nothing was said.
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    // The newline stays on the line, so a result can be compared with a complete message ending in
    // "\n". For "a\nb" the first pass takes "a\n" (end 1, length 2) and the second takes "b" to
    // the end of the text.
    const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
    if (line.find(part) != std::string::npos) out += line;
    // Without this break a last line lacking its newline would loop for ever: npos + 1 wraps to 0
    // and the walk would start again at the beginning.
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return out;
}

// The fitting rules, one row each: what the channel holds afterwards and
// the line said for it ("" for none). A dropped row leaves the channel as
// the default file has it: disabled.
TEST(K52Chirp, FitsEachValueRowByRow) {
  using Want = std::vector<std::pair<std::string, std::string>>;
  // Only the keys listed in want are compared, so a case says nothing about the other columns. The
  // said text is a part of the message, not all of it; an empty one demands that no line at all
  // names the row.
  struct Case {
    Chirp row;
    Want want;
    std::string said;
  };
  // This value is also the mark of a dropped row: the counting below compares each want with it. A
  // case for a row that is taken must therefore not have exactly this list, and a case for a
  // dropped row must use it unchanged.
  const Want dropped = {{"enabled", "no"}};
  // For a value near two grids the closer point wins: 146.0325 lies 2.5 kHz from 146.030 and
  // 146.035 but 1.25 kHz from 146.03125, so it goes there. DtcsPolarity has the transmit side
  // first and the receive side second: 754 with NR encodes 754 and decodes 116, the complement.
  // With RR, 025 and 047 become 244 and 023. An offset that leaves the band costs only the
  // transmit side, as 173.9 + 5.0 = 178.9 shows, while a receive frequency outside the band costs
  // the row.
  const Case vhf[] = {
      // Frequencies: the nearest of either grid, how far said; the grid's
      // own rule would have moved 146.0325 up to 146.035.
      {{.freq = "146.520000"}, {{"enabled", "yes"}, {"receive", "146.52000"}, {"transmit", "146.52000"}}, ""},
      {{.freq = "146.032500"},
       {{"receive", "146.03125"}},
       "receive 146.032500 MHz moved to 146.03125 MHz, the nearest on the 5 kHz or the 6.25 kHz step grid (1.25 kHz "
       "down)"},
      {{.freq = "146.521000"}, {{"receive", "146.52000"}}, "(1 kHz down)"},
      // Halfway between two grid points: the higher.
      {{.freq = "160.297500"}, {{"receive", "160.30000"}}, "(2.5 kHz up)"},
      // Frequencies as CHIRP reads them: MHz with at most six decimals, or
      // with " MHz" or " kHz"; no exponent.
      {{.freq = "abc"}, dropped, "Frequency \"abc\" is no frequency CHIRP takes: row dropped"},
      {{.freq = "1.4652e2"}, dropped, "Frequency \"1.4652e2\" is no frequency CHIRP takes: row dropped"},
      {{.freq = "146.5200001"}, dropped, "Frequency \"146.5200001\" is no frequency CHIRP takes"},
      {{.freq = "146.52 MHz"}, {{"receive", "146.52000"}}, ""},
      {{.freq = "146525 kHz"}, {{"receive", "146.52500"}}, ""},
      {{.freq = " 147"}, {{"receive", "147.00000"}}, ""},
      {{.freq = ""}, dropped, "no Frequency: row dropped"},
      {{.freq = "446.000000"}, dropped, "446.000000 MHz is outside the band 134 to 174 MHz (VHF): row dropped"},
      {{.freq = "133.999000"}, {{"receive", "134.00000"}}, "(1 kHz up)"},
      {{.freq = "133.990000"}, dropped, "133.990000 MHz is outside the band"},
      // Duplex and offset.
      {{.freq = "146.940000", .duplex = "-", .offset = "0.600000"},
       {{"transmit", "146.34000"}, {"tx_inhibit", "no"}},
       ""},
      {{.freq = "146.340000", .duplex = "+", .offset = "0.600000"}, {{"transmit", "146.94000"}}, ""},
      {{.freq = "146.000000", .duplex = "split", .offset = "150.000000"}, {{"transmit", "150.00000"}}, ""},
      {{.duplex = "off"}, {{"tx_inhibit", "yes"}}, ""},
      {{.freq = "173.900000", .duplex = "+", .offset = "5.000000"},
       {{"tx_inhibit", "yes"}},
       "transmit 178.900000 MHz is outside the band 134 to 174 MHz (VHF): receive only (transmit inhibited)"},
      // A number CHIRP takes, printed in a line of its own length.
      {{.duplex = "-", .offset = "-100000000000000000000"},
       {{"tx_inhibit", "yes"}},
       "transmit 1e+20 MHz is outside the band"},
      {{.duplex = "+", .offset = "x"}, dropped, "Offset \"x\" is no frequency CHIRP takes: row dropped"},
      {{.duplex = "+", .offset = "1e2"}, dropped, "Offset \"1e2\" is no frequency CHIRP takes: row dropped"},
      {{.duplex = "+", .offset = ""}, {{"transmit", "146.52000"}}, ""},
      {{.duplex = "", .offset = "x"},
       {{"enabled", "yes"}},
       "Offset \"x\": a value CHIRP would drop the row for, in a column the row does not use: row taken"},
      {{.duplex = " +"}, dropped, "Duplex \" +\" is none of CHIRP's"},
      {{.duplex = "x"}, dropped, "Duplex \"x\" is none of CHIRP's"},
      // Tones and codes.
      {{.tone = "Tone", .rtone = "100.0"}, {{"type", "CTCSS"}, {"encode", "100.0"}, {"decode", "Off"}}, ""},
      {{.tone = "TSQL", .rtone = "88.5", .ctone = "103.5"},
       {{"type", "CTCSS"}, {"encode", "103.5"}, {"decode", "103.5"}},
       ""},
      // A code reversed on a side is its complement there.
      {{.tone = "DTCS", .dtcs = "754", .pol = "NR"}, {{"type", "DCS"}, {"encode", "754"}, {"decode", "116"}}, ""},
      {{.tone = "DTCS", .dtcs = "23", .pol = "RN"}, {{"type", "DCS"}, {"encode", "047"}, {"decode", "023"}}, ""},
      {{.tone = "Cross", .dtcs = "025", .pol = "RR", .rxdtcs = "047", .cross = "DTCS->DTCS"},
       {{"type", "DCS"}, {"encode", "244"}, {"decode", "023"}},
       ""},
      {{.tone = "DTCS", .dtcs = "023", .pol = ""}, dropped, "DtcsPolarity \"\" is none of NN, NR, RN, RR: row dropped"},
      {{.tone = "Tone", .rtone = "100.0", .pol = "X"}, {{"encode", "100.0"}}, "DtcsPolarity \"X\": a value"},
      {{.tone = "Cross", .ctone = "123.0", .cross = "->Tone"},
       {{"type", "CTCSS"}, {"encode", "Off"}, {"decode", "123.0"}},
       ""},
      {{.tone = "Cross", .rtone = "67.0", .ctone = "71.9", .cross = "Tone->Tone"},
       {{"type", "CTCSS"}, {"encode", "67.0"}, {"decode", "71.9"}},
       ""},
      {{.tone = "Cross", .dtcs = "023", .rxdtcs = "047", .cross = "DTCS->DTCS"},
       {{"type", "DCS"}, {"encode", "023"}, {"decode", "047"}},
       ""},
      {{.tone = "Cross", .rxdtcs = "065", .cross = "->DTCS"},
       {{"type", "DCS"}, {"encode", "Off"}, {"decode", "065"}},
       ""},
      {{.tone = "Cross", .dtcs = "025", .cross = "DTCS->"},
       {{"type", "DCS"}, {"encode", "025"}, {"decode", "Off"}},
       ""},
      {{.tone = "Cross", .rtone = "100.0", .rxdtcs = "065", .cross = "Tone->DTCS"},
       {{"type", "CTCSS"}, {"encode", "100.0"}, {"decode", "Off"}},
       "cross mode Tone->DTCS: the radio has one type both ways; the received DCS code left out"},
      {{.tone = "Tone", .rtone = "62.5"},
       {{"type", "none"}},
       "encode tone 62.5 Hz is not one of the radio's: left out"},
      {{.tone = "Tone", .rtone = "69.4"}, dropped, "rToneFreq \"69.4\" is none of CHIRP's tones in Hz: row dropped"},
      {{.tone = "Tone", .rtone = "1e2"}, {{"encode", "100.0"}}, ""},
      {{.tone = "", .rtone = "abc"},
       {{"type", "none"}},
       "rToneFreq \"abc\": a value CHIRP would drop the row for, in a column the row does not use: row taken"},
      {{.tone = "DTCS", .dtcs = "024"}, {{"type", "none"}}, "encode DCS code 024 is not one of the radio's: left out"},
      {{.tone = "TSQL-R", .ctone = "100.0"}, {{"enabled", "yes"}, {"type", "none"}}, "tone mode TSQL-R"},
      {{.tone = "Tone", .rtone = "high"}, dropped, "rToneFreq \"high\" is none of CHIRP's tones in Hz: row dropped"},
      {{.tone = "DTCS", .dtcs = "028"}, dropped, "DtcsCode \"028\" is no DCS code: row dropped"},
      {{.tone = "Cross", .rtone = "100.0", .cross = "Tone=>Tone"},
       {{"encode", "100.0"}},
       "CrossMode \"Tone=>Tone\" is none of CHIRP's cross modes: taken as Tone->Tone"},
      {{.tone = "Squelch"}, dropped, "Tone \"Squelch\" is none of CHIRP's tone modes"},
      // Modes the radio cannot receive.
      {{.freq = "134.100000", .mode = "AM"}, dropped, "Mode AM: the radio receives FM only: row dropped"},
      {{.mode = "WFM"}, dropped, "Mode WFM"},
      {{.mode = "fm"}, dropped, "Mode \"fm\" is none of CHIRP's modes: row dropped"},
      {{.mode = "DV"}, dropped, "Mode DV"},
      {{.mode = "NFM"}, {{"enabled", "yes"}}, ""},
      // Power: watts, and the words some lists have.
      {{.power = "50W"}, {{"power", "H"}}, ""},
      {{.power = "2.9W"}, {{"power", "L"}}, ""},
      {{.power = "3.0W"}, {{"power", "H"}}, ""},
      {{.power = "High"}, {{"power", "H"}}, "power High taken as H"},
  };
  // These rows need a UHF base, where the grids are 10 and 12.5 kHz: 446.03125 is 1.25 kHz from
  // 446.030 but 6.25 kHz from both 446.025 and 446.0375. A tag has eight places, so "Long name"
  // loses its last letter. Upper case alone is not reported, but a replaced or cut character is:
  // "Ch.16 & 9" has nine characters and ends as "CH-16 -".
  const Case uhf[] = {
      {{.freq = "446.031250"},
       {{"receive", "446.03000"}},
       "moved to 446.03000 MHz, the nearest on the 10 kHz or the 12.5 kHz step grid (1.25 kHz down)"},
      {{.freq = "446.000000", .duplex = "+", .offset = "5.0"},
       {{"receive", "446.00000"}, {"transmit", "451.00000"}},
       ""},
      // Scan lists.
      {{.freq = "446.0", .skip = "S"}, {{"scan_list", "-"}}, ""},
      {{.freq = "446.0", .skip = "P"}, {{"scan_list", "B"}}, ""},
      {{.freq = "446.0", .skip = "Q"}, dropped, "Skip \"Q\" is none of"},
      // Names.
      {{.name = "Łódź 1", .freq = "446.0"}, {{"tag", "LODZ 1"}}, "name \"Łódź 1\" fitted as tag \"LODZ 1\""},
      {{.name = "Ärzte", .freq = "446.0"}, {{"tag", "ARZTE"}}, "fitted as tag \"ARZTE\""},
      {{.name = "Москва", .freq = "446.0"}, {{"tag", "MOSKVA"}}, "fitted as tag \"MOSKVA\""},
      {{.name = "Rpt up", .freq = "446.0"}, {{"tag", "RPT UP"}}, ""},
      {{.name = "Ch.16 & 9", .freq = "446.0"}, {{"tag", "CH-16 -"}}, "fitted as tag \"CH-16 -\""},
      {{.name = "Long name", .freq = "446.0"}, {{"tag", "LONG NAM"}}, "fitted as tag \"LONG NAM\""},
      {{.name = "'=SUM", .freq = "446.0"}, {{"tag", "=SUM"}}, ""},
      {{.name = "Low", .freq = "446.0", .power = "Low"}, {{"power", "L"}}, "power Low taken as L"},
      {{.name = "Mid", .freq = "446.0", .power = "Mid"}, {{"power", "L"}}, "power Mid taken as L"},
  };
  // A row per channel of a 40-channel file, from channel 2 on.
  constexpr std::size_t ROWS = 38;
  // The span only points into the case tables, so those must outlive the runs; both are locals of
  // the same test.
  struct Run {
    const char* file;
    std::span<const Case> cases;
  };
  // Each run is one import into a fresh copy of a default file. The 58 VHF rows do not fit into
  // one file of 40 channels, so they are cut into runs of 38 and 20; further cases added to the
  // table spread over more runs by themselves.
  std::vector<Run> runs;
  for (std::size_t at = 0; at < std::size(vhf); at += ROWS)
    runs.push_back({"DEFAULTV.K52", std::span<const Case>(vhf).subspan(at, std::min(ROWS, std::size(vhf) - at))});
  // The UHF rows are not cut into pieces, so this table may grow to ROWS cases at most; the
  // assertion in the loop stops the test beyond that.
  runs.push_back({"defaultu.k52", std::span<const Case>(uhf)});
  for (const Run& run : runs) {
    Workdir w;
    w.copy_default(run.file, "base.K52");
    std::string csv = HEADER;
    ASSERT_LE(run.cases.size(), ROWS);
    int location = 2, taken = 0, fitted = 0, watts = 0;
    for (const Case& c : run.cases) {
      csv += c.row.line(location++);
      // The expected totals come from the table itself, so new cases need no numbers changed. A
      // taken row counts as fitted when a line is said for it. The 14 UHF rows give 13 taken, 8
      // fitted and 1 dropped.
      const bool drop = c.want == dropped;
      taken += !drop;
      fitted += !drop && !c.said.empty();
      // Rows that are dropped do not count as watts, nor do words such as High. Of the 13 UHF rows
      // taken, Low and Mid leave 11. The last character is read without a check, so a case in
      // these tables must not have an empty power.
      watts += !drop && c.row.power.back() == 'W';
    }
    w.write("in.csv", csv);
    const Result r = w.k52({"import-channels", "base.K52", "in.csv", "-o", "out.K52"});
    // Dropped rows do not make the import fail as long as at least one row is taken, so status 0
    // is right even for a run with many refused values.
    ASSERT_EQ(r.status, 0) << r.err;
    const auto got = channels_of(w, "out.K52");
    // The second walk goes through the cases in the same order from the same start, so that each
    // case meets the channel and the line its row was given.
    location = 2;
    for (const Case& c : run.cases) {
      const int n = location++;
      const std::string where = "line " + std::to_string(n) + " (channel " + std::to_string(n) + "): ";
      const std::string said = lines_with(r.err, where);
      if (c.said.empty())
        EXPECT_EQ(said, "") << c.row.line(n);
      else
        EXPECT_NE(said.find(c.said), std::string::npos) << c.row.line(n) << "wants: " << c.said << "\n" << r.err;
      // A missing channel or an unknown key makes at() throw, which GoogleTest reports as a
      // failure; operator[] would quietly compare with an empty string.
      for (const auto& [key, value] : c.want) EXPECT_EQ(got.at(n).at(key), value) << c.row.line(n) << key;
    }
    // This pins the whole sentence, so every row read must be counted once, as taken or as
    // dropped.
    const std::string summary = std::to_string(run.cases.size()) + " rows read, " + std::to_string(taken) +
                                " channels taken (" + std::to_string(fitted) + " fitted), " +
                                std::to_string(run.cases.size() - taken) + " dropped\n";
    EXPECT_NE(r.err.find(summary), std::string::npos) << summary << r.err;
    // Watts are a rule said once, not a line on every row.
    EXPECT_EQ(lines_with(r.err, "power in watts"),
              "k52: in.csv: power in watts (" + std::to_string(watts) + " rows): below 3 W is L, 3 W and more H\n");
  }
}

// What CHIRP's own reader takes, of either generation: the older header up
// to RPT2CALL with one more empty field on every row; the current one with a
// byte order mark, quoted names, a column of another program, comment and
// blank lines, a long row, and rows CHIRP drops: a short one (dropped), one
// with empty cells in the columns it does not use (taken, said).
TEST(K52Chirp, ReadsTheFilesOfEitherGenerationAsChirpDoes) {
  // Both files put the same two channels at locations 1 and 2, so one set of checks below serves
  // for either; only the power of channel 2 differs between them.
  struct Case {
    const char* what;
    std::string csv;
    // The second list proves silence: the older rows have 18 fields under 17 names, and no message
    // may mention a field or a column for that.
    std::vector<std::string> said, not_said;
    const char* power_2;  // the older generation has no Power: the base's stays
  };
  const Case cases[] = {
      {"the 17-column generation",
       OLD_HEADER + "1,Rpt,146.940000,-,0.600000,Tone,100.0,88.5,023,NN,FM,5.00,,,,,,\r\n"
                    "2,Simplex,146.520000,,0.000000,TSQL,88.5,103.5,023,NN,NFM,5.00,S,,,,,\r\n",
       {"2 rows read, 2 channels taken (0 fitted), 0 dropped"},
       {"field", "column", "fields, the header has"},
       "H"},
      {"the 21-column generation, as other tools leave it",
       "\xEF\xBB\xBF\"Location\",\"Name\",\"Frequency\",\"Duplex\",\"Offset\",\"Tone\",\"rToneFreq\","
       "\"cToneFreq\",\"DtcsCode\",\"DtcsPolarity\",\"RxDtcsCode\",\"CrossMode\",\"Mode\",\"TStep\","
       "\"Skip\",\"Power\",\"Comment\",\"URCALL\",\"RPT1CALL\",\"RPT2CALL\",\"DVCODE\",\"Notes\"\r\n"
       "# exported for the club\r\n"
       "\r\n"
       "1,Rpt,146.940000,-,0.600000,Tone,100.0,88.5,023,NN,023,Tone->Tone,FM,5.00,,50W,,,,,,mine\r\n"
       "2,Simplex,146.520000,,0.000000,TSQL,88.5,103.5,023,NN,023,Tone->Tone,NFM,5.00,S,1.0W,,,,,,\r\n"
       "3,Far,147.000000,,,,,,,,,,FM,,,,,,,,,,,surplus\r\n"
       "4,Short,147.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,1.0W\r\n"
       "\r\n",
       {"line 1: columns CHIRP does not write, left alone: \"Notes\"", "line 6: 1 field past the header left alone",
        "line 6 (channel 3): rToneFreq \"\", cToneFreq \"\", DtcsCode \"\", DtcsPolarity \"\", "
        "TStep \"\": values CHIRP would drop the row for, in columns the row does not use: row taken",
        "line 7: 16 fields, the header has 22: row dropped", "no Power (1 row): the channels keep the power they had",
        "4 rows read, 3 channels taken (1 fitted), 1 dropped"},
       {},
       "L"},
  };
  for (const Case& c : cases) {
    Workdir w;
    w.copy_default("DEFAULTV.K52", "v.K52");
    w.write("in.csv", c.csv);
    const Result r = w.k52({"import-channels", "v.K52", "in.csv", "-o", "out.K52"});
    ASSERT_EQ(r.status, 0) << c.what << "\n" << r.err;
    for (const std::string& s : c.said)
      EXPECT_NE(r.err.find(s), std::string::npos) << c.what << ": " << s << "\n" << r.err;
    for (const std::string& s : c.not_said)
      EXPECT_EQ(r.err.find(s), std::string::npos) << c.what << ": " << s << "\n" << r.err;
    // The values are read back from the written file, not from the messages. Location 1 has duplex
    // "-" and offset 0.6, so 146.94 must give a transmit frequency of 146.34; Skip "S" on location
    // 2 must leave it in no scan list.
    const auto got = channels_of(w, "out.K52");
    EXPECT_EQ(got.at(1).at("receive"), "146.94000") << c.what;
    EXPECT_EQ(got.at(1).at("transmit"), "146.34000") << c.what;
    EXPECT_EQ(got.at(1).at("encode"), "100.0") << c.what;
    EXPECT_EQ(got.at(1).at("tag"), "RPT") << c.what;
    EXPECT_EQ(got.at(2).at("enabled"), "yes") << c.what;
    EXPECT_EQ(got.at(2).at("decode"), "103.5") << c.what;
    EXPECT_EQ(got.at(2).at("scan_list"), "-") << c.what;
    EXPECT_EQ(got.at(2).at("power"), c.power_2) << c.what;
  }
}

// Each row read by CHIRP's own generic CSV reader (Debian's chirp package,
// which scripts/deps.sh unpacks) and by k52 import-channels, on its own
// after the header as channel 2 of a VHF file. A row CHIRP takes k52 takes,
// but for a mode the radio cannot receive or a frequency outside its band;
// a row CHIRP refuses k52 drops with the reason or takes with a line.
TEST(K52Chirp, EveryRowAsChirpsOwnReaderReadsIt) {
  // DROPS means that both readers refuse the row. DROPS_ON_PURPOSE is the one permitted difference
  // in that direction: CHIRP takes the row, but the radio could not use it.
  enum K52 { TAKES, DROPS, DROPS_ON_PURPOSE };
  // The verdict on CHIRP is checked as well as the one on k52, so a CHIRP package that reads a row
  // in another way shows up here instead of silently changing what k52 is measured against.
  struct Case {
    std::string line;  // the row after the header
    bool chirp_takes;
    K52 k52;
    std::string said;  // in k52's lines for the row ("" for none)
    std::vector<std::pair<std::string, std::string>> want = {};
  };
  // Location 2 is fixed because the checks below look at channel 2 only, which the default file
  // has disabled; "enabled" after the import can then only come from the row.
  const auto row = [](Chirp c) { return c.line(2); };
  // The part of a row after Frequency, for rows whose first fields are written by hand: three
  // fields before it and 18 in it make the 21 of the header.
  const std::string tail = ",,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,5.0W,,,,,\r\n";
  // A row ends in CR LF, so cutting 2 characters makes room for one more field, and cutting 3
  // takes the last comma too and leaves 20 fields. A quote inside an unquoted field is kept as a
  // character and becomes "-" in the tag (5" DISH gives 5- DISH), while a closing quote followed
  // by text just joins on (5 DISH). With a location given twice the power ends as H: the row that
  // was replaced had 1.0W and must leave no trace.
  const Case cases[] = {
      {row({}), true, TAKES, "", {{"receive", "146.52000"}, {"tag", "X"}}},
      // Frequencies.
      {row({.freq = "146.52 MHz"}), true, TAKES, "", {{"receive", "146.52000"}}},
      {row({.freq = "146525 kHz"}), true, TAKES, "", {{"receive", "146.52500"}}},
      {row({.freq = " 146.52 "}), true, TAKES, "", {{"receive", "146.52000"}}},
      {row({.freq = "146"}), true, TAKES, "", {{"receive", "146.00000"}}},
      {row({.freq = "1.4652e2"}), false, DROPS, "Frequency \"1.4652e2\" is no frequency CHIRP takes: row dropped"},
      {row({.freq = "146.52 kHz"}), false, DROPS, "is no frequency CHIRP takes"},
      {row({.freq = "146.5200001"}), false, DROPS, "is no frequency CHIRP takes"},
      {row({.freq = "146.52.0"}), false, DROPS, "is no frequency CHIRP takes"},
      {row({.freq = ""}), true, DROPS_ON_PURPOSE, "no Frequency: row dropped"},
      {row({.freq = "446.000000"}), true, DROPS_ON_PURPOSE, "is outside the band"},
      // Modes.
      {row({.mode = "AM"}), true, DROPS_ON_PURPOSE, "Mode AM: the radio receives FM only: row dropped"},
      {row({.mode = "NFM"}), true, TAKES, ""},
      {row({.mode = "fm"}), false, DROPS, "Mode \"fm\" is none of CHIRP's modes: row dropped"},
      {row({.mode = ""}), false, DROPS, "Mode \"\" is none of CHIRP's modes: row dropped"},
      // Quotes as Python's csv module reads them.
      {"2,5\" DISH,146.520000" + tail, true, TAKES, "fitted as tag \"5- DISH\"", {{"tag", "5- DISH"}}},
      {"2,\"5\" DISH,146.520000" + tail, true, TAKES, "", {{"tag", "5 DISH"}}},
      {"2,\"A\"\"B\"\"\",146.520000" + tail, true, TAKES, "fitted as tag \"A-B-\"", {{"tag", "A-B-"}}},
      {"2,X,146.\"52\"" + tail, false, DROPS, "is no frequency CHIRP takes"},
      {row({}).substr(0, row({}).size() - 2) + ",\"open\r\n", true, TAKES, "", {{"receive", "146.52000"}}},
      // Row lengths.
      {row({}).substr(0, row({}).size() - 3) + "\r\n", false, DROPS, "20 fields, the header has 21: row dropped"},
      {row({}).substr(0, row({}).size() - 2) + ",more\r\n", true, TAKES, ""},
      // A location twice: CHIRP keeps the last.
      {row({.name = "A", .power = "1.0W"}) + row({.name = "B", .freq = "147.000000", .power = ""}),
       true,
       TAKES,
       "line 3 (channel 2): Location given twice: this row replaces line 2, as CHIRP keeps the last",
       {{"tag", "B"}, {"receive", "147.00000"}, {"power", "H"}}},
      // Locations as Python's int() reads them.
      {" 2 ,X,146.520000" + tail, true, TAKES, ""},
      {"0_2,X,146.520000" + tail, true, TAKES, ""},
      {"2.0,X,146.520000" + tail, false, DROPS, "Location \"2.0\" is not one of 1 to 40: row dropped"},
      // Columns CHIRP reads but the row does not use.
      {row({.rtone = "abc"}), false, TAKES, "rToneFreq \"abc\": a value CHIRP would drop the row for"},
      {row({.ctone = "69.4"}), false, TAKES, "cToneFreq \"69.4\": a value CHIRP would drop the row for"},
      {row({.dtcs = ""}), false, TAKES, "DtcsCode \"\": a value CHIRP would drop the row for"},
      {row({.pol = ""}), false, TAKES, "DtcsPolarity \"\": a value CHIRP would drop the row for"},
      {row({.offset = "x"}), false, TAKES, "Offset \"x\": a value CHIRP would drop the row for"},
      {"2,X,146.520000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,,,5.0W,,,,,\r\n", false, TAKES,
       "TStep \"\": a value CHIRP would drop the row for"},
      {"2,X,146.520000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,7.1,,5.0W,,,,,\r\n", true, TAKES, ""},
      // The same values where the row uses them.
      {row({.tone = "Tone", .rtone = "abc"}), false, DROPS, "rToneFreq \"abc\" is none of CHIRP's tones in Hz"},
      {row({.tone = "TSQL", .ctone = "69.4"}), false, DROPS, "cToneFreq \"69.4\" is none of CHIRP's tones in Hz"},
      {row({.tone = "DTCS", .dtcs = "028"}), false, DROPS, "DtcsCode \"028\" is no DCS code: row dropped"},
      {row({.tone = "DTCS", .pol = ""}), false, DROPS, "DtcsPolarity \"\" is none of NN, NR, RN, RR: row dropped"},
      {row({.duplex = "+", .offset = "x"}), false, DROPS, "Offset \"x\" is no frequency CHIRP takes: row dropped"},
      // Tones and codes CHIRP takes.
      {row({.tone = "Tone", .rtone = "1e2"}), true, TAKES, "", {{"encode", "100.0"}}},
      {row({.tone = "Tone", .rtone = "62.5"}), true, TAKES, "encode tone 62.5 Hz is not one of the radio's"},
      {row({.tone = "DTCS", .dtcs = "23"}), true, TAKES, "", {{"encode", "023"}, {"decode", "023"}}},
      {row({.tone = "DTCS", .dtcs = "023", .pol = "RN"}), true, TAKES, "", {{"encode", "047"}, {"decode", "023"}}},
      {row({.tone = "TSQL-R"}), true, TAKES, "tone mode TSQL-R"},
      // Columns the older reader does not read: taken with what k52 assumed.
      {row({.tone = "Cross", .cross = "zzz"}), true, TAKES,
       "CrossMode \"zzz\" is none of CHIRP's cross modes: taken as Tone->Tone"},
      {row({.tone = "Cross", .rxdtcs = "abc", .cross = "->DTCS"}), true, TAKES,
       "RxDtcsCode \"abc\" is no DCS code: left out"},
      {row({.power = ""}), true, TAKES, ""},
      {row({.power = "High"}), true, TAKES, "power High taken as H", {{"power", "H"}}},
      {row({.power = "zzz"}), true, TAKES, "power zzz taken as L", {{"power", "L"}}},
      // Duplex, offset and skip.
      {row({.duplex = " +"}), false, DROPS, "Duplex \" +\" is none of CHIRP's"},
      {row({.duplex = "+", .offset = ""}), true, TAKES, "", {{"transmit", "146.52000"}}},
      {row({.duplex = "+", .offset = "0.6 MHz"}), true, TAKES, "", {{"transmit", "147.12000"}}},
      {row({.skip = "s"}), false, DROPS, "Skip \"s\" is none of"},
      {row({.skip = "P"}), true, TAKES, ""},
      {row({.tone = "tone"}), false, DROPS, "Tone \"tone\" is none of CHIRP's tone modes"},
  };
  // The environment variable goes before the directory set at build time, so the test can run
  // against another unpacked CHIRP without a new build.
  const char* root = std::getenv("TQ58_CHIRP_ROOT") ? std::getenv("TQ58_CHIRP_ROOT") : CHIRP_ROOT;
  // A missing reader fails the test and does not skip it, since without CHIRP's answers the
  // comparison would prove nothing.
  ASSERT_TRUE(
      std::filesystem::exists(std::string(root) + "/usr/lib/python3/dist-packages/chirp/drivers/generic_csv.py"))
      << "CHIRP's reader is not unpacked in " << root << ": scripts/deps.sh does that";
  Workdir w;
  w.copy_default("DEFAULTV.K52", "v.K52");
  std::string files;
  // One file for each case keeps the rows from affecting each other, and all files go to a single
  // run of Python, which is much quicker than starting it once for each case.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    w.write("row" + std::to_string(i) + ".csv", HEADER + cases[i].line);
    files += " " + w.path("row" + std::to_string(i) + ".csv");
  }
  // The command goes through the shell with the paths unquoted, so neither the root nor the work
  // directory may contain blanks or shell characters. Error output goes into the same file, so
  // that a failing run shows its reason in the assertion.
  const std::string cmd =
      std::string("/usr/bin/python3 ") + CHIRP_READER + " " + root + files + " > " + w.path("chirp.out") + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << w.read("chirp.out");
  std::map<std::string, std::vector<std::string>> chirp;  // by file: "taken", number, Hz, name; or "refused", why
  const std::string read = w.read("chirp.out");
  // Takes the reader's output apart, one line for each file with tabs between the fields. Each
  // line has to end in a newline, because that position bounds the inner loop.
  for (std::size_t at = 0; at < read.size();) {
    const std::size_t end = read.find('\n', at);
    std::vector<std::string> fields;
    for (std::size_t f = at; f <= end;) {
      // The minimum keeps the search inside the line: the next tab may belong to a later line. For
      // "a\tb\n" the fields end at 1 and 3; after the second one f is 4, past the newline at 3,
      // and the loop stops. An empty last field is kept.
      const std::size_t tab = std::min(read.find('\t', f), end);
      fields.push_back(read.substr(f, tab - f));
      f = tab + 1;
    }
    // The first field is the path as it was given on the command line, so the lookup below must
    // build the name with w.path() in the same way.
    chirp[fields[0]] = std::vector<std::string>(fields.begin() + 1, fields.end());
    at = end + 1;
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const std::string name = "row" + std::to_string(i) + ".csv";
    // operator[] adds an empty list for a file CHIRP's reader gave no line for; the assertion then
    // stops before by_chirp[0] is read.
    const std::vector<std::string>& by_chirp = chirp[w.path(name)];
    ASSERT_FALSE(by_chirp.empty()) << read;
    const bool chirp_took = by_chirp[0] == "taken";
    EXPECT_EQ(chirp_took, c.chirp_takes) << c.line << "CHIRP: " << testing::PrintToString(by_chirp);
    const Result r = w.k52({"import-channels", "v.K52", name, "-o", "out.K52"});
    // The status must be tested first. A file whose only row is dropped ends with status 1 and
    // writes nothing, so out.K52 may still be the one from an earlier case, and reading it would
    // show that case's channel.
    const bool took = r.status == 0 && channels_of(w, "out.K52").at(2).at("enabled") == "yes";
    EXPECT_EQ(took, c.k52 == TAKES) << c.line << r.err;
    // The rule: what CHIRP takes k52 takes, what it refuses is never taken silently.
    EXPECT_TRUE(!chirp_took || took || c.k52 == DROPS_ON_PURPOSE) << c.line << r.err;
    // Only messages about a row or a line of the file contain ": line "; the summary and the rule
    // about watts do not, so they cannot pass for a reason.
    const std::string said = lines_with(r.err, ": line ");
    EXPECT_TRUE(chirp_took || !said.empty()) << c.line << r.err;
    EXPECT_TRUE(took || said.find("row dropped") != std::string::npos) << c.line << r.err;
    if (c.said.empty())
      EXPECT_EQ(said.find("): "), std::string::npos) << c.line << r.err;
    else
      EXPECT_NE(said.find(c.said), std::string::npos) << c.line << "wants: " << c.said << "\n" << r.err;
    // The rest reads the written file, which a refused row does not have.
    if (!took) continue;
    const auto got = channels_of(w, "out.K52").at(2);
    for (const auto& [key, value] : c.want) EXPECT_EQ(got.at(key), value) << c.line << key;
    // Both read the same frequency: k52 has it on the nearest grid point.
    if (chirp_took) {
      // CHIRP's frequency is in Hz, k52's in MHz. On a 5 kHz grid the nearest point is at most
      // 2500 Hz away; the half hertz on top absorbs the rounding of the floating-point product.
      EXPECT_NEAR(std::stod(got.at("receive")) * 1e6, std::stod(by_chirp[2]), 2500.5) << c.line << by_chirp[2];
    }
  }
}

// A base of 20 channels in group 1 whose channel 5 is in use.
void twenty(const Workdir& w) {
  // Channel 5 is put in use so that a test can tell an import that leaves other channels alone
  // from one with --replace. The count of 20 leaves channels 21 to 40 in the memory but outside
  // the groups.
  w.copy_default("DEFAULTV.K52", "v.K52");
  w.write("g.yaml",
          "groups:\n  - group: 1\n    count: 20\n"
          "channels:\n  - channel: 5\n    enabled: yes\n    receive: 150.0\n");
  // An ASSERT in a helper only leaves the helper: the calling test goes on and then fails at its
  // own first check.
  ASSERT_EQ(w.k52({"apply", "g.yaml", "-b", "v.K52", "-o", "base.K52"}).status, 0);
}

TEST(K52Chirp, RowsPastTheGroupsAreSaidOnceOrMadeRoomFor) {
  Workdir w;
  twenty(w);
  std::string csv = HEADER;
  // Three kinds of location: 2 and 3 fit, 21 to 23 are past the 20 channels of the group but
  // within the memory, and 45 and 999 are past the 40 of the memory, where --grow cannot help.
  for (int location : {2, 3, 21, 22, 23, 45, 999}) csv += Chirp{.name = "R" + std::to_string(location)}.line(location);
  w.write("in.csv", csv);
  const Result plain = w.k52({"import-channels", "base.K52", "in.csv", "-o", "plain.K52"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  // Comparing all matching lines at once proves that there is one line for each reason and not one
  // for each row, and that the two reasons stay apart.
  EXPECT_EQ(lines_with(plain.err, "left out"),
            "k52: in.csv: 2 rows (channels 45, 999) left out: past the memory's 40 channels (102 with the option "
            "extend_eeprom)\n"
            "k52: in.csv: 3 rows (channels 21 to 23) left out: past the 20 channels of the groups; make room with "
            "k52 apply (groups: count) or import with --grow\n");
  // Rows left out for want of room count as dropped: 2 + 3 = 5 of the 7.
  EXPECT_NE(plain.err.find("7 rows read, 2 channels taken (0 fitted), 5 dropped"), std::string::npos) << plain.err;
  EXPECT_EQ(channels_of(w, "plain.K52").count(21), 0u);
  EXPECT_EQ(channels_of(w, "plain.K52").at(5).at("enabled"), "yes");

  // Growing adds the three channels 21 to 23, so 2 + 3 = 5 rows are taken and the group ends at
  // 23; the two rows past the memory stay out. --replace disables the channels the CSV does not
  // name, apart from channel 1, which has to stay in use.
  const Result grown = w.k52({"import-channels", "base.K52", "in.csv", "--grow", "--replace", "-o", "grown.K52"});
  ASSERT_EQ(grown.status, 0) << grown.err;
  EXPECT_NE(grown.err.find("group 1 grows to 23 channels to hold channels 21 to 23"), std::string::npos) << grown.err;
  EXPECT_NE(grown.err.find("channel 1 is not in the CSV: it stays as it is"), std::string::npos) << grown.err;
  EXPECT_NE(grown.err.find("7 rows read, 5 channels taken"), std::string::npos) << grown.err;
  const auto got = channels_of(w, "grown.K52");
  // The size is asserted, not just expected, because at(23) below would throw if the group had not
  // grown.
  ASSERT_EQ(got.size(), 23u);
  EXPECT_EQ(got.at(23).at("tag"), "R23");
  EXPECT_EQ(got.at(23).at("enabled"), "yes");
  EXPECT_EQ(got.at(5).at("enabled"), "no");  // --replace: not in the CSV
  EXPECT_EQ(got.at(1).at("enabled"), "yes");
  EXPECT_NE(w.k52({"show", "grown.K52"}).out.find("count: \"23\""), std::string::npos);
}

TEST(K52Chirp, WritesNothingWithoutAHeaderOrARow) {
  // Three ways to end with nothing to write: a header without a needed column, rows that are all
  // refused (one for its mode, one for a frequency outside the band), and no rows at all.
  struct Case {
    const char* what;
    std::string csv;
    const char* said;
  };
  const Case cases[] = {
      {"a header without Location", "Name,Frequency\r\nA,146.52\r\n",
       "line 1: a CHIRP header needs the columns Location and Frequency: nothing written"},
      {"no row a channel", HEADER + Chirp{.mode = "AM"}.line(1) + Chirp{.freq = "1.0"}.line(2),
       "no row could be taken: nothing written"},
      {"nothing but the header", HEADER, "no row could be taken: nothing written"},
  };
  for (const Case& c : cases) {
    Workdir w;
    w.copy_default("DEFAULTV.K52", "v.K52");
    w.write("in.csv", c.csv);
    const Result r = w.k52({"import-channels", "v.K52", "in.csv", "-o", "out.K52"});
    // Here the status is 1, unlike an import in which some rows are dropped and others taken; a
    // script can rely on status 0 meaning that a file was written.
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << c.what << "\n" << r.err;
    EXPECT_FALSE(w.exists("out.K52")) << c.what;
  }
}

// Some radios count from 0: every location one up, said once.
TEST(K52Chirp, LocationsFromZeroGoOneUp) {
  Workdir w;
  w.copy_default("DEFAULTV.K52", "v.K52");
  // A location 0 moves the whole file, not just its own row: 0 goes to channel 1 and 1 to channel
  // 2. Without a row for 0, location 1 stays channel 1, as in the tests above.
  w.write("in.csv", HEADER + Chirp{.name = "ZERO"}.line(0) + Chirp{.name = "ONE"}.line(1));
  const Result r = w.k52({"import-channels", "v.K52", "in.csv", "-o", "out.K52"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(lines_with(r.err, "start at 0"),
            "k52: in.csv: the locations start at 0: location n goes to channel n + 1\n");
  const auto got = channels_of(w, "out.K52");
  EXPECT_EQ(got.at(1).at("tag"), "ZERO");
  EXPECT_EQ(got.at(2).at("tag"), "ONE");
}

// The program's own layout is taken whole or not at all: rows past the
// groups refuse the file, unless --grow makes room.
TEST(K52Csv, OwnLayoutRowsPastTheGroupsNeedGrow) {
  Workdir w;
  twenty(w);
  // Channels 24 and 25 lie past the 20 of the base but inside the 40 of the memory, so --grow can
  // make room for both.
  w.write("own.csv", "channel,enabled,receive\r\n24,yes,147.0\r\n25,yes,147.5\r\n");
  const Result refused = w.k52({"import-channels", "base.K52", "own.csv", "-o", "out.K52"});
  // CHIRP rows in the same place are left out with status 0; here the same lack of room refuses
  // everything and leaves no output.
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("2 rows (channels 24 to 25): past the 20 channels of the groups; make room with k52 "
                             "apply (groups: count) or import with --grow"),
            std::string::npos)
      << refused.err;
  EXPECT_FALSE(w.exists("out.K52"));
  const Result grown = w.k52({"import-channels", "base.K52", "own.csv", "-g", "-o", "out.K52"});
  ASSERT_EQ(grown.status, 0) << grown.err;
  const auto got = channels_of(w, "out.K52");
  // The group grows as far as the highest channel needed, 25, not by the number of rows. Channels
  // 21 to 23 come into the group on the way and stay disabled.
  EXPECT_EQ(got.size(), 25u);
  EXPECT_EQ(got.at(25).at("receive"), "147.50000");
  EXPECT_EQ(got.at(22).at("enabled"), "no");
}

// Every tone mode, duplex and scan list, and tags a spreadsheet would take
// for formulas or numbers: out to CHIRP's layout and back onto the same file
// gives the same bytes, with nothing fitted on the way.
TEST(K52Chirp, ExportThenImportKeepsEveryChannel) {
  Workdir w;
  w.copy_default("DEFAULTV.K52", "v.K52");
  // Each channel stands for one form in the CSV: encode alone gives Tone, equal tones TSQL,
  // unequal ones or decode alone Cross, and the DCS channels 5 to 8 do the same with codes.
  // Channel 9 has transmit inhibited, channel 10 transmits 173.0 - 134.5 = 38.5 MHz above its
  // receive frequency, and channel 4 lies on the 6.25 kHz grid only.
  w.write("c.yaml",
          "channels:\n"
          "  - {channel: 1, receive: 146.52, tag: RPT UP, type: CTCSS, encode: 100.0, scan_list: B}\n"
          "  - {channel: 2, enabled: yes, receive: 146.94, transmit: 146.34, tag: \"=SUM\", type: CTCSS,"
          " decode: 103.5, encode: 103.5, scan_list: D, power: L}\n"
          "  - {channel: 3, enabled: yes, receive: 146.34, transmit: 146.94, tag: \"0123\", type: CTCSS,"
          " decode: 71.9, encode: 67.0, scan_list: U}\n"
          "  - {channel: 4, enabled: yes, receive: 146.03125, transmit: 146.03125, tag: \"-5\", type: CTCSS,"
          " decode: 123.0}\n"
          "  - {channel: 5, enabled: yes, receive: 147.0, transmit: 147.0, tag: \"+1\", type: DCS, decode: \"023\","
          " encode: \"023\"}\n"
          "  - {channel: 6, enabled: yes, receive: 147.1, transmit: 147.1, tag: \" LEAD\", type: DCS,"
          " decode: \"047\", encode: \"025\"}\n"
          "  - {channel: 7, enabled: yes, receive: 147.2, transmit: 147.2, type: DCS, encode: \"754\"}\n"
          "  - {channel: 8, enabled: yes, receive: 147.3, transmit: 147.3, type: DCS, decode: \"065\"}\n"
          "  - {channel: 9, enabled: yes, receive: 147.4, transmit: 150.0, tx_inhibit: yes}\n"
          "  - {channel: 10, enabled: yes, receive: 134.5, transmit: 173.0, scan_list: B}\n"
          "  - {channel: 11, enabled: yes, receive: 146.525, transmit: 146.525}\n");
  const Result made = w.k52({"apply", "c.yaml", "-b", "v.K52", "-o", "c.K52"});
  ASSERT_EQ(made.status, 0) << made.err;
  const Result out = w.k52({"export-channels", "c.K52", "--format", "chirp", "-o", "c.csv"});
  ASSERT_EQ(out.status, 0) << out.err;
  const std::string csv = w.read("c.csv");
  // Each row is matched between line ends, so the order and number of its fields count too. A tag
  // that starts like a formula gets a leading apostrophe, while one of digits only or with a
  // leading blank is quoted instead.
  for (const char* row :
       {"\r\n1,RPT UP,146.520000,,0.000000,Tone,100.0,88.5,023,NN,023,Tone->Tone,FM,5.00,,5.0W,group 1,,,,\r\n",
        "\r\n2,'=SUM,146.940000,-,0.600000,TSQL,88.5,103.5,023,NN,023,Tone->Tone,FM,5.00,,1.0W,group 1,,,,\r\n",
        "\r\n3,\"0123\",146.340000,+,0.600000,Cross,67.0,71.9,023,NN,023,Tone->Tone,FM,5.00,,5.0W,group 1,,,,\r\n",
        "\r\n4,'-5,146.031250,,0.000000,Cross,88.5,123.0,023,NN,023,->Tone,FM,6.25,S,5.0W,group 1,,,,\r\n",
        "\r\n5,'+1,147.000000,,0.000000,DTCS,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,S,5.0W,group 1,,,,\r\n",
        "\r\n6,\" LEAD\",147.100000,,0.000000,Cross,88.5,88.5,025,NN,047,DTCS->DTCS,FM,5.00,S,5.0W,group 1,,,,\r\n",
        "\r\n7,CH-007,147.200000,,0.000000,Cross,88.5,88.5,754,NN,023,DTCS->,FM,5.00,S,5.0W,group 1,,,,\r\n",
        "\r\n8,CH-008,147.300000,,0.000000,Cross,88.5,88.5,023,NN,065,->DTCS,FM,5.00,S,5.0W,group 1,,,,\r\n",
        "\r\n9,CH-009,147.400000,off,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,S,5.0W,group 1,,,,\r\n",
        "\r\n10,CH-010,134.500000,+,38.500000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,5.0W,group 1,,,,\r\n",
        "\r\n11,CH-011,146.525000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,S,5.0W,group 1,,,,\r\n"})
    EXPECT_NE(csv.find(row), std::string::npos) << row << csv;
  EXPECT_EQ(csv.find("\r\n12,"), std::string::npos);  // disabled: not exported
  // The import goes onto c.K52 itself because CHIRP's layout cannot hold everything: channel 9
  // exports "off" without its 150.0 MHz, and the scan lists B, D and U all give an empty Skip.
  // What the CSV does not tell must survive from the base, or the bytes would differ.
  const Result back = w.k52({"import-channels", "c.K52", "c.csv", "-o", "back.K52"});
  ASSERT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(lines_with(back.err, "line "), "") << back.err;
  EXPECT_NE(back.err.find("11 rows read, 11 channels taken (0 fitted), 0 dropped"), std::string::npos) << back.err;
  EXPECT_EQ(w.k52({"diff", "c.K52", "back.K52"}).out, "");
  // The byte comparison goes further than the empty diff: nothing in the file may change, whether
  // or not diff would name it.
  EXPECT_EQ(w.read("back.K52"), w.read("c.K52"));
  // The program's own layout guards the same tags.
  const std::string own = w.k52({"export-channels", "c.K52"}).out;
  for (const char* tag : {",'=SUM,", ",\"0123\",", ",'-5,", ",'+1,"})
    EXPECT_NE(own.find(tag), std::string::npos) << tag;
  w.write("own.csv", own);
  // This import starts from the default file, not from c.K52: the program's own layout has a
  // column for each of the settings changed above, so the CSV alone must bring them all back.
  ASSERT_EQ(w.k52({"import-channels", "v.K52", "own.csv", "-o", "own.K52"}).status, 0);
  EXPECT_EQ(w.read("own.K52"), w.read("c.K52"));
}

// TStep is the step of a grid the frequency lies on, among CHIRP's: on the
// 7.5 kHz grid alone it is 2.50, never 7.50; on the 5 kHz one too, 5.00.
TEST(K52Chirp, ExportsAStepChirpHasForTheSevenPointFiveGrid) {
  Workdir w;
  w.copy_default("DEFAULTV.K52", "v.K52");
  // 146.5275 MHz is 19537 steps of 7.5 kHz but 29305.5 steps of 5 kHz, so only a 2.5 kHz step
  // reaches it (58611 steps). 146.535 MHz is 19538 steps of 7.5 kHz and also 29307 steps of 5 kHz,
  // so the larger step serves.
  w.write("s.yaml",
          "hardware:\n  spacing: \"5,7.5kHz\"\n"
          "channels:\n  - {channel: 1, receive: 146.5275, transmit: 146.5275}\n"
          "  - {channel: 2, enabled: yes, receive: 146.535, transmit: 146.535}\n");
  ASSERT_EQ(w.k52({"apply", "s.yaml", "-b", "v.K52", "-o", "s.K52", "-m"}, "KR52\n").status, 0);
  const Result r = w.k52({"export-channels", "s.K52", "--format", "chirp"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The match stops after the TStep column, so changes to the later columns do not disturb this
  // test.
  EXPECT_NE(r.out.find("\r\n1,CH-001,146.527500,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,2.50,"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\r\n2,CH-002,146.535000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,"),
            std::string::npos)
      << r.out;
}

}  // namespace
