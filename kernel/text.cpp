// text.cpp -- text layout and the scrolling text console of the draw page
//
// Where strings and console characters go, and when the console wraps and scrolls; the glyph
// itself and the scroll's copy are the page model's (draw_char, console_scroll).
#include "kernel/kernel.h"
#include "kernel/layer.h"

nint console_x = 0;
nint console_y = 0;

// The last cell that fits on a row of cells, and the last row of cells.
static constexpr nint TEXT_MAX_X = SCREEN_W - 8;
static constexpr nint TEXT_MAX_Y = SCREEN_H - 8;

void draw_text(nint x, nint y, const char *s) {
    for (; *s != '\0'; s++) {
        draw_char(x, y, *s);
        x += 8;
        if (x > TEXT_MAX_X) {
            x = 0;
            y += 8;
            if (y > TEXT_MAX_Y) y = 0; // text that runs off the bottom continues at the top
        }
    }
}

void console_putc(char c) {
    // A line below the last one is made room for before the character is written.
    while (console_y > TEXT_MAX_Y) {
        console_y -= 8;
        console_scroll();
    }
    if (c == 10) {
        console_x = -8; // back to the start of the same line
    } else if (c == 13) {
        console_y += 8; // 13, not 10, starts a new line
        console_x = -8;
    } else {
        draw_char(console_x, console_y, c); // no glyph: nothing drawn, the cell is still used
    }
    console_x += 8;
    if (console_x > TEXT_MAX_X) {
        console_x = 0;
        console_y += 8;
    }
}

void console_print(const char *s) {
    layer_console_line(s);
    for (; *s != '\0'; s++) console_putc(*s);
    console_x = 0;
    console_y += 8;
}
