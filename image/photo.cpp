// photo.cpp -- photos read, checked, fitted and quantized for the walk (see photo.h)
#include "image/photo.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <libimagequant.h>
#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>

namespace {

bool starts_with(const std::vector<uint8_t> &file, const char *signature) {
    const size_t n = std::strlen(signature);
    return file.size() >= n && std::memcmp(file.data(), signature, n) == 0;
}

uint32_t le16(const std::vector<uint8_t> &f, size_t at) {
    return at + 2 <= f.size() ? f[at] | uint32_t(f[at + 1]) << 8 : 0;
}

uint32_t le32(const std::vector<uint8_t> &f, size_t at) {
    return le16(f, at) | le16(f, at + 2) << 16;
}

// The bytes of a BMP the reader takes its pixels from: rows of whole 32-bit words from the
// pixel offset, bottom row first, the last row's padding not needed. 0 for the RLE kinds,
// which the reader refuses itself.
int64_t bmp_bytes(const std::vector<uint8_t> &f, int64_t w, int64_t h) {
    const uint32_t header = le32(f, 14);
    const uint32_t bpp = header == 12 ? le16(f, 24) : le16(f, 28);
    const uint32_t compression = header == 12 ? 0 : le32(f, 30);
    if (compression != 0 && compression != 3 && compression != 6) return 0;
    const int64_t start = std::max<int64_t>(le32(f, 10), 14 + int64_t(header));
    const int64_t stride = (w * bpp + 31) / 32 * 4;
    return start + stride * (h - 1) + (w * bpp + 7) / 8;
}

// The bytes of an uncompressed TGA (kinds 1 colour-mapped, 2 true colour, 3 grey): header, the
// image's id, the colour map, then the pixels. 0 for the run-length kinds.
int64_t tga_bytes(const std::vector<uint8_t> &f, int64_t w, int64_t h) {
    if (f.size() < 18 || f[2] < 1 || f[2] > 3) return 0;
    const int64_t map = f[1] == 1 ? int64_t(le16(f, 5)) * ((f[7] + 7) / 8) : 0;
    return 18 + f[0] + map + w * h * ((f[16] + 7) / 8);
}

// The bytes of a binary PGM or PPM: the text header as the reader walks it (whitespace and
// comments, three numbers, one more character), then the samples of 1 or 2 bytes.
int64_t pnm_bytes(const std::vector<uint8_t> &f, int64_t w, int64_t h) {
    size_t at = 2;
    auto next = [&]() -> char { return at < f.size() ? char(f[at++]) : 0; };
    auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    char c = next();
    auto skip = [&]() {
        for (;;) {
            while (at < f.size() && space(c)) c = next();
            if (at >= f.size() || c != '#') return;
            while (at < f.size() && c != '\n' && c != '\r') c = next();
        }
    };
    int64_t numbers[3] = {};
    for (int64_t &n : numbers) {
        skip();
        while (at < f.size() && c >= '0' && c <= '9') {
            n = std::min<int64_t>(n * 10 + (c - '0'), 1 << 20);
            c = next();
        }
    }
    const int64_t channels = f[1] == '6' ? 3 : 1;
    return int64_t(at) + w * h * channels * (numbers[2] > 255 ? 2 : 1);
}

// What an uncompressed picture's pixels need of its file, or 0 for a compressed kind (whose
// size is bounded by the pixel limit alone).
int64_t uncompressed_bytes(const std::vector<uint8_t> &f, int64_t w, int64_t h) {
    if (starts_with(f, "BM")) return bmp_bytes(f, w, h);
    if (starts_with(f, "P5") || starts_with(f, "P6")) return pnm_bytes(f, w, h);
    // The reader takes a file as a TGA when no other kind's signature matches.
    static const char *const others[] = {"\x89PNG", "\xff\xd8", "GIF8", "8BPS", "#?", "\x53\x80"};
    for (const char *s : others)
        if (starts_with(f, s)) return 0;
    return tga_bytes(f, w, h);
}

uint16_t be16(const std::vector<uint8_t> &f, size_t at) {
    return at + 2 <= f.size() ? uint16_t(f[at] << 8 | f[at + 1]) : 0;
}

uint32_t be32(const std::vector<uint8_t> &f, size_t at) {
    return uint32_t(be16(f, at)) << 16 | be16(f, at + 2);
}

// A PSD of 16-bit channels whose image data is RLE-compressed: the header (26 bytes), then three
// sections each led by its 32-bit length (colour mode data, image resources, layers and
// masks), then the 16-bit compression of the merged image, 1 for RLE.
bool psd_rle_16(const std::vector<uint8_t> &f) {
    if (!starts_with(f, "8BPS") || be16(f, 22) != 16) return false;
    uint64_t at = 26;
    for (int section = 0; section < 3; section++) at += 4 + uint64_t(be32(f, size_t(at)));
    return at + 2 <= f.size() && be16(f, size_t(at)) == 1;
}

// The reader's reason for refusing a file, made readable: the reader names an unknown PNG
// chunk by its four raw bytes, so that a NUL among them leaves nothing or a stump, and a GIF
// without an image gives no reason at all. Bytes a terminal would act on are shown escaped.
std::string reader_reason(const std::vector<uint8_t> &file) {
    const char *given = stbi_failure_reason();
    const std::string reason = given ? given : "";
    if (reason.size() < 4) {
        if (starts_with(file, "\x89PNG")) return "corrupt PNG file (unknown chunk)";
        if (starts_with(file, "GIF8")) return "corrupt GIF file (no image)";
        return "not a picture this program reads";
    }
    std::string shown;
    for (unsigned char c : reason) {
        if (c >= 0x20 && c < 0x7f) {
            shown += char(c);
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            shown += escaped;
        }
    }
    return shown;
}

} // namespace

