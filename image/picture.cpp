// picture.cpp -- the current picture and the helpers that show and halve a picture
#include <cstddef>

#include "image/image.h"

uint8_t *picture_pixels = nullptr;
int32_t picture_width = 0;
int32_t picture_height = 0;
int32_t picture_size = 0;

void show_image(const uint8_t *pixels, const uint8_t *palette, int32_t width, int32_t height) {
    load_palette768(palette);
    // Halved only when larger than the screen both ways; otherwise cropped at the right and
    // the bottom. Quotients round down.
    int32_t scale = width > SCREEN_W && height > SCREEN_H ? 2 : 1;
    int32_t rows = height / scale < SCREEN_H ? height / scale : SCREEN_H;
    int32_t columns = width / scale < SCREEN_W ? width / scale : SCREEN_W;
    for (int32_t i = 0; i < rows; i++) {
        const uint8_t *row = pixels + size_t(scale) * size_t(i) * size_t(width);
        for (int32_t j = 0; j < columns; j++) plot(j, i, row[scale * j]);
        // The picture builds up eight rows at a time; a last group of fewer is not presented.
        if (i % 8 == 7) refresh_page();
    }
}

int32_t halve_image() {
    // The limits are those of the 320 x 200 screen in every configuration.
    int32_t new_width = picture_width / 2 < 320 ? picture_width / 2 : 320;
    int32_t new_height = picture_height / 2 < 200 ? picture_height / 2 : 200;
    uint8_t *block = static_cast<uint8_t *>(mem_alloc(new_width * new_height));
    if (!block) return 0;
    // Every second row of the bottom 400 rows; a picture with fewer rows starts at row 0 so
    // that nothing before the block is read.
    int32_t origin = picture_height >= 400 ? picture_height - 400 : 0;
    for (int32_t y = 0; y < new_height; y++) {
        const uint8_t *source = picture_pixels + size_t(origin + 2 * y) * size_t(picture_width);
        uint8_t *destination = block + size_t(y) * size_t(new_width);
        for (int32_t x = 0; x < new_width; x++) destination[x] = source[2 * x];
    }
    picture_free();
    picture_pixels = block;
    picture_width = new_width;
    picture_height = new_height;
    picture_size = new_width * new_height;
    return new_height;
}
