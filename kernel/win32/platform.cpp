// platform.cpp -- the 32-bit-only calls of platform.h
#include "kernel/win32/platform.h"

int platform_outer_size(DWORD style, DWORD ex_style, int width, int height, int *w, int *h) {
    RECT r = {0, 0, width, height};
    if (!AdjustWindowRectEx(&r, style, FALSE, ex_style)) return 0;
    *w = r.right - r.left;
    *h = r.bottom - r.top;
    return 1;
}

typedef HRESULT(WINAPI *DwmFlushCall)();
typedef HRESULT(WINAPI *DwmEnabledCall)(BOOL *);

void platform_wait_for_compositor() {
#ifndef MAZEWALK_UNPACED
    // Looked up once; a system without the compositor's library leaves both null.
    static int looked_up = 0;
    static DwmFlushCall flush = nullptr;
    static DwmEnabledCall enabled = nullptr;
    if (!looked_up) {
        looked_up = 1;
        HMODULE dwm = LoadLibraryA("dwmapi.dll");
        if (dwm) {
            flush = reinterpret_cast<DwmFlushCall>(
                reinterpret_cast<void *>(GetProcAddress(dwm, "DwmFlush")));
            enabled = reinterpret_cast<DwmEnabledCall>(
                reinterpret_cast<void *>(GetProcAddress(dwm, "DwmIsCompositionEnabled")));
        }
    }
    if (!flush || !enabled) return;
    // Composition can be switched off while the program runs; then nothing waits.
    BOOL on = FALSE;
    if (enabled(&on) != S_OK || !on) return;
    flush();
#endif
}
