// gif_test.cpp -- gif_load: decoding, messages, interlace, string limits and hostile files
#include <cstring>
#include <functional>
#include <unistd.h>

#include <gtest/gtest.h>

#include "image/gif_stages.h"
#include "kernel/headless/headless.h"
#include "kernel/page_memory.h"
#include "tests/support/gif_fixture.h"
#include "tests/support/kernel_fixture.h"

namespace {

Bytes noise_pixels(int count, int colours, uint32_t seed) {
    Lcg random(seed);
    Bytes p = Bytes(size_t(count));
    // Runs of 1..4 equal pixels: strings of every length appear.
    for (size_t i = 0; i < p.size();) {
        uint8_t v = uint8_t(random.next() % uint32_t(colours));
        for (uint32_t run = 1 + random.next() % 4; run > 0 && i < p.size(); run--) p[i++] = v;
    }
    return p;
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes &b : parts) out.insert(out.end(), b.begin(), b.end());
    return out;
}

} // namespace

TEST(GifLoad, DecodesImagesOfEveryDepthAndCodeSize) {
    // (width, height, colours, minimum code size): code sizes below, at and above the depth.
    struct Case {
        int width, height, colours, code_size;
    };
    const Case cases[] = {{16, 16, 2, 2},   {7, 5, 4, 2},     {33, 9, 16, 4},
                          {64, 64, 256, 8}, {300, 7, 256, 8}, {50, 40, 256, 4},
                          {20, 20, 16, 11}, {1, 1, 2, 2},     {128, 128, 2, 7}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " colours " << c.colours
                                        << " code size " << c.code_size);
        // Pixel values fit the code size (codes below the clear code are pixels).
        int values = std::min(c.colours, 1 << c.code_size);
        Bytes pixels =
            noise_pixels(c.width * c.height, values, uint32_t(c.width * 31 + c.code_size));
        Decoded d = decode_bytes(make_gif(c.width, c.height, c.colours, pixels, c.code_size));
        ASSERT_TRUE(d.ok) << d.message;
        EXPECT_EQ(d.message, "done.");
        EXPECT_EQ(d.width, c.width);
        EXPECT_EQ(d.height, c.height);
        EXPECT_EQ(d.pixels, pixels);
        // The table's entries, and nothing after them, are copied into the palette.
        for (int k = 0; k < c.colours; k++) {
            EXPECT_EQ(d.palette[3 * k], uint8_t(k));
            EXPECT_EQ(d.palette[3 * k + 1], uint8_t(255 - k));
            EXPECT_EQ(d.palette[3 * k + 2], uint8_t(k * 7));
        }
        for (int i = 3 * c.colours; i < 768; i++)
            ASSERT_EQ(d.palette[i], 0xAA) << "palette byte " << i;
    }
}

TEST(GifLoad, StreamsWithoutClearsAndPastAFullTable) {
    // Without a clear the table fills at 4096 codes; later codes define nothing and the
    // decode goes on with 12-bit codes.
    Bytes pixels = noise_pixels(200 * 150, 256, 7);
    EncodeOptions no_clear;
    no_clear.clear_when_full = false;
    std::vector<int> codes = lzw_codes(pixels, 8, no_clear);
    ASSERT_GT(codes.size(), 4096u * 2);
    Decoded d = decode_bytes(make_gif_codes(200, 150, 256, codes, 8));
    ASSERT_TRUE(d.ok) << d.message;
    EXPECT_EQ(d.pixels, pixels);

    // The leading clear is optional, and a stream that ends without an end code (or whose
    // data runs out) still gives its pixels, the rest of the block 0.
    std::vector<int> headless_codes(codes.begin() + 1, codes.end() - 1);
    d = decode_bytes(make_gif_codes(200, 150, 256, headless_codes, 8));
    ASSERT_TRUE(d.ok) << d.message;
    EXPECT_EQ(d.pixels, pixels);
    EXPECT_EQ(d.message, "done.");

    std::vector<int> half(codes.begin(), codes.begin() + long(codes.size() / 2));
    d = decode_bytes(make_gif_codes(200, 150, 256, half, 8));
    ASSERT_TRUE(d.ok) << d.message;
    size_t written = 0;
    while (written < pixels.size() && d.pixels[written] == pixels[written]) written++;
    EXPECT_GT(written, pixels.size() / 4);
    for (size_t i = written; i < d.pixels.size(); i++) ASSERT_EQ(d.pixels[i], 0) << "pixel " << i;
}

