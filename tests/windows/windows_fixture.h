// windows_fixture.h -- starting and ending a 32-bit Windows backend inside a test program
#pragma once

#include "kernel/windows/windows_backend.h"

// Registers the window class with `procedure` (once per process), runs `display_test` and
// create_pages as WinMain does, and, when `with_kernel`, screen_init. Returns 1 when the
// window and the pages are up. A variant's tests pass its own procedure and display test.
int backend_start(bool with_kernel, WNDPROC procedure = window_procedure,
                  int (*display_test)(HINSTANCE, int) = display_init);
// Closes the window as the demo does and catches the way out; afterwards the backend can be
// started again. Returns 1 when the shut-down ran and came back through WindowDestroyedExit.
int backend_end();
