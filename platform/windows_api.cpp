// windows_api.cpp -- the 32-bit-only calls of windows_api.h
#include "platform/windows_api.h"

int platform_outer_size(DWORD style, DWORD ex_style, int width, int height, int *w, int *h) {
    RECT r = {0, 0, width, height};
    if (!AdjustWindowRectEx(&r, style, FALSE, ex_style)) return 0;
    *w = r.right - r.left;
    *h = r.bottom - r.top;
    return 1;
}

typedef HRESULT(WINAPI *DwmFlushCall)();
typedef HRESULT(WINAPI *DwmEnabledCall)(BOOL *);

static DwmFlushCall flush = nullptr;
static DwmEnabledCall enabled = nullptr;

// The system's own copy only: a bare name would search the program's folder first, and a file
// of that name put there (a download folder is a plain folder) would be run in the program.
static HMODULE load_system_library(const char *name) {
    HMODULE library = LoadLibraryExA(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (library || GetLastError() != ERROR_INVALID_PARAMETER) return library;
    // A system that does not know the flag: the full path in the system folder.
    char path[MAX_PATH];
    const UINT n = GetSystemDirectoryA(path, MAX_PATH);
    if (n == 0 || n + 1 + lstrlenA(name) >= MAX_PATH) return nullptr;
    lstrcatA(path, "\\");
    lstrcatA(path, name);
    return LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

void platform_find_compositor() {
#ifndef MAZEWALK_UNPACED
    if (flush) return;
    HMODULE dwm = load_system_library("dwmapi.dll");
    if (!dwm) return;
    flush =
        reinterpret_cast<DwmFlushCall>(reinterpret_cast<void *>(GetProcAddress(dwm, "DwmFlush")));
    enabled = reinterpret_cast<DwmEnabledCall>(
        reinterpret_cast<void *>(GetProcAddress(dwm, "DwmIsCompositionEnabled")));
#endif
}

void platform_wait_for_compositor() {
    if (!flush || !enabled) return;
    // Composition can be switched off while the program runs; then nothing waits.
    BOOL on = FALSE;
    if (enabled(&on) != S_OK || !on) return;
    flush();
}
