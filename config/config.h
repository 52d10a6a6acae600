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

// Bytes in one page: one palette index per pixel.
constexpr int32_t PAGE_BYTES = int32_t(SCREEN_W) * SCREEN_H;
