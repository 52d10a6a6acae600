// sound.cpp -- one-shot playback of 8-bit samples over the layer's sound device
//
// One sound at a time. sound_state is 0 while the device is open; otherwise 1 (closed) or the
// error code of the last open that failed, which counts as closed.
#include "kernel/kernel.h"
#include "kernel/layer.h"

int32_t sound_state = 1;

// The rate sound_prepare and the probe open the device at.
static constexpr uint32_t PROBE_RATE = 11025;

void sound_stop() {
    if (sound_state != 0) return;
    layer_sound_reset();
    layer_sound_close();
    sound_state = 1;
}

int32_t sound_play(uint8_t *samples, uint32_t length, uint32_t rate) {
    sound_stop();
    // The device plays unsigned 8-bit mono at `rate` samples (= bytes) per second; the buffer
    // goes out as already prepared.
    sound_state = layer_sound_open(rate);
    if (sound_state != 0) return sound_state;
    return layer_sound_write(samples, length);
}

void sound_prepare(uint8_t *samples, uint32_t length) {
    // Signed to unsigned: minus 128 modulo 256, which flips the top bit. Preparing twice
    // restores the signed samples.
    for (uint32_t i = 0; i < length; i++) samples[i] = uint8_t(samples[i] - 128);
    if (sound_state == 0) {
        layer_sound_prepare(samples, length);
        return;
    }
    if (layer_sound_open(PROBE_RATE) == 0) {
        layer_sound_prepare(samples, length);
        layer_sound_reset();
        layer_sound_close();
    }
    sound_state = 1;
}

void sound_probe(uint32_t volume) {
    sound_state = layer_sound_open(PROBE_RATE);
    if (sound_state != 0) return;
    layer_sound_volume(volume);
    layer_sound_reset();
    layer_sound_close();
    sound_state = 1;
}

void sound_shut_down() {
    // The byte goes out at volume 0, so even a device that plays it unconverted stays silent.
    static uint8_t silence[1] = {0};
    sound_stop();
    sound_probe(0);
    sound_play(silence, 1, PROBE_RATE);
    sound_stop();
}
