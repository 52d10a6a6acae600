// fuzz_raw.cpp -- libFuzzer target: raw_load on arbitrary bytes
#include "fuzz/fuzz_input.h"
#include "image/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (!fuzz_write_input(data, size)) return 0;
    uint8_t palette[768];
    int32_t width = 0, height = 0;
    uint8_t *pixels = raw_load(fuzz_input_path(), palette, &width, &height);
    if (pixels) {
        uint32_t sum = 0;
        // Reads all width * height pixels, so a block shorter than that trips the sanitizer; the
        // product is 64-bit to avoid overflow.
        for (int64_t i = 0; i < int64_t(width) * height; i++) sum += pixels[i];
        // Using the sum keeps the compiler from dropping the reads above.
        if (sum == 0xFFFFFFFFu) std::puts("");
        mem_free(&pixels);
    }
    return 0;
}
