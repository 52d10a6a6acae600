// layer_messages.h -- shared helpers of the tests that feed the kernel window messages
// through the headless layer
#pragma once

#include <gtest/gtest.h>

#include "kernel/headless/headless.h"
#include "kernel/kernel.h"
#include "kernel/page_memory.h"
#include "tests/support/kernel_fixture.h"

// Starts the kernel from its load state (presentation 0 happens inside screen_init).
inline void open_screen(int32_t order = -1, int32_t zoom_factor = 1,
                        int32_t palettized_display = 1) {
    ASSERT_EQ(start_kernel(order, zoom_factor, palettized_display), 1);
}

// lParam of a pointer message at window position (x, y).
inline uint32_t at(int32_t x, int32_t y) {
    return pointer_lparam(x, y);
}

inline WindowMessage message(uint32_t number, uint32_t wparam, uint32_t lparam, uint32_t time = 0) {
    return WindowMessage{number, wparam, lparam, time};
}
