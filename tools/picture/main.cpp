// main.cpp -- mazewalk-picture: converts photos and GIFs into pictures the demo loads
//
//   mazewalk-picture IN OUT [--size WxH]
//
// IN: a GIF87a (read by the program's own decoder), a raw picture (.mur), or a PNG, JPEG, BMP,
// TGA or GIF89a (stb_image), the last reduced to at most 253 colours by libimagequant with
// index 0 black, 255 white and 200 (the mouse cursor's fill) light grey. --size resamples to
// W x H before quantizing. OUT by extension: .mur, .gif (GIF87a through giflib), .png (the
// colours), .pgm (the indices). Errors, a failed allocation among them: one line on stderr and
// status 1; bad usage: status 2.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <gif_lib.h>
#include <libimagequant.h>
#include <png.h>
#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>

#include "config/version.h"
#include "image/image.h"
#include "tools/picture/usage.h"

namespace {

// The mouse cursor is filled with palette index 200; a converted picture makes it this grey.
constexpr unsigned CURSOR_FILL = 200;
constexpr uint8_t CURSOR_GREY = 224;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // indices
    std::vector<uint8_t> palette; // 768 bytes
};

// Bad usage: one line on stderr, status 2.
int bad_usage(const char *problem) {
    std::fprintf(stderr,
                 "mazewalk-picture: %s; usage: mazewalk-picture IN OUT [--size WxH] "
                 "(OUT: .mur, .gif, .png or .pgm)\n",
                 problem);
    return 2;
}

// Raised for a failure the user should read: the message and exit status 1.
struct Failure {
    std::string message;
};

std::string lower_extension(const std::string &path) {
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string e = path.substr(dot);
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return std::tolower(c); });
    return e;
}

bool starts_with_gif87a(const std::string &path) {
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char sig[6] = {};
    bool yes = std::fread(sig, 1, 6, f) == 6 && std::memcmp(sig, "GIF87a", 6) == 0;
    std::fclose(f);
    return yes;
}

Picture take_block(uint8_t *block, int32_t w, int32_t h, const uint8_t *palette) {
    Picture p;
    p.width = w;
    p.height = h;
    p.pixels.assign(block, block + int64_t(w) * h);
    p.palette.assign(palette, palette + 768);
    mem_free(&block);
    return p;
}

Picture read_gif87a(const std::string &path) {
    uint8_t palette[768] = {}; // entries the file does not define stay 0
    picture_extent w = 0, h = 0;
    uint8_t *block = gif_load(path.c_str(), palette, &w, &h, 0);
    if (!block) throw Failure{path + ": " + gif_message};
    return take_block(block, w, h, palette);
}

Picture read_raw(const std::string &path) {
    uint8_t palette[768] = {};
    picture_extent w = 0, h = 0;
    uint8_t *block = raw_load(path.c_str(), palette, &w, &h);
    if (!block) throw Failure{path + ": not a raw picture (shorter than its header says)"};
    return take_block(block, w, h, palette);
}

// RGBA pixels of a picture, through its palette.
std::vector<uint8_t> to_rgba(const Picture &p) {
    std::vector<uint8_t> rgba(p.pixels.size() * 4);
    for (size_t i = 0; i < p.pixels.size(); i++) {
        std::memcpy(&rgba[4 * i], &p.palette[3 * size_t(p.pixels[i])], 3);
        rgba[4 * i + 3] = 255;
    }
    return rgba;
}

