// cursor.cpp -- memory pages: the software cursor's two sprites drawn and grabbed
#include "kernel/kernel.h"

// Draws the cursor picture (outline 0, fill 200, surroundings 255) into the top-left 16 x 16 of
// the draw page and its silhouette (0 on 255) beside it, then grabs both cursor sprites from
// the picture. The caller clears the page afterwards.
void build_cursor() {
    fill_rect(0, 0, 16, 16, 256); // 256 is index 255
    fill_rect(16, 0, 16, 16, 256);
    for (nint i = 0; i < 16; i++) {
        for (nint j = 0; j < 16; j++) {
            const int32_t v = cursor_shape[i * 16 + j];
            if (v == 0) continue;
            plot(j, i, v == 1 ? 0 : 200);
            plot(j + 16, i, 511); // 511 is index 0
        }
    }
    sprite_new(&cursor_sprite);
    sprite_grab(&cursor_sprite, 0, 0, 16, 16);
    sprite_set_transparent(&cursor_sprite, 16, 0);
    // The background buffer's contents are replaced at its first use.
    sprite_new(&cursor_save);
    sprite_grab(&cursor_save, 0, 0, 16, 16);
}
