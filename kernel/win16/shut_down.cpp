// shut_down.cpp -- the window's destruction and close_window in the 16-bit build: the releases
// run inside WM_DESTROY, then Throw returns to WinMain's Catch
//
// The Throw is made inside the window procedure; the stand-in Windows 3.1 takes the jump once the
// call that destroyed the window (DispatchMessage, DestroyWindow) is back in the program's code.
#include "kernel/layer.h"
#include "kernel/windows/exit_context.h"
#include "kernel/windows/windows_backend.h"

void shut_down() {
    release_window();
    Throw(&exit_context, 1);
}

// The jump has been taken by the time a system call returns here; this only covers code that
// learns of the end by other means.
void leave_if_destroyed() {
    if (window_destroyed) Throw(&exit_context, 1);
}

void close_window() {
    if (!window_destroyed && window) DestroyWindow(window);
    leave_if_destroyed();
    // DestroyWindow failed: the window lives on, so wait for the quit that its end posts.
    wait_for_quit();
    window_destroyed = 1;
    Throw(&exit_context, 1);
    // Called from the program's own code, never from inside a system call: the Throw above
    // has jumped.
    __builtin_trap();
}
