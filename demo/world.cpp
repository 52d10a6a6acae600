// world.cpp -- the maze map, the eight pre-ordered wall lists, the floor marks, the pose
#include "demo/demo.h"
#include "image/image.h"

// Row 0 first; the border is closed, which collision relies on.
const char maze_map[64] = {
    '#', '#', '#', '#', '#', '#', '#', '#', //
    '#', ' ', ' ', ' ', ' ', '#', ' ', '#', //
    '#', ' ', '#', '#', ' ', '#', ' ', '#', //
    '#', ' ', ' ', '#', ' ', ' ', ' ', '#', //
    '#', '#', ' ', '#', '#', '#', ' ', '#', //
    '#', ' ', ' ', ' ', ' ', '#', ' ', '#', //
    '#', ' ', ' ', ' ', ' ', ' ', ' ', '#', //
    '#', '#', '#', '#', '#', '#', '#', '#', //
};

int32_t wall_count[WALL_LISTS];
nint wall_x1[WALL_LISTS][WALL_CAPACITY];
nint wall_y1[WALL_LISTS][WALL_CAPACITY];
nint wall_x2[WALL_LISTS][WALL_CAPACITY];
nint wall_y2[WALL_LISTS][WALL_CAPACITY];

int32_t mark_count;
nint mark_x1[WALL_CAPACITY];
nint mark_y1[WALL_CAPACITY];
nint mark_x2[WALL_CAPACITY];
nint mark_y2[WALL_CAPACITY];

int32_t player_x;
int32_t player_y;
uint8_t heading;
int32_t map_scale;

void reset_world() {
    picture_pixels = nullptr; // the demo frees a held picture itself; this only forgets it
    picture_changed();        // (what was made from it is the helpers' own, and let go)
    picture_width = 0;
    picture_height = 0;
    picture_size = 0;
    for (nint k = 0; k < WALL_LISTS; k++) wall_count[k] = 0;
    mark_count = 0;
    map_scale = 2;
    player_x = 3072; // centre of cell (1, 1)
    player_y = 3072;
    heading = 64; // north
}

// The floor mark of wall A-B: its middle third, moved a quarter of that piece's length
// towards the wall's open side. Every division truncates toward zero.
static void add_floor_mark(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
    if (mark_count >= WALL_CAPACITY) return;
    int32_t t = (bx - ax) / 3;
    ax += t;
    bx -= t;
    t = (by - ay) / 3;
    ay += t;
    by -= t;
    int32_t q = (by - ay) / 4;
    ax += q;
    bx += q;
    q = (bx - ax) / 4;
    ay -= q;
    by -= q;
    mark_x1[mark_count] = ax;
    mark_y1[mark_count] = ay;
    mark_x2[mark_count] = bx;
    mark_y2[mark_count] = by;
    mark_count++;
}

void add_wall(nint list, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    x1 *= CELL_WALL;
    y1 *= CELL_WALL;
    x2 *= CELL_WALL;
    y2 *= CELL_WALL;
    int32_t &n = wall_count[list];
    if (n < WALL_CAPACITY) {
        wall_x1[list][n] = x1;
        wall_y1[list][n] = y1;
        wall_x2[list][n] = x2;
        wall_y2[list][n] = y2;
        n++;
    }
    // The floor marks fill on their own, whether or not the wall found room.
    if (list == 0) add_floor_mark(x1, y1, x2, y2);
}

static bool cell_open(nint cx, nint cy) {
    return maze_map[cy * 8 + cx] == ' ';
}

// The walls around one open cell, north, south, west, east, each directed so that its first
// corner is on the right of a viewer inside the cell.
static void add_cell_walls(nint list, nint cx, nint cy) {
    if (!cell_open(cx, cy)) return;
    if (!cell_open(cx, cy - 1)) add_wall(list, cx + 1, cy, cx, cy);
    if (!cell_open(cx, cy + 1)) add_wall(list, cx, cy + 1, cx + 1, cy + 1);
    if (!cell_open(cx - 1, cy)) add_wall(list, cx, cy, cx, cy + 1);
    if (!cell_open(cx + 1, cy)) add_wall(list, cx + 1, cy + 1, cx + 1, cy);
}

// Visiting order per list: the outer loop runs along the axis nearer the octant's view
// direction, both loops start on the side away from the viewer, so each list is far to near.
// x_outer: the outer loop runs over cx; up: the loop counts 1..6, else 6..1.
struct VisitOrder {
    bool x_outer;
    bool outer_up;
    bool inner_up;
};
static const VisitOrder visit_order[WALL_LISTS] = {
    {true, false, true},   // 0: cx 6..1, cy 1..6
    {false, true, false},  // 1: cy 1..6, cx 6..1
    {false, true, true},   // 2: cy 1..6, cx 1..6
    {true, true, true},    // 3: cx 1..6, cy 1..6
    {true, true, false},   // 4: cx 1..6, cy 6..1
    {false, false, true},  // 5: cy 6..1, cx 1..6
    {false, false, false}, // 6: cy 6..1, cx 6..1
    {true, false, false},  // 7: cx 6..1, cy 6..1
};

void build_walls() {
    for (nint k = 0; k < WALL_LISTS; k++) {
        const VisitOrder &o = visit_order[k];
        for (nint m = 0; m < 6; m++) {
            nint outer = o.outer_up ? 1 + m : 6 - m;
            for (nint n = 0; n < 6; n++) {
                nint inner = o.inner_up ? 1 + n : 6 - n;
                if (o.x_outer)
                    add_cell_walls(k, outer, inner);
                else
                    add_cell_walls(k, inner, outer);
            }
        }
    }
}
