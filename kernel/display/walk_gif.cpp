// walk_gif.cpp -- the runner's frames as an animated GIF through giflib
//
// The global colour table is the palette most of the animation shows; it is known only after
// a few frames (the first frames of a run are painted before the picture's palette is
// installed), so the first frames are held back until FRAMES_BEFORE_HEADER have come or the
// file closes, and the table is taken from the last of them. A frame painted with another
// palette carries a local table.
#include "kernel/display/walk_gif.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include <gif_lib.h>

#include "config/config.h"

const int walk_gif_available = 1;
int64_t walk_gif_limit = 0;
int walk_gif_limit_passed = 0;
std::string walk_gif_error;

namespace {

constexpr size_t FRAMES_BEFORE_HEADER = 32;
constexpr int32_t MAX_DELAY = 65535; // centiseconds: the field is 16 bits

// One stored image: a rectangle of indices and the palette it shows them through.
struct Image {
    int32_t x, y, w, h;
    std::vector<uint8_t> pixels;
    int32_t transparent; // the index that keeps the pixel below, or -1
    std::vector<uint8_t> palette;
    int32_t delay;
};

GifFileType *gif;
std::string gif_path;
std::string temp_path; // where the GIF is written until it is complete; "" when none is

// What giflib writes comes through put_bytes: counted against the bound, gathered and written
// to the descriptor in large pieces. A write that fails keeps its errno for the message.
int gif_fd = -1;
std::vector<uint8_t> pending;
int64_t bytes_taken;
int write_error;
bool discarding; // giflib's closing writes go nowhere

bool flush_pending() {
    size_t done = 0;
    while (done < pending.size() && write_error == 0) {
        const ssize_t n = write(gif_fd, pending.data() + done, pending.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            write_error = n < 0 ? errno : ENOSPC;
        else
            done += size_t(n);
    }
    pending.clear();
    return write_error == 0;
}

int put_bytes(GifFileType *, const GifByteType *bytes, int length) {
    if (discarding) return length;
    if (write_error != 0 || walk_gif_limit_passed) return 0;
    if (walk_gif_limit > 0 && bytes_taken + length > walk_gif_limit) {
        walk_gif_limit_passed = 1;
        return 0;
    }
    bytes_taken += length;
    pending.insert(pending.end(), bytes, bytes + length);
    if (pending.size() >= 65536 && !flush_pending()) return 0;
    return length;
}
std::vector<uint8_t> global_palette;
std::vector<Image> held; // images waiting for the header, then the one whose delay may grow
std::vector<uint8_t> last_frame, last_palette; // what the animation shows now
bool have_frame = false;
bool header_written = false;

int failed(const std::string &what, int error) {
    if (walk_gif_limit_passed)
        walk_gif_error = gif_path + ": the GIF would pass its limit of " +
                         std::to_string(walk_gif_limit) + " bytes";
    else if (write_error != 0)
        walk_gif_error = gif_path + ": " + what + " (" + std::strerror(write_error) + ")";
    else
        walk_gif_error = gif_path + ": " + what + " (" + GifErrorString(error) + ")";
    return 0;
}

// A file of its own beside `path` under a name no one can foresee, made exclusively (O_EXCL:
// whatever lies at a name, a planted link among them, is never opened) with the usual mode,
// 0666 less the umask, as open applies it; the page's file system has no umask to ask.
int create_beside(const std::string &path, std::string *made) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; attempt++) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%08x%08x", random(), random());
        *made = path + suffix;
        const int fd = open(made->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Ends the file: renamed to its name when `ok`, else removed.
int finish_file(int ok) {
    if (gif_fd >= 0) {
        if (close(gif_fd) != 0 && ok) {
            write_error = errno;
            ok = failed("cannot write", 0);
        }
        gif_fd = -1;
    }
    if (ok && std::rename(temp_path.c_str(), gif_path.c_str()) != 0) {
        write_error = errno;
        ok = failed("cannot write", 0);
    }
    if (!ok && !temp_path.empty()) unlink(temp_path.c_str());
    temp_path.clear();
    return ok;
}

ColorMapObject *colour_map(const std::vector<uint8_t> &palette) {
    ColorMapObject *map = GifMakeMapObject(256, nullptr);
    for (int k = 0; k < 256; k++)
        map->Colors[k] = GifColorType{palette[3 * k], palette[3 * k + 1], palette[3 * k + 2]};
    return map;
}

// The screen descriptor with the global table, and the looping extension (loop count 0:
// forever).
int write_header() {
    ColorMapObject *map = colour_map(global_palette);
    int ok = EGifPutScreenDesc(gif, SCREEN_W, SCREEN_H, 8, 0, map) == GIF_OK;
    GifFreeMapObject(map);
    static const uint8_t loop[3] = {1, 0, 0};
    ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK &&
         EGifPutExtensionBlock(gif, 3, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
    if (!ok) return failed("cannot write", gif->Error);
    header_written = true;
    return 1;
}

int write_image(const Image &image) {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT; // the next image is drawn over this one
    gcb.DelayTime = image.delay;
    gcb.TransparentColor = image.transparent < 0 ? NO_TRANSPARENT_COLOR : image.transparent;
    GifByteType extension[4];
    EGifGCBToExtension(&gcb, extension);
    ColorMapObject *local = image.palette == global_palette ? nullptr : colour_map(image.palette);
    // giflib keeps a copy of the last local table and drops it without freeing when the next
    // image has none; freed here first, so that no table leaks.
    if (local == nullptr && gif->Image.ColorMap != nullptr) {
        GifFreeMapObject(gif->Image.ColorMap);
        gif->Image.ColorMap = nullptr;
    }
    int ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK &&
             EGifPutImageDesc(gif, image.x, image.y, image.w, image.h, false, local) == GIF_OK;
    if (local != nullptr) GifFreeMapObject(local);
    std::vector<GifPixelType> line(size_t(image.w));
    for (int32_t row = 0; ok && row < image.h; row++) {
        std::memcpy(line.data(), &image.pixels[size_t(row) * size_t(image.w)], line.size());
        ok = EGifPutLine(gif, line.data(), image.w) == GIF_OK;
    }
    if (!ok) return failed("cannot write", gif->Error);
    return 1;
}

// Writes every held image but the last, whose delay may still grow.
int write_held() {
    if (!header_written) {
        if (held.size() < FRAMES_BEFORE_HEADER) return 1;
        global_palette = held.back().palette;
        if (!write_header()) return 0;
    }
    for (size_t i = 0; i + 1 < held.size(); i++)
        if (!write_image(held[i])) return 0;
    held.erase(held.begin(), held.end() - 1);
    return 1;
}

bool same_colour(const uint8_t *palette_a, uint8_t a, const uint8_t *palette_b, uint8_t b) {
    return std::memcmp(palette_a + 3 * a, palette_b + 3 * b, 3) == 0;
}

} // namespace

int walk_gif_open(const std::string &path) {
    int error = 0;
    gif_path = path;
    gif_fd = create_beside(path, &temp_path);
    if (gif_fd < 0) {
        temp_path.clear();
        walk_gif_error = gif_path + ": cannot write (" + std::strerror(errno) + ")";
        return 0;
    }
    pending.clear();
    bytes_taken = 0;
    write_error = 0;
    walk_gif_limit_passed = 0;
    discarding = false;
    gif = EGifOpen(nullptr, put_bytes, &error);
    if (gif == nullptr) return finish_file(failed("cannot write", error));
    EGifSetGifVersion(gif, true); // the delays, transparency and loop need GIF89a
    held.clear();
    have_frame = header_written = false;
    return 1;
}

int walk_gif_frame(const uint8_t *frame, const uint8_t *palette) {
    Image image{0, 0, SCREEN_W, SCREEN_H, {}, -1, {palette, palette + 768}, WALK_GIF_DELAY};
    if (have_frame) {
        // The rectangle around every pixel whose colour changes.
        int32_t x0 = SCREEN_W, y0 = SCREEN_H, x1 = -1, y1 = -1;
        for (int32_t y = 0; y < SCREEN_H; y++) {
            const uint8_t *now = frame + y * SCREEN_W, *was = &last_frame[size_t(y) * SCREEN_W];
            for (int32_t x = 0; x < SCREEN_W; x++) {
                if (same_colour(palette, now[x], last_palette.data(), was[x])) continue;
                if (x < x0) x0 = x;
                if (x > x1) x1 = x;
                if (y < y0) y0 = y;
                y1 = y;
            }
        }
        if (x1 < 0) {
            // Nothing changed: the image before stays up longer.
            Image &before = held.back();
            if (before.delay + WALK_GIF_DELAY <= MAX_DELAY) {
                before.delay += WALK_GIF_DELAY;
                return 1;
            }
            x0 = x1 = y0 = y1 = 0; // the delay is full: one pixel, unchanged, starts a new one
        }
        image.x = x0;
        image.y = y0;
        image.w = x1 - x0 + 1;
        image.h = y1 - y0 + 1;
    }
    image.pixels.resize(size_t(image.w) * size_t(image.h));
    bool used[256] = {};
    for (int32_t y = 0; y < image.h; y++) {
        const uint8_t *src = frame + (image.y + y) * SCREEN_W + image.x;
        std::memcpy(&image.pixels[size_t(y) * size_t(image.w)], src, size_t(image.w));
        for (int32_t x = 0; x < image.w; x++) used[src[x]] = true;
    }
    if (have_frame) {
        // Pixels that keep their colour become transparent when an index is free for them:
        // long runs of one index compress far better than the picture below.
        for (int32_t k = 255; k >= 0 && image.transparent < 0; k--)
            if (!used[k]) image.transparent = k;
        if (image.transparent >= 0) {
            for (int32_t y = 0; y < image.h; y++) {
                const size_t at = size_t(image.y + y) * SCREEN_W + size_t(image.x);
                uint8_t *row = &image.pixels[size_t(y) * size_t(image.w)];
                for (int32_t x = 0; x < image.w; x++)
                    if (same_colour(palette, row[x], last_palette.data(), last_frame[at + x]))
                        row[x] = uint8_t(image.transparent);
            }
        }
    }
    last_frame.assign(frame, frame + PAGE_BYTES);
    last_palette.assign(palette, palette + 768);
    have_frame = true;
    held.push_back(std::move(image));
    return write_held();
}

int walk_gif_close() {
    int ok = 1;
    if (!held.empty()) {
        if (!header_written) {
            global_palette = held.back().palette;
            ok = write_header();
        }
        for (size_t i = 0; ok && i < held.size(); i++) ok = write_image(held[i]);
    } else if (!header_written) {
        // No frame at all: the screen descriptor alone keeps the file a valid GIF.
        global_palette.assign(768, 0);
        ok = write_header();
    }
    held.clear();
    int error = 0;
    const int closed = EGifCloseFile(gif, &error) == GIF_OK;
    gif = nullptr;
    if (ok && !closed) ok = failed("cannot write", error);
    if (ok && !flush_pending()) ok = failed("cannot write", 0);
    return finish_file(ok);
}

void walk_gif_discard() {
    if (gif != nullptr) {
        discarding = true;
        int error = 0;
        EGifCloseFile(gif, &error);
        gif = nullptr;
    }
    held.clear();
    if (!temp_path.empty()) finish_file(0);
}
