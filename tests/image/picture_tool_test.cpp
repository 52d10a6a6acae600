// picture_tool_test.cpp -- mazewalk-picture: conversions, output formats and errors
#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/gif_fixture.h"

namespace {

struct ToolRun {
    int status;
    std::string error; // what the tool wrote on stderr
};

std::string quote(const std::string &s) {
    return "'" + s + "'";
}

// Names in the temporary directory that tests running side by side do not share.
std::string temp_path(const std::string &name) {
    return testing::TempDir() + "mazewalk-" + std::to_string(getpid()) + "-" + name;
}

// Runs the tool with `args`; `limits` is shell text run before it in the same shell (ulimit).
ToolRun run_tool(const std::vector<std::string> &args, const std::string &limits = "") {
    std::string errors = temp_path("tool-stderr.txt");
    std::string command = limits + quote(MAZEWALK_PICTURE_TOOL);
    for (const std::string &a : args) command += " " + quote(a);
    command += " 2>" + quote(errors);
    int raw = std::system(command.c_str());
    Bytes e = read_file(errors);
    std::remove(errors.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, std::string(e.begin(), e.end())};
}

// A small photo-like RGB picture: smooth gradients in every channel.
std::vector<uint8_t> photo_rgb(int w, int h) {
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            uint8_t *p = &rgb[(size_t(y) * w + x) * 3];
            p[0] = uint8_t(x * 255 / (w - 1));
            p[1] = uint8_t(y * 255 / (h - 1));
            p[2] = uint8_t(128 + 100 * std::sin(double(x + y) / 9.0));
        }
    return rgb;
}

struct Raw {
    bool ok;
    picture_extent w = 0, h = 0;
    Bytes pixels;
    uint8_t palette[768];
};

Raw load_raw(const std::string &path) {
    Raw r;
    uint8_t *p = raw_load(path.c_str(), r.palette, &r.w, &r.h);
    r.ok = p != nullptr;
    if (p) {
        r.pixels.assign(p, p + int64_t(r.w) * r.h);
        mem_free(&p);
    }
    return r;
}

// A whole 2 x 2 raw picture: header, a grey palette, four pixels.
Bytes tiny_raw() {
    Bytes file{0, 2, 0, 2};
    for (int k = 0; k < 256; k++) file.insert(file.end(), 3, uint8_t(k));
    file.insert(file.end(), {1, 2, 3, 4});
    return file;
}

bool one_line(const std::string &s) {
    return !s.empty() && s.back() == '\n' && s.find('\n') == s.size() - 1;
}

void put_le(Bytes &b, uint32_t v, int bytes) {
    for (int k = 0; k < bytes; k++) b.push_back(uint8_t(v >> (8 * k)));
}

// A BMP: 54-byte header (BITMAPINFOHEADER, no palette), then `pixel_bytes` bytes of pixels.
Bytes bmp_file(uint32_t w, uint32_t h, int bpp, size_t pixel_bytes) {
    Bytes b{'B', 'M'};
    put_le(b, uint32_t(54 + pixel_bytes), 4);
    put_le(b, 0, 4);
    put_le(b, 54, 4);
    put_le(b, 40, 4);
    put_le(b, w, 4);
    put_le(b, h, 4);
    put_le(b, 1, 2);
    put_le(b, uint32_t(bpp), 2);
    put_le(b, 0, 4); // no compression
    put_le(b, uint32_t(pixel_bytes), 4);
    put_le(b, 2835, 4);
    put_le(b, 2835, 4);
    put_le(b, 0, 4);
    put_le(b, 0, 4);
    for (size_t i = 0; i < pixel_bytes; i++) b.push_back(uint8_t(i * 37));
    return b;
}

// An uncompressed true-colour TGA header (kind 2, 24 bits), then `pixel_bytes` bytes.
Bytes tga_file(uint16_t w, uint16_t h, size_t pixel_bytes) {
    Bytes b(18, 0);
    b[2] = 2;
    b[12] = uint8_t(w);
    b[13] = uint8_t(w >> 8);
    b[14] = uint8_t(h);
    b[15] = uint8_t(h >> 8);
    b[16] = 24;
    for (size_t i = 0; i < pixel_bytes; i++) b.push_back(uint8_t(i * 11));
    return b;
}

