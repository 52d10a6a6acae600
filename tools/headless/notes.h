// notes.h -- the notes a script carries for its replay, and the runner's usage text
//
// A line "#@ NAME VALUE" is a note; the recorder of the window writes them at the top:
//   #@ screen WxH        the virtual screen the script was made for; it must be this build's
//   #@ zoom 1|2          window pixels per virtual pixel in the script's coordinates
//   #@ rows top-down|bottom-up   the row order of the pages
//   #@ picture WORD      the one word of the program's command line (the rest of the line)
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

// mazewalk-headless --help
extern const char runner_usage[];
