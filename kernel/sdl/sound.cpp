// sound.cpp -- one 8-bit unsigned mono sound at a time through an SDL audio queue
#include <climits>

#include "kernel/layer.h"
#include "kernel/sdl/sdl.h"

// Error codes, numbered as the Windows multimedia system numbers them so that sound_state means
// the same in every build.
constexpr int32_t SOUND_ERROR = 1;          // the device refused the samples
constexpr int32_t SOUND_INVALID_HANDLE = 5; // no device is open
constexpr int32_t SOUND_NO_DEVICE = 6;      // no audio system or no output device
constexpr int32_t SOUND_BAD_FORMAT = 32;    // a rate the device cannot be asked for

SDL_AudioDeviceID sdl_audio_device;
uint32_t sdl_sound_volume = 0xFFFF;

int32_t layer_sound_open(uint32_t rate) {
    if (sdl_audio_device != 0) layer_sound_close();
    // sdl_open starts the audio subsystem when it can; without it there is no device.
    if (!SDL_WasInit(SDL_INIT_AUDIO)) return SOUND_NO_DEVICE;
    if (rate == 0 || rate > uint32_t(INT_MAX)) return SOUND_BAD_FORMAT;
    SDL_AudioSpec want{};
    want.freq = int(rate);
    want.format = AUDIO_U8;
    want.channels = 1;
    want.samples = 1024;
    want.callback = nullptr; // fed by SDL_QueueAudio
    // No allowed changes: SDL converts from exactly this format to whatever the device plays.
    SDL_AudioSpec have;
    sdl_audio_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    return sdl_audio_device != 0 ? 0 : SOUND_NO_DEVICE;
}

void sdl_volume_samples(const uint8_t *samples, uint8_t *out, uint32_t length, uint32_t volume) {
    // Each sample's distance from 128 is scaled by volume / 65535, truncating toward 128
    // (128 * 65535 fits 32 bits), so volume 0 gives silence and 0xFFFF the samples unchanged.
    const int32_t left = int32_t(volume & 0xFFFF);
    for (uint32_t i = 0; i < length; i++)
        out[i] = uint8_t(128 + (int32_t(samples[i]) - 128) * left / 65535);
}

// Queues the samples at the current volume, a chunk at a time below full volume.
static int queue_scaled(const uint8_t *samples, uint32_t length) {
    if ((sdl_sound_volume & 0xFFFF) == 0xFFFF)
        return SDL_QueueAudio(sdl_audio_device, samples, length);
    uint8_t chunk[4096];
    for (uint32_t done = 0; done < length;) {
        const uint32_t n = length - done < sizeof chunk ? length - done : uint32_t(sizeof chunk);
        sdl_volume_samples(samples + done, chunk, n, sdl_sound_volume);
        if (SDL_QueueAudio(sdl_audio_device, chunk, n) != 0) return -1;
        done += n;
    }
    return 0;
}

int32_t layer_sound_write(const uint8_t *samples, uint32_t length) {
    if (sdl_audio_device == 0) return SOUND_INVALID_HANDLE;
    // One sound at a time: whatever is still queued is dropped. SDL copies the samples.
    SDL_ClearQueuedAudio(sdl_audio_device);
    if (length > 0 && queue_scaled(samples, length) != 0) return SOUND_ERROR;
    SDL_PauseAudioDevice(sdl_audio_device, 0);
    return 0;
}

// Queued samples are copied, so a buffer needs no preparation for the device.
void layer_sound_prepare(const uint8_t *, uint32_t) {}

void layer_sound_reset() {
    if (sdl_audio_device == 0) return;
    SDL_PauseAudioDevice(sdl_audio_device, 1);
    SDL_ClearQueuedAudio(sdl_audio_device);
}

void layer_sound_close() {
    if (sdl_audio_device != 0) SDL_CloseAudioDevice(sdl_audio_device);
    sdl_audio_device = 0;
}

// The volume belongs to the output, not to one open: it is kept for the next opens too.
void layer_sound_volume(uint32_t volume) {
    sdl_sound_volume = volume;
}
