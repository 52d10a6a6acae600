// messages.cpp -- the window-system half of the layer's input and presentation: the message
// drain, the repaint request, the pointer's shape and the clock
#include "kernel/layer.h"
#include "kernel/windows/windows_backend.h"

// The message the drain took last, whole, so that the one dispatch_input leaves can be passed
// on to the window procedure as the system gave it.
static MSG current_message;

#ifdef MAZEWALK_SCRIPTED
// The scripted builds' hook (frames_feed.cpp, bench_feed.cpp): each presentation's input is
// posted when it is requested.
void scripted_presentation();
#endif

void layer_request_repaint() {
#ifdef MAZEWALK_SCRIPTED
    scripted_presentation();
#endif
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE);
}

void layer_hide_pointer() {
    SetCursor(blank_cursor);
}

int next_window_message(WindowMessage *m) {
    if (!PeekMessageA(&current_message, nullptr, 0, 0, PM_REMOVE)) return 0;
    m->number = current_message.message;
    m->wparam = uint32_t(current_message.wParam);
    m->lparam = uint32_t(current_message.lParam);
    m->time = uint32_t(current_message.time);
    return 1;
}

// The destruction (the system menu's Close, Alt+F4) runs inside DispatchMessageA, a close sent
// from another program inside PeekMessageA; either call leaves for the entry point once it has
// returned (system_calls.h).
void layer_pass_message(const WindowMessage *) {
    TranslateMessage(&current_message);
    DispatchMessageA(&current_message);
}

uint32_t layer_ticks() {
    return GetTickCount();
}
