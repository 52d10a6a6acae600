// files.cpp -- the layer's file calls on Windows: file handles, no library buffer
//
// Paths arrive already converted, with "\" between folders. Only a file on a disk is a file
// here: not a folder, a pipe or a device.
#include "kernel/gdi/gdi_calls.h"
#include "kernel/layer.h"

const char layer_path_separator = '\\';

LayerFile layer_file_open(const char *native_path, int mode) {
    const bool create = mode == LAYER_CREATE;
    HANDLE h = gdi::CreateFileA(native_path, create ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ,
                                nullptr, create ? CREATE_ALWAYS : OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 0;
    if (gdi::GetFileType(h) != FILE_TYPE_DISK) {
        gdi::CloseHandle(h);
        return 0;
    }
    return reinterpret_cast<LayerFile>(h);
}

static HANDLE handle(LayerFile f) {
    return reinterpret_cast<HANDLE>(f);
}

int32_t layer_file_seek(LayerFile f, int32_t offset, int origin) {
    LONG high = offset < 0 ? -1 : 0;
    const DWORD low =
        gdi::SetFilePointer(handle(f), LONG(offset), &high, origin == 2 ? FILE_END : FILE_BEGIN);
    if (low == INVALID_SET_FILE_POINTER && gdi::GetLastError() != NO_ERROR) return -1;
    // Positions beyond 31 bits cannot be reported.
    if (high != 0 || low > DWORD(INT32_MAX)) return -1;
    return int32_t(low);
}

int32_t layer_file_read(LayerFile f, void *buffer, int32_t count) {
    if (count <= 0) return 0;
    DWORD done = 0;
    if (!gdi::ReadFile(handle(f), buffer, DWORD(count), &done, nullptr)) return 0;
    return int32_t(done);
}

int32_t layer_file_write(LayerFile f, const void *data, int32_t count) {
    if (count <= 0) return 0;
    DWORD done = 0;
    if (!gdi::WriteFile(handle(f), data, DWORD(count), &done, nullptr)) return 0;
    return int32_t(done);
}

void layer_file_close(LayerFile f) {
    gdi::CloseHandle(handle(f));
}