// Reduces RGBA pixels to indices 1..254 but 200, leaving 0 black and 255 white, and 200 the
// light grey that fills the mouse cursor, so that the pointer shows over dark walls whatever
// the picture's colours. Transparent parts are shown over black.
Picture quantize(std::vector<uint8_t> rgba, int w, int h) {
    for (size_t i = 0; i < rgba.size(); i += 4) {
        for (int k = 0; k < 3; k++) rgba[i + k] = uint8_t((rgba[i + k] * rgba[i + 3] + 127) / 255);
        rgba[i + 3] = 255;
    }
    liq_attr *attr = liq_attr_create();
    liq_set_max_colors(attr, 253);
    liq_image *image = liq_image_create_rgba(attr, rgba.data(), w, h, 0);
    liq_result *result = nullptr;
    if (!image || liq_image_quantize(image, attr, &result) != LIQ_OK) {
        if (image) liq_image_destroy(image);
        liq_attr_destroy(attr);
        throw Failure{"cannot reduce the picture's colours"};
    }
    liq_set_dithering_level(result, 1.0f);
    Picture p;
    p.width = w;
    p.height = h;
    p.pixels.resize(size_t(w) * h);
    liq_write_remapped_image(result, image, p.pixels.data(), p.pixels.size());
    const liq_palette *colours = liq_get_palette(result);
    p.palette.assign(768, 0);
    // Quantizer colour k becomes index k + 1, or k + 2 from the cursor's index on.
    auto index_of = [](unsigned k) { return k + 1 < CURSOR_FILL ? k + 1 : k + 2; };
    for (unsigned k = 0; k < colours->count; k++) {
        p.palette[3 * index_of(k)] = colours->entries[k].r;
        p.palette[3 * index_of(k) + 1] = colours->entries[k].g;
        p.palette[3 * index_of(k) + 2] = colours->entries[k].b;
    }
    std::fill(p.palette.begin() + 3 * CURSOR_FILL, p.palette.begin() + 3 * CURSOR_FILL + 3,
              CURSOR_GREY);
    std::fill(p.palette.begin() + 765, p.palette.end(), 255);
    for (uint8_t &v : p.pixels) v = uint8_t(index_of(v));
    liq_result_destroy(result);
    liq_image_destroy(image);
    liq_attr_destroy(attr);
    return p;
}

std::vector<uint8_t> resize(const std::vector<uint8_t> &rgba, int w, int h, int new_w, int new_h) {
    std::vector<uint8_t> out(size_t(new_w) * new_h * 4);
    if (!stbir_resize_uint8_srgb(rgba.data(), w, h, 0, out.data(), new_w, new_h, 0, 4, 3, 0))
        throw Failure{"cannot resize the picture"};
    return out;
}

void write_all(const std::string &path, const std::vector<uint8_t> &bytes) {
    FILE *f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) throw Failure{path + ": cannot write"};
}

void write_raw(const std::string &path, const Picture &p) {
    std::vector<uint8_t> b{uint8_t(p.width >> 8), uint8_t(p.width), uint8_t(p.height >> 8),
                           uint8_t(p.height)};
    b.insert(b.end(), p.palette.begin(), p.palette.end());
    b.insert(b.end(), p.pixels.begin(), p.pixels.end());
    write_all(path, b);
}

void write_pgm(const std::string &path, const Picture &p) {
    std::string head =
        "P5\n" + std::to_string(p.width) + " " + std::to_string(p.height) + "\n255\n";
    std::vector<uint8_t> b(head.begin(), head.end());
    b.insert(b.end(), p.pixels.begin(), p.pixels.end());
    write_all(path, b);
}

void write_png(const std::string &path, const Picture &p) {
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) throw Failure{path + ": cannot write"};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<uint8_t> row(size_t(p.width) * 3);
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        throw Failure{path + ": cannot write"};
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(p.width), png_uint_32(p.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < p.height; y++) {
        for (int x = 0; x < p.width; x++)
            std::memcpy(&row[size_t(x) * 3],
                        &p.palette[3 * size_t(p.pixels[size_t(y) * p.width + x])], 3);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(f) != 0) throw Failure{path + ": cannot write"};
}

// GIF87a through giflib's encoder, then read back with our decoder: a picture with very long
// runs of one colour can make strings longer than the decoder's limit.
void write_gif(const std::string &path, const Picture &p) {
    // Opened here rather than by giflib, which would create the file with mode 0600: a GIF gets
    // the same mode as the other outputs (0666 less the umask).
    int error = 0;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) throw Failure{path + ": cannot write"};
    GifFileType *gif = EGifOpenFileHandle(fd, &error);
    if (!gif) {
        close(fd);
        throw Failure{path + ": cannot write (" + GifErrorString(error) + ")"};
    }
    EGifSetGifVersion(gif, false);
    ColorMapObject *map = GifMakeMapObject(256, nullptr);
    for (int k = 0; k < 256; k++)
        map->Colors[k] = GifColorType{p.palette[3 * k], p.palette[3 * k + 1], p.palette[3 * k + 2]};
    bool ok = EGifPutScreenDesc(gif, p.width, p.height, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, p.width, p.height, false, nullptr) == GIF_OK;
    std::vector<uint8_t> line(size_t(p.width));
    for (int y = 0; ok && y < p.height; y++) {
        std::copy_n(p.pixels.begin() + long(y) * p.width, p.width, line.begin());
        ok = EGifPutLine(gif, line.data(), p.width) == GIF_OK;
    }
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(map);
    if (!ok) throw Failure{path + ": cannot write (" + GifErrorString(error) + ")"};

    uint8_t palette[768] = {};
    picture_extent w = 0, h = 0;
    uint8_t *block = gif_load(path.c_str(), palette, &w, &h, 0);
    bool same = block && w == p.width && h == p.height &&
                std::memcmp(block, p.pixels.data(), p.pixels.size()) == 0 &&
                std::memcmp(palette, p.palette.data(), 768) == 0;
    std::string message = gif_message;
    mem_free(&block);
    if (!same) {
        std::remove(path.c_str());
        throw Failure{path + ": the GIF written does not read back (" + message +
                      "); write a .mur instead"};
    }
}

