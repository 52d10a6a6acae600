// drain.cpp -- the message drain of the true-colour variant: pointer positions in virtual
// pixels of the page as shown, and Escape closing the window
#include "kernel/layer.h"
#include "kernel/truecolour/truecolour.h"

uint32_t client_to_virtual(uint32_t lparam, int32_t zoom_factor, int32_t x, int32_t y) {
    // The client coordinates are signed 16-bit (a captured pointer can be left of the window).
    int32_t cx = int16_t(lparam_x(lparam)) - x, cy = int16_t(lparam_y(lparam)) - y;
    if (cx < 0) cx = 0;
    if (cy < 0) cy = 0;
    return pointer_lparam(cx / zoom_factor, cy / zoom_factor);
}

static int is_pointer_message(uint32_t number) {
    return number == MSG_MOUSEMOVE || number == MSG_LBUTTONDOWN || number == MSG_LBUTTONUP ||
           number == MSG_RBUTTONDOWN || number == MSG_RBUTTONUP;
}

int layer_next_message(WindowMessage *m) {
    if (!next_window_message(m)) return 0;
    if (!colour_table_display) return 1;
    if (is_pointer_message(m->number))
        m->lparam = client_to_virtual(m->lparam, shown_zoom, shown_x, shown_y);
    // Escape closes the window as its close box does; the key still reaches the key queue.
    if (m->number == MSG_KEYDOWN && m->wparam == VK_ESCAPE && !(m->lparam & KEY_PREVIOUS_DOWN))
        PostMessageA(window, WM_CLOSE, 0, 0);
    return 1;
}
