// plain_view.cpp -- the plain wall-column drawer the view is checked against
#include "tests/support/plain_view.h"

#include <algorithm>
#include <cstdlib>

#include "demo/demo.h"
#include "kernel/page_memory.h"

// Draws a wall's textured columns by first finding which stretch of the picture's width is
// visible, then computing each screen column's texel column and its top and bottom edges directly
// from its distance to the left edge. No value is carried between columns, so clipping at the
// view's borders cannot shift the picture.
void plain_columns(const int32_t *r, const uint8_t *pixels, int32_t a, int32_t b) {
    const int64_t xr = r[WR_XR], xl = r[WR_XL];
    if (xr <= xl || a <= 0 || b <= 0) return;
    const int64_t x1 = r[WR_X1], d1 = r[WR_D1], x2 = r[WR_X2], d2 = r[WR_D2];
    const int64_t x3 = r[WR_X3], d3 = r[WR_D3];
    int64_t v = a, o = 0;
    if (!(d3 == d2 && x3 == x2)) {
        if (d2 == 8) {
            // The axis with the larger span gives the ratio: with equal x, d1 = 108, d2 = 8, d3 =
            // -92 and a = 64, v is 32 and o is 32.
            v = d1 - d3 > std::abs(x3 - x1) ? (d2 - d1) * a / (d3 - d1) : (x2 - x1) * a / (x3 - x1);
            o = a - v;
        } else {
            v = d2 - d3 > std::abs(x3 - x2) ? (d1 - d2) * a / (d3 - d2) : (x1 - x2) * a / (x3 - x2);
        }
    }
    if (v <= 0) return;
    const int64_t fb = (int64_t(r[WR_BOTTOM1]) - r[WR_BOTTOM2]) * 65536 / (xr - xl);
    const int64_t ft = (int64_t(r[WR_TOP1]) - r[WR_TOP2]) * 65536 / (xr - xl);
    for (int64_t i = std::max<int64_t>(xl, VIEW_MARGIN); i < std::min<int64_t>(xr, VIEW_COLUMN_END);
         i++) {
        const int64_t n = i - xl;
        int64_t c;
        if (d1 == d2) {
            c = (n * (v * 65536 / (xr - xl + 1))) >> 16;
        } else {
            const int64_t w = -d2 * v * 256 / (d1 - d2);
            const int64_t l = (x1 - x2) * VIEW_F * 256 / (d1 - d2);
            const int64_t den = (i - VIEW_CX) * 256 - l;
            if (den == 0) continue;
            c = int64_t(int32_t(uint32_t(uint64_t(n * w)))) / den; // a 32-bit product
        }
        c = std::clamp<int64_t>(c, 0, v - 1);
        const int64_t col = std::clamp<int64_t>(o + c, 0, a - 1);
        // The added 32768 is half a pixel, so the shift by 16 rounds to the nearest row.
        const int64_t e = int64_t(r[WR_BOTTOM2]) * 65536 + 32768 + n * fb;
        const int64_t t = int64_t(r[WR_TOP2]) * 65536 + 32768 + n * ft;
        const int64_t top = t >> 16, bottom = e >> 16;
        // The extra 1 keeps the picture row below b: height 127 and b = 64 give 32768, so row 126
        // reads 63.
        const int64_t f = int64_t(b) * 65536 / (((e - t) >> 16) + 1);
        for (int64_t j = std::max<int64_t>(top, VIEW_MARGIN);
             j < std::min<int64_t>(bottom, VIEW_ROW_END); j++)
            draw_page[row_offset(nint(j)) + i] = pixels[((j - top) * f >> 16) * a + col];
    }
}

std::vector<PlainWall> plain_walls() {
    const int32_t px = player_x >> 4, py = player_y >> 4;
    const int32_t s = sine_table[heading], k = sine_table[heading + 64];
    const nint list = heading >> 5;
    std::vector<PlainWall> walls;
    for (nint n = 0; n < wall_count[list]; n++) {
        PlainWall w;
        to_view(wall_x1[list][n], wall_y1[list][n], px, py, s, k, &w.x1, &w.z1);
        to_view(wall_x2[list][n], wall_y2[list][n], px, py, s, k, &w.x2, &w.z2);
        walls.push_back(w);
    }
    return walls;
}
