// files.cpp -- the layer's file calls on a POSIX host: file descriptors, no library buffer
//
// Paths arrive already converted, with "/" between directories. Writes go straight to the
// descriptor, so a write that returns its whole count has reached the file: a full disk or a
// file-size limit shows in the count, not later at a flush nobody checks.
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "kernel/layer.h"
#include "kernel/posix/lookup.h"

const char layer_path_separator = '/';

// The one name placed elsewhere (file_place), and where it lies.
static std::string placed_name, placed_path;

void file_place(const std::string &name, const std::string &path) {
    placed_name = name;
    placed_path = path;
}

bool same_file(const std::string &a, const std::string &b) {
    std::string path[2] = {a, b};
    struct stat st[2];
    bool exists[2];
    for (int i = 0; i < 2; i++) exists[i] = stat(path[i].c_str(), &st[i]) == 0;
    if (exists[0] && exists[1]) return st[0].st_dev == st[1].st_dev && st[0].st_ino == st[1].st_ino;
    // One of them is still to be made: where it would be made. (The error-code forms throw
    // nothing; a path they cannot resolve is compared as it stands.)
    std::error_code error;
    std::filesystem::path resolved[2];
    for (int i = 0; i < 2; i++) {
        resolved[i] =
            std::filesystem::weakly_canonical(std::filesystem::absolute(path[i], error), error);
        if (error) resolved[i] = std::filesystem::absolute(path[i], error).lexically_normal();
    }
    return resolved[0] == resolved[1];
}

LayerFile layer_file_open(const char *native_path, int mode) {
    // Opened without blocking, so that a FIFO (whose open would wait for the other end) or a
    // device is found out by its type before anything waits on it. A FIFO without a reader
    // refuses a non-blocking open for writing at once, which fails the same way.
    const int flags = mode == LAYER_CREATE ? O_WRONLY | O_CREAT | O_TRUNC : O_RDONLY;
    if (!placed_name.empty() && placed_name == native_path) native_path = placed_path.c_str();
    const int fd = open(native_path, flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return 0;
    // Only a regular file is a file here: not a folder, a FIFO or a device.
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(fd);
        return 0;
    }
    // Descriptor + 1, so that descriptor 0 is not mistaken for no file.
    return LayerFile(fd) + 1;
}

static int descriptor(LayerFile f) {
    return int(f - 1);
}

int32_t layer_file_seek(LayerFile f, int32_t offset, int origin) {
    const off_t position = lseek(descriptor(f), off_t(offset), origin == 2 ? SEEK_END : SEEK_SET);
    // Positions beyond 32 bits cannot be reported.
    if (position < 0 || position > off_t(INT32_MAX)) return -1;
    return int32_t(position);
}

int32_t layer_file_read(LayerFile f, void *buffer, int32_t count) {
    int32_t done = 0;
    while (done < count) {
        const ssize_t n =
            read(descriptor(f), static_cast<char *>(buffer) + done, size_t(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break; // the end of the file or an error: the count says how far it got
        done += int32_t(n);
    }
    return done;
}

int32_t layer_file_write(LayerFile f, const void *data, int32_t count) {
    int32_t done = 0;
    while (done < count) {
        const ssize_t n =
            write(descriptor(f), static_cast<const char *>(data) + done, size_t(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break; // a full disk or a size limit: what got there is what counts
        done += int32_t(n);
    }
    return done;
}

void layer_file_close(LayerFile f) {
    close(descriptor(f));
}
