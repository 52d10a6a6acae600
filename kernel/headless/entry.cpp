// entry.cpp -- the headless layer's entry point, the window's destruction and close_window
//
// The shut-down returns to headless_enter by throwing a type only this file knows, so no
// kernel or application code runs after it.
#include "kernel/headless/headless.h"
#include "kernel/headless/shut_down.h"
#include "kernel/layer.h"

int32_t headless_shut_down_count = 0;

namespace {
struct WindowDestroyed {};
} // namespace

void headless_shut_down() {
    // The headless window holds nothing of its own to release between the two kernel steps.
    sound_shut_down();
    cursor_free();
    headless_shut_down_count += 1;
    headless_end_drain();
    throw WindowDestroyed{};
}

int headless_enter(int (*app)(int, char **), int argc, char **argv) {
    try {
        return app(argc, argv);
    } catch (const WindowDestroyed &) {
        return 0;
    }
}

// Destroying the window runs the shut-down at once.
void close_window() {
    headless_shut_down();
}
