// program: a fleet of radios from one template, every port at once. Each
// radio is read (and kept in the upload history), gets the template on what
// it holds, is programmed, and is read back and compared by setting. The
// operator's steps are shared, one prompt a phase; a radio that misses a
// phase gets a prompt of its own to try again, and one port's trouble never
// stops the others. Every radio ends with a line in the programming log and
// in the summary.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>

#include "files/names.h"
#include "image/image.h"
#include "image/option.h"
#include "k52/board.h"
#include "k52/commands.h"
#include "k52/compare.h"
#include "k52/csv.h"
#include "k52/fleet.h"
#include "k52/fleet_listener.h"
#include "k52/link.h"
#include "k52/phases.h"
#include "k52/session.h"
#include "link/engine.h"
#include "platform/append.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/parallel.h"
#include "platform/ports.h"
#include "platform/shown_text.h"
#include "platform/system.h"
#include "platform/xdg.h"

namespace k52 {

namespace {

using radiolink::Outcome;

struct Radio {
  std::string port;  // as the command line gave it
  std::string path;  // the device
  std::unique_ptr<platform::SerialPort> line = platform::make_serial_port();
  bool in = true;  // still going through the phases
  bool programmed = false;
  bool skipped = false;  // the operator gave up on it after a failed transfer
  std::string serial, history;
  std::array<unsigned char, IMAGE_SIZE> sent{};
  int mem_size = 0;
  radiolink::UploadResult up;  // the last upload
  radiolink::Result last;      // how the last transfer ended
  std::string result;
  bool ok = false;
};

// ----------------------------------------------------------- the log

const char* const LOG_HEADER = "time,port,serial,template,result,base_checksum,extension_checksum,history\r\n";

struct Log {
  std::string path;
  bool follow_links = true;
  bool to_stdout = false;  // --log -: standard output is the log, the summary goes to standard error
  bool failed = false;
};

// A row (or the header) on standard output, at once; false when it did not go.
bool log_to_stdout(const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

// A checksum word of the image sent, in hexadecimal.
std::string checksum(const Radio& r, int at) {
  char b[8];
  std::snprintf(b, sizeof b, "%04X",
                r.sent[static_cast<std::size_t>(at)] | r.sent[static_cast<std::size_t>(at) + 1] << 8);
  return b;
}

void write_log(Log& log, const Radio& r, const std::string& template_path, bool sent) {
  std::string base, ext;
  if (sent) {
    base = checksum(r, BASE_SUM_AT);
    if (r.mem_size) ext = checksum(r, EXT_SUM_AT);
  }
  // A port's name as any of the program's lines show it, and guarded as a
  // text in case a spreadsheet would take it for a formula.
  const std::string line =
      csv_record({platform::local_time_iso(), platform::shown_text(r.port), r.serial, shown_name(template_path),
                  shown_name(r.result), base, ext, shown_name(r.history)},
                 {false, true});
  if (log.to_stdout) {
    if (!log_to_stdout(line)) {
      if (!log.failed)
        error(std::string("cannot add to the programming log on standard output: ") + std::strerror(errno));
      log.failed = true;
    }
    return;
  }
  if (int err = platform::append_locked(log.path, LOG_HEADER, line, log.follow_links)) {
    error("cannot add to the programming log " + shown_name(log.path) + ": " + std::strerror(err));
    log.failed = true;
  }
}

// ----------------------------------------------------------- the steps

const char* const every_radio_text =
    "Switch every radio OFF, and while holding its PTT switch and SEL key,\n"
    "switch it back ON. Release the PTT switch and the SEL key.\n";

struct Run {
  const Args& args;
  Template tmpl;
  Log log;
  bool interactive = false;
  std::vector<Radio> radios;
  Board board;
};

// The shared prompt of a phase; false when the operator stopped.
bool prompt_all(Run& run, Phase p, std::size_t n) {
  std::fprintf(stderr, "\n%s %zu radio%s.\n%s%s\n", words(p).title, n, n == 1 ? "" : "s", every_radio_text,
               words(p).step_all);
  if (!run.interactive) return true;
  std::fprintf(stderr, "Press Enter when every radio is ready (Ctrl+C stops).\n");
  std::string line;
  return static_cast<bool>(std::getline(std::cin, line)) && !platform::interrupted();
}

std::string radio_name(const Radio& r) {
  return platform::shown_text(r.port) + (r.serial.empty() ? "" : " (serial " + r.serial + ")");
}

// Why the last transfer of a radio failed, in words.
std::string cause(const Run& run, Phase p, const Radio& r) {
  return failure_text(r.last, r.path, p == Phase::PROGRAM, run.args.timeout_s);
}

// A radio that missed a phase: its own prompt; true to try it again. A
// radio the operator skips is marked so.
bool prompt_retry(Phase p, Radio& r, const std::string& why) {
  std::fprintf(
      stderr,
      "\n%s: %s: %s.\n%s%s\nPress Enter to try this radio again, or type s and Enter to skip it (Ctrl+C stops).\n",
      radio_name(r).c_str(), words(p).missed, why.c_str(), operator_text, words(p).step_one);
  std::string line;
  if (!std::getline(std::cin, line) || platform::interrupted()) return false;
  r.skipped = !trim(line).empty();
  return !r.skipped;
}

// The phase's transfer on every radio of the list at once.
void transfer_all(Run& run, Phase p, const std::vector<Radio*>& radios) {
  std::vector<std::string> ports;
  ports.reserve(radios.size());
  for (const Radio* r : radios) ports.push_back(r->port);
  run.board.begin(ports);
  const char* doing = words(p).doing;
  platform::run_each(radios.size(), [&](std::size_t i) {
    Radio& r = *radios[i];
    FleetListener listener(run.board, i, doing);
    if (p == Phase::PROGRAM) {
      radiolink::Transfer transfer(*r.line, platform::clock(), listener, timing());
      run.board.show(i, doing, 0);
      r.last = transfer.download(r.sent.data(), r.mem_size, false);
    } else {
      radiolink::Transfer transfer(*r.line, platform::clock(), listener, timing(run.args.timeout_s));
      r.up = transfer.upload();
      r.last = r.up;
    }
    if (r.last.ok()) run.board.show(i, words(p).done);
  });
  // The words of a failure once every thread is done: the system's lookups
  // behind them are not for several threads at once.
  for (std::size_t i = 0; i < radios.size(); ++i) {
    const Radio& r = *radios[i];
    if (r.last.ok()) continue;
    if (platform::interrupted())
      run.board.show(i, "stopped");
    else
      run.board.show(i, std::string(words(p).missed) + ": " + cause(run, p, r));
  }
}

// The radio's line in the log and the summary: it is done with.
void finish(Run& run, Radio& r, const std::string& result, bool ok, bool sent) {
  r.result = result;
  r.ok = ok;
  r.in = false;
  write_log(run.log, r, run.tmpl.path, sent);
}

// A radio stopped by Ctrl+C, in words that say where it was left.
void stop(Run& run, Radio& r, Phase p, bool during) {
  switch (p) {
    case Phase::READ:
      return finish(run, r, "stopped: not read, the radio is as it was", false, false);
    case Phase::PROGRAM:
      if (during) return finish(run, r, std::string("stopped while programming: ") + part_programmed, false, true);
      return finish(run, r, "stopped: not programmed, the radio is as it was", false, false);
    case Phase::CHECK:
      return finish(run, r, "programmed, but not checked (stopped)", false, true);
  }
}

// What a phase did to one radio, once it is over for it.
void settle(Run& run, Phase p, Radio& r) {
  if (!r.last.ok()) {
    if (platform::interrupted()) return stop(run, r, p, r.last.sent > 0);
    const std::string why = cause(run, p, r);
    const std::string skipped = r.skipped ? "skipped: " : "";
    switch (p) {
      case Phase::READ:
        return finish(run, r, skipped + "read failed: " + why, false, false);
      case Phase::PROGRAM:
        return finish(run, r, skipped + "programming failed: " + why, false, r.last.sent > 0);
      case Phase::CHECK:
        return finish(run, r, skipped + "programmed, but reading it back failed: " + why, false, true);
    }
  }
  if (p == Phase::READ) {
    take_upload(r.up);
    r.serial = serial_number();
    warn_checksums(r.up.data.data(), radio_name(r) + ": ");
    r.history = keep_in_history(r.up);
    const std::vector<std::string> problems = merge_template(run.tmpl, r.up, run.args.manufacturer);
    if (!problems.empty()) {
      for (const std::string& why : problems) error(radio_name(r) + ": " + why);
      return finish(run, r,
                    "not programmed: the template does not fit: " + problems.front() +
                        (problems.size() > 1 ? " (and " + std::to_string(problems.size() - 1) + " more)" : ""),
                    false, false);
    }
    std::copy(eeprom_data, eeprom_data + IMAGE_SIZE, r.sent.begin());
    r.mem_size = mem_size;
    return;
  }
  if (p == Phase::PROGRAM) {
    r.programmed = true;
    if (run.args.no_verify) finish(run, r, "programmed (not verified)", true, true);
    return;
  }
  // The check: the radio that answered is the one that was read, and it
  // holds what was sent.
  const std::vector<Difference> diffs = radio_differences(r.sent.data(), r.mem_size, r.up);
  keep_in_history(r.up);
  if (const std::string now = serial_number(); now != r.serial)
    return finish(run, r, "programmed, but the check read another radio (serial " + now + ")", false, true);
  if (diffs.empty()) return finish(run, r, "programmed and verified", true, true);
  for (const Difference& d : diffs) error(radio_name(r) + ": " + d.name + ": sent " + d.a + ", the radio holds " + d.b);
  finish(run, r, "verify found " + std::to_string(diffs.size()) + " difference" + (diffs.size() == 1 ? "" : "s"), false,
         true);
}

std::vector<Radio*> still_in(Run& run) {
  std::vector<Radio*> out;
  for (Radio& r : run.radios)
    if (r.in) out.push_back(&r);
  return out;
}

// One phase for every radio still in: the shared prompt, the transfers at
// once, then for each radio that missed it a prompt of its own (on a
// terminal) until it makes it or the operator skips it.
void phase(Run& run, Phase p) {
  const std::vector<Radio*> radios = still_in(run);
  if (radios.empty()) return;
  if (platform::interrupted() || !prompt_all(run, p, radios.size())) {
    for (Radio* r : radios) stop(run, *r, p, false);
    return;
  }
  transfer_all(run, p, radios);
  for (Radio* r : radios) {
    while (!r->last.ok() && run.interactive && !platform::interrupted() && prompt_retry(p, *r, cause(run, p, *r)))
      transfer_all(run, p, {r});
    settle(run, p, *r);
  }
}

std::string default_log_path() {
  const std::string dir = platform::user_dir(platform::UserDir::DATA);
  return dir.empty() ? "" : dir + "/programming-log.csv";
}

// The log can take lines: made (with its header) before any radio is touched.
bool open_log(Run& run) {
  Log& log = run.log;
  log.path = run.args.log;
  if (log.path == STDIO_NAME) {
    log.to_stdout = true;
    if (log_to_stdout(LOG_HEADER)) return true;
    error(std::string("cannot write the programming log on standard output: ") + std::strerror(errno));
    return false;
  }
  if (log.path.empty()) {
    log.path = default_log_path();
    log.follow_links = false;  // a file the program writes on its own
    if (log.path.empty()) {
      error("no place for the programming log (neither XDG_DATA_HOME nor HOME is set): give --log FILE");
      return false;
    }
    if (int err = platform::make_directories(log.path.substr(0, platform::last_path_separator(log.path)))) {
      error("cannot make the directory of the programming log " + shown_name(log.path) + ": " + std::strerror(err));
      return false;
    }
  }
  if (int err = platform::append_locked(log.path, LOG_HEADER, "", log.follow_links)) {
    const std::string why =
        err == ELOOP && !log.follow_links ? "it is a symbolic link, which is not followed" : std::strerror(err);
    error("cannot write the programming log " + shown_name(log.path) + ": " + why);
    return false;
  }
  return true;
}

// Every port named, each once: two names of one device are one port.
bool name_ports(Run& run) {
  for (const std::string& port : run.args.ports) {
    Radio r;
    r.port = port;
    r.path = port_path(port);
    for (const Radio& other : run.radios)
      if (other.path == r.path || platform::same_file(other.path, r.path)) {
        error("--port " + platform::shown_text(port) + ": the same port as " + platform::shown_text(other.port));
        return false;
      }
    run.radios.push_back(std::move(r));
  }
  return true;
}

// Each port open for the whole run; one that cannot be opened is that
// radio's result.
void open_ports(Run& run) {
  for (Radio& r : run.radios) {
    const platform::SerialStatus st = r.line->open(r.path);
    if (st.ok()) continue;
    const std::string why = platform::shown_text(platform::serial_error_text(st, r.path));
    error(why);
    finish(run, r, "not read: " + why, false, false);
  }
}

}  // namespace

int cmd_program(const Args& a) {
  // A reader of the log or of the progress that goes away (a closed
  // terminal takes a pipe's reader with it) never ends the run halfway
  // through the radios: the write fails, and the radios are accounted for.
  platform::writes_fail_on_closed_pipe();
  read_program_settings();
  Run run{a, {}, {}, false, {}, {}};
  std::vector<std::string> problems;
  if (!read_template(a.file, a.manufacturer, run.tmpl, problems)) {
    for (const std::string& p : problems) error(shown_name(a.file) + ": " + p);
    error("no radio was touched");
    return EXIT_FAILED;
  }
  if (const int n = run.tmpl.manufacturers; n && !a.manufacturer)
    std::fprintf(stderr,
                 "k52: %s: %d setting%s only the manufacturer may change %s as each radio has %s (-m takes %s)\n",
                 shown_name(a.file).c_str(), n, n == 1 ? "" : "s", n == 1 ? "stays" : "stay", n == 1 ? "it" : "them",
                 n == 1 ? "it" : "them");
  if (!name_ports(run)) return EXIT_USAGE;
  if (a.manufacturer && !manufacturer_password(false)) return EXIT_FAILED;
  if (!open_log(run)) return EXIT_FAILED;
  open_ports(run);
  platform::catch_interrupt(true);  // a closed terminal stops the fleet as Ctrl+C does
  run.interactive = !a.no_wait && platform::stdin_is_terminal();

  phase(run, Phase::READ);
  phase(run, Phase::PROGRAM);
  if (!a.no_verify) phase(run, Phase::CHECK);
  for (Radio& r : run.radios) r.line->close();

  int done = 0;
  std::FILE* summary = run.log.to_stdout ? stderr : stdout;
  std::fprintf(summary, "\n");
  for (const Radio& r : run.radios) {
    std::fprintf(summary, "%s: %s\n", radio_name(r).c_str(), r.result.c_str());
    done += r.ok;
  }
  std::fprintf(summary, "%d of %zu radio%s %s\n", done, run.radios.size(), run.radios.size() == 1 ? "" : "s",
               a.no_verify ? "programmed" : "programmed and verified");
  std::fflush(summary);
  return done == static_cast<int>(run.radios.size()) && !run.log.failed ? EXIT_OK : EXIT_FAILED;
}

}  // namespace k52
