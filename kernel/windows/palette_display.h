// palette_display.h -- the WinG display: page bitmaps in a WinG context and an identity palette
//
// The files are the 32-bit WinG backend's (kernel/windows/sources.cmake's palette display
// groups); declared here because the 16-bit WinG build compiles them over the 16-bit names and
// the true-colour variant calls them on a palette display.
#pragma once

#include <cstdint>

#include "kernel/windows/windows_backend.h"
#include "platform/wing/wing.h"

// A display answers NUMCOLORS with its static colours (20 as a rule); some answer -1 or 1 on a
// palette display, which then counts as the usual 20.
int32_t static_colour_count(int32_t numcolors);

// ---------------------------------------------------------------------------------------------
// Pages and presentation (pages.cpp)
// ---------------------------------------------------------------------------------------------

extern HDC wing_dc; // holds the draw page's bitmap outside paints
extern HBITMAP page_bitmaps[2];
extern HBITMAP initial_bitmap;     // what wing_dc held before the first page bitmap
extern WinGBitmapInfo page_format; // the recommended format, then the pages' own

// Here create_pages makes the drawing context, both page bitmaps and the wave probe, and
// free_pages selects the initial bitmap back before it releases them.

// Copies the show page into the paint context at the window's zoom.
void paint_show_page(HDC paint_dc);

// ---------------------------------------------------------------------------------------------
// Palette machinery (palette.cpp)
// ---------------------------------------------------------------------------------------------

extern HPALETTE logical_palette;          // the window's identity palette, or null
extern COLORREF saved_system_colours[19]; // taken at each take-over of the static colours
extern const INT system_colour_elements[19];
extern const COLORREF system_colour_replacements[19];

void flush_system_palette();
// n colours (blue, green, red, reserved) laid out so that entry i lands on system entry i.
HPALETTE create_identity_palette(const RGBQUAD *colours, int32_t n);
void create_logical_palette();
// set_palette's hardware step: entries first..first+count-1 (1 <= first, first+count <= 255)
// animated in the logical palette.
void animate_palette(int32_t first, int32_t count);
void sync_colour_tables();
void use_system_colours();
void switch_static_colours(int active);
// The window procedure's palette messages; each returns the message's result.
LRESULT realise_palette(HWND hwnd);              // WM_QUERYNEWPALETTE, WM_PALETTECHANGED
LRESULT activate_palette(HWND hwnd, int active); // WM_ACTIVATEAPP
