// window.cpp -- plain GDI: the window's names, the display start, the window procedure and the
// presentation steps that have no palette to reach
//
// The window shows the show page 1:1; a paint copies it from draw_dc, where it is selected for
// the copy only. The kernel's palette has no display to reach: colours are made into brushes.
#include "kernel/gdi/gdi.h"
#include "kernel/layer.h"

const char window_class_name[] = "OutputWClass";
// "Nom fenêtre" in the Windows ANSI code page (ê is 0xEA).
const char window_title[] = "Nom fen\xEAtre";

// No colour-depth test and no palette: the pages take whatever format the display has, shown
// 1:1. A screen smaller than the page ends the start-up without a message.
int display_init(HINSTANCE instance, int show) {
    palettized = 0;
    zoom = 1;
    const int screen_w = GetSystemMetrics(SM_CXSCREEN);
    const int screen_h = GetSystemMetrics(SM_CYSCREEN);
    if (screen_w < SCREEN_W || screen_h < SCREEN_H) return 0;
    const WindowPlace p = window_place(1, WINDOW_STYLE | WS_CAPTION, screen_w, screen_h);
    return create_main_window(instance, show, p);
}

// Paints before the pages exist (while the window is shown) or after they are gone (while the
// shut-down pumps) leave the black class background.
static void paint(HWND w) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    if (dc && draw_dc) {
        SelectObject(draw_dc, page_bitmap[show_index]);
        BitBlt(dc, 0, 0, SCREEN_W, SCREEN_H, draw_dc, 0, 0, SRCCOPY);
        SelectObject(draw_dc, page_bitmap[draw_index]);
    }
    EndPaint(w, &ps);
    // The presentation keeps to the compositor's pace where one runs.
    platform_wait_for_compositor();
}

LRESULT CALLBACK window_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (window_life_message(hwnd, message)) return 0;
    switch (message) {
    case WM_PAINT:
        paint(hwnd);
        return 0;
    default:
        // No activation or palette messages are handled: there is no palette.
        return DefWindowProcA(hwnd, message, wparam, lparam);
    }
}

// The palette never reaches a display here (set_palette stops before this), so nothing
// repaints at once either: the next presentation shows the page.
void layer_repaint_now() {
    layer_request_repaint();
}

// The palette only turns colour arguments into RGB values here (palettized stays 0).
void layer_send_palette(int32_t, int32_t) {}
void layer_use_system_colours() {}
// There is no logical palette to delete.
void free_palette() {}
