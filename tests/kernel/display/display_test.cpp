// display_test.cpp -- the display palette of the layers that paint memory pages themselves, and
// the page's conversion to pixels
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kernel/display/display.h"
#include "kernel/layer.h"
#include "kernel/page_memory.h"

namespace {

void expect_display(int32_t i, uint8_t r, uint8_t g, uint8_t b) {
    EXPECT_EQ(display_palette[i * 3], r) << "entry " << i;
    EXPECT_EQ(display_palette[i * 3 + 1], g) << "entry " << i;
    EXPECT_EQ(display_palette[i * 3 + 2], b) << "entry " << i;
}

TEST(DisplayPalette, StartsBlackWithWhiteAtTheTop) {
    std::memset(display_palette, 77, sizeof display_palette);
    display_reset();
    expect_display(0, 0, 0, 0);
    for (int32_t i = 1; i < 255; i++) expect_display(i, 0, 0, 0);
    expect_display(255, 255, 255, 255);
}

TEST(DisplayPalette, SentEntriesShowTheHighByteOfEachComponent) {
    display_reset();
    for (int32_t i = 0; i < 256; i++) {
        palette_shadow[i * 3] = 0x0100 * i + 0xFF; // the low byte never shows
        palette_shadow[i * 3 + 1] = 65535 - 0x0100 * i;
        palette_shadow[i * 3 + 2] = 0x8000;
    }
    layer_send_palette(5, 3);
    expect_display(4, 0, 0, 0);
    for (int32_t i = 5; i < 8; i++) expect_display(i, uint8_t(i), uint8_t(255 - i), 0x80);
    expect_display(8, 0, 0, 0);

    // Entries 0 and 255 keep black and white even when a range covers them.
    layer_send_palette(0, 256);
    expect_display(0, 0, 0, 0);
    expect_display(1, 1, 254, 0x80);
    expect_display(254, 254, 1, 0x80);
    expect_display(255, 255, 255, 255);
}

// Each pixel gets an index that tells its position, so a misplaced row or column shows.
uint8_t index_at(int32_t x, int32_t y) {
    return uint8_t(x * 3 + y * 11);
}

void check_page_conversion(int32_t order) {
    const int32_t kept = row_order;
    row_order = order;
    std::vector<uint8_t> page(PAGE_BYTES);
    for (int32_t y = 0; y < SCREEN_H; y++)
        for (int32_t x = 0; x < SCREEN_W; x++) page[row_offset(y) + x] = index_at(x, y);
    uint32_t lookup[256];
    for (uint32_t i = 0; i < 256; i++) lookup[i] = 0xA0000000u | i << 8 | (255 - i);

    // A pitch wider than the row, as a locked texture may have: the padding stays untouched.
    const int32_t pitch_words = SCREEN_W + 5;
    const uint32_t untouched = 0x5A5A5A5A;
    std::vector<uint32_t> pixels(size_t(pitch_words) * SCREEN_H, untouched);
    display_page_to_pixels(page.data(), order, lookup, pixels.data(), pitch_words * 4);
    int32_t wrong = 0;
    for (int32_t y = 0; y < SCREEN_H; y++) {
        for (int32_t x = 0; x < SCREEN_W; x++)
            wrong += pixels[size_t(y) * pitch_words + x] != lookup[index_at(x, y)];
        for (int32_t x = SCREEN_W; x < pitch_words; x++)
            wrong += pixels[size_t(y) * pitch_words + x] != untouched;
    }
    EXPECT_EQ(wrong, 0) << "row order " << order;
    // The corners, named, so that a failure says which way the rows went.
    EXPECT_EQ(pixels[0], lookup[index_at(0, 0)]);
    EXPECT_EQ(pixels[size_t(SCREEN_H - 1) * pitch_words + SCREEN_W - 1],
              lookup[index_at(SCREEN_W - 1, SCREEN_H - 1)]);
    row_order = kept;
}

TEST(DisplayPalette, PageToPixelsTopDown) {
    check_page_conversion(-1);
}
TEST(DisplayPalette, PageToPixelsBottomUp) {
    check_page_conversion(+1);
}

} // namespace
