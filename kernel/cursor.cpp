// cursor.cpp -- the software mouse cursor: its shape, its two sprites and the visibility count
//
// The page model's presentation cycle draws cursor_sprite into the show page around each paint
// and puts cursor_save back afterwards; its screen_init has build_cursor make the two sprites.
#include "kernel/kernel.h"

// The arrow, 16 x 16 row by row: 0 clear, 1 outline, 65535 fill. The tip, top left, is the
// hot spot.
static constexpr int32_t F = 65535;
// clang-format off
const int32_t cursor_shape[256] = {
    1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // oo..............
    1, F, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // o#o.............
    1, F, F, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // o##o............
    1, F, F, F, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // o###o...........
    1, F, F, F, F, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // o####o..........
    1, F, F, F, F, F, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, // o#####o.........
    1, F, F, F, F, F, F, 1, 0, 0, 0, 0, 0, 0, 0, 0, // o######o........
    1, F, F, F, F, F, F, F, 1, 0, 0, 0, 0, 0, 0, 0, // o#######o.......
    1, F, F, F, F, F, F, F, F, 1, 0, 0, 0, 0, 0, 0, // o########o......
    1, F, F, F, F, F, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, // o#####ooooo.....
    1, F, F, 1, F, F, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, // o##o##o.........
    1, F, 1, 0, 1, F, F, 1, 0, 0, 0, 0, 0, 0, 0, 0, // o#o.o##o........
    1, 1, 0, 0, 1, F, F, 1, 0, 0, 0, 0, 0, 0, 0, 0, // oo..o##o........
    1, 0, 0, 0, 0, 1, F, F, 1, 0, 0, 0, 0, 0, 0, 0, // o....o##o.......
    0, 0, 0, 0, 0, 1, F, F, 1, 0, 0, 0, 0, 0, 0, 0, // .....o##o.......
    0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, // ......ooo.......
};
// clang-format on

Sprite *cursor_sprite = nullptr;
Sprite *cursor_save = nullptr;
nint cursor_visibility = 1;

// Hides and shows nest: each hide needs one show.
void mouse_hide() {
    cursor_visibility -= 1;
}
void mouse_show() {
    cursor_visibility += 1;
}

// Frees both cursor sprites; the last kernel step of the window's destruction.
void cursor_free() {
    sprite_free(&cursor_save);
    sprite_free(&cursor_sprite);
}

void build_cursor(nint fill) {
    fill_rect(0, 0, 16, 16, 256);
    fill_rect(16, 0, 16, 16, 256);
    for (nint i = 0; i < 16; i++) {
        for (nint j = 0; j < 16; j++) {
            const int32_t v = cursor_shape[i * 16 + j];
            if (v == 0) continue;
            plot(j, i, v == 1 ? nint(0) : fill);
            plot(j + 16, i, 511);
        }
    }
    sprite_new(&cursor_sprite);
    sprite_grab(&cursor_sprite, 0, 0, 16, 16);
    sprite_set_transparent(&cursor_sprite, 16, 0);
    // The background buffer's contents are replaced at its first use.
    sprite_new(&cursor_save);
    sprite_grab(&cursor_save, 0, 0, 16, 16);
}