std::vector<uint8_t> photo_read_file(const std::string &path, const std::string &name) {
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) throw Failure{name + ": cannot open (" + std::strerror(errno) + ")"};
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    const bool failed = std::ferror(f);
    const int error = errno;
    std::fclose(f);
    if (failed) throw Failure{name + ": cannot read (" + std::strerror(error) + ")"};
    return bytes;
}

int64_t photo_pixel_bytes(const std::vector<uint8_t> &file) {
    const int length = int(std::min<size_t>(file.size(), INT32_MAX));
    if (stbi_is_hdr_from_memory(file.data(), length)) return 16;
    if (stbi_is_16_bit_from_memory(file.data(), length)) return 8;
    return 4;
}

void photo_check_bytes(const std::string &name, int64_t w, int64_t h, int64_t pixel_bytes,
                       int64_t max_bytes) {
    if (w * h * pixel_bytes > max_bytes)
        throw Failure{name + ": " + std::to_string(w) + " x " + std::to_string(h) + " at " +
                      std::to_string(pixel_bytes) + " bytes a pixel needs " +
                      std::to_string(w * h * pixel_bytes) + " bytes, more than the limit of " +
                      std::to_string(max_bytes) + " (--max-memory raises it)"};
}

void photo_check_extent(const std::string &name, int64_t w, int64_t h, int64_t max_pixels) {
    if (w * h == 0)
        throw Failure{name + ": the picture has no pixels (" + std::to_string(w) + " x " +
                      std::to_string(h) + ")"};
    if (w * h > max_pixels)
        throw Failure{name + ": " + std::to_string(w) + " x " + std::to_string(h) +
                      " pixels, more than the limit of " + std::to_string(max_pixels) +
                      " (--max-pixels raises it)"};
}

