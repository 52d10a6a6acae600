// photo.h -- photos made into pictures the walk loads: read by stb_image, fitted by its
// resampler, reduced to the walk's palette by libimagequant (the converter's and the page's code)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A picture the walk loads: width x height palette indices (row-major, top row first) and a
// 768-byte palette of 8-bit red, green, blue.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> palette;
};

// A failure the user should read: "name: reason", without the program's name.
struct Failure {
    std::string message;
};

// The most pixels a photo may declare unless the user allows more: each costs 4 bytes as
// decoded and more while it is fitted and quantized.
constexpr int64_t PHOTO_MAX_PIXELS = int64_t(1) << 27;
// The most bytes the reader may hold to decode a photo unless the user allows more: 256 MiB, an
// 8192 x 8192 picture of 8-bit samples at 4 bytes a pixel (a 4096 x 4096 one of floats). A tiny
// compressed file can declare any size within the pixel limit, and its decoding (with the copy
// made of it, twice these bytes at the peak) must not cost the machine its memory.
constexpr int64_t PHOTO_MAX_BYTES = int64_t(1) << 28;
// The side the page fits photos into.
constexpr int PHOTO_FIT_SIDE = 1024;

// The palette entries a photo never uses: 0 black, 255 white, and 200, which fills the mouse
// cursor, a light grey of its own so that the pointer shows over any wall.
constexpr unsigned PHOTO_CURSOR_FILL = 200;
constexpr uint8_t PHOTO_CURSOR_GREY = 224;

// The whole file at `path` (named `name` in messages); a folder is refused here. Throws Failure.
std::vector<uint8_t> photo_read_file(const std::string &path, const std::string &name);

// Refuses a picture the header declares w x h (Failure): one with no pixels or with more than
// max_pixels.
void photo_check_extent(const std::string &name, int64_t w, int64_t h, int64_t max_pixels);

// The bytes a pixel of this file takes while the reader decodes it: 16 for HDR (four floats),
// 8 for 16-bit samples (PNG, PSD, PGM/PPM), 4 for the rest.
int64_t photo_pixel_bytes(const std::vector<uint8_t> &file);
// Refuses (Failure) a w x h picture whose decoding at `pixel_bytes` a pixel needs more than
// max_bytes.
void photo_check_bytes(const std::string &name, int64_t w, int64_t h, int64_t pixel_bytes,
                       int64_t max_bytes);

// Decodes a PNG, JPEG, BMP, TGA, GIF89a, PSD, HDR, PGM/PPM or Softimage PIC file (its bytes;
// `name` is used in messages) to RGBA. Its header is read first: a picture with no pixels, with
// more than max_pixels pixels, whose decoding would hold more than max_bytes
// (photo_pixel_bytes), of an uncompressed kind (BMP, TGA, PPM/PGM) whose file is shorter than its
// pixels, or a 16-bit PSD compressed with RLE (which the reader decodes wrong) is refused before
// anything is decoded. Throws Failure.
std::vector<uint8_t> photo_decode(const std::string &name, const std::vector<uint8_t> &file,
                                  int64_t max_pixels, int *width, int *height,
                                  int64_t max_bytes = PHOTO_MAX_BYTES);

// Resamples RGBA pixels to new_w x new_h (sRGB-aware). Throws Failure.
std::vector<uint8_t> photo_resize(const std::vector<uint8_t> &rgba, int w, int h, int new_w,
                                  int new_h);

// The size a w x h picture is fitted to within side x side: its own when it fits, else the
// largest with its proportions (each side at least 1).
void photo_fit(int w, int h, int side, int *fit_w, int *fit_h);

// Reduces RGBA pixels to indices 1..254 but PHOTO_CURSOR_FILL, with 0 black, 255 white and
// the cursor's grey in the palette. Transparent parts are shown over black. Throws Failure.
Picture photo_quantize(std::vector<uint8_t> rgba, int w, int h);

// A photo as the page takes it: decoded, fitted within side x side (resampled when larger),
// quantized. Throws Failure.
Picture photo_for_walk(const std::string &name, const std::vector<uint8_t> &file,
                       int64_t max_pixels, int side);

// The raw picture file of a picture: big-endian 16-bit width and height, the palette, the
// indices.
std::vector<uint8_t> picture_raw_bytes(const Picture &p);
