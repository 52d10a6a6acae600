// lifetime.cpp -- the window's start-up and release steps and the messages of its life, which
// every Windows build shares (the 16-bit builds compile this over their own names)
#include "kernel/layer.h"
#include "kernel/windows/windows_backend.h"

int window_destroyed = 0;

void begin_start_up(HINSTANCE instance) {
    program_instance = instance;
    platform_find_compositor();
    load_cursors(instance);
}

int start_window(HINSTANCE instance, HINSTANCE previous, int show) {
    begin_start_up(instance);
    if (!previous && !register_class(instance, window_procedure)) {
        SetCursor(arrow_cursor);
        return 0;
    }
    if (!display_init(instance, show)) {
        SetCursor(arrow_cursor);
        return 0;
    }
    return 1;
}

int create_main_window(HINSTANCE instance, int show, const WindowPlace &p) {
    HWND created = CreateWindowExA(0, window_class_name, window_title, WINDOW_STYLE, p.x, p.y, p.w,
                                   p.h, nullptr, nullptr, instance, nullptr);
    if (!created) return 0;
    window = created;
    fit_client_area();
    ShowWindow(window, show);
    UpdateWindow(window);
    return 1;
}

void wait_for_quit() {
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

void release_window() {
    sound_shut_down();
    free_pages();
    free_palette();
    PostQuitMessage(0);
    SetCursor(arrow_cursor);
    // Paint messages met here find no pages and copy nothing.
    wait_for_quit();
    cursor_free();
    window_destroyed = 1;
}

int window_life_message(HWND hwnd, UINT message) {
    // Once destroyed, the window is gone for good: later messages (WM_NCDESTROY) must not
    // bring the handle back.
    if (!window_destroyed) window = hwnd;
    switch (message) {
    case WM_CREATE:
        return 1;
    case WM_DESTROY:
        shut_down();
        return 1;
    default:
        return 0;
    }
}
