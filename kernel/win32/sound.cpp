// sound.cpp -- the layer's sound device over the multimedia system's waveform output
//
// One device and one buffer at a time: 8-bit unsigned mono PCM, played asynchronously with no
// completion notification. The header is the kernel's own, submitted as already prepared.
#include "kernel/layer.h"
#include "kernel/win32/win32.h"

static HWAVEOUT device;
static int device_open;
static WAVEHDR header;

int32_t layer_sound_open(uint32_t rate) {
    if (device_open) layer_sound_close();
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = rate;
    format.nAvgBytesPerSec = rate;
    format.nBlockAlign = 1;
    format.wBitsPerSample = 8;
    const MMRESULT r = waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL);
    device_open = r == MMSYSERR_NOERROR;
    return int32_t(r);
}

int32_t layer_sound_write(const uint8_t *samples, uint32_t length) {
    if (!device_open) return MMSYSERR_INVALHANDLE;
    header = WAVEHDR{};
    header.lpData = reinterpret_cast<LPSTR>(const_cast<uint8_t *>(samples));
    header.dwBufferLength = length;
    header.dwFlags = WHDR_PREPARED;
    header.dwLoops = 1;
    return int32_t(waveOutWrite(device, &header, sizeof header));
}

void layer_sound_prepare(const uint8_t *samples, uint32_t length) {
    if (!device_open) return;
    WAVEHDR h = {};
    h.lpData = reinterpret_cast<LPSTR>(const_cast<uint8_t *>(samples));
    h.dwBufferLength = length;
    h.dwLoops = 1;
    waveOutPrepareHeader(device, &h, sizeof h);
}

void layer_sound_volume(uint32_t volume) {
    if (!device_open) return;
    UINT id = 0;
    if (waveOutGetID(device, &id) != MMSYSERR_NOERROR) return;
    waveOutSetVolume(HWAVEOUT(uintptr_t(id)), DWORD(volume));
}

void layer_sound_reset() {
    if (device_open) waveOutReset(device);
}

void layer_sound_close() {
    if (device_open) waveOutClose(device);
    device_open = 0;
}
