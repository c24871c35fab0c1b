// Any byte stream as what the radio sends: the upload's receiving side (the
// header wait, the frames, the byte after our 06h) and the download's wait
// for 06h. A byte FEh followed by n stands for a receive that fails: n % 3
// is 0 for a time-out, 1 for a damaged byte, 2 for the line hung up from
// there on. When the stream ends the user presses Esc, so every run ends.
// With bit 1 of the first byte set, an upload gets whole frames with right
// BCCs made from the input first, so that the paths past the BCC are
// reached too.
// The engine must not crash, hang or read or write out of its buffers, and
// what it reports must hang together.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "link/engine.h"
#include "platform/clock.h"
#include "platform/serial.h"

namespace {

using platform::SerialError;

class StillClock : public platform::Clock {
 public:
  std::int64_t now_ms() override { return now; }
  void sleep_ms(int ms) override { now += ms > 0 ? ms : 0; }
  void time_of_day(int& h, int& m, int& s) override { h = m = s = 0; }
  std::int64_t now = 0;
};

struct EscAtTheEnd : radiolink::Listener {
  platform::FakeSerialPort* port = nullptr;
  bool cancelled() override { return port->script_done(); }
  void wait(const platform::SerialPort&, int) override { std::abort(); }  // a fake port is never watched
  void progress(const radiolink::Progress& p) override {
    if (p.bar_cell > 15 || p.percent > 204) std::abort();
  }
};

void play(platform::FakeSerialPort& port, const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] != 0xFE || i + 1 == size) {
      port.play({data[i]});
      continue;
    }
    switch (data[++i] % 3) {
      case 0:
        port.play_silence();
        break;
      case 1:
        port.play_error({SerialError::LINE_ERROR, 0});
        break;
      default:
        port.after_script = {SerialError::NO_DEVICE, 5};
        return;
    }
  }
}

// Frames a radio would send, their data taken from the input in turn.
void play_frames(platform::FakeSerialPort& port, const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  const unsigned char header = static_cast<unsigned char>(0x20 | (data[0] & 0x0F));
  const int frames = (header & 0x02) ? 1 : 2;
  for (int block = 0; block < frames; ++block) {
    std::vector<unsigned char> f{header, 0x04, 0x02, static_cast<unsigned char>(block)};
    for (int i = 0; i < 1024; ++i) f.push_back(data[(1 + block * 1024 + i) % size]);
    unsigned sum = 0;
    for (unsigned char b : f) sum += b;
    f.push_back(static_cast<unsigned char>(sum));
    f.push_back(radiolink::ACK);  // the byte after our 06h
    port.play(f);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  StillClock clock;
  platform::FakeSerialPort port;
  port.clock = &clock;
  port.open("fuzz");
  EscAtTheEnd listener;
  listener.port = &port;
  if ((data[0] & 3) == 3) play_frames(port, data + 1, size - 1);
  play(port, data + 1, size - 1);
  radiolink::Transfer transfer(port, clock, listener);

  if (data[0] & 1) {
    radiolink::UploadResult up = transfer.upload();
    if (up.ok()) {
      if (up.header < 0 || (up.header >> 4) != 2) std::abort();
      if (up.copy_size != (up.mem_size ? 2048 : 1024)) std::abort();
      if (port.sent.empty()) std::abort();  // every good frame was answered
    }
    for (unsigned char b : port.sent)
      if (b != radiolink::ACK) std::abort();
  } else {
    std::vector<unsigned char> image(2048);
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<unsigned char>(i);
    radiolink::Result r = transfer.download(image.data(), data[0] >> 1 & 1, data[0] >> 2 & 1);
    if (r.ok() && port.sent.size() < 4 + 0x3F6 + 1) std::abort();
  }
  return 0;
}
