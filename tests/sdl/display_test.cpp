// display_test.cpp -- the display palette in the texture's pixel formats
#include <gtest/gtest.h>

#include "kernel/sdl/sdl.h"

namespace {

// The 8-bit-per-channel formats the texture takes from the window; each must give back exactly
// the display colours.
TEST(SdlPalette, ConvertsToEvery8BitChannelFormat) {
    // These 32-bit layouts differ in channel order and in whether the fourth byte is alpha or
    // unused, so a conversion with fixed shifts cannot pass them all.
    const uint32_t formats[] = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888,
                                SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_BGR888,
                                SDL_PIXELFORMAT_RGBA8888, SDL_PIXELFORMAT_BGRA8888,
                                SDL_PIXELFORMAT_RGBX8888, SDL_PIXELFORMAT_BGRX8888};
    uint8_t display[256 * 3];
    // Entry n gets 22n, 22n+7 and 22n+14, modulo 256; entry 1 is 22, 29, 36. The three channels of
    // an entry always differ, so a swap shows up.
    for (int32_t i = 0; i < 256 * 3; i++) display[i] = uint8_t(i * 7 + i / 3);
    for (uint32_t f : formats) {
        SDL_PixelFormat *format = SDL_AllocFormat(f);
        ASSERT_NE(format, nullptr) << SDL_GetPixelFormatName(f);
        uint32_t pixels[256];
        sdl_palette_to_pixels(display, format, pixels);
        for (int32_t i = 0; i < 256; i++) {
            uint8_t r, g, b;
            // SDL unpacks by the format's own masks, an independent check of the packing. Alpha is
            // not read back here.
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
    // Three different bytes make the position of each channel visible in the packed value.
    display[3] = 0x12, display[4] = 0x34, display[5] = 0x56; // entry 1
    const struct {
        uint32_t format;
        // Alpha formats expect 0xFF, fully opaque, while RGB888 expects its unused top byte to be
        // 0.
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

} // namespace
