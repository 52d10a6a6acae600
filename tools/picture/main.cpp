// main.cpp -- mazewalk-picture: converts photos and GIFs into pictures the demo loads
//
//   mazewalk-picture IN OUT [--size WxH] [--max-pixels N] [--max-memory BYTES]
//
// IN: a GIF87a (read by the program's own decoder), a raw picture (.mur), or a PNG, JPEG, BMP,
// TGA, GIF89a, PSD, HDR, PGM/PPM or Softimage PIC (stb_image), the last reduced to at most 253
// colours by libimagequant with index 0 black, 255 white and 200 (the mouse cursor's fill) light
// grey (photo.cpp). --size resamples to W x H before quantizing. A picture with no pixels,
// declaring more than --max-pixels (2^27 unless raised), or whose decoding would hold more than
// --max-memory bytes (2^28 unless given, or 4 for each pixel a --max-pixels given alone allows;
// photo_pixel_bytes), is refused before it is decoded; so is a --size beyond either. OUT by extension: .mur, .gif
// (GIF87a through giflib), .png (the colours), .pgm (the indices), written beside the target
// and renamed over it when complete. Errors, a failed allocation among them: one line on
// stderr and status 1; bad usage: status 2.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <gif_lib.h>
#include <png.h>

#include "config/version.h"
#include "image/image.h"
#include "image/photo.h"
#include "kernel/posix/lookup.h"
#include "script/script.h"
#include "tools/picture/usage.h"

namespace {

// A name from outside as messages show it: no byte of it reaches the terminal as a control.
std::string shown(const std::string &name) {
    return printable(name);
}

// Bad usage: one line on stderr, status 2.
int bad_usage(const char *problem) {
    std::fprintf(stderr,
                 "mazewalk-picture: %s; usage: mazewalk-picture IN OUT [--size WxH] "
                 "[--max-pixels N] [--max-memory BYTES] (OUT: .mur, .gif, .png or .pgm)\n",
                 problem);
    return 2;
}

std::string lower_extension(const std::string &path) {
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string e = path.substr(dot);
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return std::tolower(c); });
    return e;
}

uint32_t be16(const std::vector<uint8_t> &f, size_t at) {
    return at + 2 <= f.size() ? uint32_t(f[at]) << 8 | f[at + 1] : 0;
}

// The size a GIF87a's first image declares, found where the decoder looks for it (after the
// global colour table, the image separator among the next 100 bytes); false when the file
// ends first, which the decoder reports itself.
bool gif87a_extent(const std::vector<uint8_t> &f, int64_t *w, int64_t *h) {
    if (f.size() < 13) return false;
    size_t at = 13 + ((f[10] & 0x80) ? 3 * (size_t(2) << (f[10] & 7)) : 0);
    const size_t end = std::min(at + 100, f.size());
    while (at < end && f[at] != ',') at++;
    if (at >= end || f.size() - at < 10) return false;
    *w = f[at + 5] | int64_t(f[at + 6]) << 8;
    *h = f[at + 7] | int64_t(f[at + 8]) << 8;
    return true;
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
    if (!block) throw Failure{shown(path) + ": " + gif_message};
    return take_block(block, w, h, palette);
}

