// script.h -- the runner's scripts: one command per line, turned into window messages by batch
//
// Commands: move X Y [BUTTONS], ldown, lup, rdown, rup (each button command may take X Y, its
// own position), key VK, keydown VK, keyrepeat VK, keyup VK, frame [N] (ends N batches; batch
// k is delivered at presentation k) and close. "#" starts a comment; blank lines are skipped;
// a line starting "#@" is a note for the replay (notes.h). The end of the script closes the
// window. A last line without its newline that is no command was cut off (a recording whose
// write failed): the script ends before it, and the reader says so.
#pragma once

#include <cstddef>
#include <climits>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "tools/headless/notes.h"

// One parsed script line, posted in batch `batch`: a window message, or the window's closing.
struct Posting {
    int32_t batch;
    bool close;
    uint32_t number, wparam, lparam;
};

constexpr int32_t SCRIPT_BATCHES_MAX = 1000000;              // presentations parse_script takes
constexpr int32_t SCRIPT_STREAM_BATCHES_MAX = INT32_MAX - 1; // presentations a stream may span
constexpr size_t SCRIPT_LINE_MAX = 4096; // characters of one line, its newline excluded

// A script read line by line, as a stream: the parser's state and the position in the input,
// never the lines read so far, so that its memory does not grow with the script's length.
struct ScriptStream {
    std::istream *in = nullptr;
    std::string name;
    int32_t batches_max = SCRIPT_STREAM_BATCHES_MAX;
    ScriptNotes *notes = nullptr;
    int number = 0;        // lines read
    int32_t batch = 0;     // the batch the next command goes to
    uint32_t x = 0, y = 0; // the pointer position and buttons the lines leave out
    uint32_t buttons = 0;
    bool closed = false;   // the close was handed out
    bool ended = false;
    Posting queued{}; // the second message of a "key" line
    bool has_queued = false;
    std::string cut; // set when the last line was cut off: what to say about it
};

// Starts reading `in` (named `name` in messages); the notes go to *notes.
void script_start(ScriptStream *s, std::istream &in, const std::string &name, ScriptNotes *notes);
// The next posting: 1 with *out set, 0 at the end (after the closing posting, which the end of
// the script makes when it holds no close), -1 at a bad line with *error set to
// "NAME:LINE: reason: line" (outside bytes shown escaped) or "cannot read NAME".
int script_next(ScriptStream *s, Posting *out, std::string *error);

// Parses the whole script from `in` into `out`, the window's closing last, spanning at most
// SCRIPT_BATCHES_MAX presentations. Returns false at the first bad line with `error` set as
// script_next does. The notes go to *notes (left as they are when there are none); with a
// null `notes` they are checked all the same.
bool parse_script(std::istream &in, const std::string &name, std::vector<Posting> *out,
                  std::string *error, ScriptNotes *notes = nullptr);
