// files.cpp -- files by name and by slot over the layer's file calls
//
// Every operation converts its path first; a path that does not fit the conversion buffer
// fails exactly like a file that cannot be opened.
#include "kernel/kernel.h"
#include "kernel/layer.h"

nint path_to_native(const char *path, char *out) {
    out[0] = 0;
    if (path == nullptr) return 0;
    for (nint i = 0; i < PATH_BUFFER; i++) {
        const char c = path[i];
        if (c == 0) {
            out[i] = 0;
            return 1;
        }
        out[i] = (c == '/' || c == '\\') ? layer_path_separator : c;
    }
    // PATH_BUFFER characters and no end yet: the terminator would not fit.
    out[0] = 0;
    return 0;
}

static LayerFile open_path(const char *path, int mode) {
    char native[PATH_BUFFER];
    if (!path_to_native(path, native)) return 0;
    return layer_file_open(native, mode);
}

// The size of a file, or -1 when it cannot be opened.
static int32_t open_size(const char *path) {
    const LayerFile f = open_path(path, LAYER_READ);
    if (f == 0) return -1;
    const int32_t size = layer_file_seek(f, 0, 2);
    layer_file_close(f);
    return size;
}

nint file_exists(const char *path) {
    const LayerFile f = open_path(path, LAYER_READ);
    if (f == 0) return 0;
    layer_file_close(f);
    return 1;
}

int32_t file_size(const char *path) {
    const int32_t size = open_size(path);
    return size < 0 ? 0 : size;
}

nint file_read_at(const char *path, void *buffer, int32_t offset, int32_t count) {
    const LayerFile f = open_path(path, LAYER_READ);
    if (f == 0) return -1;
    // A refused seek (a negative offset) must not read from wherever the file stands.
    if (layer_file_seek(f, offset, 0) < 0) {
        layer_file_close(f);
        return -1;
    }
    const int32_t got = layer_file_read(f, buffer, count);
    layer_file_close(f);
    return got == count ? 0 : -1;
}

nint file_write(const char *path, const void *data, int32_t count) {
    const LayerFile f = open_path(path, LAYER_CREATE);
    if (f == 0) return -1;
    const int32_t put = layer_file_write(f, data, count);
    layer_file_close(f);
    return put == count ? 0 : -1;
}

// Reads the whole file, replaces the range in memory and writes it all back. The range must
// lie inside the file: the file never grows. The copy may exceed 64 KB, so the range's place in
// it is a HugePtr offset.
nint file_write_at(const char *path, const void *data, int32_t offset, int32_t count) {
    const int32_t size = open_size(path);
    if (size < 0) return -1;
    // offset + count <= size, written so that nothing can overflow (size and count >= 0).
    if (offset < 0 || count < 0 || offset > size - count) return -1;
    uint8_t *buffer = static_cast<uint8_t *>(mem_alloc(size));
    if (buffer == nullptr) return -1;
    const HugePtr copy = huge_map(buffer, uint32_t(size));
    nint result = -1;
    if (copy != nullptr && file_read_at(path, buffer, 0, size) == 0) {
        mem_copy(data, host_address(copy + offset), count);
        result = file_write(path, buffer, size);
    }
    huge_unmap(copy);
    mem_free(&buffer);
    return result;
}

// Slots 1..FILE_SLOTS; entry 0 is never used.
static LayerFile slot_file[FILE_SLOTS + 1];
static nint slot_in_use[FILE_SLOTS + 1];

static bool slot_open(nint slot) {
    return slot >= 1 && slot <= FILE_SLOTS && slot_in_use[slot];
}

// Slots are handed out from the highest number down.
nint free_file_slot() {
    for (nint slot = FILE_SLOTS; slot >= 1; slot--) {
        if (!slot_in_use[slot]) return slot;
    }
    return 0;
}

static nint open_slot(const char *path, int mode) {
    const nint slot = free_file_slot();
    if (slot == 0) return 0;
    const LayerFile f = open_path(path, mode);
    if (f == 0) return 0;
    slot_file[slot] = f;
    slot_in_use[slot] = 1;
    return slot;
}

nint file_create(const char *path) {
    return open_slot(path, LAYER_CREATE);
}

nint file_open(const char *path) {
    return open_slot(path, LAYER_READ);
}

nint file_put(nint slot, const void *data, int32_t count) {
    if (!slot_open(slot)) return -1;
    return layer_file_write(slot_file[slot], data, count) == count ? 0 : -1;
}

nint file_get(nint slot, void *buffer, int32_t count) {
    if (!slot_open(slot)) return -1;
    return layer_file_read(slot_file[slot], buffer, count) == count ? 0 : -1;
}

nint file_close(nint slot) {
    if (slot_open(slot)) {
        layer_file_close(slot_file[slot]);
        slot_file[slot] = 0;
        slot_in_use[slot] = 0;
    }
    return 0;
}
