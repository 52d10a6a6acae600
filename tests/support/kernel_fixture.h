// kernel_fixture.h -- the kernel over the headless layer, started from the state it has at load
//
// Every test program runs all its tests in one process, so a test must not depend on what an
// earlier one left in the kernel's globals: start_kernel puts them all back first.
#pragma once

#include <cstdint>

#include "kernel/headless/headless.h"
#include "kernel/kernel.h"

// Puts every kernel global back to its value at load: pages and colour, palette and the
// 16-colour default, the console, the cursor (its sprites freed), the input queues and mouse
// state, the sound state and the file slots (open ones closed). The headless layer's own
// counters and frame sink are cleared too.
void reset_kernel();

// reset_kernel, headless_open with the options (which also probes the null sound device), then
// screen_init. Returns screen_init's result.
nint start_kernel(const HeadlessOptions &options = HeadlessOptions{});
// The same with the common options spelled out.
nint start_kernel(int32_t row_order, int32_t zoom = 1, int32_t palettized = 1);
// reset_kernel and headless_open only: the window is open, the kernel not started.
void open_window(const HeadlessOptions &options = HeadlessOptions{});
