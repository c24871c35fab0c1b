// File names as the program finds and shows them: data files looked up in
// the current directory, then in the program's data directory, in any letter
// case as on the DOS file systems the names come from; and names made safe
// to show in a box or a report.
#pragma once

#include <string>

// The file to open for a name: a name with a directory part as given; a bare
// name in the current directory first, then in the program's data
// directory (share/tq58 beside its bin/). Within each place the
// name matches regardless of letter case. A name found nowhere comes back
// unchanged.
std::string find_data_file(const char* name);

// The file a name means in its own directory (the current one for a bare
// name): the exact spelling first, then any case; "" when there is none.
std::string find_file_here(const std::string& name);

// The data file a name means: ".K52" appended when the name of the file
// itself (after the last '/') has no dot; a name ending in '/' stays.
std::string data_file_name(const std::string& name);

// A name as the screen shows it: bytes that are no printable ASCII (control
// characters, the bytes of UTF-8 letters) as '?'.
std::string shown_name(const std::string& name);

// A name for a message box: cut to at most width characters, the middle
// giving way to "..." so that the start and the end stay readable, and
// bytes that are no printable ASCII shown as '?'.
std::string fit_name(const std::string& whole, int width);

// The file's own name (after its directory) for a field of width cells,
// its case kept: when longer, "..." and the end of the name. Bytes that are
// no printable ASCII as '?'.
std::string fit_leaf_name(const std::string& path, int width);
