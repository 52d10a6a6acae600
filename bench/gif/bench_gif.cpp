// bench_gif.cpp -- gif_load against giflib (DGifSlurp), stb_image and Wuffs on large GIF87a files
//
// Files: a photo-like 2048 x 2048 picture (smooth colour fields, error-diffused into a
// 256-colour cube) and a 4096 x 4096 synthetic one written with giflib's encoder, and plasma
// pictures written by ImageMagick (progressive, interlaced, large, and a smooth posterised one
// with long LZW strings), all in a private temporary folder. Each decoder reads the file from
// disk in every round. Before timing, all decoders are checked to give the same indices (stb
// through the palette), and each one's peak heap for one decode is measured. The rounds
// interleave the decoders; the table gives the median megapixels per second. The allocator's
// reuse of freed blocks is fixed for the whole run (see main), the same for every decoder.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <unistd.h>
#include <map>
#include <string>
#include <vector>

#include <gif_lib.h>
#include <stb/stb_image.h>

#include "image/image.h"
#ifdef BENCH_WITH_WUFFS
#include "bench/gif/wuffs_peer.h"
#endif

namespace {

struct Picture {
    std::string name;
    std::string path;
    int width, height;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> palette; // 768 bytes
    long file_bytes = 0;
};

// 6 x 7 x 6 colour cube: index = r * 42 + g * 6 + b (252 entries, the rest black).
std::vector<uint8_t> cube_palette() {
    std::vector<uint8_t> p(768, 0);
    for (int r = 0; r < 6; r++)
        for (int g = 0; g < 7; g++)
            for (int b = 0; b < 6; b++) {
                int k = r * 42 + g * 6 + b;
                p[3 * k] = uint8_t(r * 51);
                p[3 * k + 1] = uint8_t(g * 255 / 6);
                p[3 * k + 2] = uint8_t(b * 51);
            }
    return p;
}

// Smooth overlapping colour fields with a little grain, Floyd-Steinberg diffused into the
// cube: the texture of a dithered photograph.
std::vector<uint8_t> photo_like(int w, int h) {
    std::vector<float> err(size_t(w + 2) * 3 * 2, 0.0f);
    std::vector<uint8_t> out(size_t(w) * h);
    uint32_t seed = 12345;
    const int levels[3] = {6, 7, 6};
    for (int y = 0; y < h; y++) {
        float *cur = err.data() + size_t(y & 1) * (w + 2) * 3;
        float *nxt = err.data() + size_t((y + 1) & 1) * (w + 2) * 3;
        std::fill(nxt, nxt + (w + 2) * 3, 0.0f);
        for (int x = 0; x < w; x++) {
            float fx = float(x) / float(w), fy = float(y) / float(h);
            float c[3] = {
                0.5f + 0.45f * std::sin(6.0f * fx + 2.0f * std::sin(5.0f * fy)),
                0.5f + 0.45f * std::sin(4.0f * fy + 3.0f * fx * fy + 1.0f),
                0.5f + 0.45f * std::cos(7.0f * (fx - fy) + std::sin(9.0f * fx)),
            };
            int q[3];
            for (int k = 0; k < 3; k++) {
                seed = seed * 1664525u + 1013904223u;
                float grain = (float((seed >> 9) & 255) / 255.0f - 0.5f) * 0.04f;
                float v = c[k] + grain + cur[(x + 1) * 3 + k];
                int n = levels[k] - 1;
                q[k] = std::max(0, std::min(n, int(std::lround(v * float(n)))));
                float e = v - float(q[k]) / float(n);
                cur[(x + 2) * 3 + k] += e * 7.0f / 16.0f;
                nxt[x * 3 + k] += e * 3.0f / 16.0f;
                nxt[(x + 1) * 3 + k] += e * 5.0f / 16.0f;
                nxt[(x + 2) * 3 + k] += e * 1.0f / 16.0f;
            }
            out[size_t(y) * w + x] = uint8_t(q[0] * 42 + q[1] * 6 + q[2]);
        }
    }
    return out;
}

// Interference rings and bands: long runs of one colour.
std::vector<uint8_t> synthetic(int w, int h) {
    std::vector<uint8_t> out(size_t(w) * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            int64_t dx = x - w / 3, dy = y - h / 2, ex = x - 3 * w / 4, ey = y - h / 5;
            int64_t v = ((dx * dx + dy * dy) >> 11) + ((ex * ex + ey * ey) >> 12) + (x >> 7);
            out[size_t(y) * w + x] = uint8_t((v ^ (y >> 5)) % 252);
        }
    return out;
}

bool write_gif87a(const Picture &p) {
    int error = 0;
    GifFileType *gif = EGifOpenFileName(p.path.c_str(), false, &error);
    if (!gif) return false;
    ColorMapObject *map = GifMakeMapObject(256, nullptr);
    for (int k = 0; k < 256; k++)
        map->Colors[k] = GifColorType{p.palette[3 * k], p.palette[3 * k + 1], p.palette[3 * k + 2]};
    bool ok = EGifPutScreenDesc(gif, p.width, p.height, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, p.width, p.height, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < p.height; y++)
        ok = EGifPutLine(gif, const_cast<uint8_t *>(p.pixels.data()) + size_t(y) * p.width,
                         p.width) == GIF_OK;
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(map);
    return ok;
}

// Heap accounting: the C allocator is wrapped so that the bytes in use and their peak are
// known. Every decoder here allocates through it (operator new included).
extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void *__libc_memalign(size_t, size_t);
void __libc_free(void *);
}
int64_t heap_in_use = 0, heap_peak = 0;

