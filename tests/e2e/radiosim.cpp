/*
 * Runs the simulator as a child process with pipes on its standard input and output. All output
 * gathers in out_, filled only by read_available, which the waiting methods call in short steps;
 * between calls nothing is read. The constructor returns once the child has named its device or
 * the wait has failed, and path() stays empty in the second case.
 */
#include "radiosim.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace e2e {

namespace {
using Clock = std::chrono::steady_clock;
long ms_since(Clock::time_point t0) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
}
}  // namespace

RadioSim::RadioSim(const std::string& program, const std::vector<std::string>& args) {
  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0) return;
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    // The copies made by dup2 lose O_CLOEXEC, so the program keeps descriptors 0 and 1 but none of
    // the pipes' original ends.
    dup2(in[0], 0);
    dup2(out[1], 1);
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(in[0]);
  // With this write end still open here, the child's exit would never show as end of file.
  close(out[1]);
  in_ = in[1];
  out_fd_ = out[0];
  if (pid_ < 0) return;
  if (wait_for("radio on ")) {
    std::size_t at = out_.find("radio on ") + 9;
    std::size_t end = out_.find('\n', at);
    path_ = out_.substr(at, end - at);
    // With --link: "link -> device"; the link is what was asked for.
    if (std::size_t arrow = path_.find(" -> "); arrow != std::string::npos) path_.erase(arrow);
  }
}

RadioSim::~RadioSim() {
  // Once exit_status has reaped the child, its number may belong to another process.
  if (pid_ > 0 && status_ < 0) {
    kill(pid_, SIGTERM);
    int st = 0;
    waitpid(pid_, &st, 0);
  }
  if (in_ >= 0) close(in_);
  if (out_fd_ >= 0) close(out_fd_);
}

void RadioSim::read_available(int wait_ms) {
  if (out_fd_ < 0) return;
  struct pollfd p = {out_fd_, POLLIN, 0};
  if (poll(&p, 1, wait_ms) <= 0) return;
  char buf[4096];
  ssize_t n = read(out_fd_, buf, sizeof buf);
  if (n > 0) out_.append(buf, static_cast<std::size_t>(n));
  if (n == 0) {
    close(out_fd_);
    out_fd_ = -1;
  }
}

// Searches everything since the start, so text that came before the call matches at once.
bool RadioSim::wait_for(std::string_view text, int timeout_ms) {
  const auto t0 = Clock::now();
  while (out_.find(text) == std::string::npos) {
    if (out_fd_ < 0 || ms_since(t0) > timeout_ms) return false;
    read_available(20);
  }
  return true;
}

void RadioSim::enter() {
  if (in_ >= 0 && write(in_, "\n", 1) != 1) {
    close(in_);
    in_ = -1;
  }
}

int RadioSim::exit_status(int timeout_ms) {
  if (status_ >= 0) return status_;
  const auto t0 = Clock::now();
  for (;;) {
    // Draining the pipe keeps a talkative child from blocking on it and never exiting.
    read_available(0);
    int st = 0;
    pid_t r = waitpid(pid_, &st, WNOHANG);
    if (r == pid_) {
      // Death by SIGTERM (15) gives 143, as in a shell.
      status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      while (out_fd_ >= 0) read_available(50);
      return status_;
    }
    if (ms_since(t0) > timeout_ms) return -1;
    read_available(20);
  }
}

}  // namespace e2e
