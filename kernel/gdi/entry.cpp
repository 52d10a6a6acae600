// entry.cpp -- plain GDI: the entry function, the start-up in its order, the shut-down
// and close_window
//
// The shut-down runs inside the window procedure and returns to the entry point non-locally,
// through the exit context recorded first of all.
#include <csetjmp>

#include "demo/demo.h"
#include "image/image.h"
#include "kernel/gdi/gdi.h"
#include "kernel/gdi/gdi_layer.h"
#include "kernel/layer.h"

static std::jmp_buf exit_context;

RECT window_rect(int screen_w, int screen_h) {
    RECT r = {0, 0, SCREEN_W, SCREEN_H};
    // A window of style WS_SYSMENU and no parent is an overlapped window: it has a caption.
    gdi::AdjustWindowRect(&r, WINDOW_STYLE | WS_CAPTION, FALSE);
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    const int x = (screen_w - w) / 2;
    const int y = (screen_h - h) / 2;
    return RECT{x, y, x + w, y + h};
}

int split_command_line(const char *line, char *copy, int size, char **argv, int capacity) {
    int n = 0;
    while (n + 1 < size && line[n] != '\0') {
        copy[n] = line[n];
        n++;
    }
    copy[n] = '\0';
    int count = 0;
    for (char *p = copy; *p != '\0';) {
        while (*p == ' ') *p++ = '\0';
        if (*p == '\0') break;
        if (count < capacity) argv[count] = p;
        count++;
        while (*p != '\0' && *p != ' ') p++;
    }
    argv[count < capacity ? count : capacity] = nullptr;
    return count;
}

static void start_up(HINSTANCE instance, HINSTANCE previous, const char *line, int show) {
    // The blank cursor: 32 x 32, every AND bit set and every XOR bit clear, so the screen
    // shows through everywhere.
    static uint8_t keep[32 * 32 / 8], none[32 * 32 / 8];
    for (uint8_t &b : keep) b = 0xFF;
    blank_cursor = gdi::CreateCursor(instance, 0, 0, 32, 32, keep, none);
    arrow_cursor = gdi::LoadCursorA(nullptr, IDC_ARROW);
    if (previous == nullptr) {
        WNDCLASSA c = {};
        c.style = CS_BYTEALIGNCLIENT;
        c.lpfnWndProc = window_procedure;
        c.hInstance = instance;
        c.hIcon = gdi::LoadIconA(nullptr, IDI_APPLICATION);
        c.hCursor = blank_cursor;
        c.hbrBackground = static_cast<HBRUSH>(gdi::GetStockObject(BLACK_BRUSH));
        c.lpszClassName = WINDOW_CLASS;
        if (gdi::RegisterClassA(&c) == 0) {
            gdi::SetCursor(arrow_cursor);
            return;
        }
    }
    const int screen_w = gdi::GetSystemMetrics(SM_CXSCREEN);
    const int screen_h = gdi::GetSystemMetrics(SM_CYSCREEN);
    if (screen_w < SCREEN_W || screen_h < SCREEN_H) {
        gdi::SetCursor(arrow_cursor);
        return;
    }
    const RECT r = window_rect(screen_w, screen_h);
    HWND w = gdi::CreateWindowExA(0, WINDOW_CLASS, WINDOW_TITLE, WINDOW_STYLE, r.left, r.top,
                                  r.right - r.left, r.bottom - r.top, nullptr, nullptr, instance,
                                  nullptr);
    if (w == nullptr) {
        gdi::SetCursor(arrow_cursor);
        return;
    }
    window = w;
    gdi::ShowWindow(w, show);
    gdi::UpdateWindow(w);
    // Without its pages the program has nothing to draw into: the window goes, and with it
    // the program (through the shut-down).
    if (create_pages(w) == 0) close_window();
    sound_probe(0xFFFF);

    static char copy[128];
    static char *argv[21];
    char program[] = "mazewalk";
    argv[0] = program;
    const int words = split_command_line(line, copy, sizeof copy, argv + 1, 19);
    demo_main(words + 1, argv);
}

int gdi_enter(HINSTANCE instance, HINSTANCE previous, const char *line, int show) {
    if (setjmp(exit_context) == 0) start_up(instance, previous, line, show);
    // This build loads no picture; a held one would be freed here all the same.
    picture_free();
    gif_free_buffers();
    return 0;
}

void shut_down() {
    sound_shut_down();
    release_pages();
    gdi::PostQuitMessage(0);
    gdi::SetCursor(arrow_cursor);
    MSG m;
    while (gdi::GetMessageA(&m, nullptr, 0, 0) > 0) {
        gdi::TranslateMessage(&m);
        gdi::DispatchMessageA(&m);
    }
    cursor_free();
    std::longjmp(exit_context, 1);
}

void close_window() {
    gdi::DestroyWindow(window);
    // A window that is already gone ran no shut-down: leave all the same.
    shut_down();
}
