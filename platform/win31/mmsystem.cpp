// mmsystem.cpp -- the 16-bit MMSYSTEM calls over the host's waveform output and buffered files
//
// The wave header passes unchanged (its fields are 32-bit on both platforms); the format record
// is the same but for its trailing size, which a PCM format does not read.
#include "platform/win31/host.h"

namespace win16 {

MMRESULT waveOutOpen(HWAVEOUT *device, UINT id, const WAVEFORMATEX *format, DWORD callback,
                     DWORD instance, DWORD flags) {
    ::WAVEFORMATEX f = {};
    f.wFormatTag = format->wFormatTag;
    f.nChannels = format->nChannels;
    f.nSamplesPerSec = format->nSamplesPerSec;
    f.nAvgBytesPerSec = format->nAvgBytesPerSec;
    f.nBlockAlign = format->nBlockAlign;
    f.wBitsPerSample = format->wBitsPerSample;
    ::HWAVEOUT h = nullptr;
    const ::UINT host_id = id == 0xFFFF ? WAVE_MAPPER : ::UINT(id);
    const ::MMRESULT r = ::waveOutOpen(&h, host_id, &f, callback, instance, flags);
    if (r != MMSYSERR_NOERROR) {
        *device = Handle16();
        return MMRESULT(r);
    }
    *device = new_handle16(h, ::waveOutClose);
    return *device ? MMRESULT(r) : MMRESULT(MMSYSERR_NOMEM);
}

MMRESULT waveOutClose(HWAVEOUT device) {
    const ::MMRESULT r = ::waveOutClose(host<::HWAVEOUT>(device));
    if (r == MMSYSERR_NOERROR) forget_handle(device);
    return MMRESULT(r);
}

MMRESULT waveOutPrepareHeader(HWAVEOUT device, WAVEHDR *header, UINT) {
    return MMRESULT(::waveOutPrepareHeader(
        host<::HWAVEOUT>(device), reinterpret_cast<::WAVEHDR *>(header), sizeof(::WAVEHDR)));
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT device, WAVEHDR *header, UINT) {
    return MMRESULT(::waveOutUnprepareHeader(
        host<::HWAVEOUT>(device), reinterpret_cast<::WAVEHDR *>(header), sizeof(::WAVEHDR)));
}

MMRESULT waveOutWrite(HWAVEOUT device, WAVEHDR *header, UINT) {
    return MMRESULT(::waveOutWrite(host<::HWAVEOUT>(device), reinterpret_cast<::WAVEHDR *>(header),
                                   sizeof(::WAVEHDR)));
}

MMRESULT waveOutReset(HWAVEOUT device) {
    return MMRESULT(::waveOutReset(host<::HWAVEOUT>(device)));
}

MMRESULT waveOutGetID(HWAVEOUT device, UINT *id) {
    ::UINT h = 0;
    const ::MMRESULT r = ::waveOutGetID(host<::HWAVEOUT>(device), &h);
    *id = UINT(h);
    return MMRESULT(r);
}

MMRESULT waveOutSetVolume(HWAVEOUT id, DWORD volume) {
    // The host takes a device identifier where a handle goes; 0xFFFF is the mapper's.
    const uintptr_t host_id = id.value == 0xFFFF ? uintptr_t(WAVE_MAPPER) : id.value;
    return MMRESULT(::waveOutSetVolume(reinterpret_cast<::HWAVEOUT>(host_id), volume));
}

HMMIO mmioOpen(LPSTR name, void *info, DWORD flags) {
    return new_handle16(::mmioOpenA(name, static_cast<::LPMMIOINFO>(info), flags),
                        [](::HMMIO f) { ::mmioClose(f, 0); });
}

MMRESULT mmioClose(HMMIO file, UINT flags) {
    const ::MMRESULT r = ::mmioClose(host<::HMMIO>(file), flags);
    forget_handle(file);
    return MMRESULT(r);
}

LONG mmioRead(HMMIO file, HPSTR buffer, LONG count) {
    return ::mmioRead(host<::HMMIO>(file), buffer, count);
}

LONG mmioWrite(HMMIO file, const char *data, LONG count) {
    return ::mmioWrite(host<::HMMIO>(file), data, count);
}

LONG mmioSeek(HMMIO file, LONG offset, INT origin) {
    return ::mmioSeek(host<::HMMIO>(file), offset, origin);
}

} // namespace win16
