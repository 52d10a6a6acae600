// display.cpp -- the display palette in the texture's pixel format
#include "kernel/sdl/sdl.h"

void sdl_palette_to_pixels(const uint8_t *display, const SDL_PixelFormat *format,
                           uint32_t *pixels) {
    for (int32_t i = 0; i < 256; i++)
        pixels[i] = SDL_MapRGB(format, display[i * 3], display[i * 3 + 1], display[i * 3 + 2]);
}
