// The printer as a byte stream. A destination that starts with "|" is a
// command (split on blanks and run without a shell) that gets the bytes on
// its standard input, such as "|lp" or "|lp -d office"; any other
// destination is a file or device the bytes are appended to.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace platform {

enum class PrintError {
  NONE = 0,
  NOT_READY,       // the file cannot be opened, or the command not started
  WRITE_FAULT,     // bytes could not be written
  COMMAND_FAILED,  // the command ended with a non-zero status
};

// What went wrong and why: for NOT_READY and WRITE_FAULT the system's error
// number (EINVAL for a "|" that names no command); for COMMAND_FAILED the
// exit status, or 128 plus the signal that ended it (a command that does not
// finish in time is ended with SIGTERM: 143).
struct PrintStatus {
  PrintError error = PrintError::NONE;
  int cause = 0;
  bool ok() const { return error == PrintError::NONE; }
};

class Printer {
 public:
  virtual ~Printer() = default;
  // An open stream is closed first, its result dropped.
  virtual PrintStatus open(const std::string& destination) = 0;
  virtual bool is_open() const = 0;
  virtual PrintStatus write(const char* data, std::size_t size) = 0;
  PrintStatus write(const std::string& text) { return write(text.data(), text.size()); }
  // Ends the stream; for a command, waits for it to finish, then ends what
  // it left running in its process group (a job it put in the background).
  virtual PrintStatus close() = 0;
};

// The printer of this system, not yet open.
std::unique_ptr<Printer> make_printer();

// Where LPT1 and LPT2 print unless the settings say otherwise: the system's
// default printer ("|lp" on Unix, "PRN" through the spooler on Windows).
std::string default_printer();

// The printer of a POSIX system (the Windows one is its own).
#ifndef _WIN32
class PosixPrinter : public Printer {
 public:
  PosixPrinter() = default;
  PosixPrinter(const PosixPrinter&) = delete;
  PosixPrinter& operator=(const PosixPrinter&) = delete;
  ~PosixPrinter() override { close(); }

  PrintStatus open(const std::string& destination) override;
  bool is_open() const override { return fd_ >= 0; }
  using Printer::write;
  PrintStatus write(const char* data, std::size_t size) override;
  PrintStatus close() override;

  // How long close() waits for a command before it ends it.
  int close_timeout_ms = 5000;

 private:
  PrintStatus start_command(const std::string& command_line);
  PrintStatus wait_command();

  int fd_ = -1;
  int pid_ = -1;  // the command, when the destination is one
};
#endif

// A printer for tests: keeps what is written in `output`.
class FakePrinter : public Printer {
 public:
  PrintStatus next_open;      // what the next open() answers (once)
  PrintStatus write_failure;  // write() fails so once `write_budget` more bytes went
  std::size_t write_budget = 0;
  PrintStatus close_result;  // what close() answers

  std::string destination;
  std::string output;
  int opens = 0, closes = 0;

  PrintStatus open(const std::string& dest) override;
  bool is_open() const override { return open_; }
  using Printer::write;
  PrintStatus write(const char* data, std::size_t size) override;
  PrintStatus close() override;

 private:
  bool open_ = false;
};

}  // namespace platform
