// The radio simulator (tq58-radiosim) as a child process for the end-to-end
// tests and the benchmark: Enter written to its input, its output read line
// by line.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace e2e {

class RadioSim {
 public:
  // Runs program with args; waits for the line that names the device.
  RadioSim(const std::string& program, const std::vector<std::string>& args);
  ~RadioSim();  // ends it if it still runs
  RadioSim(const RadioSim&) = delete;
  RadioSim& operator=(const RadioSim&) = delete;

  // The device to give tq58 as the COM port ("" when it did not start).
  const std::string& path() const { return path_; }
  // Waits until its output holds text; false on time-out.
  bool wait_for(std::string_view text, int timeout_ms = 5000);
  // Everything it printed so far.
  const std::string& output() const { return out_; }
  // Presses Enter (the radio's PTT in send mode).
  void enter();
  // Its exit status, -1 on time-out.
  int exit_status(int timeout_ms = 5000);

 private:
  void read_available(int wait_ms);
  pid_t pid_ = -1;
  int in_ = -1, out_fd_ = -1;
  std::string out_, path_;
  int status_ = -1;
};

}  // namespace e2e
