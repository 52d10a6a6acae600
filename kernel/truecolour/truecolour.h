// truecolour.h -- the true-colour variant of the Windows backend: on a display of 15 bits or
// more the show page is copied through its colour table, kept equal to the display palette
//
// On any other display every step is the WinG build's (the palette display of
// kernel/windows/palette_display.h), which this folder's entry points call by their own names:
// the variant's start-up, display test and window procedure fall back to start_window's steps,
// display_init and window_procedure.
#pragma once

#include <cstdint>

#include "kernel/windows/palette_display.h"

// 1 when the display shows the colour tables' colours themselves (15 bits or more): no
// hardware palette, and the window can be resized and shown full screen.
extern int colour_table_display;

// Where the last paint put the page: the whole zoom it was shown at and its top-left corner in
// the client area. The message drain turns pointer positions back into virtual pixels by them.
extern int32_t shown_zoom;
extern int32_t shown_x, shown_y;

// The largest whole zoom at which the page fits a client area of w x h (at least 1), and the
// corner that centres it there.
struct PagePlace {
    int32_t zoom, x, y;
};
PagePlace page_place(int32_t w, int32_t h);

// A pointer position in the client area as a virtual-screen one, both as the 16-bit pair of a
// mouse message's lParam: left of or above the page counts as 0, and positions beyond it stay
// beyond SCREEN_W or SCREEN_H.
uint32_t client_to_virtual(uint32_t lparam, int32_t zoom_factor, int32_t x, int32_t y);

// The colour-table display's paint: the show page at the largest whole zoom, centred on black.
void paint_centred(HDC paint_dc);
// Alt+Enter: the window fills the screen without a frame, or gets its frame and size back.
void toggle_full_screen();

// The entry point's start-up steps, as start_window's with this variant's class procedure
// and display test: 1 when the window is up; 0 after the arrow cursor is set back.
int truecolour_start_window(HINSTANCE instance, HINSTANCE previous, int show);
// The display test: on a display of 15 bits or more a resizable window without palette, on
// any other display_init's window (its boxes included). 1 when the window is up.
int truecolour_display_init(HINSTANCE instance, int show);
// The class's procedure: on a colour-table display this variant's paint, sizing and Alt+Enter;
// on any other every message goes to window_procedure.
LRESULT CALLBACK truecolour_window_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
