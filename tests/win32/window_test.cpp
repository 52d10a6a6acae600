// window_test.cpp -- the window, the pages and the shut-down on an 8-bit palette display
#include <thread>

#include <gtest/gtest.h>

#include "kernel/layer.h"
#include "kernel/page_memory.h"
#include "win32_fixture.h"

namespace {

struct Client {
    int w, h;
};
Client client_size(HWND hwnd) {
    RECT r = {};
    GetClientRect(hwnd, &r);
    return {r.right - r.left, r.bottom - r.top};
}

} // namespace

TEST(Window, StartUpOnAPaletteDisplay) {
    ASSERT_TRUE(backend_start(false));
    EXPECT_EQ(palettized, 1);
    EXPECT_EQ(zoom, PALETTIZED_ZOOM);
    char text[64] = "";
    GetClassNameA(window, text, sizeof text);
    EXPECT_STREQ(text, "MazeWalkWClass");
    GetWindowTextA(window, text, sizeof text);
    EXPECT_STREQ(text, "Maze Walk");
    // The whole virtual screen fits the client area, zoomed, whatever the frame is.
    const Client c = client_size(window);
    EXPECT_EQ(c.w, zoom * SCREEN_W);
    EXPECT_EQ(c.h, zoom * SCREEN_H);
    EXPECT_EQ(row_order, -1);
    ASSERT_NE(pages[0], nullptr);
    ASSERT_NE(pages[1], nullptr);
    EXPECT_EQ(page_size, PAGE_BYTES);
    EXPECT_TRUE(backend_end());
}

// window_place gives the client area for both zooms with the style the system gives the
// window (an overlapped window always gets a caption), centred on the screen.
TEST(Window, PlaceGivesTheZoomedClientArea) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    ASSERT_TRUE(backend_start(false)); // registers the class
    EXPECT_TRUE(backend_end());
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    for (int32_t z : {1, 2}) {
        const WindowPlace p = window_place(z, WINDOW_STYLE | WS_CAPTION, sw, sh);
        // The system keeps a window within the screen; a 640 x 400 screen doubled does not fit
        // the test display (and no configuration doubles it).
        if (p.w > sw || p.h > sh) continue;
        // The system's calls themselves, not the backend's (platform.h), which would leave for
        // an entry point as the program's window has ended.
        HWND hwnd = (CreateWindowExA)(0, "STATIC", "place", WINDOW_STYLE, p.x, p.y, p.w, p.h,
                                      nullptr, nullptr, instance, nullptr);
        ASSERT_NE(hwnd, nullptr);
        const Client c = client_size(hwnd);
        EXPECT_EQ(c.w, z * SCREEN_W) << "zoom " << z;
        EXPECT_EQ(c.h, z * SCREEN_H) << "zoom " << z;
        EXPECT_EQ(p.x, (sw - p.w) / 2);
        EXPECT_EQ(p.y, (sh - p.h) / 2);
        (DestroyWindow)(hwnd);
    }
}

// The kernel draws into the page memory in either row order and the paint shows it the right
// way up through the palette, zoomed.
class PagePaint : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override { wing_recommended_order = -1; }
};

TEST_P(PagePaint, KernelPixelsReachThePaintUpright) {
    wing_recommended_order = GetParam();
    ASSERT_TRUE(backend_start(true));
    EXPECT_EQ(row_order, GetParam());
    set_palette_entry(77, 0x1200, 0x3400, 0x5600);
    set_palette_entry(78, 0xAB00, 0xCD00, 0xEF00);
    plot(0, 0, 77);
    plot(SCREEN_W - 1, SCREEN_H - 1, 78);
    // Pixel (0, 0) is byte 0 top-down and the first byte of the last stored row bottom-up.
    EXPECT_EQ(draw_page[GetParam() == -1 ? 0 : (SCREEN_H - 1) * SCREEN_W], 77);
    swap_pages();
    const PaintCopy p = paint_copy(zoom * SCREEN_W, zoom * SCREEN_H);
    EXPECT_EQ(p.at(0, 0) & 0xFFFFFF, 0x123456u);
    EXPECT_EQ(p.at(zoom - 1, zoom - 1) & 0xFFFFFF, 0x123456u);
    EXPECT_EQ(p.at(zoom * SCREEN_W - 1, zoom * SCREEN_H - 1) & 0xFFFFFF, 0xABCDEFu);
    EXPECT_EQ(p.at(zoom, zoom) & 0xFFFFFF, 0u);
    EXPECT_TRUE(backend_end());
}

INSTANTIATE_TEST_SUITE_P(RowOrders, PagePaint, ::testing::Values(-1, 1), [](const auto &info) {
    return info.param == -1 ? "TopDown" : "BottomUp";
});