void heap_add(void *p) {
    if (!p) return;
    heap_in_use += int64_t(malloc_usable_size(p));
    heap_peak = std::max(heap_peak, heap_in_use);
}
void heap_remove(void *p) {
    if (p) heap_in_use -= int64_t(malloc_usable_size(p));
}

// The peak heap bytes reached while fn runs, above what was in use before it.
template <typename F> int64_t peak_bytes_during(F fn) {
    int64_t before = heap_in_use;
    heap_peak = before;
    fn();
    return heap_peak - before;
}

std::vector<Picture> pictures;

// The whole file, read with one call as gif_load reads it.
std::vector<uint8_t> slurp(const std::string &path) {
    std::vector<uint8_t> bytes;
    if (std::FILE *f = std::fopen(path.c_str(), "rb")) {
        std::fseek(f, 0, SEEK_END);
        bytes.resize(size_t(std::ftell(f)));
        std::fseek(f, 0, SEEK_SET);
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
    }
    return bytes;
}

// One decode of the file by each decoder; the result is the decoder's indices (stb_image's
// colours) in a vector only when `keep` is set, so that the timed rounds copy nothing.
enum Decoder { OURS, WUFFS, GIFLIB, STB, DECODERS };
const char *decoder_names[DECODERS] = {"gif_load", "wuffs", "giflib", "stb_image"};
#ifdef BENCH_WITH_WUFFS
constexpr bool have_wuffs = true;
#else
constexpr bool have_wuffs = false;
#endif

bool decode(Decoder d, const Picture &p, std::vector<uint8_t> *keep, uint8_t *palette) {
    const size_t n = size_t(p.width) * p.height;
    switch (d) {
    case OURS: {
        picture_extent w, h;
        uint8_t *pixels = gif_load(p.path.c_str(), palette, &w, &h, 0);
        bool ok = pixels && size_t(w) * size_t(h) == n;
        if (ok && keep) keep->assign(pixels, pixels + n);
        mem_free(&pixels);
        return ok;
    }
    case WUFFS: {
#ifdef BENCH_WITH_WUFFS
        std::vector<uint8_t> file = slurp(p.path);
        uint8_t *pixels = nullptr;
        uint32_t w = 0, h = 0;
        void *block = wuffs_peer_decode(file.data(), file.size(), &pixels, &w, &h);
        bool ok = block && size_t(w) * h == n;
        if (ok && keep) keep->assign(pixels, pixels + n);
        std::free(block);
        return ok;
#else
        return false;
#endif
    }
    case GIFLIB: {
        int error;
        GifFileType *gif = DGifOpenFileName(p.path.c_str(), &error);
        bool ok = gif && DGifSlurp(gif) == GIF_OK;
        if (ok && keep)
            keep->assign(gif->SavedImages[0].RasterBits, gif->SavedImages[0].RasterBits + n);
        if (gif) DGifCloseFile(gif, &error);
        return ok;
    }
    case STB: {
        int w, h, c;
        uint8_t *rgb = stbi_load(p.path.c_str(), &w, &h, &c, 3);
        bool ok = rgb && size_t(w) * size_t(h) == n;
        if (ok && keep) keep->assign(rgb, rgb + 3 * n);
        stbi_image_free(rgb);
        return ok;
    }
    default:
        return false;
    }
}