TEST(GifLoad, MidStreamClearsResetTheCodeWidth) {
    // A clear after every 700 pixels (code widths up to 10 bits) and double clears.
    Bytes pixels = noise_pixels(64 * 64, 256, 3);
    std::vector<int> codes;
    for (size_t start = 0; start < pixels.size(); start += 700) {
        Bytes part(pixels.begin() + long(start),
                   pixels.begin() + long(std::min(pixels.size(), start + 700)));
        EncodeOptions o;
        o.end_code = false;
        std::vector<int> c = lzw_codes(part, 8, o);
        codes.push_back(256); // a second clear before each part
        codes.insert(codes.end(), c.begin(), c.end());
    }
    codes.push_back(257);
    Decoded d = decode_bytes(make_gif_codes(64, 64, 256, codes, 8));
    ASSERT_TRUE(d.ok) << d.message;
    EXPECT_EQ(d.pixels, pixels);
}

TEST(GifLoad, CodeEqualToTheNextFreeCode) {
    // Code size 2: clear 4, end 5, first free 6. "1, 6" is 1 then 1 1 (6 is being defined);
    // "7" is then 1 1 1: the previous string and its own first pixel.
    Decoded d = decode_bytes(make_gif_codes(6, 1, 4, {4, 1, 6, 7, 5}, 2));
    ASSERT_TRUE(d.ok) << d.message;
    EXPECT_EQ(d.pixels, (Bytes{1, 1, 1, 1, 1, 1}));
}

TEST(GifLoad, PixelsStayBelowTheColourCount) {
    // Two colours, code size 3: codes 2..7 lie between the colour count and the clear code;
    // they give code & 1. With code size 2 and 16 colours the codes 6.. are table codes.
    Decoded d = decode_bytes(make_gif_codes(8, 1, 2, {8, 0, 1, 2, 3, 4, 5, 6, 7, 9}, 3));
    ASSERT_TRUE(d.ok) << d.message;
    EXPECT_EQ(d.pixels, (Bytes{0, 1, 0, 1, 0, 1, 0, 1}));

    Bytes pixels{3, 3, 3, 2, 1, 0, 3, 3, 3, 3};
    d = decode_bytes(make_gif(10, 1, 16, pixels, 2));
    ASSERT_TRUE(d.ok) << d.message;
    EXPECT_EQ(d.pixels, pixels);
}

TEST(GifLoad, InterlacedRowsGoWhereTheirPassPutsThem) {
    // Row r of the stream (in arrival order) is filled with r + 1; expected_rows[h] lists,
    // for each image row, which arrival it holds.
    struct Case {
        int height;
        std::vector<int> arrival_of_row;
    };
    const Case cases[] = {
        {1, {0}},
        {2, {0, 1}},
        {3, {0, 2, 1}},
        {4, {0, 2, 1, 3}},
        {5, {0, 3, 2, 4, 1}},
        {9, {0, 5, 3, 6, 2, 7, 4, 8, 1}},
        {17, {0, 9, 5, 10, 3, 11, 6, 12, 1, 13, 7, 14, 4, 15, 8, 16, 2}},
    };
    const int width = 5;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.height);
        Bytes stream;
        for (int r = 0; r < c.height; r++) stream.insert(stream.end(), width, uint8_t(r + 1));
        Bytes file = make_gif_codes(width, c.height, 32, lzw_codes(stream, 5), 5, 0x40);
        Decoded d = decode_bytes(file);
        ASSERT_TRUE(d.ok) << d.message;
        for (int row = 0; row < c.height; row++)
            for (int x = 0; x < width; x++)
                ASSERT_EQ(d.pixels[size_t(row) * width + x], c.arrival_of_row[size_t(row)] + 1)
                    << "row " << row;
    }
}

TEST(GifLoad, InterlacedPhotoMatchesItsProgressiveTwin) {
    const int w = 37, h = 29;
    Bytes pixels = noise_pixels(w * h, 64, 11);
    Decoded d = decode_bytes(make_gif(w, h, 64, pixels, 6, true));
    ASSERT_TRUE(d.ok) << d.message;
    EXPECT_EQ(d.pixels, pixels);
}

