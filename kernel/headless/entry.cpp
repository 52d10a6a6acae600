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

// The byte the shut-down plays to leave the device silent.
static uint8_t silence[1] = {0};

static constexpr uint32_t PROBE_RATE = 11025;

void headless_shut_down() {
    sound_stop();
    // Probe the device: open it, reset and close it again; a failed open leaves its code.
    sound_state = layer_sound_open(PROBE_RATE);
    if (sound_state == 0) {
        layer_sound_reset();
        layer_sound_close();
        sound_state = 1;
    }
    sound_play(silence, 1, PROBE_RATE);
    sound_stop();
    sprite_free(&cursor_save);
    sprite_free(&cursor_sprite);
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
