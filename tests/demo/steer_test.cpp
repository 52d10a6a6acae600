// steer_test.cpp -- turning, speed and the step halving of the play loop's pose update
#include <gtest/gtest.h>

#include "demo/demo.h"

namespace {

// Heading change per frame by the pointer's column, as an offset from the centre column.
TEST(Steer, TurningBands) {
    const std::pair<nint, int> bands[] = {{-160, 4}, {-128, 4}, {-127, 2}, {-64, 2},
                                          {-63, 0},  {0, 0},    {63, 0},   {64, -2},
                                          {127, -2}, {128, -4}, {159, -4}};
    for (auto [offset, delta] : bands) {
        reset_world();
        heading = 100;
        steer(VIEW_CX + offset, VIEW_CY); // on the horizon row: no step
        EXPECT_EQ(int(heading), 100 + delta) << "offset " << offset;
        EXPECT_EQ(player_x, 3072);
        EXPECT_EQ(player_y, 3072);
    }
}

TEST(Steer, HeadingWrapsBothWays) {
    reset_world();
    heading = 2;
    steer(VIEW_CX + 128, VIEW_CY);
    EXPECT_EQ(heading, 254);
    heading = 254;
    steer(VIEW_CX - 128, VIEW_CY);
    EXPECT_EQ(heading, 2);
}

// In the open middle of the bottom corridor every step up to 200 is free; the step uses the
// heading after this frame's turn, and the sine products round toward minus infinity before
// the negation and the doubling.
TEST(Steer, StepFromHeadingAndRow) {
    struct Case {
        uint8_t heading;
        nint column, row; // offsets from the centre
        uint8_t heading_after;
        int32_t dx, dy;
    };
    const Case cases[] = {
        {0, 0, -100, 0, 200, 0},      // east, full speed forward
        {64, 0, -100, 64, 0, -200},   // north
        {128, 0, -100, 128, -200, 0}, // west
        {192, 0, 50, 192, 0, -100},   // facing south, walking backward
        {0, 0, 0, 0, 0, 0},           // the horizon row stands still
        {32, 0, -1, 32, 2, -2},       // -11585 >> 14 is -1
        {32, 0, 1, 32, 0, 0},         //  11585 >> 14 is 0
        {0, -128, -100, 4, 200, -20}, // turned to 4 first: cos 16305, sin 1606
    };
    for (const Case &c : cases) {
        reset_world();
        player_x = 7168; // centre of cell (3, 6)
        player_y = 13312;
        heading = c.heading;
        steer(VIEW_CX + c.column, VIEW_CY + c.row);
        EXPECT_EQ(heading, c.heading_after) << "heading " << int(c.heading);
        EXPECT_EQ(player_x - 7168, c.dx) << "heading " << int(c.heading) << " row " << c.row;
        EXPECT_EQ(player_y - 13312, c.dy) << "heading " << int(c.heading) << " row " << c.row;
    }
}

// Walking east along row 1 towards the wall cell (5, 1), which starts at x = 10240: a step d
// is kept while x + d + 256 is still open (<= 10239), otherwise halved toward zero.
TEST(Steer, StepHalvesTowardAnEastWall) {
    const std::pair<int32_t, int32_t> cases[] = {{9783, 200}, {9784, 100}, {9883, 100}, {9884, 50},
                                                 {9933, 50},  {9934, 25},  {9958, 25},  {9959, 12},
                                                 {9971, 12},  {9972, 6},   {9977, 6},   {9978, 3},
                                                 {9980, 3},   {9981, 1},   {9982, 1},   {9983, 0}};
    for (auto [x, step] : cases) {
        reset_world();
        player_x = x;
        player_y = 3072;
        move_player(200, 0);
        EXPECT_EQ(player_x - x, step) << "from x " << x;
        EXPECT_EQ(player_y, 3072);
    }
}

// The same northward, against row 0 (ending at y = 2047): negative steps halve toward zero
// too (-25 becomes -12, where a shift would give -13).
TEST(Steer, StepHalvesTowardZeroAgainstANorthWall) {
    const std::pair<int32_t, int32_t> cases[] = {
        {2504, -200}, {2503, -100}, {2404, -100}, {2403, -50}, {2354, -50}, {2353, -25},
        {2329, -25},  {2328, -12},  {2316, -12},  {2315, -6},  {2310, -6},  {2309, -3},
        {2307, -3},   {2306, -1},   {2305, -1},   {2304, 0}};
    for (auto [y, step] : cases) {
        reset_world();
        player_x = 3072;
        player_y = y;
        move_player(0, -200);
        EXPECT_EQ(player_y - y, step) << "from y " << y;
        EXPECT_EQ(player_x, 3072);
    }
}

// A whole walk: from the start pose facing east at full speed, the player closes in on the
// wall and stops more than 256 fine units short of it.
TEST(Steer, WalkStopsShortOfTheWall) {
    reset_world();
    heading = 0;
    std::vector<int32_t> steps;
    for (int frame = 0; frame < 45; frame++) {
        int32_t before = player_x;
        steer(VIEW_CX, VIEW_CY - 100);
        steps.push_back(player_x - before);
    }
    std::vector<int32_t> expected(34, 200);
    for (int32_t s : {100, 6, 3, 1, 1, 0, 0, 0, 0, 0, 0}) expected.push_back(s);
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(player_x, 10240 - 257);
    EXPECT_EQ(player_y, 3072);
}

TEST(Steer, CornerStopsADiagonalStep) {
    // Cells (2, 1) and (1, 2) are open, (2, 2) is solid: both axis probes pass, the joint
    // point does not, so the player stays.
    reset_world();
    player_x = 4000;
    player_y = 4000;
    move_player(200, 200);
    EXPECT_EQ(player_x, 4000);
    EXPECT_EQ(player_y, 4000);
    // The same diagonal away from the corner is taken whole.
    move_player(-200, -200);
    EXPECT_EQ(player_x, 3800);
    EXPECT_EQ(player_y, 3800);
}

TEST(Steer, EachAxisIsProbedWithTheOtherUnchanged) {
    // South-west from cell (4, 3), 300 units east of the solid cell (3, 3): the x probe
    // halves x down to -25, while the y probe, made at the old x, lets the whole step through.
    reset_world();
    player_x = 8192 + 300; // cell (4, 3), 300 units in from its west edge
    player_y = 6144 + 1024;
    move_player(-200, 100);
    EXPECT_EQ(player_x, 8192 + 300 - 25);
    EXPECT_EQ(player_y, 6144 + 1024 + 100);
}

} // namespace