// All decoders against gif_load (and, for the files made here, against the encoded pixels).
bool same_output(const Picture &p) {
    uint8_t palette[768] = {0};
    std::vector<uint8_t> ours, other;
    if (!decode(OURS, p, &ours, palette)) {
        std::fprintf(stderr, "%s: gif_load failed: %s\n", p.name.c_str(), gif_message);
        return false;
    }
    bool ok = p.pixels.empty() || ours == p.pixels;
    for (Decoder d : {WUFFS, GIFLIB}) {
        if (d == WUFFS && !have_wuffs) continue;
        bool same = decode(d, p, &other, nullptr) && other == ours;
        if (!same) std::fprintf(stderr, "%s: %s differs\n", p.name.c_str(), decoder_names[d]);
        ok = ok && same;
    }
    bool same = decode(STB, p, &other, nullptr);
    for (size_t i = 0; same && i < ours.size(); i++)
        same = std::memcmp(other.data() + 3 * i, palette + 3 * ours[i], 3) == 0;
    if (!same) std::fprintf(stderr, "%s: stb_image differs\n", p.name.c_str());
    return ok && same;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// ImageMagick's plasma, posterised to 256 colours, as GIF87a.
bool make_plasma(const std::string &path, int seed, int w, int h, const char *extra) {
    std::string command = "convert -seed " + std::to_string(seed) + " -size " + std::to_string(w) +
                          "x" + std::to_string(h) + " plasma: " + extra + " -colors 256 gif87:'" +
                          path + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return false;
    std::vector<uint8_t> file = slurp(path);
    return file.size() > 6 && std::memcmp(file.data(), "GIF87a", 6) == 0;
}

} // namespace

// The allocator wrappers (global, as the C library's names must be).
extern "C" void *malloc(size_t n) {
    void *p = __libc_malloc(n);
    heap_add(p);
    return p;
}
extern "C" void *calloc(size_t n, size_t size) {
    void *p = __libc_calloc(n, size);
    heap_add(p);
    return p;
}
extern "C" void *realloc(void *old, size_t n) {
    heap_remove(old);
    void *p = __libc_realloc(old, n);
    heap_add(p ? p : (n ? old : nullptr));
    return p;
}
extern "C" void *memalign(size_t alignment, size_t n) {
    void *p = __libc_memalign(alignment, n);
    heap_add(p);
    return p;
}
extern "C" void *aligned_alloc(size_t alignment, size_t n) {
    return memalign(alignment, n);
}
extern "C" int posix_memalign(void **out, size_t alignment, size_t n) {
    *out = memalign(alignment, n);
    return *out ? 0 : 12; // ENOMEM
}
extern "C" void free(void *p) {
    heap_remove(p);
    __libc_free(p);
}

