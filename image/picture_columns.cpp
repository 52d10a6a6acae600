// picture_columns.cpp -- the current picture's column-major copy (flat-address builds), and
// the free that lets go of the picture and the copy together
#include <cstddef>

#include "image/image.h"

// The copy and the picture it was made from. The copy is one more block of width * height
// bytes; it is made when first asked for and kept until the picture changes.
static uint8_t *columns_block = nullptr;
static const uint8_t *made_from = nullptr;
static int32_t made_width = 0, made_height = 0;

const uint8_t *picture_columns() {
    const int32_t a = picture_width, b = picture_height;
    if (picture_pixels == nullptr || a <= 0 || b <= 0) return nullptr;
    if (columns_block != nullptr && made_from == picture_pixels && made_width == a &&
        made_height == b)
        return columns_block;
    picture_changed();
    // Larger pictures are read where they lie (so is one set up by hand whose product would
    // not fit mem_alloc's count).
    const int64_t size = int64_t(a) * b;
    if (size > COLUMNS_LIMIT) return nullptr;
    columns_block = static_cast<uint8_t *>(mem_alloc(int32_t(size)));
    if (columns_block == nullptr) return nullptr;
    // In bands of 16 picture rows, so that the rows being read stay in the cache while each
    // column's 16 bytes of the band are written.
    const size_t w = size_t(a), h = size_t(b);
    for (size_t y0 = 0; y0 < h; y0 += 16) {
        const size_t y1 = y0 + 16 < h ? y0 + 16 : h;
        for (size_t x = 0; x < w; x++)
            for (size_t y = y0; y < y1; y++) columns_block[x * h + y] = picture_pixels[y * w + x];
    }
    made_from = picture_pixels;
    made_width = a;
    made_height = b;
    return columns_block;
}

void picture_changed() {
    mem_free(&columns_block);
    made_from = nullptr;
    made_width = made_height = 0;
}

void picture_free() {
    mem_free(&picture_pixels);
    picture_changed();
}
