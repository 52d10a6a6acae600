// walls_test.cpp -- the two wall column routines under 16-bit addressing: the picture's first
// segment by 16-bit offsets, a larger picture across segments, and wall_span's choice by size
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "demo/demo.h"
#include "image/image.h"
#include "kernel/page_memory.h"
#include "open_pages.h"

namespace {

// Texels that differ between rows 256 apart and columns 1 apart, so that a texel read from the
// wrong segment shows.
std::vector<uint8_t> picture(int32_t a, int32_t b) {
    std::vector<uint8_t> p(size_t(a) * size_t(b));
    for (int32_t y = 0; y < b; y++)
        for (int32_t x = 0; x < a; x++) p[size_t(y) * a + x] = uint8_t(1 + (x * 3 + y * 5) % 251);
    return p;
}

std::vector<uint8_t> page() {
    return std::vector<uint8_t>(host_address(draw_page), host_address(draw_page) + page_size);
}
void clear() {
    std::memset(host_address(draw_page), 0, size_t(page_size));
}

// Every wall record the view makes from a few poses, each with the page wall_span drew.
struct DrawnWall {
    std::vector<int32_t> record;
    std::vector<uint8_t> page;
};

class Walls : public ::testing::TestWithParam<int32_t> {
protected:
    void SetUp() override {
        open_pages(GetParam());
        screen_init();
        reset_world();
        build_walls();
    }
    void TearDown() override {
        picture_pixels = nullptr;
        picture_size = 0;
    }
    void use(std::vector<uint8_t> &p, int32_t a, int32_t b) {
        picture_pixels = p.data();
        picture_width = a;
        picture_height = b;
        picture_size = a * b;
    }
    std::vector<DrawnWall> walls_from_poses() {
        std::vector<DrawnWall> out;
        const struct {
            int32_t x, y;
            uint8_t heading;
        } poses[] = {{3072, 3072, 64}, {3072, 3072, 80}, {2600, 3500, 200}, {5000, 3000, 130}};
        for (const auto &pose : poses) {
            const int32_t px = pose.x >> 4, py = pose.y >> 4;
            const int32_t s = sine_table[pose.heading], k = sine_table[pose.heading + 64];
            const nint list = pose.heading >> 5;
            for (int32_t n = 0; n < wall_count[list]; n++) {
                nint x1, z1, x2, z2;
                to_view(wall_x1[list][n], wall_y1[list][n], px, py, s, k, &x1, &z1);
                to_view(wall_x2[list][n], wall_y2[list][n], px, py, s, k, &x2, &z2);
                wall_record[0] = 0;
                clear();
                view_wall(x1, z1, x2, z2);
                if (wall_record[0] == 0) continue; // not drawn: back face or behind
                out.push_back(
                    {std::vector<int32_t>(wall_record, wall_record + WALL_RECORD_SIZE), page()});
            }
        }
        return out;
    }
};

// 256 x 256 is exactly 65536 pixels: wall_span uses draw_wall_columns, and the large routine
// gives the same walls for the same picture.
TEST_P(Walls, At65536PixelsBothRoutinesDrawTheSameWalls) {
    std::vector<uint8_t> pic = picture(256, 256);
    use(pic, 256, 256);
    const std::vector<DrawnWall> walls = walls_from_poses();
    ASSERT_GE(walls.size(), 8u);
    const HugePtr texels = huge_map(pic.data(), uint32_t(pic.size()));
    for (size_t n = 0; n < walls.size(); n++) {
        SCOPED_TRACE(n);
        clear();
        draw_wall_columns(walls[n].record.data(), far_part(texels), 256, 256);
        EXPECT_TRUE(page() == walls[n].page);
        clear();
        draw_wall_columns_large(walls[n].record.data(), texels, 256, 256);
        EXPECT_TRUE(page() == walls[n].page);
    }
    huge_unmap(texels);
}

// Past 65536 pixels wall_span uses draw_wall_columns_large, which reaches the texels beyond the
// first segment; 16-bit offsets alone would wrap back into it. 257 x 256 is the smallest such
// picture (only its last row's texels lie past byte 65535); 257 x 1024 spans five segments.
TEST_P(Walls, PastThe65536PixelsTheLargeRoutineReachesTheNextSegments) {
    for (const int32_t b : {256, 1024}) {
        SCOPED_TRACE(b);
        std::vector<uint8_t> pic = picture(257, b);
        use(pic, 257, b);
        const std::vector<DrawnWall> walls = walls_from_poses();
        ASSERT_GE(walls.size(), 8u);
        const HugePtr texels = huge_map(pic.data(), uint32_t(pic.size()));
        size_t wrapped = 0;
        for (size_t n = 0; n < walls.size(); n++) {
            SCOPED_TRACE(n);
            clear();
            draw_wall_columns_large(walls[n].record.data(), texels, 257, b);
            EXPECT_TRUE(page() == walls[n].page);
            clear();
            draw_wall_columns(walls[n].record.data(), far_part(texels), 257, b);
            if (page() != walls[n].page) wrapped++;
        }
        huge_unmap(texels);
        if (b == 1024) {
            EXPECT_GT(wrapped, 0u);
        }
    }

    // The start pose's wall fills the whole window. Window row j shows picture row
    // ((j - 4) * F) >> 16 with F = b * 65536 / 193; on the last row, 168, that row's first
    // texel lies in the third segment. Column 32 shows picture column 0 (affine, B = 65536).
    std::vector<uint8_t> pic = picture(257, 1024);
    use(pic, 257, 1024);
    clear();
    wall_span(64, -64, -64, -64, -64, -64);
    const std::vector<int32_t> record = {288, 196, 32, 196, 32, 4,   288,
                                         4,   64,  64, -64, 64, -64, 64};
    EXPECT_EQ(std::vector<int32_t>(wall_record, wall_record + WALL_RECORD_SIZE), record);
    const uint32_t F = (1024u << 16) / 193u;
    const int32_t row = int32_t(((168 - 4) * F) >> 16);
    ASSERT_GT(row * 257, 2 * 65536);
    EXPECT_EQ(draw_page[row_offset(VIEW_ROW_END - 1) + VIEW_MARGIN], pic[size_t(row) * 257]);
}

INSTANTIATE_TEST_SUITE_P(RowOrders, Walls, ::testing::Values(-1, 1), [](const auto &info) {
    return info.param == -1 ? "TopDown" : "BottomUp";
});

} // namespace
