// upload and download: the radio link engine on a serial port, without a
// screen. The operator's instructions and the progress go to standard error
// (the bar only when it is a terminal); Ctrl+C stops the transfer cleanly.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>

#include "image/hardware.h"
#include "image/image.h"
#include "image/misc.h"
#include "image/option.h"
#include "k52/commands.h"
#include "k52/link.h"
#include "k52/session.h"
#include "link/engine.h"
#include "link/history.h"
#include "objects/rules.h"
#include "objects/objects.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/serial.h"
#include "platform/shown_text.h"
#include "platform/system.h"
#include "state/globals.h"
#include "state/settings.h"
#include "objects/reset.h"
#include "state/text_format.h"

namespace k52 {

using radiolink::Outcome;

const char* const operator_text =
    "Switch the radio OFF, and while holding the PTT switch and the SEL key,\n"
    "switch it back ON. Release the PTT switch and the SEL key.\n";

std::string port_path(const std::string& port) {
  if (port.size() == 4 && (port.compare(0, 3, "COM") == 0 || port.compare(0, 3, "com") == 0) && port[3] >= '1' &&
      port[3] <= '4')
    return settings().com[port[3] - '1'];
  return port;
}

namespace {

class CliListener : public radiolink::Listener {
 public:
  explicit CliListener(const char* verb) : verb_(verb), bar_(platform::stderr_is_terminal()) {}
  ~CliListener() override {
    if (shown_) std::fputc('\n', stderr);
  }
  bool cancelled() override { return platform::interrupted(); }
  void wait(const platform::SerialPort& port, int ms) override { platform::wait_readable(port, ms); }
  void progress(const radiolink::Progress& p) override {
    if (!bar_ || p.percent < 0) return;
    const int full = p.percent * 30 / 100;
    std::fprintf(stderr, "\r%s [%.*s%*s] %3d%%", verb_, full, "##############################", 30 - full, "",
                 p.percent);
    std::fflush(stderr);
    shown_ = true;
  }

 private:
  const char* verb_;
  bool bar_, shown_ = false;
};

}  // namespace

bool ready(const std::string& what, bool no_wait) {
  std::fprintf(stderr, "%s", operator_text);
  std::fprintf(stderr, "%s\n", what.c_str());
  if (no_wait || !platform::stdin_is_terminal()) return true;
  std::fprintf(stderr, "Press Enter when the radio is ready (Ctrl+C stops).\n");
  std::string line;
  return static_cast<bool>(std::getline(std::cin, line)) && !platform::interrupted();
}

const char* const part_programmed =
    "the radio may now hold a partly programmed memory and must be programmed again";

int stopped(const std::string& what) {
  error("stopped" + what);
  return EXIT_FAILED;
}


std::string failure_text(const radiolink::Result& r, const std::string& path, bool download, int timeout_s) {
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
  if (r.frame >= 0) text += ", frame " + std::to_string(r.frame);
  // A download that broke off after its first byte.
  if (r.sent) text += std::string(": ") + part_programmed;
  return text;
}

int failed(const radiolink::Result& r, const std::string& path, bool download, int timeout_s) {
  error(failure_text(r, path, download, timeout_s));
  return EXIT_FAILED;
}

void warn_checksums(const unsigned char* image, int mem_size, const std::string& who) {
  struct Sum {
    const char* name;
    Checksum c;
  };
  const Sum sums[] = {{"base", base_checksum(image)}, {"extension", extension_checksum(image)}};
  for (int i = 0; i < (mem_size ? 2 : 1); ++i) {
    if (sums[i].c.ok()) continue;
    error(who + std::string("warning: the radio's ") + sums[i].name + " checksum is " + hex4(sums[i].c.held) +
          ", but the bytes it covers sum to " + hex4(sums[i].c.sum) +
          ": its memory may be damaged; the file holds it as it came");
  }
}

radiolink::Timing timing(int timeout_s) {
  radiolink::Timing t;
  t.byte_pause_ms = settings().byte_pause_ms;
  // Without a screen nobody may be there to press Esc.
  t.header_wait_ms = timeout_s * 1000;
  return t;
}

bool open_port(platform::SerialPort& port, const std::string& path) {
  const platform::SerialStatus st = port.open(path);
  if (st.ok()) return true;
  error(platform::serial_error_text(st, path));
  return false;
}

void take_upload(const radiolink::UploadResult& up) {
  reset_model_state();
  std::memcpy(eeprom_data, up.data.data(), static_cast<std::size_t>(up.copy_size));
  extract(eeprom_data);
  hardware.set_defaults(hardware.band);  // the split is not in the radio: the band's default
  extract(eeprom_data);
}

std::string keep_in_history(const radiolink::UploadResult& up) {
  const std::string dir = settings().upload_history;
  if (dir.empty()) return "";
  std::string kept;
  if (int err = radiolink::keep_upload(dir, platform::local_timestamp(), up.data.data(), misc.split, kept)) {
    error("could not keep a copy in " + kept + ": " + std::strerror(err) + " (the upload goes on)");
    return "";
  }
  return kept;
}

int cmd_upload(const Args& a) {
  read_program_settings();
  reset_model_state();
  const std::string path = port_path(a.port);
  const std::unique_ptr<platform::SerialPort> line = platform::make_serial_port();
  platform::SerialPort& port = *line;
  if (!open_port(port, path)) return EXIT_FAILED;
  platform::catch_interrupt();
  if (!ready("Then press the radio's PTT to start uploading.", a.no_wait)) return stopped(": nothing was changed");
  CliListener listener("Uploading");
  radiolink::Transfer transfer(port, platform::clock(), listener, timing(a.timeout_s));
  const radiolink::UploadResult up = transfer.upload();
  port.close();
  if (!up.ok()) return failed(up, path, false, a.timeout_s);
  warn_checksums(up.data.data(), up.mem_size);
  take_upload(up);
  // The radio's memory as it came, into the upload history first.
  keep_in_history(up);
  if (const std::string why = write_image(a.out); !why.empty()) {
    error("cannot write " + shown_output(a.out) + ": " + why);
    return EXIT_FAILED;
  }
  std::fprintf(stderr, "Upload is completed: %s\n", platform::shown_text(shown_output(a.out)).c_str());
  return EXIT_OK;
}

int cmd_download(const Args& a) {
  read_program_settings();
  DataFileBytes bytes;
  if (!load_or_say(a.file, bytes)) return EXIT_FAILED;
  const std::string path = port_path(a.port);
  const std::unique_ptr<platform::SerialPort> line = platform::make_serial_port();
  platform::SerialPort& port = *line;
  if (!open_port(port, path)) return EXIT_FAILED;
  platform::catch_interrupt();
  if (!ready("Press the radio's MON key to start downloading.", a.no_wait)) return stopped(": nothing was sent");
  format(eeprom_data);
  CliListener listener("Downloading");
  radiolink::Transfer transfer(port, platform::clock(), listener, timing());
  const radiolink::Result r = transfer.download(eeprom_data, mem_size, false);
  if (!r.ok()) return failed(r, path, true);
  std::fprintf(stderr, "Download is completed\n");
  return a.verify ? check_download(port, path, eeprom_data, mem_size, a) : EXIT_OK;
}

}  // namespace k52