// A run-length true-colour TGA header (kind 10, 24 bits) and one packet repeating one pixel up
// to 128 times: a file of 22 bytes whatever size it declares.
Bytes tga_rle_file(uint16_t w, uint16_t h) {
    Bytes b = tga_file(w, h, 0);
    b[2] = 10;
    const uint32_t run = std::min<uint32_t>(uint32_t(w) * h, 128);
    for (uint8_t v : {uint8_t(0x80 | (run - 1)), uint8_t(1), uint8_t(2), uint8_t(3)}) b.push_back(v);
    return b;
}

// A JPEG that is nothing but its start and a baseline frame header of w x h, 3 components.
Bytes jpeg_header(uint16_t w, uint16_t h) {
    return {0xff,       0xd8,
            0xff,       0xc0,
            0,          17,
            8,          uint8_t(h >> 8),
            uint8_t(h), uint8_t(w >> 8),
            uint8_t(w), 3,
            1,          0x11,
            0,          2,
            0x11,       0,
            3,          0x11,
            0};
}

// A GIF with the given signature whose screen and image are w x h, with a few codes of data.
Bytes gif_declaring(int w, int h, const char *signature) {
    Bytes b = gif_header(w, h, 4, signature);
    Bytes d = image_descriptor(w, h, 0, 2);
    b.insert(b.end(), d.begin(), d.end());
    Bytes data = sub_blocks(pack_codes({4, 1, 2, 3, 5}, 2));
    b.insert(b.end(), data.begin(), data.end());
    b.push_back(';');
    return b;
}

// A raw picture's header and palette declaring w x h, with `pixel_bytes` bytes of pixels.
Bytes raw_declaring(uint16_t w, uint16_t h, size_t pixel_bytes) {
    Bytes b{uint8_t(w >> 8), uint8_t(w), uint8_t(h >> 8), uint8_t(h)};
    b.resize(772 + pixel_bytes, 9);
    return b;
}

Bytes text_bytes(const std::string &text) {
    return Bytes(text.begin(), text.end());
}

// A Radiance HDR declaring w x h with `pixel_bytes` bytes of flat RGBE pixels after its header.
Bytes hdr_file(int w, int h, size_t pixel_bytes) {
    Bytes b = text_bytes("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y " + std::to_string(h) + " +X " +
                         std::to_string(w) + "\n");
    for (size_t i = 0; i < pixel_bytes; i++) b.push_back(uint8_t(i % 4 == 3 ? 128 : 60 + i % 7));
    return b;
}

// A binary PGM of w x h samples of 1 byte (maxval 255) or 2 (maxval 65535).
Bytes pgm_file(int w, int h, int sample_bytes) {
    Bytes b = text_bytes("P5\n" + std::to_string(w) + " " + std::to_string(h) + "\n" +
                         (sample_bytes == 2 ? "65535" : "255") + "\n");
    b.resize(b.size() + size_t(w) * h * sample_bytes, 0x5a);
    return b;
}

// A 2 x 2 RGB PSD of 16-bit channels, uncompressed (compression 0: the planes' samples follow)
// or RLE (1: row byte counts, then PackBits rows, each a literal run of the row's 4 bytes).
Bytes psd16_file(int compression) {
    Bytes b = text_bytes("8BPS");
    for (int v : {0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 2, 0, 16, 0, 3})
        b.push_back(uint8_t(v));
    b.resize(b.size() + 12, 0); // colour mode data, image resources, layers: all empty
    b.push_back(0);
    b.push_back(uint8_t(compression));
    if (compression == 0) {
        for (int i = 0; i < 3 * 4; i++) b.insert(b.end(), {uint8_t(i * 20), uint8_t(i)});
    } else {
        for (int row = 0; row < 3 * 2; row++) b.insert(b.end(), {0, 5});
        for (int row = 0; row < 3 * 2; row++) b.insert(b.end(), {3, 200, 1, 100, 2});
    }
    return b;
}

// A fresh empty directory in the temporary directory, and what it holds.
std::string fresh_dir(const std::string &name) {
    const std::string dir = temp_path(name);
    std::system(("rm -rf " + quote(dir)).c_str());
    mkdir(dir.c_str(), 0777);
    return dir;
}

