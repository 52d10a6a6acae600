// map_test.cpp -- map_segment and the map view's segment positions
#include <gtest/gtest.h>

#include "demo/demo.h"
#include "kernel/headless/headless.h"
#include "kernel/page_memory.h"
#include "tests/support/kernel_fixture.h"

namespace {

class MapView : public ::testing::TestWithParam<int32_t> {
protected:
    void SetUp() override {
        HeadlessOptions options;
        options.row_order = GetParam();
        open_window(options);
        screen_init();
        reset_world();
        build_walls();
    }
    static uint8_t at(nint x, nint y) { return draw_page[row_offset(y) + x]; }
};

TEST_P(MapView, SegmentIsClippedToTheViewWindowAndDrawnInTheCurrentColour) {
    clear_page();
    set_colour(7);
    map_segment(-1000, 0, 1000, 0);
    EXPECT_EQ(at(VIEW_MARGIN - 1, VIEW_CY), 0);
    EXPECT_EQ(at(VIEW_MARGIN, VIEW_CY), 7);
    EXPECT_EQ(at(VIEW_CX, VIEW_CY), 7);
    EXPECT_EQ(at(SCREEN_W - VIEW_MARGIN, VIEW_CY), 7);
    EXPECT_EQ(at(SCREEN_W - VIEW_MARGIN + 1, VIEW_CY), 0);
    EXPECT_EQ(at(VIEW_CX, VIEW_CY - 1), 0);
    map_segment(0, -1000, 0, 1000);
    EXPECT_EQ(at(VIEW_CX, VIEW_MARGIN - 1), 0);
    EXPECT_EQ(at(VIEW_CX, VIEW_MARGIN), 7);
    EXPECT_EQ(at(VIEW_CX, SCREEN_H - VIEW_MARGIN), 7);
    EXPECT_EQ(at(VIEW_CX, SCREEN_H - VIEW_MARGIN + 1), 0);
}

// At the start pose the north wall of cell (1, 1) lies 64 wall units ahead and runs 64 either
// side: at scale 2 it is drawn 16 pixels from the centre, at scale 0 64 pixels.
TEST_P(MapView, StartPoseNorthWall) {
    for (auto [scale, d] : {std::pair{2, 16}, std::pair{0, 64}, std::pair{1, 32}}) {
        map_scale = scale;
        render_map();
        const nint y = VIEW_CY - d;
        EXPECT_EQ(at(VIEW_CX - d, y), 255) << "scale " << scale;
        EXPECT_EQ(at(VIEW_CX, y), 255) << "scale " << scale;
        EXPECT_EQ(at(VIEW_CX + d, y), 255) << "scale " << scale;
        // West of it is the maze's border, north of it nothing: no line there.
        EXPECT_EQ(at(VIEW_CX - d - 1, y), 0) << "scale " << scale;
        EXPECT_EQ(at(VIEW_CX, y - 1), 0) << "scale " << scale;
    }
}

TEST_P(MapView, MarkerAndClearedPage) {
    static const int32_t odd = 0x5a;
    for (int32_t i = 0; i < page_size; i++) draw_page[i] = odd;
    render_map();
    // The arrow-head: tip at the centre, arms to (-3, 3) and (3, 3).
    for (nint k = 0; k <= 3; k++) {
        EXPECT_EQ(at(VIEW_CX - k, VIEW_CY + k), 255) << k;
        EXPECT_EQ(at(VIEW_CX + k, VIEW_CY + k), 255) << k;
    }
    EXPECT_EQ(at(VIEW_CX, VIEW_CY + 1), 0);
    // The whole page was cleared, and nothing is drawn outside the view window.
    for (nint y = 0; y < SCREEN_H; y++)
        for (nint x = 0; x < SCREEN_W; x++) {
            const bool inside = x >= VIEW_MARGIN && x <= SCREEN_W - VIEW_MARGIN &&
                                y >= VIEW_MARGIN && y <= SCREEN_H - VIEW_MARGIN;
            const uint8_t v = at(x, y);
            ASSERT_TRUE(v == 0 || (inside && v == 255)) << x << "," << y << " = " << int(v);
        }
}

// The map turns with the player: facing east, the wall north of the start cell is on the
// left, 16 pixels from the centre at scale 2, from 16 rows above to 16 rows below the
// centre; facing south it is behind, below the marker.
TEST_P(MapView, TurnsWithTheHeading) {
    heading = 0;
    render_map();
    EXPECT_EQ(at(VIEW_CX - 16, VIEW_CY - 16), 255);
    EXPECT_EQ(at(VIEW_CX - 16, VIEW_CY), 255);
    EXPECT_EQ(at(VIEW_CX - 16, VIEW_CY + 16), 255);
    heading = 192;
    render_map();
    EXPECT_EQ(at(VIEW_CX - 16, VIEW_CY + 16), 255);
    EXPECT_EQ(at(VIEW_CX + 16, VIEW_CY + 16), 255);
}

// The map turns the way the player does. Facing north at the start, the wall north of the
// start cell runs level across the top of the map; a right turn (the pointer right of the
// centre lowers the heading) turns the picture the other way, so that the wall's left part
// comes down and its right part goes up, and a left turn the reverse. Each column's nearest
// lit pixel above the marker is where the wall crosses it.
TEST_P(MapView, TurnsTheWayThePlayerTurns) {
    auto wall_row = [](nint x) {
        for (nint y = VIEW_CY - 1; y >= VIEW_MARGIN; y--)
            if (at(x, y) == 255) return y;
        return nint(-1);
    };
    const struct {
        const char *name;
        nint pointer_x;
        int sign; // of the left column's row less the right column's
    } turns[] = {{"none", VIEW_CX, 0}, {"right", VIEW_CX + 64, 1}, {"left", VIEW_CX - 64, -1}};
    for (const auto &turn : turns) {
        SCOPED_TRACE(turn.name);
        reset_world();
        build_walls();
        for (int i = 0; i < 8; i++) steer(turn.pointer_x, VIEW_CY); // a sixteenth of a turn
        render_map();
        const nint left = wall_row(VIEW_CX - 8), right = wall_row(VIEW_CX + 8);
        ASSERT_GT(left, 0);
        ASSERT_GT(right, 0);
        EXPECT_EQ((left > right) - (left < right), turn.sign)
            << "heading " << int(heading) << ": the wall crosses column -8 at row " << left
            << ", column +8 at row " << right;
    }
}

INSTANTIATE_TEST_SUITE_P(RowOrders, MapView, ::testing::Values(-1, +1),
                         [](const auto &info) { return info.param < 0 ? "TopDown" : "BottomUp"; });

} // namespace
