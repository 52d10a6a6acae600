// large_blocks_test.cpp -- blocks larger than one segment: the GIF decoder's buffers, the raw
// loader, halving a picture and file_write_at's copy, all compared byte for byte with what a
// flat address space gives
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/support/gif_fixture.h"

namespace {

// Free selectors: every mapping a call makes must be let go by the time it returns.
int free_selectors() {
    int n = 0;
    for (uint32_t s = 1; s < SEGMENT_COUNT; s++) n += segment_base[s] == nullptr;
    return n;
}

// 300 x 300 pixels (90000 bytes, so the block spans two segments): long runs and repeated rows,
// which the decoder copies as long strings from earlier in the block, between rows of noise
// whose strings are short; the copies that cross the 65536-byte mark come from both.
Bytes picture_300() {
    Bytes p(300 * 300);
    Lcg random{12345};
    for (int y = 0; y < 300; y++)
        for (int x = 0; x < 300; x++)
            p[size_t(y) * 300 + size_t(x)] =
                y % 3 == 2 ? uint8_t(random.next() & 255) : uint8_t((x / 7 + y / 5) & 255);
    return p;
}

TEST(LargeBlocks, GifOverTwoSegmentsDecodesAsInAFlatSpace) {
    const Bytes pixels = picture_300();
    for (const bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "in order");
        const int before = free_selectors();
        const Decoded d = decode_bytes(make_gif(300, 300, 256, pixels, 8, interlaced));
        ASSERT_TRUE(d.ok) << d.message;
        EXPECT_EQ(d.width, 300);
        EXPECT_EQ(d.height, 300);
        EXPECT_TRUE(d.pixels == pixels);
        EXPECT_EQ(free_selectors(), before);
    }
}

TEST(LargeBlocks, RawPictureOverTwoSegments) {
    const Bytes pixels = picture_300();
    Bytes file{0x01, 0x2C, 0x01, 0x2C}; // 300 x 300, big-endian
    for (int k = 0; k < 768; k++) file.push_back(uint8_t(k * 5));
    file.insert(file.end(), pixels.begin(), pixels.end());
    TempFile temp(file, ".mur");
    uint8_t palette[768];
    picture_extent w = 0, h = 0;
    uint8_t *block = raw_load(temp.path.c_str(), palette, &w, &h);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 300);
    EXPECT_TRUE(Bytes(block, block + pixels.size()) == pixels);
    EXPECT_TRUE(Bytes(palette, palette + 768) == Bytes(file.begin() + 4, file.begin() + 772));
    mem_free(&block);
}

TEST(LargeBlocks, HalvingReadsRowsBeyondTheFirstSegment) {
    // 700 x 500: the bottom 400 rows start at byte 70000, past the first segment.
    const int32_t w = 700, h = 500;
    picture_pixels = static_cast<uint8_t *>(mem_alloc(w * h));
    ASSERT_NE(picture_pixels, nullptr);
    for (int32_t i = 0; i < w * h; i++) picture_pixels[i] = uint8_t(i % 251);
    picture_width = w;
    picture_height = h;
    picture_size = w * h;
    const int before = free_selectors();
    ASSERT_EQ(halve_image(), 200);
    ASSERT_EQ(picture_width, 320);
    Bytes expected;
    for (int32_t y = 0; y < 200; y++)
        for (int32_t x = 0; x < 320; x++) expected.push_back(uint8_t(((100 + 2 * y) * w + 2 * x) % 251));
    EXPECT_TRUE(Bytes(picture_pixels, picture_pixels + 320 * 200) == expected);
    EXPECT_EQ(free_selectors(), before);
    picture_free();
    picture_width = picture_height = 0;
    picture_size = 0;
}

TEST(LargeBlocks, FileWriteAtAcrossSegments) {
    // 200000 bytes; 70000 new ones from offset 65530, so the range starts just below the first
    // segment's end and reaches into the third.
    Bytes file(200000);
    for (size_t i = 0; i < file.size(); i++) file[i] = uint8_t(i * 13 + (i >> 9));
    Bytes data(70000);
    for (size_t i = 0; i < data.size(); i++) data[i] = uint8_t(255 - i % 241);
    TempFile temp(file, ".bin");
    const int before = free_selectors();
    ASSERT_EQ(file_write_at(temp.path.c_str(), data.data(), 65530, int32_t(data.size())), 0);
    EXPECT_EQ(free_selectors(), before);
    Bytes expected = file;
    std::copy(data.begin(), data.end(), expected.begin() + 65530);
    std::ifstream in(temp.path, std::ios::binary);
    const Bytes written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(written == expected);
}

} // namespace
