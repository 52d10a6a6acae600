// window.cpp -- the cursors, the window class, the display test, the window and its procedure
#include "kernel/win32/win32.h"

HWND window;
HCURSOR blank_cursor;
HCURSOR arrow_cursor;
HINSTANCE program_instance;

const char window_class_name[] = "MazeWalkWClass";
const char window_title[] = "Maze Walk";

void load_cursors(HINSTANCE instance) {
    blank_cursor = LoadCursorA(instance, MAKEINTRESOURCEA(BLANK_CURSOR_ID));
    arrow_cursor = LoadCursorA(nullptr, IDC_ARROW);
}

ATOM register_class(HINSTANCE instance) {
    WNDCLASSA c = {};
    c.style = CS_BYTEALIGNCLIENT;
    c.lpfnWndProc = window_procedure;
    c.hInstance = instance;
    c.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    c.hCursor = blank_cursor;
    c.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    c.lpszClassName = window_class_name;
    return RegisterClassA(&c);
}

int32_t static_colour_count(int32_t numcolors) {
    return numcolors < 2 ? 20 : numcolors;
}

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
static void fit_client_area() {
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

int display_init(HINSTANCE instance, int show) {
    HDC screen = GetDC(nullptr);
    if (screen) {
        const int palette_capable = GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE;
        const int depth = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
        ReleaseDC(nullptr, screen);
        if (depth != 8 && depth != 4) {
            MessageBoxA(nullptr, "Change to 16 or 256 colors.", "Incorrect Display Mode", MB_OK);
            return 0;
        }
        if (depth == 8 && palette_capable) {
            palettized = 1;
            zoom = PALETTIZED_ZOOM;
        } else {
            MessageBoxA(nullptr, "In order to increase speed, change to 256 colors.",
                        "Non-palettized Display", MB_OK);
            palettized = 0;
            zoom = 1;
        }
    } else {
        // Nothing can be learned about the display: no palette, and the page shown 1:1.
        palettized = 0;
        zoom = 1;
    }
    if (!WinGRecommendDIBFormat(&page_format)) return 0;
    if (GetSystemMetrics(SM_CXSCREEN) < SCREEN_W || GetSystemMetrics(SM_CYSCREEN) < SCREEN_H)
        return 0;
    flush_system_palette();
    const WindowPlace p =
        window_place(zoom, WINDOW_STYLE | WS_CAPTION, GetSystemMetrics(SM_CXSCREEN),
                     GetSystemMetrics(SM_CYSCREEN));
    HWND created = CreateWindowExA(0, window_class_name, window_title, WINDOW_STYLE, p.x, p.y, p.w,
                                   p.h, nullptr, nullptr, instance, nullptr);
    if (!created) return 0;
    window = created;
    fit_client_area();
    ShowWindow(window, show);
    UpdateWindow(window);
    flush_system_palette();
    create_logical_palette();
    return 1;
}

LRESULT CALLBACK window_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    // Once destroyed, the window is gone for good: later messages (WM_NCDESTROY) must not
    // bring the handle back.
    if (!window_destroyed) window = hwnd;
    switch (message) {
    case WM_CREATE:
        return 0;
    case WM_DESTROY:
        shut_down();
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (dc) {
            if (palettized && logical_palette) {
                SelectPalette(dc, logical_palette, FALSE);
                RealizePalette(dc);
            }
            paint_show_page(dc);
        }
        EndPaint(hwnd, &ps);
        // The presentation keeps to the compositor's pace where one runs.
        platform_wait_for_compositor();
        return 0;
    }
    case WM_ACTIVATEAPP:
        if (palettized) return activate_palette(hwnd, int(wparam != 0));
        break;
    case WM_QUERYNEWPALETTE:
        if (palettized) return realise_palette(hwnd);
        break;
    case WM_PALETTECHANGED:
        if (palettized) {
            if (HWND(wparam) == hwnd) return 0;
            return realise_palette(hwnd);
        }
        break;
    default:
        break;
    }
    return DefWindowProcA(hwnd, message, wparam, lparam);
}
