// headless.h -- the in-memory presentation layer: pages in memory, scripted messages, frames
//
// Message model: every refresh_page and swap_pages is a presentation with one drain inside it.
// Presentation k (counted from 0, the first being the one inside screen_init) delivers message
// batch k, message by message through dispatch_input, then paints the show page (the cursor
// included): that paint is frame k. Drains outside presentations deliver nothing new. The tick
// count starts at 0 and advances 16 ms at the start of every drain; a message's time stamp is
// the tick of the drain that delivers it.
//
// Used by the tests and by the mazewalk-headless runner. Tests and tools may use it freely;
// the application never includes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/display/display.h"
#include "kernel/kernel.h"

struct HeadlessOptions {
    int32_t zoom = 1;       // window pixels per virtual pixel (1 or 2)
    int32_t row_order = -1; // -1 top-down pages, +1 bottom-up
    int32_t palettized = 1; // 0: a display without a hardware palette
    int32_t keep_frame = 1; // 0: paints are not copied into headless_frame, and the frame
                            // sink reads the show page itself where its rows are top-down
};

// Makes the pages (both black), sets row_order, zoom and palettized, resets the ticks, the
// batches, the frame count and the null sound device, and probes that device at full volume
// as a window's start-up does. Call once before screen_init.
void headless_open(const HeadlessOptions &options);

// Queues a message in batch `batch` (appended after what that batch already holds).
void headless_post(int32_t batch, uint32_t number, uint32_t wparam, uint32_t lparam);
// The user closes the window at this point of batch `batch`: the messages before it are
// dispatched, then the window is destroyed (the shut-down runs, no paint follows).
void headless_post_close(int32_t batch);
// Called at the start of presentation k, before its batch is delivered, when set: a source
// that posts each batch only then (a script read as a stream) keeps no more than that batch.
extern void (*headless_batch_source)(int32_t k);
// Closing as above at the start of presentation `n` if the run gets that far (default: never).
void headless_set_presentation_limit(int32_t n);

extern uint32_t headless_tick; // the virtual tick count; presentation_count (display.h) is the
                               // index of the next batch

// Frames: the last paint in screen order (top row first, whatever the row order; kept only
// with HeadlessOptions::keep_frame), how many paints happened, and an optional sink called at
// every paint with the frame number k and the frame in screen order, valid during the call.
extern uint8_t headless_frame[PAGE_BYTES];
extern int32_t headless_frames;
extern void (*headless_frame_sink)(int32_t k, const uint8_t *frame);

// Frames are shown through the display palette, display_palette (display.h).

// Runs app(argc, argv) as the program between the window's opening and its closing. Returns
// the exit code: 0 after the shut-down (the window was closed at a drain or by close_window),
// or app's own result if it returns on its own. The shut-down has nowhere to return to outside
// this call: a window closed without headless_enter around it ends the process
// (std::terminate).
int headless_enter(int (*app)(int, char **), int argc, char **argv);
extern int32_t headless_shut_down_count; // how many times the shut-down ran

// The null sound device: it opens, records what it was given and plays nothing. `log` lists
// the device operations in order: "open RATE", "volume V", "write LENGTH", "prepare LENGTH",
// "reset", "close".
struct HeadlessSound {
    int32_t open_error = 0;        // set by a test: the error code the next opens fail with
    int32_t is_open = 0;           // a device is open now
    int32_t playing = 0;           // a buffer was written and the device not reset since
    uint32_t rate = 0;             // rate of the last open
    uint32_t volume = 0xFFFF;      // the last volume set
    const uint8_t *data = nullptr; // buffer of the last write
    uint32_t length = 0;           // its length
    uint8_t first_byte = 0;        // first sample of the last write (0 when empty)
    std::vector<std::string> log;
};
extern HeadlessSound headless_sound;
