// sprite_test.cpp -- grabbing, putting with the clipping rules, transparency and part copies
#include "tests/kernel/kernel_test.h"

class SpriteOps : public KernelTest {
protected:
    Sprite *sprite = nullptr;

    void TearDown() override { sprite_free(&sprite); }

    // An opaque w x h sprite whose pixel (column j, row i) is value(j, i), built directly so
    // that it may be taller than the page.
    void make(int w, int h) {
        ASSERT_NE(sprite_new(&sprite), nullptr);
        sprite->pixels = far_map(mem_alloc(w * h), uint32_t(w * h));
        ASSERT_NE(sprite->pixels, nullptr);
        sprite->width = w;
        sprite->height = h;
        sprite->mode = SPRITE_OPAQUE;
        for (int i = 0; i < h; i++)
            for (int j = 0; j < w; j++) sprite->pixels[i * w + j] = value(j, i);
    }
    static uint8_t value(int j, int i) { return uint8_t(1 + (j + 17 * i) % 250); }
};
KERNEL_ROW_ORDERS(SpriteOps);

TEST_P(SpriteOps, GrabStoresScreenRowsTopFirst) {
    fill_pattern();
    ASSERT_NE(sprite_new(&sprite), nullptr);
    EXPECT_EQ(sprite->mode, SPRITE_EMPTY);
    sprite_grab(&sprite, 10, 20, 4, 3);
    ASSERT_EQ(sprite->mode, SPRITE_OPAQUE);
    EXPECT_EQ(sprite->width, 4);
    EXPECT_EQ(sprite->height, 3);
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 4; j++) EXPECT_EQ(sprite->pixels[i * 4 + j], pixel(10 + j, 20 + i));

    clear_page();
    sprite_put(&sprite, 50, 60);
    const PixelList drawn = pixels_not(0);
    EXPECT_EQ(drawn, picture(50, 60, {"####", "####", "####"}));
    fill_pattern();
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 4; j++) EXPECT_EQ(sprite->pixels[i * 4 + j], pixel(10 + j, 20 + i));
}

