// display.h -- what the layers that paint memory pages themselves share: the 8-bit display
// palette, frames in screen order, the frame digest, and the drain with its presentation count
//
// The headless, SDL and web layers compile these files (palette.cpp, digest.cpp, drain.cpp)
// and supply the hooks at the end: the start and end of a drain and their next platform event.
#pragma once

#include <cstdint>

#include "kernel/kernel.h"

// ---------------------------------------------------------------------------------------------
// The display palette and the paint's conversions (palette.cpp)
// ---------------------------------------------------------------------------------------------

// The display palette as 8-bit RGB: 0 black, 255 white, 1..254 the colours last sent by
// layer_send_palette (black until then); on a display without a palette, entries 0..15 are the
// system colours. Every paint shows the page through it.
extern uint8_t display_palette[256 * 3];

// Puts the display palette back to its start: 0 black, 255 white, the rest black.
void display_reset();
// The start of a window that shows the pages through the display palette: pages[] become two
// blocks of memory of this file's, rows top-down, palettized 1 and zoom 1 (the layer hands
// dispatch_input virtual-screen coordinates), and the display palette is reset.
void display_open();
// The show page (pages[show_index]: during swap_pages the page pointers are recomputed only
// after the drain) as indices in screen order, top row first whatever the row order.
void display_frame(uint8_t *frame);
// The same frame for a reader that only reads it while the show page stands as it is: the
// show page itself when its rows are top-down (already in screen order, nothing copied),
// otherwise the frame written into `spare` (PAGE_BYTES) by display_frame.
const uint8_t *display_frame_view(uint8_t *spare);
// Converts a page (row order -1 or +1) to 32-bit pixels in screen order, top row first, through
// `lookup` (one pixel per palette index); rows of the destination are `pitch` bytes apart.
void display_page_to_pixels(const uint8_t *page, int32_t order, const uint32_t *lookup,
                            uint32_t *pixels, int32_t pitch);

// ---------------------------------------------------------------------------------------------
// The frame digest (digest.cpp)
// ---------------------------------------------------------------------------------------------

// 64-bit FNV-1a over the width and height (two bytes each, low byte first), the display
// palette as shown (256 RGB triples) and the frame's indices, top row first. Only the frame
// itself goes in, so every build of one screen size gives the same digest for the same frame.
uint64_t frame_digest(const uint8_t *frame, const uint8_t *display);

// ---------------------------------------------------------------------------------------------
// The drain and the presentation count (drain.cpp)
// ---------------------------------------------------------------------------------------------

// A drain is a run of layer_next_message calls up to the one that returns 0. A drain that
// follows a repaint request is a presentation: presentation k, counted from 0 (the one inside
// screen_init). Its last message is the paint, which the layer's layer_pass_message carries out.
extern int32_t presentation_count; // presentations so far: the number of the next one
extern int32_t drain_presentation; // the presentation of the drain under way; -1 for none

// No drain under way and no repaint asked for; the count starts again at 0.
void drain_reset();
// Ends the drain under way, if any, without its paint (the window's destruction).
void drain_end();
// Asks for a paint at the end of the drain under way without making it a presentation (the
// window was uncovered or resized).
void drain_paint_later();

// Supplied by the layer:
// Called as a drain starts, drain_presentation already set. Returns 0 to end the drain at once
// with nothing delivered (not even a paint).
int drain_begin();
// The drain's next platform message; 0 when it has no more.
int drain_next_event(WindowMessage *m);
// Called as a drain ends after its last message, drain_presentation still set.
void drain_finish();
