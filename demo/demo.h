// demo.h -- the maze walk: flow, world, perspective view and map view
//
// World geometry is in wall units (128 to a map cell), the player's position in fine units
// (16 to a wall unit). Screen figures follow SCREEN_W and SCREEN_H through the constants below.
#pragma once

#include <cstdint>

#include "kernel/kernel.h"

// ---------------------------------------------------------------------------------------------
// Screen geometry of both views (view.cpp, clip.cpp, map.cpp, flow.cpp)
// ---------------------------------------------------------------------------------------------

constexpr nint VIEW_CX = SCREEN_W / 2;     // centre column: turning reference, projection
constexpr nint VIEW_CY = SCREEN_H / 2;     // horizon row: speed reference
constexpr nint VIEW_MARGIN = 32;           // blank border around the view window
constexpr nint VIEW_HALF_W = VIEW_CX - 32; // view window half-width (clipper's c)
constexpr nint VIEW_HALF_H = VIEW_CY - 32; // view window half-height (clipper's d)
// The projection's two constants are 32-bit: every product they enter is a 32-bit intermediate.
constexpr int32_t VIEW_F = 2 * SCREEN_W / 5;    // focal length in pixels: 128 or 256
constexpr int32_t VIEW_WALL_HALF = 48 * VIEW_F; // half-height of a wall at depth 1: 6144 or 12288
constexpr nint VIEW_COLUMN_END = SCREEN_W - 31; // wall columns are drawn while < this
constexpr nint VIEW_ROW_END = SCREEN_H - 31;    // wall rows are drawn while < this
constexpr nint VIEW_NEAR = -8;                  // near plane: points are in front when z < -8

// ---------------------------------------------------------------------------------------------
// World (world.cpp)
// ---------------------------------------------------------------------------------------------

constexpr nint WALL_LISTS = 8;      // one per eighth of a turn of the heading
constexpr nint WALL_CAPACITY = 100; // entries per wall list, and floor marks
constexpr int32_t CELL_FINE = 2048; // fine units per map cell
constexpr nint CELL_WALL = 128;     // wall units per map cell

// 8 x 8 cells, row-major by y; a space is open floor, anything else is wall. No terminator.
extern const char maze_map[64];

// Directed wall segments (first end point on the right as seen from the open side), list k
// for headings 32k..32k+31, each list in far-to-near order for its octant.
// In wall units (at most 8 * CELL_WALL): native integers, which keeps the 16-bit builds' lists
// at half the size.
extern int32_t wall_count[WALL_LISTS];
extern nint wall_x1[WALL_LISTS][WALL_CAPACITY];
extern nint wall_y1[WALL_LISTS][WALL_CAPACITY];
extern nint wall_x2[WALL_LISTS][WALL_CAPACITY];
extern nint wall_y2[WALL_LISTS][WALL_CAPACITY];

// Floor marks: short segments beside the walls of list 0, drawn on the floor and ceiling.
extern int32_t mark_count;
extern nint mark_x1[WALL_CAPACITY];
extern nint mark_y1[WALL_CAPACITY];
extern nint mark_x2[WALL_CAPACITY];
extern nint mark_y2[WALL_CAPACITY];

extern int32_t player_x; // fine units
extern int32_t player_y;
extern uint8_t heading;   // 256 steps per turn: 0 east, 64 north, 128 west, 192 south
extern int32_t map_scale; // right shift of the map view, 0..7

