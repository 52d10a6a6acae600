// draw_test.cpp -- the primitives against small pixel tables, in both row orders
#include "tests/kernel/kernel_test.h"

// Draws points, lines, rectangles, polygons and ellipses on the kernel's draw page and checks the
// pixels they leave, once per row order. A typical test draws, then compares everything
// pixels_not(0) finds with a full expected list, so a stray pixel fails as surely as a missing
// one. That list runs row by row from the top in screen coordinates, whichever way the rows lie in
// memory. The page, the current colour and the span table carry over from one call to the next, so
// clear_page separates drawings that are compared on their own.
class Draw : public KernelTest {};
KERNEL_ROW_ORDERS(Draw);

// Opposite corners pin the layout. With order -1 they are the first and last bytes of the page;
// otherwise (0, 0) starts the last row in memory and the bottom-right pixel ends the first one.
TEST_P(Draw, PlotFollowsTheRowOrder) {
    plot(0, 0, 7);
    plot(SCREEN_W - 1, SCREEN_H - 1, 8);
    const size_t first = GetParam() == -1 ? 0 : size_t(SCREEN_H - 1) * SCREEN_W;
    const size_t last = GetParam() == -1 ? size_t(PAGE_BYTES) - 1 : size_t(SCREEN_W) - 1;
    EXPECT_EQ(draw_page[first], 7);
    EXPECT_EQ(draw_page[last], 8);
    EXPECT_EQ(pixels_not(0).size(), 2u);
}

// One draw_line call: the end points as passed, and the complete set of pixels it must light.
struct LineCase {
    const char *name;
    int x1, y1, x2, y2;
    PixelList pixels;
};

// Where a line falls halfway between two rows, the larger y wins: from (0, 0) to (4, 2), column 1
// is at y 0.5 and lights row 1. Swapping the ends must not change that choice, so the backwards
// case expects the same five pixels.
TEST_P(Draw, LinesAndRuns) {
    const LineCase cases[] = {
        {"single point", 10, 10, 10, 10, {{10, 10}}},
        {"x-major, slope one half", 0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {"same line drawn backwards", 4, 2, 0, 0, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {"a tie takes the y-major branch", 0, 0, 2, 2, {{0, 0}, {1, 1}, {2, 2}}},
        {"x-major, rising", 0, 2, 3, 0, {{3, 0}, {1, 1}, {2, 1}, {0, 2}}},
        {"y-major, leaning left", 5, 0, 3, 4, {{5, 0}, {5, 1}, {4, 2}, {4, 3}, {3, 4}}},
        {"horizontal, reversed", 7, 3, 2, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}}},
        {"vertical, reversed", 3, 8, 3, 5, {{3, 5}, {3, 6}, {3, 7}, {3, 8}}},
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.name);
        clear_page();
        draw_line(c.x1, c.y1, c.x2, c.y2, 9);
        EXPECT_EQ(pixels_not(0), screen_order(c.pixels));
    }
    clear_page();
    // The row is the middle argument: columns 5 down to 2 on row 3, both ends included.
    hline(5, 3, 2, 9);
    EXPECT_EQ(pixels_not(0), screen_order({{2, 3}, {3, 3}, {4, 3}, {5, 3}}));
    clear_page();
    vline(4, 6, 1, 9);
    EXPECT_EQ(pixels_not(0), screen_order({{4, 1}, {4, 2}, {4, 3}, {4, 4}, {4, 5}, {4, 6}}));
}

TEST_P(Draw, DiagonalAcrossThePageHitsEveryColumnOnce) {
    draw_line(0, 0, SCREEN_W - 1, SCREEN_H - 1, 9);
    const PixelList p = pixels_not(0);
    ASSERT_EQ(p.size(), size_t(SCREEN_W));
    EXPECT_EQ(p.front(), std::make_pair(0, 0));
    EXPECT_EQ(p.back(), std::make_pair(SCREEN_W - 1, SCREEN_H - 1));
    for (size_t i = 1; i < p.size(); i++) {
        // The list is in row order, but this line only goes right and down, so its columns must
        // also come out as 0, 1, 2 and so on. A row step of 0 or 1 then rules out gaps.
        EXPECT_EQ(p[i].first, p[i - 1].first + 1);
        EXPECT_GE(p[i].second - p[i - 1].second, 0);
        EXPECT_LE(p[i].second - p[i - 1].second, 1);
    }
}

