// text.cpp -- memory pages: glyphs drawn into the draw page and the console's scroll copy
//
// Glyphs come from font8x8 and are drawn through plot. Text drawing leaves the colour state as
// it found it: the ink is the current colour and the dark edge is index 0.
#include "kernel/page_memory.h"

// The top row of the last line of text cells.
static constexpr nint TEXT_MAX_Y = SCREEN_H - 8;

void draw_char(nint x, nint y, char c) {
    // The character is a signed 8-bit code: 0..31 and 128..255 (negative) have no glyph.
    nint code = int8_t(c);
    if (code < 32) return;
    if (code >= 96) code -= 32; // lower case draws with the capitals; 96..127 fold onto 64..95
    const uint8_t *glyph = font8x8 + (code - 32) * 16;
    // The plots below change the colour state; both halves of it are put back at the end.
    const nint ink = current_colour;
    const nint argument = last_colour_arg;
    for (nint r = 0; r < 8; r++) {
        const uint8_t mask = glyph[r];
        const uint8_t bits = glyph[8 + r];
        for (nint k = 0; k < 8; k++) {
            const uint8_t bit = uint8_t(0x80 >> k);
            if (mask & bit) continue;
            plot(x + k, y + r, (bits & bit) ? ink : nint(0));
        }
    }
    current_colour = ink;
    last_colour_arg = argument;
}

// Moves screen rows 8..H-1 of the draw page up to rows 0..H-9 and clears the freed text line.
void console_scroll() {
    const int32_t distance = 8 * SCREEN_W;
    const int32_t moved = (SCREEN_H - 8) * SCREEN_W;
    // Top-down, screen row 8 starts at byte `distance`; bottom-up, screen rows 8..H-1 are the
    // first `moved` bytes and their new place starts `distance` bytes further on.
    if (row_order == -1)
        mem_copy(host_address(draw_page + distance), host_address(draw_page), moved);
    else
        mem_copy(host_address(draw_page), host_address(draw_page + distance), moved);
    const nint colour = current_colour;
    const nint argument = last_colour_arg;
    fill_rect(0, TEXT_MAX_Y, SCREEN_W, 8, 0);
    current_colour = colour;
    last_colour_arg = argument;
}