// After the shut-down nothing the backend made is left, and the way out reaches the caller.
static void expect_released(HWND old) {
    EXPECT_EQ(window_destroyed, 1);
    EXPECT_FALSE(IsWindow(old));
    EXPECT_EQ(wing_dc, nullptr);
    EXPECT_EQ(page_bitmaps[0], nullptr);
    EXPECT_EQ(page_bitmaps[1], nullptr);
    EXPECT_EQ(logical_palette, nullptr);
    EXPECT_EQ(cursor_sprite, nullptr);
    EXPECT_EQ(cursor_save, nullptr);
    EXPECT_NE(sound_state, 0); // closed: 1, or the error of a device that would not open
}

TEST(ShutDown, CloseWindowReturnsToTheCaller) {
    ASSERT_TRUE(backend_start(true));
    ASSERT_NE(cursor_sprite, nullptr);
    HWND old = window;
    EXPECT_TRUE(backend_end());
    expect_released(old);
}

// The user's close arrives as a message; the destruction runs inside DispatchMessageA, and
// the drain that dispatched it leaves for the caller once that has returned.
TEST(ShutDown, ClosingDuringADrainLeavesTheDrain) {
    for (UINT how : {UINT(WM_CLOSE), UINT(WM_SYSCOMMAND)}) {
        ASSERT_TRUE(backend_start(true));
        HWND old = window;
        PostMessageA(window, how, how == WM_SYSCOMMAND ? SC_CLOSE : 0, 0);
        int left = 0, returned = 0;
        try {
            for (int i = 0; i < 100; i++) refresh_page();
            returned = 1;
        } catch (const WindowDestroyedExit &) {
            left = 1;
        }
        EXPECT_EQ(left, 1) << how;
        EXPECT_EQ(returned, 0) << how;
        expect_released(old);
        window = nullptr;
    }
}

// A close sent from another thread (as from another program) is delivered inside the drain's
// PeekMessageA, with no message to dispatch: the drain leaves once that call has returned, and
// touches neither the freed pages nor anything else of the window.
TEST(ShutDown, ACloseSentFromAnotherThreadLeavesTheDrain) {
    for (UINT how : {UINT(WM_CLOSE), UINT(WM_SYSCOMMAND)}) {
        ASSERT_TRUE(backend_start(true));
        HWND old = window;
        std::thread sender([old, how] {
            DWORD_PTR result = 0;
            SendMessageTimeoutA(old, how, how == WM_SYSCOMMAND ? SC_CLOSE : 0, 0, SMTO_NORMAL,
                                10000, &result);
        });
        int left = 0, returned = 0;
        try {
            const uint32_t start = now_ms();
            while (now_ms() - start < 5000) refresh_page();
            returned = 1;
        } catch (const WindowDestroyedExit &) {
            left = 1;
        }
        sender.join();
        EXPECT_EQ(left, 1) << how;
        EXPECT_EQ(returned, 0) << how;
        expect_released(old);
        window = nullptr;
    }
}

// Without page bitmaps there is nothing to run on: one message box says so, in one line.
TEST(ShutDown, MissingPagesAreReported) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    ASSERT_TRUE(backend_start(false));
    EXPECT_TRUE(backend_end());
    window_destroyed = 0;
    ASSERT_TRUE(display_init(instance, SW_SHOWNORMAL));
    page_format.header.biBitCount = 0; // a format no page bitmap can have
    int made = 1;
    std::string text;
    {
        BoxAnswerer answer("Maze Walk");
        made = create_pages();
        text = answer.text();
    }
    EXPECT_EQ(made, 0);
    EXPECT_EQ(text, "The page bitmaps could not be created.");
    EXPECT_EQ(pages[0], nullptr);
    EXPECT_TRUE(backend_end());
    EXPECT_EQ(wing_dc, nullptr);
}

// set_palette paints the window before it returns: the new colour is on the screen with no
// drain in between.
TEST(Window, SetPaletteRepaintsAtOnce) {
    ASSERT_TRUE(backend_start(true));
    set_palette_entry(90, 0, 0, 0);
    for (int32_t y = 0; y < 4; y++)
        for (int32_t x = 0; x < 4; x++) pages[show_index][row_offset(y) + x] = 90;
    set_palette_entry(90, 0xFF00, 0x8000, 0x1000);
    HDC dc = GetDC(window);
    const COLORREF shown = GetPixel(dc, 1, 1);
    ReleaseDC(window, dc);
    EXPECT_EQ(shown, RGB(0xFF, 0x80, 0x10));
    EXPECT_TRUE(backend_end());
}
