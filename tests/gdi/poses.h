// poses.h -- the fixed poses at which the flat-wall view is drawn over both page models
#pragma once

#include <cstdint>

struct Pose {
    int32_t x, y; // fine units
    uint8_t heading;
};

// Cell centres are 2048 * cell + 1024. The start pose, corridors seen along and across, walls
// edge-on and from near, every octant of the heading.
constexpr Pose VIEW_POSES[] = {
    {3072, 3072, 64},   {3072, 3072, 0},    {3072, 3072, 200}, {5120, 3072, 32},
    {9216, 7168, 100},  {13312, 9216, 160}, {7168, 13312, 96}, {4096, 12288, 224},
    {13312, 5000, 128}, {9000, 11264, 16},  {3072, 9000, 180}, {11264, 13312, 250},
};
constexpr int VIEW_POSE_COUNT = sizeof VIEW_POSES / sizeof VIEW_POSES[0];
