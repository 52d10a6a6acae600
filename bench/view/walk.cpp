// walk.cpp -- the fixed walk of the view benchmarks (see walk.h)
#include "bench/view/walk.h"

#include <cstddef>

#include "demo/demo.h"
#include "image/image.h"

// Each pose is recorded after its steer call, so it builds on all the steps before it.
std::vector<BenchPose> bench_walk() {
    screen_init();
    reset_world();
    build_walls();
    set_double_buffer();
    std::vector<BenchPose> walk;
    for (int i = 0; i < BENCH_WALK_POSES; i++) {
        // Three steps in seven push the pointer 100 columns aside, the others centre it; the side
        // flips every 40 steps.
        const nint column = VIEW_CX + ((i / 40) % 2 == 0 ? 100 : -100) * ((i % 7) < 3);
        const nint row = VIEW_CY - 70 + (i % 11) * 3;
        steer(column, row);
        walk.push_back({player_x, player_y, heading});
    }
    return walk;
}

// No texel is 0, because bench-view counts nonzero bytes on a cleared page. Texel (3, 2) gives 1 +
// (21 + 26 + 1) % 253 = 49.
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
