// sound.cpp -- the headless layer's null sound device: it opens, records and plays nothing
#include "kernel/headless/headless.h"
#include "kernel/layer.h"

// Calls that reach this device leave a line in headless_sound.log, in call order, and update the
// state fields beside it. headless_open empties the record before sound_probe runs, so the probe's
// own calls come first in the log.
HeadlessSound headless_sound;

// note("open", 11025) logs "open 11025".
static void note(const char *what, uint32_t value) {
    headless_sound.log.push_back(std::string(what) + " " + std::to_string(value));
}

int32_t layer_sound_open(uint32_t rate) {
    // A preset error is returned before anything is logged or changed.
    if (headless_sound.open_error != 0) return headless_sound.open_error;
    note("open", rate);
    headless_sound.is_open = 1;
    headless_sound.playing = 0;
    headless_sound.rate = rate;
    return 0;
}

int32_t layer_sound_write(const uint8_t *samples, uint32_t length) {
    note("write", length);
    // No playback runs out here, so this stays 1 until a reset, close or new open.
    headless_sound.playing = 1;
    headless_sound.data = samples;
    headless_sound.length = length;
    // With length 0 samples is not read.
    headless_sound.first_byte = length > 0 ? samples[0] : 0;
    return 0;
}

void layer_sound_prepare(const uint8_t *, uint32_t length) {
    note("prepare", length);
}

void layer_sound_reset() {
    headless_sound.log.push_back("reset");
    headless_sound.playing = 0;
}

void layer_sound_close() {
    headless_sound.log.push_back("close");
    headless_sound.is_open = 0;
    headless_sound.playing = 0;
}

void layer_sound_volume(uint32_t volume) {
    note("volume", volume);
    headless_sound.volume = volume;
}
