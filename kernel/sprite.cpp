// sprite.cpp -- the sprite operations every page model shares: where a put lands and what a
// copy may touch
//
// A put is trimmed against the page's top or bottom edge and refused past the others; a copy
// is refused unless it lies inside both sprites. The pixels themselves are the page model's
// (sprite_put_block, sprite_copy_block). Every operation takes the address of the caller's
// pointer and does nothing when that pointer is null.
#include "kernel/kernel.h"

// One past the end of `size` cells from `start`, in 32 bits: the positions checked here may lie
// anywhere in the native range (an off-screen pointer is held at its largest value), and the
// sum must not wrap into the screen.
static int32_t end_of(nint start, nint size) {
    return int32_t(start) + int32_t(size);
}

void sprite_put_part(Sprite **handle, nint x, nint y, nint sx, nint sy, nint w, nint h) {
    const Sprite *s = *handle;
    if (s == nullptr) return;
    // Vertical clipping against one edge only; a part crossing both is refused below.
    if (y < 0 && end_of(y, h) <= SCREEN_H) {
        sy += -y;
        h -= -y;
        y = 0;
    } else if (y >= 0 && end_of(y, h) > SCREEN_H) {
        h = SCREEN_H - y;
    }
    // No horizontal clipping: a part reaching past either side is not drawn at all.
    if (h <= 0 || x < 0 || y < 0 || sx < 0 || sy < 0 || x >= SCREEN_W || y >= SCREEN_H ||
        end_of(x, w) > SCREEN_W || end_of(y, h) > SCREEN_H || sprite_mode(s) == SPRITE_EMPTY)
        return;
    sprite_put_block(s, x, y, sx, sy, w, h);
}

void sprite_put(Sprite **handle, nint x, nint y) {
    const Sprite *s = *handle;
    if (s == nullptr) return;
    sprite_put_part(handle, x, y, 0, 0, sprite_width(s), sprite_height(s));
}

void sprite_copy_part(Sprite **source, nint x1, nint y1, nint w, nint h, Sprite **destination,
                      nint x2, nint y2) {
    const Sprite *from = *source;
    Sprite *to = *destination;
    if (from == nullptr || to == nullptr || sprite_mode(from) == SPRITE_EMPTY ||
        sprite_mode(to) == SPRITE_EMPTY)
        return;
    if (x1 < 0 || y1 < 0 || x2 < 0 || y2 < 0 || end_of(x1, w) > sprite_width(from) ||
        end_of(y1, h) > sprite_height(from) || end_of(x2, w) > sprite_width(to) ||
        end_of(y2, h) > sprite_height(to))
        return;
    sprite_copy_block(from, x1, y1, w, h, to, x2, y2);
}
