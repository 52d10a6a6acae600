// gif_conformance_test.cpp -- gif_load against giflib on the public GIF suite and on files
// written by giflib's encoder
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include <gif_lib.h>
#include <gtest/gtest.h>

#include "tests/support/gif_fixture.h"

namespace {

// giflib's reading of a file: the first image's indices and the global table.
struct Reference {
    bool ok = false;
    int width = 0, height = 0;
    Bytes pixels;
    Bytes palette; // 3 bytes per global entry; empty without a global table
};

Reference giflib_decode(const std::string &path) {
    Reference r;
    int error = 0;
    GifFileType *gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif) return r;
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0) {
        const SavedImage &image = gif->SavedImages[0];
        r.ok = true;
        r.width = image.ImageDesc.Width;
        r.height = image.ImageDesc.Height;
        r.pixels.assign(image.RasterBits, image.RasterBits + size_t(r.width) * r.height);
        if (gif->SColorMap)
            for (int k = 0; k < gif->SColorMap->ColorCount; k++) {
                const GifColorType &c = gif->SColorMap->Colors[k];
                r.palette.insert(r.palette.end(), {c.Red, c.Green, c.Blue});
            }
    }
    DGifCloseFile(gif, &error);
    return r;
}

// Walks the block structure: true when an extension block ("!") comes before the trailer.
// Files cut short count as having none.
bool has_extension_blocks(const Bytes &b) {
    if (b.size() < 13) return false;
    size_t p = 13;
    if (b[10] & 0x80) p += 3u << ((b[10] & 7) + 1);
    while (p < b.size()) {
        if (b[p] == '!') return true;
        if (b[p] != ',') return false;
        p += 10;
        if (p > b.size()) return false;
        if (b[p - 1] & 0x80) p += 3u << ((b[p - 1] & 7) + 1);
        p++; // minimum code size
        while (p < b.size() && b[p] != 0) p += b[p] + 1u;
        p++;
    }
    return false;
}

// Ours against giflib's on one file; returns whether both accepted it.
bool expect_same_as_giflib(const std::string &path) {
    Bytes file = read_file(path);
    Reference ref = giflib_decode(path);
    Decoded ours = decode_bytes(file);
    if (!ref.ok || !ours.ok) return false;
    EXPECT_EQ(ours.width, ref.width);
    EXPECT_EQ(ours.height, ref.height);
    // Pixels are the code & the screen's colour mask, so a pixel outside the global table
    // (a file whose images carry wider local tables, or a broken one) reads masked.
    uint8_t mask = uint8_t((1 << ((file[10] & 7) + 1)) - 1);
    Bytes expected = ref.pixels;
    for (uint8_t &p : expected) p &= mask;
    EXPECT_EQ(ours.pixels, expected);
    EXPECT_EQ(Bytes(ours.palette, ours.palette + ref.palette.size()), ref.palette);
    return true;
}

std::vector<std::filesystem::path> suite_files() {
    std::vector<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::directory_iterator(GIF_SUITE_DIR))
        if (entry.path().extension() == ".gif") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

TEST(GifConformance, SuiteFilesAndTheirGif87aTwins) {
    if (!std::filesystem::is_directory(GIF_SUITE_DIR))
        GTEST_SKIP() << "GIF test suite not found at " << GIF_SUITE_DIR;
    int compared = 0;
    for (const auto &path : suite_files()) {
        Bytes file = read_file(path.string());
        if (file.size() < 6 || has_extension_blocks(file)) continue;
        SCOPED_TRACE(path.filename().string());
        if (std::memcmp(file.data(), "GIF87a", 6) == 0) {
            compared += expect_same_as_giflib(path.string());
        } else if (std::memcmp(file.data(), "GIF89a", 6) == 0) {
            file[4] = '7';
            TempFile twin(file);
            compared += expect_same_as_giflib(twin.path);
        }
    }
    // Most of the suite's files are plain images that both decoders read.
    EXPECT_GE(compared, 30);
}

TEST(GifConformance, Gif89aSignaturesAreRejected) {
    if (!std::filesystem::is_directory(GIF_SUITE_DIR))
        GTEST_SKIP() << "GIF test suite not found at " << GIF_SUITE_DIR;
    for (const auto &path : suite_files()) {
        Bytes file = read_file(path.string());
        if (file.size() < 6 || std::memcmp(file.data(), "GIF89a", 6) != 0) continue;
        SCOPED_TRACE(path.filename().string());
        uint8_t palette[768];
        picture_extent w = UNTOUCHED, h = UNTOUCHED;
        EXPECT_EQ(gif_load(path.c_str(), palette, &w, &h, 0), nullptr);
        EXPECT_STREQ(gif_message, "not a GIF file (GIF87a)");
        EXPECT_EQ(w, UNTOUCHED);
    }
}

namespace {

// A smooth picture with noise, or one plain colour, written by giflib's encoder (GIF87a: no
// extensions).
Bytes giflib_encode(int w, int h, int colours, bool interlaced, uint32_t seed, bool plain) {
    Lcg random(seed);
    Bytes pixels(size_t(w) * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            pixels[size_t(y) * w + x] =
                plain ? uint8_t(colours - 1)
                      : uint8_t(((x * 3 + y * 2) / 5 + int(random.next() % 3)) % colours);
    std::string path = testing::TempDir() + "mazewalk-giflib-" + std::to_string(getpid()) + "-" +
                       std::to_string(seed) + ".gif";
    int error = 0;
    GifFileType *gif = EGifOpenFileName(path.c_str(), false, &error);
    EXPECT_NE(gif, nullptr);
    ColorMapObject *map = GifMakeMapObject(colours, nullptr);
    for (int k = 0; k < colours; k++)
        map->Colors[k] = GifColorType{uint8_t(k), uint8_t(k / 2), uint8_t(255 - k)};
    EGifPutScreenDesc(gif, w, h, 8, 0, map);
    EGifPutImageDesc(gif, 0, 0, w, h, interlaced, nullptr);
    Bytes order = interlaced ? interlace_rows(pixels, w, h) : pixels;
    for (int y = 0; y < h; y++) EGifPutLine(gif, order.data() + size_t(y) * w, w);
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    Bytes file = read_file(path);
    std::remove(path.c_str());
    return file;
}

} // namespace

TEST(GifConformance, FilesWrittenByGiflib) {
    struct Case {
        int w, h, colours;
        bool interlaced, plain;
    };
    // Plain pictures make LZW strings thousands of pixels long (up to the 4096-code table's).
    const Case cases[] = {{320, 200, 256, false, false}, {320, 200, 256, true, false},
                          {999, 77, 16, false, false},   {3, 1000, 2, true, false},
                          {640, 480, 64, false, false},  {1024, 1024, 256, false, true},
                          {1024, 1024, 2, true, true},   {4000, 3000, 16, false, true}};
    uint32_t seed = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " interlaced " << c.interlaced
                                        << " plain " << c.plain);
        Bytes file = giflib_encode(c.w, c.h, c.colours, c.interlaced, seed++, c.plain);
        ASSERT_EQ(Bytes(file.begin(), file.begin() + 6), Bytes({'G', 'I', 'F', '8', '7', 'a'}));
        TempFile temp(file);
        EXPECT_TRUE(expect_same_as_giflib(temp.path));
    }
}
