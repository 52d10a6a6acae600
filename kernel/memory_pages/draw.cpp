// draw.cpp -- memory pages: pixels, runs, lines, rectangles, polygons into the draw page
//
// Nothing clips: callers keep every pixel inside the page. A colour of 0 or more is applied
// with set_colour and stays current; a negative colour keeps the current one. Primitives that
// call other primitives pass -1, so one call sets the colour at most once.
#include <cstdlib>
#include <cstring>
#include <utility>

#include "kernel/page_memory.h"

nint span_table[SCREEN_H];

static void apply_colour(nint colour) {
    if (colour >= 0) set_colour(colour);
}

// The step of the minor coordinate of a line or edge in 16.16 fixed point: delta * 65536 over
// the length of the major axis, truncated toward zero. The product is taken in 64 bits; for
// any line inside a page the quotient fits 32 bits.
static int32_t fixed_slope(nint minor_delta, nint major_length) {
    return int32_t(int64_t(minor_delta) * 65536 / major_length);
}

// A coordinate as 16.16 fixed point started half a pixel in (+32768), so that taking the
// integer part (>> 16, arithmetic) rounds instead of truncating.
static int32_t fixed_start(nint v) {
    return int32_t(v) * 65536 + 32768;
}

void plot(nint x, nint y, nint colour) {
    apply_colour(colour);
    draw_page[row_offset(y) + x] = uint8_t(current_colour);
}

void hline(nint x1, nint y, nint x2, nint colour) {
    apply_colour(colour);
    if (x2 < x1) std::swap(x1, x2);
    // A row run lies inside the page, so its bytes are consecutive host bytes.
    std::memset(host_address(draw_page + row_offset(y) + x1), uint8_t(current_colour),
                size_t(x2 - x1 + 1));
}

void vline(nint x, nint y1, nint y2, nint colour) {
    apply_colour(colour);
    if (y2 < y1) std::swap(y1, y2);
    FarPtr p = draw_page + row_offset(y1) + x;
    const far_offset step = row_step();
    for (nint y = y1; y <= y2; y++, p += step) *p = uint8_t(current_colour);
}

void fill_rect(nint x, nint y, nint w, nint h, nint colour) {
    apply_colour(colour);
    for (nint r = y; r < y + h; r++) hline(x, r, x + w - 1, -1);
}

void draw_rect(nint x, nint y, nint w, nint h, nint colour) {
    apply_colour(colour);
    hline(x, y, x + w - 1, -1);
    hline(x, y + h - 1, x + w - 1, -1);
    vline(x, y, y + h - 1, -1);
    vline(x + w - 1, y, y + h - 1, -1);
}

void draw_line(nint x1, nint y1, nint x2, nint y2, nint colour) {
    apply_colour(colour);
    const nint dx = x2 - x1;
    const nint dy = y2 - y1;
    if (dx == 0) {
        vline(x1, y1, y2, -1); // also the single point
        return;
    }
    if (dy == 0) {
        hline(x1, y1, x2, -1);
        return;
    }
    if (std::abs(dx) > std::abs(dy)) {
        // x-major; a tie goes to the y-major branch below.
        const nint step = dx > 0 ? 1 : -1;
        const int32_t slope = fixed_slope(dy, std::abs(dx));
        int32_t yf = fixed_start(y1);
        for (nint x = x1; x != x2; x += step, yf += slope) plot(x, yf >> 16, -1);
    } else {
        const nint step = dy > 0 ? 1 : -1;
        const int32_t slope = fixed_slope(dx, std::abs(dy));
        int32_t xf = fixed_start(x1);
        for (nint y = y1; y != y2; y += step, xf += slope) plot(xf >> 16, y, -1);
    }
    // The end point is drawn exactly, whatever the stepping made of it.
    plot(x2, y2, -1);
}

void draw_polyline(nint n, const nint *points, nint colour) {
    apply_colour(colour);
    for (nint i = 0; i + 1 < n; i++)
        draw_line(points[2 * i], points[2 * i + 1], points[2 * i + 2], points[2 * i + 3], -1);
}

// Pairs edge pixels per row: the first pixel on a row opens it, pixels touching the open one
// move it along (a shallow edge), and the first pixel that does not touch it closes the row
// with one run between the two edges.
void span_point(nint x, nint y) {
    const nint e = span_table[y];
    if (e == -1 || (e - x >= -1 && e - x <= 1)) {
        plot(x, y, -1);
        span_table[y] = x;
    } else {
        hline(x, y, e, -1);
        span_table[y] = -1;
    }
}

// Walks one edge in the same 16.16 stepping as draw_line, but horizontal and vertical edges
// take the general path too, and every pixel goes through span_point.
void edge_walk(nint x1, nint y1, nint x2, nint y2) {
    const nint dx = x2 - x1;
    const nint dy = y2 - y1;
    if (dx != 0 || dy != 0) {
        if (std::abs(dx) > std::abs(dy)) {
            const nint step = dx > 0 ? 1 : -1;
            const int32_t slope = fixed_slope(dy, std::abs(dx));
            int32_t yf = fixed_start(y1);
            for (nint x = x1; x != x2; x += step, yf += slope) span_point(x, yf >> 16);
        } else {
            const nint step = dy > 0 ? 1 : -1;
            const int32_t slope = fixed_slope(dx, std::abs(dy));
            int32_t xf = fixed_start(x1);
            for (nint y = y1; y != y2; y += step, xf += slope) span_point(xf >> 16, y);
        }
    }
    span_point(x2, y2);
}

void fill_polygon(nint n, const nint *points, nint colour) {
    apply_colour(colour);
    for (nint r = 0; r < SCREEN_H; r++) span_table[r] = -1;
    // The caller closes the outline by repeating the first point.
    for (nint i = 0; i + 1 < n; i++)
        edge_walk(points[2 * i], points[2 * i + 1], points[2 * i + 2], points[2 * i + 3]);
}

void fill_ellipse(nint x, nint y, nint w, nint h, nint colour) {
    apply_colour(colour);
    const nint ry = (h + 1) >> 1;
    const nint rx = w >> 1;
    // k is an angle in sine-table steps (64 a quarter turn). It only grows from row to row and
    // stays at most 128, because t > 0 and sin 128 = 0.
    nint k = 64;
    for (nint i = 0; i < ry; i++) {
        // The row's height above the centre as a fraction of ry, scaled by 16384 like the table;
        // the product needs 32 bits (ry - i of 2 already makes 32768).
        const int32_t t = int32_t(ry - i) * 16384 / int32_t(ry);
        while (t < sine_table[k]) k++;
        // cos k (entry k + 64) runs from 0 to -16384 as k goes from 64 to 128, so the inset
        // runs from rx down to 0. The product is shifted on its own, arithmetic.
        const nint inset = ((sine_table[k + 64] * int32_t(rx)) >> 14) + rx;
        hline(x + inset, y + i, x + w - 1 - inset, -1);
        hline(x + inset, y + h - 1 - i, x + w - 1 - inset, -1);
    }
}
