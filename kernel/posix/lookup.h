// lookup.h -- where the desktop programs find a picture: the current folder, beside the
// executable, then the installed data folders; and the console lines they repeat on stderr
#pragma once

#include <string>
#include <vector>

// The default pictures in the order they are tried in each folder.
extern const char *const default_pictures[3];
constexpr int DEFAULT_PICTURES = 3;

// Tells the lookup how the program was started, for the folder beside the executable when the
// system cannot name it (argv[0] with a folder in it).
void lookup_set_program(const char *argv0);
// The folders looked in, in order: "" (the current folder), the executable's folder, the data
// folder chosen at build time and <bin>/../share/mazewalk from the executable's folder, each but
// the first ending in "/". A folder that cannot be named is left out.
std::vector<std::string> picture_folders();
// The path of `name` in the first folder that holds it as a regular file, or "" when none does.
std::string find_in_folders(const std::string &name, const std::vector<std::string> &folders);
// Lets the file calls open `name` at `path` (files.cpp): a picture found in another folder is
// handed to the demo under its own short name, which its name buffer always holds, however
// deep the folder lies.
void file_place(const std::string &name, const std::string &path);
// The first default picture found, folder by folder: its path, with its own name in *name; ""
// when there is none anywhere.
std::string find_default_picture(std::string *name);
// Finds the first default picture and places it under its own name (file_place), which goes to
// *name, and its path to *path when not null; false, with the last default name in *name (and
// *path), when there is none anywhere.
bool place_default_picture(std::string *name, std::string *path = nullptr);
// True for the names of default_pictures.
bool is_default_picture(const std::string &name);
// The folders as one line for a message: "., /usr/share/mazewalk".
std::string folders_text(const std::vector<std::string> &folders);

// The characters the demo's picture name holds (its buffer is 80 bytes with the terminator).
constexpr size_t PICTURE_NAME_LONGEST = 79;
// The name the demo is handed for the picture the user knows as `name`, lying at `path`: the
// name itself when the demo's buffer holds it (placed at `path` when that differs), else a
// short stand-in with the same last three characters, so that the demo still tells a GIF by
// its name, placed at `path` (file_place).
std::string place_picture(const std::string &name, const std::string &path);
// Where a recording's picture note is looked for: the current folder, the folder of the
// recording at `recording`, and for a default name the rest of picture_folders. The note is
// taken by its own name (own_name, script.h) only, so that a shared recording reaches no other folder.
std::vector<std::string> note_folders(const std::string &name, const std::string &recording);

// True when `a` and `b` are one file: the same device and inode when both exist, else the same
// absolute path with every link that exists resolved (files.cpp). Paths as the host takes
// them: a picture's name is converted first (picture_path).
bool same_file(const std::string &a, const std::string &b);
// The path the kernel opens for a picture name: every backslash a "/".
std::string picture_path(const std::string &name);

// Keeps what console_print writes from here on (console_lines.cpp); picture_report then
// repeats it.
void console_keep();
// The lines kept since console_keep.
const std::vector<std::string> &console_kept();
// The ending of a run whose picture never loaded: every kept console line on stderr as
// "PROGRAM: PICTURE: line" (one line of its own when the loading said nothing), each also added
// to *shown when it is given. Returns 1 when the picture failed to load, else 0.
int picture_report(const char *program, const std::string &picture,
                   std::vector<std::string> *shown = nullptr);
