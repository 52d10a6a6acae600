// text.cpp -- plain GDI: a glyph as two masked copies of the glyph bitmap, and the console's
// scroll through a temporary sprite
#include "kernel/gdi/gdi.h"

// The top row of the last line of text cells.
static constexpr nint TEXT_MAX_Y = SCREEN_H - 8;

// Loads glyph_bitmap with 8 rows of a glyph: each row one byte of pixels (bit 7 leftmost) and
// the zero byte that pads a monochrome bitmap's rows to 16 bits.
static void load_glyph_rows(const uint8_t *rows) {
    uint8_t bits[16];
    for (int r = 0; r < 8; r++) {
        bits[2 * r] = rows[r];
        bits[2 * r + 1] = 0;
    }
    SetBitmapBits(glyph_bitmap, sizeof bits, bits);
}

// A monochrome source paints the destination's background colour for a 1 bit and its text
// colour (black) for a 0 bit. The mask pass (white background, AND) keeps the pixels whose mask
// bit is 1 and blackens the rest; the ink pass (background current_rgb, OR) then adds the
// colour where the ink bit is 1.
void draw_char(nint x, nint y, char c) {
    // A signed 8-bit code: 0..31, 127 and 128..255 (negative) have no glyph.
    nint code = int8_t(c);
    if (code <= 31 || code == 127) return;
    if (code > 95) code -= 32; // lower case draws with the capitals
    const uint8_t *glyph = font8x8 + (code - 32) * 16;
    SetBkColor(draw_dc, 0xFFFFFF);
    load_glyph_rows(glyph);
    StretchBlt(draw_dc, x, y, 8, 8, scratch_dc, 0, 0, 8, 8, SRCAND);
    SetBkColor(draw_dc, current_rgb);
    load_glyph_rows(glyph + 8);
    StretchBlt(draw_dc, x, y, 8, 8, scratch_dc, 0, 0, 8, 8, SRCPAINT);
}

// A sprite that cannot be made leaves the text where it was; the bottom line is cleared all
// the same.
void console_scroll() {
    const nint remembered = last_colour_arg;
    Sprite *strip = nullptr;
    sprite_new(&strip);
    sprite_grab(&strip, 0, 8, SCREEN_W, TEXT_MAX_Y);
    sprite_put(&strip, 0, 0);
    sprite_free(&strip);
    fill_rect(0, TEXT_MAX_Y, SCREEN_W, 8, 0);
    set_colour(remembered);
}
