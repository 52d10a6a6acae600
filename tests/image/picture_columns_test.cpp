// picture_columns_test.cpp -- the picture's column-major copy: its layout, when it is made
// again, and the free that lets go of picture and copy together
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "image/image.h"

namespace {

struct PictureColumns : ::testing::Test {
    void use(uint8_t *pixels, int32_t a, int32_t b) {
        picture_pixels = pixels;
        picture_width = a;
        picture_height = b;
        picture_size = a * b;
    }
    void TearDown() override {
        picture_pixels = nullptr;
        picture_changed();
    }
    // Every texel of the copy against the picture it was made from.
    static void expect_columns_of(const uint8_t *copy, const std::vector<uint8_t> &p, int32_t a,
                                  int32_t b) {
        ASSERT_NE(copy, nullptr);
        for (int32_t x = 0; x < a; x++)
            for (int32_t y = 0; y < b; y++)
                ASSERT_EQ(copy[size_t(x) * b + y], p[size_t(y) * a + x])
                    << a << "x" << b << " at column " << x << ", row " << y;
    }
};

std::vector<uint8_t> pattern(int32_t a, int32_t b, uint32_t seed) {
    std::vector<uint8_t> p(size_t(a) * b);
    for (size_t i = 0; i < p.size(); i++) p[i] = uint8_t((i + seed) * 2654435761u >> 11);
    return p;
}

// Shapes on both sides of the copy's 16-row bands, wide and tall, a single row and column.
TEST_F(PictureColumns, EveryTexelLandsAtItsColumnAndRow) {
    const std::pair<int32_t, int32_t> sizes[] = {{320, 200}, {37, 23}, {1, 1},
                                                 {1, 300},   {300, 1}, {16, 33}};
    for (auto [a, b] : sizes) {
        std::vector<uint8_t> p = pattern(a, b, uint32_t(a));
        use(p.data(), a, b);
        expect_columns_of(picture_columns(), p, a, b);
    }
}

TEST_F(PictureColumns, NoPictureNoCopy) {
    std::vector<uint8_t> p(4, 9);
    use(nullptr, 2, 2);
    EXPECT_EQ(picture_columns(), nullptr);
    use(p.data(), 0, 2);
    EXPECT_EQ(picture_columns(), nullptr);
    use(p.data(), 2, -1);
    EXPECT_EQ(picture_columns(), nullptr);
}

// The copy follows the picture: a new block, a new width or height over the same bytes, and
// bytes changed in place once picture_changed says so.
TEST_F(PictureColumns, MadeAgainWhenThePictureChanges) {
    std::vector<uint8_t> p = pattern(24, 10, 1), q = pattern(24, 10, 2);
    use(p.data(), 24, 10);
    expect_columns_of(picture_columns(), p, 24, 10);
    use(q.data(), 24, 10);
    expect_columns_of(picture_columns(), q, 24, 10);
    use(q.data(), 10, 24); // the same bytes read as another shape
    expect_columns_of(picture_columns(), q, 10, 24);

    std::vector<uint8_t> r = pattern(10, 24, 3);
    std::memcpy(q.data(), r.data(), q.size());
    picture_changed();
    expect_columns_of(picture_columns(), r, 10, 24);
}

// picture_free frees the picture and the copy; a later picture is copied afresh, not served the
// freed one's copy, even where its block lies at the same address.
TEST_F(PictureColumns, FreedWithThePicture) {
    auto load = [&](uint32_t seed) {
        std::vector<uint8_t> p = pattern(40, 30, seed);
        auto *block = static_cast<uint8_t *>(mem_alloc(int32_t(p.size())));
        std::memcpy(block, p.data(), p.size());
        use(block, 40, 30);
        return p;
    };
    std::vector<uint8_t> first = load(5);
    expect_columns_of(picture_columns(), first, 40, 30);
    picture_free();
    EXPECT_EQ(picture_pixels, nullptr);
    EXPECT_EQ(picture_columns(), nullptr);
    std::vector<uint8_t> second = load(6);
    expect_columns_of(picture_columns(), second, 40, 30);
    picture_free();
}

} // namespace
