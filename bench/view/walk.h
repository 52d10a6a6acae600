// walk.h -- the fixed walk the view benchmarks draw, shared by bench-view and the page's
// bench-page so that both time the same frames
#pragma once

#include <cstdint>
#include <vector>

struct BenchPose {
    int32_t x, y;
    uint8_t h;
};

constexpr int BENCH_WALK_POSES = 1200;

// With the layer open: the screen, the world and its walls, double buffering, and a walk of
// BENCH_WALK_POSES poses that steers through the maze by the play loop's own rules (the pointer
// sweeps left and right while walking mostly forward).
std::vector<BenchPose> bench_walk();
// A picture of a x b texels in a fixed pattern of colours 1..253.
std::vector<uint8_t> bench_pattern(int32_t a, int32_t b);
// Makes `p` (a x b texels) the walk's picture; the vector keeps it.
void bench_use_picture(std::vector<uint8_t> &p, int32_t a, int32_t b);
// Puts the player at a pose of the walk.
void bench_set_pose(const BenchPose &p);
