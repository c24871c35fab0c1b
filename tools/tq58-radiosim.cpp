// tq58-radiosim: a KR-52 on a pseudo-terminal, for trying Radio -> Upload
// and Radio -> Download without a radio.
//
//   tq58-radiosim send FILE [options]     a radio whose memory is the image
//                                         in FILE, read by Upload
//   tq58-radiosim receive FILE [options]  a radio programmed by Download; what
//                                         it receives is written to FILE
//   tq58-radiosim radio FILE [options]    a radio that is read and programmed
//                                         again and again, as a dealer's bench
//                                         radio is: its memory starts as FILE
//
// It prints the device to give tq58 as the COM port (TQ58_COM1=... or com1
// in tq58.ini) and a line for every frame. Its frames are built and checked
// here, from the radio's side of the protocol, by code of its own:
//
//   header (2xh), length high, length low, block number, data, BCC (the sum
//   of all bytes before it, modulo 256); the receiver answers 06h.
//
// The radio sends block 0 (image 000h-3FFh) and, with 2048 bytes of memory,
// block 1 (400h-7FFh), each with the length field 0402h and header 20h
// (22h for a radio with 1024 bytes); after the PC's 06h it answers with one
// byte. The PC sends header 25h or 27h (bit 3 with -df), block 0 with
// length 03F8h (image 000h-3F5h) and, for 2048 bytes, block 1 with 0402h.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "files/data_io.h"
#include "files/datafile.h"
#include "files/names.h"
#include "image/marketing.h"
#include "image/option.h"
#include "objects/setting.h"
#include "platform/pty.h"
#include "state/about.h"

