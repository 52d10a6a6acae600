// fuzz_gif.cpp -- libFuzzer target: gif_load on arbitrary bytes
#include <cstring>

#include "fuzz/fuzz_input.h"
#include "image/image.h"

// Pictures above 16 megapixels are legal but make every input cost a large block; the
// size checks themselves are covered by the unit tests. The descriptor is found the way the
// decoder finds it.
static bool too_large(const uint8_t *data, size_t size) {
    if (size < 13 || std::memcmp(data, "GIF87a", 6) != 0) return false;
    size_t pos = 13;
    if (data[10] & 0x80) pos += 3u << ((data[10] & 7) + 1);
    for (size_t end = pos + 100; pos < end && pos < size; pos++) {
        if (data[pos] != ',') continue;
        if (pos + 9 > size) return false;
        uint32_t w = data[pos + 5] | data[pos + 6] << 8, h = data[pos + 7] | data[pos + 8] << 8;
        return uint64_t(w) * h > (1u << 24);
    }
    return false;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (too_large(data, size) || !fuzz_write_input(data, size)) return 0;
    uint8_t palette[768];
    int32_t width = 0, height = 0;
    uint8_t *pixels = gif_load(fuzz_input_path(), palette, &width, &height, 0);
    if (pixels) {
        // Touch every pixel: the block must be width * height bytes, all written.
        uint32_t sum = 0;
        for (int64_t i = 0; i < int64_t(width) * height; i++) sum += pixels[i];
        if (sum == 0xFFFFFFFFu) std::puts("");
        mem_free(&pixels);
    }
    return 0;
}
