// gdi.h -- the plain-GDI page model: pages are display bitmaps, colours are RGB brushes
//
// Both pages are bitmaps compatible with the window, owned by GDI; every primitive is a GDI call
// on draw_dc. Between two operations draw_dc holds the draw page, null_pen and current_brush,
// and scratch_dc holds glyph_bitmap; an operation that selects something else puts these back.
#pragma once

#include <cstdint>

#include "kernel/kernel.h"
#include "kernel/windows/windows_backend.h"

// The window, its cursors, its class and the start-up and shut-down steps are the Windows
// backends' (kernel/windows/windows_backend.h); create_pages, free_pages, free_palette,
// display_init and the window procedure are this page model's own.
extern HDC draw_dc;    // every drawing operation draws into it
extern HDC scratch_dc; // the second end of block copies; holds glyph_bitmap when idle
extern HBITMAP page_bitmap[2];
extern HBITMAP glyph_bitmap; // 8 x 8, 1 bit, rows of 2 bytes; reloaded for every character
extern HPEN null_pen;        // PS_NULL: rectangles, ellipses and polygons have no outline
extern HBRUSH current_brush; // solid brush of current_rgb
extern uint32_t current_rgb; // red in bits 0..7, green 8..15, blue 16..23; starts white

// The objects the two contexts had when they were created, put back before anything is freed.
extern HGDIOBJ initial_draw_bitmap, initial_scratch_bitmap, initial_pen, initial_brush;

struct Sprite {
    nint width;
    nint height;
    nint mode;
    HBITMAP image; // compatible with the window; null while SPRITE_EMPTY
    HBITMAP mask;  // black where the sprite shows, white elsewhere; only SPRITE_TRANSPARENT
};

// The RGB value of a colour argument: 256 black, 511 white, else palette_shadow's entry with
// each component's high byte, 240 and above raised to 255.
uint32_t colour_to_rgb(nint c);
// Makes (r, g, b) the current colour directly (each taken modulo 256).
void set_rgb(nint r, nint g, nint b);

// Largest fill_polygon: more points are refused and nothing is drawn.
constexpr nint POLYGON_POINTS = 256;