namespace {

constexpr int MEMORY = 2048, HALF = 1024;
constexpr unsigned char ACK = 0x06;
// The longest wait before the radio starts by itself: a day, in seconds.
constexpr double MAX_START_AFTER = 86400;

// The line, whose --link goes when the simulator ends by itself (its
// destructor) and when Ctrl-C or a kill ends it.
platform::PtyDevice* linked_line = nullptr;
extern "C" void on_signal(int sig) {
  if (linked_line) linked_line->remove_link();
  std::_Exit(128 + sig);
}

const char usage[] =
    "usage: tq58-radiosim send FILE [options]      act as a radio read by Radio -> Upload\n"
    "       tq58-radiosim receive FILE [options]   act as a radio programmed by Radio -> Download\n"
    "       tq58-radiosim radio FILE [options]     act as a radio read and programmed again and again:\n"
    "                                              Enter sends its memory, a download replaces it\n"
    "       tq58-radiosim --help | --version\n"
    "The FILE of send and radio is looked for as tq58 looks for its data: in the current\n"
    "directory, then among the installed data files (DEFAULTV.K52, defaultu.k52).\n"
    "options:\n"
    "  --link PATH          also make PATH a symbolic link to the device\n"
    "  --memory 1024|2048   (send, radio) the radio's memory size (default: the one the image's\n"
    "                       Extend EEPROM tells)\n"
    "  --start-after SEC    (send, radio) start SEC seconds (0.5 too, at most 86400) after the start instead of\n"
    "                       on Enter\n"
    "  --byte-us N          microseconds between the bytes it sends (default 2292, the\n"
    "                       time of one byte at 4800 bit/s with 2 stop bits)\n"
    "  --baud N             model a line of N bit/s (8N2): the bytes it sends go at its\n"
    "                       pace, those it receives queue for the line as on a real one\n"
    "                       (a byte arrives no earlier than a byte's time after the one\n"
    "                       before it), and the gaps the radio would have seen between\n"
    "                       them are printed per frame\n"
    "faults:\n"
    "  --noise N            (send) N bytes of noise before the first header\n"
    "  --bad-bcc            (send) a wrong BCC in the first frame\n"
    "  --silence-after N    fall silent after N bytes of frames sent or received\n"
    "  --hangup-after N     hang up the line after N bytes (1 or more) of frames sent or received\n"
    "  --no-ack             (receive) never answer 06h\n"
    "  --late-ack MS        (receive) answer 06h only after MS milliseconds\n"
    "  --blocks A[,B]       (send) the block numbers its frames carry (default 0,1)\n"
    "  --headers A[,B]      (send) the header bytes of its frames, in hexadecimal\n"
    "                       (default 20, or 22 for a radio with 1024 bytes)\n"
    "radio:\n"
    "  --serial DIGITS      (send, radio) the serial number the radio reports (1 to 6 of 0-9, A-D, * and #)\n"
    "  --save FILE          (radio) write its memory to FILE after every download it takes,\n"
    "                       with the Default Split of the file it started from\n"
    "  --fault-on N         (radio) the faults above only in its N-th transfer (from 1), not in every one\n"
    "  --read-only          (radio) answer 06h to a download but keep the memory as it was (a worn EEPROM)\n";

struct Options {
  enum Mode { SEND, RECEIVE, RADIO } mode = SEND;
  std::string file, link;
  int memory = MEMORY;      // send, radio: the file's Extend EEPROM's unless given
  double start_after = -1;  // seconds; -1: on Enter
  long byte_us = 2292;
  long baud = 0;  // 0: no line modelled
  long noise = 0;
  bool bad_bcc = false;
  long silence_after = -1, hangup_after = -1;
  bool no_ack = false;
  long late_ack_ms = 0;
  // A radio on the dealer's bench.
  std::string serial, save;
  bool memory_given = false;
  long fault_on = 0;  // 0: every transfer
  bool read_only = false;
  long blocks[2] = {0, 1};
  long headers[2] = {-1, -1};  // -1: as the memory size says
};

// "A" or "A,B", each 0 to 255 in the given base; B stays as it was when
// only A is given.
bool byte_pair(const char* s, int base, long (&out)[2]) {
  long v[2] = {out[0], out[1]};
  for (int k = 0; k < 2; ++k) {
    char* end = nullptr;
    errno = 0;
    v[k] = std::strtol(s, &end, base);
    if (errno || end == s || v[k] < 0 || v[k] > 255) return false;
    if (*end == '\0') break;
    if (*end != ',' || k == 1) return false;
    s = end + 1;
  }
  out[0] = v[0];
  out[1] = v[1];
  return true;
}

// The command line, as k52 reads its own: "--baud 4800" or "--baud=4800",
// seconds with a fraction. "" or what is wrong with it.
std::string parse(int argc, char** argv, Options& o) {
  const CLI::Validator one_or_more(
      [](std::string& v) {
        char* end = nullptr;
        const long n = std::strtol(v.c_str(), &end, 10);
        return end != v.c_str() && *end == '\0' && n >= 1 ? std::string() : v + " is not 1 or more";
      },
      "N >= 1");
  // Whole numbers of 0 or more, said in words when refused: the check of
  // the number stays CLI11's, only its message (which would print the
  // largest double in full) is the program's.
  const auto whole = [](const char* unit) {
    return CLI::Validator(
        [unit](std::string& v) {
          std::string given = v;
          return CLI::NonNegativeNumber(given).empty() ? std::string()
                                                       : v + " is not a whole number of " + unit + ", 0 or more";
        },
        "N >= 0");
  };
  const CLI::Validator seconds(
      [](std::string& v) {
        char* end = nullptr;
        const double s = std::strtod(v.c_str(), &end);
        return end != v.c_str() && *end == '\0' && s >= 0 && s <= MAX_START_AFTER
                   ? std::string()
                   : v + " is not a number of seconds from 0 to 86400 (a day), such as 1 or 0.5";
      },
      "SEC");
  CLI::App app("tq58-radiosim", "tq58-radiosim");
  app.set_help_flag();  // --help and --version are answered before
  // An option given twice counts as last given, as it always has.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  std::string mode, blocks, headers;
  app.add_option("MODE", mode)->required()->check(CLI::IsMember({"send", "receive", "radio"}));
  app.add_option("FILE", o.file)->required();
  app.add_option("--link", o.link);
  app.add_option("--memory", o.memory)->check(CLI::IsMember({HALF, MEMORY}));
  app.add_option("--start-after", o.start_after)->check(seconds);
  app.add_option("--byte-us", o.byte_us)->check(whole("microseconds"));
  app.add_option("--baud", o.baud)->check(CLI::Range(300L, 115200L));
  app.add_option("--noise", o.noise)->check(whole("bytes"));
  app.add_flag("--bad-bcc", o.bad_bcc);
  app.add_option("--silence-after", o.silence_after)->check(whole("bytes"));
  // Hanging up before the first byte would be no transfer at all.
  app.add_option("--hangup-after", o.hangup_after)->check(one_or_more);
  app.add_flag("--no-ack", o.no_ack);
  app.add_option("--late-ack", o.late_ack_ms)->check(whole("milliseconds"));
  app.add_option("--serial", o.serial);
  app.add_option("--save", o.save);
  app.add_option("--fault-on", o.fault_on)->check(one_or_more);
  app.add_flag("--read-only", o.read_only);
  app.add_option("--blocks", blocks);
  app.add_option("--headers", headers);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return e.what();
  }
  o.mode = mode == "send" ? Options::SEND : mode == "receive" ? Options::RECEIVE : Options::RADIO;
  o.memory_given = app.count("--memory") > 0;
  // 1 start, 8 data and 2 stop bits.
  if (o.baud) o.byte_us = (11'000'000 + o.baud / 2) / o.baud;
  if (!blocks.empty() && !byte_pair(blocks.c_str(), 10, o.blocks))
    return "--blocks " + blocks + ": A or A,B, each 0 to 255";
  if (!headers.empty() && !byte_pair(headers.c_str(), 16, o.headers))
    return "--headers " + headers + ": A or A,B in hexadecimal, each 00 to FF";
  if (!o.serial.empty()) {
    std::string digits;
    if (!code_digits(o.serial, SERIAL_DIGITS, digits) || digits.empty())
      return "--serial " + o.serial + ": 1 to 6 of 0-9, A-D, * and #";
  }
  return "";
}

