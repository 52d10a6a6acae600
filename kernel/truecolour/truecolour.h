// truecolour.h -- the true-colour variant of the Windows backend: on a display of 15 bits or
// more the show page is copied through its colour table, kept equal to the display palette
//
// On any other display every step is the WinG build's, compiled from kernel/win32 under the
// wing_ names below (CMakeLists.txt says how); this folder's files choose between the two.
#pragma once

#include <cstdint>

#include "kernel/win32/win32.h"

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

// The WinG build's definitions, which this variant calls on a palette or 16-colour display.
int wing_display_init(HINSTANCE instance, int show);
LRESULT CALLBACK wing_window_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
void wing_send_palette(int32_t first, int32_t count);
int wing_next_message(WindowMessage *m);
