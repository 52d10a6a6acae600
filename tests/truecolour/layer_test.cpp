// layer_test.cpp -- the true-colour layer on a 24-bit display: the page's place in the client
// area, pointer positions, start-up without a palette, and palette changes shown at once
#include <gtest/gtest.h>

#include "kernel/page_memory.h"
#include "kernel/truecolour/truecolour.h"
#include "tests/windows/windows_fixture.h"

TEST(PagePlace, LargestWholeZoomCentred) {
    struct Case {
        int32_t w, h, zoom, x, y;
    } cases[] =
        {
            {640, 400, 2, 0, 0},     {1000, 700, 3, 20, 50}, {320, 200, 1, 0, 0},
            {639, 400, 1, 159, 100}, {960, 401, 2, 160, 0},  {1024, 768, 3, 32, 84},
            {100, 50, 1, 0, 0}, // smaller than the page: its top-left part, not a negative corner
        };
    for (const Case &c : cases) {
        const PagePlace p = page_place(c.w, c.h);
        EXPECT_EQ(p.zoom, c.zoom) << c.w << "x" << c.h;
        EXPECT_EQ(p.x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(p.y, c.y) << c.w << "x" << c.h;
    }
}

TEST(ClientToVirtual, DividedFromThePagesCorner) {
    struct Case {
        int32_t cx, cy, zoom, x, y, vx, vy;
    } cases[] = {
        {20 + 3 * 100 + 2, 50 + 3 * 60, 3, 20, 50, 100, 60}, // last and first pixel of a block
        {20, 50, 3, 20, 50, 0, 0},
        {5, 30, 3, 20, 50, 0, 0}, // in the margin left of and above the page
        {-7, 10, 2, 0, 0, 0, 5},  // a captured pointer left of the window
        {639, 399, 2, 0, 0, 319, 199},
        {999, 699, 3, 20, 50, 326, 216}, // beyond the page: beyond the virtual screen
    };
    for (const Case &c : cases) {
        const uint32_t v = client_to_virtual(pointer_lparam(c.cx, c.cy), c.zoom, c.x, c.y);
        EXPECT_EQ(lparam_x(v), uint32_t(c.vx)) << c.cx << "," << c.cy;
        EXPECT_EQ(lparam_y(v), uint32_t(c.vy)) << c.cx << "," << c.cy;
    }
}

// Show-page pixel (x, y) set to `index`.
static void put_show_pixel(int x, int y, uint8_t index) {
    const int row = row_order < 0 ? y : SCREEN_H - 1 - y;
    host_address(show_page)[row * SCREEN_W + x] = index;
}

// The window's client pixel (x, y) as the screen shows it, 0x00RRGGBB.
static uint32_t screen_pixel(int x, int y) {
    HDC dc = GetDC(window);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
}

static uint32_t rgb_of(const int32_t *triple) {
    return uint32_t(triple[0] >> 8) << 16 | uint32_t(triple[1] >> 8) << 8 |
           uint32_t(triple[2] >> 8);
}

class TrueColourWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(backend_start(true, truecolour_window_procedure, truecolour_display_init), 1);
    }
    void TearDown() override { EXPECT_EQ(backend_end(), 1); }
};

// No box, no palette; a frame that can be resized; 640x400; the drain hands over virtual pixels.
TEST_F(TrueColourWindow, StartsWithoutPaletteOrBox) {
    EXPECT_EQ(colour_table_display, 1);
    EXPECT_EQ(palettized, 1);
    EXPECT_EQ(zoom, 1);
    EXPECT_EQ(logical_palette, nullptr);
    EXPECT_NE(GetWindowLongA(window, GWL_STYLE) & WS_THICKFRAME, 0);
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 400);
}

// All 256 entries at once, each distinct; then one entry alone. Each shows on the screen when
// set_palette returns, before any drain: 0 and 255 stay black and white.
TEST_F(TrueColourWindow, PaletteChangesShowAtOnce) {
    for (int i = 0; i < 256; i++) put_show_pixel(i, i % 8, uint8_t(i));
    int32_t triples[256 * 3];
    for (int i = 0; i < 256; i++) {
        triples[i * 3 + 0] = i * 257;
        triples[i * 3 + 1] = (255 - i) * 257;
        triples[i * 3 + 2] = ((i * 7 + 3) & 255) * 257;
    }
    set_palette(0, 256, triples);
    int wrong = 0;
    for (int i = 0; i < 256; i++) {
        const uint32_t expected = i == 0 ? 0x000000 : i == 255 ? 0xFFFFFF : rgb_of(&triples[i * 3]);
        const uint32_t shown = screen_pixel(i * 2 + 1, (i % 8) * 2 + 1);
        if (shown != expected && wrong++ < 5)
            ADD_FAILURE() << "entry " << i << " shows " << std::hex << shown << ", not "
                          << expected;
    }
    EXPECT_EQ(wrong, 0);

    const int32_t orange[3] = {0xF000, 0x8000, 0x1000};
    set_palette(100, 1, orange);
    EXPECT_EQ(screen_pixel(201, 9), 0xF08010u);
    EXPECT_EQ(screen_pixel(203, 11), rgb_of(&triples[101 * 3]));
}

// At 1000x700 the page shows at zoom 3 with 20 and 50 pixels of black beside it, and a pointer
// there lands on the virtual pixel under it.
TEST_F(TrueColourWindow, ResizedWindowCentresAndMapsThePointer) {
    const int32_t grey[3] = {0x8000, 0x8000, 0x8000};
    set_palette(9, 1, grey);
    for (int y = 0; y < SCREEN_H; y++)
        for (int x = 0; x < SCREEN_W; x++) put_show_pixel(x, y, 9);
    RECT r = {0, 0, 1000, 700};
    AdjustWindowRectEx(&r, DWORD(GetWindowLongA(window, GWL_STYLE)), FALSE, 0);
    // At the screen's top-left corner, so that all of it is on the 1024x768 screen.
    SetWindowPos(window, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOZORDER);
    refresh_page();
    UpdateWindow(window);
    EXPECT_EQ(shown_zoom, 3);
    EXPECT_EQ(shown_x, 20);
    EXPECT_EQ(shown_y, 50);
    EXPECT_EQ(screen_pixel(19, 360), 0x000000u);
    EXPECT_EQ(screen_pixel(20, 360), 0x808080u);
    EXPECT_EQ(screen_pixel(979, 649), 0x808080u);
    EXPECT_EQ(screen_pixel(980, 649), 0x000000u);
    EXPECT_EQ(screen_pixel(500, 49), 0x000000u);
    EXPECT_EQ(screen_pixel(500, 650), 0x000000u);

    PostMessageA(window, WM_MOUSEMOVE, 0, LPARAM(pointer_lparam(20 + 3 * 100 + 2, 50 + 3 * 60)));
    refresh_page();
    EXPECT_EQ(mouse_x, 100);
    EXPECT_EQ(mouse_y, 60);
}
