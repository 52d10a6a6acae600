// display.cpp -- the display palette, its three kernel services and the page-to-pixel conversion
#include <cstring>

#include "kernel/layer.h"
#include "kernel/sdl/sdl.h"

uint8_t sdl_display[256 * 3];

void sdl_display_reset() {
    std::memset(sdl_display, 0, sizeof sdl_display);
    std::memset(sdl_display + 255 * 3, 255, 3);
}

void layer_send_palette(int32_t first, int32_t count) {
    // Entries 0 and 255 stay black and white whatever the caller passes.
    int32_t end = first + count;
    if (first < 1) first = 1;
    if (end > 255) end = 255;
    if (end > first) palette_to_display(first, end - first, sdl_display);
}

// Every paint converts the page through the display palette, so the colour tables are always
// equal to it: nothing to copy.
void layer_sync_colour_tables() {}

// The 16 standard colours of a 16-colour PC display.
static const uint8_t system_colours[16 * 3] = {
    0, 0,   0,   128, 0,   0,   0,   128, 0,   128, 128, 0,   0,   0,   128, 128,
    0, 128, 0,   128, 128, 192, 192, 192, 128, 128, 128, 255, 0,   0,   0,   255,
    0, 255, 255, 0,   0,   0,   255, 255, 0,   255, 0,   255, 255, 255, 255, 255,
};

void layer_use_system_colours() {
    std::memcpy(sdl_display, system_colours, sizeof system_colours);
}

void sdl_palette_to_pixels(const uint8_t *display, const SDL_PixelFormat *format,
                           uint32_t *pixels) {
    for (int32_t i = 0; i < 256; i++)
        pixels[i] = SDL_MapRGB(format, display[i * 3], display[i * 3 + 1], display[i * 3 + 2]);
}

void sdl_page_to_pixels(const uint8_t *page, int32_t order, const uint32_t *lookup,
                        uint32_t *pixels, int32_t pitch) {
    for (int32_t y = 0; y < SCREEN_H; y++) {
        // Screen row y is storage row y top-down, SCREEN_H - 1 - y bottom-up.
        const uint8_t *from = page + (order == -1 ? y : SCREEN_H - 1 - y) * SCREEN_W;
        uint32_t *to =
            reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(pixels) + int64_t(y) * pitch);
        for (int32_t x = 0; x < SCREEN_W; x++) to[x] = lookup[from[x]];
    }
}
