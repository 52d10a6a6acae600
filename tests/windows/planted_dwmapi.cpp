// planted_dwmapi.cpp -- a library of the compositor's name and calls, put beside the program by
// tests/windows/from_outside.sh: when loaded, it leaves the file planted-dwmapi-loaded beside
// itself, so a program that takes it from its own folder is caught
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    char path[MAX_PATH + 32];
    DWORD n = GetModuleFileNameA(self, path, MAX_PATH);
    while (n > 0 && path[n - 1] != '\\' && path[n - 1] != '/') n--;
    lstrcpyA(path + n, "planted-dwmapi-loaded");
    HANDLE mark = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (mark != INVALID_HANDLE_VALUE) CloseHandle(mark);
    return TRUE;
}

// The two calls the pacing looks up, answering as a running compositor would.
extern "C" __declspec(dllexport) HRESULT WINAPI DwmIsCompositionEnabled(BOOL *on) {
    *on = TRUE;
    return S_OK;
}

extern "C" __declspec(dllexport) HRESULT WINAPI DwmFlush() {
    return S_OK;
}
