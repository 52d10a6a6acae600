// wall_texels_rows.cpp -- the walls' texels in the segmented builds: the row-major picture
// through block addresses
#include "demo/demo.h"
#include "image/image.h"

// The segmented builds draw the walls far to near in list order, as they lie.
const bool walls_front_to_back = false;

// The block the mapping was made for. A freed picture's mapping is let go when the next picture
// is mapped; it is never read in between, since walls are drawn from the current picture only.
static uint8_t *mapped_block = nullptr;
static int32_t mapped_size = 0;
static HugePtr mapped_address{};

HugePtr picture_address() {
    if (picture_pixels != mapped_block || picture_size != mapped_size) {
        huge_unmap(mapped_address);
        mapped_block = picture_pixels;
        mapped_size = picture_size;
        mapped_address = huge_map(picture_pixels, uint32_t(picture_size < 0 ? 0 : picture_size));
    }
    return mapped_address;
}

void draw_picture_wall(const int32_t *record) {
    const HugePtr pixels = picture_address();
    if (picture_size <= 65536)
        draw_wall_columns(record, far_part(pixels), picture_width, picture_height);
    else
        draw_wall_columns_large(record, pixels, picture_width, picture_height);
}