void say(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void say(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::vprintf(fmt, ap);
  va_end(ap);
  std::printf("\n");
  std::fflush(stdout);
}

// Nothing more will happen on the line: stay until the user or the test
// ends the simulator.
// The line stays up a little after the last byte: a hang-up throws away what
// the other side has not read yet.
void linger() { std::this_thread::sleep_for(std::chrono::seconds(2)); }

[[noreturn]] void stay_silent() {
  say("silent now (Ctrl-C ends the simulator)");
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

class Radio {
 public:
  // faulty: the fault options count in this transfer.
  Radio(platform::PtyDevice& line, const Options& o, bool faulty = true) : line_(line), o_(o), faulty_(faulty) {}

  bool faulty() const { return faulty_; }

  // One byte of a frame out, with the faults that count frame bytes. The
  // bytes follow each other as on a line: one every byte_us from the first.
  void put(unsigned char b) {
    count_fault();
    if (o_.byte_us > 0) {
      const auto now = std::chrono::steady_clock::now();
      if (frame_bytes_ == 0 || next_ < now - std::chrono::milliseconds(100)) next_ = now;
      next_ += std::chrono::microseconds(o_.byte_us);
      std::this_thread::sleep_until(next_);
    }
    line_.write(&b, 1);
    ++frame_bytes_;
  }
  void put_raw(unsigned char b) { line_.write(&b, 1); }

  // One byte of a frame in, at most timeout_ms (-1: no limit); false on time-out.
  bool get(unsigned char& b, int timeout_ms) {
    count_fault();
    if (line_.read(b, timeout_ms) != 1) return false;
    ++frame_bytes_;
    stamp();
    return true;
  }

  // With a modelled line: the gaps between the bytes of the frame starts
  // to be kept with the last byte received (its header).
  void frame_starts() {
    if (!stamps_.empty()) stamps_.erase(stamps_.begin(), stamps_.end() - 1);
  }
  // "min ... median ... max ... ms" over the frame's bytes but its last
  // (the BCC), and the gap before that one; "" without a modelled line.
  std::string gaps() const {
    if (!o_.baud || stamps_.size() < 3) return "";
    std::vector<double> g;
    for (std::size_t i = 1; i + 1 < stamps_.size(); ++i) g.push_back(gap_ms(i));
    std::sort(g.begin(), g.end());
    char b[200];
    std::snprintf(b, sizeof b,
                  "gaps between the bytes at %ld bit/s: min %.2f ms, median %.2f ms, max %.2f ms; %.2f ms before "
                  "the BCC (a byte takes %.2f ms; as the radio sees them, each byte queued behind the one before)",
                  o_.baud, g.front(), g[g.size() / 2], g.back(), gap_ms(stamps_.size() - 1), o_.byte_us / 1000.0);
    return b;
  }
  bool get_raw(unsigned char& b, int timeout_ms) { return line_.read(b, timeout_ms) == 1; }

 private:
  void count_fault() {
    if (!faulty_) return;
    if (frame_bytes_ == o_.hangup_after) {
      line_.hang_up();
      say("hung up the line after %ld bytes", frame_bytes_);
      std::exit(0);
    }
    if (frame_bytes_ == o_.silence_after) {
      say("fell silent after %ld bytes", frame_bytes_);
      stay_silent();
    }
  }
  // A byte is stamped when the radio would have it: the line is a queue,
  // and a byte handed to it goes on the wire when it is handed over or when
  // the one before it has left, whichever is later, and arrives a byte's
  // time after that. (A pseudo-terminal carries bytes at once; a burst
  // would have waited in a real port and reached the radio at the line's
  // pace, with the pauses between its bytes swallowed.)
  void stamp() {
    if (!o_.baud) return;
    const double now =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch()).count();
    const double starts = std::max(now, arrived_us_);
    arrived_us_ = starts + static_cast<double>(o_.byte_us);
    stamps_.push_back(arrived_us_);
  }
  double gap_ms(std::size_t i) const { return (stamps_[i] - stamps_[i - 1]) / 1000.0; }

  platform::PtyDevice& line_;
  const Options& o_;
  bool faulty_;
  long frame_bytes_ = 0;
  std::chrono::steady_clock::time_point next_;
  std::vector<double> stamps_;  // microseconds, of the frame being received
  double arrived_us_ = 0;       // when the last byte received reached the radio
};

// The radio's memory: the image of the data file (found as tq58 and k52
// find theirs: the current directory, then the installed data), at least
// `o.memory` bytes of it, with the serial number asked for. Without
// --memory the memory size is the one the image's Extend EEPROM tells; the
// file's Default Split, which no radio holds, is kept for --save.
bool read_memory(Options& o, std::vector<unsigned char>& memory, double& split) {
  memory.assign(MEMORY, 0);
  split = 0.0;
  const std::string path = find_data_file(o.file.c_str());
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "tq58-radiosim: %s: cannot be read\n", o.file.c_str());
    return false;
  }
  in.read(reinterpret_cast<char*>(memory.data()), MEMORY);
  const std::streamsize got = in.gcount();
  unsigned char split_bytes[SPLIT_BYTES];
  if (got == MEMORY && in.read(reinterpret_cast<char*>(split_bytes), SPLIT_BYTES) && in.gcount() == SPLIT_BYTES)
    split = split_from_bytes(split_bytes);
  if (!o.memory_given) {
    OptionParams options;
    options.extract(memory.data());
    o.memory = memory_size_of(options) ? MEMORY : HALF;
  }
  if (got < o.memory) {
    std::fprintf(stderr, "tq58-radiosim: %s: shorter than %d bytes\n", o.file.c_str(), o.memory);
    return false;
  }
  if (o.serial.empty()) return true;
  // The manufacturer programs the serial number where the radio keeps it
  // (the command line took only a good one).
  std::string digits;
  code_digits(o.serial, SERIAL_DIGITS, digits);
  MarketingParams m;
  m.extract(memory.data());
  std::memset(m.serial, 0, sizeof m.serial);
  std::memcpy(m.serial, digits.data(), digits.size());
  m.format(memory.data());
  return true;
}