std::vector<std::string> dir_entries(const std::string &dir) {
    std::vector<std::string> names;
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

} // namespace

TEST(PictureTool, Gif87aToRawKeepsTheDecodersPicture) {
    Bytes pixels;
    for (int i = 0; i < 35 * 9; i++) pixels.push_back(uint8_t((i * 7 / 5) % 4));
    TempFile gif(make_gif(35, 9, 4, pixels, 2));
    std::string out = temp_path("from-gif.mur");
    ToolRun r = run_tool({gif.path, out});
    ASSERT_EQ(r.status, 0) << r.error;
    Raw raw = load_raw(out);
    ASSERT_TRUE(raw.ok);
    Decoded d = decode_bytes(read_file(gif.path));
    EXPECT_EQ(raw.w, d.width);
    EXPECT_EQ(raw.h, d.height);
    EXPECT_EQ(raw.pixels, d.pixels);
    EXPECT_EQ(Bytes(raw.palette, raw.palette + 12), Bytes(d.palette, d.palette + 12));
    EXPECT_EQ(Bytes(raw.palette + 12, raw.palette + 768), Bytes(756, 0));
    std::remove(out.c_str());
}

TEST(PictureTool, PhotoIsQuantizedWithBlackAndWhiteKept) {
    const int w = 96, h = 64;
    std::vector<uint8_t> rgb = photo_rgb(w, h);
    std::string png = temp_path("photo.png");
    ASSERT_NE(stbi_write_png(png.c_str(), w, h, 3, rgb.data(), w * 3), 0);
    std::string mur = temp_path("photo.mur");
    ToolRun r = run_tool({png, mur});
    ASSERT_EQ(r.status, 0) << r.error;
    Raw raw = load_raw(mur);
    ASSERT_TRUE(raw.ok);
    ASSERT_EQ(raw.w, w);
    ASSERT_EQ(raw.h, h);
    EXPECT_EQ(Bytes(raw.palette, raw.palette + 3), Bytes(3, 0));
    EXPECT_EQ(Bytes(raw.palette + 765, raw.palette + 768), Bytes(3, 255));
    // 200 fills the mouse cursor: a light grey of its own that no pixel uses.
    EXPECT_EQ(Bytes(raw.palette + 600, raw.palette + 603), Bytes(3, 224));
    double error = 0;
    for (size_t i = 0; i < raw.pixels.size(); i++) {
        ASSERT_GE(raw.pixels[i], 1);
        ASSERT_LE(raw.pixels[i], 254);
        ASSERT_NE(raw.pixels[i], 200);
        for (int k = 0; k < 3; k++)
            error += std::abs(int(raw.palette[3 * raw.pixels[i] + k]) - int(rgb[3 * i + k]));
    }
    // Dithering spreads a few levels of error; a wrong palette entry costs far more.
    EXPECT_LT(error / double(raw.pixels.size() * 3), 10.0) << "mean error per channel";

    // Scaled first, then quantized.
    ToolRun scaled = run_tool({png, mur, "--size", "40x25"});
    ASSERT_EQ(scaled.status, 0) << scaled.error;
    raw = load_raw(mur);
    ASSERT_TRUE(raw.ok);
    EXPECT_EQ(raw.w, 40);
    EXPECT_EQ(raw.h, 25);
    std::remove(png.c_str());
    std::remove(mur.c_str());
}

