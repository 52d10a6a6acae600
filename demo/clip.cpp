// clip.cpp -- clip_polygon: Sutherland-Hodgman against the view window, then to page coordinates
#include "demo/demo.h"

// Room for 40 points: the passes over the demo's outlines (at most five points in) never get
// near it.
static nint clip_work[80];

// The four boundaries, in pass order.
enum ClipEdge { CLIP_BOTTOM, CLIP_TOP, CLIP_RIGHT, CLIP_LEFT };

// Which side of the boundary a point lies on: -1 strictly inside, 0 on it, +1 strictly
// outside. A point on the boundary is kept and never makes a crossing.
static nint clip_side(ClipEdge edge, nint x, nint y, nint c, nint d) {
    nint v = 0;
    switch (edge) {
    case CLIP_BOTTOM:
        v = y - d;
        break;
    case CLIP_TOP:
        v = -d - y;
        break;
    case CLIP_RIGHT:
        v = x - c;
        break;
    case CLIP_LEFT:
        v = -c - x;
        break;
    }
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

// The free coordinate of the crossing point of the edge from the previous point (pu, pv) to
// (u, v) with the boundary v = bound: the product first, in 32 bits, then the truncating
// division.
static nint crossing(int32_t pu, int32_t u, int32_t pv, int32_t v, int32_t bound) {
    return nint(pu + (u - pu) * (bound - pv) / (v - pv));
}

// One pass over the closed polygon in[0..n_in) (values; last point repeats the first) into
// out. The last pass adds the offset (a, b). Returns the number of points emitted, before the
// closing copy of the first one, which is appended when anything was emitted.
static nint clip_pass(ClipEdge edge, const nint *in, nint n_in, nint *out, nint a, nint b, nint c,
                      nint d) {
    nint points = n_in / 2 - 1; // the closing point is not visited on its own
    nint ox = edge == CLIP_LEFT ? a : nint(0);
    nint oy = edge == CLIP_LEFT ? b : nint(0);
    nint emitted = 0;
    nint px = in[2 * (points - 1)];
    nint py = in[2 * (points - 1) + 1];
    for (nint i = 0; i < points; i++) {
        nint x = in[2 * i];
        nint y = in[2 * i + 1];
        nint side = clip_side(edge, x, y, c, d);
        nint prev_side = clip_side(edge, px, py, c, d);
        if (side * prev_side < 0) {
            // Crossing point, from the previous point.
            nint cx = 0, cy = 0;
            switch (edge) {
            case CLIP_BOTTOM:
                cx = crossing(px, x, py, y, d);
                cy = d;
                break;
            case CLIP_TOP:
                cx = crossing(px, x, py, y, -d);
                cy = -d;
                break;
            case CLIP_RIGHT:
                cx = c;
                cy = crossing(py, y, px, x, c);
                break;
            case CLIP_LEFT:
                cx = -c;
                cy = crossing(py, y, px, x, -c);
                break;
            }
            out[2 * emitted] = ox + cx;
            out[2 * emitted + 1] = oy + cy;
            emitted++;
        }
        if (side <= 0) {
            out[2 * emitted] = ox + x;
            out[2 * emitted + 1] = oy + y;
            emitted++;
        }
        px = x;
        py = y;
    }
    if (emitted > 0) {
        out[2 * emitted] = out[0];
        out[2 * emitted + 1] = out[1];
    }
    return emitted;
}

void clip_polygon(nint *count, nint *points, nint a, nint b, nint c, nint d) {
    if (*count < 4) { // not even one edge
        *count = 0;
        return;
    }
    // Passes 1 and 3 write the working buffer, 2 and 4 the caller's array. A pass 1..3 result
    // of fewer than 3 points (closing point included) ends with nothing left.
    nint n = clip_pass(CLIP_BOTTOM, points, *count, clip_work, a, b, c, d);
    if (n + 1 < 3) {
        *count = 0;
        return;
    }
    n = clip_pass(CLIP_TOP, clip_work, 2 * (n + 1), points, a, b, c, d);
    if (n + 1 < 3) {
        *count = 0;
        return;
    }
    n = clip_pass(CLIP_RIGHT, points, 2 * (n + 1), clip_work, a, b, c, d);
    if (n + 1 < 3) {
        *count = 0;
        return;
    }
    // The last pass's result stands even as a single point and its closing copy (a dot).
    n = clip_pass(CLIP_LEFT, clip_work, 2 * (n + 1), points, a, b, c, d);
    *count = n > 0 ? 2 * (n + 1) : nint(0);
}