// Sends the memory as the radio does when its PTT is pressed: block 0 and,
// with 2048 bytes, block 1, each answered 06h by the PC. false when the PC
// did not answer a frame (within 2 s, or before try_again() says the
// operator starts anew).
bool send_memory(Radio& radio, const std::vector<unsigned char>& memory, int memory_size, const Options& o,
                 const std::function<bool()>& try_again) {
  const long noise = radio.faulty() ? o.noise : 0;
  const bool bad_bcc = radio.faulty() && o.bad_bcc;
  for (long i = 0; i < noise; ++i) radio.put_raw(static_cast<unsigned char>((i * 37 + 5) & 0x1F));  // never 2xh
  if (noise) say("sent %ld bytes of noise", noise);

  const int blocks = memory_size == HALF ? 1 : 2;
  for (int block = 0; block < blocks; ++block) {
    // The frame's header and block number, as a radio sends them unless a
    // fault says otherwise; its data are the memory's half all the same.
    const unsigned char header = static_cast<unsigned char>(radio.faulty() && o.headers[block] >= 0 ? o.headers[block]
                                                            : memory_size == HALF                   ? 0x22
                                                                                                    : 0x20);
    const unsigned char number = static_cast<unsigned char>(radio.faulty() ? o.blocks[block] : block);
    std::vector<unsigned char> f;
    f.reserve(HALF + 5);
    for (unsigned char b : {header, static_cast<unsigned char>(0x04), static_cast<unsigned char>(0x02), number})
      f.push_back(b);
    for (int i = 0; i < HALF; ++i) f.push_back(memory[static_cast<std::size_t>(block) * HALF + i]);
    unsigned sum = 0;
    for (unsigned char b : f) sum += b;
    unsigned char check = static_cast<unsigned char>(sum);
    if (bad_bcc && block == 0) check = static_cast<unsigned char>(check ^ 0xFF);
    f.push_back(check);
    for (unsigned char b : f) radio.put(b);
    say("frame %d: header %02Xh length 0402h block %d, %d data bytes, BCC %02Xh%s", block, header, number, HALF, check,
        bad_bcc && block == 0 ? " (wrong on purpose)" : "");
    // The PC answers 06h; then it takes one byte back.
    unsigned char b = 0;
    bool acked = false;
    // The PC answers some 50 ms after the BCC; one that has not after 2 s
    // has given up on the frame.
    constexpr int ACK_WAIT_MS = 2000;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ACK_WAIT_MS);
    while (!acked && std::chrono::steady_clock::now() < until && !try_again()) {
      if (!radio.get_raw(b, 100)) continue;
      acked = b == ACK;
      if (!acked) say("frame %d: %02Xh from the PC, not 06h", block, b);
    }
    if (!acked) {
      say("frame %d: no 06h from the PC%s", block, try_again() ? "" : " within 2 s");
      return false;
    }
    say("frame %d: 06h from the PC", block);
    radio.put_raw(ACK);
  }
  return true;
}

