// gif_fixture.h -- small GIF87a files made by the tests: header pieces, an LZW encoder, a code
// packer that follows the decoder's code widths, and temporary files
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image/image.h"

typedef std::vector<uint8_t> Bytes;

// Screen descriptor and, when colours > 0, a global table of that many entries (a power of
// two, 2..256) with entry k = (k, 255 - k, k * 7).
Bytes gif_header(int width, int height, int colours, const char *signature = "GIF87a");
// Image separator and descriptor (flags as given), then the minimum code size byte.
Bytes image_descriptor(int width, int height, int flags, int code_size);
// Raster data as sub-blocks of at most 255 bytes and the 0 terminator.
Bytes sub_blocks(const Bytes &data, bool terminator = true);

// Packs codes least significant bit first at the widths the decoder reads them with: c + 1
// bits at the start and after a clear, one more each time the next free code reaches
// 2^width, at most 12; the first code and the one after a clear define nothing.
Bytes pack_codes(const std::vector<int> &codes, int code_size);

struct EncodeOptions {
    bool clear_when_full = true; // a clear code when the table is full, else keep going
    bool end_code = true;        // finish with the end code
};
// A standard LZW encoder: clear, codes, end.
std::vector<int> lzw_codes(const Bytes &pixels, int code_size, EncodeOptions options = {});

// A whole file: header with global table, one image, terminator and trailer.
Bytes make_gif(int width, int height, int colours, const Bytes &pixels, int code_size,
               bool interlaced = false, EncodeOptions options = {});
// The same with the given codes as the raster data.
Bytes make_gif_codes(int width, int height, int colours, const std::vector<int> &codes,
                     int code_size, int image_flags = 0);

// Pixels in interlaced order: the rows of passes 0..3 one after another.
Bytes interlace_rows(const Bytes &pixels, int width, int height);

// A file in the test's temporary directory, removed when the object goes.
struct TempFile {
    explicit TempFile(const Bytes &contents, const std::string &suffix = ".gif");
    ~TempFile();
    TempFile(const TempFile &) = delete;
    TempFile &operator=(const TempFile &) = delete;
    std::string path;
};
Bytes read_file(const std::string &path);

// The sizes' value before a load: a load that stops before the image descriptor leaves it
// (picture_extent(-1) is 65535 where the type is unsigned 16-bit, a size a file may also give).
constexpr picture_extent UNTOUCHED = picture_extent(-1);

// gif_load of a byte string, the result kept as a vector.
struct Decoded {
    bool ok = false;
    Bytes pixels;
    picture_extent width = UNTOUCHED, height = UNTOUCHED;
    uint8_t palette[768];
    std::string message;
};
Decoded decode_bytes(const Bytes &file, nint verbose = 0);

// Deterministic pseudo-random numbers for fixtures.
struct Lcg {
    uint32_t state;
    explicit Lcg(uint32_t seed) : state(seed) {}
    uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
};
