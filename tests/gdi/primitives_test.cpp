// primitives_test.cpp -- each GDI primitive, text and colour step read back from its page
#include <algorithm>
#include <set>
#include <utility>

#include "tests/gdi/gdi_fixture.h"

using Points = std::set<std::pair<int, int>>;

// The lit pixels of the draw page.
static Points lit_points() {
    const PagePixels page = read_page(draw_index);
    Points lit;
    for (int y = 0; y < SCREEN_H; y++)
        for (int x = 0; x < SCREEN_W; x++)
            if (page.at(x, y) != BLACK) lit.insert({x, y});
    return lit;
}

TEST_F(GdiPages, OnePixelRectangleAndPlotPaintTheSamePixel) {
    fill_rect(10, 10, 1, 1, 15);
    const Points by_rect = lit_points();
    fill_rect(10, 10, 1, 1, 0);
    EXPECT_TRUE(lit_points().empty());
    plot(10, 10, 15);
    EXPECT_EQ(lit_points(), by_rect);
    EXPECT_EQ(by_rect, (Points{{10, 10}}));
}

TEST_F(GdiPages, RectanglesAndRunsCoverExactlyTheirPixels) {
    struct Case {
        const char *what;
        void (*draw)();
        int x0, y0, x1, y1; // inclusive bounds of what must be lit, and nothing else
    };
    const Case cases[] = {
        {"fill_rect", [] { fill_rect(20, 30, 5, 3, 15); }, 20, 30, 24, 32},
        {"hline reversed", [] { hline(50, 7, 40, 15); }, 40, 7, 50, 7},
        {"vline reversed", [] { vline(3, 90, 80, 15); }, 3, 80, 3, 90},
        {"whole page", [] { fill_rect(0, 0, SCREEN_W, SCREEN_H, 15); }, 0, 0, SCREEN_W - 1,
         SCREEN_H - 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fill_rect(0, 0, SCREEN_W, SCREEN_H, 0);
        c.draw();
        Points expected;
        for (int y = c.y0; y <= c.y1; y++)
            for (int x = c.x0; x <= c.x1; x++) expected.insert({x, y});
        EXPECT_EQ(lit_points(), expected);
    }
}

TEST_F(GdiPages, DrawRectIsTheFourEdgesOfTheBox) {
    draw_rect(100, 50, 30, 20, 15);
    const Points lit = lit_points();
    EXPECT_EQ(lit.size(), size_t(2 * 30 + 2 * 20 - 4));
    for (auto corner : {std::pair{100, 50}, {129, 50}, {100, 69}, {129, 69}})
        EXPECT_TRUE(lit.count(corner)) << corner.first << "," << corner.second;
    EXPECT_FALSE(lit.count({101, 51}));
}

TEST_F(GdiPages, LinesLeaveOutTheirLastPoint) {
    // A closed square repeats its first point: all four corners. Given as four points, the
    // last corner is the left-out end point of the last line.
    const nint closed[] = {10, 10, 20, 10, 20, 20, 10, 20, 10, 10};
    draw_polyline(5, closed, 15);
    Points lit = lit_points();
    for (auto corner : {std::pair{10, 10}, {20, 10}, {20, 20}, {10, 20}})
        EXPECT_TRUE(lit.count(corner)) << corner.first << "," << corner.second;
    EXPECT_EQ(lit.size(), size_t(40));

    fill_rect(0, 0, SCREEN_W, SCREEN_H, 0);
    draw_polyline(4, closed, 15);
    lit = lit_points();
    EXPECT_FALSE(lit.count({10, 20}));
    EXPECT_TRUE(lit.count({10, 10}) && lit.count({20, 10}) && lit.count({20, 20}));

    fill_rect(0, 0, SCREEN_W, SCREEN_H, 0);
    draw_line(30, 30, 30, 30, 15);
    EXPECT_TRUE(lit_points().empty());
}

TEST_F(GdiPages, PolygonFillsItsInsideAndRefusesMoreThanTheListHolds) {
    const nint square[] = {40, 40, 60, 40, 60, 60, 40, 60, 40, 40};
    fill_polygon(5, square, 15);
    const Points lit = lit_points();
    // GDI fills the inside of the outline, leaving out the right and bottom edges.
    EXPECT_EQ(lit.size(), size_t(20 * 20));
    EXPECT_TRUE(lit.count({40, 40}) && lit.count({59, 59}));

    fill_rect(0, 0, SCREEN_W, SCREEN_H, 0);
    std::vector<nint> many;
    for (int i = 0; i <= POLYGON_POINTS; i++) {
        // POLYGON_POINTS + 1 points around a square: more than the list holds.
        const int side = i * 4 / (POLYGON_POINTS + 1);
        const int t = i * 4 % (POLYGON_POINTS + 1) * 100 / (POLYGON_POINTS + 1);
        const int xs[] = {100 + t, 200, 200 - t, 100}, ys[] = {50, 50 + t, 150, 150 - t};
        many.push_back(nint(xs[side]));
        many.push_back(nint(ys[side]));
    }
    fill_polygon(nint(POLYGON_POINTS + 1), many.data(), 15);
    EXPECT_TRUE(lit_points().empty());
    fill_polygon(nint(POLYGON_POINTS), many.data(), 15);
    EXPECT_GT(lit_points().size(), size_t(5000));
}

// Ellipse is given the box one larger on the right and bottom, like Rectangle; which of the
// box's edge pixels it fills is the driver's (Wine's fills its last column and row too).
TEST_F(GdiPages, EllipseFillsTheBoxItIsGiven) {
    fill_ellipse(50, 60, 40, 20, 15);
    const Points lit = lit_points();
    ASSERT_FALSE(lit.empty());
    int x0 = SCREEN_W, x1 = -1, y0 = SCREEN_H, y1 = -1;
    for (auto [x, y] : lit) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    EXPECT_EQ(x0, 50);
    EXPECT_EQ(y0, 60);
    EXPECT_TRUE(x1 == 89 || x1 == 90) << x1;
    EXPECT_TRUE(y1 == 79 || y1 == 80) << y1;
    EXPECT_TRUE(lit.count({70, 70}));
}

// The picture the software text of the memory pages gives: a set mask bit keeps the pixel,
// otherwise ink paints the colour and no ink black.
static uint32_t software_glyph_pixel(int glyph, int row, int column, uint32_t ink, uint32_t under) {
    const uint8_t bit = uint8_t(0x80 >> column);
    if (font8x8[glyph * 16 + row] & bit) return under;
    return (font8x8[glyph * 16 + 8 + row] & bit) ? ink : BLACK;
}

TEST_F(GdiPages, CharactersMatchTheSoftwareText) {
    struct Case {
        int code;
        int glyph; // -1: nothing drawn
    };
    const Case cases[] = {{'A', 'A' - 32}, {'@', '@' - 32}, {96, 64 - 32},
                          {'m', 'M' - 32}, {'~', '^' - 32}, {127, -1},
                          {31, -1},        {200, -1},       {' ', 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // A blue background shows which pixels the mask keeps.
        fill_rect(0, 0, SCREEN_W, SCREEN_H, 9);
        const uint32_t under = colour_to_rgb(9);
        set_colour(14);
        draw_char(16, 24, char(c.code));
        const PagePixels page = read_page(draw_index);
        for (int y = 0; y < 8; y++) {
            for (int x = 0; x < 8; x++) {
                const uint32_t expected =
                    c.glyph < 0 ? under
                                : software_glyph_pixel(c.glyph, y, x, colour_to_rgb(14), under);
                ASSERT_EQ(page.at(16 + x, 24 + y), expected) << x << "," << y;
            }
        }
        EXPECT_EQ(page.at(15, 24), under);
        EXPECT_EQ(page.at(24, 31), under);
    }
}

TEST_F(GdiPages, ColoursComeFromThePaletteWhenChosen) {
    // Default palette: 15 is white, 9 is 0x00F blue (4-bit 15 counts as full), 8 is 0x888.
    EXPECT_EQ(colour_to_rgb(15), WHITE);
    EXPECT_EQ(colour_to_rgb(9), 0xFF0000u);
    EXPECT_EQ(colour_to_rgb(8), 0x808080u);
    EXPECT_EQ(colour_to_rgb(256), BLACK);
    EXPECT_EQ(colour_to_rgb(511), WHITE);

    // A palette change does not reach the brush of the current colour argument.
    set_colour(15);
    set_palette_entry(15, 0, 65535, 0);
    set_colour(15);
    plot(1, 1, -1);
    set_colour(14);
    set_colour(15);
    plot(2, 1, -1);
    set_rgb(0x112, 0x34, 0x356);
    plot(3, 1, -1);
    EXPECT_EQ(last_colour_arg, -1);
    const PagePixels page = read_page(draw_index);
    EXPECT_EQ(page.at(1, 1), WHITE);
    EXPECT_EQ(page.at(2, 1), 0x00FF00u);
    EXPECT_EQ(page.at(3, 1), 0x563412u);
}
