// web.h -- the web presentation layer: pages in memory painted onto the page's canvas
//
// The program runs inside one WebAssembly instance on the page (index.html). Each paint puts
// the show page through the display palette onto the canvas and then hands control back to
// the browser until its next animation frame (Asyncify), so the demo's blocking loops run at
// the display's rate. The page's event handlers call the exported web_* functions below
// between frames; they queue window messages that the next drain delivers. The shut-down
// leaves the instance for good: the page makes a fresh one to walk again.
#pragma once

#include <cstdint>

#include "kernel/kernel.h"

// 1 when the page was opened with ?script=NAME: the messages come from that script, one batch
// per presentation, with the runner's 16 ms virtual tick; the page's own input is ignored.
extern int32_t web_scripted;

// Checks the script NAME (the runner's format, through the script library) and starts reading
// it batch by batch. Returns 1, or 0 with the parser's line on stderr and on the page.
int web_script_load(const char *path);
// The next scripted message of presentation `k` (k never going down); 0 when the batch is done.
// Sets *close for the point where the script closes the window.
int web_script_message(int32_t k, WindowMessage *m, int *close);

// Frees what the entry holds (the picture, the decoder's blocks) just before the shut-down
// leaves the instance; main.cpp supplies it.
void web_release_program();

// The recording of the walk (record.cpp), the runner's script format with its notes: started
// with the name the picture note gives (null or "": none), then every message the page's input
// delivered, with the presentation whose drain delivered it. web_recording gives the script
// as it stands before presentation `next_presentation`; the walk may go on recording.
void web_record_start(const char *picture);
void web_record_message(int32_t presentation, const WindowMessage *m);
const char *web_recording(int32_t next_presentation);

// 1 while the walk's frames go into a GIF (the runner's writer, walk_gif.h) as they are
// painted into the file web_gif_path; the file is complete when the walk ends.
extern int32_t web_gif;
extern const char *web_gif_path;

// The gamepad's state, read by the drain of each presentation: connected (0 when none), the left
// stick (-32767..32767, right and down positive) and the STEER_PAD_ buttons held. Queues the
// steering's messages; the back button ends the walk as web_close does.
void web_steer_pad(int32_t connected, int32_t x, int32_t y, uint32_t buttons, uint32_t time);

// Takes the next message the page's handlers queued before this drain began; 0 when none.
int web_queued_message(WindowMessage *m);
// Marks where the current drain's messages end: those queued later wait for the next drain.
void web_queue_mark();

// What the page says of its picture limit, where the converter names its option to raise it:
// " (the most the page takes)".
extern const char *const web_limit_note;

// The functions the page calls (exported; see library.js for the other direction).
extern "C" {
// A pointer move or button change at virtual-screen (x, y), clamped to the screen; `buttons`
// holds BUTTON_LEFT | BUTTON_RIGHT after the change; `number` is the message.
void web_pointer(uint32_t number, int32_t x, int32_t y, uint32_t buttons, uint32_t time);
// The recording so far (web_recording), for the page to offer.
const char *web_record_text();
// The user ends the walk, as closing the desktop window does, wherever the demo stands.
void web_close(uint32_t time);
// A key went down (down = 1, repeat = 1 for an auto-repeat) or up. `code` is the DOM key
// code ("KeyA", "ArrowUp", ...), `letter` the lower-case letter the layout types (0 if none).
void web_key(const char *code, int32_t letter, int32_t num_lock, int32_t down, int32_t repeat,
             uint32_t time);
// The page's keys that steer (kernel/display/steer.h: the arrows, W A S D, Shift, Space, Enter),
// `code` as web_key takes it: returns 1 when the key is the steering's, whose pointer and button
// messages are then queued as the mouse's are; the page passes the others to web_key.
int32_t web_steer_key(const char *code, int32_t down, uint32_t time);
// Every steering key let go: the page lost the keyboard.
void web_steer_keys_up(uint32_t time);
// Runs the decoder over a picture file the user chose, without showing it. Returns "" when
// the walk could use it, else the message to show; a picture whose header declares more than
// the converter's pixel limit (PHOTO_MAX_PIXELS) is refused before it is decoded. Only for an instance the page made for the
// check, whose program never ran: the decoder's buffers and state are one set per instance,
// and the walking instance's own decode may be suspended at a presentation. In an instance
// that runs the program it refuses with a message and touches nothing.
const char *web_check_picture(const char *path);
// Converts the photo at `path` (PNG, JPEG, BMP, TGA, GIF89a) as the desktop converter does, fitted
// within 1024 x 1024, and writes it as a raw picture at mur_path. Returns "" or the message to
// show, which begins with `name`. Only in pages built with libimagequant (photo.cpp); the page
// takes its absence for a build without photos.
const char *web_convert_photo(const char *path, const char *name, const char *mur_path);
}
