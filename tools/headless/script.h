// script.h -- the runner's scripts: one command per line, turned into window messages by batch
//
// Commands: move X Y [BUTTONS], ldown, lup, rdown, rup (each button command may take X Y, its
// own position), key VK, keydown VK, keyrepeat VK, keyup VK, frame [N] (ends N batches; batch
// k is delivered at presentation k) and close. "#" starts a comment; blank lines are skipped;
// a line starting "#@" is a note for the replay (notes.h). The end of the script closes the
// window.
#pragma once

#include <cstddef>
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

constexpr int32_t SCRIPT_BATCHES_MAX = 1000000; // presentations one script may span
constexpr size_t SCRIPT_LINE_MAX = 4096;        // characters of one line, its newline excluded

// Parses the whole script from `in` into `out`, the window's closing last. Returns false at the
// first bad line with `error` set to "NAME:LINE: reason" (the line itself follows when it is not
// too long to show), or to "cannot read NAME" when the stream fails. The notes go to *notes
// (left as they are when there are none); with a null `notes` they are checked all the same.
bool parse_script(std::istream &in, const std::string &name, std::vector<Posting> *out,
                  std::string *error, ScriptNotes *notes = nullptr);
