// sprites_test.cpp -- sprites as bitmaps, the cursor's mask, the console scroll and the
// presentation steps over GDI
#include "tests/gdi/gdi_fixture.h"

// A pattern no two neighbouring pixels share: colour 1 + (x + 3y) mod 15.
static void draw_pattern(int x0, int y0, int w, int h) {
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) plot(nint(x0 + x), nint(y0 + y), nint(1 + (x + 3 * y) % 15));
}

static bool same_area(const PagePixels &a, int ax, int ay, const PagePixels &b, int bx, int by,
                      int w, int h) {
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if (a.at(ax + x, ay + y) != b.at(bx + x, by + y)) return false;
    return true;
}

TEST_F(GdiPages, OpaqueSpritePutsBackWhatItGrabbedAndClipsLikeTheOtherBuilds) {
    draw_pattern(10, 10, 20, 12);
    Sprite *s = nullptr;
    sprite_new(&s);
    sprite_grab(&s, 10, 10, 20, 12);
    ASSERT_EQ(sprite_mode(s), SPRITE_OPAQUE);
    const PagePixels before = read_page(draw_index);

    sprite_put(&s, 100, 50);
    PagePixels page = read_page(draw_index);
    EXPECT_TRUE(same_area(page, 100, 50, before, 10, 10, 20, 12));

    // Over the bottom edge the part that fits is drawn; past a side nothing is.
    sprite_put(&s, 200, SCREEN_H - 5);
    sprite_put(&s, SCREEN_W - 19, 100);
    sprite_put(&s, -1, 120);
    page = read_page(draw_index);
    EXPECT_TRUE(same_area(page, 200, SCREEN_H - 5, before, 10, 10, 20, 5));
    EXPECT_EQ(page.at(SCREEN_W - 1, 100), BLACK);
    EXPECT_EQ(page.at(0, 120), BLACK);

    // A copy between sprites, then put: the copied block lands at its new place.
    Sprite *t = nullptr;
    sprite_new(&t);
    fill_rect(0, 0, 8, 8, 0);
    sprite_grab(&t, 0, 0, 8, 8);
    sprite_copy_part(&s, 2, 3, 4, 4, &t, 1, 1);
    sprite_put(&t, 150, 150);
    page = read_page(draw_index);
    EXPECT_TRUE(same_area(page, 151, 151, before, 12, 13, 4, 4));
    EXPECT_EQ(page.at(150, 150), BLACK);

    sprite_free(&s);
    sprite_free(&t);
    EXPECT_EQ(s, nullptr);
    sprite_put(&s, 0, 0); // a null handle does nothing
}

TEST_F(GdiPages, TransparentSpriteShowsOnlyItsSilhouette) {
    // The cursor of screen_init: colour 15 inside a black outline, on black, with a mask.
    ASSERT_NE(cursor_sprite, nullptr);
    ASSERT_EQ(sprite_mode(cursor_sprite), SPRITE_TRANSPARENT);
    fill_rect(0, 0, SCREEN_W, SCREEN_H, 9);
    sprite_put(&cursor_sprite, 50, 40);
    const PagePixels page = read_page(draw_index);
    const uint32_t blue = colour_to_rgb(9);
    for (int i = 0; i < 16; i++) {
        for (int j = 0; j < 16; j++) {
            const int32_t v = cursor_shape[i * 16 + j];
            const uint32_t expected = v == 0 ? blue : v == 1 ? BLACK : WHITE;
            ASSERT_EQ(page.at(50 + j, 40 + i), expected) << j << "," << i;
        }
    }
}

TEST_F(GdiPages, ConsoleScrollMovesTheTextUpAndClearsTheBottomLine) {
    draw_pattern(0, 8, SCREEN_W, 16);
    fill_rect(0, SCREEN_H - 8, SCREEN_W, 8, 12);
    const PagePixels before = read_page(draw_index);
    set_colour(14);
    console_x = 0;
    console_y = SCREEN_H; // below the last line: the next character scrolls first
    console_putc(' ');
    const PagePixels page = read_page(draw_index);
    EXPECT_TRUE(same_area(page, 0, 0, before, 0, 8, SCREEN_W, 16));
    for (int x = 0; x < SCREEN_W; x++) ASSERT_EQ(page.at(x, SCREEN_H - 1), BLACK) << x;
    EXPECT_EQ(console_y, SCREEN_H - 8);
    EXPECT_EQ(last_colour_arg, 14);
}

TEST_F(GdiPages, PresentationLeavesThePagesAsTheyWere) {
    draw_pattern(100, 60, 40, 40);
    swap_pages(); // the pattern is now shown; the cursor went in and out around the paint
    const PagePixels shown = read_page(show_index);
    cursor_x = 110;
    cursor_y = 70;
    refresh_page();
    EXPECT_TRUE(same_area(read_page(show_index), 0, 0, shown, 0, 0, SCREEN_W, SCREEN_H));

    // A pointer move to window column 319 arrives through the window's queue as it comes (no
    // zoom); the cursor drawn there does not fit and is refused, and so is putting its
    // background back.
    // WM_MOUSEMOVE, the position in lParam: x in the low word, y in the high one.
    PostMessageA(window, 0x0200, 0, LPARAM(70L << 16 | (SCREEN_W - 1)));
    refresh_page();
    EXPECT_EQ(cursor_x, SCREEN_W - 1);
    EXPECT_EQ(mouse_x, SCREEN_W - 1);
    refresh_page();
    EXPECT_TRUE(same_area(read_page(show_index), 0, 0, shown, 0, 0, SCREEN_W, SCREEN_H));

    // Without a cursor the next frame still goes to the new draw page.
    cursor_visibility = 0;
    swap_pages();
    plot(5, 5, 15);
    EXPECT_EQ(read_page(draw_index).at(5, 5), WHITE);
    EXPECT_EQ(read_page(show_index).at(5, 5), BLACK);
}

TEST_F(GdiPages, PageModesAimDrawingAtTheRightBitmap) {
    draw_pattern(30, 30, 20, 20);
    swap_pages();
    copy_show_page(); // the new draw page becomes a copy of the one just shown
    EXPECT_TRUE(
        same_area(read_page(draw_index), 0, 0, read_page(show_index), 0, 0, SCREEN_W, SCREEN_H));

    // Single-buffered, drawing goes straight to the shown page.
    set_single_buffer();
    ASSERT_EQ(draw_index, show_index);
    plot(7, 7, 15);
    EXPECT_EQ(read_page(show_index).at(7, 7), WHITE);
    set_double_buffer();
    ASSERT_NE(draw_index, show_index);
    plot(8, 8, 15);
    EXPECT_EQ(read_page(show_index).at(8, 8), BLACK);
    EXPECT_EQ(read_page(draw_index).at(8, 8), WHITE);
}
