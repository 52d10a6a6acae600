// pages.cpp -- the page bitmaps whose memory is the kernel's pages, the paint, and the
// presentation steps that reach them: the repaint after a palette change, page selection
#include "kernel/layer.h"
#include "kernel/page_memory.h"
#include "kernel/windows/palette_display.h"

HDC wing_dc;
HBITMAP page_bitmaps[2];
HBITMAP initial_bitmap;
WinGBitmapInfo page_format;

int create_pages() {
    row_order = page_format.header.biHeight < 0 ? -1 : 1;
    page_format.header.biWidth = SCREEN_W;
    page_format.header.biHeight = row_order * SCREEN_H;
    page_format.header.biSizeImage = PAGE_BYTES;
    page_size = PAGE_BYTES;

    HDC window_dc = GetDC(window);
    wing_dc = WinGCreateDC();
    void *bits[2] = {nullptr, nullptr};
    if (wing_dc) {
        for (int i = 0; i < 2; i++)
            page_bitmaps[i] = WinGCreateBitmap(wing_dc, &page_format, &bits[i]);
    }
    if (window_dc) ReleaseDC(window, window_dc);
    if (!wing_dc || !page_bitmaps[0] || !page_bitmaps[1]) {
        MessageBoxA(nullptr,
                    wing_dc ? "The page bitmaps could not be created."
                            : "The drawing context could not be created.",
                    "Maze Walk", MB_OK);
        return 0;
    }
    for (int i = 0; i < 2; i++) {
        pages[i] = far_map(bits[i], PAGE_BYTES);
        uint8_t *bytes = host_address(pages[i]);
        for (int32_t k = 0; k < PAGE_BYTES; k++) bytes[k] = 0;
    }
    draw_page = pages[draw_index];
    show_page = pages[show_index];
    initial_bitmap = static_cast<HBITMAP>(SelectObject(wing_dc, page_bitmaps[draw_index]));
    sound_probe(0xFFFF);
    return 1;
}

void free_pages() {
    if (wing_dc && initial_bitmap) SelectObject(wing_dc, initial_bitmap);
    for (int i = 0; i < 2; i++) {
        if (page_bitmaps[i]) DeleteObject(page_bitmaps[i]);
        page_bitmaps[i] = nullptr;
        far_unmap(pages[i]);
        pages[i] = nullptr;
    }
    if (wing_dc) DeleteDC(wing_dc);
    wing_dc = nullptr;
    initial_bitmap = nullptr;
    draw_page = show_page = nullptr;
}

#ifdef MAZEWALK_SCRIPTED
// The scripted builds' hook (frames_feed.cpp, bench_feed.cpp): the paint reports each copy it
// has made into the window.
void scripted_paint();
#endif

void paint_show_page(HDC paint_dc) {
    // Paints that come before the pages exist (while the window is shown) or after they are
    // gone (while the shut-down pumps) leave the black class background.
    if (!wing_dc || !page_bitmaps[0] || !page_bitmaps[1]) return;
    SelectObject(wing_dc, page_bitmaps[show_index]);
    if (zoom == 1)
        WinGBitBlt(paint_dc, 0, 0, SCREEN_W, SCREEN_H, wing_dc, 0, 0);
    else
        WinGStretchBlt(paint_dc, 0, 0, zoom * SCREEN_W, zoom * SCREEN_H, wing_dc, 0, 0, SCREEN_W,
                       SCREEN_H);
#ifdef MAZEWALK_SCRIPTED
    scripted_paint();
#endif
    SelectObject(wing_dc, page_bitmaps[draw_index]);
}

void layer_repaint_now() {
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

void layer_select_page(int32_t index) {
    if (wing_dc && page_bitmaps[index]) SelectObject(wing_dc, page_bitmaps[index]);
}
