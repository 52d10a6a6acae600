// window.cpp -- the start-up, display test and window procedure of the true-colour variant: a
// resizable window on a display of 15 bits or more, the WinG build's window on any other
#include "kernel/truecolour/truecolour.h"

int colour_table_display = 0;

// A frame that can be resized, minimised and maximised; the WinG build's window cannot.
static constexpr DWORD RESIZABLE_STYLE = WS_OVERLAPPEDWINDOW;

int truecolour_start_window(HINSTANCE instance, HINSTANCE previous, int show) {
    begin_start_up(instance);
    if (!previous && !register_class(instance, truecolour_window_procedure)) {
        SetCursor(arrow_cursor);
        return 0;
    }
    if (!truecolour_display_init(instance, show)) {
        SetCursor(arrow_cursor);
        return 0;
    }
    return 1;
}

int truecolour_display_init(HINSTANCE instance, int show) {
    HDC screen = GetDC(nullptr);
    if (!screen) return display_init(instance, show);
    const int depth = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    ReleaseDC(nullptr, screen);
    if (depth < 15) return display_init(instance, show);

    // Every paint goes through the pages' colour tables, which set_palette keeps equal to the
    // palette: to the kernel this is a palette display, whose palette needs no realising.
    colour_table_display = 1;
    palettized = 1;
    zoom = PALETTIZED_ZOOM; // the window's first size
    if (!WinGRecommendDIBFormat(&page_format)) return 0;
    if (GetSystemMetrics(SM_CXSCREEN) < SCREEN_W || GetSystemMetrics(SM_CYSCREEN) < SCREEN_H)
        return 0;
    const WindowPlace p = window_place(zoom, RESIZABLE_STYLE, GetSystemMetrics(SM_CXSCREEN),
                                       GetSystemMetrics(SM_CYSCREEN));
    if (!create_main_window(instance, show, p)) return 0;
    // The window is made with the WinG build's style; the new frame takes effect at the
    // SWP_FRAMECHANGED, and the outer size is then fitted to it.
    SetWindowLongA(window, GWL_STYLE, LONG(RESIZABLE_STYLE | WS_VISIBLE));
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    fit_client_area();
    // The message drain hands dispatch_input virtual-screen positions, whatever the zoom shown.
    zoom = 1;
    return 1;
}

LRESULT CALLBACK truecolour_window_procedure(HWND hwnd, UINT message, WPARAM wparam,
                                             LPARAM lparam) {
    if (!colour_table_display) return window_procedure(hwnd, message, wparam, lparam);
    if (window_life_message(hwnd, message)) return 0;
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (dc) paint_centred(dc);
        EndPaint(hwnd, &ps);
        // The presentation keeps to the compositor's pace where one runs.
        platform_wait_for_compositor();
        return 0;
    }
    case WM_SIZE:
        // The page's zoom and place follow the client area: all of it is painted again.
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint covers the client area itself, margins included
    case WM_SYSKEYDOWN:
        // Alt+Enter (bit 29: Alt held); a held key's repeats (bit 30) do not toggle again.
        if (wparam == VK_RETURN && (lparam & (1L << 29)) && !(lparam & (1L << 30))) {
            toggle_full_screen();
            return 0;
        }
        break;
    case WM_SYSCHAR:
        if (wparam == '\r') return 0; // Alt+Enter is ours: no menu beep
        break;
    default:
        break;
    }
    return DefWindowProcA(hwnd, message, wparam, lparam);
}