// A solid picture makes strings of length 1, 2, 3, ... up to the longest the full table
// holds; only a prefix chain that loops overflows the output stack.
TEST(GifLoad, OutputStackHoldsTheLongestStrings) {
    for (bool interlaced : {false, true}) {
        SCOPED_TRACE(testing::Message() << "interlaced " << interlaced);
        const int w = 1024, h = 8200; // 4090 strings reach 4091 pixels; more follow at that
        Bytes pixels(size_t(w) * h, 1);
        EncodeOptions no_clear;
        no_clear.clear_when_full = false;
        Decoded d = decode_bytes(make_gif(w, h, 2, pixels, 2, interlaced, no_clear));
        ASSERT_TRUE(d.ok) << d.message;
        EXPECT_EQ(d.pixels, pixels);
    }
    // Code size 2 (clear 4, first free 6): "0, 7" defines 6 from 0; the second 7 is again
    // past the next free code and defines 7 with the previous code, 7, as its own prefix.
    // The third 7 walks that loop.
    Decoded d = decode_bytes(make_gif_codes(16, 16, 4, {4, 0, 7, 7, 7, 5}, 2));
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.message, "Corrupt GIF file (OutCount)!");
    EXPECT_EQ(d.width, 16); // set before the failure
}

TEST(GifLoad, DamagedStreamsDecodeTheSameAfterAnotherFile) {
    // Codes far above the next free code become previous codes whose table entries this
    // file never defined: they must read as cleared, not as what the file before left there.
    std::vector<int> codes{256, 7, 440, 300, 500, 9, 257};
    Bytes damaged = make_gif_codes(16, 1, 256, codes, 8);
    Decoded fresh = decode_bytes(damaged);
    decode_bytes(make_gif(100, 100, 256, noise_pixels(10000, 256, 5), 8));
    Decoded after = decode_bytes(damaged);
    EXPECT_EQ(fresh.ok, after.ok);
    EXPECT_EQ(fresh.pixels, after.pixels);
    EXPECT_EQ(fresh.message, after.message);
}

namespace {

// The decoder's rules written out as a plain table walk, one bit at a time: codes below the
// clear code are pixels (code & colour mask), a code at or past the next free one is the
// previous string and its first pixel, definitions past 4096 codes are dropped, a string longer
// than 4096 pixels fails, pixels past the block are dropped and a block the data does not
// fill ends in zeros.
struct Walked {
    bool ok = false;
    Bytes pixels;
};
Walked walk_codes(const Bytes &data, int code_size, int colours, size_t pixel_count) {
    const int clear = 1 << code_size, end = clear + 1, first_free = clear + 2;
    const int mask = colours - 1;
    std::vector<int> prefix(4096, 0), suffix(4096, 0);
    int width = 0, limit = 0, next = 0;
    auto reset = [&] {
        width = code_size + 1;
        limit = 1 << width;
        next = first_free;
    };
    size_t position = 0;
    auto read = [&]() {
        if (position + size_t(width) > data.size() * 8) return -1;
        int code = 0;
        for (int i = 0; i < width; i++, position++)
            code |= (data[position / 8] >> (position % 8) & 1) << i;
        return code;
    };
    Walked w;
    auto put = [&](int pixel) {
        if (w.pixels.size() < pixel_count) w.pixels.push_back(uint8_t(pixel));
    };
    int previous = 0, first = 0, code = clear;
    while (code != end && code != -1) {
        if (code == clear) {
            reset();
            do code = read();
            while (code == clear);
            if (code == end || code == -1) break;
            previous = code;
            first = code & mask;
            put(first);
            code = read();
            continue;
        }
        std::vector<int> stack;
        int current = code;
        if (current >= next) {
            current = previous;
            stack.push_back(first);
        }
        for (; current >= first_free; current = prefix[size_t(current)]) {
            if (stack.size() >= 4095) return w;
            stack.push_back(suffix[size_t(current)]);
        }
        first = current & mask;
        stack.push_back(first);
        for (auto p = stack.rbegin(); p != stack.rend(); ++p) put(*p);
        if (next < 4096) {
            prefix[size_t(next)] = previous;
            suffix[size_t(next)] = first;
            if (++next >= limit && width < 12) {
                width++;
                limit <<= 1;
            }
        }
        previous = code;
        code = read();
    }
    w.pixels.resize(pixel_count, 0);
    w.ok = true;
    return w;
}

} // namespace

