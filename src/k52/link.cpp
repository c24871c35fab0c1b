/*
 * Finds and opens ports, prompts the operator, puts failed transfers into words and moves an
 * uploaded memory into the global objects. The upload base is read from disk once and kept;
 * take_upload() rebuilds the objects from it each time, so one upload leaves nothing behind for
 * the next. A command that wants another base must call read_upload_base() before its first
 * take_upload(), which otherwise reads the default.
 */
#include "k52/link.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "files/datafile.h"
#include "files/names.h"
#include "image/image.h"
#include "image/misc.h"
#include "k52/session.h"
#include "link/takeover.h"
#include "objects/objects.h"
#include "objects/reset.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/shown_text.h"
#include "platform/system.h"
#include "state/globals.h"
#include "state/settings.h"
#include "state/text_format.h"

namespace k52 {

using radiolink::Outcome;

const char* const operator_text =
    "Switch the radio OFF, and while holding the PTT switch and the SEL key,\n"
    "switch it back ON. Release the PTT switch and the SEL key.\n";

std::string port_path(const std::string& port) {
  // Only all upper or all lower case is matched: COM3 gives com[2], while Com3 or COM5 is returned
  // as a path.
  if (port.size() == 4 && (port.compare(0, 3, "COM") == 0 || port.compare(0, 3, "com") == 0) && port[3] >= '1' &&
      port[3] <= '4')
    return settings().com[port[3] - '1'];
  return port;
}

bool ready(const std::string& what, bool no_wait) {
  std::fprintf(stderr, "%s", operator_text);
  std::fprintf(stderr, "%s\n", what.c_str());
  if (no_wait || !platform::stdin_is_terminal()) return true;
  std::fprintf(stderr, "Press Enter when the radio is ready (Ctrl+C stops).\n");
  std::string line;
  // The interrupt is checked even when a line was read, so a Ctrl+C during the wait still counts
  // as a stop.
  return static_cast<bool>(std::getline(std::cin, line)) && !platform::interrupted();
}

const char* const part_programmed = "the radio may now hold a partly programmed memory and must be programmed again";

// what is joined on without a space, so it must bring its own separator.
int stopped(const std::string& what) {
  error("stopped" + what);
  return EXIT_FAILED;
}

std::string failure_text(const radiolink::Result& r, const std::string& path, bool download, int timeout_s) {
  // These three outcomes have wording of their own; the rest fall to the general message below,
  // built from whichever parts the result carries.
  switch (r.outcome) {
    case Outcome::CANCELLED:
      return download ? "stopped: nothing was sent" : "stopped: nothing was changed";
    case Outcome::PART_SENT:
      return "stopped after " + std::to_string(r.sent) + " bytes: " + part_programmed;
    case Outcome::NO_FRAME:
      return r.detail + ": no frame within " + std::to_string(timeout_s) +
             " s (is the radio in send mode, its PTT pressed? --timeout sets the wait)";
    default:
      break;
  }
  std::string text = trim(radiolink::outcome_message(r.outcome));
  if (!r.cause.ok()) text += ": " + platform::serial_error_text(r.cause, path);
  if (!r.detail.empty()) text += " (" + r.detail + ")";
  // Frame 0 is a real frame; a negative number means that none is named.
  if (r.frame >= 0) text += ", frame " + std::to_string(r.frame);
  // A download that broke off after its first byte.
  if (r.sent) text += std::string(": ") + part_programmed;
  return text;
}

int failed(const radiolink::Result& r, const std::string& path, bool download, int timeout_s) {
  error(failure_text(r, path, download, timeout_s));
  return EXIT_FAILED;
}

// Only warns: the image is not changed and the caller is not told. who is put straight before the
// text, so a port's name must end with its own separator.
void warn_checksums(const unsigned char* image, const std::string& who) {
  for (const radiolink::BadChecksum& b : radiolink::bad_checksums(image))
    error(who + std::string("warning: the radio's ") + b.name + " checksum is " + hex4(b.sum.held) +
          ", but the bytes it covers sum to " + hex4(b.sum.sum) +
          ": its memory may be damaged; the file holds it as it came");
}

bool open_port(platform::SerialPort& port, const std::string& path) {
  const platform::SerialStatus st = port.open(path);
  if (st.ok()) return true;
  error(platform::serial_error_text(st, path));
  return false;
}

namespace {

// The upload base: the data file's bytes once read, or a fresh state.
struct UploadBase {
  // Set once a read was tried, even a failed one, so that take_upload() does not try again and
  // repeat the error for each radio.
  bool known = false;
  DataFileBytes file;  // status OK when there is one
};
// Used without a lock here, as are the objects take_upload() fills, so those calls must not
// overlap between threads.
UploadBase upload_base;

}  // namespace

bool read_upload_base(const std::string& path) {
  // Clears the earlier base first, so a failed read cannot leave the old file in use.
  upload_base = {};
  upload_base.known = true;
  reset_model_state();  // curr_file names the default data, as at tq58's start
  const std::string name = path.empty() ? std::string(curr_file) : path;
  if (path == STDIO_NAME) {
    error("--base: standard input cannot be the base of an upload");
    return false;
  }
  const std::string why = read_data_file(find_data_file(name.c_str()), upload_base.file);
  if (why.empty()) return true;
  // Whatever the cause of the failure, a status other than OK makes take_upload() start from the
  // reset state alone.
  upload_base.file.status = DataFileBytes::MISSING;
  error(platform::shown_text(name) + ": " + why +
        (path.empty() ? " (the upload goes onto the program's own defaults)" : ""));
  return false;
}

void take_upload(const radiolink::UploadResult& up) {
  if (!upload_base.known) read_upload_base();
  // As tq58 starts: a fresh state, its data file read and unpacked.
  reset_model_state();
  if (upload_base.file.status == DataFileBytes::OK) {
    std::memcpy(eeprom_data, upload_base.file.image, IMAGE_SIZE);
    // A file without split bytes leaves the split that the reset set.
    if (upload_base.file.has_split) misc.split = split_from_bytes(upload_base.file.split);
    extract(eeprom_data);
  }
  // Comes after the base is unpacked, so that what the upload brings replaces the base's values
  // and not the other way round.
  radiolink::take_over(up);
  cpu_chg = 0;
}

std::string keep_in_history(const radiolink::UploadResult& up) {
  const radiolink::Kept kept = radiolink::arrived(up, settings().upload_history).kept;
  // error is an errno value. A failed copy is reported but does not stop the command; the caller
  // just gets an empty path.
  if (kept.error) {
    error("could not keep a copy in " + kept.path + ": " + std::strerror(kept.error) + " (the upload goes on)");
    return "";
  }
  return kept.path;
}

}  // namespace k52
