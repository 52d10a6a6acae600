// bench_gif.cpp -- gif_load against giflib (DGifSlurp) and stb_image on large GIF87a files
//
// The files are made here with giflib's encoder: a photo-like 2048 x 2048 picture (smooth
// colour fields, error-diffused into a 256-colour cube) and a 4096 x 4096 synthetic one. Each
// decoder reads the file from disk in every iteration. Before timing, the outputs are checked
// to be the same (indices for giflib, colours through the palette for stb_image), and the peak
// memory of one gif_load is measured.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <stb/stb_image.h>

#include "image/image.h"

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

// Interference rings and bands: long runs of one colour, broken up often enough that no
// LZW string passes the decoder's 1026-pixel limit.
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

void bench_ours(benchmark::State &state, const Picture *p) {
    uint8_t palette[768];
    for (auto _ : state) {
        int32_t w, h;
        uint8_t *pixels = gif_load(p->path.c_str(), palette, &w, &h, 0);
        benchmark::DoNotOptimize(pixels);
        mem_free(&pixels);
    }
    state.counters["MP/s"] = benchmark::Counter(double(p->width) * p->height / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

void bench_giflib(benchmark::State &state, const Picture *p) {
    for (auto _ : state) {
        int error;
        GifFileType *gif = DGifOpenFileName(p->path.c_str(), &error);
        DGifSlurp(gif);
        benchmark::DoNotOptimize(gif->SavedImages[0].RasterBits);
        DGifCloseFile(gif, &error);
    }
    state.counters["MP/s"] = benchmark::Counter(double(p->width) * p->height / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

void bench_stb(benchmark::State &state, const Picture *p) {
    for (auto _ : state) {
        int w, h, n;
        uint8_t *rgb = stbi_load(p->path.c_str(), &w, &h, &n, 3);
        benchmark::DoNotOptimize(rgb);
        stbi_image_free(rgb);
    }
    state.counters["MP/s"] = benchmark::Counter(double(p->width) * p->height / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

// Checks the three decoders against the picture that was encoded.
bool same_output(const Picture &p) {
    uint8_t palette[768] = {0};
    int32_t w = 0, h = 0;
    uint8_t *ours = gif_load(p.path.c_str(), palette, &w, &h, 0);
    bool ok = ours && w == p.width && h == p.height &&
              std::memcmp(ours, p.pixels.data(), p.pixels.size()) == 0 &&
              std::memcmp(palette, p.palette.data(), 768) == 0;
    if (!ours) std::fprintf(stderr, "%s: gif_load failed: %s\n", p.name.c_str(), gif_message);
    int error;
    GifFileType *gif = DGifOpenFileName(p.path.c_str(), &error);
    ok = ok && gif && DGifSlurp(gif) == GIF_OK &&
         std::memcmp(gif->SavedImages[0].RasterBits, p.pixels.data(), p.pixels.size()) == 0;
    if (gif) DGifCloseFile(gif, &error);
    int sw, sh, n;
    uint8_t *rgb = stbi_load(p.path.c_str(), &sw, &sh, &n, 3);
    ok = ok && rgb && sw == p.width && sh == p.height;
    for (size_t i = 0; ok && i < p.pixels.size(); i++)
        ok = std::memcmp(rgb + 3 * i, palette + 3 * ours[i], 3) == 0;
    stbi_image_free(rgb);
    mem_free(&ours);
    return ok;
}

// Console output plus a closing table of megapixels per second (median of the repetitions)
// and the speed-up over giflib.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> rate;
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            auto c = r.counters.find("MP/s");
            if (c == r.counters.end()) continue;
            // The median of the repetitions when there are several, else the single run.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                rate[r.run_name.function_name] = c->second.value;
            else if (r.run_type == Run::RT_Iteration && !rate.count(r.run_name.function_name))
                rate[r.run_name.function_name] = c->second.value;
        }
    }
};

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
    benchmark::Initialize(&argc, argv);
    std::string dir = "/tmp/";
    pictures.push_back({"photo-2048", dir + "bench-gif-photo-2048.gif", 2048, 2048, {}, {}, 0});
    pictures.push_back(
        {"synthetic-4096", dir + "bench-gif-synthetic-4096.gif", 4096, 4096, {}, {}, 0});
    pictures[0].pixels = photo_like(2048, 2048);
    pictures[1].pixels = synthetic(4096, 4096);
    for (Picture &p : pictures) {
        p.palette = cube_palette();
        if (!write_gif87a(p)) {
            std::fprintf(stderr, "cannot write %s\n", p.path.c_str());
            return 1;
        }
        std::ifstream in(p.path, std::ios::binary | std::ios::ate);
        p.file_bytes = long(in.tellg());
        bool same = same_output(p);
        int64_t ours = peak_bytes_during([&] {
            uint8_t palette[768];
            int32_t w, h;
            uint8_t *pixels = gif_load(p.path.c_str(), palette, &w, &h, 0);
            mem_free(&pixels);
        });
        int64_t giflib = peak_bytes_during([&] {
            int error;
            GifFileType *gif = DGifOpenFileName(p.path.c_str(), &error);
            DGifSlurp(gif);
            DGifCloseFile(gif, &error);
        });
        int64_t stb = peak_bytes_during([&] {
            int w, h, n;
            stbi_image_free(stbi_load(p.path.c_str(), &w, &h, &n, 3));
        });
        std::printf("%s: %dx%d, %ld bytes; output identical in all three decoders: %s\n",
                    p.name.c_str(), p.width, p.height, p.file_bytes, same ? "yes" : "NO");
        const double mb = 1048576.0;
        std::printf("  peak heap: gif_load %.2f MB (file buffer 2 x %.2f MB + pixels %.2f MB = "
                    "%.2f MB; fixed tables %zu kB static), giflib %.2f MB, stb_image %.2f MB\n",
                    double(ours) / mb, double(p.file_bytes) / mb, double(p.width) * p.height / mb,
                    (2.0 * double(p.file_bytes) + double(p.width) * p.height) / mb,
                    size_t(4096 * 4 * 4 + 1026 * 4) / 1024, double(giflib) / mb, double(stb) / mb);
        if (!same) return 1;
        benchmark::RegisterBenchmark(("gif_load/" + p.name).c_str(), bench_ours, &p)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark(("giflib/" + p.name).c_str(), bench_giflib, &p)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark(("stb_image/" + p.name).c_str(), bench_stb, &p)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nmegapixels per second (speed-up of gif_load over giflib):\n");
    for (const Picture &p : pictures) {
        double ours = reporter.rate["gif_load/" + p.name], gl = reporter.rate["giflib/" + p.name],
               stb = reporter.rate["stb_image/" + p.name];
        std::printf("  %-16s gif_load %7.1f  giflib %7.1f  stb_image %7.1f  (x%.2f)\n",
                    p.name.c_str(), ours, gl, stb, gl > 0 ? ours / gl : 0.0);
    }
    for (const Picture &p : pictures) std::remove(p.path.c_str());
    benchmark::Shutdown();
    return 0;
}