// Takes one download whose first header byte h has come: each frame is
// checked (header, length, block number, BCC) and answered 06h; what a good
// frame holds goes into the memory. true when every frame came.
bool receive_download(Radio& radio, unsigned char h, std::vector<unsigned char>& memory, const Options& o) {
  constexpr int BYTE_WAIT_MS = 3000;  // inside a frame the PC sends without a gap
  constexpr int NEXT_FRAME_MS = 10000;
  for (int next_block = 0;;) {
    radio.frame_starts();
    say("header %02Xh: a frame is coming", h);
    const int memory_size = (h & 0x02) ? HALF : MEMORY;
    const int blocks = memory_size == HALF ? 1 : 2;
    std::string problems;
    if ((h & 0x05) != 0x05) problems += " header bits 0 and 2 not set;";

    unsigned char head[3];
    bool quiet = false;
    for (unsigned char& b : head) quiet = quiet || !radio.get(b, BYTE_WAIT_MS);
    if (quiet) {
      say("frame: the line went quiet in the header");
      return false;
    }
    const unsigned length = static_cast<unsigned>(head[0]) << 8 | head[1];
    const int block = head[2];
    const unsigned want_length = block == 0 ? 0x03F8 : 0x0402;
    if (block != next_block)
      problems += " block " + std::to_string(block) + " where " + std::to_string(next_block) + " was due;";
    if (length != want_length) {
      char b[64];
      std::snprintf(b, sizeof b, " length %04Xh, not %04Xh;", length, want_length);
      problems += b;
    }
    const int n = length >= 2 && length <= HALF + 2 ? static_cast<int>(length) - 2 : 0;
    std::vector<unsigned char> data(static_cast<std::size_t>(n));
    int got = 0;
    while (got < n && radio.get(data[static_cast<std::size_t>(got)], BYTE_WAIT_MS)) ++got;
    unsigned char check = 0;
    if (got < n || !radio.get(check, BYTE_WAIT_MS)) {
      say("frame %d: the line went quiet after %d of %d data bytes", block, got, n);
      return false;
    }
    unsigned sum = h + head[0] + head[1] + head[2];
    for (unsigned char b : data) sum += b;
    if (check != static_cast<unsigned char>(sum)) {
      char b[64];
      std::snprintf(b, sizeof b, " BCC %02Xh, the sum is %02Xh;", check, sum & 0xFF);
      problems += b;
    }
    say("frame %d: header %02Xh%s length %04Xh block %d, %d data bytes, BCC %02Xh: %s", block, h,
        (h & 0x08) ? " (calibration)" : "", length, block, n, check, problems.empty() ? "good" : problems.c_str());
    if (const std::string g = radio.gaps(); !g.empty()) say("frame %d: %s", block, g.c_str());
    if (!problems.empty()) return false;  // no 06h: the PC gives up

    std::copy(data.begin(), data.end(), memory.begin() + block * HALF);
    if (radio.faulty() && o.no_ack) {
      say("frame %d: no 06h (on purpose)", block);
      stay_silent();
    }
    if (radio.faulty() && o.late_ack_ms) std::this_thread::sleep_for(std::chrono::milliseconds(o.late_ack_ms));
    radio.put_raw(ACK);
    if (++next_block == blocks) return true;

    long skipped = 0;
    bool header = false;
    while ((header = radio.get(h, NEXT_FRAME_MS)) && (h >> 4) != 2) ++skipped;
    if (skipped) say("skipped %ld bytes before the header", skipped);
    if (!header) {
      say("frame %d: did not come", next_block);
      return false;
    }
  }
}

