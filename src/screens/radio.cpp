#include "screens/radio.h"

#include <cstring>
#include <memory>

#include "channels/channel1.h"
#include "files/names.h"
#include "image/image.h"
#include "image/option.h"
#include "link/engine.h"
#include "link/takeover.h"
#include "objects/objects.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/terminal.h"
#include "screens/channel_grid.h"
#include "state/globals.h"
#include "state/settings.h"
#include "ui/colors.h"
#include "ui/toolkit/zevent.h"
#include "ui/toolkit/zwindows.h"
#include "ui/waits.h"

using radiolink::Outcome;

namespace {

int spin_phase = 0;
platform::SerialPort* installed_port = nullptr;

constexpr unsigned char LIGHT_SHADE = 0xB0, DARK_SHADE = 0xB2, DONE_MARK = 0x02;
constexpr int NOTICE_WIDTH = 50;  // a notice at column 20 stays on the screen

// Pauses of the completion: 36 and 54 ticks of the PC clock (2 and 3 s).
constexpr int UPLOAD_DONE_TICKS = 36, DOWNLOAD_DONE_TICKS = 54;

const char* const operator_lines[] = {
    " Switch OFF, and while holding PTT Switch",
    " and SEL Key, switch back ON. Release PTT",
    " Switch and SEL Key, then press [SPACE].",
};
const char* const monitor_lines[] = {
    " Press radio's MON Key",
    " to start Downloading.",
    " Press [SPACE] Key.",
};

void notice(const std::string& text) {
  zNotice box(8, 20, warning_atr, text.c_str());
  box.wait();
}

// Lines of at most width characters, broken at blanks where there are some.
std::string wrap(const std::string& text, int width) {
  std::string out, line;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(at, end - at);
    at = end + 1;
    while (static_cast<int>(word.size()) > width) {  // a path without blanks
      if (!line.empty()) out += line + "\n", line.clear();
      out += word.substr(0, width) + "\n";
      word.erase(0, width);
    }
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) out += line + "\n", line.clear();
    line += (line.empty() ? "" : " ") + word;
  }
  return out + line;
}

// The selected port, opened for one transfer and let go when it ends.
class PortUse {
 public:
  PortUse() : own_(platform::make_serial_port()), port_(installed_port ? *installed_port : *own_) {}
  ~PortUse() { port_.close(); }
  // Opens the port; on failure shows why and answers false.
  bool open() {
    const int n = com_port >= 0 && com_port < 4 ? com_port : 0;
    const std::string& path = settings().com[n];
    platform::SerialStatus st = port_.open(path);
    if (st.ok()) return true;
    chirp();
    notice(com_problem_text(st, path));
    return false;
  }
  platform::SerialPort& port() { return port_; }

 private:
  std::unique_ptr<platform::SerialPort> own_;
  platform::SerialPort& port_;
};

// The transfer box: draws what the engine reports, and hands it Esc.
class BoxListener : public radiolink::Listener {
 public:
  explicit BoxListener(zBox& box) : box_(box) {}
  // The keyboard is looked at no more often than every ESC_POLL_US while
  // bytes go (at a pause of 0 a look per byte would cost more than the
  // bytes), and at once after a wait, which ends when a key comes.
  bool cancelled() override {
    const std::int64_t now = platform::clock().now_us();
    if (looked_ && now - looked_us_ < ESC_POLL_US) return false;
    looked_ = true;
    looked_us_ = now;
    return chk_ESC_Key() != 0;
  }
  void wait(const platform::SerialPort& port, int ms) override {
    zEQ.wait_line(port, ms);
    looked_ = false;
  }
  void upload_step(radiolink::UploadStep step, int frame, unsigned char) override {
    switch (step) {
      case radiolink::UploadStep::LISTENING:
        box_.hilite();
        box_.rowcol(3, 10);
        box_.puts("Press radio's PTT");
        box_.rowcol(4, 10);
        box_.puts("to start uploading");
        break;
      case radiolink::UploadStep::HEADER:
        if (frame == 0) empty_bar(box_);
        break;
      case radiolink::UploadStep::LENGTH_HIGH:
        box_.hilite();
        box_.rowcol(3, 10);
        box_.puts(" Please wait      ");
        break;
      case radiolink::UploadStep::LENGTH_LOW:
        box_.hilite();
        box_.rowcol(4, 10);
        box_.printf("%18s", "");
        break;
    }
    box_.normal();
  }
  void progress(const radiolink::Progress& p) override {
    box_.normal();
    if (p.bar_cell >= 0 && p.bar_cell < radiolink::BAR_CELLS) {
      box_.rowcol(5, 10 + p.bar_cell);
      box_.putch(DARK_SHADE);
    }
    if (p.percent >= 0) {
      box_.rowcol(5, 24);
      box_.printf("%3d%%", p.percent);
      box_.rowcol(5, 20);
      box_.printf("(%c)", spin_char());
    }
    // A download sends without waiting for the keyboard, so nothing else
    // brings the figures to the terminal meanwhile; the eye needs them no
    // oftener than every SHOW_US (the done mark's wait shows the last).
    const std::int64_t now = platform::clock().now_us();
    platform::Display& d = platform::display();
    if (d.dirty() && (!shown_ || now - shown_us_ >= SHOW_US)) {
      platform::terminal().flush(d);
      d.clean();
      shown_ = true;
      shown_us_ = now;
    }
  }
  static void empty_bar(zBox& box) {
    box.normal();
    box.rowcol(5, 10);
    box.putch(LIGHT_SHADE, radiolink::BAR_CELLS);
  }

