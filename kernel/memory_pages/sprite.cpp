// sprite.cpp -- memory pages: sprites as pixel blocks, grabbed from the draw page and put back
// opaque or transparent
//
// A Sprite stores screen rows top first whatever the row order; the page side of every copy
// walks rows with row_offset. Every operation takes the address of the caller's pointer and does
// nothing when that pointer is null.
#include <cstring>

#include "kernel/page_memory.h"
#include "kernel/sprite_shape.h"

// Index skipped by a transparent put.
static constexpr uint8_t TRANSPARENT_INDEX = 255;

// A pixel block: host memory from mem_alloc, mapped as one FarPtr block. Null when memory is
// short or the block is larger than a FarPtr can address.
static FarPtr block_new(int64_t size) {
    if (size < 0 || size > int64_t(FAR_BLOCK_LIMIT) || size > INT32_MAX) return FarPtr{};
    void *host = mem_alloc(int32_t(size));
    FarPtr block = far_map(host, uint32_t(size));
    if (block == nullptr) mem_free(&host);
    return block;
}

// Pixel (x, y) of a block of rows `width` bytes long. A block holds at most one segment, so in
// the segmented builds the offset is unsigned 16-bit (up to 65535).
static far_offset block_offset(nint width, nint x, nint y) {
    return far_offset(far_offset(y) * far_offset(width) + far_offset(x));
}

static void block_free(FarPtr *block) {
    void *host = host_address(*block);
    far_unmap(*block);
    mem_free(&host);
    *block = nullptr;
}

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
    if (s->mode != SPRITE_EMPTY) block_free(&s->pixels);
    s->mode = SPRITE_EMPTY;
    mem_free(handle);
}

void sprite_grab(Sprite **handle, nint x, nint y, nint w, nint h) {
    Sprite *s = *handle;
    if (s == nullptr) return;
    // A block of the same size is reused and keeps its mode (a transparent sprite stays so).
    if (s->mode == SPRITE_EMPTY || s->width != w || s->height != h) {
        if (s->mode != SPRITE_EMPTY) block_free(&s->pixels);
        s->mode = SPRITE_EMPTY;
        // w * h in 64 bits: a size that does not fit the allocator's int32, or a block larger
        // than one FarPtr block (a segment in the 16-bit builds), is a failed allocation, not a
        // wrapped one.
        s->pixels = block_new(int64_t(w) * h);
        if (s->pixels != nullptr) {
            s->mode = SPRITE_OPAQUE;
            s->width = w;
            s->height = h;
        }
    }
    if (s->mode == SPRITE_EMPTY || w <= 0) return;
    // Row by row: a page row and a block row each lie inside one block, so each is one copy
    // between host addresses.
    for (nint i = 0; i < h; i++)
        std::memcpy(host_address(s->pixels + block_offset(w, 0, i)),
                    host_address(draw_page + row_offset(y + i) + x), size_t(w));
}

void sprite_put_block(const Sprite *s, nint x, nint y, nint sx, nint sy, nint w, nint h) {
    if (w <= 0) return;
    const bool opaque = s->mode == SPRITE_OPAQUE;
    for (nint i = 0; i < h; i++) {
        const uint8_t *from = host_address(s->pixels + block_offset(s->width, sx, sy + i));
        uint8_t *to = host_address(draw_page + row_offset(y + i) + x);
        if (opaque) {
            std::memcpy(to, from, size_t(w));
            continue;
        }
        // Every byte of the row is stored, the page's own where the sprite is transparent:
        // a loop without branches, which the compiler may run several bytes at a time.
        for (int32_t j = 0; j < int32_t(w); j++) {
            const uint8_t v = from[j];
            to[j] = v != TRANSPARENT_INDEX ? v : to[j];
        }
    }
}

// The mask position is for displays that need a separate mask; here index 255 is the mask.
void sprite_set_transparent(Sprite **handle, nint mask_x, nint mask_y) {
    (void)mask_x;
    (void)mask_y;
    Sprite *s = *handle;
    if (s != nullptr && s->mode != SPRITE_EMPTY) s->mode = SPRITE_TRANSPARENT;
}

void sprite_copy_block(const Sprite *from, nint x1, nint y1, nint w, nint h, Sprite *to, nint x2,
                       nint y2) {
    // Row by row through mem_copy, which is overlap-safe (the same sprite may be both ends) and
    // copies nothing for a width of 0 or less.
    for (nint i = 0; i < h; i++)
        mem_copy(host_address(from->pixels + block_offset(from->width, x1, y1 + i)),
                 host_address(to->pixels + block_offset(to->width, x2, y2 + i)), w);
}