int run_send(platform::PtyDevice& line, const Options& o, const std::vector<unsigned char>& memory) {
  say("a radio with %d bytes of memory", o.memory);
  if (o.start_after >= 0) {
    say("sending in %g s", o.start_after);
    std::this_thread::sleep_for(std::chrono::duration<double>(o.start_after));
  } else {
    say("press Enter to send (as the radio's PTT)");
    std::string ignored;
    if (!std::getline(std::cin, ignored)) return 0;
  }
  Radio radio(line, o);
  if (!send_memory(radio, memory, o.memory, o, [] { return false; })) return 1;
  say("upload sent");
  linger();
  return 0;
}

int run_receive(platform::PtyDevice& line, const Options& o) {
  say("waiting for a download");
  Radio radio(line, o);
  std::vector<unsigned char> memory(MEMORY, 0);
  for (;;) {
    unsigned char h = 0;
    long skipped = 0;
    while (radio.get(h, -1) && (h >> 4) != 2) ++skipped;
    if (skipped) say("skipped %ld bytes before the header", skipped);
    if (!receive_download(radio, h, memory, o)) continue;
    // A data file, its Default Split 0.
    if (int err = write_data_file(o.file, memory.data(), 0.0)) {
      std::fprintf(stderr, "tq58-radiosim: %s: %s\n", o.file.c_str(), std::strerror(err));
      return 1;
    }
    say("download received: %s", o.file.c_str());
    linger();
    return 0;
  }
}

// The radio's PTT: each line typed (Enter) is one press, counted by a
// thread of its own so that a download can come meanwhile. With a start
// after some seconds the first press is the clock's, instead of Enter's: an
// Enter typed before it is no press (else the radio would send twice, the
// second time across the PC's download).
std::atomic<int> ptt_presses{0};
std::atomic<bool> enter_presses{true};

void count_presses(double start_after) {
  if (start_after >= 0) {
    enter_presses = false;
    std::thread([start_after] {
      std::this_thread::sleep_for(std::chrono::duration<double>(start_after));
      ++ptt_presses;
      enter_presses = true;
    }).detach();
  }
  std::thread([] {
    std::string ignored;
    while (std::getline(std::cin, ignored))
      if (enter_presses) ++ptt_presses;
  }).detach();
}

