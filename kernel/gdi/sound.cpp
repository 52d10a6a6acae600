// sound.cpp -- plain GDI: one wave-out device, 8-bit unsigned mono PCM, one buffer at a time
#include "kernel/gdi/gdi_calls.h"
#include "kernel/layer.h"

static HWAVEOUT device = nullptr;
static WAVEHDR header;
static bool header_prepared = false;
// The volume set last, given to every device opened after it too.
static uint32_t volume_set = 0xFFFFFFFF;

int32_t layer_sound_open(uint32_t rate) {
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = rate;
    format.nAvgBytesPerSec = rate;
    format.nBlockAlign = 1;
    format.wBitsPerSample = 8;
    const MMRESULT r = gdi::waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL);
    if (r != MMSYSERR_NOERROR) {
        device = nullptr;
        return int32_t(r);
    }
    // The identifier is read as the start-up probe does; nothing uses it.
    UINT id = 0;
    gdi::waveOutGetID(device, &id);
    gdi::waveOutSetVolume(device, volume_set);
    return 0;
}

// The previous buffer is released before another is readied on the device.
static void release_header() {
    if (header_prepared) gdi::waveOutUnprepareHeader(device, &header, sizeof header);
    header_prepared = false;
}

void layer_sound_prepare(const uint8_t *samples, uint32_t length) {
    if (device == nullptr) return;
    release_header();
    header = WAVEHDR{};
    header.lpData = reinterpret_cast<LPSTR>(const_cast<uint8_t *>(samples));
    header.dwBufferLength = length;
    header_prepared = gdi::waveOutPrepareHeader(device, &header, sizeof header) == 0;
}

int32_t layer_sound_write(const uint8_t *samples, uint32_t length) {
    layer_sound_prepare(samples, length);
    if (!header_prepared) return int32_t(MMSYSERR_ERROR);
    return int32_t(gdi::waveOutWrite(device, &header, sizeof header));
}

void layer_sound_volume(uint32_t volume) {
    volume_set = volume;
    if (device != nullptr) gdi::waveOutSetVolume(device, volume);
}

void layer_sound_reset() {
    if (device != nullptr) gdi::waveOutReset(device);
}

void layer_sound_close() {
    if (device == nullptr) return;
    release_header();
    gdi::waveOutClose(device);
    device = nullptr;
}