TEST(PictureTool, OutputFormatsAgree) {
    // One raw picture written as GIF87a, PNG and PGM: the same indices or colours in each.
    const int w = 50, h = 30;
    Bytes file{0, uint8_t(w), 0, uint8_t(h)};
    for (int k = 0; k < 256; k++)
        file.insert(file.end(), {uint8_t(k), uint8_t(k * 3), uint8_t(255 - k)});
    for (int i = 0; i < w * h; i++) file.push_back(uint8_t((i / 3) * 13 % 256));
    TempFile mur(file, ".mur");
    Raw source = load_raw(mur.path);
    ASSERT_TRUE(source.ok);

    std::string gif = temp_path("out.gif"), png = temp_path("out.png"), pgm = temp_path("out.pgm");
    for (const std::string &out : {gif, png, pgm}) {
        ToolRun r = run_tool({mur.path, out});
        ASSERT_EQ(r.status, 0) << out << ": " << r.error;
    }
    Bytes gif_bytes = read_file(gif);
    ASSERT_GE(gif_bytes.size(), 6u);
    EXPECT_EQ(std::string(gif_bytes.begin(), gif_bytes.begin() + 6), "GIF87a");
    Decoded d = decode_bytes(gif_bytes);
    ASSERT_TRUE(d.ok) << d.message;
    EXPECT_EQ(d.pixels, source.pixels);
    EXPECT_EQ(Bytes(d.palette, d.palette + 768), Bytes(source.palette, source.palette + 768));

    int pw, ph, n;
    uint8_t *rgb = stbi_load(png.c_str(), &pw, &ph, &n, 3);
    ASSERT_NE(rgb, nullptr);
    ASSERT_EQ(pw, w);
    ASSERT_EQ(ph, h);
    for (int i = 0; i < w * h; i++)
        ASSERT_EQ(std::memcmp(rgb + 3 * i, source.palette + 3 * source.pixels[size_t(i)], 3), 0)
            << "pixel " << i;
    stbi_image_free(rgb);

    std::string head = "P5\n50 30\n255\n";
    Bytes expected(head.begin(), head.end());
    expected.insert(expected.end(), source.pixels.begin(), source.pixels.end());
    EXPECT_EQ(read_file(pgm), expected);
    for (const std::string &out : {gif, png, pgm}) std::remove(out.c_str());
}

TEST(PictureTool, Gif89aGoesThroughTheQuantizer) {
    Bytes pixels;
    for (int i = 0; i < 20 * 20; i++) pixels.push_back(uint8_t(i % 16));
    Bytes file = make_gif(20, 20, 16, pixels, 4);
    file[4] = '9';
    TempFile gif(file);
    std::string out = temp_path("from-89a.mur");
    ToolRun r = run_tool({gif.path, out});
    ASSERT_EQ(r.status, 0) << r.error;
    Raw raw = load_raw(out);
    ASSERT_TRUE(raw.ok);
    EXPECT_EQ(raw.w, 20);
    // Sixteen colours survive exactly: each source colour maps to one entry of that colour.
    for (size_t i = 0; i < raw.pixels.size(); i++) {
        int k = pixels[i];
        const uint8_t want[3] = {uint8_t(k), uint8_t(255 - k), uint8_t(k * 7)};
        ASSERT_EQ(std::memcmp(raw.palette + 3 * raw.pixels[i], want, 3), 0) << "pixel " << i;
    }
    std::remove(out.c_str());
}

TEST(PictureTool, Errors) {
    TempFile cycle(make_gif_codes(4, 1, 4, {4, 0, 7, 1, 7, 5}, 2));
    TempFile junk(Bytes(100, 'j'), ".png");
    TempFile short_raw(Bytes{0, 9, 0, 9, 1, 2}, ".mur");
    const std::string out = temp_path("never.mur");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char *says; // part of the message
    };
    const Case cases[] = {
        {{cycle.path, out}, 1, "Corrupt GIF file (OutCount)!"},
        {{junk.path, out}, 1, "cannot read"},
        {{short_raw.path, out}, 1, "not a raw picture"},
        {{temp_path("missing.png"), out}, 1, "cannot open"},
        {{}, 2, "usage"},
        {{cycle.path}, 2, "usage"},
        {{cycle.path, out, "third"}, 2, "usage"},
        {{cycle.path, temp_path("out.jpg")}, 2, "OUT must end"},
        {{cycle.path, out, "--size", "12"}, 2, "--size"},
        {{cycle.path, out, "--size", "0x5"}, 2, "--size"},
        // Numbers beyond the range are refused, not wrapped (2^32 + 1 would read as 1).
        {{cycle.path, out, "--size", "4294967297x3"}, 2, "--size"},
        {{cycle.path, out, "--size", "3x65536"}, 2, "--size"},
        {{cycle.path, out, "--size", "-3x3"}, 2, "--size"},
        {{cycle.path, out, "--size", "3x3x"}, 2, "--size"},
        {{cycle.path, out, "--size"}, 2, "--size"},
        {{cycle.path, out, "--quality"}, 2, "unknown option"},
    };
    for (const Case &c : cases) {
        std::string all;
        for (const std::string &a : c.args) all += a + " ";
        SCOPED_TRACE(all);
        ToolRun r = run_tool(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(one_line(r.error)) << r.error;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
        EXPECT_FALSE(std::ifstream(out).good());
    }
}

