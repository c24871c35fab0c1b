#include "link/engine.h"

#include <algorithm>
#include <cstdio>

#include "state/settings.h"

namespace radiolink {

using platform::SerialError;
using platform::SerialStatus;

const char* outcome_message(Outcome o) {
  switch (o) {
    case Outcome::DONE:
    case Outcome::CANCELLED:
      return "";
    case Outcome::COMM_ERROR:
      return "Communication Error";
    case Outcome::DATA_TIMEOUT:
      return "     Timeout 2";
    case Outcome::BCC_TIMEOUT:
      return "     Timeout 4";
    case Outcome::BCC_ERROR:
      return "    BCC Error";
    case Outcome::NO_FRAME:
      return "No frame from the radio";
    case Outcome::SEND_ERROR:
      return "   Communication Error  ";
    case Outcome::NO_RESPONSE:
      return " No response from radio ";
    case Outcome::PART_SENT:
      return " Radio partly programmed ";
  }
  return "";
}

Timing timing_from_settings(int header_wait_s) {
  Timing t;
  t.byte_pause_ms = settings().byte_pause_ms;
  t.header_wait_ms = header_wait_s * 1000;
  return t;
}

void Listener::upload_step(UploadStep, int, unsigned char) {}
void Listener::progress(const Progress&) {}

bool line_lost(const SerialStatus& st) {
  return !st.ok() && st.error != SerialError::TIMED_OUT && st.error != SerialError::LINE_ERROR;
}

namespace {

Result failure(Outcome o, const SerialStatus& st, int frame, int offset, std::string detail = {}) {
  Result r;
  r.outcome = o;
  r.cause = st;
  r.frame = frame;
  r.offset = offset;
  r.detail = std::move(detail);
  return r;
}

std::string hex2(unsigned v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02Xh", v & 0xFF);
  return b;
}

}  // namespace

// Waiting for the radio or pausing between bytes, the user's wish to stop
// is asked for again and again; once given it holds.
bool Transfer::stopping() {
  if (!stop_) stop_ = listener_.cancelled();
  return stop_;
}

Transfer::Rx Transfer::receive(unsigned char& byte, int timeout_ms, SerialStatus& st) {
  byte = 0;
  const std::int64_t deadline = clock_.now_ms() + (timeout_ms > 0 ? timeout_ms : 0);
  for (;;) {
    if (stopping()) return Rx::CANCELLED;
    std::int64_t left = deadline - clock_.now_ms();
    if (left < 0) left = 0;
    if (!port_.watchable()) {
      st = port_.receive(byte, static_cast<int>(left));
      return st.ok() ? Rx::BYTE : Rx::FAILED;
    }
    st = port_.receive(byte, 0);
    if (st.ok()) return Rx::BYTE;
    if (st.error != SerialError::TIMED_OUT || left == 0) return Rx::FAILED;
    listener_.wait(port_, static_cast<int>(left));
  }
}

namespace {
// A long pause is slept in steps this long, so that a wish to stop is seen
// in time.
constexpr std::int64_t STOP_CHECK_US = 50'000;
}  // namespace

void Transfer::delay(int ms) { next_send_us_ = std::max(next_send_us_, clock_.now_us()) + std::int64_t{ms} * 1000; }

Transfer::Tx Transfer::send(unsigned char byte, SerialStatus& st) {
  // A byte goes no earlier than the one before it plus the pause, counted
  // from when that one was handed over: the pause runs while the line
  // shifts the byte out, as on the PC. The line's own rate is the port's:
  // it takes a byte only when at most one waits. Between two bytes the
  // user may stop the transfer.
  for (;;) {
    if (stopping()) return Tx::CANCELLED;
    const std::int64_t left = next_send_us_ - clock_.now_us();
    if (left <= 0) break;
    clock_.sleep_us(std::min(left, STOP_CHECK_US));
    if (left <= STOP_CHECK_US) break;  // asked once for a short pause
  }
  st = port_.send(byte);
  if (!st.ok()) return Tx::FAILED;
  ++sent_;
  next_send_us_ = clock_.now_us() + std::int64_t{timing_.byte_pause_ms} * 1000;
  return Tx::SENT;
}

void Transfer::throw_away_input() {
  // Whatever arrives in this time is thrown away with what came before.
  clock_.sleep_ms(timing_.flush_ms);
  port_.flush();
}

UploadResult Transfer::upload() {
  const platform::PreciseTimers precise;
  UploadResult up;
  stop_ = false;
  sent_ = 0;
  auto fail = [&up](Outcome o, const SerialStatus& st, int frame, int offset, std::string detail = {}) {
    static_cast<Result&>(up) = failure(o, st, frame, offset, std::move(detail));
    return up;
  };
  throw_away_input();
  listener_.upload_step(UploadStep::LISTENING, 0, 0);

  int base = 0;
  for (int frame = 0;; ++frame) {
    unsigned char b = 0;
    SerialStatus st;
    // The header: whatever else comes first (noise, damaged bytes, nothing
    // at all) is passed over; the radio starts when its operator presses PTT.
    const std::int64_t give_up = clock_.now_ms() + timing_.header_wait_ms;
    for (;;) {
      int wait_ms = timing_.attempt_ms;
      if (timing_.header_wait_ms > 0) {
        const std::int64_t left = give_up - clock_.now_ms();
        if (left <= 0)
          return fail(Outcome::NO_FRAME, {}, frame, -1,
                      frame ? "the radio fell silent after the first frame" : "no frame came from the radio");
        wait_ms = static_cast<int>(std::min<std::int64_t>(wait_ms, left));
      }
      Rx rx = receive(b, wait_ms, st);
      if (rx == Rx::CANCELLED) return fail(Outcome::CANCELLED, {}, frame, -1);
      if (rx == Rx::BYTE && is_header(b)) break;
      if (line_lost(st)) return fail(Outcome::COMM_ERROR, st, frame, -1, "the line is gone");
    }
    if (frame > 0 && header_mem_size(b) != up.mem_size) {
      // Both frames come from one memory: a second frame that tells another
      // size would leave half of the image to chance.
      return fail(Outcome::COMM_ERROR, {}, frame, -1,
                  "the second frame's header " + hex2(b) + " tells another memory size than the first's " +
                      hex2(static_cast<unsigned>(up.header)));
    }
    up.header = b;
    up.mem_size = header_mem_size(b);
    up.copy_size = up.mem_size ? TRANSFER_BYTES : BLOCK_BYTES;
    listener_.upload_step(UploadStep::HEADER, frame, b);
    unsigned char sum = b;

    // Length (not used: a frame from the radio always holds 1024 bytes) and
    // block number.
    unsigned char field[3];
    for (int k = 0; k < 3; ++k) {
      Rx rx = receive(field[k], timing_.in_frame_ms, st);
      if (rx == Rx::CANCELLED) return fail(Outcome::CANCELLED, {}, frame, -1);
      if (rx == Rx::FAILED) return fail(Outcome::COMM_ERROR, st, frame, -1);
      sum = static_cast<unsigned char>(sum + field[k]);
      if (k < 2) listener_.upload_step(k == 0 ? UploadStep::LENGTH_HIGH : UploadStep::LENGTH_LOW, frame, field[k]);
    }
    const unsigned char block = field[2];
    if (block != frame) {
      // Block 0 holds the lower half of the memory and comes first, block 1
      // the upper half; any other number would put bytes from nowhere into
      // the image, or the radio's bytes in the wrong place.
      return fail(
          Outcome::COMM_ERROR, {}, frame, -1,
          "the radio sent block " + std::to_string(block) + " where block " + std::to_string(frame) + " was due");
    }
    if (frame > 0) base = SECOND_BLOCK_AT;

    const int end = base ? TRANSFER_BYTES : BLOCK_BYTES;
    for (int i = base; i < end; ++i) {
      Rx rx = receive(b, timing_.in_frame_ms, st);
      if (rx == Rx::CANCELLED) return fail(Outcome::CANCELLED, {}, frame, i);
      if (rx == Rx::FAILED) return fail(Outcome::DATA_TIMEOUT, st, frame, i);
      up.data[i] = b;
      sum = static_cast<unsigned char>(sum + b);
      Progress p = upload_progress(i, up.mem_size);
      if (p.any()) listener_.progress(p);
    }

    Rx rx = receive(b, timing_.in_frame_ms, st);
    if (rx == Rx::CANCELLED) return fail(Outcome::CANCELLED, {}, frame, -1);
    if (rx == Rx::FAILED) return fail(Outcome::BCC_TIMEOUT, st, frame, -1);
    if (b != sum) return fail(Outcome::BCC_ERROR, {}, frame, -1, "BCC " + hex2(b) + ", sum " + hex2(sum));

    // The frame is good: it is answered whatever the user does now.
    clock_.sleep_ms(timing_.check_pause_ms);
    st = port_.send(ACK);
    // The radio answers our 06h with one byte; whatever comes, or nothing,
    // or Esc, the upload goes on (an Esc here only ends this wait).
    receive(b, timing_.echo_ms, st);
    stop_ = false;

    if (!(up.mem_size == 1 && base == 0)) break;
  }
  return up;
}

Result Transfer::download(const unsigned char* image, int mem_size, bool def_cal) {
  const platform::PreciseTimers precise;  // on the thread that sends, while it sends
  stop_ = false;
  sent_ = 0;
  next_send_us_ = clock_.now_us();
  Result r = download_frames(image, mem_size, def_cal);
  // Stopped once a byte went: the radio may have taken part of the memory.
  if (r.outcome == Outcome::CANCELLED && sent_ > 0) r.outcome = Outcome::PART_SENT;
  r.sent = sent_;
  return r;
}

Result Transfer::download_frames(const unsigned char* image, int mem_size, bool def_cal) {
  const unsigned char header = send_header(mem_size, def_cal);
  SerialStatus st;
  for (int f = 0; f < send_frame_count(mem_size); ++f) {
    const SendFrame& fr = send_frames[f];
    delay(timing_.byte_pause_ms);
    auto stopped = [&](Tx tx, Outcome o, int offset) {
      return tx == Tx::CANCELLED ? failure(Outcome::CANCELLED, {}, f, offset) : failure(o, st, f, offset);
    };
    const unsigned char head[4] = {header, static_cast<unsigned char>(fr.length_field >> 8),
                                   static_cast<unsigned char>(fr.length_field & 0xFF),
                                   static_cast<unsigned char>(fr.block)};
    for (unsigned char h : head)
      if (Tx tx = send(h, st); tx != Tx::SENT) return stopped(tx, Outcome::SEND_ERROR, -1);
    unsigned char sum = bcc(head, sizeof head);
    for (int i = fr.start; i < fr.end; i += 2) {
      if (Tx tx = send(image[i], st); tx != Tx::SENT) return stopped(tx, Outcome::SEND_ERROR, i);
      if (Tx tx = send(image[i + 1], st); tx != Tx::SENT) return stopped(tx, Outcome::NO_RESPONSE, i + 1);
      sum = bcc(image + i, 2, sum);
      Progress p = download_progress(i + 1, mem_size);
      if (p.any()) listener_.progress(p);
    }
    // The pause before the BCC is the radio's to see on the line: it starts
    // when the data have left the port, not when the last of them was
    // handed over (a FIFO or an adapter's buffer would swallow it).
    if (st = port_.drain(); !st.ok())
      return failure(Outcome::NO_RESPONSE, st, f, -1, "the frame did not leave the port");
    delay(timing_.check_pause_ms);
    // A BCC that does not go shows as the missing 06h.
    if (send(sum, st) == Tx::CANCELLED) return failure(Outcome::CANCELLED, {}, f, -1);
    // The frame is out of the port before the radio is listened to: two
    // drains a frame, not one after every byte, which would cost its
    // latency each time.
    if (st = port_.drain(); !st.ok())
      return failure(Outcome::NO_RESPONSE, st, f, -1, "the frame did not leave the port");

    bool acked = false;
    for (int attempt = 0; attempt < timing_.ack_attempts && !acked; ++attempt) {
      unsigned char b;
      Rx rx = receive(b, timing_.attempt_ms, st);
      if (rx == Rx::CANCELLED) return failure(Outcome::CANCELLED, {}, f, -1);
      acked = rx == Rx::BYTE && b == ACK;
    }
    if (!acked) return failure(Outcome::NO_RESPONSE, st, f, -1, "no 06h after the frame");
  }
  return {};
}

}  // namespace radiolink
