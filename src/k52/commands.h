// The subcommands of k52 and what each was given on the command line.
#pragma once

#include <string>
#include <vector>

namespace k52 {

struct Args {
  std::string file, file2, settings, base, out, port, csv;
  bool manufacturer = false;
  bool no_wait = false;
  bool force = false;          // text may replace a data file
  int timeout_s = 60;          // upload: how long to wait for each frame of the radio; 0 no limit
  std::string format = "k52";  // export-channels: k52 or chirp
  bool grow = false;           // import-channels: the last group takes the rows past the groups
  bool replace = false;        // import-channels: channels the CSV does not name are disabled
  // program, download --verify, history
  std::vector<std::string> ports;
  std::string log, serial;
  bool verify = false, no_verify = false;
};

int cmd_show(const Args& a);
int cmd_apply(const Args& a);
int cmd_diff(const Args& a);
int cmd_check(const Args& a);
int cmd_dump(const Args& a);
int cmd_export_channels(const Args& a);
int cmd_import_channels(const Args& a);
int cmd_report(const Args& a);
int cmd_upload(const Args& a);
int cmd_download(const Args& a);
int cmd_program(const Args& a);
int cmd_ports(const Args& a);
int cmd_history(const Args& a);

}  // namespace k52
