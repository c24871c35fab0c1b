/*
 * Builds the k52 command line on a CLI11 app and derives a bash completion script from that same
 * app, so names and options are written in one place. Parsing only stores: options write into one
 * Args shared by the subcommands, and the chosen subcommand's callback puts its work into the
 * caller's `run`. The caller calls `run` after parsing, and the work reads Args only then. The
 * script generator walks the finished app, so the subcommands must be defined before it is called.
 */
#include "k52/cli.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <set>
#include <utility>

#include "objects/setting.h"

namespace k52 {

namespace {

// The texts of one subcommand, held as plain pointers, so they must outlive the call of command();
// string literals do.
struct Command {
  const char* name;
  const char* summary;
  const char* example;
};

// Adds one subcommand whose callback hands its work over instead of doing it. CLI11 calls the
// callback once the command line has parsed, so a refused command line or --help leaves `run` as
// it was. The work captures Args by reference and sees the values parsed, not those at definition
// time.
CLI::App* command(CLI::App& app, const Command& c, std::function<int()>& run, std::function<int()> work) {
  CLI::App* sub = app.add_subcommand(c.name, c.summary);
  // Only the first line of the example gets its two-blank indent here. A further command line in
  // the text must bring its own, as the second example of export-channels does.
  sub->footer(std::string("Example:\n  ") + c.example);
  // `run` is held by reference and must live until parsing is over, while `work` is moved into the
  // callback and copied out of it when the subcommand is chosen.
  sub->callback([&run, work = std::move(work)] { run = work; });
  return sub;
}

// How long an upload waits for each frame of the radio.
void timeout_option(CLI::App* sub, Args& a, const std::string& help) {
  // Both bounds are allowed: 0, which the help texts give as waiting until Ctrl+C, and 86400, the
  // seconds of a day (24 * 3600). No default is set here, so without the option a.timeout_s keeps
  // the value it had before parsing, and the 60 of the help texts must agree with that.
  sub->add_option("-t,--timeout", a.timeout_s, help)->check(CLI::Range(0, 86400))->type_name("SECONDS");
}

// CLI11 gives an option the next word as its value even when that word is
// an option ("k52 program -p -y" would take -y for a port, "show F -o
// --force" write a file of that name): a value that starts with - is
// refused, as a wrong command line (./NAME reaches a `thing` so named).
// `dash` says what - alone means: nullptr, nothing (it is refused too);
// "", what the command says of it; else that stream, named in the message.
CLI::Validator no_option_as(const std::string& option, const std::string& what, const std::string& thing,
                            const char* dash) {
  // CLI11 calls this long after no_option_as has returned, hence the capture by copy. The strings
  // are copied whole, but of `dash` only the pointer is, so it must point to a literal. An empty
  // return accepts the value, any other text is the error shown. The empty description at the end
  // keeps the help free of an extra note.
  return CLI::Validator(
      [=](std::string& v) -> std::string {
        // Only the first character counts: -y is stopped, ./-y passes, and an empty value passes
        // too and is left to the command.
        if (v.empty() || v[0] != '-') return "";
        if (v == "-") {
          if (dash) return "";
          return "- is no " + what + ": give the " + what + "'s name after " + option;
        }
        // For --log -y this gives "-y looks like an option, not a file: give the file's name after
        // --log (./-y for a file so named, - for standard output)". The part about - falls away
        // when `dash` is null or empty.
        return v + " looks like an option, not a " + what + ": give the " + what + "'s name after " + option + " (./" +
               v + " for a " + thing + " so named" + (dash && *dash ? std::string(", - for ") + dash : std::string()) +
               ")";
      },
      "");
}

// The null `dash` makes - alone an error for a port: there is no stream to stand in for a serial
// device.
CLI::Validator no_option_as_port(const std::string& option) { return no_option_as(option, "port", "device", nullptr); }
CLI::Validator no_option_as_file(const std::string& option, const char* dash) {
  return no_option_as(option, "file", "file", dash);
}

}  // namespace

// Keeps references to app, a and run inside the callbacks, so all three must outlive both the
// parsing and the later call of `run`. Several subcommands bind the same field of Args (a.file,
// a.out, a.no_wait), which works because one command line chooses one subcommand.
void define_commands(CLI::App& app, Args& a, std::function<int()>& run) {
  constexpr const char* DATA_FILE = "The data file (- for standard input)";
  app.description(
      "k52 reads and writes the settings of KR-52 data files (.K52) without the screens of tq58:\n"
      "as text (YAML) for scripts and version control, as CSV for spreadsheets of channels,\n"
      "and straight to and from the radio on a serial port.");
  app.footer(
      "Every command prints its messages on standard error and ends with status 0 when it\n"
      "did its work, 1 when it could not (nothing is written then), 2 when the command line\n"
      "was wrong. \"k52 COMMAND --help\" tells more about each command.");
  // Exactly one subcommand: none is an error, and a second is not accepted. So `run` is set once
  // by a successful parse, and the shared fields of Args hold the values of a single command.
  app.require_subcommand(1);
  // Shared by show, export-channels and report, the commands with -o whose output is not a data
  // file. Those that write a data file have no --force.
  const char* force_help = "Write OUT even when it is the data file read or another data file";

  CLI::App* show = command(app,
                           {"show", "Print every setting of a data file as YAML",
                            "k52 show CUSTOMER.K52 > customer.yaml\n"
                            "Sections: hardware, option, groups, channels, scan, signalling, front_panel,\n"
                            "power_saving, miscellaneous, marketing. Keys are the settings' names, values\n"
                            "the texts of the pages; each line's comment is the page's label. The\n"
                            "signalling shows the codes of the form the option subcpu chooses. A value\n"
                            "that a YAML 1.1 or 1.2 reader would take for anything but a text (0123, 1:30,\n"
                            "yes, ~) is quoted, so the file goes through other YAML tools unchanged; the\n"
                            "first key, k52: 1, names the format."},
                           run, [&a] { return cmd_show(a); });
  // Positionals need no no_option_as check: CLI11 reads a word starting with - as an option before
  // it fills a positional, and passes - alone through as a value.
  show->add_option("FILE", a.file, DATA_FILE)->required()->type_name("FILE.K52");
  // Not required: without -o, a.out keeps the value it had before parsing, which must stand for
  // standard output.
  show->add_option("-o,--output", a.out, "Write the YAML to this file instead of standard output")
      ->check(no_option_as_file("--output", "standard output"))
      ->type_name("OUT.yaml");
  show->add_flag("--force", a.force, force_help);

  CLI::App* apply = command(app,
                            {"apply", "Put the settings of a YAML file onto a data file and write the result",
                             "k52 apply customer.yaml --base DEFAULTV.K52 -o CUSTOMER.K52\n"
                             "The YAML may hold only the settings to change; the others come from the base.\n"
                             "A value outside what the setting can take is refused, with what is allowed,\n"
                             "and then nothing is written. So is, with its line, what the file cannot mean:\n"
                             "a second YAML document, a key given twice in one mapping, a tag such as !foo,\n"
                             "a number in another base than ten (0x1), or a format key other than k52: 1.\n"
                             "- as SETTINGS, --base or -o is standard input or output (only one may read it)."},
                            run, [&a] { return cmd_apply(a); });
  apply->add_option("SETTINGS", a.settings, "The YAML file (- for standard input)")
      ->required()
      ->type_name("SETTINGS.yaml");
  // Required here, since the settings need an image to go onto; upload binds the same field but
  // leaves it optional.
  apply->add_option("-b,--base", a.base, "The data file the settings go onto (- for standard input)")
      ->check(no_option_as_file("--base", "standard input"))
      ->required()
      ->type_name("FILE.K52");
  // The output is required for apply, import-channels and upload, which write data files, so a
  // binary image reaches standard output only when - is given.
  apply
      ->add_option("-o,--output", a.out,
                   "The data file to write (may be the base itself, never SETTINGS; - for standard output)")
      ->check(no_option_as_file("--output", "standard output"))
      ->required()
      ->type_name("OUT.K52");
  // The flag only records the wish. cmd_apply asks for the password, and does so before it loads
  // the base.
  apply->add_flag("-m,--manufacturer", a.manufacturer,
                  "Allow the settings only the manufacturer may change (asks for the password)");

  // The statuses of this command depart from the general footer: 1 means that the files differ,
  // and a file that cannot be read gives 2. A script can thus tell a difference from trouble.
  CLI::App* diff = command(app,
                           {"diff", "Print the settings in which two data files differ",
                            "k52 diff OLD.K52 NEW.K52\n"
                            "Ends with status 0 when the files hold the same, 1 when they differ,\n"
                            "2 when one of them cannot be read (as diff and cmp do)."},
                           run, [&a] { return cmd_diff(a); });
  // The order of these two positionals decides the direction of the report: the value of the first
  // file stands left of the arrow, that of the second right of it.
  diff->add_option("A", a.file, "The first data file (- for standard input)")->required()->type_name("A.K52");
  diff->add_option("B", a.file2, "The second data file (- for standard input)")->required()->type_name("B.K52");

  CLI::App* check = command(app,
                            {"check", "Check a data file before it goes into a radio",
                             "k52 check CUSTOMER.K52\n"
                             "Prints a line for each problem and ends with status 1 when there is any."},
                            run, [&a] { return cmd_check(a); });
  check->add_option("FILE", a.file, DATA_FILE)->required()->type_name("FILE.K52");

  CLI::App* dump =
      command(app, {"dump", "Print the memory image of a data file in hexadecimal", "k52 dump CUSTOMER.K52 | less"},
              run, [&a] { return cmd_dump(a); });
  dump->add_option("FILE", a.file, DATA_FILE)->required()->type_name("FILE.K52");

  CLI::App* exp = command(app,
                          {"export-channels", "Write the channel table of a data file as CSV",
                           "k52 export-channels CUSTOMER.K52 -o channels.csv\n"
                           "  k52 export-channels CUSTOMER.K52 --format chirp -o chirp.csv\n"
                           "The program's own layout (--format k52) has one row per channel of the groups\n"
                           "and one column per field of the channel grid; import-channels reads it back.\n"
                           "--format chirp writes the enabled channels in the generic CSV layout of CHIRP\n"
                           "(its 21 columns): Duplex from the transmit frequency (off when transmit is\n"
                           "inhibited), Tone, TSQL, DTCS or Cross from the CTCSS or DCS, DtcsPolarity NN,\n"
                           "TStep 5.00 on the 5 kHz grid, else 6.25 on the 6.25 kHz grid, else 2.50, Skip\n"
                           "S for a channel in no scan list, Power 5.0W for H and 1.0W for L (nominal:\n"
                           "the radio's H and L are set in the radio), Comment the group.\n"
                           "A tag a spreadsheet would take for a formula (starting with =, +, -, @, a tab\n"
                           "or a carriage return) is written with a ' before it, which import-channels\n"
                           "takes off again; a tag of digits only is quoted, so that its leading zeros stay."},
                          run, [&a] { return cmd_export_channels(a); });
  exp->add_option("FILE", a.file, DATA_FILE)->required()->type_name("FILE.K52");
  exp->add_option("-o,--output", a.out, "Write the CSV to this file instead of standard output")
      ->check(no_option_as_file("--output", "standard output"))
      ->type_name("CH.csv");
  // IsMember compares the text exactly, so "CHIRP" is refused. The default named in the help is
  // not set here; it must be what a.format holds before parsing.
  exp->add_option("-f,--format", a.format, "The layout: k52 (the program's own, the default) or chirp")
      ->check(CLI::IsMember({"k52", "chirp"}))
      ->type_name("FORMAT");
  exp->add_flag("--force", a.force, force_help);

  CLI::App* imp = command(app,
                          {"import-channels", "Put channels from a CSV file onto a data file and write the result",
                           "k52 import-channels CUSTOMER.K52 channels.csv -o NEW.K52\n"
                           "The CSV is either the layout export-channels writes (rows may hold only some\n"
                           "channels, columns only some fields; a bad value is refused and nothing is\n"
                           "written) or the generic CSV that CHIRP writes, of any CHIRP version. A CHIRP\n"
                           "row becomes the channel of its Location (locations counted from 0 shift by\n"
                           "one); its frequencies go to the nearest frequency of the step grids, with the\n"
                           "distance said; Name becomes the tag (other letters transliterated, lower case\n"
                           "up, any other character -); Tone, TSQL, DTCS and Cross the CTCSS or DCS; Skip\n"
                           "S no scan list, else both (a channel that keeps its receive frequency keeps\n"
                           "its list); Power below 3 W is L, else H; a DCS code reversed (R) its\n"
                           "complement. Every row CHIRP's own reader takes is taken, but in a mode other\n"
                           "than FM or NFM or outside the band; a row it would refuse is dropped with the\n"
                           "reason, or taken with a line when the value is in a column the row does not\n"
                           "use; every value the radio cannot hold is fitted or left out; a line says\n"
                           "each, and a last line what was read, taken, fitted and dropped. Blank lines,\n"
                           "lines starting with # and columns CHIRP does not write are passed over. Rows\n"
                           "past the channels of the groups are left out (said once) unless --grow;\n"
                           "nothing is written when no row could be taken. A ' before a tag that starts\n"
                           "with =, +, -, @, a tab or a carriage return is taken off. Of lines of one kind,\n"
                           "twenty are said and the rest counted."},
                          run, [&a] { return cmd_import_channels(a); });
  // CLI11 fills positionals in the order they are added, so FILE must stay before CSV. Swapping
  // the two definitions would read the data file as the table.
  imp->add_option("FILE", a.file, "The data file the channels go onto (- for standard input)")
      ->required()
      ->type_name("FILE.K52");
  imp->add_option("CSV", a.csv, "The CSV file (- for standard input)")->required()->type_name("CH.csv");
  imp->add_option("-o,--output", a.out, "The data file to write (may be FILE itself, never CSV; - for standard output)")
      ->check(no_option_as_file("--output", "standard output"))
      ->required()
      ->type_name("OUT.K52");
  // Grow and replace are independent: neither excludes the other, so the command has to cope with
  // both being set.
  imp->add_flag("-g,--grow", a.grow,
                "Rows past the channels of the groups go into the last group, which grows as far as the "
                "memory size allows");
  imp->add_flag("-r,--replace", a.replace,
                "The CSV is the whole channel table: channels of the groups it does not name are disabled");

  CLI::App* report = command(app,
                             {"report", "Print the printout report of a data file as text",
                              "k52 report CUSTOMER.K52 > customer.txt\n"
                              "The same report Files, Print gives; pages end in a form feed."},
                             run, [&a] { return cmd_report(a); });
  report->add_option("FILE", a.file, DATA_FILE)->required()->type_name("FILE.K52");
  report->add_option("-o,--output", a.out, "Write the report to this file instead of standard output")
      ->check(no_option_as_file("--output", "standard output"))
      ->type_name("OUT.txt");
  report->add_flag("--force", a.force, force_help);

  // Used by upload, download and program. The names COM1 to COM4 also stand in the completion
  // helpers below, so a change of that range has to be made in both places.
  const char* port_help = "The serial port: COM1 to COM4 as tq58.ini maps them, or a device such as /dev/ttyUSB0";
  CLI::App* up = command(app,
                         {"upload", "Read a radio's memory into a data file",
                          "k52 upload --port /dev/ttyUSB0 -o CUSTOMER.K52\n"
                          "Tells the radio's operator what to do and, on a terminal, waits for Enter;\n"
                          "Ctrl+C stops. The radio's memory is also kept in the upload history, as the\n"
                          "program keeps it. The memory goes onto the data tq58 starts with (DEFAULTV.K52)\n"
                          "or onto --base, as Radio, Upload takes it: a radio with 1024 bytes leaves the\n"
                          "upper half of that image as it was, and the Default Split, which the radio does\n"
                          "not hold, is that file's."},
                         run, [&a] { return cmd_upload(a); });
  // One radio, so the value goes into a.port; program collects its ports in a.ports instead.
  up->add_option("-p,--port", a.port, port_help)
      ->required()
      ->check(no_option_as_port("--port"))
      ->type_name("PATH|COMn");
  up->add_option("-o,--output", a.out, "The data file to write (- for standard output)")
      ->check(no_option_as_file("--output", "standard output"))
      ->required()
      ->type_name("OUT.K52");
  // The empty `dash` lets - through to cmd_upload, which has its own say about it. A value such as
  // -y is still refused, with a message that offers no stream.
  up->add_option("-b,--base", a.base, "The data file the radio's memory goes onto (default DEFAULTV.K52)")
      ->check(no_option_as_file("--base", ""))
      ->type_name("FILE.K52");
  up->add_flag("-y,--no-wait", a.no_wait, "Start at once, without waiting for Enter");
  timeout_option(up, a, "Give up when the radio sends no frame for this long (default 60; 0 waits until Ctrl+C)");

  CLI::App* down = command(app,
                           {"download", "Program a radio with a data file",
                            "k52 download CUSTOMER.K52 --port COM1\n"
                            "Tells the radio's operator what to do and, on a terminal, waits for Enter;\n"
                            "Ctrl+C stops."},
                           run, [&a] { return cmd_download(a); });
  down->add_option("FILE", a.file, DATA_FILE)->required()->type_name("FILE.K52");
  down->add_option("-p,--port", a.port, port_help)
      ->required()
      ->check(no_option_as_port("--port"))
      ->type_name("PATH|COMn");
  down->add_flag("-y,--no-wait", a.no_wait, "Start at once, without waiting for Enter");
  // Reading back is asked for here but is the default in program, which has the opposite flag in a
  // field of its own. The timeout below matters only together with this flag.
  down->add_flag("--verify", a.verify,
                 "After programming, read the radio back and compare it by setting with what was sent\n"
                 "(status 1 with the differences)");
  timeout_option(down, a,
                 "With --verify: give up when the radio sends no frame for this long (default 60; 0 waits\n"
                 "until Ctrl+C)");

  CLI::App* program = command(app,
                              {"program", "Program a fleet of radios from one template, every port at once",
                               "k52 program CUSTOMER.K52 --port /dev/ttyUSB0 --port /dev/ttyUSB1 --port /dev/ttyUSB2\n"
                               "Each radio is read (and kept in the upload history), gets the template's settings\n"
                               "on what it holds (it keeps its serial number, its band and memory size, and every\n"
                               "setting only the manufacturer may change, unless -m), is programmed, and is read\n"
                               "back and compared by setting. One prompt a phase serves every radio; a radio that\n"
                               "misses a phase gets a prompt of its own to try again. Every radio gets a line in\n"
                               "the programming log (CSV) and in the summary; the status is 0 only when every\n"
                               "radio was programmed (and verified)."},
                              run, [&a] { return cmd_program(a); });
  // Shares a.file with the data file of the other commands, although the template may also be
  // YAML; telling the two apart is left to cmd_program.
  program
      ->add_option("TEMPLATE", a.file, "A data file, or a YAML file as show writes it (it may hold only some settings)")
      ->required()
      ->type_name("FILE.K52|FILE.yaml");
  // An option bound to a list would take every word that follows it. With extra arguments off each
  // --port takes one, so in "k52 program -p /dev/ttyUSB0 CUSTOMER.K52" the last word is left for
  // TEMPLATE. The check runs on each port given.
  program->add_option("-p,--port", a.ports, std::string(port_help) + "; once for each radio")
      ->required()
      ->check(no_option_as_port("--port"))
      ->allow_extra_args(false)
      ->type_name("PATH|COMn");
  program
      ->add_option("--log", a.log,
                   "The programming log to add a line for each radio to (default\n"
                   "$XDG_DATA_HOME/tq58/programming-log.csv; - for standard output, the summary\n"
                   "then going to standard error)")
      ->check(no_option_as_file("--log", "standard output"))
      ->type_name("FILE.csv");
  program->add_flag("--no-verify", a.no_verify, "Do not read the radios back after programming");
  program->add_flag("-m,--manufacturer", a.manufacturer,
                    "Also take the template's settings only the manufacturer may change (asks for the\n"
                    "password); the serial numbers stay the radios' own");
  timeout_option(program, a,
                 "Try a radio again (or skip it) when it sends no frame for this long once it is listened\n"
                 "for (default 60; 0 waits until Ctrl+C)");
  program->add_flag("-y,--no-wait", a.no_wait, "Start each phase at once, without waiting for Enter (and no retries)");

  // The completion script depends on this listing: it cuts each line at the first tab and offers
  // what stands before it, so the device must stay the first field.
  CLI::App* ports = command(app,
                            {"ports", "List the serial ports of this machine",
                             "k52 ports\n"
                             "One device a line, then a tab and what it is: the names of /dev/serial/by-id\n"
                             "with the device each leads to, then the ttyS, ttyACM and ttyUSB devices that\n"
                             "answer, each with the USB adapter behind it and whether it is free, in use by\n"
                             "another program, or not open to you (and what to do about it)."},
                            run, [&a] { return cmd_ports(a); });
  (void)ports;

  CLI::App* history = command(app,
                              {"history", "List the radios kept in the upload history, newest first",
                               "k52 history 100001\n"
                               "Each upload kept: its time, the radio's serial number, band and memory size,\n"
                               "and the data file that holds it (open it in tq58 or give it to k52)."},
                              run, [&a] { return cmd_history(a); });
  // Optional: without it a.serial keeps the value it had before parsing, which the command has to
  // read as no filter.
  history->add_option("SERIAL", a.serial, "Only the uploads of the radio with this serial number")->type_name("SERIAL");

  // The one command without a cmd_ function. It holds the app by reference and walks it only when
  // run, by which time every subcommand is defined, this one included.
  CLI::App* completion =
      command(app, {"completion", "Print the bash completion script of k52", "source <(k52 completion)"}, run, [&app] {
        std::cout << bash_completion(app);
        return std::cout ? 0 : 1;
      });
  (void)completion;
}

namespace {

// The serial devices offered after --port, beside COM1 to COM4: the first
// field of each line "k52 ports" prints.
const char* const port_devices = "command k52 ports 2>/dev/null | cut -f1";

// The helpers of the script. The word is taken as the shell will read it
// (quotes and backslashes undone, nothing in it run), and the names found
// are handed back one per line, so that a name with blanks or other special
// characters stays one word; -o filenames lets readline quote it.
const char* const completion_helpers = R"sh(_k52_word() {
  local w=$1 out= q= c i
  for ((i = 0; i < ${#w}; i++)); do
    c=${w:i:1}
    if [[ $q == "'" ]]; then
      if [[ $c == "'" ]]; then q=; else out+=$c; fi
    elif [[ $c == '\' ]]; then
      if [[ $q == '"' && ${w:i+1:1} != [\$\`\"\\] ]]; then out+=$c; else ((i++)); out+=${w:i:1}; fi
    elif [[ $c == '"' ]]; then
      if [[ $q == '"' ]]; then q=; else q='"'; fi
    elif [[ $c == "'" && -z $q ]]; then
      q="'"
    else
      out+=$c
    fi
  done
  printf '%s' "$out"
}
_k52_files() {
  mapfile -t COMPREPLY < <(compgen -f -- "$1")
  compopt -o filenames 2>/dev/null
}
_k52_ports() {
  local p
  COMPREPLY=()
  while IFS= read -r p; do
    [[ $p == "$1"* ]] && COMPREPLY+=("$p")
  done < <(printf '%s\n' COM1 COM2 COM3 COM4; _k52_port_devices)
}
)sh";

}  // namespace

// Turns the app into a script with one case branch per subcommand. Each branch sets three word
// lists: opts with every option name, valued with those that take a value, and ports with those
// that take a serial port. The names go into double-quoted shell text as they are, so they must
// hold no quote, dollar sign, backquote or backslash.
std::string bash_completion(const CLI::App& app) {
  std::string commands, cases;
  // The filter that accepts everything is needed: without one, get_subcommands returns the
  // subcommands chosen on the command line rather than those defined.
  for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; })) {
    commands += (commands.empty() ? "" : " ") + sub->get_name();
    std::string flags, valued, ports;
    for (const CLI::Option* o : sub->get_options()) {
      // A flag expects no items, so its minimum is 0. Positionals pass through this loop as well
      // but have neither long nor short names, so they add nothing to the lists.
      const bool takes_value = o->get_items_expected_min() > 0;
      const bool port = takes_value && o->check_lname("port");
      // Each option lands in exactly one list, and port options are kept out of `valued`, so the
      // script has to test the two lists separately.
      std::string& to = port ? ports : takes_value ? valued : flags;
      for (const std::string& n : o->get_lnames()) to += " --" + n;
      for (const std::string& n : o->get_snames()) to += " -" + n;
    }
    // For download, ports becomes "--port -p" and valued "--timeout -t", while opts holds these
    // and the flags. Every name was added with a blank before it; trim takes off the leading one.
    cases += "    " + sub->get_name() + ") opts=\"" + trim(flags + valued + ports) + "\" valued=\"" + trim(valued) +
             "\" ports=\"" + trim(ports) + "\" ;;\n";
  }
  // _k52 offers command names for the first word. Later it offers ports after a port option, files
  // after another option with a value or for a word not starting with -, and otherwise option
  // names. The blanks around $ports and $prev make whole names match, so -p is not found inside
  // --port. In "k52 upload --port=CO" bash splits off the =, so words 2 to 4 are --port, = and CO;
  // the previous word is then =, and the option is taken from two words back.
  return std::string("# bash completion for k52, generated by \"k52 completion\"\n") + completion_helpers +
         "_k52_port_devices() {\n"
         "  " +
         port_devices +
         "\n"
         "}\n"
         "_k52() {\n"
         "  local cur prev=${COMP_WORDS[COMP_CWORD-1]} cmd=${COMP_WORDS[1]}\n"
         "  local opts valued ports\n"
         "  cur=$(_k52_word \"${COMP_WORDS[COMP_CWORD]}\")\n"
         "  # --port=COM1: the shell splits the word at the =\n"
         "  if [[ $cur == = ]]; then\n"
         "    cur=\n"
         "  elif [[ $prev == = && $COMP_CWORD -gt 2 ]]; then\n"
         "    prev=${COMP_WORDS[COMP_CWORD-2]}\n"
         "  fi\n"
         "  if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
         "    mapfile -t COMPREPLY < <(compgen -W \"" +
         commands +
         " --help --version\" -- \"$cur\")\n"
         "    return\n"
         "  fi\n"
         "  case $cmd in\n" +
         cases +
         "    *) return ;;\n"
         "  esac\n"
         "  if [[ -n $ports && \" $ports \" == *\" $prev \"* ]]; then\n"
         "    _k52_ports \"$cur\"\n"
         "  elif [[ -n $valued && \" $valued \" == *\" $prev \"* || $cur != -* ]]; then\n"
         "    _k52_files \"$cur\"\n"
         "  else\n"
         "    mapfile -t COMPREPLY < <(compgen -W \"$opts\" -- \"$cur\")\n"
         "  fi\n"
         "}\n"
         "complete -F _k52 k52\n";
}

}  // namespace k52
