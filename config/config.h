// config.h -- build settings of one configuration
//
// SCREEN_W, SCREEN_H and PALETTIZED_ZOOM come from the build (config/configurations.cmake);
// everything that depends on the screen size is derived from them where it is used.
#pragma once

#include <cstdint>

#if !defined(SCREEN_W) || !defined(SCREEN_H) || !defined(PALETTIZED_ZOOM) || !defined(MAZEWALK_NINT)
#error "SCREEN_W, SCREEN_H, PALETTIZED_ZOOM and MAZEWALK_NINT are set by the build configuration"
#endif

// The target's native integer. Coordinates, sizes, colours, counts, queue indices and record
// fields use it; values that are 32 bits wide on every target are int32_t / uint32_t.
// The build sets it from the configuration's native-integer column.
typedef MAZEWALK_NINT nint;
constexpr nint NINT_MAX = nint((int64_t(1) << (8 * sizeof(nint) - 1)) - 1);
constexpr nint NINT_MIN = nint(-NINT_MAX - 1);

// Block addresses: plain pointers in a flat address space, selector and offset where the
// configuration's native integer is 16 bits wide (the segmented model).
#if MAZEWALK_SEGMENTED
#include "kernel/win16/segments.h"
#else
#include "config/flat_pointers.h"
#endif

// Bytes in one page: one palette index per pixel.
constexpr int32_t PAGE_BYTES = int32_t(SCREEN_W) * SCREEN_H;
