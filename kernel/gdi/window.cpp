// window.cpp -- plain GDI: the window procedure, the platform half of the message drain, the
// pointer, the clock
//
// The window shows the show page 1:1; a paint copies it from draw_dc, where it is selected for
// the copy only. The kernel's palette has no display to reach: colours are made into brushes.
#include "kernel/gdi/gdi.h"
#include "kernel/gdi/gdi_layer.h"
#include "kernel/layer.h"

HCURSOR blank_cursor = nullptr;
HCURSOR arrow_cursor = nullptr;

// The message layer_next_message handed out last, for layer_pass_message to dispatch.
static MSG pending;

// The compositor's next frame, where one runs: without it the walk would run as many frames
// per second as the machine can draw. Looked up at run time, so that the program still starts
// where the call is missing; then nothing waits.
typedef HRESULT(WINAPI *FrameWait)();
static FrameWait frame_wait = nullptr;
static bool frame_wait_looked_up = false;

static void wait_for_frame() {
    if (!frame_wait_looked_up) {
        frame_wait_looked_up = true;
        HMODULE dwm = gdi::LoadLibraryA("dwmapi.dll");
        if (dwm != nullptr)
            frame_wait = reinterpret_cast<FrameWait>(
                reinterpret_cast<void (*)()>(gdi::GetProcAddress(dwm, "DwmFlush")));
    }
    if (frame_wait != nullptr) frame_wait();
}

static void paint(HWND w) {
    PAINTSTRUCT ps;
    HDC dc = gdi::BeginPaint(w, &ps);
    gdi::SelectObject(draw_dc, page_bitmap[show_index]);
    gdi::BitBlt(dc, 0, 0, SCREEN_W, SCREEN_H, draw_dc, 0, 0, SRCCOPY);
    gdi::SelectObject(draw_dc, page_bitmap[draw_index]);
    gdi::EndPaint(w, &ps);
    wait_for_frame();
}

LRESULT CALLBACK window_procedure(HWND w, UINT message, WPARAM wparam, LPARAM lparam) {
    window = w;
    // The destruction leaves through the shut-down and never returns here.
    if (message == WM_DESTROY) shut_down();
    if (message == WM_CREATE) return 0;
    if (message == WM_PAINT) {
        paint(w);
        return 0;
    }
    // No activation or palette messages are handled: there is no palette.
    return gdi::DefWindowProcA(w, message, wparam, lparam);
}

int layer_next_message(WindowMessage *m) {
    if (!gdi::PeekMessageA(&pending, nullptr, 0, 0, PM_REMOVE)) return 0;
    gdi::TranslateMessage(&pending);
    m->number = pending.message;
    m->wparam = uint32_t(pending.wParam);
    m->lparam = uint32_t(pending.lParam);
    m->time = uint32_t(pending.time);
    return 1;
}

void layer_pass_message(const WindowMessage *) {
    gdi::DispatchMessageA(&pending);
}

void layer_request_repaint() {
    gdi::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE);
}

// The palette never reaches a display here (set_palette stops before this), so nothing
// repaints at once either: the next presentation shows the page.
void layer_repaint_now() {
    layer_request_repaint();
}

// The page model selects the page bitmaps itself.
void layer_select_page(int32_t) {}

void layer_hide_pointer() {
    gdi::SetCursor(blank_cursor);
}

// The palette only turns colour arguments into RGB values here (palettized stays 0).
void layer_send_palette(int32_t, int32_t) {}
void layer_sync_colour_tables() {}
void layer_use_system_colours() {}

uint32_t layer_ticks() {
    return gdi::GetTickCount();
}
