// script.h -- walk scripts: one command per line, turned into window messages by batch, and
// back; the script library the runner, the recorder, the web page and the Windows feeds share
//
// Commands: move X Y [BUTTONS], ldown, lup, rdown, rup (each button command may take X Y, its
// own position), key VK, keydown VK, keyrepeat VK, keyup VK, frame [N] (ends N batches; batch
// k is delivered at presentation k) and close. "#" starts a comment; blank lines are skipped;
// a line starting "#@" is a note for the replay (below). The end of the script closes the
// window. A last line without its newline that is no command was cut off (a recording whose
// write failed): the script ends before it, and the reader says so.
#pragma once

#include <cstddef>
#include <climits>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Notes (notes.cpp)
// ---------------------------------------------------------------------------------------------

// A line "#@ NAME VALUE" is a note; the recorder of the window writes them at the top:
//   #@ screen WxH        the virtual screen the script was made for; it must be this build's
//   #@ zoom 1|2          window pixels per virtual pixel in the script's coordinates
//   #@ rows top-down|bottom-up   the row order of the pages
//   #@ picture WORD      the picture the walk was made with (the rest of the line): a
//                        backslash is written \\, control bytes, DEL and blanks at either end
//                        as \xNN, so that no name can end the line or lose a byte
// The runner uses zoom, rows and picture unless its own command line gives them.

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
// A name without its folders (what follows its last "/" or backslash): what a picture note
// holds, so that a shared recording names a picture and not a place.
std::string own_name(const std::string &name);

// `text` for a message on a terminal: control bytes, DEL, bytes that are not UTF-8 and the C1
// controls written \xNN, a backslash as \\, so that quoted outside input can neither move the
// cursor nor cut the message short.
std::string printable(const std::string &text);

// ---------------------------------------------------------------------------------------------
// Reading (parse.cpp, reader.cpp)
// ---------------------------------------------------------------------------------------------

// One parsed script line, posted in batch `batch`: a window message, or the window's closing.
struct Posting {
    int32_t batch;
    bool close;
    uint32_t number, wparam, lparam;
};

constexpr int32_t SCRIPT_STREAM_BATCHES_MAX = INT32_MAX - 1; // presentations a script may span
constexpr size_t SCRIPT_LINE_MAX = 4096; // characters of one line, its newline excluded
// The bytes kept in memory of a script that cannot be read twice (a pipe, a device) for its
// replay: an hour's recording is some megabytes.
constexpr size_t SCRIPT_KEPT_MAX = size_t(64) << 20;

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
    bool closed = false; // the close was handed out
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

// Parses the whole script from `in` into `out`, the window's closing last: the postings the
// stream reader hands out, under the same limits. Returns false at the first bad line with
// `error` set as script_next does. The notes go to *notes (left as they are when there are none); with a
// null `notes` they are checked all the same.
bool parse_script(std::istream &in, const std::string &name, std::vector<Posting> *out,
                  std::string *error, ScriptNotes *notes = nullptr);

// Reads every line of `in` as a stream, keeping none: false at the first bad line with *error
// set as script_next does. The notes go to *notes (null: checked only); *cut (when not null)
// says what was cut off at the end, "" when nothing was.
bool script_check(std::istream &in, const std::string &name, ScriptNotes *notes, std::string *error,
                  std::string *cut = nullptr);

// A script read forward one presentation's batch at a time, over a ScriptStream: the posting
// read past the end of a batch waits for the batch it belongs to.
struct ScriptReader {
    ScriptStream stream;
    Posting ahead{};
    bool has_ahead = false;
};

// Starts reading `in` (named `name` in messages); the notes go to *notes (null: checked only).
void script_reader_start(ScriptReader *r, std::istream &in, const std::string &name,
                         ScriptNotes *notes);
// The next posting of batch k, for a k that never goes down between calls: 1 with *out set, 0
// when batch k holds no more (postings of earlier batches not taken are skipped), -1 at a bad
// line with *error set as script_next does.
int script_batch_next(ScriptReader *r, int32_t k, Posting *out, std::string *error);

// ---------------------------------------------------------------------------------------------
// Writing (write.cpp)
// ---------------------------------------------------------------------------------------------

// What the parser will hold when it reaches the next line of the script being written: the
// batch, the pointer position and the buttons, so that a line leaves them out when they have
// not changed and every message replays with the wParam and lParam it was written from.
struct ScriptWriter {
    int32_t batch = 0;
    uint32_t x = 0, y = 0;
    uint32_t buttons = 0;
};

// The notes of a script made for this build's screen, with zoom `zoom`, row order `order` and,
// when not null, the picture; after `comment` (whole "# " lines, may be empty).
std::string script_notes_text(const std::string &comment, int32_t zoom, int32_t order,
                              const char *picture);
// Appends the "frame" line that brings the script to batch k (nothing when it stands there).
void script_write_frames(ScriptWriter *w, int32_t k, std::string *out);
// Appends the line of a pointer, button or key message delivered in batch k (after the frames
// that lead there); 0 for a message no script line stands for.
int script_write_message(ScriptWriter *w, int32_t k, uint32_t number, uint32_t wparam,
                         uint32_t lparam, std::string *out);
// Appends the close of the window in batch k.
void script_write_close(ScriptWriter *w, int32_t k, std::string *out);
