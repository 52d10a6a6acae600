// win32_fixture.h -- the WinG build's tests' start and end, its paint read back, boxes answered
#pragma once

#include <string>

#include "kernel/windows/palette_display.h"
#include "tests/windows/windows_fixture.h"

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