TEST_P(SpriteOps, PutClipsVerticallyAndRefusesHorizontally) {
    make(16, 16);
    const struct {
        const char *name;
        nint x, y;
        int first_row; // sprite row drawn at the first drawn screen row
        int rows;      // rows drawn; 0 for nothing
    } cases[] = {
        {"inside", 40, 50, 0, 16},
        {"above the top: rows 5..15 at 0..10", 40, -5, 5, 11},
        {"below the bottom: rows 0..9", 40, SCREEN_H - 10, 0, 10},
        {"right edge, exactly fitting", SCREEN_W - 16, 0, 0, 16},
        {"one column past the right edge", SCREEN_W - 15, 50, 0, 0},
        {"one column past the left edge", -1, 50, 0, 0},
        {"entirely below", 40, SCREEN_H, 0, 0},
        {"entirely above", 40, -16, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clear_page();
        sprite_put(&sprite, c.x, c.y);
        PixelList expected;
        const nint top = c.y < 0 ? nint(0) : c.y;
        for (int i = 0; i < c.rows; i++)
            for (int j = 0; j < 16; j++) {
                expected.emplace_back(int(c.x) + j, int(top) + i);
                EXPECT_EQ(pixel(int(c.x) + j, int(top) + i), value(j, c.first_row + i));
            }
        EXPECT_EQ(pixels_not(0), expected);
    }
}

TEST_P(SpriteOps, PutPartCrossingBothEdgesDrawsNothing) {
    make(4, SCREEN_H + 10);
    sprite_put(&sprite, 0, -5);
    EXPECT_TRUE(pixels_not(0).empty());
    // The same part without the bottom overhang is cut at the top and drawn.
    sprite_put_part(&sprite, 0, -5, 0, 0, 4, SCREEN_H + 5);
    EXPECT_EQ(pixel(0, 0), value(0, 5));
    EXPECT_EQ(pixel(3, SCREEN_H - 1), value(3, SCREEN_H + 4));
}

TEST_P(SpriteOps, PutPartTakesTheSourceOffset) {
    make(8, 8);
    sprite_put_part(&sprite, 100, 30, 2, 3, 4, 2);
    EXPECT_EQ(pixels_not(0), picture(100, 30, {"####", "####"}));
    for (int i = 0; i < 2; i++)
        for (int j = 0; j < 4; j++) EXPECT_EQ(pixel(100 + j, 30 + i), value(2 + j, 3 + i));
    clear_page();
    sprite_put_part(&sprite, 100, 30, -1, 0, 4, 2); // negative source column
    sprite_put_part(&sprite, 100, 30, 0, 0, 4, 0);  // no rows
    EXPECT_TRUE(pixels_not(0).empty());
}

TEST_P(SpriteOps, TransparentModeSkipsIndex255) {
    pixel(0, 0) = 255;
    pixel(1, 0) = 254;
    pixel(2, 0) = 0;
    ASSERT_NE(sprite_new(&sprite), nullptr);
    sprite_grab(&sprite, 0, 0, 3, 1);
    sprite_set_transparent(&sprite, 0, 0);
    EXPECT_EQ(sprite->mode, SPRITE_TRANSPARENT);
    fill_rect(0, 10, 3, 1, 7);
    sprite_put(&sprite, 0, 10);
    EXPECT_EQ(pixel(0, 10), 7);
    EXPECT_EQ(pixel(1, 10), 254);
    EXPECT_EQ(pixel(2, 10), 0);

    // Re-grabbing at the same size keeps the mode; another size makes a new, opaque block.
    sprite_grab(&sprite, 0, 0, 3, 1);
    EXPECT_EQ(sprite->mode, SPRITE_TRANSPARENT);
    sprite_grab(&sprite, 0, 0, 3, 2);
    EXPECT_EQ(sprite->mode, SPRITE_OPAQUE);
    sprite_put(&sprite, 0, 10);
    EXPECT_EQ(pixel(0, 10), 255);
}

TEST_P(SpriteOps, CopyPartChecksBothSprites) {
    make(8, 8);
    Sprite *target = nullptr;
    ASSERT_NE(sprite_new(&target), nullptr);
    fill_rect(0, 0, 6, 6, 3);
    sprite_grab(&target, 0, 0, 6, 6);
    sprite_set_transparent(&target, 0, 0);
    const struct {
        const char *name;
        nint x1, y1, w, h, x2, y2;
        bool copies;
    } cases[] = {
        {"fits", 1, 2, 3, 3, 2, 1, true},
        {"source too narrow", 6, 0, 3, 1, 0, 0, false},
        {"source too short", 0, 6, 1, 3, 0, 0, false},
        {"destination too small", 0, 0, 4, 4, 3, 0, false},
        {"destination too short", 0, 0, 2, 4, 0, 3, false}, // rows 3..6 of 6
        {"negative destination", 0, 0, 2, 2, -1, 0, false},
        {"negative source", 0, -1, 2, 2, 0, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(host_address(target->pixels), 3, 36);
        sprite_copy_part(&sprite, c.x1, c.y1, c.w, c.h, &target, c.x2, c.y2);
        for (int i = 0; i < 6; i++)
            for (int j = 0; j < 6; j++) {
                const bool in =
                    c.copies && j >= c.x2 && j < c.x2 + c.w && i >= c.y2 && i < c.y2 + c.h;
                const uint8_t want =
                    in ? value(int(c.x1) + j - int(c.x2), int(c.y1) + i - int(c.y2)) : 3;
                ASSERT_EQ(target->pixels[i * 6 + j], want) << j << "," << i;
            }
    }
    // Index 255 is copied like any other byte, whatever the modes.
    sprite->pixels[0] = 255;
    sprite_copy_part(&sprite, 0, 0, 1, 1, &target, 5, 5);
    EXPECT_EQ(target->pixels[35], 255);
    sprite_free(&target);
}

TEST_P(SpriteOps, AbsentAndEmptySpritesDoNothing) {
    fill_pattern();
    const std::vector<uint8_t> before = screen();
    Sprite *none = nullptr;
    sprite_grab(&none, 0, 0, 4, 4);
    sprite_put(&none, 0, 0);
    sprite_put_part(&none, 0, 0, 0, 0, 4, 4);
    sprite_set_transparent(&none, 0, 0);
    sprite_copy_part(&none, 0, 0, 1, 1, &none, 0, 0);
    sprite_free(&none);
    EXPECT_EQ(none, nullptr);

    ASSERT_NE(sprite_new(&sprite), nullptr);
    sprite_put(&sprite, 0, 0);
    sprite_set_transparent(&sprite, 0, 0);
    EXPECT_EQ(sprite->mode, SPRITE_EMPTY);
    EXPECT_EQ(screen(), before);

    sprite_free(&sprite);
    EXPECT_EQ(sprite, nullptr);
}

TEST_P(SpriteOps, OversizedGrabFailsLikeAShortAllocation) {
    make(4, 4);
    // The largest native size: its square does not fit a 32-bit size, or (16-bit) one segment.
    // The old block goes and the sprite stays empty (no rows are read, so the page bounds do
    // not matter).
    sprite_grab(&sprite, 0, 0, NINT_MAX, NINT_MAX);
    EXPECT_EQ(sprite->mode, SPRITE_EMPTY);
    EXPECT_EQ(sprite->pixels, nullptr);
    sprite_put(&sprite, 0, 0);
    EXPECT_TRUE(pixels_not(0).empty());
}
