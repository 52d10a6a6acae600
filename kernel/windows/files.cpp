// files.cpp -- the layer's file calls over the multimedia system's buffered file I/O
#include "kernel/layer.h"
#include "kernel/windows/windows_backend.h"

const char layer_path_separator = '\\';

LayerFile layer_file_open(const char *native_path, int mode) {
    // The name is only read; the call's prototype asks for a writable buffer.
    char name[PATH_BUFFER];
    int32_t i = 0;
    for (; i < PATH_BUFFER - 1 && native_path[i] != 0; i++) name[i] = native_path[i];
    name[i] = 0;
    const DWORD flags = mode == LAYER_CREATE ? (MMIO_CREATE | MMIO_WRITE) : MMIO_READ;
    HMMIO f = mmioOpenA(name, nullptr, flags);
    return intptr_t(f); // a LayerFile
}

static HMMIO handle(LayerFile f) {
    return HMMIO(f);
}

int32_t layer_file_seek(LayerFile f, int32_t offset, int origin) {
    const LONG position = mmioSeek(handle(f), offset, origin == 2 ? SEEK_END : SEEK_SET);
    return position < 0 ? -1 : int32_t(position);
}

int32_t layer_file_read(LayerFile f, void *buffer, int32_t count) {
    if (count <= 0) return 0;
    const LONG got = mmioRead(handle(f), static_cast<HPSTR>(buffer), count);
    return got < 0 ? 0 : int32_t(got);
}

int32_t layer_file_write(LayerFile f, const void *data, int32_t count) {
    if (count <= 0) return 0;
    const LONG put = mmioWrite(handle(f), static_cast<const char *>(data), count);
    return put < 0 ? 0 : int32_t(put);
}

void layer_file_close(LayerFile f) {
    mmioClose(handle(f), 0);
}
