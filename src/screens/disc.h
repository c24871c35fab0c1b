// Files, Open File and Save File, and the reading of a data file with the
// program's notices: a file that cannot be read or written is said in a box,
// and a device error asks Retry or Cancel.
#pragma once

// Reads a data file into eeprom_data and misc.split (exactly as stored); 1
// on success, 0 after showing why not. The image is not unpacked; the
// caller runs extract().
int disc_read(const char* name);

// Files, Save: the name from the file dialog, the overwrite question, the
// objects packed and written. The old file stays as it was unless every
// byte of the new one reached the disk.
void disc_save();

// Files, Open: the name from the file dialog, read and unpacked, and the
// grid on the new data (ChannelGrid::show_new_data). Edits not saved yet
// are replaced only when the user answers "Overwrite original data" yes. Returns cpu_chg
// (nonzero: the screen needs the other signalling layout and is rebuilt).
int disc_load();

namespace platform {
class FileOps;
}
// The file operations a save goes through: the system's, or a test's (a
// disk that fills at a chosen byte); nullptr puts the system's back.
void set_save_file_ops(platform::FileOps* ops);

// The dialogs' patterns and the file operations as at program load.
void reset_disc_state();
