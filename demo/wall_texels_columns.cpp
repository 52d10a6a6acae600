// wall_texels_columns.cpp -- the walls' texels in the flat-address builds: the picture's
// column-major copy
#include "demo/demo.h"
#include "image/image.h"

// Flat addresses: the walls are drawn nearest first (render_view), each pixel once.
const bool walls_front_to_back = true;

void draw_picture_wall(const int32_t *record) {
    if (picture_pixels == nullptr) return; // no picture, no texels (and no copy to make)
    const uint8_t *columns = picture_columns();
    if (columns != nullptr)
        draw_wall_columns_by_column(record, columns, picture_width, picture_height);
    else // a picture too large to copy, or no memory: the same pixels from the picture itself
        draw_wall_columns_large(record, picture_pixels, picture_width, picture_height);
}
