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

int32_t layer_sound_write(const uint8_t *samples, uint32_t length) {
    if (sdl_audio_device == 0) return SOUND_INVALID_HANDLE;
    // One sound at a time: whatever is still queued is dropped. SDL copies the samples.
    SDL_ClearQueuedAudio(sdl_audio_device);
    if (length > 0 && SDL_QueueAudio(sdl_audio_device, samples, length) != 0) return SOUND_ERROR;
    SDL_PauseAudioDevice(sdl_audio_device, 0);
    return 0;
}

// Queued samples are copied, so a buffer needs no preparation for the device.
void layer_sound_prepare(const uint8_t *, uint32_t) {}

// SDL mixes at the system's volume; the device has none of its own.
void layer_sound_volume(uint32_t) {}

void layer_sound_reset() {
    if (sdl_audio_device == 0) return;
    SDL_PauseAudioDevice(sdl_audio_device, 1);
    SDL_ClearQueuedAudio(sdl_audio_device);
}

void layer_sound_close() {
    if (sdl_audio_device != 0) SDL_CloseAudioDevice(sdl_audio_device);
    sdl_audio_device = 0;
}
