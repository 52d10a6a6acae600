// clip_test.cpp -- clip_polygon against the 320x200 view window (160, 100, 128, 68)
#include <gtest/gtest.h>

#include <vector>

#include "demo/demo.h"

namespace {

std::vector<nint> clip(std::vector<nint> points) {
    nint buffer[OUTLINE_VALUES] = {};
    for (size_t i = 0; i < points.size(); i++) buffer[i] = points[i];
    nint count = nint(points.size());
    clip_polygon(&count, buffer, 160, 100, 128, 68);
    return std::vector<nint>(buffer, buffer + count);
}

TEST(Clip, Cases) {
    struct Case {
        const char *what;
        std::vector<nint> in, out;
    };
    const Case cases[] = {
        {"triangle over two edges",
         {0, 0, 200, 0, 0, 100, 0, 0},
         {160, 168, 160, 100, 288, 100, 288, 136, 224, 168, 160, 168}},
        {"the map marker stays whole", {0, 0, -3, 3, 0, 0}, {160, 100, 157, 103, 160, 100}},
        {"ends on the boundaries add no crossings",
         {-128, 0, 128, 0, -128, 0},
         {32, 100, 288, 100, 32, 100}},
        {"a two-point outline repeats its crossings",
         {-300, 0, 300, 0, -300, 0},
         {288, 100, 32, 100, 32, 100, 288, 100, 288, 100}},
        {"a quad over all four edges becomes the window",
         {-200, -100, 200, -100, 200, 100, -200, 100, -200, -100},
         {288, 168, 32, 168, 32, 32, 288, 32, 288, 168}},
        {"the last pass keeps a single boundary point as a dot",
         {-128, 0, -200, 0, -128, 0},
         {32, 100, 32, 100}},
        {"an earlier pass left with one point gives nothing", {0, 68, 0, 100, 0, 68}, {}},
        {"wholly below", {0, 69, 50, 90, 0, 69}, {}},
        {"wholly above", {0, -69, 50, -90, -20, -80, 0, -69}, {}},
        {"wholly right", {129, 0, 200, 10, 129, 0}, {}},
        {"wholly left", {-129, 0, -200, 10, -150, -30, -129, 0}, {}},
        {"inside: only moved", {-10, -20, 30, 40, -10, -20}, {150, 80, 190, 140, 150, 80}},
    };
    for (const Case &c : cases) EXPECT_EQ(clip(c.in), c.out) << c.what;
}

// The offset is added by the last pass only, so the window test is made on the centred
// coordinates whatever (a, b) is.
TEST(Clip, OffsetDoesNotMoveTheWindow) {
    nint buffer[OUTLINE_VALUES] = {-300, 5, 300, 5, -300, 5};
    nint count = 6;
    clip_polygon(&count, buffer, 1000, 2000, 10, 20);
    const std::vector<nint> expected = {1010, 2005, 990, 2005, 990, 2005, 1010, 2005, 1010, 2005};
    EXPECT_EQ(std::vector<nint>(buffer, buffer + count), expected);
}

// Crossing points are computed from the previous point, product first, then the truncating
// division: the two crossings of a there-and-back segment can differ by a pixel.
TEST(Clip, CrossingPointsFromThePreviousPointTruncateTowardZero) {
    // Back from (7, 100): 7 + (-7 * -32) / -100 = 7 - 2; out from (0, 0): 7 * 68 / 100 = 4.
    EXPECT_EQ(clip({0, 0, 7, 100, 0, 0}),
              (std::vector<nint>{165, 168, 160, 100, 164, 168, 165, 168}));
    // Mirrored: -7 + (7 * -32) / -100 = -7 + 2; -7 * 68 / 100 = -4 (toward zero, not -5).
    EXPECT_EQ(clip({0, 0, -7, 100, 0, 0}),
              (std::vector<nint>{155, 168, 160, 100, 156, 168, 155, 168}));
}

} // namespace
