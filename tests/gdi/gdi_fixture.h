// gdi_fixture.h -- the GDI page model on a real display: a window of the program's class, its
// pages, and pages read back as RGB
#pragma once

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/gdi/gdi.h"

// One page in screen order, an RGB value per pixel: red in bits 0..7, blue in 16..23.
struct PagePixels {
    std::vector<uint32_t> rgb;
    uint32_t at(int x, int y) const { return rgb[size_t(y) * SCREEN_W + x]; }
    // Pixels that are not black.
    int lit() const;
};

// Reads page_bitmap[index] through GetDIBits (the bitmap is taken out of draw_dc meanwhile).
PagePixels read_page(int index);

constexpr uint32_t BLACK = 0x000000;
constexpr uint32_t WHITE = 0xFFFFFF;

// Opens the window and its pages once for the whole program; every test starts from black
// pages, the default palette, double buffering and colour 15.
class GdiPages : public ::testing::Test {
public:
    static void SetUpTestSuite();

protected:
    void SetUp() override;
};
