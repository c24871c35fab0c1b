// How the reading of a file the program looked for went: one set of
// answers for every reader of files (the data files, the help file).
#pragma once

struct FileRead {
  enum Status {
    OK,         // it is there and was read (or opened, to be read as needed)
    MISSING,    // nothing by that name
    DIRECTORY,  // a directory, not the file
    NOT_PLAIN,  // a device, a pipe or a socket: never opened, so never waited on
    CANT_OPEN,  // the system refused to open it
    CANT_READ,  // opened, but reading it failed
    SHORT,      // it ends before what it must hold
  };
};