// The decoder's copying of strings already written must give what the plain walk gives on
// any stream, valid, damaged or random, progressive or interlaced.
TEST(GifLoad, AgreesWithAPlainTableWalkOnArbitraryStreams) {
    Lcg random(2024);
    for (int trial = 0; trial < 600; trial++) {
        int code_size = 2 + int(random.next() % 7);
        int colours = 1 << (1 + random.next() % 8);
        int w = 1 + int(random.next() % 40), h = 1 + int(random.next() % 40);
        Bytes data;
        if (trial % 3 == 0) {
            // Random bits.
            data.resize(1 + random.next() % 600);
            for (uint8_t &b : data) b = uint8_t(random.next());
        } else {
            // A valid stream with a few codes replaced by random ones; every other one of a
            // nearly plain picture, whose strings grow long.
            Bytes pixels = noise_pixels(w * h, std::min(colours, 1 << code_size), random.next());
            if (trial % 3 == 2)
                for (size_t i = 0; i < pixels.size(); i++)
                    if (i % 97 != 0) pixels[i] = 1;
            std::vector<int> codes = lzw_codes(pixels, code_size);
            for (int k = 0; k < 3; k++)
                codes[random.next() % codes.size()] = int(random.next() % 4096);
            data = pack_codes(codes, code_size);
        }
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        Walked expected = walk_codes(data, code_size, colours, size_t(w) * h);
        Bytes head = concat({gif_header(w, h, colours)});
        Bytes raster = sub_blocks(data);
        Decoded a = decode_bytes(concat({head, image_descriptor(w, h, 0, code_size), raster}));
        Decoded b = decode_bytes(concat({head, image_descriptor(w, h, 0x40, code_size), raster}));
        ASSERT_EQ(a.ok, expected.ok) << a.message;
        ASSERT_EQ(b.ok, expected.ok) << b.message;
        if (!expected.ok) {
            EXPECT_EQ(a.message, "Corrupt GIF file (OutCount)!");
            continue;
        }
        ASSERT_EQ(a.pixels, expected.pixels);
        ASSERT_EQ(interlace_rows(b.pixels, w, h), expected.pixels);
    }
}

namespace {

// A valid 4 x 4 file with a 4-entry table: header 13, table 12, separator at 25,
// descriptor 26..34, code size 35, raster sub-blocks from 36, terminator, trailer.
Bytes small_gif() {
    Bytes pixels{0, 1, 2, 3, 3, 2, 1, 0, 0, 0, 1, 1, 2, 2, 3, 3};
    return make_gif(4, 4, 4, pixels, 2);
}

struct Hostile {
    const char *name;
    std::function<Bytes()> make;
    bool ok;
    const char *message;
    picture_extent width, height; // expected out values
};

Bytes with_byte(Bytes b, size_t at, uint8_t value) {
    b[at] = value;
    return b;
}

Bytes truncated(Bytes b, size_t length) {
    b.resize(length);
    return b;
}

// A separator after `junk` bytes of padding following the table.
Bytes separator_after(int junk) {
    Bytes b = gif_header(2, 1, 2);
    b.insert(b.end(), size_t(junk), uint8_t('x'));
    Bytes rest = concat({image_descriptor(2, 1, 0, 2), sub_blocks(pack_codes({4, 1, 0, 5}, 2))});
    return concat({b, rest});
}

Bytes with_code_size(int code_size) {
    Bytes b = concat({gif_header(2, 1, 2), image_descriptor(2, 1, 0, code_size)});
    return concat({b, sub_blocks(Bytes{0, 0, 0, 0}), Bytes{';'}});
}

} // namespace

