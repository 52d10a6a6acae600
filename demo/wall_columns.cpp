// wall_columns.cpp -- the textured columns of one wall record, drawn straight into page memory
//
// The one demo routine that writes page bytes itself: every other drawing goes through the
// kernel's primitives.
#include <cassert>
#include <climits>
#include <cstddef>
#include <cstdlib>

#include "demo/demo.h"
#include "kernel/page_memory.h"

// The column arithmetic is 32-bit. A product that can leave the int32 range is formed in
// 64 bits and truncated to its low 32 bits, which is what 32-bit arithmetic gives.
static inline int32_t wrap32(int64_t v) {
    return int32_t(uint32_t(uint64_t(v)));
}
// A 32-bit quotient of a 32-bit numerator (wrapped as above), truncating toward zero; the one
// quotient that leaves the range (-2^31 / -1) wraps as well.
static inline int32_t quot32(int64_t numerator, int32_t divisor) {
    return wrap32(int64_t(wrap32(numerator)) / divisor);
}
// The same for a numerator already in 32 bits, with a 32-bit division (the per-column one).
static inline int32_t div32(int32_t numerator, int32_t divisor) {
    if (numerator == INT32_MIN && divisor == -1) return INT32_MIN;
    return numerator / divisor;
}

// Texels are read through one of two address forms (config/config.h): Texels = FarPtr forms
// every texel address as a 16-bit offset inside the picture's first segment, Texels = HugePtr
// forms the full offset row * a + column and splits it into segment and offset. In a flat
// address space both are byte pointers and the two routines are one.
//
// ByColumn reads a column-major copy of the picture instead (column x's b texels from x * b,
// top first): a column's texels are then adjacent bytes, so walking down a wall column reads
// one cache line per 64 texels instead of one per texel, with no multiply by the width.
template <bool ByColumn> static inline int32_t texel_row_step(int32_t a) {
    return ByColumn ? 1 : a;
}

// One column ready to draw: screen column i, rows j..je-1, the 16.16 picture row G (F per
// screen row) and the picture column's first texel.
template <typename Texels> struct ColumnRun {
    int32_t i, j, je;
    uint32_t G, F;
    Texels src;
};

// Rows j..end-1 of one column: per pixel one add, one shift-and-multiply for the picture
// row, one byte copy and one step down the page.
template <bool ByColumn, typename Texels>
static inline void run_rows(ColumnRun<Texels> &c, int32_t end, int32_t a, far_offset step,
                            FarPtr page) {
    const int32_t s = texel_row_step<ByColumn>(a);
    FarPtr dst = page + row_offset(c.j) + c.i;
    uint32_t G = c.G;
    for (int32_t j = c.j; j < end; j++) {
        *dst = c.src[int32_t(G >> 16) * s];
        G += c.F;
        dst += step;
    }
    c.G = G;
    c.j = end > c.j ? end : c.j;
}

// Two neighbouring columns (q.i = p.i + 1). Their shared rows are drawn together, so that
// each page row's cache line is visited once for both; the result is the same as drawing
// them one after the other.
template <bool ByColumn, typename Texels>
static void run_pair(ColumnRun<Texels> &p, ColumnRun<Texels> &q, int32_t a, far_offset step,
                     FarPtr page) {
    const int32_t s = texel_row_step<ByColumn>(a);
    const int32_t from = p.j > q.j ? p.j : q.j;
    const int32_t to = p.je < q.je ? p.je : q.je;
    if (from < to) {
        run_rows<ByColumn>(p, from, a, step, page);
        run_rows<ByColumn>(q, from, a, step, page);
        // The loop ends on the destination address rather than on a row count: one counter
        // less per row.
        FarPtr dst = page + row_offset(from) + p.i;
        const FarPtr stop = page + row_offset(to) + p.i;
        uint32_t G = p.G, H = q.G;
        do {
            dst[0] = p.src[int32_t(G >> 16) * s];
            dst[1] = q.src[int32_t(H >> 16) * s];
            G += p.F;
            H += q.F;
            dst += step;
        } while (dst != stop);
        p.G = G;
        q.G = H;
        p.j = q.j = to;
    }
    run_rows<ByColumn>(p, p.je, a, step, page);
    run_rows<ByColumn>(q, q.je, a, step, page);
}

