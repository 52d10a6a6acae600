// shut_down.cpp -- the window's destruction, close_window and the way back to the entry point
//
// The releases run inside WM_DESTROY, where the system delivers the destruction. The jump back
// to WinMain is a C++ exception, and it is thrown only from the backend's own code once the
// system call that destroyed the window (DispatchMessageA, DestroyWindow) has returned: no
// exception ever unwinds through the system's frames.
#include "kernel/layer.h"
#include "kernel/win32/win32.h"

void shut_down() {
    release_window();
}

void leave_if_destroyed() {
    if (window_destroyed) throw WindowDestroyedExit{};
}

void close_window() {
    if (!window_destroyed && window) DestroyWindow(window);
    leave_if_destroyed();
    // DestroyWindow failed: the window lives on, so wait for the quit that its end posts.
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
        leave_if_destroyed();
    }
    window_destroyed = 1;
    throw WindowDestroyedExit{};
}