// A radio on the dealer's bench: read (Enter, as its PTT), programmed (a
// download, whenever one comes), and read again, as often as the PC likes.
// A download replaces the bytes it carries; the rest of the memory (the
// serial number among them) stays.
int run_radio(platform::PtyDevice& line, const Options& o, std::vector<unsigned char> memory, double split) {
  MarketingParams m;
  m.extract(memory.data());
  say("a radio with %d bytes of memory, serial %s: Enter sends it (the radio's PTT); a download is taken "
      "whenever it comes",
      o.memory, m.serial);
  count_presses(o.start_after);
  auto faulty = [&o](long transfer) { return o.fault_on == 0 || transfer == o.fault_on; };
  for (long transfer = 1;; ++transfer) {
    Radio radio(line, o, faulty(transfer));
    unsigned char h = 0;
    bool download = false;
    while (!download && ptt_presses == 0) {
      if (!line.is_open()) return 1;
      download = radio.get(h, 50) && (h >> 4) == 2;
    }
    if (!download) {
      --ptt_presses;
      say("transfer %ld: sending (PTT)%s", transfer, radio.faulty() && o.fault_on ? ", with the faults" : "");
      const bool sent = send_memory(radio, memory, o.memory, o, [] { return ptt_presses > 0; });
      say("transfer %ld: %s", transfer, sent ? "upload sent" : "upload not taken");
      continue;
    }
    say("transfer %ld: a download%s", transfer, radio.faulty() && o.fault_on ? ", with the faults" : "");
    std::vector<unsigned char> got = memory;
    if (!receive_download(radio, h, got, o)) {
      say("transfer %ld: download not taken", transfer);
      continue;
    }
    if (radio.faulty() && o.read_only)
      say("transfer %ld: the memory stays as it was (on purpose)", transfer);
    else
      memory = got;
    if (!o.save.empty()) {
      // The radio holds no Default Split: the file it started from keeps its own.
      if (int err = write_data_file(o.save, memory.data(), split)) {
        std::fprintf(stderr, "tq58-radiosim: %s: %s\n", o.save.c_str(), std::strerror(err));
        return 1;
      }
    }
    say("transfer %ld: download received%s%s", transfer, o.save.empty() ? "" : ": ", o.save.c_str());
  }
}

}  // namespace

// What the simulator could not foresee (memory running out) ends it with
// the cause said, not with an abort.
int main(int argc, char** argv) try {
  // As every Unix program: help and version on standard output, status 0.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(usage, stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("tq58-radiosim %s\n%s", TQ58_VERSION, licence_notice);
      return std::fflush(stdout) == 0 ? 0 : 1;
    }
  }
  Options o;
  // Every command line it cannot take is status 2, the usage after why.
  if (const std::string why = parse(argc, argv, o); !why.empty()) {
    std::fprintf(stderr, "tq58-radiosim: %s\n", why.c_str());
    std::fputs(usage, stderr);
    return 2;
  }
  // The memory of send and radio is read before the line is made: a file
  // that cannot be used ends the simulator before any device is offered.
  std::vector<unsigned char> memory;
  double split = 0.0;
  if (o.mode != Options::RECEIVE && !read_memory(o, memory, split)) return 1;
  // Static: its destructor (which takes the link away) runs on std::exit too.
  static platform::PtyDevice line;
  if (int err = line.open()) {
    std::fprintf(stderr, "tq58-radiosim: no pseudo-terminal: %s\n", std::strerror(err));
    return 1;
  }
  std::string shown = line.path();
  if (!o.link.empty()) {
    // Only a new name: a file or a link of the user's is never replaced.
    if (int err = line.make_link(o.link)) {
      std::fprintf(stderr, "tq58-radiosim: %s: %s\n", o.link.c_str(),
                   err == EEXIST ? "something has that name already; --link makes a new link and replaces nothing"
                                 : std::strerror(err));
      return 1;
    }
    linked_line = &line;
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    std::signal(SIGHUP, on_signal);
    shown = o.link + " -> " + line.path();
  }
  say("radio on %s", shown.c_str());
  switch (o.mode) {
    case Options::SEND:
      return run_send(line, o, memory);
    case Options::RECEIVE:
      return run_receive(line, o);
    case Options::RADIO:
      break;
  }
  return run_radio(line, o, std::move(memory), split);
} catch (const std::exception& e) {
  std::fprintf(stderr, "tq58-radiosim: %s\n", e.what());
  return 1;
}