TEST(PictureTool, HelpShowsTheUsage) {
    for (const char *program : {MAZEWALK_PICTURE_TOOL, MAKE_TEXTURE}) {
        const std::string out = temp_path("help.txt");
        const std::string command = std::string("'") + program + "' --help >'" + out + "' 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << program;
        const Bytes text = read_file(out);
        EXPECT_EQ(std::string(text.begin(), text.end()).rfind("usage: ", 0), 0u) << program;
        std::remove(out.c_str());
    }
}

// A picture too large for memory (the address space held to 1 GB here) ends as one line and
// status 1, however large the sizes the range and the limits, raised, allow.
TEST(PictureTool, AllocationFailureIsOneLine) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator ends the process on a failed allocation";
#else
    TempFile mur(tiny_raw(), ".mur");
    const std::string out = temp_path("huge.mur");
    ToolRun r = run_tool({mur.path, out, "--size", "65535x65535", "--max-pixels", "4294836225"},
                         "ulimit -v 1000000; ");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(one_line(r.error)) << r.error;
    EXPECT_NE(r.error.find("not enough memory"), std::string::npos) << r.error;
    EXPECT_FALSE(std::ifstream(out).good());
#endif
}

// Every output format is created with the user's usual mode: 0666 less the umask.
TEST(PictureTool, OutputsShareTheUsualMode) {
    TempFile mur(tiny_raw(), ".mur");
    const mode_t mask = umask(0);
    umask(mask);
    for (const char *kind : {".mur", ".gif", ".png", ".pgm"}) {
        const std::string out = temp_path(std::string("mode") + kind);
        std::remove(out.c_str());
        ToolRun r = run_tool({mur.path, out});
        ASSERT_EQ(r.status, 0) << kind << ": " << r.error;
        struct stat st {};
        ASSERT_EQ(stat(out.c_str(), &st), 0) << kind;
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << kind;
        std::remove(out.c_str());
    }
}

// A picture with no pixels is refused in every output format: one line, status 1, no file.
TEST(PictureTool, PictureWithoutPixelsIsRefused) {
    Bytes gif89a = make_gif(0, 0, 4, {}, 2);
    gif89a[4] = '9';
    struct Input {
        const char *kind;
        Bytes file;
        const char *suffix;
    };
    const Input inputs[] = {
        {"BMP", bmp_file(0, 0, 24, 0), ".bmp"},
        {"GIF89a", gif89a, ".gif"},
        {"GIF87a", make_gif(0, 0, 4, {}, 2), ".gif"},
        {"raw", raw_declaring(0, 0, 0), ".mur"},
    };
    const std::string dir = fresh_dir("empty");
    for (const Input &input : inputs) {
        TempFile in(input.file, input.suffix);
        for (const char *kind : {".mur", ".gif", ".png", ".pgm"}) {
            SCOPED_TRACE(std::string(input.kind) + " to " + kind);
            ToolRun r = run_tool({in.path, dir + "/out" + kind});
            EXPECT_EQ(r.status, 1);
            EXPECT_TRUE(one_line(r.error)) << r.error;
            EXPECT_NE(r.error.find("no pixels"), std::string::npos) << r.error;
            EXPECT_EQ(dir_entries(dir), std::vector<std::string>{});
        }
    }
    rmdir(dir.c_str());
}

