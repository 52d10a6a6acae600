// gdi_fixture.cpp -- the window and pages the GDI tests draw into
#include "tests/gdi/gdi_fixture.h"

int PagePixels::lit() const {
    int n = 0;
    for (uint32_t p : rgb) n += p != BLACK;
    return n;
}

PagePixels read_page(int index) {
    PagePixels page;
    page.rgb.resize(size_t(SCREEN_W) * SCREEN_H);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = SCREEN_W;
    info.bmiHeader.biHeight = -SCREEN_H; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // A bitmap is read while it is selected into no context.
    SelectObject(draw_dc, initial_draw_bitmap);
    const int rows =
        GetDIBits(draw_dc, page_bitmap[index], 0, SCREEN_H, page.rgb.data(), &info, DIB_RGB_COLORS);
    SelectObject(draw_dc, page_bitmap[draw_index]);
    EXPECT_EQ(rows, SCREEN_H);
    // The bitmap's pixels are 0x00RRGGBB; colours are compared as RGB values of the kind
    // colour_to_rgb gives (red in the low byte).
    for (uint32_t &p : page.rgb) p = (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
    return page;
}

void GdiPages::SetUpTestSuite() {
    if (draw_dc != nullptr) return;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA c = {};
    c.lpfnWndProc = window_procedure;
    c.hInstance = instance;
    c.lpszClassName = WINDOW_CLASS;
    c.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    ASSERT_NE(RegisterClassA(&c), 0);
    const RECT r = window_rect(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    HWND w =
        CreateWindowExA(0, WINDOW_CLASS, WINDOW_TITLE, WINDOW_STYLE, r.left, r.top,
                        r.right - r.left, r.bottom - r.top, nullptr, nullptr, instance, nullptr);
    ASSERT_NE(w, nullptr);
    ShowWindow(w, SW_SHOWNORMAL);
    ASSERT_EQ(create_pages(w), 1);
    ASSERT_EQ(screen_init(), 1);
}

void GdiPages::SetUp() {
    ASSERT_NE(draw_dc, nullptr);
    set_double_buffer();
    set_palette16(default_palette16);
    cursor_visibility = 1;
    set_colour(0);
    for (int i = 0; i < 2; i++) {
        SelectObject(draw_dc, page_bitmap[i]);
        fill_rect(0, 0, SCREEN_W, SCREEN_H, 0);
    }
    select_pages();
    set_colour(15);
}
