// palette.cpp -- the 8-bit display palette of a layer that paints memory pages itself, its
// kernel services, and the page's conversion to screen order and to pixels
#include <cstring>

#include "kernel/display/display.h"
#include "kernel/layer.h"
#include "kernel/page_memory.h"

uint8_t display_palette[256 * 3];

static uint8_t page_memory[2][PAGE_BYTES];

void display_reset() {
    std::memset(display_palette, 0, sizeof display_palette);
    std::memset(display_palette + 255 * 3, 255, 3);
}

void display_open() {
    pages[0] = far_map(page_memory[0], sizeof page_memory[0]);
    pages[1] = far_map(page_memory[1], sizeof page_memory[1]);
    row_order = -1; // a texture or canvas is filled top row first
    palettized = 1; // every paint goes through the display palette
    zoom = 1;
    display_reset();
}

// Every paint converts the page through the display palette, so there are no colour tables to
// follow it.
void layer_send_palette(int32_t first, int32_t count) {
    // Entries 0 and 255 stay black and white whatever the caller passes.
    int32_t end = first + count;
    if (first < 1) first = 1;
    if (end > 255) end = 255;
    if (end > first) palette_to_display(first, end - first, display_palette);
}

// The 16 colours a 16-colour Windows display reports as its system palette: black, the eight
// dark colours and light grey, then dark grey and the bright colours, white last.
static const uint8_t system_colours[16 * 3] = {
    0, 0,   0,   128, 0,   0,   0,   128, 0,   128, 128, 0,   0,   0,   128, 128,
    0, 128, 0,   128, 128, 192, 192, 192, 128, 128, 128, 255, 0,   0,   0,   255,
    0, 255, 255, 0,   0,   0,   255, 255, 0,   255, 0,   255, 255, 255, 255, 255,
};

void layer_use_system_colours() {
    std::memcpy(display_palette, system_colours, sizeof system_colours);
}

// The pages are plain memory that the paint reads directly: nothing is selected anywhere.
void layer_select_page(int32_t) {}

// Rows stored top-down are already in screen order: one copy of the whole page.
void display_frame(uint8_t *frame) {
    const FarPtr page = pages[show_index];
    if (row_order == -1)
        std::memcpy(frame, host_address(page), size_t(PAGE_BYTES));
    else
        for (nint y = 0; y < SCREEN_H; y++)
            std::memcpy(frame + int32_t(y) * SCREEN_W, host_address(page + row_offset(y)),
                        SCREEN_W);
}

const uint8_t *display_frame_view(uint8_t *spare) {
    if (row_order == -1) return host_address(pages[show_index]);
    display_frame(spare);
    return spare;
}

void display_page_to_pixels(const uint8_t *page, int32_t order, const uint32_t *lookup,
                            uint32_t *pixels, int32_t pitch) {
    for (int32_t y = 0; y < SCREEN_H; y++) {
        // Screen row y is storage row y top-down, SCREEN_H - 1 - y bottom-up.
        const uint8_t *from = page + (order == -1 ? y : SCREEN_H - 1 - y) * SCREEN_W;
        uint32_t *to =
            reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(pixels) + int64_t(y) * pitch);
        for (int32_t x = 0; x < SCREEN_W; x++) to[x] = lookup[from[x]];
    }
}