// Clears the picture reference (without freeing), empties all lists, map scale 2, and puts
// the player at the centre of cell (1, 1) facing north.
void reset_world();
// Appends the wall (x1, y1)-(x2, y2), given in cell corners, to list `list` scaled to wall
// units; for list 0 also appends its floor mark. Full lists take nothing.
void add_wall(nint list, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Fills all eight lists from maze_map.
void build_walls();

// Map cell of a coordinate in fine units: (v >> 4) / 128, truncating toward zero.
inline int32_t map_cell(int32_t v) {
    return (v >> 4) / 128;
}
// 1 when the map cell holding fine-unit point (x, y) is open floor.
inline bool map_open(int32_t x, int32_t y) {
    return maze_map[map_cell(y) * 8 + map_cell(x)] == ' ';
}

// ---------------------------------------------------------------------------------------------
// Flow (flow.cpp)
// ---------------------------------------------------------------------------------------------

// The colour of the demo's texts, boxes, outlines, floor marks and map: 255 in the textured
// build (picture_walk.cpp), 15 in the flat-wall build (flat_walls.cpp).
extern const nint demo_ink;

// The whole run, called by the presentation layer's entry point. Returns 0. The textured build
// loads a picture first; the flat-wall build reads no file and ignores its arguments.
int demo_main(int argc, char **argv);
// Frees what the demo may still hold: the picture and the GIF decoder's buffers. Every entry
// point calls it once the window is gone, since a window closed at a presentation never
// returns to the demo's own free (nor to gif_load, which holds its buffers while presenting).
void demo_release();
// The textured build's picture, for the exit status of the desktop programs: the name
// demo_main chose (a word too long for it leaves it empty) and how its loading went. A window
// closed during the load leaves PICTURE_LOADING.
constexpr nint PICTURE_UNTRIED = 0;
constexpr nint PICTURE_LOADING = 1;
constexpr nint PICTURE_LOADED = 2;
constexpr nint PICTURE_FAILED = 3;
extern nint demo_picture_state;
extern const char *const demo_picture_name;
// Draws the title page and waits for a mouse-button change (left in the queue).
void title_screen();
// Title, walls, then one frame per pass until the right button is pressed. Returns 2.
nint play_loop();

// The frame's pose update from the pointer: turn by the column, then step by the row with
// the y-then-x-then-joint collision against the maze map.
void steer(nint pointer_x, nint pointer_y);
// Halves dx and dy against the map (y first, then x, each probed 256 fine units beyond the
// step), then moves the player when the joint step lands in an open cell.
void move_player(int32_t dx, int32_t dy);

// ---------------------------------------------------------------------------------------------
// Perspective view (view.cpp)
// ---------------------------------------------------------------------------------------------

// Screen corners and view-space data of one visible wall; see wall_span.
enum WallRecord {
    WR_XR,
    WR_BOTTOM1,
    WR_XL,
    WR_BOTTOM2,
    WR_XL_AGAIN,
    WR_TOP2,
    WR_XR_AGAIN,
    WR_TOP1,
    WR_X1,
    WR_D1,
    WR_X2,
    WR_D2,
    WR_X3,
    WR_D3,
    WALL_RECORD_SIZE
};
extern int32_t wall_record[WALL_RECORD_SIZE]; // the record wall_span built last

// One frame of the first-person view into the draw page, then swap_pages.
void draw_view();
// draw_view without the presentation: the view window, floor marks and walls.
void render_view();
// Walls drawn nearest first: the heading's list taken from its end, each wall drawing in each
// column only the rows no wall drawn before it covers, so that every pixel is written once.
// The pixels are those of the list's own order (far to near, each wall over the ones before
// it), since a row a later wall of the list covers is never drawn by an earlier one. Set by
// the build's texel file: true in the flat-address builds (wall_texels_columns.cpp).
extern const bool walls_front_to_back;
// While set (render_view's nearest-first walls), the wall columns draw only rows outside
// [wall_cover_top[i], wall_cover_bottom[i]) of column i, empty where top >= bottom, and widen
// that interval by what they draw. Every wall's rows meet the horizon, so what a column's walls
// cover is one interval; a wall whose rows neither meet nor touch it sets wall_cover_broken,
// and render_view draws that frame again far to near.
extern bool wall_cover_active;
extern bool wall_cover_broken;
extern int16_t wall_cover_top[SCREEN_W];
extern int16_t wall_cover_bottom[SCREEN_W];
// A point (X, Y) in wall units seen from (px, py) with s = sin heading, k = cos heading:
// x to the viewer's right, z along the view direction (negative in front).
void to_view(int32_t X, int32_t Y, int32_t px, int32_t py, int32_t s, int32_t k, nint *x, nint *z);
// One wall in view space (first end (x1, z1) on the viewer's right): cut at the near plane
// and drawn with wall_span when the player stands on its open side.
void view_wall(nint x1, nint z1, nint x2, nint z2);
// (x1, z1), (x2, z2): the visible end points (z <= -8), first on the right; (x3, z3): the end
// removed at the near plane, or (x2, z2) again. The textured build makes wall_record and draws
// the columns; the flat-wall build draws draw_flat_wall(x1, z1, x2, z2).
void wall_span(nint x1, nint z1, nint x2, nint z2, nint x3, nint z3);
// Draws a wall's textured columns from its record with the a x b picture `pixels`, a picture of
// at most 65536 pixels whose texels are addressed by 16-bit offsets in its first segment.
void draw_wall_columns(const int32_t *record, FarPtr pixels, int32_t a, int32_t b);
// The same texels for a picture of any size, addressed across segments (with flat addressing
// the same routine as draw_wall_columns).
void draw_wall_columns_large(const int32_t *record, HugePtr pixels, int32_t a, int32_t b);
// The same texels from a column-major copy of the a x b picture (column x's b texels from
// x * b, top first), for the flat-address builds: the same pixels, read down adjacent bytes.
void draw_wall_columns_by_column(const int32_t *record, const uint8_t *columns, int32_t a,
                                 int32_t b);
// Draws a wall's columns from its record with the current picture (picture_*), through the
// build's texel form: row-major through block addresses in the segmented builds
// (wall_texels_rows.cpp), the picture's column-major copy in the flat ones
// (wall_texels_columns.cpp).
void draw_picture_wall(const int32_t *record);
// The picture's pixel block as a block address; mapped again whenever the block changes
// (segmented builds).
HugePtr picture_address();
// A floor segment in demo_ink and its mirror image on the ceiling (both z <= -8).
void draw_floor_mark(nint x1, nint z1, nint x2, nint z2);
// A wall as a quad filled with colour 0 and outlined in demo_ink (both z <= -8).
void draw_flat_wall(nint x1, nint z1, nint x2, nint z2);

// ---------------------------------------------------------------------------------------------
// Clipper and map view (clip.cpp, map.cpp)
// ---------------------------------------------------------------------------------------------

// The demo's outline arrays: room for 10 points, enough for any clipped convex quadrilateral.
constexpr nint OUTLINE_VALUES = 20;

// Clips the closed polygon `points` (*count values, relative to the window centre) to
// -c <= x <= c, -d <= y <= d, moves it by (a, b) and closes it again; *count becomes the
// result's number of values, 0 when nothing is left.
void clip_polygon(nint *count, nint *points, nint a, nint b, nint c, nint d);
// The segment (x1, y1)-(x2, y2), relative to the window centre, clipped and drawn in the
// current colour.
void map_segment(nint x1, nint y1, nint x2, nint y2);
// One frame of the top-down map into the draw page, then swap_pages.
void draw_map();
// draw_map without the presentation.
void render_map();
