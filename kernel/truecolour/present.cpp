// present.cpp -- the colour-table display's presentation: the page at the largest whole zoom
// that fits the client area, centred on black, and the switch to and from full screen
#include "kernel/truecolour/truecolour.h"

int32_t shown_zoom = PALETTIZED_ZOOM;
int32_t shown_x = 0, shown_y = 0;

PagePlace page_place(int32_t w, int32_t h) {
    PagePlace p;
    // Whole zooms only, so that every virtual pixel is a square block of equal size.
    p.zoom = w / SCREEN_W < h / SCREEN_H ? w / SCREEN_W : h / SCREEN_H;
    if (p.zoom < 1) p.zoom = 1;
    // Halved with truncation toward zero: an odd margin leaves its extra pixel on the right or
    // at the bottom, and a client area smaller than the page shows its top-left part.
    p.x = (w - p.zoom * SCREEN_W) / 2;
    p.y = (h - p.zoom * SCREEN_H) / 2;
    if (p.x < 0) p.x = 0;
    if (p.y < 0) p.y = 0;
    return p;
}

#ifdef MAZEWALK_SCRIPTED
void scripted_paint(); // pages.cpp's hook, for the scripted builds
#endif

// The four bands around the page, black.
static void paint_margins(HDC dc, int32_t w, int32_t h, const PagePlace &p) {
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    const int32_t right = p.x + p.zoom * SCREEN_W, bottom = p.y + p.zoom * SCREEN_H;
    const RECT bands[4] = {
        {0, 0, w, p.y}, {0, bottom, w, h}, {0, p.y, p.x, bottom}, {right, p.y, w, bottom}};
    for (const RECT &band : bands)
        if (band.right > band.left && band.bottom > band.top) FillRect(dc, &band, black);
}

void paint_centred(HDC paint_dc) {
    // Paints before the pages exist or after they are gone leave the window black.
    RECT client;
    if (!GetClientRect(window, &client)) return;
    const int32_t w = client.right - client.left, h = client.bottom - client.top;
    const PagePlace p = page_place(w, h);
    shown_zoom = p.zoom;
    shown_x = p.x;
    shown_y = p.y;
    if (!wing_dc || !page_bitmaps[0] || !page_bitmaps[1]) {
        FillRect(paint_dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return;
    }
    paint_margins(paint_dc, w, h, p);
    SelectObject(wing_dc, page_bitmaps[show_index]);
    if (p.zoom == 1)
        WinGBitBlt(paint_dc, p.x, p.y, SCREEN_W, SCREEN_H, wing_dc, 0, 0);
    else
        WinGStretchBlt(paint_dc, p.x, p.y, p.zoom * SCREEN_W, p.zoom * SCREEN_H, wing_dc, 0, 0,
                       SCREEN_W, SCREEN_H);
#ifdef MAZEWALK_SCRIPTED
    scripted_paint();
#endif
    SelectObject(wing_dc, page_bitmaps[draw_index]);
}

// What the window had before it filled the screen; empty while it is not full screen.
static int full_screen = 0;
static LONG framed_style;
static RECT framed_rect;

void toggle_full_screen() {
    if (!full_screen) {
        framed_style = GetWindowLongA(window, GWL_STYLE);
        if (!GetWindowRect(window, &framed_rect)) return;
        full_screen = 1;
        SetWindowLongA(window, GWL_STYLE, LONG(WS_POPUP | WS_VISIBLE));
        SetWindowPos(window, HWND_TOP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                     GetSystemMetrics(SM_CYSCREEN), SWP_FRAMECHANGED);
    } else {
        full_screen = 0;
        SetWindowLongA(window, GWL_STYLE, framed_style);
        SetWindowPos(window, nullptr, framed_rect.left, framed_rect.top,
                     framed_rect.right - framed_rect.left, framed_rect.bottom - framed_rect.top,
                     SWP_NOZORDER | SWP_FRAMECHANGED);
    }
    InvalidateRect(window, nullptr, FALSE);
}
