// window.cpp -- the window's names, the display test, the window and its procedure
#include "kernel/windows/palette_display.h"

// Tests the display, sets up a window to suit it and answers that window's messages. display_init
// settles palettized and zoom from the colour depth before the window exists, because its size is
// computed from zoom and window_procedure reads palettized to decide whether to handle a palette
// message or leave it to DefWindowProcA.
const char window_class_name[] = "MazeWalkWClass";
const char window_title[] = "Maze Walk";

// A count below 2, zero and negatives included, gives 20, the number of static colours Windows
// keeps in a 256-colour palette; 2 and above pass unchanged.
int32_t static_colour_count(int32_t numcolors) {
    return numcolors < 2 ? 20 : numcolors;
}

int display_init(HINSTANCE instance, int show) {
    HDC screen = GetDC(nullptr);
    if (screen) {
        const int palette_capable = GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE;
        // Planes count as well as bits: 4 planes of 1 bit make 4, the same as one plane of 4 bits.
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
    if (!create_main_window(instance, show, p)) return 0;
    flush_system_palette();
    create_logical_palette();
    return 1;
}

LRESULT CALLBACK window_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (window_life_message(hwnd, message)) return 0;
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (dc) {
            if (palettized && logical_palette) {
                // The palette has to be in the context before the page is drawn, or its colours
                // would be matched against another one.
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
            // The change was this window's own: realising again in answer to it could set off the
            // same message without end.
            if (HWND(wparam) == hwnd) return 0;
            return realise_palette(hwnd);
        }
        break;
    default:
        break;
    }
    return DefWindowProcA(hwnd, message, wparam, lparam);
}
