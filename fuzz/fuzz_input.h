// fuzz_input.h -- hands one fuzz input to a loader through a file, as the loaders read files
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

// The input's file: one per fuzzing process, in memory-backed storage when there is some.
inline const char *fuzz_input_path() {
    static std::string path = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                              "/mazewalk-fuzz-" + std::to_string(getpid());
    return path.c_str();
}

inline bool fuzz_write_input(const uint8_t *data, size_t size) {
    FILE *f = std::fopen(fuzz_input_path(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}
