// io_test.h -- shared helpers of the input, service and layer tests
#pragma once

#include <gtest/gtest.h>

#include "kernel/headless/headless.h"
#include "kernel/kernel.h"
#include "kernel/page_memory.h"

// Opens the headless layer and starts the kernel (presentation 0 happens inside screen_init).
inline void open_screen(int32_t order = -1, int32_t zoom_factor = 1,
                        int32_t palettized_display = 1) {
    HeadlessOptions options;
    options.row_order = order;
    options.zoom = zoom_factor;
    options.palettized = palettized_display;
    headless_open(options);
    ASSERT_EQ(screen_init(), 1);
}

// lParam of a pointer message at window position (x, y).
inline uint32_t at(uint32_t x, uint32_t y) {
    return (x & 0xFFFF) | (y << 16);
}

inline WindowMessage message(uint32_t number, uint32_t wparam, uint32_t lparam, uint32_t time = 0) {
    return WindowMessage{number, wparam, lparam, time};
}

// Key-down bits of lParam: 30 says the key was already down (auto-repeat).
constexpr uint32_t KEY_WAS_DOWN = 1u << 30;
