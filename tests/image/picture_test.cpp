// picture_test.cpp -- show_image and halve_image on the current picture
#include <cstring>

#include <gtest/gtest.h>

#include "kernel/headless/headless.h"
#include "kernel/page_memory.h"
#include "tests/support/gif_fixture.h"
#include "tests/support/kernel_fixture.h"

namespace {

// Pixel (x, y) of a test picture: distinct enough to tell rows and columns apart.
uint8_t pattern(int x, int y) {
    // The sum wraps at 256, so x * 3 alone would repeat every 256 columns; the x >> 8 term tells
    // those apart, giving 0 at (0, 0) but 11 at (256, 0).
    return uint8_t(x * 3 + y * 7 + (x >> 8) * 11);
}

Bytes picture(int w, int h) {
    Bytes p(size_t(w) * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) p[size_t(y) * w + x] = pattern(x, y);
    return p;
}

uint8_t page_pixel(int x, int y) {
    // Going through row_offset lets the same (x, y) expectations serve both row orders.
    return draw_page[row_offset(y) + x];
}

struct ShowCase {
    const char *name;
    int w, h;
    int scale;         // 1 shown 1:1 (cropped), 2 halved
    int rows, columns; // expected extent on the page
};

} // namespace

// The kernel started from its load state for each test, in both row orders.
class ShowImage : public testing::TestWithParam<int32_t> {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running on a kernel that did not start.
        ASSERT_EQ(start_kernel(GetParam()), 1);
    }
};

TEST_P(ShowImage, FullHalvedAndCropped) {
    // Halving needs both dimensions to exceed the screen; a picture larger in only one is cropped
    // at 1:1.
    const ShowCase cases[] = {
        {"screen size", SCREEN_W, SCREEN_H, 1, SCREEN_H, SCREEN_W},
        {"twice the screen", 2 * SCREEN_W, 2 * SCREEN_H, 2, SCREEN_H, SCREEN_W},
        {"wider only", 2 * SCREEN_W, SCREEN_H, 1, SCREEN_H, SCREEN_W},
        {"taller only", SCREEN_W, SCREEN_H + 40, 1, SCREEN_H, SCREEN_W},
        {"small", 10, 13, 1, 13, 10},
        {"just larger both ways", SCREEN_W + 2, SCREEN_H + 2, 2, SCREEN_H / 2 + 1,
         SCREEN_W / 2 + 1},
    };
    uint8_t palette[768];
    for (int i = 0; i < 768; i++) palette[i] = uint8_t(i * 5);
    for (const ShowCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Pixels outside a small picture are expected to be 0, so the previous case must not show
        // through.
        clear_page();
        Bytes p = picture(c.w, c.h);
        int32_t frames = frame_count;
        show_image(p.data(), palette, c.w, c.h);
        // One frame is counted per eight full rows: 13 rows give 1, the remaining five none.
        EXPECT_EQ(frame_count - frames, c.rows / 8);
        for (int y = 0; y < SCREEN_H; y++)
            for (int x = 0; x < SCREEN_W; x++) {
                uint8_t expected =
                    y < c.rows && x < c.columns ? pattern(c.scale * x, c.scale * y) : 0;
                ASSERT_EQ(page_pixel(x, y), expected) << "at " << x << "," << y;
            }
        // Each 8-bit component is widened to 16 bits by repeating its byte: 52 * 5 = 260 wraps to
        // 4, stored as 4 * 257 = 0x0404.
        EXPECT_EQ(palette_shadow[3 * 17 + 1], (17 * 3 + 1) * 5 % 256 * 257);
        // The low byte is left holding the last pixel shown, the bottom right one.
        EXPECT_EQ(current_colour & 255, pattern(c.scale * (c.columns - 1), c.scale * (c.rows - 1)));
    }
}

INSTANTIATE_TEST_SUITE_P(RowOrders, ShowImage, testing::Values(-1, 1));

TEST(HalveImage, SizesAndSourceRows) {
    struct Case {
        int w, h;
        int new_w, new_h;
        // Beyond 400 source rows the bottom 400 are kept, so the origin is h - 400 (480 gives 80,
        // 401 gives 1); otherwise it is 0 and an odd last row is dropped. Excess columns go from
        // the right.
        int origin; // source row of destination row 0
    };
    const Case cases[] = {
        {640, 480, 320, 200, 80}, {642, 402, 320, 200, 2}, {640, 400, 320, 200, 0},
        {100, 50, 50, 25, 0},     {7, 401, 3, 200, 1},     {1000, 399, 320, 199, 0},
        {3, 3, 1, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        Bytes p = picture(c.w, c.h);
        picture_pixels = static_cast<uint8_t *>(mem_alloc(int32_t(p.size())));
        std::memcpy(picture_pixels, p.data(), p.size());
        picture_width = c.w;
        picture_height = c.h;
        picture_size = c.w * c.h;
        EXPECT_EQ(halve_image(), c.new_h);
        // Fatal, because the loops below index picture_pixels by the expected size.
        ASSERT_EQ(picture_width, c.new_w);
        ASSERT_EQ(picture_height, c.new_h);
        EXPECT_EQ(picture_size, c.new_w * c.new_h);
        for (int y = 0; y < c.new_h; y++)
            for (int x = 0; x < c.new_w; x++)
                ASSERT_EQ(picture_pixels[size_t(y) * c.new_w + x], pattern(2 * x, c.origin + 2 * y))
                    << "at " << x << "," << y;
        picture_free();
    }
}
