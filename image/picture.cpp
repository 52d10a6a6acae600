// picture.cpp -- the current picture and the helpers that show and halve a picture
//
// A picture may exceed 64 KB: its pixels are addressed through HugePtr. A halved picture is at
// most 320 x 200 and fits one segment.
#include "image/image.h"

uint8_t *picture_pixels = nullptr;
picture_extent picture_width = 0;
picture_extent picture_height = 0;
int32_t picture_size = 0;

void show_image(const uint8_t *pixels, const uint8_t *palette, picture_extent width,
                picture_extent height) {
    load_palette768(palette);
    const int32_t w = width, h = height;
    const HugePtr picture = huge_map(const_cast<uint8_t *>(pixels), uint32_t(int64_t(w) * h));
    if (picture == nullptr) return;
    // Halved only when larger than the screen both ways; otherwise cropped at the right and
    // the bottom. Quotients round down. A row's offset is below 65535^2 / 2: 32-bit.
    int32_t scale = w > SCREEN_W && h > SCREEN_H ? 2 : 1;
    int32_t rows = h / scale < SCREEN_H ? h / scale : SCREEN_H;
    int32_t columns = w / scale < SCREEN_W ? w / scale : SCREEN_W;
    for (int32_t i = 0; i < rows; i++) {
        const HugePtr row = picture + scale * i * w;
        for (int32_t j = 0; j < columns; j++) plot(nint(j), nint(i), row[scale * j]);
        // The picture builds up eight rows at a time; a last group of fewer is not presented.
        if (i % 8 == 7) refresh_page();
    }
    huge_unmap(picture);
}

int32_t halve_image() {
    // The limits are those of the 320 x 200 screen in every configuration.
    const int32_t w = picture_width, h = picture_height;
    int32_t new_width = w / 2 < 320 ? w / 2 : 320;
    int32_t new_height = h / 2 < 200 ? h / 2 : 200;
    const int32_t new_size = new_width * new_height;
    uint8_t *block = static_cast<uint8_t *>(mem_alloc(new_size));
    if (!block) return 0;
    const HugePtr source = huge_map(picture_pixels, uint32_t(int64_t(w) * h));
    const FarPtr destination = far_map(block, uint32_t(new_size));
    // Only a full selector table refuses a block; a picture with no block has no pixels to read.
    if ((source == nullptr && picture_pixels != nullptr) || destination == nullptr) {
        huge_unmap(source);
        far_unmap(destination);
        mem_free(&block);
        return 0;
    }
    // Every second row of the bottom 400 rows; a picture with fewer rows starts at row 0 so
    // that nothing before the block is read.
    int32_t origin = h >= 400 ? h - 400 : 0;
    for (int32_t y = 0; y < new_height; y++) {
        const HugePtr row = source + (origin + 2 * y) * w;
        const FarPtr out = destination + y * new_width;
        for (int32_t x = 0; x < new_width; x++) out[far_offset(x)] = row[2 * x];
    }
    far_unmap(destination);
    huge_unmap(source);
    picture_free();
    picture_pixels = block;
    picture_width = picture_extent(new_width);
    picture_height = picture_extent(new_height);
    picture_size = new_size;
    return new_height;
}
