// shut_down.cpp -- the window's destruction, close_window and the way back to the entry point
//
// The releases run inside WM_DESTROY, where the system delivers the destruction. The jump back
// to WinMain is a C++ exception, thrown by call_into_system (system_calls.h) once the
// outermost system call that ran the destruction has returned: no exception ever unwinds through
// the system's frames.
#include "kernel/layer.h"
#include "kernel/windows/windows_backend.h"

int system_call_depth = 0;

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
    wait_for_quit();
    window_destroyed = 1;
    throw WindowDestroyedExit{};
}
