// files.cpp -- the layer's file calls on a POSIX host: stdio streams in binary mode
//
// Paths arrive already converted, with "/" between directories.
#include <cstdint>
#include <cstdio>
#include <sys/stat.h>

#include "kernel/layer.h"

const char layer_path_separator = '/';

LayerFile layer_file_open(const char *native_path, int mode) {
    std::FILE *f = std::fopen(native_path, mode == LAYER_CREATE ? "wb" : "rb");
    if (f == nullptr) return 0;
    // A directory opens as a stream here but is no file to read.
    struct stat st;
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(f);
        return 0;
    }
    return reinterpret_cast<LayerFile>(f);
}

static std::FILE *stream(LayerFile f) {
    return reinterpret_cast<std::FILE *>(f);
}

int32_t layer_file_seek(LayerFile f, int32_t offset, int origin) {
    if (std::fseek(stream(f), long(offset), origin == 2 ? SEEK_END : SEEK_SET) != 0) return -1;
    const long position = std::ftell(stream(f));
    // Positions beyond 32 bits cannot be reported.
    if (position < 0 || position > long(INT32_MAX)) return -1;
    return int32_t(position);
}

int32_t layer_file_read(LayerFile f, void *buffer, int32_t count) {
    if (count <= 0) return 0;
    return int32_t(std::fread(buffer, 1, size_t(count), stream(f)));
}

int32_t layer_file_write(LayerFile f, const void *data, int32_t count) {
    if (count <= 0) return 0;
    return int32_t(std::fwrite(data, 1, size_t(count), stream(f)));
}

void layer_file_close(LayerFile f) {
    std::fclose(stream(f));
}
