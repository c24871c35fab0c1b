// Reading a small file the program finds by name (its settings, its
// colours): only a plain file is read, never a FIFO or a device, which could
// block the start or never end, and never more than the caller can use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

struct PlainFile {
  enum Status {
    OK,
    MISSING,     // nothing by that name
    NOT_PLAIN,   // a directory, FIFO, device or socket: not opened, or not read
    TOO_LARGE,   // more than the limit: `bytes` holds the first `limit` bytes
    UNREADABLE,  // it cannot be opened or read: `error` says why
  };
  Status status = MISSING;
  int error = 0;  // the system's error number, for UNREADABLE

  // A file not read, for that reason.
  static PlainFile failed(Status why, int error_number = 0) {
    PlainFile f;
    f.status = why;
    f.error = error_number;
    return f;
  }
  // UNREADABLE: the file was opened and the error came while reading it.
  bool opened = false;
  std::string bytes;      // the content
  std::int64_t size = 0;  // the file's size on the disk, for OK and TOO_LARGE
  // Someone other than the user who runs the program could have written it:
  // it belongs to another user (root aside), or its group or everyone may
  // write it.
  bool others_may_write = false;
  // Which file it is: two names of one file give the same pair.
  std::uint64_t device = 0, inode = 0;
};

// Reads the file at path, at most `limit` bytes of it.
PlainFile read_plain_file(const std::string& path, std::size_t limit);

// The system's text for an error number ("Permission denied").
std::string error_text(int error);

}  // namespace platform
