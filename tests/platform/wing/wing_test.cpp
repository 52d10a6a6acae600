// wing_test.cpp -- the drawing-surface layer: row order, colour tables, the 1:1 and doubling
// copies, in both row orders
#include <gtest/gtest.h>

#include "platform/wing/wing.h"

namespace {

// A 32-bit top-down surface to copy into, read back pixel by pixel.
struct Target {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = nullptr;
    uint32_t *pixels = nullptr;
    int width;
    Target(int w, int h) : width(w) {
        BITMAPINFO info = {};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void *bits = nullptr;
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        SelectObject(dc, bitmap);
        pixels = static_cast<uint32_t *>(bits);
    }
    ~Target() {
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    uint32_t at(int x, int y) const { return pixels[y * width + x] & 0xFFFFFF; }
};

constexpr int W = 8, H = 4;

// The colour given to index i: distinct for every index used below.
RGBQUAD colour_of(int i) {
    return {BYTE(i * 3), BYTE(255 - i), BYTE(i * 7 + 1), 0};
}
uint32_t rgb_of(int i) {
    const RGBQUAD c = colour_of(i);
    return uint32_t(c.rgbRed) << 16 | uint32_t(c.rgbGreen) << 8 | c.rgbBlue;
}

class WinGLayer : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { wing_recommended_order = GetParam(); }
    void TearDown() override { wing_recommended_order = -1; }
};

} // namespace

// The recommended format reports the row order, and a bitmap of that format stores screen row
// y at byte row y (top-down) or H-1-y (bottom-up): writing index x + 8y at the byte the
// kernel's rule names shows up at (x, y) after a 1:1 copy, and 2x2 times after a doubling.
TEST_P(WinGLayer, BitmapRowsFollowTheReportedOrderInBothCopies) {
    const int order = GetParam();
    WinGBitmapInfo info;
    ASSERT_TRUE(WinGRecommendDIBFormat(&info));
    EXPECT_EQ(info.header.biHeight, order);
    EXPECT_EQ(info.header.biBitCount, 8);
    info.header.biWidth = W;
    info.header.biHeight = order * H;

    HDC dc = WinGCreateDC();
    ASSERT_NE(dc, nullptr);
    void *bits = nullptr;
    HBITMAP bitmap = WinGCreateBitmap(dc, &info, &bits);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_NE(bits, nullptr);
    HGDIOBJ initial = SelectObject(dc, bitmap);

    // The colour table starts as given (all black) and takes the entries set.
    RGBQUAD table[256];
    for (int i = 0; i < 256; i++) table[i] = colour_of(i);
    EXPECT_EQ(WinGSetDIBColorTable(dc, 0, 256, table), 256u);

    uint8_t *page = static_cast<uint8_t *>(bits);
    for (int y = 0; y < H; y++) {
        const int row = order == -1 ? y : H - 1 - y;
        for (int x = 0; x < W; x++) page[row * W + x] = uint8_t(x + W * y);
    }

    Target same(W, H);
    ASSERT_TRUE(WinGBitBlt(same.dc, 0, 0, W, H, dc, 0, 0));
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) EXPECT_EQ(same.at(x, y), rgb_of(x + W * y)) << x << "," << y;

    Target doubled(2 * W, 2 * H);
    ASSERT_TRUE(WinGStretchBlt(doubled.dc, 0, 0, 2 * W, 2 * H, dc, 0, 0, W, H));
    for (int y = 0; y < 2 * H; y++)
        for (int x = 0; x < 2 * W; x++)
            EXPECT_EQ(doubled.at(x, y), rgb_of(x / 2 + W * (y / 2))) << x << "," << y;

    // A later colour-table change reaches the next copy.
    const RGBQUAD white = {255, 255, 255, 0};
    WinGSetDIBColorTable(dc, 0, 1, &white);
    WinGBitBlt(same.dc, 0, 0, W, H, dc, 0, 0);
    EXPECT_EQ(same.at(0, 0), 0xFFFFFFu);
    EXPECT_EQ(same.at(1, 0), rgb_of(1));

    SelectObject(dc, initial);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

INSTANTIATE_TEST_SUITE_P(RowOrders, WinGLayer, ::testing::Values(-1, 1), [](const auto &info) {
    return info.param == -1 ? "TopDown" : "BottomUp";
});

TEST(WinGLayerFailures, NoFormatNoContextNoBitmap) {
    EXPECT_FALSE(WinGRecommendDIBFormat(nullptr));
    WinGBitmapInfo info;
    WinGRecommendDIBFormat(&info);
    info.header.biWidth = W;
    info.header.biHeight = -H;
    void *bits = &info;
    EXPECT_EQ(WinGCreateBitmap(nullptr, &info, &bits), nullptr);
    EXPECT_EQ(bits, nullptr);
}