// One side of --size: decimal digits only, 1..65535 (a longer number is out of range, never
// wrapped).
bool parse_side(const char *first, const char *last, int *side) {
    unsigned value = 0;
    const std::from_chars_result r = std::from_chars(first, last, value);
    if (first == last || *first < '0' || *first > '9' || r.ptr != last || r.ec != std::errc())
        return false;
    if (value < 1 || value > 65535) return false;
    *side = int(value);
    return true;
}

bool parse_size(const char *text, int *w, int *h) {
    const char *end = text + std::strlen(text);
    const char *x = std::find_if(text, end, [](char c) { return c == 'x' || c == 'X'; });
    return x != end && parse_side(text, x, w) && parse_side(x + 1, end, h);
}

} // namespace

int main(int argc, char **argv) {
    std::vector<std::string> files;
    int size_w = 0, size_h = 0;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(picture_usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs(picture_version, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--size") == 0) {
            if (i + 1 >= argc || !parse_size(argv[i + 1], &size_w, &size_h))
                return bad_usage("--size needs WxH, each 1..65535");
            i++;
        } else if (argv[i][0] == '-' && argv[i][1] != 0) {
            return bad_usage((std::string("unknown option ") + argv[i]).c_str());
        } else {
            files.push_back(argv[i]);
        }
    }
    if (files.size() != 2) return bad_usage("IN and OUT are needed");
    const std::string &in = files[0], &out = files[1];
    const std::string out_kind = lower_extension(out);
    if (out_kind != ".mur" && out_kind != ".gif" && out_kind != ".png" && out_kind != ".pgm")
        return bad_usage("OUT must end in .mur, .gif, .png or .pgm");

    try {
        if (!file_exists(in.c_str())) throw Failure{in + ": cannot open"};
        Picture picture;
        std::vector<uint8_t> rgba; // set for inputs that still need quantizing
        if (starts_with_gif87a(in)) {
            picture = read_gif87a(in);
        } else if (lower_extension(in) == ".mur") {
            picture = read_raw(in);
        } else {
            int w, h, n;
            uint8_t *pixels = stbi_load(in.c_str(), &w, &h, &n, 4);
            if (!pixels) throw Failure{in + ": cannot read (" + stbi_failure_reason() + ")"};
            picture.width = w;
            picture.height = h;
            rgba.assign(pixels, pixels + size_t(w) * h * 4);
            stbi_image_free(pixels);
        }
        if (size_w > 0) {
            if (rgba.empty()) rgba = to_rgba(picture);
            if (picture.width == 0 || picture.height == 0)
                throw Failure{in + ": an empty picture cannot be resized"};
            rgba = resize(rgba, picture.width, picture.height, size_w, size_h);
            picture.width = size_w;
            picture.height = size_h;
        }
        if (picture.width > 65535 || picture.height > 65535)
            throw Failure{in + ": larger than 65535 x 65535; use --size"};
        if (!rgba.empty()) picture = quantize(std::move(rgba), picture.width, picture.height);

        if (out_kind == ".mur")
            write_raw(out, picture);
        else if (out_kind == ".gif")
            write_gif(out, picture);
        else if (out_kind == ".png")
            write_png(out, picture);
        else
            write_pgm(out, picture);
    } catch (const Failure &f) {
        std::fprintf(stderr, "mazewalk-picture: %s\n", f.message.c_str());
        return 1;
    } catch (const std::bad_alloc &) {
        std::fprintf(stderr, "mazewalk-picture: not enough memory\n");
        return 1;
    }
    return 0;
}
