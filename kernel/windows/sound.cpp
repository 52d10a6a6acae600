// sound.cpp -- the layer's sound device over the multimedia system's waveform output
//
// One device and one buffer at a time: 8-bit unsigned mono PCM, played asynchronously with no
// completion notification. The playing buffer's header is submitted as already prepared; a
// buffer prepared on the device keeps its header here until the device is reset or closed.
#include "kernel/layer.h"
#include "kernel/windows/windows_backend.h"

static HWAVEOUT device;
static int device_open;
// The buffer playing: the kernel's one-shot buffer, submitted as already prepared.
static WAVEHDR played;
// The buffer layer_sound_prepare made ready on the device. The header must live as long as the
// buffer is prepared, so it is kept here, and given back (unprepared) at the reset and close.
static WAVEHDR prepared;
static int header_prepared;

static void unprepare_header() {
    if (!header_prepared) return;
    waveOutUnprepareHeader(device, &prepared, sizeof prepared);
    header_prepared = 0;
}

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
    played = WAVEHDR{};
    played.lpData = reinterpret_cast<LPSTR>(const_cast<uint8_t *>(samples));
    played.dwBufferLength = length;
    played.dwFlags = WHDR_PREPARED;
    played.dwLoops = 1;
    return int32_t(waveOutWrite(device, &played, sizeof played));
}

void layer_sound_prepare(const uint8_t *samples, uint32_t length) {
    if (!device_open) return;
    unprepare_header();
    prepared = WAVEHDR{};
    prepared.lpData = reinterpret_cast<LPSTR>(const_cast<uint8_t *>(samples));
    prepared.dwBufferLength = length;
    prepared.dwLoops = 1;
    header_prepared = waveOutPrepareHeader(device, &prepared, sizeof prepared) == MMSYSERR_NOERROR;
}

const WAVEHDR *layer_sound_prepared_header() {
    return header_prepared ? &prepared : nullptr;
}

void layer_sound_volume(uint32_t volume) {
    if (!device_open) return;
    UINT id = 0;
    if (waveOutGetID(device, &id) != MMSYSERR_NOERROR) return;
    waveOutSetVolume(HWAVEOUT(uintptr_t(id)), DWORD(volume));
}

// The reset returns every buffer to the program; the prepared one is then given back too.
void layer_sound_reset() {
    if (!device_open) return;
    waveOutReset(device);
    unprepare_header();
}

void layer_sound_close() {
    if (device_open) {
        unprepare_header();
        waveOutClose(device);
    }
    device_open = 0;
}