TEST_P(Draw, RectanglesAndPolylines) {
    draw_rect(2, 3, 4, 3, 9);
    EXPECT_EQ(pixels_not(0), picture(2, 3, {"####", "#..#", "####"}));

    clear_page();
    fill_rect(3, 4, 5, 2, 9);
    fill_rect(20, 20, 5, 0, 9); // no rows
    EXPECT_EQ(pixels_not(0), picture(3, 4, {"#####", "#####"}));

    clear_page();
    // Points are x, y pairs; repeating the first one makes five points give four sides.
    const nint outline[] = {2, 2, 6, 2, 6, 6, 2, 6, 2, 2};
    draw_polyline(5, outline, 9);
    draw_polyline(1, outline, 9); // one point draws nothing
    EXPECT_EQ(pixels_not(0), picture(2, 2, {"#####", "#...#", "#...#", "#...#", "#####"}));
}

TEST_P(Draw, ViewWindowClearLeavesTheFrameAndColourZero) {
    fill_pattern();
    const std::vector<uint8_t> before = screen();
    // The size is SCREEN_W - 63 because both edges count: the last column cleared is 32 +
    // (SCREEN_W - 63) - 1 = SCREEN_W - 32, the bound tested below. Rows work the same way.
    fill_rect(32, 32, SCREEN_W - 63, SCREEN_H - 63, 0);
    EXPECT_EQ(current_colour, 0);
    for (int y = 0; y < SCREEN_H; y++)
        for (int x = 0; x < SCREEN_W; x++) {
            const bool inside = x >= 32 && x <= SCREEN_W - 32 && y >= 32 && y <= SCREEN_H - 32;
            ASSERT_EQ(pixel(x, y), inside ? 0 : before[size_t(y) * SCREEN_W + x])
                << "at " << x << "," << y;
        }
}

TEST_P(Draw, ColourArgumentsGoThroughSetColour) {
    // 256 is not cut to its low byte, which would give 0: it writes index 255, while
    // last_colour_arg keeps the argument as passed.
    plot(1, 1, 256);
    EXPECT_EQ(pixel(1, 1), 255);
    EXPECT_EQ(current_colour, 255);
    EXPECT_EQ(last_colour_arg, 256);
    plot(2, 1, -1); // keeps the current colour
    EXPECT_EQ(pixel(2, 1), 255);
    hline(0, 2, 3, 300); // only the low 8 bits are written
    EXPECT_EQ(pixel(3, 2), 44);
    // Puts 7 under the next line first, since index 0 on a cleared page would prove nothing.
    fill_rect(5, 5, 1, 2, 7);
    vline(5, 5, 6, 511); // 511 writes index 0
    EXPECT_EQ(pixel(5, 5), 0);
    EXPECT_EQ(pixel(5, 6), 0);
    EXPECT_EQ(current_colour, 0);
    draw_line(10, 10, 14, 12, 12);
    fill_ellipse(20, 20, 5, 5, -1);
    EXPECT_EQ(pixel(22, 22), 12);
    EXPECT_EQ(current_colour, 12);
}

TEST_P(Draw, FillPolygonSquare) {
    const nint square[] = {10, 10, 20, 10, 20, 20, 10, 20, 10, 10};
    // Both border rows and columns belong to the fill, so sides from 10 to 20 give 11 x 11 pixels.
    fill_polygon(5, square, 9);
    PixelList expected;
    for (int y = 10; y <= 20; y++)
        for (int x = 10; x <= 20; x++) expected.emplace_back(x, y);
    EXPECT_EQ(pixels_not(0), expected);
}

