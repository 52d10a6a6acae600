// sprite.cpp -- off-page pixel blocks: grab from the draw page, put back opaque or transparent
//
// A Sprite stores screen rows top first whatever the row order; the page side of every copy
// walks rows with row_offset. Every operation takes the address of the caller's pointer and does
// nothing when that pointer is null.
#include "kernel/kernel.h"

// Index skipped by a transparent put.
static constexpr uint8_t TRANSPARENT_INDEX = 255;

Sprite *sprite_new(Sprite **handle) {
    Sprite *s = static_cast<Sprite *>(mem_alloc(int32_t(sizeof(Sprite))));
    if (s != nullptr) {
        s->width = 0;
        s->height = 0;
        s->mode = SPRITE_EMPTY;
        s->pixels = nullptr;
    }
    *handle = s;
    return s;
}

void sprite_free(Sprite **handle) {
    Sprite *s = *handle;
    if (s == nullptr) return;
    if (s->mode != SPRITE_EMPTY) mem_free(&s->pixels);
    s->mode = SPRITE_EMPTY;
    mem_free(handle);
}

void sprite_grab(Sprite **handle, nint x, nint y, nint w, nint h) {
    Sprite *s = *handle;
    if (s == nullptr) return;
    // A block of the same size is reused and keeps its mode (a transparent sprite stays so).
    if (s->mode == SPRITE_EMPTY || s->width != w || s->height != h) {
        if (s->mode != SPRITE_EMPTY) mem_free(&s->pixels);
        s->mode = SPRITE_EMPTY;
        // w * h in 64 bits: a size that does not fit the allocator's int32 is a failed
        // allocation, not a wrapped one.
        const int64_t size = int64_t(w) * h;
        if (size >= 0 && size <= INT32_MAX)
            s->pixels = static_cast<uint8_t *>(mem_alloc(int32_t(size)));
        if (s->pixels != nullptr) {
            s->mode = SPRITE_OPAQUE;
            s->width = w;
            s->height = h;
        }
    }
    if (s->mode == SPRITE_EMPTY) return;
    for (nint i = 0; i < h; i++) {
        const uint8_t *from = draw_page + row_offset(y + i) + x;
        uint8_t *to = s->pixels + i * w;
        for (nint j = 0; j < w; j++) to[j] = from[j];
    }
}

void sprite_put_part(Sprite **handle, nint x, nint y, nint sx, nint sy, nint w, nint h) {
    Sprite *s = *handle;
    if (s == nullptr) return;
    // Vertical clipping against one edge only; a part crossing both is refused below.
    if (y < 0 && y + h <= SCREEN_H) {
        sy += -y;
        h -= -y;
        y = 0;
    } else if (y >= 0 && y + h > SCREEN_H) {
        h = SCREEN_H - y;
    }
    // No horizontal clipping: a part reaching past either side is not drawn at all.
    if (h <= 0 || x < 0 || y < 0 || sx < 0 || sy < 0 || x >= SCREEN_W || y >= SCREEN_H ||
        x + w > SCREEN_W || y + h > SCREEN_H || s->mode == SPRITE_EMPTY)
        return;
    const bool opaque = s->mode == SPRITE_OPAQUE;
    for (nint i = 0; i < h; i++) {
        const uint8_t *from = s->pixels + (sy + i) * s->width + sx;
        uint8_t *to = draw_page + row_offset(y + i) + x;
        for (nint j = 0; j < w; j++)
            if (opaque || from[j] != TRANSPARENT_INDEX) to[j] = from[j];
    }
}

void sprite_put(Sprite **handle, nint x, nint y) {
    Sprite *s = *handle;
    if (s == nullptr) return;
    sprite_put_part(handle, x, y, 0, 0, s->width, s->height);
}

// The mask position is for displays that need a separate mask; here index 255 is the mask.
void sprite_set_transparent(Sprite **handle, nint mask_x, nint mask_y) {
    (void)mask_x;
    (void)mask_y;
    Sprite *s = *handle;
    if (s != nullptr && s->mode != SPRITE_EMPTY) s->mode = SPRITE_TRANSPARENT;
}

void sprite_copy_part(Sprite **source, nint x1, nint y1, nint w, nint h, Sprite **destination,
                      nint x2, nint y2) {
    const Sprite *from = *source;
    Sprite *to = *destination;
    if (from == nullptr || to == nullptr || from->mode == SPRITE_EMPTY || to->mode == SPRITE_EMPTY)
        return;
    if (x1 < 0 || y1 < 0 || x2 < 0 || y2 < 0 || x1 + w > from->width || y1 + h > from->height ||
        x2 + w > to->width || y2 + h > to->height)
        return;
    if (w <= 0) return;
    // Modes are ignored: index 255 is copied like any other byte.
    for (nint i = 0; i < h; i++)
        mem_copy(from->pixels + (y1 + i) * from->width + x1, to->pixels + (y2 + i) * to->width + x2,
                 w);
}
