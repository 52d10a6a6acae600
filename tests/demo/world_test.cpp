// world_test.cpp -- the maze map, the eight wall lists, the floor marks and the start pose
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "demo/demo.h"
#include "image/image.h"

namespace {

using Seg = std::array<int32_t, 4>;

Seg wall(nint list, nint n) {
    return {wall_x1[list][n], wall_y1[list][n], wall_x2[list][n], wall_y2[list][n]};
}
Seg mark(nint n) {
    return {mark_x1[n], mark_y1[n], mark_x2[n], mark_y2[n]};
}

// The maze as the walk meets it through map_open: a solid border that the player can never
// cross, a start cell that is open, and every open cell reachable from it.
TEST(World, MazeIsClosedAndConnectedFromTheStart) {
    const auto open_cell = [](int cx, int cy) {
        return map_open(cx * 2048 + 1024, cy * 2048 + 1024);
    };
    for (int i = 0; i < 8; i++) {
        EXPECT_FALSE(open_cell(i, 0)) << i;
        EXPECT_FALSE(open_cell(i, 7)) << i;
        EXPECT_FALSE(open_cell(0, i)) << i;
        EXPECT_FALSE(open_cell(7, i)) << i;
    }
    reset_world();
    const int sx = player_x / 2048, sy = player_y / 2048;
    ASSERT_TRUE(open_cell(sx, sy));
    std::set<std::pair<int, int>> seen = {{sx, sy}};
    std::vector<std::pair<int, int>> todo = {{sx, sy}};
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        for (const auto &[dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            if (open_cell(x + dx, y + dy) && seen.insert({x + dx, y + dy}).second)
                todo.push_back({x + dx, y + dy});
        }
    }
    int open = 0;
    for (int cy = 0; cy < 8; cy++)
        for (int cx = 0; cx < 8; cx++) open += open_cell(cx, cy);
    EXPECT_EQ(size_t(open), seen.size());
    EXPECT_GT(open, 1);
}

TEST(World, ResetGivesTheStartState) {
    static uint8_t block[4];
    picture_pixels = block;
    picture_width = picture_height = 2;
    picture_size = 4;
    wall_count[3] = 7;
    mark_count = 9;
    map_scale = 5;
    player_x = player_y = 1;
    heading = 3;
    reset_world();
    EXPECT_EQ(picture_pixels, nullptr);
    EXPECT_EQ(picture_size, 0);
    for (nint k = 0; k < WALL_LISTS; k++) EXPECT_EQ(wall_count[k], 0) << "list " << k;
    EXPECT_EQ(mark_count, 0);
    EXPECT_EQ(map_scale, 2);
    EXPECT_EQ(player_x, 3072);
    EXPECT_EQ(player_y, 3072);
    EXPECT_EQ(heading, 64);
}

TEST(World, EveryListHoldsTheSame46Walls) {
    reset_world();
    build_walls();
    EXPECT_EQ(mark_count, 46);
    std::set<Seg> first;
    for (nint n = 0; n < wall_count[0]; n++) first.insert(wall(0, n));
    ASSERT_EQ(first.size(), 46u);
    for (nint k = 0; k < WALL_LISTS; k++) {
        ASSERT_EQ(wall_count[k], 46) << "list " << k;
        std::set<Seg> these;
        for (nint n = 0; n < wall_count[k]; n++) these.insert(wall(k, n));
        EXPECT_EQ(these, first) << "list " << k;
    }
}

// Each wall borders an open cell on its right-hand side as walked from first to second end:
// seen from inside that cell, the first end is on the viewer's right.
TEST(World, WallsFaceTheirOpenCell) {
    reset_world();
    build_walls();
    for (nint n = 0; n < wall_count[0]; n++) {
        Seg s = wall(0, n);
        int32_t dx = (s[2] - s[0]) / 128, dy = (s[3] - s[1]) / 128;
        ASSERT_EQ(std::abs(dx) + std::abs(dy), 1) << "one cell long";
        // The open cell lies to the left of the direction first -> second (y grows south).
        int32_t mx = (s[0] + s[2]) / 2, my = (s[1] + s[3]) / 2;
        int32_t ox = mx + dy * 64, oy = my - dx * 64; // 64 units into the left side
        int32_t wx = mx - dy * 64, wy = my + dx * 64;
        EXPECT_EQ(maze_map[(oy / 128) * 8 + ox / 128], ' ') << "wall " << n;
        EXPECT_NE(maze_map[(wy / 128) * 8 + wx / 128], ' ') << "wall " << n;
    }
}

// The worked examples: list 0 starts with the north, west and east walls of cell (6, 1).
TEST(World, FirstEntriesOfListZeroAndTheirFloorMarks) {
    reset_world();
    build_walls();
    const Seg walls[] = {{896, 128, 768, 128}, {768, 128, 768, 256}, {896, 256, 896, 128}};
    const Seg marks[] = {{854, 139, 810, 139}, {779, 170, 779, 214}, {885, 214, 885, 170}};
    for (int n = 0; n < 3; n++) {
        EXPECT_EQ(wall(0, n), walls[n]) << "entry " << n;
        EXPECT_EQ(mark(n), marks[n]) << "entry " << n;
    }
}

TEST(World, RepeatedBuildsAppendUpToTheCapacity) {
    reset_world();
    build_walls();
    build_walls();
    for (nint k = 0; k < WALL_LISTS; k++) EXPECT_EQ(wall_count[k], 92) << "list " << k;
    EXPECT_EQ(mark_count, 92);
    EXPECT_EQ(wall(0, 46), wall(0, 0));
    build_walls();
    for (nint k = 0; k < WALL_LISTS; k++) EXPECT_EQ(wall_count[k], 100) << "list " << k;
    EXPECT_EQ(mark_count, 100);
    EXPECT_EQ(wall(5, 99), wall(5, 7)); // 92 + 7: the eighth wall of the third pass
}

// The floor marks have their own limit: a full list 0 still gives marks, and the walls of
// other lists give none.
TEST(World, FloorMarksFillIndependently) {
    reset_world();
    for (int n = 0; n < 100; n++) add_wall(0, 1, 1, 2, 1);
    mark_count = 50;
    add_wall(0, 3, 3, 3, 4);
    EXPECT_EQ(wall_count[0], 100);
    EXPECT_EQ(mark_count, 51);
    add_wall(2, 3, 3, 3, 4);
    EXPECT_EQ(wall_count[2], 1);
    EXPECT_EQ(mark_count, 51);
    EXPECT_EQ(wall(2, 0), (Seg{384, 384, 384, 512}));
}

TEST(World, FloorMarkConstruction) {
    // Cases: wall corners in cell units -> the mark, by the thirds-then-quarter rule.
    struct Case {
        int32_t x1, y1, x2, y2;
        Seg expected;
    };
    const Case cases[] = {
        {7, 1, 6, 1, {854, 139, 810, 139}}, // north wall: moved south
        {1, 2, 2, 2, {170, 245, 214, 245}}, // south wall: moved north
        {1, 1, 1, 2, {139, 170, 139, 214}}, // west wall: moved east
        {2, 2, 2, 1, {245, 214, 245, 170}}, // east wall: moved west
    };
    for (const Case &c : cases) {
        reset_world();
        add_wall(0, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(mark(0), c.expected) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

TEST(World, SineTableValues) {
    const std::pair<int, int32_t> values[] = {{0, 0},        {1, 402},    {2, 804}, {32, 11585},
                                              {64, 16384},   {96, 11585}, {128, 0}, {160, -11585},
                                              {192, -16384}, {255, -402}, {256, 0}, {319, 16379}};
    for (auto [i, v] : values) EXPECT_EQ(sine_table[i], v) << "entry " << i;
}

TEST(World, MapCells) {
    const std::pair<int32_t, int32_t> cases[] = {{0, 0},     {2047, 0}, {2048, 1},  {3072, 1},
                                                 {14335, 6}, {-1, 0},   {-2032, 0}, {-2033, -1}};
    for (auto [v, cell] : cases) EXPECT_EQ(map_cell(v), cell) << v;
}

} // namespace
