// readback.h -- a bitmap's pixels read back through the host, for tests of the 16-bit build
#pragma once

#include <cstdint>

// Reads the w x h bitmap with 16-bit handle `bitmap` (selected into no context) through the
// memory context `dc`, top row first, one 0x00RRGGBB value per pixel. Returns the rows read.
int read_bitmap_rows(uint16_t dc, uint16_t bitmap, int w, int h, uint32_t *pixels);
