// k52's text forms among other tools: the YAML of show read by real YAML
// 1.1 and 1.2 readers (PyYAML, ruamel.yaml), what apply refuses to guess,
// and "-" as standard input and output in every command.
#include <gtest/gtest.h>

#include "k52_run.h"
#include "radiosim.h"

using k52test::Result;
using k52test::Workdir;

namespace {

// Debian's own Python, with the readers scripts/deps.sh installs.
constexpr const char* PYTHON = "/usr/bin/python3";

// Tags that a YAML reader takes for something else unless they are quoted.
const char* const tricky_tags[] = {"0123", "1:30", "1_000", "+12",  "00001", "YES",  "NO", "ON", "OFF",
                                   "Y",    "N",    "NULL",  "TRUE", "1E3",   "1E+3", "-1", "=",  "2026-1-2",
                                   "0",    "12",   ":A",    "[A]",  "*A",    "-",    "(1)"};

// A base whose channels 1 to 25 carry the tricky tags.
void tricky(const Workdir& w) {
  // The helper leaves two files in the Workdir: the untouched base v.K52 and t.K52, which differs
  // from it by the tags alone. The round trip test needs both.
  w.copy_default("DEFAULTV.K52", "v.K52");
  std::string yaml = "channels:\n";
  int n = 1;
  // The single quotes make each tag a text on the way in. This works only while no entry of
  // tricky_tags holds a single quote itself. Channels follow the order of the array: 0123 goes to
  // channel 1, 1:30 to channel 2 and (1) to channel 25.
  for (const char* tag : tricky_tags) yaml += "  - {channel: " + std::to_string(n++) + ", tag: '" + tag + "'}\n";
  w.write("t.yaml", yaml);
  const Result r = w.k52({"apply", "t.yaml", "-b", "v.K52", "-o", "t.K52"});
  // A failed ASSERT returns from this helper only, not from the test that called it, so the caller
  // has to check its own next step.
  ASSERT_EQ(r.status, 0) << r.err;
}

// Loads the YAML with the reader, checks that every setting's value is a
// text, and writes it again as that reader writes it: what a user's script
// that edits the file does.
Result through(const Workdir& w, const std::string& reader, const std::string& in, const std::string& out) {
  // The script takes the reader's name, the input path and the output path; any name but pyyaml
  // selects ruamel.yaml, set to YAML 1.2. A wrong format number or a channel or group that is no
  // integer ends it with a failed assert and a nonzero status. A value that is no text is only
  // printed, so that one run lists them all, and the status stays 0. A caller must therefore check
  // both the status and the output.
  const std::string script =
      "import sys\n"
      "reader = sys.argv[1]\n"
      "if reader == 'pyyaml':\n"
      "    import yaml\n"
      "    doc = yaml.safe_load(open(sys.argv[2]))\n"
      "else:\n"
      "    from ruamel.yaml import YAML\n"
      "    y = YAML(typ='safe')\n"
      "    y.version = (1, 2)\n"
      "    doc = y.load(open(sys.argv[2]))\n"
      "assert doc['k52'] == 1, doc['k52']\n"
      "for section, body in doc.items():\n"
      "    if section == 'k52':\n"
      "        continue\n"
      "    entries = body if isinstance(body, list) else [body]\n"
      "    for entry in entries:\n"
      "        for key, value in entry.items():\n"
      "            if key in ('channel', 'group'):\n"
      "                assert type(value) is int, (section, key, value)\n"
      "            elif type(value) is not str:\n"
      "                print('%s %s: %r is no text' % (section, key, value))\n"
      "with open(sys.argv[3], 'w') as f:\n"
      "    if reader == 'pyyaml':\n"
      "        yaml.safe_dump(doc, f)\n"
      "    else:\n"
      "        y.dump(doc, f)\n";
  w.write("through.py", script);
  Result r;
  // The words go to the shell unquoted, so the paths and names must hold no spaces or shell
  // characters. 2>&1 stands after the redirection to the file, which puts Python's tracebacks into
  // through.out as well.
  const std::string cmd = std::string(PYTHON) + " " + w.path("through.py") + " " + reader + " " + w.path(in) + " " +
                          w.path(out) + " > " + w.path("through.out") + " 2>&1";
  // std::system gives a wait status rather than the plain exit code: on Linux an exit with 1
  // arrives as 256. Only the comparison with 0 is meaningful here.
  r.status = std::system(cmd.c_str());
  r.out = w.read("through.out");
  return r;
}

// The settings go from t.K52 to YAML, through a foreign reader and writer, and back onto the base.
// A value that the reader had turned into a number, a truth value or a date would come back in
// another spelling, such as 0123 as 83.
TEST(K52Yaml, ValuesStayTextsThroughYamlReadersOfBothVersions) {
  Workdir w;
  tricky(w);
  const Result shown = w.k52({"show", "t.K52", "-o", "t-shown.yaml"});
  ASSERT_EQ(shown.status, 0) << shown.err;
  const std::string yaml = w.read("t-shown.yaml");
  // The leading newline asks for k52: at the start of a line, with at least one line before it.
  EXPECT_NE(yaml.find("\nk52: 1"), std::string::npos) << yaml.substr(0, 200);
  for (const char* text : {"tag: \"0123\"", "tag: \"1:30\"", "tag: \"+12\"", "tag: \"YES\"", "tag: \"=\"",
                           "decode: \"Off\"", "count: \"40\"", "receive: \"134.00000\""})
    EXPECT_NE(yaml.find(text), std::string::npos) << text;
  for (const char* reader : {"pyyaml", "ruamel"}) {
    const Result r = through(w, reader, "t-shown.yaml", std::string(reader) + ".yaml");
    ASSERT_EQ(r.status, 0) << reader << ": " << r.out;
    // Values that are no text show up only here, as the script prints them without failing.
    EXPECT_EQ(r.out, "") << reader;
    // The base is v.K52, which lacks the tricky tags, so each of them has to come out of the
    // rewritten YAML.
    const Result applied = w.k52({"apply", std::string(reader) + ".yaml", "-b", "v.K52", "-o", "back.K52"});
    ASSERT_EQ(applied.status, 0) << reader << ": " << applied.err;
    // The diff names the setting that went wrong; the comparison of bytes after it also catches a
    // change that diff does not report.
    EXPECT_EQ(w.k52({"diff", "t.K52", "back.K52"}).out, "") << reader;
    EXPECT_EQ(w.read("back.K52"), w.read("t.K52")) << reader;
  }
}

// What the file cannot mean is refused with its line, and nothing written.
TEST(K52Yaml, ApplyRefusesWhatItWouldHaveToGuess) {
  struct Case {
    std::string yaml;
    // A part of the expected error text, searched for anywhere in standard error.
    const char* said;
  };
  const Case cases[] = {
      {"scan:\n  dw_timer: 500\n---\nscan:\n  dw_timer: 750\n", "line 3: a second YAML document"},
      {"---\nscan:\n  dw_timer: 500\n---\n", "line 4: a second YAML document"},
      {"channels:\n  - channel: 1\n    channel: 2\n    tag: A\n", "line 3: channel: given twice in one mapping"},
      {"channels:\n  - channel: 2\n    tag: A\n    tag: B\n", "line 4: tag: given twice in one mapping"},
      {"scan:\n  dw_timer: 500\nscan:\n  dw_timer: 750\n", "line 3: scan: given twice in one mapping"},
      {"channels:\n  - channel: 1\n    tag: !foo X\n", "line 3: the tag !foo means nothing to k52"},
      {"scan:\n  dw_timer: !!int 500\n", "line 2: the tag !!int means nothing to k52"},
      {"channels:\n  - channel: 0x1\n    tag: A\n", "line 2: 0x1 is a number in another base than ten"},
      {"scan:\n  dw_timer: 0o764\n", "line 2: 0o764 is a number in another base than ten"},
      {"channels:\n  - channel: 012\n    tag: A\n", "line 2: channel: 012 is no channel number"},
      {"k52: 2\nscan:\n  dw_timer: 500\n", "line 1: k52: 2 is a format this k52 does not know (it reads k52: 1)"},
      // An entry without its number, and values left empty.
      {"channels:\n  - tag: A\n", "line 2: channels: each entry needs channel: <number>"},
      {"channels:\n  - {}\n", "line 2: channels: each entry needs channel: <number>"},
      {"channels:\n  - channel:\n    tag: A\n", "line 2: channels: each entry needs channel: <number>"},
      {"groups:\n  - count: \"3\"\n", "line 2: groups: each entry needs group: <number>"},
      {"k52:\nscan:\n  dw_timer: 500\n", "line 1: k52: has no value: it names the format, k52: 1"},
      {"option:\n", "line 1: option: is empty: give its settings under it, or leave it out"},
      {"scan:\n  dw_timer: ~\n", "line 2: scan dw_timer: has no value"},
      {"scan: " + std::string(3000, '[') + std::string(3000, ']') + "\n", "line 1: nested deeper than k52 reads"},
      // yaml-cpp reads empty documents from a comma outside a list, for ever.
      {",\n", "not YAML: line 1, column 1: a comma outside [ ] and { }"},
      {"- a\n,\n", "not YAML: line 2, column 1: a comma outside [ ] and { }"},
      {"\"x\" ,\n", "not YAML: line 1, column 5: a comma outside [ ] and { }"},
      // Aliases, of which a few lines can stand for billions of values.
      {"scan:\n  dw_timer: &t 500\nfront_panel:\n  x: *t\n", "line 4: an alias (*name) stands for a value"},
  };
  for (const Case& c : cases) {
    // A fresh directory for each case, so that an out.K52 written wrongly in one case cannot fail
    // the next.
    Workdir w;
    w.copy_default("DEFAULTV.K52", "v.K52");
    w.write("s.yaml", c.yaml);
    const Result r = w.k52({"apply", "s.yaml", "-b", "v.K52", "-o", "out.K52"});
    EXPECT_EQ(r.status, 1) << c.yaml;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << c.yaml << "\nwants: " << c.said << "\ngot: " << r.err;
    EXPECT_NE(r.err.find("nothing written"), std::string::npos) << c.yaml;
    EXPECT_FALSE(w.exists("out.K52")) << c.yaml;
  }
  // What show writes, and the same by hand, are taken.
  Workdir w;
  w.copy_default("DEFAULTV.K52", "v.K52");
  // Both tags ask for a text, so they are taken where !!int and !foo are refused. The lone ! keeps
  // 0123 as it is written, leading zero included.
  w.write("s.yaml", "k52: 1\nscan:\n  dw_timer: !!str 750\nchannels:\n  - channel: 12\n    tag: ! 0123\n");
  const Result r = w.k52({"apply", "s.yaml", "-b", "v.K52", "-o", "out.K52"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The whole output is compared, which proves that these two settings changed and no other
  // setting that diff reports.
  EXPECT_EQ(w.k52({"diff", "v.K52", "out.K52"}).out,
            "channel 12 tag: CH-012 -> 0123\nscan dw_timer: 1500 msecs -> 750 msecs\n");
}

// Nine levels of ten aliases each stand for 10^9 values: every command that
// reads settings refuses the file at once, and one without its numbers
// does not end k52 either.
TEST(K52Yaml, EveryCommandReadingSettingsRefusesAliasesAndEntriesWithoutNumbers) {
  std::string bomb = "a0: &a0 [x, x, x, x, x, x, x, x, x, x]\n";
  for (int level = 1; level <= 9; ++level) {
    const std::string prev = "*a" + std::to_string(level - 1);
    bomb += "a" + std::to_string(level) + ": &a" + std::to_string(level) + " [" + prev;
    // Counts from 1 because the line above has already written the first of the ten aliases.
    for (int i = 1; i < 10; ++i) bomb += ", " + prev;
    bomb += "]\n";
  }
  struct Case {
    std::string yaml;
    const char* said;
  };
  const Case cases[] = {
      {bomb, "line 2: an alias (*name) stands for a value given elsewhere"},
      {"channels:\n  - tag: A\n", "line 2: channels: each entry needs channel: <number>"},
      {"groups:\n  - count: \"3\"\n", "line 2: groups: each entry needs group: <number>"},
  };
  for (const Case& c : cases) {
    Workdir w;
    w.copy_default("DEFAULTV.K52", "v.K52");
    w.write("s.yaml", c.yaml);
    // The test makes nothing at the port's path, yet program has to complain about the settings
    // file, with the same words as apply.
    const std::vector<std::vector<std::string>> commands = {
        {"apply", "s.yaml", "-b", "v.K52", "-o", "out.K52"},
        {"program", "s.yaml", "--port", w.path("no-such-port"), "-y", "--log", w.path("log.csv")},
    };
    for (const std::vector<std::string>& args : commands) {
      const Result r = w.k52(args);
      EXPECT_EQ(r.status, 1) << args[0] << ": " << c.yaml;
      EXPECT_NE(r.err.find(c.said), std::string::npos) << args[0] << "\nwants: " << c.said << "\ngot: " << r.err;
    }
    // The first file would come from apply, the second from program; both commands ran in this one
    // directory.
    EXPECT_FALSE(w.exists("out.K52"));
    EXPECT_FALSE(w.exists("log.csv"));
  }
}

// "-" is standard input for every file a command reads and standard output
// after -o; no file named "-" is made.
TEST(K52Stdio, DashIsStandardInputAndOutputInEveryCommand) {
  Workdir w;
  w.copy_default("DEFAULTV.K52", "v.K52");
  const std::string data = w.read("v.K52");
  w.write("s.yaml", "scan:\n  dw_timer: 750\n");
  // Makes the reference file: the later runs of apply through standard input or output must give
  // these same bytes.
  ASSERT_EQ(w.k52({"apply", "s.yaml", "-b", "v.K52", "-o", "changed.K52"}).status, 0);
  const std::string changed = w.read("changed.K52");
  // The first element spells out its type because the loop cannot deduce one from bare braces; the
  // others then follow it.
  for (const std::vector<std::string>& readers : {std::vector<std::string>{"show"},
                                                  {"check"},
                                                  {"dump"},
                                                  {"report"},
                                                  {"export-channels"},
                                                  {"export-channels", "--format", "chirp"}}) {
    std::vector<std::string> from_file = readers, from_stdin = readers;
    // The file goes right after the command's name and before any options, as in export-channels
    // v.K52 --format chirp.
    from_file.insert(from_file.begin() + 1, "v.K52");
    from_stdin.insert(from_stdin.begin() + 1, "-");
    const Result a = w.k52(from_file), b = w.k52(from_stdin, data);
    EXPECT_EQ(b.status, 0) << readers[0] << b.err;
    // Only the file's name may differ.
    if (readers[0] != "show" && readers[0] != "report") {
      EXPECT_EQ(b.out, a.out) << readers[0];
    }
    EXPECT_EQ(b.out.empty(), readers[0] == "check") << readers[0];  // a sound file: check says nothing
  }
  EXPECT_NE(w.k52({"show", "-"}, data).out.find("settings of standard input"), std::string::npos);
  // Standard input is the first operand here, so its 1500 msecs stands on the left as the old
  // value.
  EXPECT_EQ(w.k52({"diff", "-", "changed.K52"}, data).out, "scan dw_timer: 1500 msecs -> 750 msecs\n");
  // Data files out on standard output.
  Result r = w.k52({"apply", "s.yaml", "-b", "v.K52", "-o", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Equal to the last byte: a message of k52's own on standard output would spoil the data and
  // fail this.
  EXPECT_EQ(r.out, changed);
  r = w.k52({"apply", "-", "-b", "v.K52", "-o", "-"}, "scan:\n  dw_timer: 750\n");
  EXPECT_EQ(r.out, changed);
  r = w.k52({"apply", "s.yaml", "-b", "-", "-o", "-"}, data);
  EXPECT_EQ(r.out, changed);
  w.write("ch.csv", "channel,tag\r\n2,TWO\r\n");
  const Result file_import = w.k52({"import-channels", "v.K52", "ch.csv", "-o", "two.K52"});
  ASSERT_EQ(file_import.status, 0) << file_import.err;
  // Standard input carries the K52 data here and the CSV in the next check; both must match the
  // import done with named files.
  EXPECT_EQ(w.k52({"import-channels", "-", "ch.csv", "-o", "-"}, data).out, w.read("two.K52"));
  EXPECT_EQ(w.k52({"import-channels", "v.K52", "-", "-o", "-"}, "channel,tag\r\n2,TWO\r\n").out, w.read("two.K52"));
  // Standard input serves one file only.
  for (const std::vector<std::string>& twice : {std::vector<std::string>{"apply", "-", "-b", "-", "-o", "x.K52"},
                                                {"diff", "-", "-"},
                                                {"import-channels", "-", "-", "-o", "x.K52"}}) {
    // Real data is supplied, so the refusal comes from the second use of - and not from an empty
    // input.
    r = w.k52(twice, data);
    EXPECT_NE(r.status, 0) << twice[0];
    EXPECT_NE(r.err.find("standard input: read already for another file: only one of a command's files may be -"),
              std::string::npos)
        << twice[0] << r.err;
  }
  EXPECT_FALSE(w.exists("-"));
  EXPECT_FALSE(w.exists("x.K52"));
}

TEST(K52Stdio, UploadAndDownloadTakeDashToo) {
  Workdir w;
  w.env = {"TQ58_BYTE_PAUSE_MS=0", "TQ58_UPLOAD_HISTORY="};
  w.copy_default("defaultu.k52", "radio.K52");
  {
    // Upload runs from the radio to the computer: the simulator sends radio.K52 and k52 writes
    // what it receives. The enclosing braces end this simulator before the receiving one starts.
    e2e::RadioSim sim(RADIOSIM, {"send", w.path("radio.K52"), "--byte-us", "0", "--start-after", "1"});
    ASSERT_FALSE(sim.path().empty()) << sim.output();
    const Result r = w.k52({"upload", "--port", sim.path(), "-o", "-"});
    ASSERT_EQ(r.status, 0) << r.err << sim.output();
    // Standard output is taken by the data, so the closing message has to be on standard error.
    EXPECT_NE(r.err.find("Upload is completed: standard output"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.substr(0, 2048), w.read("radio.K52").substr(0, 2048));
  }
  e2e::RadioSim sim(RADIOSIM, {"receive", w.path("got.K52"), "--byte-us", "0"});
  ASSERT_FALSE(sim.path().empty()) << sim.output();
  // Now the simulator receives, and k52 takes the data to send from standard input, passed as the
  // second argument.
  const Result r = w.k52({"download", "-", "--port", sim.path()}, w.read("radio.K52"));
  ASSERT_EQ(r.status, 0) << r.err << sim.output();
  // The simulator's own report is awaited before got.K52 is read, as the end of k52 alone does not
  // show that the other side has finished.
  ASSERT_TRUE(sim.wait_for("download received")) << sim.output();
  // Only the first 0x3F6 bytes, 1014 in decimal, are compared, fewer than the 2048 of the upload
  // above.
  EXPECT_EQ(w.read("got.K52").substr(0, 0x3F6), w.read("radio.K52").substr(0, 0x3F6));
  EXPECT_FALSE(w.exists("-"));
}

}  // namespace
