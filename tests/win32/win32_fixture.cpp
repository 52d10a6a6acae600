// win32_fixture.cpp -- a readable copy of the show page's paint, and the message-box answerer
#include "tests/win32/win32_fixture.h"

PaintCopy paint_copy(int width, int height) {
    static HDC dc;
    static HBITMAP surface;
    static PaintCopy copy;
    if (surface) DeleteObject(surface);
    if (!dc) dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height stores the top row first, which the y * width + x lookup in PaintCopy
    // relies on.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    surface = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    SelectObject(dc, surface);
    paint_show_page(dc);
    // GDI may batch drawing calls; flushing completes them before the pixels are read directly
    // through memory.
    GdiFlush();
    copy.width = width;
    copy.height = height;
    copy.pixels = static_cast<uint32_t *>(bits);
    return copy;
}

struct BoxAnswerer::State {
    std::string caption;
    std::string text;
    HANDLE thread = nullptr;
    volatile LONG done = 0;
};

// A busy machine can take long to show the box: it is looked for for two minutes, or until
// the answerer is destroyed.
static DWORD WINAPI answer_box(void *p) {
    BoxAnswerer::State *s = static_cast<BoxAnswerer::State *>(p);
    const DWORD start = GetTickCount();
    while (!s->done && GetTickCount() - start < 120000) {
        HWND box = FindWindowA("#32770", s->caption.c_str()); // the dialog class
        if (box && IsWindowVisible(box)) {
            char text[256] = "";
            // A message box's text is the static control numbered 0xFFFF.
            GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
            s->text = text;
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            break;
        }
        Sleep(20);
    }
    InterlockedExchange(&s->done, 1);
    return 0;
}

BoxAnswerer::BoxAnswerer(const char *caption) : state(new State) {
    state->caption = caption;
    state->thread = CreateThread(nullptr, 0, answer_box, state, 0, nullptr);
}

BoxAnswerer::~BoxAnswerer() {
    InterlockedExchange(&state->done, 1);
    // The thread still uses the state until it ends, so the delete must come after this wait.
    WaitForSingleObject(state->thread, INFINITE);
    CloseHandle(state->thread);
    delete state;
}

std::string BoxAnswerer::text() {
    WaitForSingleObject(state->thread, INFINITE);
    return state->text;
}
