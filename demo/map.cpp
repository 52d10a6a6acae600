// map.cpp -- the top-down map view: list 0's walls turned with the player around a marker
#include "demo/demo.h"

void map_segment(nint x1, nint y1, nint x2, nint y2) {
    nint outline[OUTLINE_VALUES] = {x1, y1, x2, y2, x1, y1};
    nint count = 6;
    clip_polygon(&count, outline, VIEW_CX, VIEW_CY, VIEW_HALF_W, VIEW_HALF_H);
    draw_polyline(count / 2, outline, -1);
}

void render_map() {
    clear_page();
    set_colour(demo_ink);
    int32_t px = player_x >> 4; // fine units to wall units
    int32_t py = player_y >> 4;
    // The marker: an arrow-head with its tip on the window centre.
    map_segment(0, 0, -3, 3);
    map_segment(0, 0, 3, 3);
    int32_t s = sine_table[heading];
    int32_t k = sine_table[heading + 64];
    for (nint i = 0; i < wall_count[0]; i++) {
        // Scale first, then rotate into view space; each sine product is shifted on its own.
        int32_t dx1 = (wall_x1[0][i] - px) >> map_scale;
        int32_t dy1 = (wall_y1[0][i] - py) >> map_scale;
        int32_t dx2 = (wall_x2[0][i] - px) >> map_scale;
        int32_t dy2 = (wall_y2[0][i] - py) >> map_scale;
        nint x1 = ((s * dx1) >> 14) + ((k * dy1) >> 14);
        nint y1 = ((s * dy1) >> 14) - ((k * dx1) >> 14);
        nint x2 = ((s * dx2) >> 14) + ((k * dy2) >> 14);
        nint y2 = ((s * dy2) >> 14) - ((k * dx2) >> 14);
        map_segment(x1, y1, x2, y2);
    }
}

void draw_map() {
    render_map();
    swap_pages();
}