TEST(GifLoad, HostileFiles) {
    const Bytes good = small_gif();
    const size_t raster = 36; // first sub-block length byte
    const Hostile cases[] = {
        {"empty file", [] { return Bytes{}; }, false, nullptr, UNTOUCHED, UNTOUCHED},
        {"GIF89a signature", [&] { return with_byte(good, 4, '9'); }, false,
         "not a GIF file (GIF87a)", UNTOUCHED, UNTOUCHED},
        {"3 bytes", [&] { return truncated(good, 3); }, false, "not a GIF file (GIF87a)", UNTOUCHED,
         UNTOUCHED},
        {"signature only", [&] { return truncated(good, 6); }, false,
         "corrupt GIF file (bad screen descriptor)", UNTOUCHED, UNTOUCHED},
        {"cut in the screen descriptor", [&] { return truncated(good, 12); }, false,
         "corrupt GIF file (bad screen descriptor)", UNTOUCHED, UNTOUCHED},
        {"reserved byte set", [&] { return with_byte(good, 12, 1); }, false,
         "corrupt GIF file (bad screen descriptor)", UNTOUCHED, UNTOUCHED},
        {"cut in the colour table", [&] { return truncated(good, 20); }, false,
         "corrupt GIF file (no image separator)", UNTOUCHED, UNTOUCHED},
        {"cut after the colour table", [&] { return truncated(good, 25); }, false,
         "corrupt GIF file (no image separator)", UNTOUCHED, UNTOUCHED},
        {"cut after the separator", [&] { return truncated(good, 26); }, false,
         "corrupt GIF file (unblock)", UNTOUCHED, UNTOUCHED},
        {"cut in the descriptor", [&] { return truncated(good, 33); }, false,
         "corrupt GIF file (unblock)", UNTOUCHED, UNTOUCHED},
        {"cut before the code size", [&] { return truncated(good, 35); }, false,
         "corrupt GIF file (unblock)", 4, 4},
        {"cut before the first sub-block", [&] { return truncated(good, raster); }, false,
         "corrupt GIF file (unblock)", 4, 4},
        {"cut in a sub-block", [&] { return truncated(good, raster + 3); }, false,
         "corrupt GIF file (unblock)", 4, 4},
        {"no terminator", [&] { return truncated(good, good.size() - 2); }, false,
         "corrupt GIF file (unblock)", 4, 4},
        {"no trailer", [&] { return truncated(good, good.size() - 1); }, true, "done.", 4, 4},
        {"sub-block longer than the file", [&] { return with_byte(good, raster, 200); }, false,
         "corrupt GIF file (unblock)", 4, 4},
        {"separator at the 100th byte", [] { return separator_after(99); }, true, "done.", 2, 1},
        {"separator at the 101st byte", [] { return separator_after(100); }, false,
         "corrupt GIF file (no image separator)", UNTOUCHED, UNTOUCHED},
        {"only junk after the table",
         [] {
             return concat({gif_header(2, 1, 2), Bytes(300, 'x')});
         },
         false, "corrupt GIF file (no image separator)", UNTOUCHED, UNTOUCHED},
        {"code size 0", [] { return with_code_size(0); }, true, "done.", 2, 1},
        {"code size 1", [] { return with_code_size(1); }, true, "done.", 2, 1},
        {"code size 11", [] { return with_code_size(11); }, true, "done.", 2, 1},
        {"code size 12", [] { return with_code_size(12); }, false,
         "corrupt GIF file (bad code size)", 2, 1},
        {"code size 255", [] { return with_code_size(255); }, false,
         "corrupt GIF file (bad code size)", 2, 1},
        {"65535 x 65535",
         [] {
             return make_gif_codes(65535, 65535, 2, {4, 1, 5}, 2);
         },
         false, "not enough memory", 65535, 65535},
        {"65535 x 32769, just over 2^31 - 1 bytes",
         [] {
             return make_gif_codes(65535, 32769, 2, {4, 1, 5}, 2);
         },
         false, "not enough memory", 65535, 32769},
        {"65535 x 1 with one pixel",
         [] {
             return make_gif_codes(65535, 1, 2, {4, 1, 5}, 2);
         },
         true, "done.", 65535, 1},
        {"dictionary cycle",
         // 7 above the next free code 6 becomes the previous code, so code 7 is then defined
         // with itself as prefix; decoding it loops until the stack is full.
         [] {
             return make_gif_codes(4, 1, 4, {4, 0, 7, 1, 7, 5}, 2);
         },
         false, "Corrupt GIF file (OutCount)!", 4, 1},
        {"extra pixels",
         [] {
             return make_gif(2, 2, 4, Bytes{0, 1, 2, 3, 3, 3, 3, 3, 1}, 2);
         },
         true, "done.", 2, 2},
        {"clear, then end",
         [] {
             return make_gif_codes(2, 1, 4, {4, 5, 1, 1}, 2);
         },
         true, "done.", 2, 1},
    };
    for (const Hostile &c : cases) {
        SCOPED_TRACE(c.name);
        Decoded d = decode_bytes(c.make());
        EXPECT_EQ(d.ok, c.ok);
        if (c.message) {
            EXPECT_EQ(d.message, c.message);
        }
        EXPECT_EQ(d.width, c.width);
        EXPECT_EQ(d.height, c.height);
    }
}

