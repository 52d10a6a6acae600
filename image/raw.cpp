// raw.cpp -- the raw picture format: big-endian width and height, a 768-byte palette, pixels
#include "image/image.h"

// One byte of the file at offset; a byte the file does not hold reads as 0.
static int32_t read_byte(const char *path, int32_t offset) {
    uint8_t byte = 0;
    file_read_at(path, &byte, offset, 1);
    return byte;
}

uint8_t *raw_load(const char *path, uint8_t *palette, picture_extent *width,
                  picture_extent *height) {
    constexpr int32_t HEADER_BYTES = 4 + 768;
    int32_t file_bytes = file_size(path);
    if (file_bytes < 4) return nullptr;
    int32_t w = read_byte(path, 0) * 256 + read_byte(path, 1);
    int32_t h = read_byte(path, 2) * 256 + read_byte(path, 3);
    // Two bytes each: 0..65535, which picture_extent holds in every configuration.
    *width = picture_extent(w);
    *height = picture_extent(h);
    // Up to 65535^2 pixels: counted in 64 bits. A block mem_alloc cannot express fails like
    // one it cannot find; a file too short for its pixels fails before anything is read.
    int64_t pixel_count = int64_t(w) * h;
    if (pixel_count > INT32_MAX || file_bytes < HEADER_BYTES + pixel_count) return nullptr;
    file_read_at(path, palette, 4, 768);
    uint8_t *block = static_cast<uint8_t *>(mem_alloc(int32_t(pixel_count)));
    if (!block) return nullptr;
    // The file can still change under us: a block that was not read whole is not handed out.
    if (file_read_at(path, block, HEADER_BYTES, int32_t(pixel_count)) != 0) {
        mem_free(&block);
        return nullptr;
    }
    return block;
}
