// view.cpp -- the perspective view: view-space transform, near-plane cut, floor marks, flat walls
//
// What a visible wall becomes (wall_span) is the build's: textured columns over the picture
// (picture_walk.cpp) or a flat quad (flat_walls.cpp).
#include <cstring>

#include "demo/demo.h"

// View space of a wall-unit point: x to the viewer's right, z along the view direction
// (negative in front). Each sine product is shifted right by 14 on its own.
void to_view(int32_t X, int32_t Y, int32_t px, int32_t py, int32_t s, int32_t k, nint *x, nint *z) {
    int32_t dx = X - px;
    int32_t dy = Y - py;
    *x = ((s * dx) >> 14) + ((k * dy) >> 14);
    *z = ((s * dy) >> 14) - ((k * dx) >> 14);
}

// The x where the segment from (xa, za), in front, to (xb, zb) meets the near plane z = -8:
// the product first, in 32 bits, then the truncating division.
static nint near_cut(int32_t xa, int32_t za, int32_t xb, int32_t zb) {
    const int32_t near = VIEW_NEAR;
    return nint(xa + (near - za) * (xb - xa) / (zb - za));
}

// (zB - zA) * xA - (xB - xA) * zA = xA * zB - xB * zA for the ends A and B of a wall, with
// 32-bit products.
static int32_t side_product(int32_t xa, int32_t za, int32_t xb, int32_t zb) {
    return (zb - za) * xa - (xb - xa) * za;
}

// Projects two view-space points (both z <= -8) to window-centre coordinates: x, then the
// floor row below the horizon. The products x * VIEW_F are 32-bit; the quotients fit 16 bits.
static void project_pair(nint x1, nint z1, nint x2, nint z2, nint *out) {
    const int32_t d1 = -z1, d2 = -z2;
    out[0] = (int32_t(x1) * VIEW_F) / d1;
    out[1] = VIEW_WALL_HALF / d1;
    out[2] = (int32_t(x2) * VIEW_F) / d2;
    out[3] = VIEW_WALL_HALF / d2;
}

void draw_floor_mark(nint x1, nint z1, nint x2, nint z2) {
    nint p[4];
    project_pair(x1, z1, x2, z2, p);
    nint outline[OUTLINE_VALUES] = {p[0], p[1], p[2], p[3], p[0], p[1]};
    nint count = 6;
    clip_polygon(&count, outline, VIEW_CX, VIEW_CY, VIEW_HALF_W, VIEW_HALF_H);
    draw_polyline(count / 2, outline, demo_ink);
    for (nint i = 1; i < count; i += 2) // mirror about the horizon onto the ceiling
        outline[i] = SCREEN_H - outline[i];
    draw_polyline(count / 2, outline, demo_ink);
}

void draw_flat_wall(nint x1, nint z1, nint x2, nint z2) {
    nint p[4];
    project_pair(x1, z1, x2, z2, p);
    // The top edge mirrors the bottom one about the horizon.
    const nint top1 = nint(-p[1]), top2 = nint(-p[3]);
    nint outline[OUTLINE_VALUES] = {p[0], p[1], p[2], p[3], p[2], top2, p[0], top1, p[0], p[1]};
    nint count = 10;
    clip_polygon(&count, outline, VIEW_CX, VIEW_CY, VIEW_HALF_W, VIEW_HALF_H);
    fill_polygon(count / 2, outline, 0);
    draw_polyline(count / 2, outline, demo_ink);
}

bool wall_cover_active = false;
bool wall_cover_broken = false;
int16_t wall_cover_top[SCREEN_W];
int16_t wall_cover_bottom[SCREEN_W];

// The view window, floor marks and walls, the walls far to near in list order or nearest
// first.
static void render_frame(bool nearest_first) {
    fill_rect(VIEW_MARGIN, VIEW_MARGIN, SCREEN_W - 63, SCREEN_H - 63, 0);
    set_colour(demo_ink);
    const int32_t px = player_x >> 4; // fine units to wall units
    const int32_t py = player_y >> 4;
    const int32_t s = sine_table[heading];
    const int32_t k = sine_table[heading + 64];

    // Floor marks, whatever the heading, cut at the near plane, with no back-face test.
    for (nint m = 0; m < mark_count; m++) {
        nint x1, z1, x2, z2;
        to_view(mark_x1[m], mark_y1[m], px, py, s, k, &x1, &z1);
        to_view(mark_x2[m], mark_y2[m], px, py, s, k, &x2, &z2);
        if (z1 < VIEW_NEAR && z2 < VIEW_NEAR) {
            draw_floor_mark(x1, z1, x2, z2);
        } else if (z1 < VIEW_NEAR) {
            draw_floor_mark(x1, z1, near_cut(x1, z1, x2, z2), VIEW_NEAR);
        } else if (z2 < VIEW_NEAR) {
            draw_floor_mark(near_cut(x2, z2, x1, z1), VIEW_NEAR, x2, z2);
        }
    }

    // Walls of the heading's list, far to near, or from the list's end with the covered rows.
    const nint list = heading >> 5;
    const nint count = nint(wall_count[list]);
    if (nearest_first) {
        std::memset(wall_cover_top, 0, sizeof wall_cover_top);
        std::memset(wall_cover_bottom, 0, sizeof wall_cover_bottom);
        wall_cover_broken = false;
        wall_cover_active = true;
    }
    for (nint m = 0; m < count; m++) {
        const nint n = nearest_first ? nint(count - 1 - m) : m;
        nint x1, z1, x2, z2;
        to_view(wall_x1[list][n], wall_y1[list][n], px, py, s, k, &x1, &z1);
        to_view(wall_x2[list][n], wall_y2[list][n], px, py, s, k, &x2, &z2);
        view_wall(x1, z1, x2, z2);
    }
    wall_cover_active = false;
}

void render_view() {
    if (walls_front_to_back) {
        render_frame(true);
        if (!wall_cover_broken) return;
    }
    render_frame(false);
}

void view_wall(nint x1, nint z1, nint x2, nint z2) {
    // xA * zB - xB * zA < 0 (A the first end after the cut, B the second) holds exactly when
    // the player stands on the wall's open side.
    if (z1 < VIEW_NEAR && z2 < VIEW_NEAR) {
        if (side_product(x1, z1, x2, z2) < 0) wall_span(x1, z1, x2, z2, x2, z2);
    } else if (z1 < VIEW_NEAR) {
        const nint xc = near_cut(x1, z1, x2, z2);
        if (side_product(x1, z1, xc, VIEW_NEAR) < 0) wall_span(x1, z1, xc, VIEW_NEAR, x2, z2);
    } else if (z2 < VIEW_NEAR) {
        const nint xc = near_cut(x2, z2, x1, z1);
        if (side_product(xc, VIEW_NEAR, x2, z2) < 0) wall_span(xc, VIEW_NEAR, x2, z2, x1, z1);
    }
}

void draw_view() {
    render_view();
    swap_pages();
}
