#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <vector>

extern char** environ;

namespace platform {

namespace {

PrintStatus status(PrintError e, int cause) { return {e, cause}; }

std::vector<std::string> split_blanks(const std::string& s) {
  std::vector<std::string> words;
  std::string word;
  for (char c : s) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

PrintStatus exit_status(int wstatus) {
  if (WIFEXITED(wstatus))
    return WEXITSTATUS(wstatus) == 0 ? PrintStatus{} : status(PrintError::COMMAND_FAILED, WEXITSTATUS(wstatus));
  if (WIFSIGNALED(wstatus)) return status(PrintError::COMMAND_FAILED, 128 + WTERMSIG(wstatus));
  return status(PrintError::COMMAND_FAILED, 255);
}

// Writing to a command that has gone away must fail, not end the program:
// SIGPIPE is held back while the bytes go out, and one raised by them is
// taken away again before it is let through.
class HoldSigpipe {
 public:
  HoldSigpipe() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  }
  ~HoldSigpipe() {
    if (raised_ && !was_pending_) {
      struct timespec none = {0, 0};
      while (sigtimedwait(&pipe_, nullptr, &none) < 0 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  void raised() { raised_ = true; }

 private:
  sigset_t pipe_, old_;
  bool was_pending_ = false, raised_ = false;
};

}  // namespace

PrintStatus PosixPrinter::open(const std::string& destination) {
  close();
  if (!destination.empty() && destination[0] == '|') return start_command(destination.substr(1));
  // Not blocking while opening (a FIFO nobody reads, a device that is
  // off); the writes that follow may wait as any printer makes them.
  int fd = ::open(destination.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return status(PrintError::NOT_READY, errno);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  fd_ = fd;
  return {};
}

PrintStatus PosixPrinter::start_command(const std::string& command_line) {
  std::vector<std::string> words = split_blanks(command_line);
  if (words.empty()) return status(PrintError::NOT_READY, EINVAL);
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return status(PrintError::NOT_READY, errno);
  // The command reads the pipe; what it prints itself ("request id is ...")
  // would land on the program's screen, so it goes nowhere. It runs in a
  // process group of its own, away from the keyboard's signals, with the
  // signals at their defaults whatever this program does with them.
  posix_spawn_file_actions_t fa;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[0], 0);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  posix_spawnattr_init(&attr);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  sigdelset(&all, SIGKILL);
  sigdelset(&all, SIGSTOP);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  pid_t pid = -1;
  int err = ::posix_spawnp(&pid, argv[0], &fa, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  ::close(fds[0]);
  if (err != 0) {
    ::close(fds[1]);
    return status(PrintError::NOT_READY, err);
  }
  fd_ = fds[1];
  pid_ = pid;
  return {};
}

PrintStatus PosixPrinter::write(const char* data, std::size_t size) {
  if (fd_ < 0) return status(PrintError::WRITE_FAULT, EBADF);
  HoldSigpipe hold;
  for (std::size_t done = 0; done < size;) {
    ssize_t n = ::write(fd_, data + done, size - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      int err = n < 0 ? errno : EIO;
      if (err == EPIPE) hold.raised();
      return status(PrintError::WRITE_FAULT, err);
    }
  }
  return {};
}

PrintStatus PosixPrinter::wait_command() {
  using clock = std::chrono::steady_clock;
  const pid_t pid = pid_;
  pid_ = -1;
  // Waits up to ms (forever when negative) for the command to end, without
  // taking its exit status yet: until it is reaped its number, and so its
  // process group's, cannot go to another process, and the group can be
  // ended safely. 1 ended, 0 still running, -1 reaped elsewhere.
  auto ended = [&](int ms) {
    const auto deadline = clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      siginfo_t info{};
      const int r = ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT | (ms < 0 ? 0 : WNOHANG));
      if (r == 0 && info.si_pid == pid) return 1;
      if (r < 0 && errno != EINTR) return -1;
      if (ms >= 0 && clock::now() >= deadline) return 0;
      if (ms >= 0) ::poll(nullptr, 0, 10);
    }
  };
  int r = ended(std::max(close_timeout_ms, 0));
  if (r == 0) {
    // It does not finish: end it, and whatever it started in its group.
    ::kill(-pid, SIGTERM);
    if ((r = ended(500)) == 0) {
      ::kill(-pid, SIGKILL);
      r = ended(-1);
    }
  }
  if (r != 1) return PrintStatus{};  // reaped elsewhere: nothing to tell
  // It ended; what it left running in its group (a job it put in the
  // background) ends with it, as at the time-out.
  ::kill(-pid, SIGTERM);
  int wstatus = 0;
  while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  const auto deadline = clock::now() + std::chrono::milliseconds(500);
  while (::kill(-pid, 0) == 0) {
    if (clock::now() >= deadline) {
      ::kill(-pid, SIGKILL);
      break;
    }
    ::poll(nullptr, 0, 10);
  }
  return exit_status(wstatus);
}

std::unique_ptr<Printer> make_printer() { return std::make_unique<PosixPrinter>(); }

std::string default_printer() { return "|lp"; }

PrintStatus PosixPrinter::close() {
  if (fd_ < 0) return {};
  PrintStatus st;
  if (::close(fd_) != 0 && errno != EINTR) st = status(PrintError::WRITE_FAULT, errno);
  fd_ = -1;
  if (pid_ > 0) {
    PrintStatus cmd = wait_command();
    if (st.ok()) st = cmd;
  }
  return st;
}

}  // namespace platform
