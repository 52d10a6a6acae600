// image.h -- pictures: the GIF87a decoder, the raw picture format and the picture helpers
//
// An Image is width x height palette indices (row-major, top row first) from mem_alloc, with a
// 768-byte palette of 8-bit red, green, blue. The program's current picture lives in the
// picture_* globals below; whoever holds it frees it with mem_free.
#pragma once

#include <cstdint>

#include "kernel/kernel.h"

// The current picture: set by the demo from a loader's results, null and zero when none.
extern uint8_t *picture_pixels;
extern int32_t picture_width;
extern int32_t picture_height;
extern int32_t picture_size; // width * height once loaded

// Reads a GIF87a file's first image. Fills the palette from the global colour table and the
// sizes from the image descriptor. verbose != 0 prints progress and errors on the console.
// Returns the pixel block or null.
uint8_t *gif_load(const char *path, uint8_t *palette, int32_t *width, int32_t *height,
                  nint verbose);

// Reads a raw picture: big-endian 16-bit width and height, 768-byte palette, then the pixels.
// Returns the pixel block or null.
uint8_t *raw_load(const char *path, uint8_t *palette, int32_t *width, int32_t *height);
