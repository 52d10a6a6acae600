// view.cpp -- the perspective view: view-space transform, near-plane cut, wall records
//
// The textured columns of a wall record are drawn by wall_columns.cpp.
#include "demo/demo.h"
#include "image/image.h"

int32_t wall_record[WALL_RECORD_SIZE];

// View space of a wall-unit point: x to the viewer's right, z along the view direction
// (negative in front). Each sine product is shifted right by 14 on its own.
void to_view(int32_t X, int32_t Y, int32_t px, int32_t py, int32_t s, int32_t k, nint *x, nint *z) {
    int32_t dx = X - px;
    int32_t dy = Y - py;
    *x = ((s * dx) >> 14) + ((k * dy) >> 14);
    *z = ((s * dy) >> 14) - ((k * dx) >> 14);
}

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

void wall_span(nint x1, nint z1, nint x2, nint z2, nint x3, nint z3) {
    const int32_t d1 = -z1, d2 = -z2, d3 = -z3;
    int32_t *r = wall_record;
    r[WR_XR] = (x1 * VIEW_F) / d1 + VIEW_CX;
    r[WR_BOTTOM1] = VIEW_CY + VIEW_WALL_HALF / d1;
    r[WR_XL] = (x2 * VIEW_F) / d2 + VIEW_CX;
    r[WR_BOTTOM2] = VIEW_CY + VIEW_WALL_HALF / d2;
    r[WR_XL_AGAIN] = r[WR_XL];
    r[WR_TOP2] = VIEW_CY - VIEW_WALL_HALF / d2;
    r[WR_XR_AGAIN] = r[WR_XR];
    r[WR_TOP1] = VIEW_CY - VIEW_WALL_HALF / d1;
    r[WR_X1] = x1;
    r[WR_D1] = d1;
    r[WR_X2] = x2;
    r[WR_D2] = d2;
    r[WR_X3] = x3;
    r[WR_D3] = d3;
    const HugePtr pixels = picture_address();
    if (picture_size <= 65536)
        draw_wall_columns(r, far_part(pixels), picture_width, picture_height);
    else
        draw_wall_columns_large(r, pixels, picture_width, picture_height);
}

// Projects two view-space points (both z <= -8) to window-centre coordinates: x, then the
// floor row below the horizon.
static void project_pair(nint x1, nint z1, nint x2, nint z2, nint *out) {
    const nint d1 = -z1, d2 = -z2;
    out[0] = (x1 * VIEW_F) / d1;
    out[1] = VIEW_WALL_HALF / d1;
    out[2] = (x2 * VIEW_F) / d2;
    out[3] = VIEW_WALL_HALF / d2;
}

void draw_floor_mark(nint x1, nint z1, nint x2, nint z2) {
    nint p[4];
    project_pair(x1, z1, x2, z2, p);
    nint outline[OUTLINE_VALUES] = {p[0], p[1], p[2], p[3], p[0], p[1]};
    nint count = 6;
    clip_polygon(&count, outline, VIEW_CX, VIEW_CY, VIEW_HALF_W, VIEW_HALF_H);
    draw_polyline(count / 2, outline, 255);
    for (nint i = 1; i < count; i += 2) // mirror about the horizon onto the ceiling
        outline[i] = SCREEN_H - outline[i];
    draw_polyline(count / 2, outline, 255);
}

void draw_flat_wall(nint x1, nint z1, nint x2, nint z2) {
    nint p[4];
    project_pair(x1, z1, x2, z2, p);
    nint outline[OUTLINE_VALUES] = {p[0], p[1], p[2], p[3], p[2], -p[3], p[0], -p[1], p[0], p[1]};
    nint count = 10;
    clip_polygon(&count, outline, VIEW_CX, VIEW_CY, VIEW_HALF_W, VIEW_HALF_H);
    fill_polygon(count / 2, outline, 0);
    draw_polyline(count / 2, outline, 255);
}

void render_view() {
    fill_rect(VIEW_MARGIN, VIEW_MARGIN, SCREEN_W - 63, SCREEN_H - 63, 0);
    set_colour(255);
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
            nint xc = x1 + (VIEW_NEAR - z1) * (x2 - x1) / (z2 - z1);
            draw_floor_mark(x1, z1, xc, VIEW_NEAR);
        } else if (z2 < VIEW_NEAR) {
            nint xc = x2 + (VIEW_NEAR - z2) * (x1 - x2) / (z1 - z2);
            draw_floor_mark(xc, VIEW_NEAR, x2, z2);
        }
    }

    // Walls of the heading's list, far to near.
    const nint list = heading >> 5;
    for (nint n = 0; n < wall_count[list]; n++) {
        nint x1, z1, x2, z2;
        to_view(wall_x1[list][n], wall_y1[list][n], px, py, s, k, &x1, &z1);
        to_view(wall_x2[list][n], wall_y2[list][n], px, py, s, k, &x2, &z2);
        view_wall(x1, z1, x2, z2);
    }
}

void view_wall(nint x1, nint z1, nint x2, nint z2) {
    // xA * zB - xB * zA < 0 (A the first end after the cut, B the second) holds exactly when
    // the player stands on the wall's open side.
    if (z1 < VIEW_NEAR && z2 < VIEW_NEAR) {
        if ((z2 - z1) * x1 - (x2 - x1) * z1 < 0) wall_span(x1, z1, x2, z2, x2, z2);
    } else if (z1 < VIEW_NEAR) {
        nint xc = x1 + (VIEW_NEAR - z1) * (x2 - x1) / (z2 - z1);
        if ((VIEW_NEAR - z1) * x1 - (xc - x1) * z1 < 0) wall_span(x1, z1, xc, VIEW_NEAR, x2, z2);
    } else if (z2 < VIEW_NEAR) {
        nint xc = x2 + (VIEW_NEAR - z2) * (x1 - x2) / (z1 - z2);
        if ((z2 - VIEW_NEAR) * xc - (x2 - xc) * VIEW_NEAR < 0)
            wall_span(xc, VIEW_NEAR, x2, z2, x1, z1);
    }
}

void draw_view() {
    render_view();
    swap_pages();
}
