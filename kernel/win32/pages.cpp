// pages.cpp -- the page bitmaps whose memory is the kernel's pages, the paint, and the
// presentation half of the layer: repaint, page selection, the pointer, the message drain
#include "kernel/layer.h"
#include "kernel/page_memory.h"
#include "kernel/win32/win32.h"

HDC wing_dc;
HBITMAP page_bitmaps[2];
HBITMAP initial_bitmap;
WinGBitmapInfo page_format;

// The message the drain took last, whole, so that the one dispatch_input leaves can be passed
// on to the window procedure as the system gave it.
static MSG current_message;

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
// The scripted builds' hooks (bench_feed.cpp, frames_feed.cpp): each presentation's input is
// posted when it is requested, and the paint reports each copy it has made into the window.
void scripted_presentation();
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

void layer_request_repaint() {
#ifdef MAZEWALK_SCRIPTED
    scripted_presentation();
#endif
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE);
}

void layer_repaint_now() {
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    leave_if_destroyed();
}

void layer_select_page(int32_t index) {
    if (wing_dc && page_bitmaps[index]) SelectObject(wing_dc, page_bitmaps[index]);
}

void layer_hide_pointer() {
    SetCursor(blank_cursor);
}

int layer_next_message(WindowMessage *m) {
    if (!PeekMessageA(&current_message, nullptr, 0, 0, PM_REMOVE)) return 0;
    m->number = current_message.message;
    m->wparam = uint32_t(current_message.wParam);
    m->lparam = uint32_t(current_message.lParam);
    m->time = uint32_t(current_message.time);
    return 1;
}

// The destruction (the system menu's Close, Alt+F4) runs inside DispatchMessageA; the way out
// to the entry point is taken once it has returned.
void layer_pass_message(const WindowMessage *) {
    TranslateMessage(&current_message);
    DispatchMessageA(&current_message);
    leave_if_destroyed();
}

uint32_t layer_ticks() {
    return GetTickCount();
}