// Tiny files declaring huge pictures are refused from their headers, before anything is
// decoded: beyond the pixel limit (2^27 unless raised), and, for the uncompressed kinds, when
// the file is shorter than its pixels. A limit raised lets a picture through, exactly to the
// pixel; an uncompressed file exactly as long as its pixels converts.
TEST(PictureTool, HugeDeclaredPicturesAreRefusedFromTheirHeaders) {
    // 3 x 2 at 24 bits: rows of 9 bytes padded to 12; the last row's padding is not needed.
    const size_t bmp_exact = 12 + 9;
    Bytes pgm_short;
    for (char c : std::string("P5\n# comment\n3000 3000\n255\n")) pgm_short.push_back(uint8_t(c));
    pgm_short.resize(pgm_short.size() + 1000, 7);
    struct Case {
        const char *what;
        Bytes file;
        const char *suffix;
        std::vector<std::string> options;
        int status;
        const char *says; // part of the message, when refused
    };
    const Case cases[] = {
        {"BMP 16384^2", bmp_file(16384, 16384, 24, 0), ".bmp", {}, 1, "more than the limit"},
        {"TGA 16384^2", tga_file(16384, 16384, 0), ".tga", {}, 1, "more than the limit"},
        {"JPEG 16384^2", jpeg_header(16384, 16384), ".jpg", {}, 1, "more than the limit"},
        {"GIF89a 16384^2",
         gif_declaring(16384, 16384, "GIF89a"),
         ".gif",
         {},
         1,
         "more than the limit"},
        {"GIF87a 65535x32767",
         gif_declaring(65535, 32767, "GIF87a"),
         ".gif",
         {},
         1,
         "more than the limit"},
        {"raw 65535^2", raw_declaring(65535, 65535, 10), ".mur", {}, 1, "more than the limit"},
        // Raised past the picture's size, the uncompressed file is still shorter than it.
        {"BMP 16384^2, limit raised",
         bmp_file(16384, 16384, 24, 0),
         ".bmp",
         {"--max-pixels", "268435456"},
         1,
         "shorter than its pixels"},
        {"BMP 3000^2", bmp_file(3000, 3000, 24, 100), ".bmp", {}, 1, "shorter than its pixels"},
        {"TGA 3000^2", tga_file(3000, 3000, 100), ".tga", {}, 1, "shorter than its pixels"},
        {"PGM 3000^2", pgm_short, ".pgm", {}, 1, "shorter than its pixels"},
        {"BMP a byte short",
         bmp_file(3, 2, 24, bmp_exact - 1),
         ".bmp",
         {},
         1,
         "shorter than its pixels"},
        {"BMP exact", bmp_file(3, 2, 24, bmp_exact), ".bmp", {}, 0, ""},
        {"TGA a byte short", tga_file(3, 2, 17), ".tga", {}, 1, "shorter than its pixels"},
        {"TGA exact", tga_file(3, 2, 18), ".tga", {}, 0, ""},
        {"6 pixels, limit 5",
         bmp_file(3, 2, 24, bmp_exact),
         ".bmp",
         {"--max-pixels", "5"},
         1,
         "more than the limit of 5"},
        {"6 pixels, limit 6", bmp_file(3, 2, 24, bmp_exact), ".bmp", {"--max-pixels", "6"}, 0, ""},
        // The decoder's memory, from the header at the format's own bytes a pixel: a tiny HDR
        // within the pixel limit would hold floats, 16 bytes each, past the memory limit.
        {"HDR 6000^2 of 50 bytes",
         hdr_file(6000, 6000, 0),
         ".hdr",
         {},
         1,
         "at 16 bytes a pixel needs 576000000 bytes, more than the limit of 268435456"},
        // A 22-byte file within the pixel limit whose decoding would hold 484 MB.
        {"RLE TGA 11000^2 of 22 bytes",
         tga_rle_file(11000, 11000),
         ".tga",
         {},
         1,
         "at 4 bytes a pixel needs 484000000 bytes, more than the limit of 268435456"},
        {"RLE TGA 4^2 of 22 bytes", tga_rle_file(4, 4), ".tga", {}, 0, ""},
        {"HDR 4^2, 255 bytes",
         hdr_file(4, 4, 64),
         ".hdr",
         {"--max-memory", "255"},
         1,
         "more than the limit of 255"},
        {"HDR 4^2, 256 bytes", hdr_file(4, 4, 64), ".hdr", {"--max-memory", "256"}, 0, ""},
        {"16-bit PGM 4^2, 127 bytes",
         pgm_file(4, 4, 2),
         ".pgm",
         {"--max-memory", "127"},
         1,
         "at 8 bytes a pixel"},
        {"16-bit PGM 4^2, 128 bytes", pgm_file(4, 4, 2), ".pgm", {"--max-memory", "128"}, 0, ""},
        {"8-bit PGM 4^2, 63 bytes",
         pgm_file(4, 4, 1),
         ".pgm",
         {"--max-memory", "63"},
         1,
         "at 4 bytes a pixel"},
        {"8-bit PGM 4^2, 64 bytes", pgm_file(4, 4, 1), ".pgm", {"--max-memory", "64"}, 0, ""},
        // The size made obeys the same limits, before anything is read.
        {"--size beyond the pixels",
         bmp_file(3, 2, 24, bmp_exact),
         ".bmp",
         {"--size", "12000x12000", "--max-pixels", "100000"},
         2,
         "--size 12000x12000"},
        {"--size beyond the memory",
         bmp_file(3, 2, 24, bmp_exact),
         ".bmp",
         {"--size", "100x100", "--max-memory", "39999"},
         2,
         "--size 100x100"},
        {"--size within both",
         bmp_file(3, 2, 24, bmp_exact),
         ".bmp",
         {"--size", "100x100", "--max-pixels", "10000", "--max-memory", "40000"},
         0,
         ""},
        // The reader decodes a 16-bit PSD's RLE as if its channels were 8-bit: refused.
        {"16-bit RLE PSD", psd16_file(1), ".psd", {}, 1, "16-bit channels compressed with RLE"},
        {"16-bit PSD", psd16_file(0), ".psd", {}, 0, ""},
    };
    // Half a gigabyte of address space: a decoder that took a huge picture at its word would
    // fail for memory instead of being refused. The sanitizer's shadow memory needs more.
#if defined(__SANITIZE_ADDRESS__)
    const char *address_limit = "";
#else
    const char *address_limit = "ulimit -v 500000; ";
#endif
    const std::string out = temp_path("huge-out.mur");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempFile in(c.file, c.suffix);
        std::remove(out.c_str());
        std::vector<std::string> args{in.path, out};
        args.insert(args.end(), c.options.begin(), c.options.end());
        ToolRun r = run_tool(args, address_limit);
        EXPECT_EQ(r.status, c.status) << r.error;
        if (c.status != 0) {
            EXPECT_TRUE(one_line(r.error)) << r.error;
            EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
            EXPECT_FALSE(std::ifstream(out).good());
        } else {
            EXPECT_TRUE(load_raw(out).ok);
        }
    }
    std::remove(out.c_str());
    for (const char *option : {"--max-pixels", "--max-memory"}) {
        for (const char *bad : {"0", "-1", "12x", "99999999999999999999"}) {
            TempFile in(bmp_file(3, 2, 24, bmp_exact), ".bmp");
            ToolRun r = run_tool({in.path, out, option, bad});
            EXPECT_EQ(r.status, 2) << bad;
            EXPECT_NE(r.error.find(option), std::string::npos) << r.error;
        }
    }
}

