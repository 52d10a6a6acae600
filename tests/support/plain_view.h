// plain_view.h -- a plain drawer of a wall record's textured columns, written from the rules
//
// It shares no code with the demo's column routine, so that the view's tests and bench-view
// can check what that routine draws, byte for byte.
#pragma once

#include <cstdint>

// Draws the columns of the wall record r (the view's WR_* layout) with the picture of a x b
// texels into the draw page, column by column in closed form: edges E0 + n * fb, picture row
// ((j - top) * F) >> 16, with 64-bit arithmetic and the one 32-bit product of the perspective
// column.
void plain_columns(const int32_t *r, const uint8_t *pixels, int32_t a, int32_t b);
