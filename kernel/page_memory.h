// page_memory.h -- the memory-page representation: pages as byte arrays the kernel draws into
//
// Only the memory page model (kernel/memory_pages/), the layers that supply its memory and
// whatever reads page bytes directly (the demo's wall columns, tests, tools) include this. A
// backend whose pages live elsewhere supplies the page-model operations of kernel.h itself.
#pragma once

#include <cstdint>

#include "kernel/kernel.h"

// Pixel (x, y) of a page is byte y * SCREEN_W + x when row_order is -1 (rows stored top-down),
// and byte (SCREEN_H - 1 - y) * SCREEN_W + x when it is +1 (bottom-up). Nothing clips.

// A page is one block of at most one segment, addressed by FarPtr (config/config.h): the layer
// maps its page memory with far_map, and every pixel address is page + offset.
static_assert(uint32_t(PAGE_BYTES) <= FAR_BLOCK_LIMIT, "a page lies in one segment");

extern FarPtr pages[2];     // page memory, supplied by the presentation layer before screen_init
extern int32_t page_size;   // bytes in one page: SCREEN_W * SCREEN_H
extern FarPtr draw_page;    // pages[draw_index], recomputed by every mode or presentation step
extern FarPtr show_page;    // pages[show_index]
extern int32_t row_order;   // -1 top-down, +1 bottom-up; set by the layer with the pages
extern nint current_colour; // low 8 bits are written; 0 at load, 15 after screen_init

// Screen row y as a byte offset into a page, following row_order (far_offset: unsigned 16-bit
// in the segmented builds, where a bottom-up page's first row starts at byte 63680).
inline far_offset row_offset(nint y) {
    return far_offset(far_offset(row_order == -1 ? y : SCREEN_H - 1 - y) * far_offset(SCREEN_W));
}
// Bytes from one screen row to the next one down: +SCREEN_W top-down, -SCREEN_W bottom-up
// (65216 as an unsigned 16-bit step).
inline far_offset row_step() {
    return far_offset(row_order == -1 ? SCREEN_W : -SCREEN_W);
}

// Supplied by the layer: tells it which page the kernel writes outside the drain (a layer whose
// pages are bitmaps keeps one selected in its drawing context). Called around the cursor steps
// of every presentation.
void layer_select_page(int32_t index);

extern nint span_table[SCREEN_H]; // fill_polygon: open edge column per row, or -1

// The two steps of fill_polygon.
void span_point(nint x, nint y);
void edge_walk(nint x1, nint y1, nint x2, nint y2);

struct Sprite {
    nint width;
    nint height;
    nint mode;
    FarPtr pixels; // width * height bytes (one segment), screen rows top first; null when empty
};