// The reader's reasons, made readable: it names an unknown PNG chunk by its four raw bytes, so
// that a NUL among them left "cannot read ()" or a stump, and a GIF89a without an image gave no
// reason at all; bytes a terminal acts on are shown escaped.
TEST(PictureTool, ReadersReasonsAreReadable) {
    const int w = 8, h = 8;
    std::vector<uint8_t> rgb = photo_rgb(w, h);
    const std::string made = temp_path("reason-source.png");
    ASSERT_NE(stbi_write_png(made.c_str(), w, h, 3, rgb.data(), w * 3), 0);
    const Bytes png = read_file(made);
    std::remove(made.c_str());
    // The chunk after the 8-byte signature and the 25-byte IHDR: its type at 37..40.
    ASSERT_EQ(std::string(png.begin() + 37, png.begin() + 41), "IDAT");
    auto with_type = [&](const char type[4]) {
        Bytes b = png;
        std::memcpy(&b[37], type, 4);
        return b;
    };
    struct Case {
        const char *what;
        Bytes file;
        const char *says;
    };
    const Case cases[] = {
        {"chunk type starting with NUL", with_type(std::string("\0DAT", 4).c_str()),
         "unknown chunk"},
        {"chunk type with a NUL inside", with_type(std::string("I\0AT", 4).c_str()),
         "unknown chunk"},
        {"chunk type of an escape sequence", with_type("\x1b[2J"), "\\x1b[2J"},
        {"GIF89a without an image",
         [] {
             Bytes b = gif_header(2, 2, 4, "GIF89a");
             b.push_back(';');
             return b;
         }(),
         "no image"},
    };
    const std::string out = temp_path("reason.mur");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempFile in(c.file, ".png");
        ToolRun r = run_tool({in.path, out});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(one_line(r.error)) << r.error;
        EXPECT_EQ(r.error.find("()"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
        for (size_t i = 0; i + 1 < r.error.size(); i++)
            EXPECT_GE(uint8_t(r.error[i]), 0x20) << "byte " << i << " of " << r.error;
        EXPECT_FALSE(std::ifstream(out).good());
    }
}

// Names from outside reach the terminal escaped, as the runner's and the window's messages
// show them: a missing input, an unknown option, an input that cannot be read and an output
// that cannot be written, each named with an escape sequence in it.
TEST(PictureTool, NamesInMessagesAreEscaped) {
    const std::string esc = "\x1b[2J";
    const std::string junk = temp_path("junk" + esc + ".png");
    std::ofstream(junk) << std::string(100, 'j');
    TempFile raw(tiny_raw(), ".mur");
    const std::vector<std::string> cases[] = {
        {temp_path("missing" + esc + ".png"), temp_path("out.mur")},
        {raw.path, temp_path("out.mur"), "--" + esc},
        {junk, temp_path("out.mur")},
        {raw.path, temp_path("no-folder" + esc) + "/out.mur"},
    };
    for (const std::vector<std::string> &args : cases) {
        ToolRun r = run_tool(args);
        SCOPED_TRACE(r.error);
        EXPECT_NE(r.status, 0);
        EXPECT_TRUE(one_line(r.error));
        EXPECT_EQ(r.error.find('\x1b'), std::string::npos);
        EXPECT_NE(r.error.find("\\x1b[2J"), std::string::npos);
    }
    std::remove(junk.c_str());
}

// A write that fails (the file size limit here, its signal ignored as a shell's trap does) is
// one line of the program's own, and leaves the target as it was: an earlier file there keeps
// its bytes and no partial or temporary file stays beside it.
TEST(PictureTool, FailedWritesLeaveTheTargetAsItWas) {
    const int w = 200, h = 200;
    Bytes file{0, uint8_t(w), 0, uint8_t(h)};
    for (int k = 0; k < 256; k++)
        file.insert(file.end(), {uint8_t(k), uint8_t(k * 5), uint8_t(k * 9)});
    Lcg random(7);
    for (int i = 0; i < w * h; i++) file.push_back(uint8_t(random.next()));
    TempFile mur(file, ".mur");
    const std::string dir = fresh_dir("writes");
    const Bytes old{'o', 'l', 'd'};
    for (const char *kind : {".mur", ".gif", ".png", ".pgm"}) {
        SCOPED_TRACE(kind);
        const std::string out = dir + "/out" + kind;
        std::ofstream(out, std::ios::binary).write("old", 3);
        ToolRun r = run_tool({mur.path, out}, "trap '' XFSZ; ulimit -f 8; ");
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(one_line(r.error)) << r.error;
        EXPECT_NE(r.error.find("cannot write"), std::string::npos) << r.error;
        EXPECT_EQ(dir_entries(dir), std::vector<std::string>{std::string("out") + kind});
        EXPECT_EQ(read_file(out), old);
        std::remove(out.c_str());
        // Without the limit the same conversion replaces the earlier file.
        std::ofstream(out, std::ios::binary).write("old", 3);
        ToolRun fine = run_tool({mur.path, out});
        EXPECT_EQ(fine.status, 0) << fine.error;
        EXPECT_GT(read_file(out).size(), 1000u);
        EXPECT_EQ(dir_entries(dir), std::vector<std::string>{std::string("out") + kind});
        std::remove(out.c_str());
    }
    rmdir(dir.c_str());
}
