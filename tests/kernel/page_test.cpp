// page_test.cpp -- start-up, the current colour, clearing, page modes and presentations
#include "tests/kernel/kernel_test.h"

TEST(PageLoad, StateBeforeStartUp) {
    EXPECT_EQ(page_mode, PAGE_DOUBLE);
    EXPECT_EQ(draw_index, 0);
    EXPECT_EQ(show_index, 1);
    EXPECT_EQ(current_colour, 0);
    EXPECT_EQ(last_colour_arg, 15);
    EXPECT_EQ(frame_count, 0);
    EXPECT_EQ(cursor_visibility, 1);
    EXPECT_EQ(page_size, SCREEN_W * SCREEN_H);
}

class Page : public KernelTest {};
KERNEL_ROW_ORDERS(Page);

TEST_P(Page, StartUpLeavesBothPagesBlackAndTheCursorBuilt) {
    EXPECT_EQ(page_mode, PAGE_DOUBLE);
    EXPECT_EQ(current_colour, 15);
    EXPECT_EQ(last_colour_arg, 15);
    EXPECT_EQ(draw_page, pages[draw_index]);
    EXPECT_EQ(show_page, pages[show_index]);
    EXPECT_NE(draw_index, show_index);
    // The one presentation of start-up, after the first clear.
    EXPECT_EQ(frame_count, 1);
    for (int i = 0; i < 2; i++)
        for (int32_t b = 0; b < page_size; b++)
            ASSERT_EQ(pages[i][b], 0) << "page " << i << " byte " << b;
    EXPECT_EQ(console_x, 0);
    EXPECT_EQ(console_y, 0);

    // Outline 0, fill 200, surroundings 255 (transparent).
    ASSERT_NE(cursor_sprite, nullptr);
    EXPECT_EQ(cursor_sprite->mode, SPRITE_TRANSPARENT);
    EXPECT_EQ(cursor_sprite->width, 16);
    EXPECT_EQ(cursor_sprite->height, 16);
    for (int i = 0; i < 256; i++) {
        const uint8_t want = cursor_shape[i] == 0 ? 255 : cursor_shape[i] == 1 ? 0 : 200;
        ASSERT_EQ(cursor_sprite->pixels[i], want) << "cursor pixel " << i;
    }
    ASSERT_NE(cursor_save, nullptr);
    EXPECT_EQ(cursor_save->mode, SPRITE_OPAQUE);
    EXPECT_EQ(cursor_save->width, 16);
    EXPECT_EQ(cursor_save->height, 16);
}

TEST_P(Page, SetColourSpecialValues) {
    const struct {
        nint argument;
        uint8_t written;
    } cases[] = {{256, 255}, {511, 0}, {300, 44}, {7, 7}, {255, 255}, {0, 0}};
    fill_rect(0, 0, 1, 1, 99);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.argument);
        set_colour(c.argument);
        EXPECT_EQ(last_colour_arg, c.argument);
        plot(0, 0, -1);
        EXPECT_EQ(pixel(0, 0), c.written);
    }
    // A repeated argument changes nothing, not even a current colour set behind its back.
    set_colour(5);
    current_colour = 99;
    set_colour(5);
    EXPECT_EQ(current_colour, 99);
}

TEST_P(Page, ClearPageKeepsTheColourStateAndHomesTheConsole) {
    fill_pattern();
    console_x = 40;
    console_y = 24;
    set_colour(511);
    clear_page();
    EXPECT_EQ(last_colour_arg, 511);
    EXPECT_EQ(current_colour, 0);
    EXPECT_EQ(console_x, 0);
    EXPECT_EQ(console_y, 0);
    EXPECT_TRUE(pixels_not(0).empty());

    set_colour(256);
    clear_page();
    EXPECT_EQ(last_colour_arg, 256);
    EXPECT_EQ(current_colour, 255);
}

TEST_P(Page, DoubleBufferingNeitherClearsNorCopies) {
    mouse_hide(); // keep the cursor out of the frame comparisons
    fill_rect(0, 0, SCREEN_W, SCREEN_H, 1);
    swap_pages();
    fill_rect(0, 0, SCREEN_W, SCREEN_H, 2);
    swap_pages();
    // The draw page holds the frame before last, the window the last one.
    EXPECT_TRUE(pixels_not(1).empty());
    for (int32_t b = 0; b < page_size; b++) ASSERT_EQ(show_page[b], 2);
    for (int32_t b = 0; b < page_size; b++) ASSERT_EQ(headless_frame[b], 2);

    copy_show_page();
    EXPECT_TRUE(pixels_not(2).empty());
}

TEST_P(Page, SwitchingModesKeepsTheShownPage) {
    const int32_t shown_index = show_index;
    set_single_buffer();
    EXPECT_EQ(page_mode, PAGE_SINGLE);
    EXPECT_EQ(draw_index, shown_index);
    EXPECT_EQ(show_index, shown_index);
    EXPECT_EQ(draw_page, show_page);

    // Single-buffered: a swap exchanges nothing and what is drawn is what is shown.
    mouse_hide();
    fill_rect(0, 0, 4, 4, 6);
    swap_pages();
    EXPECT_EQ(draw_index, shown_index);
    EXPECT_EQ(headless_frame[0], 6);
    set_single_buffer(); // already single: nothing changes
    EXPECT_EQ(draw_index, shown_index);
    copy_show_page(); // does nothing in single-buffered mode
    EXPECT_EQ(pixel(0, 0), 6);

    set_double_buffer();
    EXPECT_EQ(page_mode, PAGE_DOUBLE);
    EXPECT_EQ(show_index, shown_index);
    EXPECT_EQ(draw_index, 1 - shown_index);
    EXPECT_EQ(draw_page, pages[1 - shown_index]);
    EXPECT_EQ(pixel(0, 0), 0); // the other page keeps what it held
    set_double_buffer();
    EXPECT_EQ(draw_index, 1 - shown_index);
}

TEST_P(Page, EveryPresentationCountsAndPaints) {
    const int32_t frames = frame_count;
    const int32_t paints = headless_frames;
    refresh_page();
    swap_pages();
    set_single_buffer();
    swap_pages();
    refresh_page();
    EXPECT_EQ(frame_count, frames + 4);
    EXPECT_EQ(headless_frames, paints + 4);
}

TEST_P(Page, RefreshShowsTheShowPageNotTheDrawPage) {
    mouse_hide();
    fill_rect(0, 0, SCREEN_W, SCREEN_H, 3); // the draw page, not yet shown
    refresh_page();
    for (int32_t b = 0; b < page_size; b++) ASSERT_EQ(headless_frame[b], 0);
    swap_pages();
    for (int32_t b = 0; b < page_size; b++) ASSERT_EQ(headless_frame[b], 3);
}
