// view_test.cpp -- the perspective view: wall span records, texel mapping, limits, cuts
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "demo/demo.h"
#include "image/image.h"
#include "kernel/headless/headless.h"
#include "kernel/page_memory.h"
#include "tests/support/kernel_fixture.h"
#include "tests/support/plain_view.h"

namespace {

// A picture whose texels tell their column (1 + x % 250) or row (1 + y % 250).
std::vector<uint8_t> coded_picture(int32_t a, int32_t b, bool by_column) {
    std::vector<uint8_t> p(size_t(a) * size_t(b));
    for (int32_t y = 0; y < b; y++)
        for (int32_t x = 0; x < a; x++)
            p[size_t(y) * a + x] = uint8_t(1 + (by_column ? x : y) % 250);
    return p;
}
uint8_t code(int32_t v) {
    return uint8_t(1 + v % 250);
}

class View : public ::testing::TestWithParam<int32_t> {
protected:
    void SetUp() override {
        HeadlessOptions options;
        options.row_order = GetParam();
        open_window(options);
        screen_init();
        reset_world();
        build_walls();
    }
    void use_picture(std::vector<uint8_t> &p, int32_t a, int32_t b) {
        picture_pixels = p.data();
        picture_width = a;
        picture_height = b;
        picture_size = a * b;
        picture_changed(); // a test's picture may lie where an earlier one lay
    }
    void TearDown() override {
        picture_pixels = nullptr;
        picture_changed();
    }
    static uint8_t at(nint x, nint y) { return draw_page[row_offset(y) + x]; }
    static void fill_page(uint8_t v) {
        std::fill(host_address(draw_page), host_address(draw_page) + page_size, v);
    }
};

// Figures of the start pose's wall (the north wall of cell (1, 1), 64 ahead, 64 either side)
// for each screen size, worked out by hand from the projection and column rules.
struct StartWall {
    std::array<int32_t, 14> record;
    nint first_column, last_column;    // columns drawn
    uint32_t B, F;                     // affine column step, row step (320 x 200 picture)
    int32_t row_at_top, row_at_bottom; // picture rows on the window's first and last row
    int32_t column_at_last;            // picture column of the last drawn column
};
StartWall start_wall() {
    if (SCREEN_W == 320)
        return {{288, 196, 32, 196, 32, 4, 288, 4, 64, 64, -64, 64, -64, 64},
                32,
                287,
                81601,
                67912,
                29,
                169,
                317};
    // 640 x 400: f = 256, the wall spans columns 64..575 and rows 8..392.
    return {{576, 392, 64, 392, 64, 8, 576, 8, 64, 64, -64, 64, -64, 64},
            64,
            575,
            40880,
            34044,
            12,
            187,
            318};
}

TEST_P(View, StartPoseWallRecord) {
    std::vector<uint8_t> p = coded_picture(320, 200, true);
    use_picture(p, 320, 200);
    wall_span(64, -64, -64, -64, -64, -64);
    const StartWall w = start_wall();
    EXPECT_EQ(std::vector<int32_t>(wall_record, wall_record + 14),
              std::vector<int32_t>(w.record.begin(), w.record.end()));
}

// The wall is parallel to the screen: the affine mapping, B = a * 65536 / (xr - xl + 1),
// F = b * 65536 / (height + 1), the first visible row starting (32 - top) * F in.
TEST_P(View, StartPoseTexelMapping) {
    const StartWall w = start_wall();
    std::vector<uint8_t> columns = coded_picture(320, 200, true);
    std::vector<uint8_t> rows = coded_picture(320, 200, false);
    const nint mid_row = VIEW_CY, mid_col = VIEW_CX;

    fill_page(0);
    use_picture(columns, 320, 200);
    wall_span(64, -64, -64, -64, -64, -64);
    EXPECT_EQ(at(w.first_column, mid_row), code(0));
    EXPECT_EQ(at(w.last_column, mid_row), code(w.column_at_last));
    for (nint i = w.first_column; i <= w.last_column; i++)
        ASSERT_EQ(at(i, mid_row), code(int32_t((uint32_t(i - w.first_column) * w.B) >> 16)))
            << "column " << i;
    EXPECT_EQ(at(w.first_column - 1, mid_row), 0);
    EXPECT_EQ(at(w.last_column + 1, mid_row), 0);

    fill_page(0);
    use_picture(rows, 320, 200);
    wall_span(64, -64, -64, -64, -64, -64);
    EXPECT_EQ(at(mid_col, VIEW_MARGIN), code(w.row_at_top));
    EXPECT_EQ(at(mid_col, VIEW_ROW_END - 1), code(w.row_at_bottom));
    const int32_t top = w.record[WR_TOP2];
    for (nint j = VIEW_MARGIN; j < VIEW_ROW_END; j++)
        ASSERT_EQ(at(mid_col, j), code(int32_t((uint32_t(j - top) * w.F) >> 16))) << "row " << j;
    EXPECT_EQ(at(mid_col, VIEW_MARGIN - 1), 0);
    EXPECT_EQ(at(mid_col, VIEW_ROW_END), 0);
}

// In the whole frame the next wall to the right (north of cell (2, 1)) begins at xr with
// its own picture column 0.
TEST_P(View, StartPoseFrameJoinsTheNextWall) {
    const StartWall w = start_wall();
    std::vector<uint8_t> columns = coded_picture(320, 200, true);
    use_picture(columns, 320, 200);
    render_view();
    EXPECT_EQ(at(w.last_column, VIEW_CY), code(w.column_at_last));
    if (w.last_column + 1 < VIEW_COLUMN_END) {
        EXPECT_EQ(at(w.last_column + 1, VIEW_CY), code(0));
    }
}

// Whatever the pose, the view writes nothing outside columns 32..W-32, rows 32..H-32, and
// clears everything inside it that no wall or mark covers.
TEST_P(View, NothingOutsideTheViewWindow) {
    std::vector<uint8_t> p = coded_picture(320, 200, true);
    use_picture(p, 320, 200);
    // Poses over every open cell, right up against walls, in 16 headings.
    std::vector<std::array<int32_t, 2>> spots;
    for (int32_t cy = 1; cy <= 6; cy++)
        for (int32_t cx = 1; cx <= 6; cx++)
            if (maze_map[cy * 8 + cx] == ' ')
                for (int32_t d : {260, 1024, 1787})
                    spots.push_back({cx * 2048 + d, cy * 2048 + (d * 7) % 2048});
    for (auto [x, y] : spots)
        for (int h = 0; h < 256; h += 16) {
            player_x = x;
            player_y = y;
            heading = uint8_t(h);
            fill_page(0xfd); // no picture code nor 0 nor 255
            render_view();
            for (nint r = 0; r < SCREEN_H; r++)
                for (nint c = 0; c < SCREEN_W; c++) {
                    const bool inside = c >= VIEW_MARGIN && c <= SCREEN_W - VIEW_MARGIN &&
                                        r >= VIEW_MARGIN && r <= SCREEN_H - VIEW_MARGIN;
                    if (inside)
                        ASSERT_NE(at(c, r), 0xfd)
                            << c << "," << r << " pose " << x << "," << y << "," << h;
                    else
                        ASSERT_EQ(at(c, r), 0xfd)
                            << c << "," << r << " pose " << x << "," << y << "," << h;
                }
        }
}

// Only the open side of a wall is drawn, and only what lies in front of the player.
TEST_P(View, BackFacesAndWallsBehindAreNotDrawn) {
    std::vector<uint8_t> p(16, 9);
    use_picture(p, 4, 4);
    struct Case {
        const char *what;
        int32_t x1, y1, x2, y2; // cell corners; the player is at the start pose facing north
        bool drawn;
    };
    const Case cases[] = {
        {"north wall seen from inside", 2, 1, 1, 1, true},
        {"the same wall reversed", 1, 1, 2, 1, false},
        {"a wall behind the player", 1, 2, 2, 2, false},
        // Cut at the near plane; its near end projects to column W/2 - f, the window's left
        // edge at 320 x 200 (nothing left to draw), inside the window at 640 x 400.
        {"a side wall running past the player", 1, 1, 1, 2, VIEW_CX - VIEW_F > VIEW_MARGIN},
    };
    for (const Case &c : cases) {
        reset_world();
        use_picture(p, 4, 4);
        add_wall(2, c.x1, c.y1, c.x2, c.y2); // list 2 serves heading 64
        fill_page(0);
        render_view();
        bool any = false;
        for (int32_t i = 0; i < page_size; i++) any |= draw_page[i] == 9;
        EXPECT_EQ(any, c.drawn) << c.what;
    }
}

// A wall whose second (left) end lies behind the player is cut at the near plane: the record
// carries D2 = 8 and the removed end, and the columns start o = a - v picture columns in.
TEST_P(View, WallCutAtTheNearPlane) {
    if (SCREEN_W != 320)
        GTEST_SKIP() << "the worked columns are those of the 320-column projection";
    std::vector<uint8_t> p = coded_picture(320, 200, true);
    use_picture(p, 320, 200);
    fill_page(0);
    wall_span(100, -100, -17, -8, -30, 2);
    const std::vector<int32_t> record(wall_record, wall_record + 14);
    EXPECT_EQ(record, (std::vector<int32_t>{288, 161, -112, 868, -112, -668, 288, 39, 100, 100, -17,
                                            8, -30, -2}));
    // v = (x2 - x1) * a / (x3 - x1) = 288, o = 32; w = -6411, l = 41672.
    EXPECT_EQ(at(32, VIEW_CY), code(32 + 12));   // c = 144 * w / (-128 * 256 - l)
    EXPECT_EQ(at(287, VIEW_CY), code(32 + 279)); // c = 399 * w / (127 * 256 - l)
    EXPECT_EQ(at(288, VIEW_CY), 0);
}

// Records made by hand that reach the guarded corners of the column routine.
TEST_P(View, ColumnRoutineCorners) {
    std::vector<uint8_t> columns = coded_picture(10, 4, true);
    auto draw = [&](std::array<int32_t, 14> r, const std::vector<uint8_t> &pic, int32_t a,
                    int32_t b) {
        fill_page(0);
        const FarPtr texels = far_map(const_cast<uint8_t *>(pic.data()), uint32_t(pic.size()));
        draw_wall_columns(r.data(), texels, a, b);
        far_unmap(texels);
    };
    auto column_drawn = [](nint i) {
        for (nint j = 0; j < SCREEN_H; j++)
            if (at(i, j) != 0) return true;
        return false;
    };

    // The perspective divisor is (i - W/2) * 256 - l with l = (x1 - x2) * f * 256 / (D1 - D2);
    // x1 - x2 = 1 and D1 - D2 = f make l = 256 whatever the screen size.
    const int32_t c0 = VIEW_CX, f = VIEW_F;

    // Divisor 0 at column W/2 + 1: that column is skipped, but the edges advance, so the
    // next column spans rows 70..129 (10 rows further out per column on each edge).
    draw({c0 + 3, 140, c0, 110, c0, 90, c0 + 3, 60, 1, 72 + f, 0, 72, 0, 72}, columns, 10, 4);
    EXPECT_TRUE(column_drawn(c0));
    EXPECT_FALSE(column_drawn(c0 + 1));
    EXPECT_NE(at(c0 + 2, 70), 0);
    EXPECT_NE(at(c0 + 2, 129), 0);
    EXPECT_EQ(at(c0 + 2, 69), 0);
    EXPECT_EQ(at(c0 + 2, 130), 0);
    EXPECT_EQ(at(c0, 89), 0);
    EXPECT_EQ(at(c0, 90), code(0));

    // c runs past v - 1 (l = -256; c is over 1.1 v ten columns in): clamped to the last
    // picture column.
    draw({c0 + 40, 130, c0, 110, c0, 90, c0 + 40, 70, 1, 72, 0, 72 + f, 0, 72 + f}, columns, 10, 4);
    EXPECT_EQ(at(c0, 100), code(0));
    EXPECT_EQ(at(c0 + 10, 100), code(9));

    // A cut whose share v exceeds a (o < 0): every texel read stays inside the picture.
    std::vector<uint8_t> small = coded_picture(4, 4, true);
    draw({200, 130, 100, 110, 100, 90, 200, 70, 5, 20, 0, 8, 5, 19}, small, 4, 4);
    for (nint i = 100; i < 200; i++)
        for (nint j = 32; j < VIEW_ROW_END; j++) ASSERT_LE(at(i, j), code(3)) << i << "," << j;
    EXPECT_TRUE(column_drawn(150));

    // A visible share of 0 (v = (D1 - D2) * a / (D3 - D2) with D1 = D2) draws nothing.
    draw({200, 130, 100, 130, 100, 70, 200, 70, 0, 50, -5, 50, -5, 10}, columns, 10, 4);
    for (nint i = 100; i < 200; i++) ASSERT_FALSE(column_drawn(i)) << i;

    // xr = xl draws nothing.
    draw({150, 130, 150, 130, 150, 70, 150, 70, 0, 50, 0, 50, 0, 50}, columns, 10, 4);
    EXPECT_FALSE(column_drawn(150));

    // A picture without pixels has no texels: nothing is drawn.
    std::vector<uint8_t> none(1, 0);
    draw({200, 130, 100, 130, 100, 70, 200, 70, 0, 50, -5, 50, -5, 50}, none, 0, 0);
    for (nint i = 100; i < 200; i++) ASSERT_FALSE(column_drawn(i)) << i;
}

// A picture of 0 pixels leaves the walls out of the frame; the floor marks are still drawn.
TEST_P(View, EmptyPictureDrawsMarksButNoWalls) {
    std::vector<uint8_t> p(1, 200);
    use_picture(p, 0, 0);
    heading = 0; // looking east along row 1
    fill_page(0x77);
    render_view();
    int marks = 0, other = 0;
    for (nint y = VIEW_MARGIN; y <= SCREEN_H - VIEW_MARGIN; y++)
        for (nint x = VIEW_MARGIN; x <= SCREEN_W - VIEW_MARGIN; x++) {
            if (at(x, y) == 255)
                marks++;
            else if (at(x, y) != 0)
                other++;
        }
    EXPECT_GT(marks, 0);
    EXPECT_EQ(other, 0);
}

// The column routine against the plain drawer of tests/support, which is written from the
// rules. Every wall of a walk through the maze, in every heading, with pictures of several
// shapes: not one pixel may differ.
TEST_P(View, ColumnsMatchAPlainDrawerOverAWalk) {
    std::vector<uint8_t> drawn(static_cast<size_t>(page_size)); // by the demo's routine
    const std::pair<int32_t, int32_t> sizes[] = {{320, 200}, {1024, 1024}, {37, 23}, {1, 1}};
    int64_t walls = 0, pixels_compared = 0;
    for (auto [a, b] : sizes) {
        std::vector<uint8_t> picture(size_t(a) * b);
        for (size_t i = 0; i < picture.size(); i++)
            picture[i] = uint8_t(1 + (i * 2654435761u >> 13) % 253);
        use_picture(picture, a, b);
        reset_world();
        use_picture(picture, a, b);
        build_walls();
        for (int step = 0; step < 400; step++) {
            // A walk that sweeps the pointer left and right while going forward.
            steer(VIEW_CX + (step / 25 % 2 ? 110 : -110) * (step % 5 < 2), VIEW_CY - 80);
            const int32_t px = player_x >> 4, py = player_y >> 4;
            const int32_t s = sine_table[heading], k = sine_table[heading + 64];
            auto view = [&](int32_t X, int32_t Y, nint *x, nint *z) {
                *x = ((s * (X - px)) >> 14) + ((k * (Y - py)) >> 14);
                *z = ((s * (Y - py)) >> 14) - ((k * (X - px)) >> 14);
            };
            const nint list = heading >> 5;
            for (nint n = 0; n < wall_count[list]; n++) {
                nint x1, z1, x2, z2;
                view(wall_x1[list][n], wall_y1[list][n], &x1, &z1);
                view(wall_x2[list][n], wall_y2[list][n], &x2, &z2);
                // Both ends in front, or one cut: the same cases as the view, without the
                // back-face test, so that walls seen from behind are compared too (their
                // columns come out empty or reversed).
                fill_page(0);
                if (z1 < VIEW_NEAR && z2 < VIEW_NEAR)
                    wall_span(x1, z1, x2, z2, x2, z2);
                else if (z1 < VIEW_NEAR)
                    wall_span(x1, z1, x1 + (VIEW_NEAR - z1) * (x2 - x1) / (z2 - z1), VIEW_NEAR, x2,
                              z2);
                else if (z2 < VIEW_NEAR)
                    wall_span(x2 + (VIEW_NEAR - z2) * (x1 - x2) / (z1 - z2), VIEW_NEAR, x2, z2, x1,
                              z1);
                else
                    continue;
                std::copy(host_address(draw_page), host_address(draw_page) + page_size,
                          drawn.begin());
                fill_page(0);
                plain_columns(wall_record, picture.data(), a, b);
                walls++;
                pixels_compared +=
                    std::count_if(drawn.begin(), drawn.end(), [](uint8_t v) { return v != 0; });
                const auto diff =
                    std::mismatch(drawn.begin(), drawn.end(), host_address(draw_page));
                ASSERT_TRUE(diff.first == drawn.end())
                    << "picture " << a << "x" << b << ", step " << step << ", wall " << n
                    << ": page byte " << (diff.first - drawn.begin()) << " is " << int(*diff.first)
                    << ", plainly " << int(*diff.second);
            }
        }
    }
    EXPECT_GT(walls, 1000);
    EXPECT_GT(pixels_compared, 1000000);
}

INSTANTIATE_TEST_SUITE_P(RowOrders, View, ::testing::Values(-1, +1),
                         [](const auto &info) { return info.param < 0 ? "TopDown" : "BottomUp"; });

} // namespace
