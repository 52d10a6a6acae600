// plain_view.h -- a plain drawer of a wall record's textured columns, written from the rules
//
// It shares no code with the demo's column routine, so that the view's tests and bench-view
// can check what that routine draws, byte for byte. Beside it, the pose's walls in the order of
// their list, for the frames those checks build wall by wall.
#pragma once

#include <cstdint>
#include <vector>

#include "config/config.h"

// Draws the columns of the wall record r (the view's WR_* layout) with the picture of a x b
// texels into the draw page, column by column in closed form: edges E0 + n * fb, picture row
// ((j - top) * F) >> 16, with 64-bit arithmetic and the one 32-bit product of the perspective
// column.
void plain_columns(const int32_t *r, const uint8_t *pixels, int32_t a, int32_t b);

// A wall of the player's heading's list in view space: to_view's x and z of its two ends.
struct PlainWall {
    nint x1, z1, x2, z2;
};
// The walls of the list for the player's pose (player_x, player_y, heading) in the list's own
// order, far to near, whichever order the view itself draws them in.
std::vector<PlainWall> plain_walls();