std::vector<uint8_t> photo_decode(const std::string &name, const std::vector<uint8_t> &file,
                                  int64_t max_pixels, int *width, int *height, int64_t max_bytes) {
    if (file.size() > size_t(INT32_MAX)) throw Failure{name + ": too large a file"};
    const int length = int(file.size());
    int w = 0, h = 0, n = 0;
    if (psd_rle_16(file))
        throw Failure{name + ": a PSD of 16-bit channels compressed with RLE, which this program "
                             "cannot read (save it uncompressed, or with 8-bit channels)"};
    // A file whose header the reader cannot take gets the load's own reason below.
    if (stbi_info_from_memory(file.data(), length, &w, &h, &n)) {
        photo_check_extent(name, w, h, max_pixels);
        photo_check_bytes(name, w, h, photo_pixel_bytes(file), max_bytes);
        const int64_t need = uncompressed_bytes(file, w, h);
        if (need > length)
            throw Failure{name + ": shorter than its pixels (" + std::to_string(length) + " of " +
                          std::to_string(need) + " bytes)"};
    }
    uint8_t *rgba = stbi_load_from_memory(file.data(), length, &w, &h, &n, 4);
    if (!rgba) throw Failure{name + ": cannot read (" + reader_reason(file) + ")"};
    std::vector<uint8_t> out;
    try {
        out.assign(rgba, rgba + size_t(w) * h * 4);
    } catch (...) {
        stbi_image_free(rgba);
        throw;
    }
    stbi_image_free(rgba);
    if (w == 0 || h == 0) throw Failure{name + ": the picture has no pixels"};
    *width = w;
    *height = h;
    return out;
}

std::vector<uint8_t> photo_resize(const std::vector<uint8_t> &rgba, int w, int h, int new_w,
                                  int new_h) {
    std::vector<uint8_t> out(size_t(new_w) * new_h * 4);
    if (!stbir_resize_uint8_srgb(rgba.data(), w, h, 0, out.data(), new_w, new_h, 0, 4, 3, 0))
        throw Failure{"cannot resize the picture"};
    return out;
}

void photo_fit(int w, int h, int side, int *fit_w, int *fit_h) {
    *fit_w = w;
    *fit_h = h;
    if (w <= side && h <= side) return;
    // The longer side becomes `side`; the other is rounded to nearest (64-bit: w * side can
    // pass 2^31).
    if (w >= h) {
        *fit_w = side;
        *fit_h = int(std::max<int64_t>(1, (int64_t(h) * side + w / 2) / w));
    } else {
        *fit_h = side;
        *fit_w = int(std::max<int64_t>(1, (int64_t(w) * side + h / 2) / h));
    }
}

Picture photo_quantize(std::vector<uint8_t> rgba, int w, int h) {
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
    auto index_of = [](unsigned k) { return k + 1 < PHOTO_CURSOR_FILL ? k + 1 : k + 2; };
    for (unsigned k = 0; k < colours->count; k++) {
        p.palette[3 * index_of(k)] = colours->entries[k].r;
        p.palette[3 * index_of(k) + 1] = colours->entries[k].g;
        p.palette[3 * index_of(k) + 2] = colours->entries[k].b;
    }
    std::fill(p.palette.begin() + 3 * PHOTO_CURSOR_FILL,
              p.palette.begin() + 3 * PHOTO_CURSOR_FILL + 3, PHOTO_CURSOR_GREY);
    std::fill(p.palette.begin() + 765, p.palette.end(), 255);
    for (uint8_t &v : p.pixels) v = uint8_t(index_of(v));
    liq_result_destroy(result);
    liq_image_destroy(image);
    liq_attr_destroy(attr);
    return p;
}

Picture photo_for_walk(const std::string &name, const std::vector<uint8_t> &file,
                       int64_t max_pixels, int side) {
    int w = 0, h = 0, fit_w = 0, fit_h = 0;
    std::vector<uint8_t> rgba = photo_decode(name, file, max_pixels, &w, &h);
    photo_fit(w, h, side, &fit_w, &fit_h);
    if (fit_w != w || fit_h != h) rgba = photo_resize(rgba, w, h, fit_w, fit_h);
    return photo_quantize(std::move(rgba), fit_w, fit_h);
}

std::vector<uint8_t> picture_raw_bytes(const Picture &p) {
    std::vector<uint8_t> b{uint8_t(p.width >> 8), uint8_t(p.width), uint8_t(p.height >> 8),
                           uint8_t(p.height)};
    b.insert(b.end(), p.palette.begin(), p.palette.end());
    b.insert(b.end(), p.pixels.begin(), p.pixels.end());
    return b;
}
