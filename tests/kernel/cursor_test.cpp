// cursor_test.cpp -- the software cursor: in every painted frame, never in the pages afterwards
#include "tests/kernel/kernel_test.h"

class Cursor : public KernelTest {
protected:
    // The frame a presentation should paint: the show page with the cursor picture put at
    // (cx, cy) under the kernel's rules (cut at the bottom, refused past the right edge).
    std::vector<uint8_t> composite(const std::vector<uint8_t> &page, nint cx, nint cy) {
        std::vector<uint8_t> frame = page;
        if (cx < 0 || cx + 16 > SCREEN_W || cy >= SCREEN_H) return frame;
        for (int i = 0; i < 16 && cy + i < SCREEN_H; i++)
            for (int j = 0; j < 16; j++) {
                const int32_t v = cursor_shape[i * 16 + j];
                if (v != 0) frame[size_t(cy + i) * SCREEN_W + size_t(cx + j)] = v == 1 ? 0 : 200;
            }
        return frame;
    }

    std::vector<uint8_t> frame() {
        return std::vector<uint8_t>(headless_frame, headless_frame + PAGE_BYTES);
    }

    // The show page in screen order.
    std::vector<uint8_t> shown_screen() {
        std::vector<uint8_t> out(PAGE_BYTES);
        for (int y = 0; y < SCREEN_H; y++)
            for (int x = 0; x < SCREEN_W; x++) out[size_t(y) * SCREEN_W + x] = shown(x, y);
        return out;
    }
};
KERNEL_ROW_ORDERS(Cursor);

TEST_P(Cursor, StartsCentredAndLeavesNoTraceInThePages) {
    ASSERT_EQ(cursor_x, SCREEN_W / 2 - 8);
    ASSERT_EQ(cursor_y, SCREEN_H / 2 - 8);
    fill_pattern();
    const std::vector<uint8_t> picture = screen();

    swap_pages();
    EXPECT_EQ(shown_screen(), picture);
    EXPECT_EQ(frame(), composite(picture, cursor_x, cursor_y));
    EXPECT_NE(frame(), picture);

    refresh_page();
    EXPECT_EQ(shown_screen(), picture);
    EXPECT_EQ(frame(), composite(picture, cursor_x, cursor_y));

    // Single-buffered, the page being drawn is the one shown: it must come back clean too.
    set_single_buffer();
    fill_pattern();
    refresh_page();
    EXPECT_EQ(screen(), picture);
    EXPECT_EQ(frame(), composite(picture, cursor_x, cursor_y));
}

TEST_P(Cursor, EdgesAndTheSavedBlock) {
    const struct {
        const char *name;
        nint x, y;
    } cases[] = {
        {"past the right edge: not drawn", SCREEN_W - 10, SCREEN_H - 5},
        {"near the bottom: top 5 rows", SCREEN_W - 20, SCREEN_H - 5},
        {"bottom-right corner, fully inside", SCREEN_W - 16, SCREEN_H - 16},
        {"top-left corner", 0, 0},
        {"far outside, as a pointer message can place it", 30000, 30000},
    };
    fill_pattern();
    const std::vector<uint8_t> picture = screen();
    swap_pages(); // the pattern is now the show page
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        cursor_x = c.x;
        cursor_y = c.y;
        refresh_page();
        EXPECT_EQ(shown_screen(), picture);
        EXPECT_EQ(frame(), composite(picture, c.x, c.y));
        // The background was taken where the whole square fits.
        const nint sx = std::min(c.x, nint(SCREEN_W - 16));
        const nint sy = std::min(c.y, nint(SCREEN_H - 16));
        ASSERT_NE(cursor_save, nullptr);
        for (int i = 0; i < 16; i++)
            for (int j = 0; j < 16; j++)
                ASSERT_EQ(cursor_save->pixels[i * 16 + j], shown(sx + j, sy + i));
    }
}

TEST_P(Cursor, HiddenUntilEveryHideIsMatched) {
    fill_pattern();
    const std::vector<uint8_t> picture = screen();
    swap_pages();
    mouse_hide();
    mouse_hide();
    mouse_show();
    EXPECT_EQ(cursor_visibility, 0);
    refresh_page();
    EXPECT_EQ(frame(), picture);
    mouse_show();
    refresh_page();
    EXPECT_EQ(frame(), composite(picture, cursor_x, cursor_y));
    EXPECT_EQ(shown_screen(), picture);
}

TEST_P(Cursor, PointerMovingDuringTheDrainRestoresTheOldPlace) {
    fill_pattern();
    const std::vector<uint8_t> picture = screen();
    const nint old_x = cursor_x, old_y = cursor_y;
    const uint32_t new_x = 20, new_y = 30;
    headless_post(presentation_count, MSG_MOUSEMOVE, 0, (new_y << 16) | new_x);
    swap_pages();
    EXPECT_EQ(cursor_x, nint(new_x));
    EXPECT_EQ(cursor_y, nint(new_y));
    // The frame was composited before the move arrived; the background went back there.
    EXPECT_EQ(frame(), composite(picture, old_x, old_y));
    EXPECT_EQ(shown_screen(), picture);
    // The same inside refresh_page, with the next move.
    headless_post(presentation_count, MSG_MOUSEMOVE, 0, (70u << 16) | 90u);
    refresh_page();
    EXPECT_EQ(frame(), composite(picture, nint(new_x), nint(new_y)));
    EXPECT_EQ(shown_screen(), picture);
    EXPECT_EQ(cursor_x, 90);
    refresh_page();
    EXPECT_EQ(frame(), composite(picture, 90, 70));
    EXPECT_EQ(shown_screen(), picture);
}
