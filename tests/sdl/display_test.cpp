// display_test.cpp -- the display palette and the conversion of a page to window pixels
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kernel/layer.h"
#include "kernel/page_memory.h"
#include "kernel/sdl/sdl.h"

namespace {

void expect_display(int32_t i, uint8_t r, uint8_t g, uint8_t b) {
    EXPECT_EQ(sdl_display[i * 3], r) << "entry " << i;
    EXPECT_EQ(sdl_display[i * 3 + 1], g) << "entry " << i;
    EXPECT_EQ(sdl_display[i * 3 + 2], b) << "entry " << i;
}

TEST(SdlPalette, StartsBlackWithWhiteAtTheTop) {
    std::memset(sdl_display, 77, sizeof sdl_display);
    sdl_display_reset();
    expect_display(0, 0, 0, 0);
    for (int32_t i = 1; i < 255; i++) expect_display(i, 0, 0, 0);
    expect_display(255, 255, 255, 255);
}

TEST(SdlPalette, SentEntriesShowTheHighByteOfEachComponent) {
    sdl_display_reset();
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

// The 8-bit-per-channel formats the texture takes from the window; each must give back exactly
// the display colours.
TEST(SdlPalette, ConvertsToEvery8BitChannelFormat) {
    const uint32_t formats[] = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888,
                                SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_BGR888,
                                SDL_PIXELFORMAT_RGBA8888, SDL_PIXELFORMAT_BGRA8888,
                                SDL_PIXELFORMAT_RGBX8888, SDL_PIXELFORMAT_BGRX8888};
    uint8_t display[256 * 3];
    for (int32_t i = 0; i < 256 * 3; i++) display[i] = uint8_t(i * 7 + i / 3);
    for (uint32_t f : formats) {
        SDL_PixelFormat *format = SDL_AllocFormat(f);
        ASSERT_NE(format, nullptr) << SDL_GetPixelFormatName(f);
        uint32_t pixels[256];
        sdl_palette_to_pixels(display, format, pixels);
        for (int32_t i = 0; i < 256; i++) {
            uint8_t r, g, b;
            SDL_GetRGB(pixels[i], format, &r, &g, &b);
            EXPECT_EQ(r, display[i * 3]) << SDL_GetPixelFormatName(f) << " entry " << i;
            EXPECT_EQ(g, display[i * 3 + 1]) << SDL_GetPixelFormatName(f) << " entry " << i;
            EXPECT_EQ(b, display[i * 3 + 2]) << SDL_GetPixelFormatName(f) << " entry " << i;
        }
        SDL_FreeFormat(format);
    }
}

TEST(SdlPalette, PackedValuesOfTheCommonFormats) {
    uint8_t display[256 * 3] = {};
    display[3] = 0x12, display[4] = 0x34, display[5] = 0x56; // entry 1
    const struct {
        uint32_t format;
        uint32_t packed;
    } cases[] = {
        {SDL_PIXELFORMAT_ARGB8888, 0xFF123456},
        {SDL_PIXELFORMAT_RGB888, 0x00123456},
        {SDL_PIXELFORMAT_ABGR8888, 0xFF563412},
        {SDL_PIXELFORMAT_RGBA8888, 0x123456FF},
    };
    for (const auto &c : cases) {
        SDL_PixelFormat *format = SDL_AllocFormat(c.format);
        uint32_t pixels[256];
        sdl_palette_to_pixels(display, format, pixels);
        EXPECT_EQ(pixels[1], c.packed) << SDL_GetPixelFormatName(c.format);
        SDL_FreeFormat(format);
    }
}

// Each pixel gets an index that tells its position, so a misplaced row or column shows.
uint8_t index_at(int32_t x, int32_t y) {
    return uint8_t(x * 3 + y * 11);
}

void check_page_conversion(int32_t order) {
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
    sdl_page_to_pixels(page.data(), order, lookup, pixels.data(), pitch_words * 4);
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
}

TEST(SdlPaint, PageToPixelsTopDown) {
    check_page_conversion(-1);
}
TEST(SdlPaint, PageToPixelsBottomUp) {
    check_page_conversion(+1);
}

} // namespace
