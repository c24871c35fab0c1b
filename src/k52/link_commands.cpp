// upload and download: the radio link engine on a serial port, without a
// screen. The operator's instructions and the progress go to standard error
// (the bar only when it is a terminal); Ctrl+C stops the transfer cleanly.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>

#include "files/datafile.h"
#include "files/names.h"
#include "image/image.h"
#include "image/misc.h"
#include "image/option.h"
#include "k52/check_download.h"
#include "k52/commands.h"
#include "k52/link.h"
#include "k52/session.h"
#include "link/engine.h"
#include "link/takeover.h"
#include "objects/objects.h"
#include "objects/reset.h"
#include "objects/rules.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/serial.h"
#include "platform/shown_text.h"
#include "platform/system.h"
#include "state/globals.h"
#include "state/settings.h"

namespace k52 {

namespace {

class CliListener : public radiolink::Listener {
 public:
  explicit CliListener(const char* verb)
      : verb_(verb), bar_(platform::stderr_moves_cursor()), lines_(!bar_ && platform::stderr_is_terminal()) {}
  ~CliListener() override {
    if (shown_) std::fputc('\n', stderr);
  }
  bool cancelled() override { return platform::interrupted(); }
  void wait(const platform::SerialPort& port, int ms) override { platform::wait_readable(port, ms); }
  void progress(const radiolink::Progress& p) override {
    // A terminal that cannot go back: a line at every tenth.
    if (lines_ && p.percent >= 0 && p.percent / 10 != told_ / 10) {
      told_ = p.percent;
      std::fprintf(stderr, "%s %3d%%\n", verb_, p.percent / 10 * 10);
      std::fflush(stderr);
    }
    if (!bar_ || p.percent < 0) return;
    const int full = p.percent * 30 / 100;
    std::fprintf(stderr, "\r%s [%.*s%*s] %3d%%", verb_, full, "##############################", 30 - full, "",
                 p.percent);
    std::fflush(stderr);
    shown_ = true;
  }

 private:
  const char* verb_;
  bool bar_, lines_, shown_ = false;
  int told_ = -10;  // the last percent a line told
};

}  // namespace

int cmd_upload(const Args& a) {
  read_program_settings();
  // A base named that cannot be read stops here; the default one missing
  // is said, and the upload goes onto the program's own defaults.
  if (!read_upload_base(a.base) && !a.base.empty()) return EXIT_FAILED;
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
  warn_checksums(up.data.data());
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
