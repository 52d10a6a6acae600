// config.h -- build settings of one configuration
//
// SCREEN_W, SCREEN_H and PALETTIZED_ZOOM come from the build (config/configurations.cmake);
// everything that depends on the screen size is derived from them where it is used.
#pragma once

#include <cstdint>
#include <type_traits>

#if !defined(SCREEN_W) || !defined(SCREEN_H) || !defined(PALETTIZED_ZOOM) ||                       \
    !defined(MAZEWALK_NINT) || !defined(MAZEWALK_NUINT)
#error "SCREEN_W, SCREEN_H, PALETTIZED_ZOOM, MAZEWALK_NINT and MAZEWALK_NUINT are set by the build"
#endif

// The target's native integer. Coordinates, sizes, colours, counts, queue indices and record
// fields use it; values that are 32 bits wide on every target are int32_t / uint32_t.
// The build sets it from the configuration's native-integer column: int32_t, int16_t, or
// Checked16, which holds 16 bits and stops the program where a result would leave them.
#if MAZEWALK_CHECKED
#include "config/checked16.h"
#endif
typedef MAZEWALK_NINT nint;
// The target's native unsigned integer, of the same width: values whose range needs the
// unsigned form (the count of wait_ms; page offsets; picture width and height).
typedef MAZEWALK_NUINT nuint;
// A picture's width or height: the 16-bit fields of both picture formats give 0..65535, which
// the 16-bit target holds unsigned; the 32-bit builds hold it as a plain 32-bit integer. Products
// of two (a picture's size in pixels) are formed in 32 or 64 bits by the code that forms them.
typedef std::conditional_t<sizeof(nint) == 2, uint16_t, int32_t> picture_extent;
constexpr nint NINT_MAX = nint((int64_t(1) << (8 * sizeof(nint) - 1)) - 1);
constexpr nint NINT_MIN = nint(-NINT_MAX - 1);
// v cut to the native integer's width, as the target turns a wider value into an int: the low
// bits, read as signed. For the places where that cut is meant (a 16-bit field of a wider value).
constexpr nint nint_wrap(int64_t v) {
    if constexpr (sizeof(nint) == 2)
        return nint(int16_t(v));
    else
        return nint(int32_t(v));
}

// Block addresses: plain pointers in a flat address space, selector and offset where the
// configuration's native integer is 16 bits wide (the segmented model).
#if MAZEWALK_SEGMENTED
#include "config/segments.h"
#else
#include "config/flat_pointers.h"
#endif

// Bytes in one page: one palette index per pixel.
constexpr int32_t PAGE_BYTES = int32_t(SCREEN_W) * SCREEN_H;