int main(int argc, char **argv) {
    int rounds = 15;
    bool fresh = false;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--fresh") == 0) {
            fresh = true;
        } else {
            std::fprintf(stderr, "usage: bench-gif [--rounds N] [--fresh]\n");
            return 2;
        }
    }
    // The C library's allocator otherwise moves its thresholds as blocks are freed, so whether
    // a decoder's large blocks arrive as fresh pages (each first touch a page fault) would
    // depend on what the decoders before it freed. Fixed for all of them: by default every
    // block is reused from a heap that is never trimmed (a program decoding picture after
    // picture); with --fresh every block of 128 kB or more is mapped anew and returned when
    // freed (a program's one decode).
    if (fresh) {
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    } else {
        mallopt(M_MMAP_THRESHOLD, 1 << 30);
        mallopt(M_TRIM_THRESHOLD, INT32_MAX);
        mallopt(M_MMAP_MAX, 0);
    }
    char dir_template[] = "/tmp/bench-gif-XXXXXX";
    const char *dir_name = mkdtemp(dir_template);
    if (!dir_name) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    const std::string dir = std::string(dir_name) + "/";
    if (!have_wuffs)
        std::printf("Wuffs not found beside the project (shared/peers/wuffs): its column is "
                    "skipped\n");

    pictures.push_back({"photo-2048", dir + "photo-2048.gif", 2048, 2048, {}, {}, 0});
    pictures.push_back({"synthetic-4096", dir + "synthetic-4096.gif", 4096, 4096, {}, {}, 0});
    pictures[0].pixels = photo_like(2048, 2048);
    pictures[1].pixels = synthetic(4096, 4096);
    for (Picture &p : pictures) {
        p.palette = cube_palette();
        if (!write_gif87a(p)) {
            std::fprintf(stderr, "cannot write %s\n", p.path.c_str());
            return 1;
        }
    }
    struct Plasma {
        const char *name;
        int seed, w, h;
        const char *extra;
    };
    const Plasma plasmas[] = {{"plasma-2000", 42, 2000, 1500, ""},
                              {"plasma-2000-interlaced", 42, 2000, 1500, "-interlace GIF"},
                              {"plasma-4000", 7, 4000, 3000, ""},
                              {"smooth-2000", 42, 2000, 1500, "-blur 0x6 +dither"}};
    for (const Plasma &m : plasmas) {
        Picture p{m.name, dir + m.name + ".gif", m.w, m.h, {}, {}, 0};
        if (make_plasma(p.path, m.seed, m.w, m.h, m.extra))
            pictures.push_back(p);
        else
            std::printf("%s: ImageMagick's convert could not make it (skipped)\n", m.name);
    }

    std::vector<Decoder> decoders = {OURS, GIFLIB, STB};
    if (have_wuffs) decoders.insert(decoders.begin() + 1, WUFFS);
    bool all_same = true;
    const double mb = 1048576.0;
    std::map<std::string, std::map<int, double>> rate, peak;
    for (Picture &p : pictures) {
        p.file_bytes = long(slurp(p.path).size());
        bool same = same_output(p);
        all_same = all_same && same;
        std::printf("%s: %dx%d, %.2f MB; output identical in all decoders: %s\n", p.name.c_str(),
                    p.width, p.height, double(p.file_bytes) / mb, same ? "yes" : "NO");
        std::printf("  peak heap of one decode:");
        for (Decoder d : decoders) {
            uint8_t palette[768];
            peak[p.name][d] =
                double(peak_bytes_during([&] { decode(d, p, nullptr, palette); })) / mb;
            std::printf("  %s %.2f MB", decoder_names[d], peak[p.name][d]);
        }
        std::printf("\n");
        // Rounds: every decoder once per round, the first one rotating from round to round.
        std::map<int, std::vector<double>> mps;
        for (int r = 0; r < rounds; r++)
            for (size_t k = 0; k < decoders.size(); k++) {
                Decoder d = decoders[(k + size_t(r)) % decoders.size()];
                uint8_t palette[768];
                auto start = std::chrono::steady_clock::now();
                decode(d, p, nullptr, palette);
                std::chrono::duration<double> t = std::chrono::steady_clock::now() - start;
                mps[d].push_back(double(p.width) * p.height / 1e6 / t.count());
            }
        for (Decoder d : decoders) rate[p.name][d] = median(mps[d]);
    }

    std::printf("\nmegapixels per second, medians of %d rounds (gif_load / the other), %s:\n",
                rounds, fresh ? "fresh pages for every large block" : "blocks reused");
    std::printf("  %-24s %9s", "file", "gif_load");
    for (size_t k = 1; k < decoders.size(); k++) std::printf(" %18s", decoder_names[decoders[k]]);
    std::printf("\n");
    for (const Picture &p : pictures) {
        double ours = rate[p.name][OURS];
        std::printf("  %-24s %9.1f", p.name.c_str(), ours);
        for (size_t k = 1; k < decoders.size(); k++) {
            double other = rate[p.name][decoders[k]];
            std::printf(" %9.1f (x%5.2f)", other, other > 0 ? ours / other : 0.0);
        }
        std::printf("\n");
    }
    for (const Picture &p : pictures) std::remove(p.path.c_str());
    rmdir(dir_name);
    return all_same ? 0 : 1;
}