TEST(GifLoad, EveryTruncationFailsCleanly) {
    // Any prefix of a file is rejected until the terminator is in; with it the image decodes.
    const Bytes good = small_gif();
    const Decoded whole = decode_bytes(good);
    ASSERT_TRUE(whole.ok);
    for (size_t n = 0; n < good.size(); n++) {
        SCOPED_TRACE(testing::Message() << n << " of " << good.size() << " bytes");
        Decoded d = decode_bytes(truncated(good, n));
        if (n < good.size() - 1) {
            EXPECT_FALSE(d.ok);
        } else {
            ASSERT_TRUE(d.ok);
            EXPECT_EQ(d.pixels, whole.pixels);
        }
    }
}

TEST(GifLoad, ExtraPixelsAreDroppedAndMissingOnesAreZero) {
    Decoded d = decode_bytes(make_gif(2, 2, 4, Bytes{0, 1, 2, 3, 3, 3, 3, 3, 1}, 2));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.pixels, (Bytes{0, 1, 2, 3}));
    d = decode_bytes(make_gif(3, 3, 4, Bytes{1, 2, 3, 1}, 2));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.pixels, (Bytes{1, 2, 3, 1, 0, 0, 0, 0, 0}));
    // The same with interlace: rows the stream never reaches stay 0.
    d = decode_bytes(make_gif_codes(2, 4, 4, {4, 1, 1, 2, 5}, 2, 0x40));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.pixels, (Bytes{1, 1, 0, 0, 2, 0, 0, 0}));
}

// Short interlaced streams of every length over heights of every pass pattern: the rows the
// stream wrote reach their places, a row it began keeps its begun part, and every other pixel
// is 0, whichever rows the moves pass through.
TEST(GifLoad, ShortInterlacedStreamsPlaceWhatTheyWrote) {
    const int width = 3;
    for (int height : {2, 3, 5, 8, 9, 17, 29}) {
        const int total = width * height;
        Bytes full = noise_pixels(total, 15, uint32_t(height));
        for (Bytes::value_type &p : full) p++; // no 0s: a pixel left unwritten shows
        const Bytes stream = interlace_rows(full, width, height);
        for (int length = 1; length < total; length += 2) {
            SCOPED_TRACE(testing::Message() << "height " << height << ", " << length << " pixels");
            Bytes written(stream.begin(), stream.begin() + length);
            // Stream row k is image row order[k].
            Bytes rows;
            for (int r = 0; r < height; r++) rows.push_back(uint8_t(r));
            const Bytes order = interlace_rows(rows, 1, height);
            Bytes expected(size_t(total), 0);
            for (int k = 0; k < height; k++)
                for (int x = 0; x < width; x++) {
                    const int from = k * width + x;
                    if (from < length)
                        expected[size_t(order[size_t(k)] * width + x)] = stream[size_t(from)];
                }
            Decoded d =
                decode_bytes(make_gif_codes(width, height, 16, lzw_codes(written, 4), 4, 0x40));
            ASSERT_TRUE(d.ok) << d.message;
            ASSERT_EQ(d.pixels, expected);
        }
    }
}

TEST(GifLoad, LocalColourTableIsSkipped) {
    Bytes pixels{1, 0, 1, 1};
    Bytes b = gif_header(2, 2, 2);
    Bytes descriptor = image_descriptor(2, 2, 0x80, 2);
    descriptor.pop_back(); // the code size follows the local table
    Bytes local{9, 9, 9, 8, 8, 8};
    Bytes rest = concat({Bytes{2}, sub_blocks(pack_codes(lzw_codes(pixels, 2), 2)), Bytes{';'}});
    Decoded d = decode_bytes(concat({b, descriptor, local, rest}));
    ASSERT_TRUE(d.ok) << d.message;
    EXPECT_EQ(d.pixels, pixels);
    EXPECT_EQ(d.palette[3], 1); // the global table's entry 1
}

TEST(GifLoad, NoGlobalTableLeavesThePaletteAlone) {
    Bytes b = gif_header(2, 1, 0);
    b[10] = 0x01; // no table, 2 bits per pixel
    Bytes file = concat({b, image_descriptor(2, 1, 0, 2), sub_blocks(pack_codes({4, 3, 2, 5}, 2))});
    Decoded d = decode_bytes(file);
    ASSERT_TRUE(d.ok) << d.message;
    EXPECT_EQ(d.pixels, (Bytes{3, 2}));
    for (int i = 0; i < 768; i++) ASSERT_EQ(d.palette[i], 0xAA);
}

