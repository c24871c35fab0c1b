// The exchange with the radio, without a screen: a download sends the image
// in block frames and waits for 06h after each; an upload takes the radio's
// frames into a buffer of its own, checks each BCC and answers 06h. It talks
// to an open serial port, keeps time on a clock, and tells a listener how
// far it got; the listener also says when the user wants to stop.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "link/frame.h"
#include "platform/clock.h"
#include "platform/serial.h"

namespace radiolink {

// How a transfer ended.
enum class Outcome {
  DONE,
  CANCELLED,  // the user stopped it (Esc, Ctrl+C) before anything went to the radio
  // upload
  COMM_ERROR,    // a length byte or the block number did not come, the line is gone, or a
                 // frame does not follow from the first (its block number or memory size)
  DATA_TIMEOUT,  // a data byte did not come
  BCC_TIMEOUT,   // the BCC byte did not come
  BCC_ERROR,     // the BCC does not match the sum
  NO_FRAME,      // no header within Timing::header_wait_ms (only when that is set)
  // download
  SEND_ERROR,   // the header, a length byte, the block number or an even data byte did not go
  NO_RESPONSE,  // an odd data byte did not go, or no 06h came
  PART_SENT,    // the user stopped it after its first byte went: the radio's memory may be
                // partly programmed and must be programmed again
};

// The line the upload or download box shows for an outcome; "" for DONE and
// CANCELLED. (NO_FRAME never reaches a box: the program waits for Esc.)
const char* outcome_message(Outcome o);

// Pauses and limits, in milliseconds.
struct Timing {
  // From a byte handed to the port to the next, and before each frame sent.
  int byte_pause_ms = 2;
  int check_pause_ms = 50;  // before the BCC sent and before the 06h sent
  int flush_ms = 200;       // input thrown away before an upload starts
  int attempt_ms = 500;     // one attempt to receive a byte
  int ack_attempts = 30;    // attempts to receive the radio's 06h
  // The radio sends a frame without a gap: a byte that does not come within
  // this time inside a frame is a receive failure, not a reason to wait on.
  int in_frame_ms = 2000;
  // After our 06h the radio sends one byte back; it is waited for this long.
  int echo_ms = 2000;
  // How long an upload waits for each frame's header byte; 0: until the
  // user stops it, as on the screen. A program without a screen sets it.
  int header_wait_ms = 0;
};

// The pauses of the program's settings (the pause after each byte sent);
// an upload waits at most header_wait_s for each frame (0: until the user
// stops it). The one place the timing of a transfer comes from.
Timing timing_from_settings(int header_wait_s = 0);

// Steps of an upload the screen shows.
enum class UploadStep {
  LISTENING,    // what came before is thrown away; the radio may start
  HEADER,       // a header byte arrived (value: the byte)
  LENGTH_HIGH,  // the high length byte arrived
  LENGTH_LOW,   // the low length byte arrived
};

class Listener {
 public:
  virtual ~Listener() = default;
  // Asked before every wait for a byte: true when the user wants to stop
  // (a pending Esc). Must not block.
  virtual bool cancelled() = 0;
  // Waits at most ms until the port has something to receive (a byte, a
  // failure, a hang-up) or the user did something (a key), whichever comes
  // first. Asked only for a port that is watchable().
  virtual void wait(const platform::SerialPort& port, int ms) = 0;
  virtual void upload_step(UploadStep step, int frame, unsigned char value);
  virtual void progress(const Progress& p);
};

struct Result {
  Outcome outcome = Outcome::DONE;
  // The port's own word behind a failure (NONE: the other side broke the
  // protocol, e.g. a wrong BCC).
  platform::SerialStatus cause;
  int frame = -1;      // the frame it happened in (0, 1), -1 none
  int offset = -1;     // the image offset of the byte, -1 none
  std::string detail;  // plain words for a protocol failure, "" when none
  // Bytes handed to the port (a download: any at all means the radio may
  // hold part of the new memory when it did not end DONE).
  int sent = 0;
  bool ok() const { return outcome == Outcome::DONE; }
};

struct UploadResult : Result {
  int header = -1;    // the last header byte received, -1 none
  int mem_size = -1;  // from that header: 1 = 2048 bytes, 0 = 1024, -1 none yet
  int copy_size = 0;  // bytes of the buffer that are the radio's memory
  std::array<unsigned char, TRANSFER_BYTES> data{};
};

class Transfer {
 public:
  Transfer(platform::SerialPort& port, platform::Clock& clock, Listener& listener, Timing timing = {})
      : port_(port), clock_(clock), listener_(listener), timing_(timing) {}

  // Reads the radio's memory. The port is open. Frames must come in order:
  // block 0 first, block 1 second with the same memory size in its header.
  UploadResult upload();
  // Writes the image into the radio: 1024 bytes (mem_size 0) or 2048. The
  // user may stop it between any two bytes (PART_SENT once one went).
  Result download(const unsigned char* image, int mem_size, bool def_cal);

 private:
  enum class Rx { BYTE, FAILED, CANCELLED };
  enum class Tx { SENT, FAILED, CANCELLED };
  Rx receive(unsigned char& byte, int timeout_ms, platform::SerialStatus& st);
  Tx send(unsigned char byte, platform::SerialStatus& st);
  void delay(int ms);  // the next byte goes ms later than it might
  bool stopping();
  void throw_away_input();
  Result download_frames(const unsigned char* image, int mem_size, bool def_cal);

  platform::SerialPort& port_;
  platform::Clock& clock_;
  Listener& listener_;
  Timing timing_;
  bool stop_ = false;  // the user asked to stop (the listener says so only once)
  int sent_ = 0;
  std::int64_t next_send_us_ = 0;  // on clock_: the earliest the next byte may go
};

// A port status that will not get better by waiting: the device is gone or
// the system refuses it (not a time-out and not one damaged byte).
bool line_lost(const platform::SerialStatus& st);

}  // namespace radiolink
