// sound.cpp -- the headless layer's null sound device: it opens, records and plays nothing
#include "kernel/headless/headless.h"
#include "kernel/layer.h"

HeadlessSound headless_sound;

int32_t layer_sound_open(uint32_t rate) {
    if (headless_sound.open_error != 0) return headless_sound.open_error;
    headless_sound.opens += 1;
    headless_sound.is_open = 1;
    headless_sound.rate = rate;
    return 0;
}

int32_t layer_sound_write(const uint8_t *samples, uint32_t length) {
    headless_sound.writes += 1;
    headless_sound.data = samples;
    headless_sound.length = length;
    headless_sound.first_byte = length > 0 ? samples[0] : 0;
    return 0;
}

void layer_sound_prepare(const uint8_t *, uint32_t) {
    headless_sound.prepares += 1;
}

// The null device has no volume.
void layer_sound_volume(uint32_t) {}

void layer_sound_reset() {
    headless_sound.resets += 1;
}

void layer_sound_close() {
    headless_sound.closes += 1;
    headless_sound.is_open = 0;
}
