// sprite.cpp -- plain GDI: sprites as bitmaps, transparent ones with a mask bitmap
//
// The image and the mask have the pages' format (made compatible with draw_dc, which always
// holds a page bitmap of the window's format). A transparent put ANDs the mask (black where the
// sprite shows) and ORs the image (black where it does not). Every operation takes the address
// of the caller's pointer and does nothing when that pointer is null.
#include "kernel/gdi/gdi.h"
#include "kernel/sprite_shape.h"

static HBITMAP new_bitmap(nint w, nint h) {
    if (w <= 0 || h <= 0) return nullptr;
    return CreateCompatibleBitmap(draw_dc, w, h);
}

static void delete_bitmaps(Sprite *s) {
    if (s->mode != SPRITE_EMPTY && s->image != nullptr) DeleteObject(s->image);
    if (s->mode == SPRITE_TRANSPARENT && s->mask != nullptr) DeleteObject(s->mask);
    s->image = nullptr;
    s->mask = nullptr;
    s->mode = SPRITE_EMPTY;
}

Sprite *sprite_new(Sprite **handle) {
    Sprite *s = static_cast<Sprite *>(mem_alloc(int32_t(sizeof(Sprite))));
    if (s != nullptr) *s = Sprite{0, 0, SPRITE_EMPTY, nullptr, nullptr};
    return *handle = s;
}

void sprite_free(Sprite **handle) {
    Sprite *s = *handle;
    if (s == nullptr) return;
    delete_bitmaps(s);
    mem_free(handle);
}

void sprite_grab(Sprite **handle, nint x, nint y, nint w, nint h) {
    Sprite *s = *handle;
    if (s == nullptr) return;
    // A bitmap of the same size is reused: a transparent sprite keeps its mode and its mask.
    if (s->mode == SPRITE_EMPTY || s->width != w || s->height != h) {
        delete_bitmaps(s);
        s->image = new_bitmap(w, h);
        if (s->image != nullptr) {
            s->mode = SPRITE_OPAQUE;
            s->width = w;
            s->height = h;
        }
    }
    if (s->mode == SPRITE_EMPTY) return;
    SelectObject(scratch_dc, s->image);
    BitBlt(scratch_dc, 0, 0, w, h, draw_dc, x, y, SRCCOPY);
    SelectObject(scratch_dc, glyph_bitmap);
}

// The page area at (mask_x, mask_y) holds the sprite's silhouette in white on black; the mask
// is its inverse.
void sprite_set_transparent(Sprite **handle, nint mask_x, nint mask_y) {
    Sprite *s = *handle;
    if (s == nullptr || s->mode == SPRITE_EMPTY) return;
    if (s->mode == SPRITE_TRANSPARENT) {
        DeleteObject(s->mask);
        s->mask = nullptr;
        s->mode = SPRITE_OPAQUE;
    }
    s->mask = new_bitmap(s->width, s->height);
    if (s->mask == nullptr) return;
    s->mode = SPRITE_TRANSPARENT;
    SelectObject(scratch_dc, s->mask);
    BitBlt(scratch_dc, 0, 0, s->width, s->height, draw_dc, mask_x, mask_y, NOTSRCCOPY);
    SelectObject(scratch_dc, glyph_bitmap);
}

void sprite_put_block(const Sprite *s, nint x, nint y, nint sx, nint sy, nint w, nint h) {
    if (w <= 0 || h <= 0) return;
    if (s->mode == SPRITE_TRANSPARENT) {
        SelectObject(scratch_dc, s->mask);
        BitBlt(draw_dc, x, y, w, h, scratch_dc, sx, sy, SRCAND);
        SelectObject(scratch_dc, s->image);
        BitBlt(draw_dc, x, y, w, h, scratch_dc, sx, sy, SRCPAINT);
    } else {
        SelectObject(scratch_dc, s->image);
        BitBlt(draw_dc, x, y, w, h, scratch_dc, sx, sy, SRCCOPY);
    }
    SelectObject(scratch_dc, glyph_bitmap);
}

void sprite_copy_block(const Sprite *from, nint x1, nint y1, nint w, nint h, Sprite *to, nint x2,
                       nint y2) {
    if (w <= 0 || h <= 0) return;
    const bool masks = from->mode == SPRITE_TRANSPARENT && to->mode == SPRITE_TRANSPARENT;
    if (from == to) {
        // Within one bitmap: GDI copies overlapping areas of one context correctly.
        SelectObject(scratch_dc, to->image);
        BitBlt(scratch_dc, x2, y2, w, h, scratch_dc, x1, y1, SRCCOPY);
        if (masks) {
            SelectObject(scratch_dc, to->mask);
            BitBlt(scratch_dc, x2, y2, w, h, scratch_dc, x1, y1, SRCCOPY);
        }
        SelectObject(scratch_dc, glyph_bitmap);
        return;
    }
    // A bitmap can be in one context at a time: the source borrows draw_dc.
    SelectObject(draw_dc, from->image);
    SelectObject(scratch_dc, to->image);
    BitBlt(scratch_dc, x2, y2, w, h, draw_dc, x1, y1, SRCCOPY);
    if (masks) {
        SelectObject(draw_dc, from->mask);
        SelectObject(scratch_dc, to->mask);
        BitBlt(scratch_dc, x2, y2, w, h, draw_dc, x1, y1, SRCCOPY);
    }
    SelectObject(scratch_dc, glyph_bitmap);
    SelectObject(draw_dc, page_bitmap[draw_index]);
}
