// library.h -- what the page's JavaScript (library.js) supplies to the web layer
#pragma once

#include <cstdint>

extern "C" {
// Puts the frame onto the canvas: `rgba` is SCREEN_W x SCREEN_H pixels, top row first; the
// palette indices and the display palette go along for the page's test mode.
void web_put_image(const uint8_t *rgba, const uint8_t *indices, const uint8_t *display);
// Returns to the browser and resumes at its next animation frame.
void web_wait_frame();
// Test mode: presentation k painted a frame with this digest (high and low 32 bits).
void web_frame_painted(int32_t k, uint32_t high, uint32_t low);
// Test mode: the script named in the address cannot be played; `text` is the parser's line.
void web_script_refused(const char *text);
// Hides the system pointer over the canvas.
void web_hide_pointer();
// Milliseconds since the page started, as the page's events are stamped, wrapping at 2^32.
uint32_t web_now();
// The first gamepad the browser reports, in state[0..2]: the left stick's x and y (-32767..32767)
// and the STEER_PAD_ buttons held (south, start, back of the standard layout). Returns 1, or 0
// with state untouched when there is none.
int32_t web_gamepad_read(int32_t *state);
// Tells the page that the walk has ended and leaves the instance; never returns.
[[noreturn]] void web_walk_ended();

// Web Audio, one 8-bit unsigned mono buffer at a time. web_audio_ready is 0 until the page
// has had the click browsers ask for before they play anything.
int32_t web_audio_ready();
int32_t web_audio_rate_ok(uint32_t rate);
void web_audio_play(const uint8_t *samples, uint32_t length, uint32_t rate);
void web_audio_stop();
void web_audio_volume(uint32_t left, uint32_t right);
}

// Sets up the pages, row order, palette flag and zoom, and the display palette.
void web_open();
