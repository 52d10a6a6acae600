// nearest_first_test.cpp -- the walls drawn nearest first give the frame the list's own order
// gives, from every open cell, every heading and a grid of places within each cell
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "demo/demo.h"
#include "image/image.h"
#include "kernel/headless/headless.h"
#include "kernel/page_memory.h"
#include "tests/support/kernel_fixture.h"
#include "tests/support/plain_view.h"

namespace {

// Texels that differ from their neighbours across and down, so that a row or a column drawn
// from the wrong wall, or with the wrong picture row, changes the frame.
std::vector<uint8_t> varied_picture(int32_t a, int32_t b) {
    std::vector<uint8_t> p(size_t(a) * size_t(b));
    for (int32_t y = 0; y < b; y++)
        for (int32_t x = 0; x < a; x++) p[size_t(y) * a + x] = uint8_t(1 + (x * 31 + y * 17) % 254);
    return p;
}

std::vector<uint8_t> draw_page_bytes() {
    const uint8_t *page = host_address(draw_page);
    return std::vector<uint8_t>(page, page + page_size);
}

// The frame with the walls far to near in list order: render_view with no picture (the window
// and the floor marks), then every wall of the heading's list in order.
std::vector<uint8_t> far_to_near_frame(std::vector<uint8_t> &picture) {
    uint8_t *const pixels = picture.data();
    picture_pixels = nullptr;
    render_view();
    picture_pixels = pixels;
    for (const PlainWall &w : plain_walls()) view_wall(w.x1, w.z1, w.x2, w.z2);
    return draw_page_bytes();
}

void use_picture(std::vector<uint8_t> &picture, int32_t a, int32_t b) {
    picture_pixels = picture.data();
    picture_width = a;
    picture_height = b;
    picture_size = a * b;
    picture_changed();
}

// The walls of this maze nest (a nearer wall is the taller in every column it shares), so the
// poses below never draw a wall around rows already covered; this draws one around a band.
TEST(NearestFirst, AWallAroundCoveredRowsDrawsItsRowsAboveAndBelow) {
    if (!walls_front_to_back) GTEST_SKIP() << "this build draws the walls far to near";
    open_window(HeadlessOptions{});
    screen_init();
    std::vector<uint8_t> picture = varied_picture(320, 200);
    use_picture(picture, 320, 200);
    // The wall straight ahead of the start pose, 64 away: it fills the whole view window.
    wall_span(64, -64, -64, -64, -64, -64);
    const std::vector<uint8_t> whole = draw_page_bytes();

    const nint band_top = VIEW_CY - 20, band_end = VIEW_CY + 20;
    std::memset(host_address(draw_page), 0, size_t(page_size));
    for (nint i = 0; i < SCREEN_W; i++) {
        wall_cover_top[i] = int16_t(band_top);
        wall_cover_bottom[i] = int16_t(band_end);
    }
    wall_cover_broken = false;
    wall_cover_active = true;
    wall_span(64, -64, -64, -64, -64, -64);
    wall_cover_active = false;
    EXPECT_FALSE(wall_cover_broken);
    int32_t wrong = 0;
    for (nint y = 0; y < SCREEN_H; y++)
        for (nint x = 0; x < SCREEN_W; x++) {
            const int32_t at = int32_t(row_offset(y)) + x;
            const bool band = y >= band_top && y < band_end;
            if (draw_page[at] != (band ? 0 : whole[size_t(at)])) wrong++;
        }
    EXPECT_EQ(wrong, 0);
    // Every drawn column now covers the window's rows.
    EXPECT_EQ(wall_cover_top[VIEW_CX], VIEW_MARGIN);
    EXPECT_EQ(wall_cover_bottom[VIEW_CX], VIEW_ROW_END);

    // A wall whose rows miss the covered band is refused (the frame would be drawn again).
    for (nint i = 0; i < SCREEN_W; i++) {
        wall_cover_top[i] = int16_t(VIEW_MARGIN);
        wall_cover_bottom[i] = int16_t(VIEW_MARGIN + 2);
    }
    const std::vector<uint8_t> before = draw_page_bytes();
    wall_cover_active = true;
    wall_span(64, -1000, -64, -1000, -64, -1000); // far away: rows near the horizon only
    wall_cover_active = false;
    EXPECT_TRUE(wall_cover_broken);
    EXPECT_EQ(draw_page_bytes(), before);
    picture_pixels = nullptr;
    picture_changed();
}

// One maze row's open cells per test, so that the rows run side by side; the outer rows are
// wall throughout.
class NearestFirstRow : public ::testing::TestWithParam<int32_t> {};

TEST_P(NearestFirstRow, EveryCellHeadingAndPlaceGivesTheFarToNearFrame) {
    if (!walls_front_to_back) GTEST_SKIP() << "this build draws the walls far to near";
    open_window(HeadlessOptions{});
    screen_init();
    reset_world();
    build_walls();
    std::vector<uint8_t> picture = varied_picture(320, 200);
    use_picture(picture, 320, 200);

    // Places within a cell in fine units (2048 to a cell): near each wall, and between.
    const int32_t places[] = {160, 700, 1024, 1400, 1888};
    const int32_t cy = GetParam();
    int32_t poses = 0, broken = 0, differing = 0;
    for (int32_t cx = 0; cx < 8; cx++) {
        if (maze_map[cy * 8 + cx] != ' ') continue;
        for (int32_t oy : places)
            for (int32_t ox : places)
                for (int32_t h = 0; h < 256; h++) {
                    player_x = cx * 2048 + ox;
                    player_y = cy * 2048 + oy;
                    heading = h;
                    const std::vector<uint8_t> expected = far_to_near_frame(picture);
                    render_view();
                    poses++;
                    if (wall_cover_broken) broken++;
                    if (draw_page_bytes() != expected && differing++ < 5)
                        ADD_FAILURE() << "frames differ at cell (" << cx << ", " << cy << ") + ("
                                      << ox << ", " << oy << "), heading " << h;
                }
    }
    ASSERT_GT(poses, 0);
    EXPECT_EQ(differing, 0) << "of " << poses << " poses";
    // Every wall's rows meet the horizon, so no frame needed drawing again.
    EXPECT_EQ(broken, 0) << "of " << poses << " poses";
    picture_pixels = nullptr;
    picture_changed();
}

INSTANTIATE_TEST_SUITE_P(MazeRows, NearestFirstRow, ::testing::Range(1, 7));

} // namespace
