// raw_test.cpp -- raw_load: well-formed pictures, and files too short for what they claim
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/gif_fixture.h"

namespace {

// A raw picture: header, palette entry k = (k, k ^ 0x55, 255 - k), pixels (x * 3 + y) & 255.
Bytes raw_file(int width, int height, long pixel_bytes = -1) {
    Bytes b{uint8_t(width >> 8), uint8_t(width), uint8_t(height >> 8), uint8_t(height)};
    for (int k = 0; k < 256; k++)
        b.insert(b.end(), {uint8_t(k), uint8_t(k ^ 0x55), uint8_t(255 - k)});
    long n = pixel_bytes < 0 ? long(width) * height : pixel_bytes;
    for (long i = 0; i < n; i++)
        b.push_back(uint8_t((i % (width ? width : 1)) * 3 + i / (width ? width : 1)));
    return b;
}

struct RawResult {
    bool ok;
    picture_extent width, height;
    Bytes pixels;
    uint8_t palette[768];
};

RawResult load(const Bytes &file) {
    TempFile temp(file, ".mur");
    RawResult r;
    r.width = r.height = UNTOUCHED;
    std::memset(r.palette, 0xAA, sizeof r.palette);
    uint8_t *p = raw_load(temp.path.c_str(), r.palette, &r.width, &r.height);
    r.ok = p != nullptr;
    if (p) {
        r.pixels.assign(p, p + int64_t(r.width) * r.height);
        mem_free(&p);
    }
    return r;
}

} // namespace

TEST(RawLoad, ReadsHeaderPaletteAndPixels) {
    Bytes file = raw_file(320, 200);
    ASSERT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{0x01, 0x40, 0x00, 0xC8}));
    ASSERT_EQ(file.size(), 772u + 64000u);
    RawResult r = load(file);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.width, 320);
    EXPECT_EQ(r.height, 200);
    EXPECT_EQ(r.pixels, Bytes(file.begin() + 772, file.end()));
    EXPECT_EQ(Bytes(r.palette, r.palette + 768), Bytes(file.begin() + 4, file.begin() + 772));
}

TEST(RawLoad, LengthChecks) {
    struct Case {
        const char *name;
        Bytes file;
        bool ok;
        picture_extent width, height;
    };
    const Bytes empty = raw_file(0, 0);
    Bytes big_header{0xFF, 0xFF, 0xFF, 0xFF};
    big_header.resize(2000);
    const Case cases[] = {
        {"empty", {}, false, UNTOUCHED, UNTOUCHED},
        {"three bytes", {0x00, 0x01, 0x00}, false, UNTOUCHED, UNTOUCHED},
        {"header only", {0x00, 0x02, 0x00, 0x02}, false, 2, 2},
        {"no pixels, palette cut", Bytes(empty.begin(), empty.end() - 1), false, 0, 0},
        {"0 x 0", raw_file(0, 0), true, 0, 0},
        {"one pixel short", raw_file(3, 5, 14), false, 3, 5},
        {"exact", raw_file(3, 5), true, 3, 5},
        {"longer than needed", raw_file(3, 5, 40), true, 3, 5},
        {"65535 x 65535 claimed", big_header, false, 65535, 65535},
        {"65535 x 1", raw_file(65535, 1), true, 65535, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RawResult r = load(c.file);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.width, c.width);
        EXPECT_EQ(r.height, c.height);
        if (r.ok) {
            EXPECT_EQ(r.pixels,
                      Bytes(c.file.begin() + 772, c.file.begin() + 772 + r.pixels.size()));
        }
    }
}

TEST(RawLoad, MissingFile) {
    uint8_t palette[768];
    picture_extent w = UNTOUCHED, h = UNTOUCHED;
    EXPECT_EQ(raw_load("no/such/picture.mur", palette, &w, &h), nullptr);
    EXPECT_EQ(w, UNTOUCHED);
}

// The default picture as the build draws it and the walk loads it. Its palette replaces the
// kernel's, and the walk still draws with three fixed entries: 0 black (the pointer's outline
// and the cleared page), 255 white (the title's and the console's ink), and 200, the pointer's
// fill, a neutral grey light enough to show over the dark view and not the white of the ink.
TEST(DefaultPicture, KeepsTheEntriesTheWalkDrawsWith) {
    uint8_t palette[768];
    picture_extent width = 0, height = 0;
    uint8_t *pixels = raw_load(DEFAULT_PICTURE, palette, &width, &height);
    ASSERT_NE(pixels, nullptr) << DEFAULT_PICTURE;
    mem_free(&pixels);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);
    auto entry = [&](int i) {
        return std::vector<int>{palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]};
    };
    EXPECT_EQ(entry(0), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(entry(255), (std::vector<int>{255, 255, 255}));
    const std::vector<int> grey = entry(200);
    EXPECT_TRUE(grey[0] == grey[1] && grey[1] == grey[2])
        << grey[0] << " " << grey[1] << " " << grey[2];
    EXPECT_GE(grey[0], 192);
    EXPECT_LT(grey[0], 255);
}