namespace {

// The console lines of a verbose gif_load, checked against the same lines printed directly:
// the pages must match pixel for pixel and one presentation must follow each line.
void expect_console_lines(const Bytes &file, std::vector<const char *> lines) {
    clear_page();
    int32_t frames_before = frame_count;
    Decoded d = decode_bytes(file, 1);
    EXPECT_EQ(frame_count - frames_before, int32_t(lines.size()));
    std::vector<uint8_t> printed(host_address(draw_page), host_address(draw_page) + page_size);
    clear_page();
    for (const char *line : lines) {
        console_print(line);
        refresh_page();
    }
    EXPECT_TRUE(std::equal(printed.begin(), printed.end(), draw_page));
    EXPECT_EQ(d.message, lines.back());
}

} // namespace

TEST(GifLoad, FileTooLargeForItsDoubleBuffer) {
    // A sparse file of 2^30 + 1 bytes: twice that does not fit mem_alloc's int32 size. The
    // segmented builds read a file whole into such a buffer; the flat-address ones read it in
    // chunks, and only as far as the image's terminator.
    TempFile big(small_gif());
    ASSERT_EQ(truncate(big.path.c_str(), (off_t(1) << 30) + 1), 0);
    uint8_t palette[768];
    picture_extent w = UNTOUCHED, h = UNTOUCHED;
    uint8_t *pixels = gif_load(big.path.c_str(), palette, &w, &h, 0);
#if MAZEWALK_SEGMENTED
    EXPECT_EQ(pixels, nullptr);
    EXPECT_STREQ(gif_message, "not enough memory");
    EXPECT_EQ(w, UNTOUCHED);
#else
    ASSERT_NE(pixels, nullptr) << gif_message;
    EXPECT_STREQ(gif_message, "done.");
    EXPECT_EQ(Bytes(pixels, pixels + 16), decode_bytes(small_gif()).pixels);
    mem_free(&pixels);
#endif
}

namespace {

// Raster data as sub-blocks whose first one holds `first` bytes and every other one 255:
// moving the first length moves every later length byte and code against the file's chunks.
Bytes chain_from(const Bytes &data, size_t first, bool terminator = true) {
    Bytes b;
    for (size_t i = 0, n = first; i < data.size(); i += n, n = 255) {
        n = std::min(n, data.size() - i);
        b.push_back(uint8_t(n));
        b.insert(b.end(), data.begin() + ptrdiff_t(i), data.begin() + ptrdiff_t(i + n));
    }
    if (terminator) b.push_back(0);
    return b;
}

// A picture whose raster data spans three of the flat builds' file chunks.
constexpr int BIG_W = 600, BIG_H = 400;
Bytes big_pixels() {
    return noise_pixels(BIG_W * BIG_H, 256, 77);
}

} // namespace

// Every length byte and every code of a file several chunks long at every place against the
// chunks' edges (the first sub-block's length runs over all 255 values): the same picture,
// and on damaged data what the plain walk gives.
TEST(GifLoad, ChunkEdgesFallAnywhereInTheRasterData) {
    const Bytes pixels = big_pixels();
    const Bytes data = pack_codes(lzw_codes(pixels, 8), 8);
    ASSERT_GT(data.size(), 2u * GIF_CHUNK);
    const Bytes head =
        concat({gif_header(BIG_W, BIG_H, 256), image_descriptor(BIG_W, BIG_H, 0, 8)});
    for (size_t first = 1; first <= 255; first++) {
        SCOPED_TRACE(testing::Message() << "first sub-block of " << first << " bytes");
        Decoded d = decode_bytes(concat({head, chain_from(data, first)}));
        ASSERT_TRUE(d.ok) << d.message;
        ASSERT_EQ(d.pixels, pixels);
    }
    // Random bits and a damaged stream (codes far past the next free one, clears, an end code
    // a long way in): decoded across the edges as the walk decodes them in one piece.
    Lcg random(9);
    Bytes noise(3 * GIF_CHUNK + 123);
    for (uint8_t &b : noise) b = uint8_t(random.next());
    std::vector<int> codes = lzw_codes(pixels, 8);
    for (int k = 0; k < 40; k++) codes[random.next() % codes.size()] = int(random.next() % 4096);
    for (const Bytes &stream : {noise, pack_codes(codes, 8)}) {
        Walked expected = walk_codes(stream, 8, 256, size_t(BIG_W) * BIG_H);
        for (size_t first : {1, 100, 255}) {
            SCOPED_TRACE(testing::Message() << "damaged, first sub-block of " << first);
            Decoded d = decode_bytes(concat({head, chain_from(stream, first)}));
            ASSERT_EQ(d.ok, expected.ok) << d.message;
            if (expected.ok) {
                ASSERT_EQ(d.pixels, expected.pixels);
            }
        }
    }
}

