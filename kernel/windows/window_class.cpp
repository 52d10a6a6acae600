// window_class.cpp -- the window's and cursors' handles, the two cursors and the window class
#include "kernel/windows/windows_backend.h"

HWND window;
HCURSOR blank_cursor;
HCURSOR arrow_cursor;
HINSTANCE program_instance;

void load_cursors(HINSTANCE instance) {
    blank_cursor = LoadCursorA(instance, MAKEINTRESOURCEA(BLANK_CURSOR_ID));
    arrow_cursor = LoadCursorA(nullptr, IDC_ARROW);
}

ATOM register_class(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSA c = {};
    c.style = CS_BYTEALIGNCLIENT;
    c.lpfnWndProc = procedure;
    c.hInstance = instance;
    c.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    c.hCursor = blank_cursor;
    c.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    c.lpszClassName = window_class_name;
    return RegisterClassA(&c);
}
