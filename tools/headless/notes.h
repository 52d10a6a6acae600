// notes.h -- the notes a script carries for its replay, and the runner's usage text
//
// A line "#@ NAME VALUE" is a note; the recorder of the window writes them at the top:
//   #@ screen WxH        the virtual screen the script was made for; it must be this build's
//   #@ zoom 1|2          window pixels per virtual pixel in the script's coordinates
//   #@ rows top-down|bottom-up   the row order of the pages
//   #@ picture WORD      the picture the walk was made with (the rest of the line): a
//                        backslash is written \\, control bytes, DEL and blanks at either end
//                        as \xNN, so that no name can end the line or lose a byte
// The runner uses zoom, rows and picture unless its own command line gives them.
#pragma once

#include <cstdint>
#include <string>

struct ScriptNotes {
    int32_t zoom = 0;      // 0: not noted
    int32_t row_order = 0; // 0: not noted, else -1 or +1
    bool has_picture = false;
    std::string picture;
};

// Takes a line that starts with "#@". Returns "" when the note is read into *notes, or why it
// cannot be used.
std::string read_script_note(const std::string &line, ScriptNotes *notes);

// A picture name as the note carries it, and back; a backslash before anything but "\\" or
// "xNN" stands for itself (as older recordings wrote it).
std::string note_escape(const std::string &name);
std::string note_unescape(const std::string &text);

// `text` for a message on a terminal: control bytes, DEL, bytes that are not UTF-8 and the C1
// controls written \xNN, a backslash as \\, so that quoted outside input can neither move the
// cursor nor cut the message short.
std::string printable(const std::string &text);

// mazewalk-headless --help
extern const char runner_usage[];