 private:
  static constexpr std::int64_t ESC_POLL_US = 2000, SHOW_US = 20'000;
  zBox& box_;
  bool looked_ = false, shown_ = false;
  std::int64_t looked_us_ = 0, shown_us_ = 0;
};

// An instruction box over the transfer box: true for Space, false for Esc.
bool instruct(int row, int col, int rows, int cols, const char* const (&lines)[3]) {
  zBox box(row, col, rows, cols, menu3_atr);
  for (int i = 0; i < 3; ++i) {
    box.rowcol(i, 1);
    box.puts(lines[i]);
  }
  unsigned esc = 1;  // no input can ever come: as Esc
  waitSpcKey(&esc);
  return esc == 0;
}

void show_failure(zBox& box, int col, Outcome o) {
  chirp();
  box.hilite();
  box.rowcol(3, col);
  box.puts(radiolink::outcome_message(o));
  wait();
}

// The done mark in the spinner's place, then a pause a key can cut short.
void show_done(zBox& box, int ticks) {
  box.rowcol(5, 21);
  box.putch(DONE_MARK);
  zEQ.set_timer(ticks);
  wait();
  zEQ.set_timer(0);  // a key ended the pause: the timer must not end the next wait
}

// A copy that could not go into the upload history, in words.
void say_not_kept(const radiolink::Kept& kept) {
  if (kept.error == 0) return;
  chirp();
  notice("Could not keep a copy of the upload\n" + fit_name(kept.path, NOTICE_WIDTH) + "\n" +
         wrap(std::string(std::strerror(kept.error)) + ". The upload goes on.", NOTICE_WIDTH));
}

}  // namespace

char spin_char() {
  static const char phases[] = {'-', '\\', '|', '/'};
  spin_phase = (spin_phase + 1) % 4;
  return phases[spin_phase];
}

void set_radio_port(platform::SerialPort* port) { installed_port = port; }

void reset_radio_state() {
  spin_phase = 0;
  installed_port = nullptr;
}

std::string com_problem_text(const platform::SerialStatus& st, const std::string& path) {
  const std::string why = platform::serial_error_text(st, path).substr(path.size() + 2);
  const int n = com_port >= 0 && com_port < 4 ? com_port : 0;
  const std::string com = "COM" + std::to_string(n + 1) + ": ";
  return "Problem with COM port\n" + com + fit_name(path, NOTICE_WIDTH - static_cast<int>(com.size())) + "\n" +
         wrap(why, NOTICE_WIDTH);
}

int upload() {
  PortUse use;
  if (!use.open()) return 0;
  auto box = std::make_unique<zBox>(6, 20, 9, 38, upload_atr);
  box->rowcol(1, 3);
  box->puts("U P L O A D    F U N C T I O N");
  if (!instruct(9, 16, 5, 47, operator_lines)) return 0;

  BoxListener listener(*box);
  radiolink::Transfer transfer(use.port(), platform::clock(), listener, radiolink::timing_from_settings());
  const radiolink::UploadResult up = transfer.upload();
  use.port().close();
  // Until the radio's memory is taken over, nothing of it counts: not even
  // the memory size its header told (a grid of 102 channels saved or sent
  // as a 1024-byte radio would lose 62 of them).
  if (up.outcome == Outcome::CANCELLED) return 0;
  if (!up.ok()) {
    show_failure(*box, 10, up.outcome);
    return 0;
  }
  // Kept before anything else can happen to it.
  say_not_kept(radiolink::arrived(up, settings().upload_history).kept);
  show_done(*box, UPLOAD_DONE_TICKS);

  // Unsaved edits are given up only when the user says so; declined, they
  // stay unsaved (and the quit still asks about them).
  bool take_over = true;
  if (data_edited) {
    zDecision ask(10, 25, "Overwrite original data", warning_atr);
    take_over = ask.choice();
  }
  box.reset();
  if (take_over) {
    data_edited = 0;
    // The image tells the memory size from here on, as after a load.
    radiolink::take_over(up);
    std::strcpy(curr_file, "            ");
    // The notice stands over the new data.
    channel_grid.show_new_data();
    notice("Upload is completed");
  }
  return cpu_chg;
}

void download() {
  PortUse use;
  if (!use.open()) return;
  zBox box(6, 20, 10, 40, download_atr);
  box.rowcol(1, 3);
  box.puts("D O W N L O A D   F U N C T I O N");
  if (!instruct(9, 16, 5, 47, operator_lines)) return;
  if (!instruct(9, 26, 5, 25, monitor_lines)) return;

  box.hilite();
  box.rowcol(3, 10);
  box.puts(" Please wait      ");
  box.rowcol(4, 10);
  box.printf("%18s", "");
  BoxListener::empty_bar(box);

  format(eeprom_data);
  BoxListener listener(box);
  radiolink::Transfer transfer(use.port(), platform::clock(), listener, radiolink::timing_from_settings());
  const radiolink::Result r = transfer.download(eeprom_data, mem_size, def_cal != 0);
  use.port().close();
  if (r.outcome == Outcome::CANCELLED) return;
  if (!r.ok()) {
    show_failure(box, 5, r.outcome);
    return;
  }
  show_done(box, DOWNLOAD_DONE_TICKS);
}