TEST_P(Draw, FillPolygonReachesEveryRow) {
    const nint whole[] = {0, 0, SCREEN_W - 1, 0, SCREEN_W - 1, SCREEN_H - 1, 0, SCREEN_H - 1, 0, 0};
    fill_polygon(5, whole, 9);
    EXPECT_TRUE(pixels_not(9).empty());

    // A triangle with its tip in the middle of the right half: every row is one run from
    // column 0, growing to the tip's row and shrinking after it.
    clear_page();
    const nint tip_x = SCREEN_W / 2, tip_y = SCREEN_H / 2;
    const nint triangle[] = {0, 0, tip_x, tip_y, 0, SCREEN_H - 1, 0, 0};
    fill_polygon(4, triangle, 9);
    int previous = 0;
    for (int y = 0; y < SCREEN_H; y++) {
        int run = 0;
        while (run < SCREEN_W && pixel(run, y) == 9) run++;
        for (int x = run; x < SCREEN_W; x++)
            ASSERT_EQ(pixel(x, y), 0) << "row " << y << " is not one run from column 0";
        ASSERT_GE(run, 1) << "row " << y;
        if (y > 0 && y <= tip_y) {
            EXPECT_GE(run, previous) << "row " << y;
        }
        if (y > tip_y) {
            EXPECT_LE(run, previous) << "row " << y;
        }
        previous = run;
    }
    EXPECT_EQ(pixel(tip_x, tip_y), 9);
}

TEST_P(Draw, FillPolygonStartsFromAnEmptySpanTable) {
    // A one-point outline leaves its row open; the next fill must not close it. The first and
    // the last row of the page are tried, so the whole table is known to be reset.
    for (const int row : {5, SCREEN_H - 1}) {
        SCOPED_TRACE(row);
        clear_page();
        const nint dot[] = {5, nint(row), 5, nint(row)};
        fill_polygon(2, dot, 9);
        EXPECT_EQ(span_table[row], 5);
        const nint other[] = {40, nint(row), 40, nint(row)};
        // The page is not cleared in between, so both dots must show. A 5 left over in the table
        // would pair with 40 and paint the whole run between them.
        fill_polygon(2, other, 9);
        EXPECT_EQ(pixels_not(0), screen_order({{5, row}, {40, row}}));
    }
    // Fewer than two points draw nothing.
    clear_page();
    const nint dot[] = {5, 5};
    fill_polygon(1, dot, 9);
    EXPECT_TRUE(pixels_not(0).empty());
}

TEST_P(Draw, FillEllipseNineByNine) {
    fill_ellipse(0, 0, 9, 9, 9);
    EXPECT_EQ(pixels_not(0), picture(0, 0,
                                     {
                                         "....#....",
                                         ".#######.",
                                         "#########",
                                         "#########",
                                         "#########",
                                         "#########",
                                         "#########",
                                         ".#######.",
                                         "....#....",
                                     }));
    clear_page();
    fill_ellipse(30, 40, 1, 1, 9);
    EXPECT_EQ(pixels_not(0), screen_order({{30, 40}}));
}

TEST_P(Draw, FillEllipseStaysInItsBoxAndIsSymmetric) {
    // Even and odd sizes both matter: an even width has no single middle column, and its mirror
    // pairs column 50 with 57 when w is 8.
    const int sizes[][2] = {{2, 2}, {8, 8}, {16, 5}, {5, 16}, {33, 20}, {60, 61}};
    for (const auto &size : sizes) {
        const int w = size[0], h = size[1], x0 = 50, y0 = 60;
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        clear_page();
        fill_ellipse(x0, y0, w, h, 9);
        for (const auto &[x, y] : pixels_not(0)) {
            ASSERT_TRUE(x >= x0 && x < x0 + w && y >= y0 && y < y0 + h) << x << "," << y;
            EXPECT_EQ(pixel(x0 + w - 1 - (x - x0), y), 9) << "left-right mirror of " << x;
            EXPECT_EQ(pixel(x, y0 + h - 1 - (y - y0)), 9) << "top-bottom mirror of " << y;
        }
        // No row of the box may stay empty. For an even width w / 2 picks the right-hand one of
        // the two middle columns.
        for (int y = y0; y < y0 + h; y++)
            EXPECT_EQ(pixel(x0 + w / 2, y), 9) << "centre column, row " << y;
    }
}
