// fuzz_gif.cpp -- libFuzzer target: gif_load on arbitrary bytes
//
// Besides the sanitizers' checks, every input is decoded a second time with the image's
// interlace bit flipped. Interlaced images always go through the table walk, progressive ones
// mostly through the copying path, so the two decodes must agree: same verdict and, rows put
// back in order, the same pixels.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "image/image.h"

// Offset of the image descriptor's flag byte, found the way the decoder finds it; 0 if none.
static size_t image_flags_offset(const uint8_t *data, size_t size) {
    if (size < 13 || std::memcmp(data, "GIF87a", 6) != 0) return 0;
    size_t pos = 13;
    if (data[10] & 0x80) pos += 3u << ((data[10] & 7) + 1);
    for (size_t end = pos + 100; pos < end && pos < size; pos++)
        if (data[pos] == ',') return pos + 9 < size ? pos + 9 : 0;
    return 0;
}

struct Result {
    uint8_t *pixels;
    int32_t width, height;
    const char *message;
};

static Result decode(const uint8_t *data, size_t size) {
    Result r{nullptr, -1, -1, ""};
    if (!fuzz_write_input(data, size)) std::abort();
    uint8_t palette[768];
    r.pixels = gif_load(fuzz_input_path(), palette, &r.width, &r.height, 0);
    r.message = gif_message;
    return r;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    size_t flags = image_flags_offset(data, size);
    // Pictures above one megapixel are legal but make every input cost a large block; the
    // size checks themselves are covered by the unit tests.
    if (flags) {
        uint32_t w = data[flags - 4] | data[flags - 3] << 8,
                 h = data[flags - 2] | data[flags - 1] << 8;
        if (uint64_t(w) * h > (1u << 20)) return 0;
    }
    Result a = decode(data, size);
    if (a.pixels) {
        // Touch every pixel: the block must be width * height bytes.
        volatile uint8_t sink = 0;
        for (int64_t i = 0; i < int64_t(a.width) * a.height; i++) sink = sink ^ a.pixels[i];
    }
    if (flags) {
        std::vector<uint8_t> twin(data, data + size);
        twin[flags] ^= 0x40;
        Result b = decode(twin.data(), twin.size());
        bool a_interlaced = (data[flags] & 0x40) != 0;
        Result &progressive = a_interlaced ? b : a, &interlaced = a_interlaced ? a : b;
        if ((a.pixels == nullptr) != (b.pixels == nullptr)) std::abort();
        if (!a.pixels && std::strcmp(a.message, b.message) != 0) std::abort();
        if (a.pixels) {
            // Row r of the progressive decode is the r-th row to arrive in the interlaced one.
            static const int32_t start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
            const size_t w = size_t(a.width);
            size_t arrival = 0;
            for (int pass = 0; pass < 4; pass++)
                for (int32_t row = start[pass]; row < a.height; row += step[pass], arrival++)
                    if (std::memcmp(progressive.pixels + arrival * w,
                                    interlaced.pixels + size_t(row) * w, w) != 0)
                        std::abort();
        }
        mem_free(&b.pixels);
    }
    mem_free(&a.pixels);
    return 0;
}