Picture read_raw(const std::string &path) {
    uint8_t palette[768] = {};
    picture_extent w = 0, h = 0;
    uint8_t *block = raw_load(path.c_str(), palette, &w, &h);
    if (!block) throw Failure{shown(path) + ": not a raw picture (shorter than its header says)"};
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

// An output written under a temporary name beside its target and renamed over it only when
// complete, so that a failed write leaves nothing behind. Created with the usual mode (0666 less
// the umask), not mkstemp's 0600.
struct Output {
    std::string target, temp;
    int fd = -1;

    explicit Output(const std::string &path) : target(path), temp(path + ".XXXXXX") {
        fd = mkstemp(temp.data());
        if (fd < 0) {
            temp.clear();
            throw Failure{shown(target) + ": cannot write (" + std::strerror(errno) + ")"};
        }
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
    Output(const Output &) = delete;
    Output &operator=(const Output &) = delete;
    ~Output() {
        if (fd >= 0) close(fd);
        if (!temp.empty()) unlink(temp.c_str());
    }
    // The descriptor for a writer that closes it itself.
    int release() {
        const int f = fd;
        fd = -1;
        return f;
    }
    void fail(const std::string &why = "") const {
        throw Failure{shown(target) + ": cannot write" + (why.empty() ? "" : " (" + why + ")")};
    }
    void commit() {
        if (fd >= 0 && close(release()) != 0) fail(std::strerror(errno));
        if (std::rename(temp.c_str(), target.c_str()) != 0) fail(std::strerror(errno));
        temp.clear();
    }
};

void write_all(const std::string &path, const std::vector<uint8_t> &bytes) {
    Output out(path);
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(out.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) out.fail(std::strerror(errno));
        done += size_t(n);
    }
    out.commit();
}

void write_raw(const std::string &path, const Picture &p) {
    write_all(path, picture_raw_bytes(p));
}

void write_pgm(const std::string &path, const Picture &p) {
    std::string head =
        "P5\n" + std::to_string(p.width) + " " + std::to_string(p.height) + "\n255\n";
    std::vector<uint8_t> b(head.begin(), head.end());
    b.insert(b.end(), p.pixels.begin(), p.pixels.end());
    write_all(path, b);
}

// libpng's failures end in the program's one line: this handler prints nothing and returns to
// the setjmp; warnings are not shown.
[[noreturn]] void png_failed(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void png_warned(png_structp, png_const_charp) {}

void write_png(const std::string &path, const Picture &p) {
    Output out(path);
    FILE *f = fdopen(out.release(), "wb");
    if (!f) out.fail(std::strerror(errno));
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_failed, png_warned);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<uint8_t> row(size_t(p.width) * 3);
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        out.fail();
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
    if (std::fclose(f) != 0) out.fail(std::strerror(errno));
    out.commit();
}

// GIF87a through giflib's encoder, then read back with our decoder: a picture with very long
// runs of one colour can make strings longer than the decoder's limit.
void write_gif(const std::string &path, const Picture &p) {
    Output out(path);
    int error = 0;
    const int fd = out.release();
    GifFileType *gif = EGifOpenFileHandle(fd, &error);
    if (!gif) {
        close(fd);
        out.fail(GifErrorString(error));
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
    if (!ok) out.fail(GifErrorString(error));

    uint8_t palette[768] = {};
    picture_extent w = 0, h = 0;
    uint8_t *block = gif_load(out.temp.c_str(), palette, &w, &h, 0);
    bool same = block && w == p.width && h == p.height &&
                std::memcmp(block, p.pixels.data(), p.pixels.size()) == 0 &&
                std::memcmp(palette, p.palette.data(), 768) == 0;
    std::string message = gif_message;
    mem_free(&block);
    if (!same)
        throw Failure{shown(path) + ": the GIF written does not read back (" + message +
                      "); write a .mur instead"};
    out.commit();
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

// --max-pixels: decimal digits, at least 1 (a number beyond 64 bits is refused, not wrapped).
bool parse_count(const char *text, int64_t *count) {
    const char *end = text + std::strlen(text);
    int64_t value = 0;
    const std::from_chars_result r = std::from_chars(text, end, value);
    if (text == end || *text < '0' || *text > '9' || r.ptr != end || r.ec != std::errc())
        return false;
    if (value < 1) return false;
    *count = value;
    return true;
}

} // namespace

int main(int argc, char **argv) {
    std::vector<std::string> files;
    int size_w = 0, size_h = 0;
    int64_t max_pixels = PHOTO_MAX_PIXELS, max_bytes = 0; // 0: not given
    bool pixels_given = false;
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
        } else if (std::strcmp(argv[i], "--max-pixels") == 0) {
            if (i + 1 >= argc || !parse_count(argv[i + 1], &max_pixels))
                return bad_usage("--max-pixels needs a number of pixels, 1 or more");
            pixels_given = true;
            i++;
        } else if (std::strcmp(argv[i], "--max-memory") == 0) {
            if (i + 1 >= argc || !parse_count(argv[i + 1], &max_bytes))
                return bad_usage("--max-memory needs a number of bytes, 1 or more");
            i++;
        } else if (argv[i][0] == '-' && argv[i][1] != 0) {
            return bad_usage(("unknown option " + printable(argv[i])).c_str());
        } else {
            files.push_back(argv[i]);
        }
    }
    if (files.size() != 2) return bad_usage("IN and OUT are needed");
    // Unless given, the memory limit is PHOTO_MAX_BYTES; a pixel limit given alone lets every
    // picture of 8-bit samples within it through: 4 bytes for each of its pixels.
    if (max_bytes == 0)
        max_bytes = !pixels_given          ? PHOTO_MAX_BYTES
                    : max_pixels > INT64_MAX / 4 ? INT64_MAX
                                                 : max_pixels * 4;
    const std::string &in = files[0], &out = files[1];
    const std::string out_kind = lower_extension(out);
    if (out_kind != ".mur" && out_kind != ".gif" && out_kind != ".png" && out_kind != ".pgm")
        return bad_usage("OUT must end in .mur, .gif, .png or .pgm");
    // The picture made is bounded as a picture read is: by its pixels, and by the 4 bytes a
    // pixel it takes as the resampler writes it.
    const int64_t size_pixels = int64_t(size_w) * size_h;
    if (size_pixels > max_pixels || size_pixels * 4 > max_bytes)
        return bad_usage(("--size " + std::to_string(size_w) + "x" + std::to_string(size_h) +
                          " is more than the limit (--max-pixels " + std::to_string(max_pixels) +
                          ", --max-memory " + std::to_string(max_bytes) + ")")
                             .c_str());

    // OUT is written beside and renamed over its target: one that is IN would replace it.
    if (same_file(out, in)) {
        std::fprintf(stderr, "mazewalk-picture: %s is the input; give the output another name\n",
                     shown(out).c_str());
        return 2;
    }
    const std::string name = shown(in);
    try {
        if (!file_exists(in.c_str())) throw Failure{name + ": cannot open"};
        const std::vector<uint8_t> file = photo_read_file(in, name);
        Picture picture;
        std::vector<uint8_t> rgba; // the pixels of a photo, still to be quantized
        const bool gif87a = file.size() >= 6 && std::memcmp(file.data(), "GIF87a", 6) == 0;
        const bool raw = !gif87a && lower_extension(in) == ".mur";
        const bool photo = !gif87a && !raw;
        if (gif87a) {
            int64_t w, h;
            if (gif87a_extent(file, &w, &h)) photo_check_extent(name, w, h, max_pixels);
            picture = read_gif87a(in);
        } else if (raw) {
            if (file.size() >= 4)
                photo_check_extent(name, be16(file, 0), be16(file, 2), max_pixels);
            picture = read_raw(in);
        } else {
            rgba = photo_decode(name, file, max_pixels, &picture.width, &picture.height, max_bytes);
        }
        if (picture.width == 0 || picture.height == 0)
            throw Failure{name + ": the picture has no pixels"};
        if (size_w > 0) {
            if (!photo) {
                photo_check_bytes(name, picture.width, picture.height, 4, max_bytes);
                rgba = to_rgba(picture);
            }
            rgba = photo_resize(rgba, picture.width, picture.height, size_w, size_h);
            picture.width = size_w;
            picture.height = size_h;
        }
        if (picture.width > 65535 || picture.height > 65535)
            throw Failure{name + ": larger than 65535 x 65535; use --size"};
        if (photo || size_w > 0)
            picture = photo_quantize(std::move(rgba), picture.width, picture.height);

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