// A chain broken anywhere, in the last chunk included, fails before anything is decoded: the
// one message, no "Decompressing...", and not the pixel block's "not enough memory" either.
TEST(GifLoad, BrokenChainFailsBeforeDecoding) {
    ASSERT_EQ(start_kernel(), 1);
    const Bytes data = pack_codes(lzw_codes(big_pixels(), 8), 8);
    for (int huge = 0; huge <= 1; huge++) {
        // 65535 x 65535 pixels: a block mem_alloc cannot give.
        const int w = huge ? 65535 : BIG_W, h = huge ? 65535 : BIG_H;
        const Bytes head = concat({gif_header(w, h, 256), image_descriptor(w, h, 0, 8)});
        const Bytes whole = concat({head, sub_blocks(data)});
        const size_t chunk = GIF_CHUNK;
        ASSERT_GT(whole.size(), 2 * chunk + 1);
        for (size_t cut :
             {chunk - 1, chunk, chunk + 300, 2 * chunk + 1, whole.size() - 100, whole.size() - 1}) {
            SCOPED_TRACE(testing::Message() << w << " x " << h << " cut to " << cut << " bytes");
            expect_console_lines(truncated(whole, cut), {"corrupt GIF file (unblock)"});
        }
        // A length byte in the third chunk that reaches past the file's end.
        Bytes longer = whole;
        const size_t length_byte = head.size() + 256 * (2 * chunk / 256);
        ASSERT_EQ(longer[length_byte], 255);
        longer.resize(length_byte + 200);
        expect_console_lines(longer, {"corrupt GIF file (unblock)"});
        SCOPED_TRACE(testing::Message() << w << " x " << h << " whole");
        if (huge)
            expect_console_lines(whole, {"Decompressing...", "not enough memory"});
        else
            expect_console_lines(whole, {"Decompressing...", "done."});
    }
}

TEST(GifLoad, MissingFile) {
    uint8_t palette[768];
    picture_extent w = UNTOUCHED, h = UNTOUCHED;
    EXPECT_EQ(gif_load("no/such/file.gif", palette, &w, &h, 0), nullptr);
    EXPECT_EQ(w, UNTOUCHED);
    EXPECT_EQ(h, UNTOUCHED);
}

TEST(GifLoad, VerboseMessagesInOrder) {
    ASSERT_EQ(start_kernel(), 1);
    expect_console_lines(small_gif(), {"Decompressing...", "done."});

    Bytes interlaced_no_table = gif_header(2, 1, 0);
    interlaced_no_table = concat({interlaced_no_table, image_descriptor(2, 1, 0x40, 2),
                                  sub_blocks(pack_codes({4, 1, 1, 5}, 2))});
    expect_console_lines(interlaced_no_table,
                         {"  warning!  no colortable in this file.  Winging it.",
                          "Interlaced image", "Decompressing...", "done."});

    expect_console_lines(with_byte(small_gif(), 4, '9'), {"not a GIF file (GIF87a)"});
    expect_console_lines(make_gif_codes(4, 1, 4, {4, 0, 7, 1, 7, 5}, 2),
                         {"Decompressing...", "Corrupt GIF file (OutCount)!"});
}

class GifLoadQuiet : public testing::TestWithParam<int32_t> {};

TEST_P(GifLoadQuiet, WritesNothing) {
    ASSERT_EQ(start_kernel(GetParam()), 1);
    clear_page();
    std::vector<uint8_t> before(host_address(draw_page), host_address(draw_page) + page_size);
    int32_t frames = frame_count;
    decode_bytes(small_gif());
    decode_bytes(with_byte(small_gif(), 12, 1));
    EXPECT_EQ(frame_count, frames);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), draw_page));
    EXPECT_EQ(console_y, 0);
}

INSTANTIATE_TEST_SUITE_P(RowOrders, GifLoadQuiet, testing::Values(-1, 1));
