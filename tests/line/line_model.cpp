#include "line/line_model.h"

#include <algorithm>

namespace linemodel {

using platform::SerialError;
using platform::SerialStatus;

SerialStatus ModelledLine::open(const std::string&) {
  open_ = true;
  return {};
}

bool ModelledLine::wait_until(std::int64_t t) {
  const std::int64_t now = clock_.now_us();
  if (t - now > s_.send_timeout_us) {
    clock_.sleep_us(s_.send_timeout_us);
    return false;
  }
  clock_.sleep_us(t - now);
  return true;
}

SerialStatus ModelledLine::send(unsigned char byte) {
  if (!open_) return {SerialError::NOT_OPEN, 0};
  const std::size_t k = sent.size();
  // A place frees when the byte `places + 1` before this one has left.
  const std::size_t ahead = static_cast<std::size_t>(s_.places) + 1;
  const std::int64_t free_at = k >= ahead ? left_us[k - ahead] : 0;
  if (!wait_until(free_at)) return {SerialError::TIMED_OUT, 0};
  const std::int64_t now = clock_.now_us();
  const std::int64_t starts = std::max(now, k ? left_us[k - 1] : 0);
  const bool stalled = s_.stall_after >= 0 && static_cast<long>(k) >= s_.stall_after;
  const std::int64_t leaves = stalled || starts >= NEVER ? NEVER : starts + static_cast<std::int64_t>(byte_us() + 0.5);
  handed_us.push_back(now);
  left_us.push_back(leaves);
  sent.push_back(byte);
  radio_takes(byte, leaves);
  return {};
}

SerialStatus ModelledLine::drain() {
  if (!open_) return {SerialError::NOT_OPEN, 0};
  // As long as the line moves the drain waits for it, however much the
  // port buffers; a stopped transmitter is given up on after the time-out.
  const std::int64_t last = left_us.empty() ? 0 : left_us.back();
  if (last >= NEVER) {
    wait_until(NEVER);
    return {SerialError::TIMED_OUT, 0};
  }
  clock_.sleep_us(std::max<std::int64_t>(0, last + s_.drain_late_us - clock_.now_us()));
  drained_us.push_back(clock_.now_us());
  return {};
}

// header, length high, length low, block, length - 2 data bytes, BCC
void ModelledLine::radio_takes(unsigned char byte, std::int64_t arrived_us) {
  ++in_frame_;
  if (in_frame_ == 2) frame_length_ = byte << 8;
  if (in_frame_ == 3) frame_length_ |= byte;
  // A length of 5 ends the frame at byte 8: header, two length bytes, block, 3 data bytes and BCC.
  if (in_frame_ > 3 && in_frame_ == frame_length_ + 3) {
    in_frame_ = 0;
    if (arrived_us < NEVER) acks_due_.push_back(arrived_us + s_.ack_after_us);
  }
}

SerialStatus ModelledLine::receive(unsigned char& byte, int timeout_ms) {
  byte = 0;
  if (!open_) return {SerialError::NOT_OPEN, 0};
  const std::int64_t now = clock_.now_us(), until = now + std::int64_t{timeout_ms} * 1000;
  // An answer due after the time-out stays queued for a later call.
  if (!acks_due_.empty() && acks_due_.front() <= until) {
    clock_.sleep_us(acks_due_.front() - now);
    acks_due_.erase(acks_due_.begin());
    byte = 0x06;
    return {};
  }
  clock_.sleep_us(until - now);
  return {SerialError::TIMED_OUT, 0};
}

}  // namespace linemodel
