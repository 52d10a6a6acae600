// walk.cpp -- the fixed walk of the view benchmarks (see walk.h)
#include "bench/view/walk.h"

#include <cstddef>

#include "demo/demo.h"
#include "image/image.h"

// 1 when the floor `distance` fine units ahead of the player is open (inside the maze).
static bool open_ahead(int32_t distance) {
    const int32_t x = player_x + int32_t(int64_t(sine_table[heading + 64]) * distance >> 14);
    const int32_t y = player_y - int32_t(int64_t(sine_table[heading]) * distance >> 14);
    return x >= 0 && y >= 0 && x < 8 * CELL_FINE && y < 8 * CELL_FINE && map_open(x, y);
}

// The wander: walk forward at a speed that varies; when the floor half a cell ahead is wall
// (or a step was refused), turn one way or the other until a cell ahead is open, and a little
// further. A fixed generator keeps it the same in every run.
std::vector<BenchPose> bench_walk() {
    screen_init();
    reset_world();
    build_walls();
    set_double_buffer();
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 16) % n;
    };
    std::vector<BenchPose> walk;
    int turning = 0;
    nint turn_column = VIEW_CX;
    for (int i = 0; i < BENCH_WALK_POSES; i++) {
        const int32_t x = player_x, y = player_y;
        if (turning > 0) {
            steer(turn_column, VIEW_CY - 10); // a quarter turn in 16 poses, creeping on
            if (open_ahead(CELL_FINE)) turning--;
        } else {
            steer(VIEW_CX + nint(next(81)) - 40, VIEW_CY - 40 - nint(next(40)));
            if (!open_ahead(CELL_FINE / 2) || (player_x == x && player_y == y)) {
                turning = 1 + int(next(8));
                turn_column = next(2) ? VIEW_CX + 150 : VIEW_CX - 150;
            }
        }
        walk.push_back({player_x, player_y, heading});
    }
    return walk;
}

std::vector<uint8_t> bench_pattern(int32_t a, int32_t b) {
    std::vector<uint8_t> p(size_t(a) * size_t(b));
    for (int32_t y = 0; y < b; y++)
        for (int32_t x = 0; x < a; x++)
            p[size_t(y) * size_t(a) + size_t(x)] = uint8_t(1 + (x * 7 + y * 13 + (x ^ y)) % 253);
    return p;
}

void bench_use_picture(std::vector<uint8_t> &p, int32_t a, int32_t b) {
    picture_pixels = p.data();
    picture_width = a;
    picture_height = b;
    picture_size = a * b;
}

void bench_set_pose(const BenchPose &p) {
    player_x = p.x;
    player_y = p.y;
    heading = p.h;
}
