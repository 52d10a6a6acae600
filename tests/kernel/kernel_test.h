// kernel_test.h -- shared helpers of the kernel tests: a started kernel over the headless layer
// in either row order, and pixel access that does not go through the kernel's own addressing.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "kernel/headless/headless.h"
#include "kernel/kernel.h"
#include "kernel/page_memory.h"
#include "tests/support/kernel_fixture.h"

typedef std::vector<std::pair<int, int>> PixelList;

// Byte of screen pixel (x, y) in a page stored in the given row order.
inline size_t page_byte(int32_t order, int x, int y) {
    const int row = order == -1 ? y : SCREEN_H - 1 - y;
    return size_t(row) * SCREEN_W + size_t(x);
}

// Opens the headless layer in the row order of the test parameter and starts the kernel.
class KernelTest : public ::testing::TestWithParam<int32_t> {
protected:
    void SetUp() override { start(1); }

    void start(int32_t palettized_display) {
        ASSERT_EQ(start_kernel(GetParam(), 1, palettized_display), 1);
    }

    uint8_t &pixel(int x, int y) { return draw_page[page_byte(GetParam(), x, y)]; }
    uint8_t &shown(int x, int y) { return show_page[page_byte(GetParam(), x, y)]; }

    // Every pixel of the draw page that is not `background`, in screen order (row by row).
    PixelList pixels_not(uint8_t background) {
        PixelList out;
        for (int y = 0; y < SCREEN_H; y++)
            for (int x = 0; x < SCREEN_W; x++)
                if (pixel(x, y) != background) out.emplace_back(x, y);
        return out;
    }

    // The draw page in screen order, top row first.
    std::vector<uint8_t> screen() {
        std::vector<uint8_t> out(size_t(SCREEN_W) * SCREEN_H);
        for (int y = 0; y < SCREEN_H; y++)
            for (int x = 0; x < SCREEN_W; x++) out[size_t(y) * SCREEN_W + x] = pixel(x, y);
        return out;
    }

    // Fills the draw page with a pattern that differs from pixel to pixel and avoids 0 and 255.
    void fill_pattern() {
        for (int y = 0; y < SCREEN_H; y++)
            for (int x = 0; x < SCREEN_W; x++) pixel(x, y) = uint8_t(1 + (x * 7 + y * 13) % 250);
    }
};

// Sorts a pixel list into screen order so that it compares with pixels_not().
inline PixelList screen_order(PixelList p) {
    std::sort(p.begin(), p.end(), [](const auto &a, const auto &b) {
        return a.second != b.second ? a.second < b.second : a.first < b.first;
    });
    p.erase(std::unique(p.begin(), p.end()), p.end());
    return p;
}

// The '#' cells of a small picture whose top-left cell is screen pixel (x0, y0).
inline PixelList picture(int x0, int y0, const std::vector<std::string> &rows) {
    PixelList out;
    for (size_t r = 0; r < rows.size(); r++)
        for (size_t c = 0; c < rows[r].size(); c++)
            if (rows[r][c] == '#') out.emplace_back(x0 + int(c), y0 + int(r));
    return screen_order(out);
}

#define KERNEL_ROW_ORDERS(suite)                                                                   \
    INSTANTIATE_TEST_SUITE_P(RowOrder, suite, ::testing::Values(-1, 1),                            \
                             [](const ::testing::TestParamInfo<int32_t> &info) {                   \
                                 return std::string(info.param == -1 ? "TopDown" : "BottomUp");    \
                             })
