// window_place.cpp -- the window's outer size for an exact client area, and its place
#include "kernel/windows/windows_backend.h"

WindowPlace window_place(int32_t zoom_factor, DWORD style, int screen_w, int screen_h) {
    const int client_w = zoom_factor * SCREEN_W;
    const int client_h = zoom_factor * SCREEN_H;
    WindowPlace p;
    if (!platform_outer_size(style, 0, client_w, client_h, &p.w, &p.h)) {
        // The frame as the system metrics describe it: at least the caption and the borders.
        p.w = 2 * GetSystemMetrics(SM_CXBORDER) + client_w;
        p.h = GetSystemMetrics(SM_CYCAPTION) + client_h + GetSystemMetrics(SM_CYBORDER);
    }
    // Halved with truncation toward zero, as C++ division does.
    p.x = (screen_w - p.w) / 2;
    p.y = (screen_h - p.h) / 2;
    return p;
}

// The window's outer size is set again from its real style once it exists: an overlapped
// window gets a caption and a frame it was not asked for, and only the finished window says
// how wide they are.
void fit_client_area() {
    const DWORD style = DWORD(GetWindowLongA(window, GWL_STYLE));
    WindowPlace p =
        window_place(zoom, style, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    SetWindowPos(window, nullptr, p.x, p.y, p.w, p.h, SWP_NOZORDER | SWP_NOACTIVATE);
    // A frame that still differs (a theme's rounding) is corrected by the difference measured.
    RECT client;
    if (!GetClientRect(window, &client)) return;
    const int dw = zoom * SCREEN_W - (client.right - client.left);
    const int dh = zoom * SCREEN_H - (client.bottom - client.top);
    if (dw == 0 && dh == 0) return;
    p.w += dw;
    p.h += dh;
    p.x = (GetSystemMetrics(SM_CXSCREEN) - p.w) / 2;
    p.y = (GetSystemMetrics(SM_CYSCREEN) - p.h) / 2;
    SetWindowPos(window, nullptr, p.x, p.y, p.w, p.h, SWP_NOZORDER | SWP_NOACTIVATE);
}
