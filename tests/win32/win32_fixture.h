// win32_fixture.h -- starting and ending the Windows backend inside a test program
#pragma once

#include <string>

#include "kernel/windows/palette_display.h"

// Registers the window class with `procedure` (once per process), runs `display_test` and
// create_pages as WinMain does, and, when `with_kernel`, screen_init. Returns 1 when the
// window and the pages are up. A variant's tests pass its own procedure and display test.
int backend_start(bool with_kernel, WNDPROC procedure = window_procedure,
                  int (*display_test)(HINSTANCE, int) = display_init);
// Closes the window as the demo does and catches the way out; afterwards the backend can be
// started again. Returns 1 when the shut-down ran and came back through WindowDestroyedExit.
int backend_end();

// The colour of window client pixel (x, y) as painted from the show page, read from a 32-bit
// copy of the paint (so the display's depth does not matter).
struct PaintCopy {
    int width = 0, height = 0;
    uint32_t *pixels = nullptr; // 0x00RRGGBB, top row first
    uint32_t at(int x, int y) const { return pixels[y * width + x]; }
};
// Paints the show page with paint_show_page into a fresh 32-bit surface of width x height.
// The copy is valid until the next call.
PaintCopy paint_copy(int width, int height);

// Watches for a message box with `caption` on another thread, reads its text and presses OK.
// text() waits for that (up to two minutes) and returns the text, or "" when none came.
class BoxAnswerer {
public:
    explicit BoxAnswerer(const char *caption);
    ~BoxAnswerer();
    std::string text();

    struct State;

private:
    State *state;
};
