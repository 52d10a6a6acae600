// sound.cpp -- one 8-bit unsigned mono sound at a time through the page's Web Audio
#include "kernel/layer.h"
#include "kernel/web/library.h"

// Error codes, numbered as the Windows multimedia system numbers them so that sound_state means
// the same in every build.
constexpr int32_t SOUND_INVALID_HANDLE = 5; // no device is open
constexpr int32_t SOUND_NO_DEVICE = 6;      // no audio, or the page has not had a click yet
constexpr int32_t SOUND_BAD_FORMAT = 32;    // a rate Web Audio cannot play

static bool is_open = false;
static uint32_t open_rate = 0;

int32_t layer_sound_open(uint32_t rate) {
    if (is_open) layer_sound_close();
    if (!web_audio_ready()) return SOUND_NO_DEVICE;
    if (!web_audio_rate_ok(rate)) return SOUND_BAD_FORMAT;
    is_open = true;
    open_rate = rate;
    return 0;
}

int32_t layer_sound_write(const uint8_t *samples, uint32_t length) {
    if (!is_open) return SOUND_INVALID_HANDLE;
    // One sound at a time: whatever still plays is cut off. The page copies the samples.
    web_audio_stop();
    if (length > 0) web_audio_play(samples, length, open_rate);
    return 0;
}

// The samples are copied at the write, so a buffer needs no preparation.
void layer_sound_prepare(const uint8_t *, uint32_t) {}

void layer_sound_reset() {
    if (is_open) web_audio_stop();
}

void layer_sound_close() {
    if (is_open) web_audio_stop();
    is_open = false;
}

void layer_sound_volume(uint32_t volume) {
    if (is_open) web_audio_volume(volume & 0xFFFF, volume >> 16);
}