// The columns of one wall.
template <bool ByColumn, typename Texels>
static void wall_columns(const int32_t *r, Texels pixels, int32_t a, int32_t b) {
    const int32_t xr = r[WR_XR];
    const int32_t xl = r[WR_XL];
    // The back-face test keeps xr >= xl; an equal pair has no columns, and a reversed pair
    // would divide by zero below.
    if (xr <= xl) return;
    // A picture of no pixels has no texels to show.
    if (pixels == nullptr || a <= 0 || b <= 0) return;
    const int32_t x1 = r[WR_X1], d1 = r[WR_D1];
    const int32_t x2 = r[WR_X2], d2 = r[WR_D2];
    const int32_t x3 = r[WR_X3], d3 = r[WR_D3];

    // The visible share: v picture columns starting o columns in. Of a wall cut at the near
    // plane only the fraction left in front is shown, measured by the depths or by the x
    // values, whichever differ more.
    int32_t v, o;
    if (d3 == d2 && x3 == x2) {
        v = a;
        o = 0;
    } else if (d2 == -VIEW_NEAR) { // the second (left) end was cut: skip the picture's left part
        if (d1 - d3 > std::abs(x3 - x1))
            v = quot32(int64_t(d2 - d1) * a, d3 - d1);
        else
            v = quot32(int64_t(x2 - x1) * a, x3 - x1);
        o = a - v;
    } else { // the first (right) end was cut
        if (d2 - d3 > std::abs(x3 - x2))
            v = quot32(int64_t(d1 - d2) * a, d3 - d2);
        else
            v = quot32(int64_t(x1 - x2) * a, x3 - x2);
        o = 0;
    }
    if (v <= 0) return;

    // Picture column per screen column: affine for a wall parallel to the screen (B is the
    // 16.16 step), otherwise the exact perspective quotient c = (i - xl) * w / den(i).
    const bool affine = d1 == d2;
    uint32_t B = 0; // 16.16 picture columns per screen column
    int32_t w = 0, l = 0;
    if (affine) {
        B = uint32_t(quot32(int64_t(v) * 65536, xr - xl + 1));
    } else {
        w = quot32(int64_t(-d2) * v * 256, d1 - d2);
        l = quot32(int64_t(x1 - x2) * (VIEW_F * 256), d1 - d2);
    }

    // Bottom and top edges, 16.16 from the left end, started half a row in (+32768). The
    // accumulators wrap like 32-bit registers (uint32) so that no record can overflow them.
    const int32_t span = xr - xl;
    const int32_t fb = quot32(int64_t(r[WR_BOTTOM1] - r[WR_BOTTOM2]) * 65536, span);
    const int32_t ft = quot32(int64_t(r[WR_TOP1] - r[WR_TOP2]) * 65536, span);
    uint32_t E = uint32_t(wrap32(int64_t(r[WR_BOTTOM2]) * 65536 + 32768));
    uint32_t T = uint32_t(wrap32(int64_t(r[WR_TOP2]) * 65536 + 32768));
    uint32_t C = 0;
    int32_t i = xl;
    if (xl < VIEW_MARGIN) { // start at the window's left edge as if the hidden columns ran
        const int64_t n = VIEW_MARGIN - xl;
        E += uint32_t(wrap32(n * fb));
        T += uint32_t(wrap32(n * ft));
        C = uint32_t(wrap32(n * int64_t(int32_t(B))));
        i = VIEW_MARGIN;
    }
    // The right end's own column is left to the wall that continues from it.
    const int32_t end = xr < VIEW_COLUMN_END ? xr : int32_t(VIEW_COLUMN_END);
    const far_offset step = row_step();
    const FarPtr page = draw_page;
    const bool tall = uint32_t(b) > 65535; // b << 16 needs more than 32 bits

    // Columns are set up one at a time and drawn in neighbouring pairs.
    ColumnRun<Texels> pending{};
    bool have_pending = false;
    const bool covering = wall_cover_active;
    for (; i < end; i++, E += uint32_t(fb), T += uint32_t(ft)) {
        int32_t c = 0;
        if (affine) { // the accumulator advances over every column, drawn or not
            c = int32_t(C) >> 16;
            C += B;
        }
        const int32_t bottom = int32_t(E) >> 16;
        const int32_t top = int32_t(T) >> 16;
        const int32_t je = bottom < VIEW_ROW_END ? bottom : int32_t(VIEW_ROW_END);
        const int32_t j = top < VIEW_MARGIN ? int32_t(VIEW_MARGIN) : top;
        if (j >= je) continue;
        // Nearest first: the rows above and below what the walls drawn before cover here,
        // [j, upper_end) and [lower_from, je); a column they cover wholly costs no division.
        int32_t upper_end = je, lower_from = je;
        if (covering) {
            const int32_t ct = wall_cover_top[i], cb = wall_cover_bottom[i];
            if (ct < cb) {
                if (je < ct || j > cb) { // a second interval: the frame is drawn again
                    wall_cover_broken = true;
                    continue;
                }
                if (j >= ct && je <= cb) continue;
                upper_end = je < ct ? je : ct;
                lower_from = j > cb ? j : cb;
            }
        }
        if (!affine) {
            const int32_t den = (i - int32_t(VIEW_CX)) * 256 - l;
            if (den == 0) // a wall seen edge-on: no column here, the edges still advance
                continue;
            c = div32(wrap32(int64_t(i - xl) * w), den);
        }
        // Rounding at grazing angles can push c past the visible share; keep the read inside
        // the share, then inside the picture's row.
        if (c < 0) c = 0;
        if (c > v - 1) c = v - 1;
        int32_t col = o + c;
        if (col < 0) col = 0;
        if (col > a - 1) col = a - 1;

        // Wall height at this column. top < bottom here, and the edges of any record a view
        // can make stay far inside the int32 range, so the difference is positive.
        const int32_t rows = ((int32_t(E - T)) >> 16) + 1;
        assert(rows > 0);
        // F: 16.16 picture rows per screen row. b * 65536 can pass 2^31 for a tall picture,
        // so F and G are unsigned: G stays below b * 65536 < 2^32 down to the last row.
        const uint32_t F = tall ? uint32_t((uint64_t(uint32_t(b)) << 16) / uint32_t(rows))
                                : (uint32_t(b) << 16) / uint32_t(rows);
        // G at row j: the rows above the window are stepped over, (j - top) * F at once.
        const uint32_t G = uint32_t(j - top) * F;
        Texels first;
        if constexpr (ByColumn)
            first = pixels + size_t(col) * size_t(b);
        else
            first = pixels + col;
        if (covering) {
            const int32_t ct = wall_cover_top[i], cb = wall_cover_bottom[i];
            const bool empty = ct >= cb;
            wall_cover_top[i] = int16_t(empty || j < ct ? j : ct);
            wall_cover_bottom[i] = int16_t(empty || je > cb ? je : cb);
            if (upper_end < je) { // covered rows in the middle: the two ends, one by one
                ColumnRun<Texels> above{i, j, upper_end, G, F, first};
                run_rows<ByColumn>(above, upper_end, a, step, page);
                if (lower_from < je) {
                    ColumnRun<Texels> below{i, lower_from, je, G + uint32_t(lower_from - j) * F,
                                            F, first};
                    run_rows<ByColumn>(below, je, a, step, page);
                }
                continue;
            }
        }
        ColumnRun<Texels> run{i, j, je, G, F, first};
        if (!have_pending) {
            pending = run;
            have_pending = true;
        } else if (pending.i + 1 == i) {
            run_pair<ByColumn>(pending, run, a, step, page);
            have_pending = false;
        } else {
            run_rows<ByColumn>(pending, pending.je, a, step, page);
            pending = run;
        }
    }
    if (have_pending) run_rows<ByColumn>(pending, pending.je, a, step, page);
}

void draw_wall_columns(const int32_t *record, FarPtr pixels, int32_t a, int32_t b) {
    wall_columns<false>(record, pixels, a, b);
}

void draw_wall_columns_large(const int32_t *record, HugePtr pixels, int32_t a, int32_t b) {
    wall_columns<false>(record, pixels, a, b);
}

void draw_wall_columns_by_column(const int32_t *record, const uint8_t *columns, int32_t a,
                                 int32_t b) {
    wall_columns<true>(record, columns, a, b);
}
